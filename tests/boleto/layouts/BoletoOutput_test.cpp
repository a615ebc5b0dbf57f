// Slip output as a person and a bank's scanner see it: the PDF file's pages
// and texts (poppler's pdfinfo and pdftotext), the bar code read back from a
// picture of the page by zbar, the printer and preview choices, the slip
// pictures, and bad input that leaves no file behind.
#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "ExtendedAttributes.h"
#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiles.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/reports/Printers.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/text/RasterText.h"
#include "tests/support/PdfStreams.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ReferenceText.h"
#include "tests/support/TempFolder.h"

namespace boleto::testing {
namespace {

namespace fs = std::filesystem;
using reportstest::PdfStreams;
using reportstest::RunTool;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The longest run of lines of nothing but path building ("x y m", "x y l",
// "h") in the PDF's streams, with the fill that ends it: the bar code, whose
// bars are filled as one path of closed boxes.
std::string BarRectangles(const std::string& pdf) {
    const auto pathLine = [](std::string_view line) {
        bool any = false;
        for (size_t at = 0; at < line.size();) {
            const size_t end = std::min(line.find(' ', at), line.size());
            const std::string_view token = line.substr(at, end - at);
            if (!token.empty()) {
                const bool op = token == "m" || token == "l" || token == "h" || token == "f";
                const bool number = token.find_first_not_of("0123456789.-") == std::string_view::npos;
                if (!op && !number) return false;
                any = true;
            }
            at = end + 1;
        }
        return any;
    };
    std::string best;
    for (const std::string& stream : PdfStreams(pdf)) {
        std::string run;
        for (size_t start = 0; start < stream.size();) {
            const size_t end = std::min(stream.find('\n', start), stream.size());
            const std::string_view line(stream.data() + start, end - start);
            if (pathLine(line)) {
                run.append(line);
                run += '\n';
            } else {
                if (run.size() > best.size()) best = run;
                run.clear();
            }
            start = end + 1;
        }
        if (run.size() > best.size()) best = run;
    }
    return best;
}

class BoletoOutput : public SlipTest {
protected:
    void SetUp() override {
        SlipTest::SetUp();
        const char* old = std::getenv("TMPDIR");
        hadTmp_ = old != nullptr;
        oldTmp_ = old ? old : "";
        ::setenv("TMPDIR", folder_.File("").c_str(), 1);
        previous_ = reports::TQuickRep::SetPreviewHandler([this](reports::TQuickRep& r) {
            ++previews_;
            previewPages_ = r.PageCount();
        });
    }
    void TearDown() override {
        reports::TQuickRep::SetPreviewHandler(previous_);
        if (hadTmp_) ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        else ::unsetenv("TMPDIR");
        SlipTest::TearDown();
    }

    static std::unique_ptr<TblTitulo> Title(const char* bank) { return SlipTitle(bank, SlipBankOf(bank).fill); }

    // Every file under the test's temporary-files folder.
    std::vector<std::string> FilesLeft() const {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder_.File("")))
            if (!e.is_directory()) files.push_back(e.path().string());
        return files;
    }

    // The bar code zbar reads from a picture of the PDF's last page.
    std::string BarCodeOf(const std::string& pdf, const std::string& name) const {
        const int last = reportstest::ReadPdfInfo(pdf).pages;
        const std::string prefix = folder_.File(name);
        // Only the strip of the page where the bar code of a one-page slip lies
        // (about 700 to 760 pixels down at 96 per inch), to keep zbar quick.
        RunTool({"pdftoppm", "-r", "150", "-f", std::to_string(last), "-l", std::to_string(last), "-x", "0", "-y",
                 "1000", "-W", "1000", "-H", "260", "-singlefile", "-png", pdf, prefix});
        std::string code = RunTool({"zbarimg", "--quiet", "--raw", "-Sdisable", "-Si25.enable", prefix + ".png"});
        while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
        return code;
    }

    // The number zbar reads from a picture file; empty when it reads none.
    static std::string ZBar(const std::string& png) {
        std::string code = RunTool({"zbarimg", "--quiet", "--raw", "-Sdisable", "-Si25.enable", png});
        while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
        return code;
    }

    // The colour picture of the first page of a filled layout.
    static std::shared_ptr<const SlipPicture> PagePicture(const SlipLayout& layout) {
        auto report = RelatorioDoLayout(layout);
        if (report->Prepare() == 0) return nullptr;
        return ImagemDaPagina(report->Pages().Page(0), false);
    }

    testsupport::TempFolder folder_{"kelvo-report"};
    std::string oldTmp_;
    bool hadTmp_ = false;
    reports::TQuickRep::PreviewHandler previous_;
    int previews_ = 0;
    int previewPages_ = 0;
};

// A title of every bank, and the unregistered HSBC one, for the tables that
// must hold for them all.
struct BankRow {
    std::string name;
    std::function<void(TblTitulo&)> fill;
    const char* bank;
};

std::vector<BankRow> EveryBankRow() {
    std::vector<BankRow> rows;
    for (const SlipBank& b : kSlipBanks) rows.push_back({b.bank, b.fill, b.bank});
    rows.push_back({"399 unregistered", FillHsbcSemRegistro, "399"});
    return rows;
}

TEST_F(BoletoOutput, BarCodeOfEveryBankAndLayoutReadsBackFromThePdf) {
    const std::vector<BankRow> rows = EveryBankRow();
    std::set<SlipLayoutKind> layouts;
    for (const BankRow& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = SlipTitle(r.bank, r.fill);
        layouts.insert(EscolherLayout(*t));
        rtl::TStringList mensagens;
        const std::string pdf = t->GerarPDF("", "A", mensagens);
        const reportstest::PdfInfo info = reportstest::ReadPdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, 595, 1);
        EXPECT_NEAR(info.height, 842, 1);
        EXPECT_EQ(BarCodeOf(pdf, "bank" + r.name.substr(0, 3) + std::to_string(layouts.size())),
                  t->CodigoBarra()->Codigo);
    }
    EXPECT_EQ(layouts.size(), 4u);
}

