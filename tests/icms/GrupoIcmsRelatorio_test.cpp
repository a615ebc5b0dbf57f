// The ICMS group conference report, printed from the group detail window
// through the preview window and read back from its pages.
#include "icms/U_Grupo_Icms_Relatorio.h"

#include <gtest/gtest.h>

#include <functional>

#include "forms/U_Listagem.h"
#include "forms/U_Preview.h"
#include "platform/db/TQuery.h"
#include "platform/reports/Printers.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/FormPainter.h"
#include "tests/icms/GrupoIcmsFixture.h"
#include "tests/support/PageInk.h"
#include "tests/support/PdfTools.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/WordInk.h"
#include "tests/support/TempFolder.h"

namespace {

using icms::TF_Grupo_Icms_Detalhe;
using ui::TForm;
namespace user = ui::user;

// A 2 x 2 bottom-up 24-bit bitmap, as the database keeps company logos.
const char* kLogoHex =
    "424D46000000000000003600000028000000020000000200000001001800000000001000000000000000000000000000000000000000"
    "FF00000000FF0000FFFFFF0000000000";

class GrupoIcmsRelatorio : public icmstest::GrupoIcmsFixture {
protected:
    // The session's current company, whose logo the report shows.
    static void SetCompany(int code) {
        db::TQuery session;
        session.SetDatabaseName("Data_Base");
        session.SQL().Add("BEGIN KELVO.PKG_KELVO.SET_EMPRESA(" + std::to_string(code) + "); END;");
        session.ExecSQL();
    }
    struct Printed {
        std::string text;  // every page
        int pages = 0;
        std::vector<double> detailHeights;  // ppDetailBand1's height as each rule set it, mm
        bool executed = false;
        bool hasPicture = false;
        std::vector<std::string> pageTexts;         // from page 1
        std::vector<reports::TppPrintedBand> bands;  // what the report printed
    };
    // Opens the group at the list's row, prints its report (by the button,
    // or Ctrl+P) and closes both windows.
    Printed Print(int row, bool shortcut = false, int times = 1) {
        Printed printed;
        OpenList();
        AlterGroup(row, [&](TF_Grupo_Icms_Detalhe& detail) {
            icms::TGrupoIcmsRelatorio& rel = *detail.Relatorio;
            auto setHeight = rel.ppDetailBand1->BeforePrint;
            rel.ppDetailBand1->BeforePrint = [&, setHeight](reports::TppBand* band) {
                setHeight(band);
                printed.detailHeights.push_back(band->Height());
            };
            for (int i = 0; i < times; ++i) {
                printed.detailHeights.clear();
                user_.Play([&](TForm& form) {
                    auto& preview = dynamic_cast<forms::TF_Preview&>(form);
                    EXPECT_EQ(forms::F_Preview, &preview);
                    printed.executed = preview.Executed();
                    printed.pages = preview.ppViewer1->PageCount();
                    testsupport::TempFolder dir{"kelvo-report"};
                    preview.ppViewer1->Pages()->SaveToPdf(dir.File("c.pdf"));
                    printed.text = reportstest::PdfText(dir.File("c.pdf"));
                    for (int page = 1; page <= printed.pages; ++page)
                        printed.pageTexts.push_back(reportstest::PdfText(dir.File("c.pdf"), page));
                    printed.bands = rel.ppReport1->PrintedBands();
                    if (inspect_) inspect_(*preview.ppViewer1->Pages());
                    if (!picture_.empty()) {
                        preview.ppViewer1->Pages()->SavePagePng(0, reportstest::KeptPicture(picture_ + ".png"), 96);
                        ui::SaveFormPng(preview, reportstest::KeptPicture(picture_ + "-preview.png"));
                    }
                    user::Press(preview, ui::VK_ESCAPE);
                });
                if (shortcut) user::Press(detail, 'P', ui::ssCtrl);
                else user::Click(*detail.SpeedButton1);
                printed.hasPicture = !rel.ppImage1->Picture().Empty();
            }
            EXPECT_EQ(forms::F_Preview, nullptr);  // released after the print
            user::Press(detail, ui::VK_ESCAPE);
        });
        EXPECT_TRUE(user_.Done());
        EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
        return printed;
    }
    std::string picture_;  // keeps a picture of the page and the window under this name
    std::function<void(const reports::TPreparedPages&)> inspect_;  // looks at the pages in the preview

