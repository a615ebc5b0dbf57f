// The printed list of accounting inconsistencies: straight to the printer,
// with the company and period in its header.
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"

#include <algorithm>

#include "platform/reports/Printers.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/User.h"
#include "tests/support/FormServerFixture.h"
#include "tests/support/PageInk.h"
#include "tests/support/PdfTools.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/TempFolder.h"

namespace {

class InconsistenciaPrint : public formstest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        Engine("INSERT INTO KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES "
               "(1, 45710, 10, 'NF', '123', 'Conta sem saldo para o lançamento do documento fiscal de entrada "
               "de mercadorias; a conta contábil informada no cadastro do produto está inativa desde o último "
               "fechamento e precisa ser substituída antes do reprocessamento.')");
        Engine("INSERT INTO KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (2, 45711, 11, 'CT', '124', 'Centro de custo')");
        window_ = ui::CreateForm<forms::TF_ProcessarContabilizacaoInconsistencia>(app_.get());
        window_->ShowForm();
    }
    // Prints and reads the job back.
    std::string PrintedText() {
        ui::user::Click(*window_->B_Imprime);
        if (printers_.Jobs().empty()) return "";
        reports::WriteFileBytes(dir_.File("job.pdf"), printers_.Jobs().back().document);
        return reportstest::PdfText(dir_.File("job.pdf"));
    }
    forms::TF_ProcessarContabilizacaoInconsistencia* window_ = nullptr;
    reports::TMemoryPrintSystem printers_{{{"Laser", true}}};
    reports::ScopedPrintSystem use_{printers_};
    testsupport::TempFolder dir_{"kelvo-report"};
};