// A PDF slip keeps its texts as text and makes nothing of them for pictures;
// a slip picture makes its texts' glyphs for itself and keeps none.
TEST_F(BoletoOutput, PdfSlipMakesNoGlyphsForPictures) {
    for (const BankRow& r : EveryBankRow()) {
        SCOPED_TRACE(r.name);
        auto t = SlipTitle(r.bank, r.fill);
        rtl::TStringList mensagens;
        const text::TGlyphRunCount before = text::GlyphRuns();
        t->GerarPDF("", "A", mensagens);
        EXPECT_EQ(text::GlyphRuns().made, before.made);
        EXPECT_EQ(text::GlyphRuns().held, before.held);
        t->ImagemBoleto();
        EXPECT_GT(text::GlyphRuns().made, before.made + 50);
        EXPECT_EQ(text::GlyphRuns().held, before.held);
    }
}

TEST_F(BoletoOutput, PdfHoldsTheSlipTexts) {
    auto t = Title("237");
    t->Instrucoes.Add("Primeira instrução do título");
    t->Instrucoes.Add("Segunda instrução do título");
    t->GeraObsevacaoPadraoVariaveis = 1;
    t->DataProtesto = rtl::EncodeDate(2024, 4, 2);
    t->ValorCobrado = 98765.4;
    t->ImprimeComprovanteEntrega = aSim;
    t->ImprimeFichaRegistro = tSim;
    rtl::TStringList mensagens;
    const std::string pdf = t->GerarPDF("", "A", mensagens);
    EXPECT_EQ(mensagens.Lines(), (std::vector<std::string>{"Protestar em 02/04/2024", "Primeira instrução do título",
                                                          "Segunda instrução do título"}));
    // All four bands take two pages: the compensation slip moves to the second.
    const reportstest::PdfInfo info = reportstest::ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 2);
    const std::string page1 = reportstest::PdfText(pdf, 1);
    const std::string page2 = reportstest::PdfText(pdf, 2);
    const std::string linha = t->CodigoBarra()->LinhaDigitavel();
    EXPECT_NE(page2.find(linha), std::string::npos) << page2;
    EXPECT_NE(page1.find("Comprovante de Entrega"), std::string::npos);
    EXPECT_NE(page1.find("Ficha de Registro"), std::string::npos);
    for (const std::string& page : {page1, page2}) {
        EXPECT_NE(page.find("TRANSPORTES KELVO LTDA"), std::string::npos);
        EXPECT_NE(page.find("JOÃO DA SILVA"), std::string::npos);
        EXPECT_NE(page.find("1.234,56"), std::string::npos);
        EXPECT_NE(page.find("98.765,40"), std::string::npos);
        EXPECT_NE(page.find("CPF: 123.456.789-01"), std::string::npos);
        const size_t a = page.find("Protestar em 02/04/2024");
        const size_t b = page.find("Primeira instrução do título");
        const size_t c = page.find("Segunda instrução do título");
        ASSERT_NE(a, std::string::npos);
        EXPECT_LT(a, b);
        EXPECT_LT(b, c);
    }
    EXPECT_EQ(fs::path(pdf).filename().string(), "Tit12345678901NF-100105032024143015.pdf");
    EXPECT_EQ(fs::path(pdf).parent_path().filename().string(), "kelvo-boletos-" + std::to_string(::geteuid()));
}

TEST_F(BoletoOutput, UnfilledLayoutPrintsItsPlaceholders) {
    for (SlipLayoutKind kind : {SlipLayoutKind::TBoleto, SlipLayoutKind::TBoleto104, SlipLayoutKind::TBoleto021,
                                SlipLayoutKind::TBoletoSemRegistro}) {
        SlipLayout layout(kind);
        SCOPED_TRACE(layout.ClassName());
        auto report = RelatorioDoLayout(layout);
        const std::string pdf = folder_.File(std::string(layout.ClassName()) + ".pdf");
        report->SaveToPdf(pdf);
        const std::string text = reportstest::PdfText(pdf);
        EXPECT_NE(text.find("Data Vencimento"), std::string::npos);
        EXPECT_NE(text.find("000-0"), std::string::npos);
        if (kind != SlipLayoutKind::TBoleto021) {
            EXPECT_NE(text.find("txtNomeBanco"), std::string::npos);
        }
        EXPECT_EQ(reportstest::ReadPdfInfo(pdf).pages, 2);
    }
}

TEST_F(BoletoOutput, OperationFirstLetterPrintsOrPreviewsCaseSensitively) {
    reports::TMemoryPrintSystem printers({{"Laser", true}, {"Escritorio Pdf Writer", false}});
    reports::ScopedPrintSystem use(printers);
    struct Row {
        const char* operacao;
        const char* origem;
        size_t jobs;
        int previews;
        const char* queue;
    } rows[] = {
        {"Imprimir", "M", 1, 0, "Escritorio Pdf Writer"},
        {"Imprimir", "A", 1, 0, "Laser"},
        {"imprimir", "M", 0, 0, ""},
        {"Visualizar", "M", 0, 1, ""},
        {"visualizar", "M", 0, 0, ""},
        {"", "M", 0, 0, ""},
        {"X", "A", 0, 0, ""},
    };
    size_t jobs = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.operacao) + "/" + r.origem);
        previews_ = 0;
        auto t = Title("341");
        rtl::TStringList mensagens;
        const std::string pdf = t->GerarPDF(r.operacao, r.origem, mensagens);
        EXPECT_TRUE(fs::exists(pdf));
        EXPECT_EQ(printers.Jobs().size(), jobs + r.jobs);
        if (r.jobs) {
            EXPECT_EQ(printers.Jobs().back().queue, r.queue);
            EXPECT_EQ(printers.Jobs().back().document.rfind("%PDF", 0), 0u);
            EXPECT_EQ(printers.Jobs().back().title, " Cobrança - NF-1001  Banco Itaú S.A. - Sacado: João da Silva");
        }
        jobs = printers.Jobs().size();
        EXPECT_EQ(previews_, r.previews);
    }
    // The title's own preview and print.
    auto t = Title("104");
    t->Visualizar();
    EXPECT_EQ(previews_, 1);
    EXPECT_EQ(previewPages_, 1);
    t->Imprimir();
    ASSERT_EQ(printers.Jobs().size(), jobs + 1);
    EXPECT_EQ(printers.Jobs().back().queue, "Laser");
}