    // Group 4 (code 40): 200 rules made from the fuel rule over the 20
    // destinations D00 to D19, with the category's and the poverty fund's
    // long names; the first rule (D00, nature 5.101) has 80 added taxes at
    // the rates 100.01 to 100.80 %.
    void SeedLargeGroup() {
        Engine("INSERT INTO KELVO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) "
               "VALUES (4, 40, 'Grupo de muitas regras')");
        Engine("UPDATE KELVO_VEN.CATEGORIA_PEDIDO SET DESCRICAO = 'Venda de produção do estabelecimento para "
               "industrialização' WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1");
        // 59 characters: the column holds 60.
        Engine("UPDATE KELVO_FIS.TIPO_IMPOSTO SET DESCRICAO = 'FCP - Fundo Estadual de Combate e Erradicação da "
               "Pobreza MS' WHERE CODIGO_TIPO_IMPOSTO = 5");
        Engine("CREATE TEMP TABLE MODELO AS SELECT * FROM KELVO_VEN.ITEM_GRUPO_ICMS WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 8");
        for (int i = 0; i < 200; ++i) {
            Engine("UPDATE MODELO SET SEQUENCIAL_ITEM_GRUPO_ICMS = " + std::to_string(5000 + i) +
                   ", SEQUENCIAL_GRUPO_ICMS = 4, DESTINO = printf('D%02d', " + std::to_string(i % 20) +
                   "), CODIGO_NATUREZA_OPERACAO = " + std::to_string(5101 + i) + " / 1000.0");
            Engine("INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS SELECT * FROM MODELO");
        }
        for (int t = 1; t <= 80; ++t)
            Engine("INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO (ID_ITEM_GRUPO_ICMS_IMPOSTO, SEQUENCIAL_ITEM_GRUPO_ICMS, "
                   "CODIGO_TIPO_IMPOSTO, ALIQUOTA, ORDEM) VALUES (" + std::to_string(9000 + t) + ", 5000, 5, " +
                   std::to_string(100 + t / 100.0) + ", " + std::to_string(t) + ")");
    }
};

TEST_F(GrupoIcmsRelatorio, PrintsEveryRuleByDestinationWithItsAddedTaxes) {
    picture_ = "conferencia-grupo";
    Printed p = Print(0);
    EXPECT_TRUE(p.executed);
    EXPECT_EQ(p.pages, 1);
    for (const char* expected :
         {"Grupo ICMS", "Grupo ICMS:", "Carnes bovinas resfriadas", "Destino:", "Categoria", "CFOP", "S.Tribut.",
          "Observação", "Base de cálculo reduzida", "Bonificação isenta.", "Impostos Agregados", "Ordem",
          "Tipo Imposto", "Kelvo - Sistemas Corporativos", "Usuário: TESTER", "Página 1 de 1", "12,00 %", "41,67 %"})
        EXPECT_NE(p.text.find(expected), std::string::npos) << expected;
    // Destinations in order, each once; the added taxes only under the SP rule.
    size_t de = p.text.find("Destino: DE"), mt = p.text.find("Destino: MT"), sp = p.text.find("Destino: SP");
    ASSERT_NE(de, std::string::npos) << p.text;
    EXPECT_LT(de, mt);
    EXPECT_LT(mt, sp);
    EXPECT_EQ(reportstest::Count(p.text, "Impostos Agregados"), 1);
    EXPECT_GT(p.text.find("Impostos Agregados"), sp);
    // A rule with added taxes gets 0.4375 inch, the others 0.3333 inch.
    ASSERT_EQ(p.detailHeights.size(), 5u);
    int withTaxes = 0;
    for (double h : p.detailHeights) {
        if (std::abs(h - 11.1125) < 0.01) ++withTaxes;
        else EXPECT_NEAR(h, 8.466, 0.01);
    }
    EXPECT_EQ(withTaxes, 1);
}

TEST_F(GrupoIcmsRelatorio, AGroupOverManyPagesHasItsHeadersOnEveryPageAndEveryValueInsideItsBox) {
    SeedLargeGroup();
    picture_ = "conferencia-muitas-regras";
    double firstRuleTop = -1;
    bool categoryOverCfop = true, nameOverRate = true;
    inspect_ = [&](const reports::TPreparedPages& pages) {
        // The first rule (the one with 80 taxes) begins page 1 below the
        // report's header and the two group headers. Its category stops at
        // its column before the CFOP, the tax names at theirs before the
        // rates: the gaps between them stay blank.
        firstRuleTop = 6.35 + 23.0 + 10.6 + 5.3;
        const double left = 6.35;
        categoryOverCfop = reportstest::InkIn(pages.Page(0), left + 46.2, firstRuleTop + 0.8, left + 49.8, firstRuleTop + 3.5);
        nameOverRate = reportstest::InkIn(pages.Page(0), left + 106.2, firstRuleTop + 15, left + 109.5, 290 - 4.2);
        for (int i = 0; i < pages.Count(); ++i)
            pages.SavePagePng(i, reportstest::KeptPicture("conferencia-muitas-regras-" + std::to_string(i + 1) + ".png"), 96);
    };
    Printed p = Print(3);  // code 40 sorts last
    ASSERT_GE(p.pages, 8);
    ASSERT_EQ(p.pageTexts.size(), static_cast<size_t>(p.pages));
    EXPECT_FALSE(categoryOverCfop);
    EXPECT_FALSE(nameOverRate);
    for (int page = 1; page <= p.pages; ++page) {
        const std::string& text = p.pageTexts[static_cast<size_t>(page - 1)];
        for (const char* expected : {"Grupo ICMS:", "Grupo de muitas regras", "Categoria", "CFOP", "Observação",
                                     "Destino:", "Kelvo - Sistemas Corporativos"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " on page " << page;
        EXPECT_NE(text.find("Página " + std::to_string(page) + " de " + std::to_string(p.pages)), std::string::npos)
            << page;
    }
    // Every page's body ends with a rule, never with a group header.
    for (int page = 1; page <= p.pages; ++page) {
        std::string last;
        for (const auto& b : p.bands)
            if (b.page == page && b.name != "ppFooterBand1") last = b.name;
        EXPECT_EQ(last, "ppDetailBand1") << page;
    }
    // Every destination, every tax of the first rule once, every rule.
    for (int d = 0; d < 20; ++d) {
        char bar[32];
        std::snprintf(bar, sizeof bar, "D%02d", d);
        EXPECT_GE(reportstest::Count(p.text, bar), 1) << bar;
    }
    for (int t = 1; t <= 80; ++t) {
        char rate[32];
        std::snprintf(rate, sizeof rate, "100,%02d %%", t);
        EXPECT_EQ(reportstest::Count(p.text, rate), 1) << rate;
    }
    for (int i = 0; i < 200; ++i) {
        if ((5101 + i) % 10 == 0) continue;  // printed without its trailing zeros
        char nature[32];
        std::snprintf(nature, sizeof nature, "%d,%03d", (5101 + i) / 1000, (5101 + i) % 1000);
        EXPECT_GE(reportstest::Count(p.text, nature), 1) << nature;
    }
}

// A group code prints whole as long as the field prints it in digits (the
// column is a NUMBER, read as a float: 15 digits), and a longer one or a
// rate too wide for its box prints an overflow mark, never a part of its
// digits: an 8-digit code printed "Grupo ICMS: #######", and a rate of
// 99999999.99 printed "999999" beside the reduction, the line reading
// "99999999999999,".
TEST_F(GrupoIcmsRelatorio, AGroupCodePrintsWholeAndARateTooWideForItsBoxAnOverflowMark) {
    Engine("CREATE TEMP TABLE MODELO AS SELECT * FROM KELVO_VEN.ITEM_GRUPO_ICMS WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 8");
    const struct {
        const char* code;
        const char* printed;  // after "Grupo ICMS: ", "#" for the overflow mark
    } codes[] = {
        {"12345678", "12345678"},
        {"123456789012345", "123456789012345"},
        {"1234567890123456", "#"},  // prints as "1,23456789012346E+15"
    };
    int sequence = 4;
    for (const auto& c : codes) {
        Engine(std::string("INSERT INTO KELVO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) ") +
               "VALUES (" + std::to_string(sequence) + ", " + c.code + ", 'Grupo de código longo')");
        Engine("UPDATE MODELO SET SEQUENCIAL_ITEM_GRUPO_ICMS = " + std::to_string(5000 + sequence) +
               ", SEQUENCIAL_GRUPO_ICMS = " + std::to_string(sequence) + ", ALIQUOTA = 99999999.99, REDUCAO = 12.5");
        Engine("INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS SELECT * FROM MODELO");
        ++sequence;
    }
    int row = 3;  // the codes sort after the demo's 10, 20 and 30, in the table's order
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        picture_ = "conferencia-codigo-longo-" + std::to_string(row);
        std::vector<reportstest::PdfWord> words;
        inspect_ = [&](const reports::TPreparedPages& pages) {
            testsupport::TempFolder dir{"kelvo-report-code"};
            pages.SaveToPdf(dir.File("code.pdf"));
            words = reportstest::PdfWords(dir.File("code.pdf"), 1);
        };
        Printed p = Print(row++);
        icms::F_Grupo_Icms->Free();
        icms::F_Grupo_Icms = nullptr;
        // The bar's line, its blanks as one (pdftotext keeps the layout).
        std::string group;
        if (size_t at = p.text.find("Grupo ICMS:"); at != std::string::npos)
            for (char ch : p.text.substr(at, p.text.find('\n', at) - at))
                if (ch != ' ' || group.empty() || group.back() != ' ') group += ch;
        EXPECT_NE(group.find(std::string("Grupo ICMS: ") + c.printed), std::string::npos) << group;
        EXPECT_NE(group.find("Grupo de código longo"), std::string::npos) << group;
        if (*c.printed == '#') {
            EXPECT_EQ(group.find("123"), std::string::npos) << group;
        }
        // The code ends before the description begins.
        const reportstest::PdfWord *code = nullptr, *description = nullptr;
        for (const reportstest::PdfWord& w : words) {
            if (!code && w.text.rfind(c.printed, 0) == 0) code = &w;
            if (!description && w.text == "Grupo" && code) description = &w;
        }
        ASSERT_TRUE(code && description) << group;
        EXPECT_LT(code->x1, description->x0);
        EXPECT_EQ(p.text.find("999999"), std::string::npos) << p.text;
        EXPECT_NE(p.text.find("12,50 %"), std::string::npos);  // the reduction beside it, whole
    }
}

// The column titles of the group header stand apart: two words for
// pdftotext, with a column of pixels without ink between "Redução" and
// "Comissão" in the page picture (they touched, read as "ReduçãoComissão").
TEST_F(GrupoIcmsRelatorio, ColumnTitlesStandApartInThePagePicture) {
    bool inspected = false;
    inspect_ = [&](const reports::TPreparedPages& pages) {
        inspected = true;
        testsupport::TempFolder dir{"kelvo-report-titles"};
        pages.SaveToPdf(dir.File("titles.pdf"));
        const reportstest::GreyPicture picture = reportstest::GreyOfPng(pages.RenderPagePng(0, 96));
        const reportstest::WordPixels *reduction = nullptr, *commission = nullptr;
        const std::vector<reportstest::WordPixels> words = reportstest::WordsInPixels(dir.File("titles.pdf"), 1, 96);
        for (const reportstest::WordPixels& w : words) {
            if (w.text == "Redução") reduction = &w;
            if (w.text == "Comissão") commission = &w;
        }
        std::string read;  // pdftotext reads two titles that touch as one word
        for (const reportstest::WordPixels& w : words)
            if (w.text.find("Redu") != std::string::npos || w.text.find("Comiss") != std::string::npos)
                read += " [" + w.text + "]";
        ASSERT_TRUE(reduction && commission) << read;
        // Where one's box ends and the other's begins, give or take the
        // pixel of a letter's side and of rounding: a blank column there is
        // the gap between the two words, not one inside either.
        const int y0 = std::min(reduction->y0, commission->y0), y1 = std::max(reduction->y1, commission->y1);
        bool blank = false;
        for (int x = std::min(reduction->x1, commission->x0) - 1; x <= std::max(reduction->x1, commission->x0) + 1; ++x) {
            bool ink = false;
            for (int y = y0; y < y1; ++y) ink = ink || picture.At(x, y) < 224;
            blank = blank || !ink;
        }
        EXPECT_TRUE(blank) << "Redução ends at pixel " << reduction->x1 << ", Comissão begins at " << commission->x0;
    };
    Print(0);
    EXPECT_TRUE(inspected);
}

// Every text of the conference report of a group of 200 rules and 80 added
// taxes, with a long group name, and of the listing of the group list:
// captions whole and narrowed by 5 % at most, values whole or "###", texts
// whole or their beginning and "…".
TEST_F(GrupoIcmsRelatorio, EveryTextOfTheReportAndOfTheListingPrintsWholeOrMarked) {
    SeedLargeGroup();
    // As long as the column holds: 60 characters.
    Engine("UPDATE KELVO_VEN.GRUPO_ICMS SET DESCRICAO = 'Grupo de muitas regras das vendas interestaduais de "
           "petróleo' WHERE SEQUENCIAL_GRUPO_ICMS = 4");
    {
        reportstest::PrintedTexts printed;
        Printed p = Print(3);
        ASSERT_GE(p.pages, 8);
        EXPECT_EQ(reportstest::Misprints(printed.All()), std::vector<std::string>{});
        for (const char* caption : {"Grupo ICMS", "Grupo ICMS:", "Destino:", "Categoria", "S.Tribut.", "Alíquota",
                                    "Observação", "Impostos Agregados", "Tipo Imposto", "Kelvo - Sistemas Corporativos"})
            EXPECT_FALSE(printed.Of(caption).empty()) << caption;
    }
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(icms::F_Grupo_Icms->DBGrid1);
    listing.QRLabel1->SetCaption("Listagem Grupos ICMS");
    reportstest::PrintedTexts printed;
    ASSERT_EQ(listing.Prepare(), 1);
    EXPECT_EQ(reportstest::Misprints(printed.All()), std::vector<std::string>{});
    EXPECT_FALSE(printed.Of("Grupo Icms").empty());
}

// No word of the first page picture of the conference report, nor of the
// listing of the group list, has a gap between two of its letters two
// pixels wide or more where poppler's picture of the same PDF page at 96
// per inch leaves a narrower one. Printed at a fixed time, so that the page
// is the same on every run.
TEST_F(GrupoIcmsRelatorio, LettersOfAWordStandAsCloseAsInPopplersPicture) {
    rtl::ScopedClock clock(45710.5);
    testsupport::TempFolder dir{"kelvo-report-letters"};
    const auto expectSpacedAsPoppler = [&](const reports::TPreparedPages& pages, const std::string& name) {
        SCOPED_TRACE(name);
        const std::string pdf = dir.File(name + ".pdf");
        pages.SaveToPdf(pdf);
        const std::vector<reportstest::WordPixels> words = reportstest::WordsInPixels(pdf, 1, 96);
        const reportstest::GreyPicture poppler = reportstest::PopplerPicture(pdf, 1, 96, dir.File(name));
        const reportstest::GreyPicture ours = reportstest::GreyOfPng(pages.RenderPagePng(0, 96));
        ASSERT_GT(words.size(), 20u);
        ASSERT_EQ(ours.width, poppler.width);
        const std::vector<std::string> wider = reportstest::WordsSpacedWider(ours, poppler, words);
        EXPECT_TRUE(wider.empty()) << wider.size() << " of " << words.size()
                                   << " words: " << reportstest::Joined(wider);
    };
    bool inspected = false;
    inspect_ = [&](const reports::TPreparedPages& pages) {
        inspected = true;
        expectSpacedAsPoppler(pages, "conferencia");
    };
    Print(0);
    EXPECT_TRUE(inspected);
    inspect_ = nullptr;
    forms::TF_Listagem listing(nullptr);
    listing.CriaRelatorio(icms::F_Grupo_Icms->DBGrid1);
    listing.QRLabel1->SetCaption("Listagem Grupos ICMS");
    ASSERT_EQ(listing.Prepare(), 1);
    expectSpacedAsPoppler(listing.Pages(), "listagem");
}

TEST_F(GrupoIcmsRelatorio, PrintingFromThePreviewPrintsThePagesShown) {
    // The printer gets the report prepared again and written page by page
    // (after a run that counts the pages for "Página N de M"): each page as
    // the preview showed it, the added taxes of every rule re-read alike.
    rtl::ScopedClock clock(45710.5);  // the same print time on both
    SeedLargeGroup();
    reports::TMemoryPrintSystem printers({{"Laser", true}});
    reports::ScopedPrintSystem use(printers);
    testsupport::TempFolder dir{"kelvo-report"};
    int shown = 0;
    OpenList();
    AlterGroup(3, [&](TF_Grupo_Icms_Detalhe& detail) {
        user_.Play([&](TForm& form) {
            auto& preview = dynamic_cast<forms::TF_Preview&>(form);
            shown = preview.ppViewer1->PageCount();
            preview.ppViewer1->Pages()->SaveToPdf(dir.File("shown.pdf"));
            user::Click(*preview.B_Imprime);
            user::Press(preview, ui::VK_ESCAPE);
        });
        user::Click(*detail.SpeedButton1);
        user::Press(detail, ui::VK_ESCAPE);
    });
    EXPECT_TRUE(user_.Done());
    EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
    ASSERT_EQ(printers.Jobs().size(), 1u);
    EXPECT_EQ(printers.Jobs()[0].title, "Grupo ICMS");
    reports::WriteFileBytes(dir.File("job.pdf"), printers.Jobs()[0].document);
    ASSERT_GE(shown, 8);
    ASSERT_EQ(reportstest::ReadPdfInfo(dir.File("job.pdf")).pages, shown);
    for (int page = 1; page <= shown; ++page) {
        std::string printed = reportstest::PdfText(dir.File("job.pdf"), page);
        EXPECT_EQ(printed, reportstest::PdfText(dir.File("shown.pdf"), page)) << page;
        EXPECT_NE(printed.find("Página " + std::to_string(page) + " de " + std::to_string(shown)), std::string::npos)
            << page;
    }
    for (int page : {1, (shown + 1) / 2, shown})
        reportstest::RunTool({"pdftoppm", "-png", "-r", "96", "-f", std::to_string(page), "-l", std::to_string(page),
                              "-singlefile", dir.File("job.pdf"),
                              reportstest::KeptPicture("conferencia-impressa-" + std::to_string(page))});
}

TEST_F(GrupoIcmsRelatorio, TheAddedTaxesTitleIsUnderlinedOnly) {
    OpenList();
    AlterGroup(0, [&](TF_Grupo_Icms_Detalhe& detail) {
        reports::TppLabel* title = nullptr;
        for (reports::TppComponent* c :
             detail.Relatorio->ppSubReport1->Report()->Band(reports::TppBandType::Title)->Components())
            if (auto* label = dynamic_cast<reports::TppLabel*>(c); label && label->Caption() == "Impostos Agregados")
                title = label;
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->Font().underline);
        EXPECT_FALSE(title->Font().bold);
        user::Press(detail, ui::VK_ESCAPE);
    });
    EXPECT_TRUE(user_.Done());
}

TEST_F(GrupoIcmsRelatorio, AddedTaxesInTheirOrder) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO SET ORDEM = 3 - ORDEM WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 3");
    std::string first = hostschema::QueryValue(connection_->Raw(),
        "SELECT T.DESCRICAO FROM KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO I JOIN KELVO_FIS.TIPO_IMPOSTO T "
        "ON T.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO WHERE I.SEQUENCIAL_ITEM_GRUPO_ICMS = 3 AND I.ORDEM = 1").AsString();
    std::string second = hostschema::QueryValue(connection_->Raw(),
        "SELECT T.DESCRICAO FROM KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO I JOIN KELVO_FIS.TIPO_IMPOSTO T "
        "ON T.CODIGO_TIPO_IMPOSTO = I.CODIGO_TIPO_IMPOSTO WHERE I.SEQUENCIAL_ITEM_GRUPO_ICMS = 3 AND I.ORDEM = 2").AsString();
    Printed p = Print(0, true);  // Ctrl+P
    ASSERT_NE(p.text.find(first), std::string::npos) << first;
    EXPECT_LT(p.text.find(first), p.text.find(second));
}