TEST_F(InconsistenciaPrint, PrintsTheListOnThePrinterWithoutPreview) {
    std::string text = PrintedText();
    ASSERT_EQ(printers_.Jobs().size(), 1u);
    EXPECT_EQ(printers_.Jobs()[0].queue, "Laser");
    EXPECT_EQ(reportstest::ReadPdfInfo(dir_.File("job.pdf")).pages, 1);
    for (const char* expected : {"Relação Inconsistências Contabilização", "Empresa:", "Período:", "Espécie",
                                 "Documento", "Descrição", "Centro de custo", "reprocessamento.", "22/02/2025", "23/02/2025",
                                 "Kelvo - Sistemas Corporativos - RB", "Emissão:", "Pag.:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The whole description, over several lines.
    EXPECT_NE(text.find("fechamento"), std::string::npos);
}

TEST_F(InconsistenciaPrint, ACompanyCodeOfZeroPrintsAll) {
    // The session has no current company: 0.
    std::string period = window_->sPeriodoContabil;
    std::string text = PrintedText();
    EXPECT_EQ(window_->sEmpresaContabil, "<Todas>");
    auto line = [&](const std::string& start) {
        size_t at = text.find(start);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    EXPECT_NE(line("Empresa:").find("<Todas>"), std::string::npos) << text;
    EXPECT_NE(line("Período:").find(period), std::string::npos) << text;
    EXPECT_NE(period.find(" a "), std::string::npos);
}

TEST_F(InconsistenciaPrint, ADescriptionLongerThanAPageGoesOnOverTheNextPagesWithTheirHeaderAndFooter) {
    // 9,000 characters: 750 numbered words of 12 characters, after a
    // document longer than its column.
    std::string description;
    for (int i = 1; i <= 750; ++i) {
        char word[32];
        std::snprintf(word, sizeof word, "lancamen%04d ", i);
        description += word;
    }
    Engine("INSERT INTO KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, 45700, 9, 'NF', "
           "'DOC-2025-000123456789-SERIE-001', '" + description + "')");
    window_->Q_Inconsistencia->Close();
    window_->Q_Inconsistencia->Open();
    std::string text = PrintedText();
    int pages = reportstest::ReadPdfInfo(dir_.File("job.pdf")).pages;
    ASSERT_GE(pages, 2);
    std::vector<int> words = reportstest::NumberedWords(text, "lancamen");
    ASSERT_EQ(words.size(), 750u);
    for (int i = 0; i < 750; ++i) EXPECT_EQ(words[static_cast<size_t>(i)], i + 1) << i;
    for (int p = 1; p <= pages; ++p) {
        std::string page = reportstest::PdfText(dir_.File("job.pdf"), p);
        EXPECT_NE(page.find("Relação Inconsistências Contabilização"), std::string::npos) << p;
        EXPECT_NE(page.find("Documento"), std::string::npos) << p;
        EXPECT_NE(page.find("Pag.:"), std::string::npos) << p;
    }
    EXPECT_NE(text.find("Centro de custo"), std::string::npos);
    // Nothing reaches into the footer, and the document stops at its column:
    // the 2 mm between it and the description stay blank.
    double limit = 297 - 19.05 - 6 + 0.01;
    // The printer was sent the pages as they were made; the same pages kept.
    window_->Relatorio->PrintToDevices();
    const reports::TPreparedPages& printed = window_->Relatorio->Pages();
    printed.SavePagePngs(reportstest::KeptPicture("inconsistencias-descricao-longa"), 96);
    for (const auto& b : window_->Relatorio->PrintedBands()) {
        if (b.name == "ppFooterBand1") continue;
        EXPECT_LE(b.topMm + b.heightMm, limit) << b.name << " on page " << b.page;
        if (b.name == "ppDetailBand1" && b.page == 1 && b.topMm < 40) {
            EXPECT_FALSE(reportstest::InkIn(printed.Page(0), 6.35 + 96.2, b.topMm + 0.5, 6.35 + 97.8, b.topMm + 4))
                << "the document runs over the description";
        }
    }
}

// A description of 9,000 characters whose second word is longer than the
// room left on page 1: the word begins on page 1, below the rows before it,
// broken at its characters, and goes on on the next page. It used to go to
// the next page whole, leaving three rows and about 226 mm of blank paper.
TEST_F(InconsistenciaPrint, AWordLongerThanThePageLeftBeginsOnPageOne) {
    std::string word;
    for (int i = 1; i <= 990; ++i) {
        char piece[16];
        std::snprintf(piece, sizeof piece, "chave%04d", i);
        word += piece;  // 8,910 characters without a blank
    }
    const std::string description = "Erro: " + word + " fim";
    ASSERT_EQ(description.size(), 8920u);
    Engine("INSERT INTO KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (3, 45712, 12, 'NF', '125', '" + description + "')");
    window_->Q_Inconsistencia->Close();
    window_->Q_Inconsistencia->Open();
    std::string text = PrintedText();
    const int pages = reportstest::ReadPdfInfo(dir_.File("job.pdf")).pages;
    ASSERT_GE(pages, 2);
    window_->Relatorio->PrintToDevices();
    window_->Relatorio->Pages().SavePagePngs(reportstest::KeptPicture("inconsistencias-palavra-longa"), 96);
    // Page 1 is full down to its footer (6 mm above the 19.05 mm margin).
    const double footerTop = 297 - 19.05 - 6;
    double foot = 0;
    int rows = 0;
    for (const auto& b : window_->Relatorio->PrintedBands())
        if (b.name == "ppDetailBand1" && b.page == 1) {
            foot = std::max(foot, b.topMm + b.heightMm);
            ++rows;
        }
    EXPECT_EQ(rows, 3);
    EXPECT_GT(foot, footerTop - 5);
    EXPECT_TRUE(reportstest::InkIn(window_->Relatorio->Pages().Page(0), 6.35 + 98, footerTop - 10, 6.35 + 196,
                                   footerTop - 1));
    // Every piece of the word once, in order, then what follows it: the
    // description column's words between each page's header and footer.
    std::string pieces;
    for (int page = 1; page <= pages; ++page) {
        const std::string column = reportstest::WordsIn(reportstest::PdfWords(dir_.File("job.pdf"), page),
                                                        reports::MmToPt(6.35 + 97.5), reports::MmToPt(6.35 + 27),
                                                        reports::MmToPt(210), reports::MmToPt(footerTop));
        for (char c : column)
            if (c != ' ') pieces += c;
    }
    std::vector<int> numbers = reportstest::NumberedWords(pieces, "chave");
    ASSERT_EQ(numbers.size(), 990u);
    for (int i = 0; i < 990; ++i) EXPECT_EQ(numbers[static_cast<size_t>(i)], i + 1) << i;
    EXPECT_LT(pieces.find("Erro:"), pieces.find("chave0001"));
    EXPECT_GT(pieces.find("fim", pieces.find("chave0990")), pieces.find("chave0990"));
}

// A key too wide for its column prints an overflow mark, never a part of
// its digits: 123456789012 printed "12345678901".
TEST_F(InconsistenciaPrint, AKeyTooWideForItsColumnPrintsAnOverflowMark) {
    Engine("INSERT INTO KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, 45712, 123456789012, 'NF', '125', 'Chave longa')");
    window_->Q_Inconsistencia->Close();
    window_->Q_Inconsistencia->Open();
    std::string text = PrintedText();
    ASSERT_EQ(printers_.Jobs().size(), 1u);
    EXPECT_EQ(text.find("12345678901"), std::string::npos) << text;
    size_t at = text.find("Chave longa");
    ASSERT_NE(at, std::string::npos);
    const std::string row = text.substr(text.rfind('\n', at) + 1, at - text.rfind('\n', at) - 1);
    EXPECT_NE(row.find("####"), std::string::npos) << row;
}

// Every text of the list, over rows whose company, key, kind, document and
// the header's company name are too long for their boxes: captions whole
// and narrowed by 5 % at most, values whole or "###", texts (the company's
// name among them) whole or their beginning and "…".
TEST_F(InconsistenciaPrint, EveryTextOfTheListPrintsWholeOrMarked) {
    for (int i = 0; i < 40; ++i)
        Engine("INSERT INTO KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (" + std::to_string(i * 12345678) + ", " +
               std::to_string(45000 + i * 37) + ", " + std::to_string(i * 98765432101LL) + ", '" +
               std::string(static_cast<size_t>(i % 12), 'E') + "', 'DOC-" + std::string(static_cast<size_t>(i), '9') +
               "', 'Descrição " + std::to_string(i) + "')");
    window_->Q_Inconsistencia->Close();
    window_->Q_Inconsistencia->Open();
    window_->sEmpresaContabil = "Empresa de Transportes, Armazéns Gerais e Logística Integrada do Centro-Oeste, do "
                                "Norte e do Nordeste do Brasil S.A.";
    reportstest::PrintedTexts printed;
    ASSERT_GE(window_->Relatorio->PrintToDevices(), 1);
    EXPECT_EQ(reportstest::Misprints(printed.All()), std::vector<std::string>{});
    for (const char* caption : {"Relação Inconsistências Contabilização", "Empresa:", "Período:", "Empresa", "Data",
                                "Chave", "Espécie", "Documento", "Descrição", "Kelvo - Sistemas Corporativos - RB",
                                "Emissão:", "Pag.:"})
        EXPECT_FALSE(printed.Of(caption).empty()) << caption;
    const std::vector<text::TPrintedText> company = printed.Of(window_->sEmpresaContabil);
    ASSERT_FALSE(company.empty());
    EXPECT_EQ(company[0].shown.rfind("Empresa de Transportes, Armazéns Gerais", 0), 0u) << company[0].shown;
    EXPECT_NE(company[0].shown, window_->sEmpresaContabil);
}

TEST_F(InconsistenciaPrint, ALongListGoesToThePrinterAPageAtATime) {
    // 400 inconsistencies, descriptions of one to seven lines, over 16 pages.
    rtl::ScopedClock clock(45710.5);  // the same print date on both
    for (int i = 3; i <= 400; ++i)
        Engine("INSERT INTO KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, " + std::to_string(45700 + i % 30) +
               ", " + std::to_string(i) + ", 'NF', 'D" + std::to_string(i) + "', 'Inconsistência " +
               std::to_string(i) + " " + std::string(static_cast<size_t>(i % 7) * 40, 'y') + " fim')");
    window_->Q_Inconsistencia->Close();
    window_->Q_Inconsistencia->Open();
    const int before = reports::TPreparedPage::Alive();
    int alive = 0;
    window_->Relatorio->Band(reports::TppBandType::Detail)->BeforePrint = [&](reports::TppBand*) {
        alive = std::max(alive, reports::TPreparedPage::Alive() - before);
    };
    std::string text = PrintedText();
    ASSERT_EQ(printers_.Jobs().size(), 1u);
    int pages = reportstest::ReadPdfInfo(dir_.File("job.pdf")).pages;
    EXPECT_GE(pages, 10);
    EXPECT_LE(alive, 2);
    EXPECT_EQ(reportstest::Count(text, "Inconsistência "), 398);
    // The pages the printer got are the pages the report keeps.
    EXPECT_EQ(window_->Relatorio->PrintToDevices(), pages);
    window_->Relatorio->Pages().SaveToPdf(dir_.File("kept.pdf"));
    EXPECT_EQ(reportstest::PdfText(dir_.File("kept.pdf")), text);
}

TEST_F(InconsistenciaPrint, WithoutAPrinterTheErrorSaysSo) {
    printers_.SetPrinters({});
    PrintedText();
    EXPECT_TRUE(printers_.Jobs().empty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "There is no default printer currently selected");
}

}  // namespace