TEST_F(BoletoOutput, BadInputIsAClearErrorAndLeavesNoFile) {
    struct Row {
        const char* name;
        std::function<void(TblTitulo&)> spoil;
        const char* message;  // the start of the error's text
    } rows[] = {
        {"empty own number", [](TblTitulo& t) { t.NossoNumero = ""; }, "Nosso Número em branco ou Inválido ()!"},
        {"zero own number", [](TblTitulo& t) { t.NossoNumero = "000"; }, "Nosso Número em branco ou Inválido (000)!"},
        {"bank without a class", [](TblTitulo& t) { t.Cedente().ContaBancaria().Banco().SetCodigo("998"); },
         "O banco 998 não está disponível"},
        {"value beyond ten digits", [](TblTitulo& t) { t.ValorDocumento = 100000000; }, "O valor "},
        {"due date before the base date",
         [](TblTitulo& t) { t.DataVencimento = rtl::EncodeDate(1997, 1, 1); }, "A data de vencimento "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = Title("341");
        r.spoil(*t);
        rtl::TStringList mensagens{"antes"};
        try {
            t->GerarPDF("Imprimir", "A", mensagens);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind(r.message, 0), 0u) << e.what();
        }
        EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
        EXPECT_THROW(t->ImagemBoleto(), rtl::Exception);
    }
}

TEST_F(BoletoOutput, PrintThatFailsAfterWritingLeavesNoFile) {
    reports::TMemoryPrintSystem none;
    reports::ScopedPrintSystem use(none);
    auto t = Title("341");
    rtl::TStringList mensagens;
    EXPECT_THROW(t->GerarPDF("Imprimir", "A", mensagens), reports::EPrinter);
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

// Two slips of one title made in the same second share a name. A call that
// fails after writing its PDF (no printer for "Imprimir", a preview that
// fails) leaves the file the earlier call returned as it was, and no
// temporary beside it.
TEST_F(BoletoOutput, FailedCallLeavesTheEarlierFileOfTheSameName) {
    struct Row {
        const char* name;
        const char* operacao;
        bool previewFails;
    } rows[] = {
        {"no printer", "Imprimir", false},
        {"preview fails", "Visualizar", true},
    };
    reports::TMemoryPrintSystem none;
    reports::ScopedPrintSystem use(none);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = Title("341");
        rtl::TStringList mensagens;
        const std::string first = t->GerarPDF("", "A", mensagens);
        const std::string bytes = ReadFile(first);
        ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
        t->Sacado().Nome = "Outro Sacado";  // a different PDF under the same name
        if (r.previewFails)
            reports::TQuickRep::SetPreviewHandler(
                [](reports::TQuickRep&) { throw rtl::Exception("A visualização falhou"); });
        EXPECT_ANY_THROW(t->GerarPDF(r.operacao, "A", mensagens));
        reports::TQuickRep::SetPreviewHandler([this](reports::TQuickRep&) { ++previews_; });
        EXPECT_TRUE(ReadFile(first) == bytes) << "the earlier file changed";
        EXPECT_EQ(FilesLeft(), std::vector<std::string>{first});
        fs::remove(first);
    }
}

// Two titles whose own and document numbers read alike once joined ("1" +
// "23", "12" + "3") get one name in one second: the second takes a name
// beside the first instead of replacing it, and each file holds its own
// title's slip. The same title made again in that second keeps the name.
TEST_F(BoletoOutput, AnotherTitlesSlipOfTheSameNameIsNeverReplaced) {
    if (!KeepsExtendedAttributes(PastaArquivosBoleto())) GTEST_SKIP() << "no extended attributes here";
    auto first = Title("341");
    first->NossoNumero = "1";
    first->NumeroDocumento = "23";
    auto second = Title("341");
    second->NossoNumero = "12";
    second->NumeroDocumento = "3";
    rtl::TStringList mensagens;
    const std::string firstPdf = first->GerarPDF("", "A", mensagens);
    const std::string secondPdf = second->GerarPDF("", "A", mensagens);
    EXPECT_EQ(fs::path(firstPdf).filename().string(), "Tit12305032024143015.pdf");
    EXPECT_EQ(fs::path(secondPdf).filename().string(), "Tit12305032024143015-2.pdf");
    const std::string firstLine = first->CodigoBarra()->LinhaDigitavel();
    const std::string secondLine = second->CodigoBarra()->LinhaDigitavel();
    ASSERT_NE(firstLine, secondLine);
    const std::string firstText = reportstest::PdfText(firstPdf);
    const std::string secondText = reportstest::PdfText(secondPdf);
    EXPECT_NE(firstText.find(firstLine), std::string::npos) << firstText;
    EXPECT_EQ(firstText.find(secondLine), std::string::npos);
    EXPECT_NE(secondText.find(secondLine), std::string::npos) << secondText;
    EXPECT_EQ(secondText.find(firstLine), std::string::npos);

    // Each title again in the same second: its own file, replaced.
    first->ValorDocumento = 2000;
    const std::string firstAgain = first->GerarPDF("", "A", mensagens);
    EXPECT_EQ(firstAgain, firstPdf);
    EXPECT_NE(reportstest::PdfText(firstAgain).find(first->CodigoBarra()->LinhaDigitavel()), std::string::npos);
    EXPECT_EQ(second->GerarPDF("", "A", mensagens), secondPdf);
    std::vector<std::string> files = FilesLeft();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{secondPdf, firstPdf}));  // "-2.pdf" sorts before ".pdf"
}