TEST_F(GrupoIcmsRelatorio, ANoteLongerThan255CharactersPrintsItsFirst255) {
    Engine("UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET OBSERVACAO = printf('%.250c', 'x') || 'FIM55DEPOIS' "
           "WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 1");
    Printed p = Print(0);
    std::string joined;  // the note wraps at any character: join its lines
    for (char c : p.text)
        if (c == 'x' || c == 'F' || c == 'I' || c == 'M' || c == '5' || c == 'D' || c == 'E' || c == 'P' ||
            c == 'O' || c == 'S')
            joined += c;
    EXPECT_NE(joined.find(std::string(250, 'x') + "FIM55"), std::string::npos);
    EXPECT_EQ(p.text.find("DEPOIS"), std::string::npos);
}

TEST_F(GrupoIcmsRelatorio, TheLogoIsLoadedOnceAndKeptForTheNextPrint) {
    Engine(std::string("UPDATE KELVO_FIS.EMPRESA SET LOGOTIPO = x'") + kLogoHex + "'");
    SetCompany(1);
    Printed first = Print(0);
    EXPECT_TRUE(first.hasPicture);
    icms::F_Grupo_Icms->Free();
    icms::F_Grupo_Icms = nullptr;
    // A new detail window loads it again; within one window the second print
    // does not read it (it is gone from the server by then).
    OpenList();
    AlterGroup(0, [&](TF_Grupo_Icms_Detalhe& detail) {
        for (int i = 0; i < 2; ++i) {
            user_.Play([](TForm& form) { user::Press(form, ui::VK_ESCAPE); });
            user::Click(*detail.SpeedButton1);
            EXPECT_FALSE(detail.Relatorio->ppImage1->Picture().Empty()) << i;
            EXPECT_EQ(detail.Relatorio->ppImage1->Tag(), 1);
            Engine("UPDATE KELVO_FIS.EMPRESA SET LOGOTIPO = NULL");
        }
        user::Press(detail, ui::VK_ESCAPE);
    });
    EXPECT_TRUE(user_.Done());
}

TEST_F(GrupoIcmsRelatorio, ALogoThatIsNotAPicturePrintsNoPictureAndNoError) {
    Engine("UPDATE KELVO_FIS.EMPRESA SET LOGOTIPO = CAST('not a picture' AS BLOB)");
    SetCompany(1);
    Printed p = Print(0);
    EXPECT_FALSE(p.hasPicture);
    EXPECT_EQ(p.pages, 1);
}

TEST_F(GrupoIcmsRelatorio, AGroupWithoutRulesPrintsAnEmptyReport) {
    Engine("INSERT INTO KELVO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) VALUES (40, 5, 'Vazio')");
    Printed p = Print(0);  // code 5 sorts first
    EXPECT_EQ(p.pages, 1);
    EXPECT_TRUE(p.detailHeights.empty());
    EXPECT_NE(p.text.find("Grupo ICMS"), std::string::npos);
    EXPECT_EQ(p.text.find("Destino:"), std::string::npos);
    EXPECT_NE(p.text.find("Página 1 de 1"), std::string::npos);
}

}  // namespace
