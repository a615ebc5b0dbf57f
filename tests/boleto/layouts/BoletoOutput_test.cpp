// Slip output as a person and a bank's scanner see it: the PDF file's pages
// and texts (poppler's pdfinfo and pdftotext), the bar code read back from a
// picture of the page by zbar, the printer and preview choices, the slip
// pictures, and bad input that leaves no file behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "SlipTitles.h"
#include "boleto/layouts/BoletoOutput.h"
#include "boleto/layouts/SlipFiller.h"
#include "platform/reports/Printers.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/reports/PdfTools.h"
#include "tests/support/TempFolder.h"

namespace boleto::testing {
namespace {

namespace fs = std::filesystem;
using reportstest::RunTool;

class BoletoOutput : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeUnits();
        rtl::SetClock([] { return rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 30, 15); });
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
        rtl::SetClock(nullptr);
        FinalizeUnits();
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

    testsupport::TempFolder folder_{"kelvo-report"};
    std::string oldTmp_;
    bool hadTmp_ = false;
    reports::TQuickRep::PreviewHandler previous_;
    int previews_ = 0;
    int previewPages_ = 0;
};

TEST_F(BoletoOutput, BarCodeOfEveryBankAndLayoutReadsBackFromThePdf) {
    struct Row {
        std::string name;
        std::function<void(TblTitulo&)> fill;
        const char* bank;
    };
    std::vector<Row> rows;
    for (const SlipBank& b : kSlipBanks) rows.push_back({b.bank, b.fill, b.bank});
    rows.push_back({"399 unregistered", FillHsbcSemRegistro, "399"});
    std::set<SlipLayoutKind> layouts;
    for (const Row& r : rows) {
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

TEST_F(BoletoOutput, SlipPicturesAreMonochromeAndTheClearingSheetIsItsRectangle) {
    auto t = Title("104");  // drawn on the default layout whatever the bank
    t->ImprimeFichaRegistro = tSim;  // the clearing sheet then starts at the rectangle's top
    auto page = t->ImagemBoleto();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Width(), 794);
    EXPECT_EQ(page->Height(), 1123);
    cairo_surface_t* s = page->Surface();
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    size_t black = 0;
    for (int y = 0; y < page->Height(); ++y)
        for (int x = 0; x < page->Width(); ++x) {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
            ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
            black += p == 0;
        }
    EXPECT_GT(black, 10000u);

    auto ficha = t->ImagemFichaCompensacao();
    EXPECT_EQ(ficha->Width(), 794);
    EXPECT_EQ(ficha->Height(), 1123 - 719);
    const std::string pagePng = reportstest::KeptPicture("ImagemBoleto-104.png");
    const std::string fichaPng = reportstest::KeptPicture("ImagemFichaCompensacao-104.png");
    ASSERT_EQ(cairo_surface_write_to_png(s, pagePng.c_str()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_write_to_png(ficha->Surface(), fichaPng.c_str()), CAIRO_STATUS_SUCCESS);
    // The page picture carries a bar code a scanner reads.
    std::string read = RunTool({"zbarimg", "--quiet", "--raw", "-Sdisable", "-Si25.enable", pagePng});
    while (!read.empty() && read.back() == '\n') read.pop_back();
    EXPECT_EQ(read, t->CodigoBarra()->Codigo);
    // The clearing sheet is the page's rectangle from (35, 720) to (762, the
    // bottom) stretched to its size: nearly every pixel is the page's pixel
    // at the matching place (stretching doubles a few columns and rows).
    cairo_surface_t* f = ficha->Surface();
    const unsigned char* fdata = cairo_image_surface_get_data(f);
    const int fstride = cairo_image_surface_get_stride(f);
    size_t differ = 0, total = 0;
    for (int y = 0; y < ficha->Height(); ++y)
        for (int x = 0; x < ficha->Width(); ++x) {
            const int sx = kFichaLeft + static_cast<int>((x + 0.5) * (kFichaRight - kFichaLeft) / ficha->Width());
            const int sy = kFichaTop + static_cast<int>((y + 0.5) * (page->Height() - kFichaTop) / ficha->Height());
            const uint32_t a = *reinterpret_cast<const uint32_t*>(fdata + y * fstride + x * 4) & 0xFFFFFF;
            const uint32_t b = *reinterpret_cast<const uint32_t*>(data + sy * stride + sx * 4) & 0xFFFFFF;
            differ += a != b;
            ++total;
        }
    EXPECT_LT(differ, total / 100);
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