// The pixel at (x, y) of a picture, without its unused byte.
uint32_t Pixel(const SlipPicture& picture, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(picture.Surface());
    const int stride = cairo_image_surface_get_stride(picture.Surface());
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
}

TEST_F(BoletoOutput, SlipPictureIsMonochromeAndReadsBack) {
    auto t = Title("104");  // drawn on the default layout whatever the bank
    auto page = t->ImagemBoleto();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Width(), 794);
    EXPECT_EQ(page->Height(), 1123);
    size_t black = 0;
    for (int y = 0; y < page->Height(); ++y)
        for (int x = 0; x < page->Width(); ++x) {
            const uint32_t p = Pixel(*page, x, y);
            ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
            black += p == 0;
        }
    EXPECT_GT(black, 10000u);
    const std::string pagePng = reportstest::KeptPicture("ImagemBoleto-104.png");
    ASSERT_EQ(cairo_surface_write_to_png(page->Surface(), pagePng.c_str()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(ZBar(pagePng), t->CodigoBarra()->Codigo);
}

TEST_F(BoletoOutput, ClearingSheetPictureIsTheCompensationBandWhereverItPrints) {
    // The compensation band prints under the bands above it: 5 mm of top
    // margin (18.9 pixels at 96 per inch), then the receipt (367) and, when
    // asked for, the registration form (339); with the delivery proof too the
    // band no longer fits the page and opens the second one. The picture is
    // the page's columns 35 to 762 and the band's rows, pixel for pixel.
    constexpr double kMargin = 5 / 25.4 * 96;
    struct Row {
        const char* name;
        bool entrega, ficha;
        int page;
        double top;
    } rows[] = {
        {"receipt and sheet", false, false, 0, kMargin + 367},
        {"with the registration form", false, true, 0, kMargin + 367 + 339},
        {"all four bands", true, true, 1, kMargin},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = Title("341");
        t->ImprimeComprovanteEntrega = r.entrega ? aSim : aNao;
        t->ImprimeFichaRegistro = r.ficha ? tSim : tNao;
        auto ficha = t->ImagemFichaCompensacao();
        const int top = static_cast<int>(r.top);
        ASSERT_EQ(ficha->Width(), 762 - 35);
        ASSERT_EQ(ficha->Height(), static_cast<int>(std::ceil(r.top + 378)) - top);

        SlipLayout layout(SlipLayoutKind::TBoleto);
        PreencherBoleto(*t, layout);
        auto report = RelatorioDoLayout(layout);
        ASSERT_GT(report->Prepare(), r.page);
        auto page = ImagemDaPagina(report->Pages().Page(r.page), true);
        size_t differ = 0;
        for (int y = 0; y < ficha->Height(); ++y)
            for (int x = 0; x < ficha->Width(); ++x) differ += Pixel(*ficha, x, y) != Pixel(*page, 35 + x, top + y);
        EXPECT_EQ(differ, 0u);
        const std::string png = reportstest::KeptPicture(std::string("ImagemFichaCompensacao-") +
                                                         (r.entrega ? "4" : r.ficha ? "3" : "2") + ".png");
        ASSERT_EQ(cairo_surface_write_to_png(ficha->Surface(), png.c_str()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(ZBar(png), t->CodigoBarra()->Codigo);
    }
}

// The widths of the runs of one colour along a row through the bar code
// (the first row with many changes of colour that repeats unchanged 10 and 20
// rows further down, which no line of text does), from its first black pixel
// to its last; `runs` is their count.
std::set<int> BarWidths(const SlipPicture& picture, size_t& runs) {
    runs = 0;
    const auto sameRow = [&](int a, int b) {
        for (int x = 0; x < picture.Width(); ++x)
            if (Pixel(picture, x, a) != Pixel(picture, x, b)) return false;
        return true;
    };
    int row = -1;
    for (int y = 0; y + 20 < picture.Height() && row < 0; ++y) {
        int changes = 0;
        for (int x = 1; x < picture.Width(); ++x) changes += Pixel(picture, x, y) != Pixel(picture, x - 1, y);
        if (changes > 100 && sameRow(y, y + 10) && sameRow(y, y + 20)) row = y;
    }
    if (row < 0) return {};
    int first = 0, last = picture.Width() - 1;
    while (first < last && Pixel(picture, first, row) != 0) ++first;
    while (last > first && Pixel(picture, last, row) != 0) --last;
    std::set<int> widths;
    for (int x = first, width = 1; x <= last; ++x, ++width)
        if (x == last || Pixel(picture, x + 1, row) != Pixel(picture, x, row)) {
            widths.insert(width);
            ++runs;
            width = 0;
        }
    return widths;
}

TEST_F(BoletoOutput, BarCodeOfEveryBankScansFromEveryPicture) {
    // A narrow element one pixel and a wide one three at 96 per inch, all
    // along the bar code (227 elements for 44 digits), so zbar reads the
    // slip picture, the clearing-sheet picture and the page picture of the
    // title's own layout.
    const std::vector<BankRow> rows = EveryBankRow();
    std::set<SlipLayoutKind> layouts;
    for (const BankRow& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = SlipTitle(r.bank, r.fill);
        const std::string codigo = t->CodigoBarra()->Codigo;
        const std::string base = folder_.File("bank" + r.name.substr(0, 3) + (r.name.size() > 3 ? "u" : ""));

        auto boleto = t->ImagemBoleto();
        auto ficha = t->ImagemFichaCompensacao();
        for (const auto& picture : {boleto, ficha}) {
            size_t runs = 0;
            EXPECT_EQ(BarWidths(*picture, runs), (std::set<int>{1, 3}));
            EXPECT_EQ(runs, 227u);
        }
        ASSERT_EQ(cairo_surface_write_to_png(boleto->Surface(), (base + "-boleto.png").c_str()), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_surface_write_to_png(ficha->Surface(), (base + "-ficha.png").c_str()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(ZBar(base + "-boleto.png"), codigo) << "ImagemBoleto";
        EXPECT_EQ(ZBar(base + "-ficha.png"), codigo) << "ImagemFichaCompensacao";

        SlipLayout layout(EscolherLayout(*t));
        layouts.insert(layout.Kind());
        PreencherLayout(*t, layout);
        auto report = RelatorioDoLayout(layout);
        ASSERT_EQ(report->Prepare(), 1);
        report->Pages().SavePagePng(0, base + "-page.png", 96);
        EXPECT_EQ(ZBar(base + "-page.png"), codigo) << "page picture of " << layout.ClassName();
    }
    EXPECT_EQ(layouts.size(), 4u);
}

TEST_F(BoletoOutput, PdfKeepsItsVectorBars) {
    // The bar code in the PDF as it was before the pictures drew their own
    // bars: the boxes of each layout's bar code in the page's content
    // stream, byte for byte (references/PdfBars-<bank>.txt); 114 bars for 44
    // digits.
    struct Row {
        const char* bank;
        bool semRegistro;
        size_t bars;
    } rows[] = {
        {"341", false, 114},
        {"104", false, 114},
        {"021", false, 114},
        {"399", true, 114},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bank);
        auto t = Title(r.bank);
        if (r.semRegistro) FillHsbcSemRegistro(*t);
        rtl::TStringList mensagens;
        const std::string bars = BarRectangles(ReadFile(t->GerarPDF("", "A", mensagens)));
        size_t count = 0;
        for (size_t at = bars.find(" h\n"); at != std::string::npos; at = bars.find(" h\n", at + 1)) ++count;
        EXPECT_EQ(count, r.bars);
        EXPECT_TRUE(testsupport::MatchesReference(bars, __FILE__, std::string("PdfBars-") + r.bank + ".txt"));
    }
}

TEST_F(BoletoOutput, LabelTextStaysInsideItsBox) {
    // A text too long for its label stops at the label's edge: emptying the
    // label changes no pixel outside its box (one pixel of rounding allowed
    // on each edge), so the rules and the fields beside it stay whole.
    const std::string payee60 = "TRANSPORTADORA E DISTRIBUIDORA DE CARGAS IRMÃOS FERREIRA LTD";
    const std::string payer110 =
        "COOPERATIVA AGROINDUSTRIAL DOS PRODUTORES RURAIS DO VALE DO RIO DOCE E REGIÃO METROPOLITANA DE VITÓRIA LTDA ME";
    struct Row {
        const char* name;
        const char* bank;
        std::function<void(TblTitulo&)> fill;
        const char* label;
        bool covered = false;  // a logo lies over the whole label
    } rows[] = {
        {"60-character payee on the delivery proof", "341",
         [&](TblTitulo& t) {
             t.Cedente().Nome = payee60;
             t.ImprimeComprovanteEntrega = aSim;
         },
         "txtNomeCedenteEntrega"},
        {"60-character payee on the sheet", "341", [&](TblTitulo& t) { t.Cedente().Nome = payee60; },
         "txtNomeCedente3"},
        {"60-character payee on the receipt", "341", [&](TblTitulo& t) { t.Cedente().Nome = payee60; },
         "txtNomeCedente"},
        {"110-character payer on the sheet", "341", [&](TblTitulo& t) { t.Sacado().Nome = payer110; },
         "txtSacadoNome3"},
        {"110-character payer on the receipt", "341", [&](TblTitulo& t) { t.Sacado().Nome = payer110; },
         "txtSacadoNome"},
        {"bank 356's name beside its logo", "356", [](TblTitulo&) {}, "txtNomeBanco3", true},
        {"bank 356's name on the receipt", "356", [](TblTitulo&) {}, "txtNomeBanco", true},
        {"bank 356's name on the registration form", "356", [](TblTitulo& t) { t.ImprimeFichaRegistro = tSim; },
         "txtNomeBanco2", true},
        {"bank 356's name on the delivery proof", "356", [](TblTitulo& t) { t.ImprimeComprovanteEntrega = aSim; },
         "txtNomeBancoEntrega", true},
    };
    ASSERT_EQ(payee60.size() - 1, 60u);  // one two-byte letter
    ASSERT_EQ(payer110.size() - 2, 110u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = Title(r.bank);
        r.fill(*t);
        SlipLayout layout(SlipLayoutKind::TBoleto);
        PreencherBoleto(*t, layout);
        const SlipComponent& label = layout.Component(r.label);
        auto full = PagePicture(layout);
        const std::string kept = reportstest::KeptPicture(std::string("label-") + r.label + "-" + r.bank + ".png");
        ASSERT_EQ(cairo_surface_write_to_png(full->Surface(), kept.c_str()), CAIRO_STATUS_SUCCESS);
        const std::string text = label.text;
        layout.Component(r.label).text.clear();
        auto empty = PagePicture(layout);
        int left = full->Width(), right = -1, top = full->Height(), bottom = -1;
        std::set<int> marked;  // the columns where a pixel changes by more than a quarter
        for (int y = 0; y < full->Height(); ++y)
            for (int x = 0; x < full->Width(); ++x) {
                const uint32_t a = Pixel(*full, x, y), b = Pixel(*empty, x, y);
                if (a == b) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                for (int shift : {0, 8, 16})
                    if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 64) marked.insert(x);
            }
        if (r.covered) {
            EXPECT_EQ(marked.size(), 0u) << text << " shows beside the logo";
            continue;
        }
        ASSERT_GE(right, 0) << text << " printed nothing";
        const SlipComponent& c = layout.Component(r.label);
        EXPECT_LE(right - left + 1, c.w + 2) << text;
        EXPECT_LE(bottom - top + 1, c.h + 2) << text;
    }
}

TEST_F(BoletoOutput, NameLabelsPutNoInkWhereTheirBandShowsALogo) {
    // Every bank with a logo, on the default layout (which draws any bank's
    // slip) and on its own layout, with all four bands printed: where a band
    // shows a logo, the page is the same pixel for pixel with its name label
    // hidden (no letter beside the logo, over it or above it); where a band
    // shows none, its name label prints the bank's name.
    const std::vector<std::string> banks = {
#define LOGO(id, file, format, width, height, caption) std::string(caption).substr(0, 3),
#include "boleto/layouts/Logos.def"
    };
    struct Row {
        std::string bank;
        SlipLayoutKind kind;
    };
    std::vector<Row> rows;
    for (const std::string& bank : banks) {
        rows.push_back({bank, SlipLayoutKind::TBoleto});
        if (bank == "104") rows.push_back({bank, SlipLayoutKind::TBoleto104});
        if (bank == "021") rows.push_back({bank, SlipLayoutKind::TBoleto021});
        if (bank == "399") rows.push_back({bank, SlipLayoutKind::TBoletoSemRegistro});
    }
    static constexpr const char* kNameLabels[] = {"txtNomeBancoEntrega", "txtNomeBanco", "txtNomeBanco2",
                                                  "txtNomeBanco3"};
    // The pictures of a layout's pages, and where each band printed.
    struct Printed {
        std::vector<std::shared_ptr<const SlipPicture>> pages;
        std::vector<LugarDaFaixa> bands;
    };
    const auto print = [](const SlipLayout& layout) {
        Printed p;
        auto report = RelatorioDoLayout(layout);
        const int count = report->Prepare();
        for (int i = 0; i < count; ++i) p.pages.push_back(ImagemDaPagina(report->Pages().Page(i), false));
        for (const SlipBand& band : layout.Bands()) p.bands.push_back(OndeImprimiu(*report, band.name));
        return p;
    };
    // The pixels of band `b` that differ between two printings.
    const auto changed = [](const Printed& a, const Printed& b, size_t band) {
        const LugarDaFaixa& at = a.bands[band];
        const SlipPicture& pa = *a.pages[size_t(at.pagina)];
        const SlipPicture& pb = *b.pages[size_t(at.pagina)];
        const int top = int(std::floor(reports::PtToPx(at.y))) - 2;
        const int bottom = int(std::ceil(reports::PtToPx(at.y + at.altura)));
        int count = 0;
        for (int y = std::max(0, top); y < std::min(pa.Height(), bottom); ++y)
            for (int x = 0; x < pa.Width(); ++x) count += Pixel(pa, x, y) != Pixel(pb, x, y);
        return count;
    };
    int logos = 0, names = 0;
    for (const Row& r : rows) {
        SlipLayout layout(r.kind);
        SCOPED_TRACE(r.bank + " on " + layout.ClassName());
        auto t = Title(r.bank.c_str());
        if (r.kind == SlipLayoutKind::TBoletoSemRegistro) FillHsbcSemRegistro(*t);
        t->ImprimeComprovanteEntrega = aSim;
        t->ImprimeFichaRegistro = tSim;
        PreencherLayout(*t, layout);
        const Printed filled = print(layout);
        ASSERT_EQ(filled.pages.size(), 2u);
        const std::string kept = std::string("logos-") + layout.ClassName() + "-" + r.bank + "-";
        for (size_t i = 0; i < filled.pages.size(); ++i)
            ASSERT_EQ(cairo_surface_write_to_png(filled.pages[i]->Surface(),
                                                 reportstest::KeptPicture(kept + std::to_string(i + 1) + ".png").c_str()),
                      CAIRO_STATUS_SUCCESS);
        std::vector<size_t> withLogo, withoutLogo;
        for (size_t b = 0; b < layout.Bands().size(); ++b) {
            const SlipBand& band = layout.Bands()[b];
            bool logo = false;
            for (const SlipComponent& c : band.components)
                logo = logo || (c.kind == SlipComponentKind::Picture && c.picture && c.visible);
            if (logo) ++logos;
            if (!layout.Has(kNameLabels[b])) continue;
            (logo ? withLogo : withoutLogo).push_back(b);
        }
        for (size_t b : withLogo) layout.Component(kNameLabels[b]).visible = false;
        const Printed unnamed = print(layout);
        for (size_t b : withLogo)
            EXPECT_EQ(changed(filled, unnamed, b), 0) << kNameLabels[b] << " \"" << layout.Component(kNameLabels[b]).text
                                                      << "\" shows on the logo of " << layout.Bands()[b].name;
        if (withoutLogo.empty()) continue;
        for (size_t b : withoutLogo) layout.Component(kNameLabels[b]).visible = false;
        const Printed bare = print(layout);
        for (size_t b : withoutLogo) {
            ++names;
            EXPECT_NE(layout.Component(kNameLabels[b]).text, "") << kNameLabels[b];
            EXPECT_GT(changed(unnamed, bare, b), 0) << kNameLabels[b] << " prints no name in " << layout.Bands()[b].name;
        }
    }
    // 16 banks in the four bands of the default layout but 707, 224 and 033
    // on the delivery proof; 104, 021 and unregistered 399 in their own four.
    EXPECT_EQ(logos, 16 * 4 - 3 + 3 * 4);
    // 707, 224 and 033 on the delivery proof; 104 and 021 on the default layout.
    EXPECT_EQ(names, 3 + 2 * 4);
}

TEST_F(BoletoOutput, PayerLinesShowWholeOnTheSheetAsOnTheReceipt) {
    // The receipt and the sheet print the same texts a whole number of pixels
    // apart, so each text's pixels in the page picture must be the same on
    // both; a clipped text used to lose its lowest row on one of them (bank
    // 104's payer CNPJ and address lines came out cut through their foot).
    struct Patch {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
    };
    auto patchOf = [](SlipLayout& layout, const std::string& name) {
        auto full = PagePicture(layout);
        const std::string text = layout.Component(name).text;
        layout.Component(name).text.clear();
        auto empty = PagePicture(layout);
        layout.Component(name).text = text;
        int left = full->Width(), right = -1, top = full->Height(), bottom = -1;
        for (int y = 0; y < full->Height(); ++y)
            for (int x = 0; x < full->Width(); ++x)
                if (Pixel(*full, x, y) != Pixel(*empty, x, y)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        Patch patch;
        if (right < 0) return patch;
        patch.width = right - left + 1, patch.height = bottom - top + 1;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)  // what the text changed, not the rules beneath it
                patch.pixels.push_back(Pixel(*full, x, y) == Pixel(*empty, x, y) ? 0xFF000000u : Pixel(*full, x, y));
        return patch;
    };
    for (const char* bank : {"341", "104", "021"}) {
        auto t = Title(bank);
        SlipLayout layout(EscolherLayout(*t));
        PreencherLayout(*t, layout);
        // The payer's lines stand clear of the rules, on both.
        for (const char* line :
             {"txtSacadoNome", "txtSacadoCPFCGC", "txtSacadoRuaNumeroComplemento", "txtSacadoCEPBairroCidadeEstado"}) {
            SCOPED_TRACE(std::string(bank) + " " + line);
            const Patch receipt = patchOf(layout, line), sheet = patchOf(layout, std::string(line) + "3");
            ASSERT_GT(receipt.height, 0);
            EXPECT_EQ(sheet.height, receipt.height);
            EXPECT_EQ(sheet.width, receipt.width);
            EXPECT_TRUE(sheet.pixels == receipt.pixels);
        }
    }
}

// Where a component of a prepared layout printed: its page (from 0, -1 when
// its band did not print) and its box in points from the page's top left.
struct PrintedBox {
    int page = -1;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

PrintedBox BoxOf(const SlipLayout& layout, const reports::TQuickRep& report, const std::string& name) {
    for (const SlipBand& band : layout.Bands())
        for (const SlipComponent& c : band.components)
            if (c.name == name) {
                const LugarDaFaixa place = OndeImprimiu(report, band.name);
                const double x = place.x + reports::PxToPt(c.x), y = place.y + reports::PxToPt(c.y);
                return {place.pagina, x, y, x + reports::PxToPt(c.w), y + reports::PxToPt(c.h)};
            }
    return {};
}

// Nine instruction lines, the fifth of about 100 characters, and fifteen, in
// the instruction memos of every layout (receipt, registration form, sheet):
// a memo prints only the lines that fit whole inside its box, and when lines
// are left out (Banestes' memos are shorter, to make room for the ASBACE
// key) the last one it prints ends in "…", as a cut text does. Nothing of a
// memo lies outside its box, in the PDF's text (the words the memo adds to
// the PDF) or on a picture of the page (the pixels it changes), so the
// ASBACE key under the memo reads exactly; and GerarPDF hands back every
// line. Before, the line cut by the box's foot showed its tops, and the lines
// below it stood in the PDF's text over the key.
TEST_F(BoletoOutput, InstructionMemoPrintsOnlyTheLinesThatFitInsideItsBox) {
    // Numbered words, to read back which were printed.
    int numbered = 0;
    auto line = [&](int words) {
        std::string text;
        for (int w = 0; w < words; ++w) {
            char word[32];
            std::snprintf(word, sizeof word, "INSTRUÇÃO%04d", ++numbered);
            text += (w ? " " : "") + std::string(word);
        }
        return text;
    };
    std::vector<std::string> nine;
    for (int i = 1; i <= 9; ++i) nine.push_back(line(i == 5 ? 7 : 1));
    ASSERT_EQ(nine[4].size(), 111u);  // 97 characters, two of them of two bytes in each word
    std::vector<std::string> fifteen = nine;
    for (int i = 10; i <= 15; ++i) fifteen.push_back(line(1));
    const std::string ellipsis = "\xE2\x80\xA6";
    const struct Row {
        const char* bank;
        std::function<void(TblTitulo&)> fill;
        const std::vector<std::string>* lines;
        bool cut;  // the memos leave lines out
    } rows[] = {
        {"341", [](TblTitulo&) {}, &nine, false},
        {"104", [](TblTitulo&) {}, &nine, false},
        {"021", [](TblTitulo&) {}, &nine, true},
        {"399", FillHsbcSemRegistro, &nine, false},
        {"341", [](TblTitulo&) {}, &fifteen, true},
        {"104", [](TblTitulo&) {}, &fifteen, true},
        {"021", [](TblTitulo&) {}, &fifteen, true},
        {"399", FillHsbcSemRegistro, &fifteen, true},
    };
    for (const Row& r : rows) {
        auto t = Title(r.bank);
        r.fill(*t);
        t->ImprimeFichaRegistro = tSim;
        const std::vector<std::string>& lines = *r.lines;
        std::string all;
        for (const std::string& l : lines) {
            t->Instrucoes.Add(l);
            all += (all.empty() ? "" : " ") + l;
        }
        rtl::TStringList mensagens;
        const std::string pdf = t->GerarPDF("", "A", mensagens);
        EXPECT_EQ(mensagens.Lines(), lines);
        SlipLayout layout(EscolherLayout(*t));
        SCOPED_TRACE(std::string(layout.ClassName()) + ", " + std::to_string(lines.size()) + " lines");
        PreencherLayout(*t, layout);
        auto report = RelatorioDoLayout(layout);
        const int pages = report->Prepare();
        ASSERT_GT(pages, 0);
        // The same slip with empty memos: what the memos add is what differs.
        SlipLayout without(EscolherLayout(*t));
        PreencherLayout(*t, without);
        for (const char* memo : {"txtInstrucoes", "txtInstrucoes2", "txtInstrucoes3"})
            without.Component(memo).lines.Clear();
        auto bare = RelatorioDoLayout(without);
        ASSERT_EQ(bare->Prepare(), pages);
        const std::string barePdf = folder_.File(std::string(layout.ClassName()) + "-sem-instrucoes.pdf");
        reports::WriteFileBytes(barePdf, bare->Pages().RenderPdf());
        std::vector<PrintedBox> memos;
        for (const char* memo : {"txtInstrucoes", "txtInstrucoes2", "txtInstrucoes3"}) {
            memos.push_back(BoxOf(layout, *report, memo));
            ASSERT_GE(memos.back().page, 0) << memo;
        }
        auto inMemo = [&](int page, double x0, double y0, double x1, double y1, double slack) {
            for (const PrintedBox& m : memos)
                if (m.page == page && x0 >= m.x0 - slack && y0 >= m.y0 - slack && x1 <= m.x1 + slack &&
                    y1 <= m.y1 + slack)
                    return true;
            return false;
        };
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const auto words = reportstest::PdfWords(pdf, page + 1), bareWords = reportstest::PdfWords(barePdf, page + 1);
            for (const reportstest::PdfWord& w : words) {
                const bool kept = std::any_of(bareWords.begin(), bareWords.end(), [&](const reportstest::PdfWord& b) {
                    return b.text == w.text && std::abs(b.x0 - w.x0) < 0.1 && std::abs(b.y0 - w.y0) < 0.1;
                });
                if (!kept) {
                    EXPECT_TRUE(inMemo(page, w.x0, w.y0, w.x1, w.y1, 0.5)) << "\"" << w.text << "\" outside";
                }
            }
            const auto picture = ImagemDaPagina(report->Pages().Page(page), false);
            const auto barePicture = ImagemDaPagina(bare->Pages().Page(page), false);
            int outside = 0;
            for (int y = 0; y < picture->Height(); ++y)
                for (int x = 0; x < picture->Width(); ++x) {
                    if (Pixel(*picture, x, y) == Pixel(*barePicture, x, y)) continue;
                    const double pt = reports::PxToPt(1);  // a pixel, each way, for the edges' shading
                    if (!inMemo(page, x * pt, y * pt, (x + 1) * pt, (y + 1) * pt, pt)) ++outside;
                }
            EXPECT_EQ(outside, 0) << "pixels of the memos outside their boxes";
            const std::string kept =
                reportstest::KeptPicture(std::string("instrucoes-") + layout.ClassName() + "-" +
                                         std::to_string(lines.size()) + "-linhas-" + std::to_string(page + 1) + ".png");
            ASSERT_EQ(cairo_surface_write_to_png(picture->Surface(), kept.c_str()), CAIRO_STATUS_SUCCESS);
        }
        for (size_t m = 0; m < memos.size(); ++m) {
            SCOPED_TRACE("memo " + std::to_string(m + 1));
            const PrintedBox& box = memos[m];
            std::string shown = reportstest::WordsIn(reportstest::PdfWords(pdf, box.page + 1), box.x0, box.y0,
                                                     box.x1, box.y1);
            if (!r.cut) {
                EXPECT_EQ(shown, all);
                continue;
            }
            const bool marked = shown.size() > ellipsis.size() &&
                                shown.compare(shown.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
            EXPECT_TRUE(marked) << shown;
            if (!marked) continue;
            shown.resize(shown.size() - ellipsis.size());
            EXPECT_EQ(all.rfind(shown, 0), 0u) << shown;
        }
        if (layout.Kind() == SlipLayoutKind::TBoleto021) {
            ASSERT_FALSE(t->ChaveASBACE.empty());
            for (const char* key : {"txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"}) {
                const PrintedBox box = BoxOf(layout, *report, key);
                EXPECT_EQ(reportstest::WordsIn(reportstest::PdfWords(pdf, box.page + 1), box.x0, box.y0, box.x1, box.y1),
                          "CHAVE ASBACE: " + t->ChaveASBACE)
                    << key;
            }
        }
    }
}

TEST_F(BoletoOutput, KeepsPagePicturesOfEachLayout) {
    struct Row {
        const char* file;
        const char* bank;
        bool semRegistro;
    } rows[] = {
        {"TBoleto-341.png", "341", false},
        {"TBoleto104.png", "104", false},
        {"TBoleto021.png", "021", false},
        {"TBoletoSemRegistro.png", "399", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        auto t = Title(r.bank);
        if (r.semRegistro) FillHsbcSemRegistro(*t);
        t->Instrucoes.Add("Não receber após o vencimento");
        SlipLayout layout(EscolherLayout(*t));
        PreencherLayout(*t, layout);
        auto report = RelatorioDoLayout(layout);
        ASSERT_EQ(report->Prepare(), 1);
        const std::string png = reportstest::KeptPicture(r.file);
        report->Pages().SavePagePng(0, png, 96);
        EXPECT_TRUE(fs::file_size(png) > 10000);
    }
}

}  // namespace
}  // namespace boleto::testing
