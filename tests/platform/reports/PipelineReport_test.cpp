// Pipeline reports over page breaks and inside their boxes: texts cut at
// their elements, group headers on every page of their group, bands taller
// than a page going on over the next pages. Read back from the prepared pages
// (the bands printed), from the PDF's text and from the pages drawn as
// pictures.
#include "platform/reports/PipelineReport.h"

#include <gtest/gtest.h>

#include "platform/db/TDataSource.h"
#include "tests/platform/reports/MemoryDataSet.h"
#include "tests/platform/reports/PageInk.h"
#include "tests/platform/reports/PdfTools.h"
#include "tests/support/TempFolder.h"

namespace {

using reports::TppBandType;
using reportstest::MemoryDataSet;

constexpr double kMargin = 6.35;  // the reports' default margins, mm

// A report over an in-memory data set, with the names of what it printed.
struct Fixture {
    explicit Fixture(std::vector<MemoryDataSet::Column> columns) : ds(std::move(columns)) {
        source.SetDataSet(&ds);
        pipeline.SetDataSource(&source);
        report.SetDataPipeline(&pipeline);
    }
    int Prepare() {
        ds.Open();
        return report.PrintToDevices();
    }
    // The names of the bands printed on a page, in order.
    std::vector<std::string> BandsOn(int page) const {
        std::vector<std::string> names;
        for (const auto& b : report.PrintedBands())
            if (b.page == page) names.push_back(b.name);
        return names;
    }
    std::string PdfText() {
        report.Pages().SaveToPdf(dir.File("r.pdf"));
        return reportstest::PdfText(dir.File("r.pdf"));
    }
    // Every printed band ends above the page footer (footerMm high).
    void ExpectNothingRunsIntoTheFooter(double footerMm) const {
        double limit = 297 - report.MarginBottom - footerMm + 0.01;
        for (const auto& b : report.PrintedBands())
            if (b.name != "rodape") {
                EXPECT_LE(b.topMm + b.heightMm, limit) << b.name << " on page " << b.page;
            }
    }
    MemoryDataSet ds;
    db::TDataSource source{nullptr};
    reports::TppDBPipeline pipeline{nullptr};
    reports::TppReport report{nullptr};
    testsupport::TempFolder dir{"kelvo-report"};
};

template <class T>
T* Put(reports::TppBand* band, double left, double top, double width, double height) {
    T* e = band->Add<T>();
    e->SetBounds(left, top, width, height);
    e->SetFont(ui::TFont{"Arial", 8, ui::clBlack});
    return e;
}

reports::TppDBText* FieldText(reports::TppBand* band, const char* field, double left, double width) {
    auto* t = Put<reports::TppDBText>(band, left, 0.5, width, 3.5);
    t->SetDataField(field);
    return t;
}

// Page header and footer bands with a label each.
void HeaderAndFooter(reports::TppReport& report) {
    auto* header = report.AddBand(TppBandType::Header, "cabecalho");
    header->SetHeight(12);
    Put<reports::TppLabel>(header, 0, 2, 60, 5)->SetCaption("Cabeçalho");
    auto* footer = report.AddBand(TppBandType::Footer, "rodape");
    footer->SetHeight(6);
    Put<reports::TppLabel>(footer, 0, 1, 60, 4)->SetCaption("Rodapé");
}

TEST(PipelineReport, TextsAreCutAtTheirBoxesNeverDrawnOverTheirNeighbours) {
    // Each element is 15 mm wide at 20 mm from the band's left edge, with a
    // text several times its width.
    const struct {
        const char* row;
        std::function<reports::TppComponent*(reports::TppBand*)> make;
    } cases[] = {
        {"label", [](reports::TppBand* b) {
             auto* l = b->Add<reports::TppLabel>();
             l->SetCaption("Categoria de pedido com um nome muito longo");
             return l;
         }},
        {"field text", [](reports::TppBand* b) {
             auto* t = b->Add<reports::TppDBText>();
             t->SetDataField("TEXTO");
             return t;
         }},
        {"right-aligned field text", [](reports::TppBand* b) {
             auto* t = b->Add<reports::TppDBText>();
             t->SetDataField("TEXTO");
             t->SetAlignment(ui::TAlignment::RightJustify);
             return t;
         }},
        {"page number and count", [](reports::TppBand* b) {
             auto* v = b->Add<reports::TppSystemVariable>();
             v->SetVarType(reports::TppVarType::PageNoDesc);
             return v;
         }},
    };
    for (const auto& c : cases) {
        Fixture f({{"TEXTO", db::TFieldType::String}});
        f.ds.AddRow({rtl::Variant("Fundo de Combate à Pobreza do Estado de Mato Grosso do Sul")});
        auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
        detail->SetHeight(8);
        reports::TppComponent* e = c.make(detail);
        e->SetBounds(20, 2, c.row == std::string("page number and count") ? 5 : 15, 4);
        e->SetFont(ui::TFont{"Arial", 8, ui::clBlack});
        ASSERT_EQ(f.Prepare(), 1) << c.row;
        const reports::TPreparedPage& page = f.report.Pages().Page(0);
        double left = kMargin + 20, right = left + e->Width(), top = kMargin + 2, bottom = top + 4;
        EXPECT_TRUE(reportstest::InkIn(page, left, top, right, bottom)) << c.row;
        EXPECT_FALSE(reportstest::InkIn(page, right + 0.2, top, right + 60, bottom)) << c.row;
        EXPECT_FALSE(reportstest::InkIn(page, 0, top, left - 0.2, bottom)) << c.row;
    }
}

// Rows of destinations under one group: `sizes` rows for each destination
// D01, D02, ...
void Destinations(Fixture& f, const std::vector<int>& sizes) {
    int n = 0;
    for (size_t d = 0; d < sizes.size(); ++d)
        for (int i = 0; i < sizes[d]; ++i) {
            std::string dest = (d + 1 < 10 ? "D0" : "D") + std::to_string(d + 1);
            f.ds.AddRow({rtl::Variant("G1"), rtl::Variant(dest), rtl::Variant("Regra " + std::to_string(++n))});
        }
}

TEST(PipelineReport, GroupHeadersPrintAgainAtTheTopOfEveryLaterPageOfTheirGroup) {
    Fixture f({{"GRUPO", db::TFieldType::String}, {"DESTINO", db::TFieldType::String}, {"NOME", db::TFieldType::String}});
    Destinations(f, {30, 75, 3, 120, 10});
    HeaderAndFooter(f.report);
    auto* grupo = f.report.AddGroup("GRUPO")->HeaderBand();
    grupo->SetName("grupo");
    grupo->SetHeight(10);
    FieldText(grupo, "GRUPO", 0, 30);
    auto* destino = f.report.AddGroup("DESTINO")->HeaderBand();
    destino->SetName("destino");
    destino->SetHeight(5);
    FieldText(destino, "DESTINO", 0, 30);
    auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
    detail->SetHeight(5);
    FieldText(detail, "NOME", 5, 60);
    int pages = f.Prepare();
    ASSERT_GE(pages, 4);
    std::string text = f.PdfText();
    for (int p = 1; p <= pages; ++p) {
        std::vector<std::string> bands = f.BandsOn(p);
        ASSERT_GE(bands.size(), 4u) << "page " << p;
        // The page header, then the group's header and the destination's.
        EXPECT_EQ(bands[0], "cabecalho") << "page " << p;
        EXPECT_EQ(bands[1], "grupo") << "page " << p;
        EXPECT_EQ(bands[2], "destino") << "page " << p;
        // A destination header is followed by a rule on its page.
        for (size_t i = 0; i + 1 < bands.size(); ++i)
            if (bands[i] == "destino") {
                EXPECT_EQ(bands[i + 1], "detalhe") << "page " << p << ", band " << i;
            }
    }
    for (int n = 1; n <= 238; ++n) EXPECT_EQ(reportstest::Count(text, "Regra " + std::to_string(n) + "\n"), 1) << n;
    f.ExpectNothingRunsIntoTheFooter(6);
}

TEST(PipelineReport, AGroupHeaderGoesToTheNextPageWithTheFirstRowOfItsGroup) {
    // 284.3 mm between the margins: 10 + 52 x 5 mm leave 14.3 mm, room for
    // the next header (10 mm) but not for it and its first row.
    Fixture f({{"GRUPO", db::TFieldType::String}, {"DESTINO", db::TFieldType::String}, {"NOME", db::TFieldType::String}});
    Destinations(f, {52, 3});
    auto* destino = f.report.AddGroup("DESTINO")->HeaderBand();
    destino->SetName("destino");
    destino->SetHeight(10);
    FieldText(destino, "DESTINO", 0, 30);
    auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
    detail->SetHeight(5);
    FieldText(detail, "NOME", 5, 60);
    ASSERT_EQ(f.Prepare(), 2);
    EXPECT_EQ(f.BandsOn(1).back(), "detalhe");
    std::vector<std::string> second = f.BandsOn(2);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], "destino");
    f.PdfText();
    EXPECT_NE(reportstest::PdfText(f.dir.File("r.pdf"), 2).find("D02"), std::string::npos);
}

std::vector<int> OneTo(int n) {
    std::vector<int> all;
    for (int i = 1; i <= n; ++i) all.push_back(i);
    return all;
}

TEST(PipelineReport, AMemoTallerThanAPageGoesOnOverTheNextPagesLineByLine) {
    // 9,000 characters: 750 numbered words of 12 characters.
    std::string description;
    for (int i = 1; i <= 750; ++i) {
        char word[32];
        std::snprintf(word, sizeof word, "palavra%04d ", i);
        description += word;
    }
    const struct {
        const char* row;
        bool charWrap;
        int before;  // rows before the long one
    } cases[] = {{"word wrap, first row", false, 0}, {"character wrap, after 30 rows", true, 30}};
    for (const auto& c : cases) {
        Fixture f({{"CODIGO", db::TFieldType::String}, {"DESCRICAO", db::TFieldType::String}});
        for (int i = 0; i < c.before; ++i) f.ds.AddRow({rtl::Variant("antes"), rtl::Variant("curta")});
        f.ds.AddRow({rtl::Variant("longa"), rtl::Variant(description)});
        f.ds.AddRow({rtl::Variant("depois"), rtl::Variant("a última")});
        HeaderAndFooter(f.report);
        auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
        detail->SetHeight(4.5);
        FieldText(detail, "CODIGO", 0, 20);
        auto* memo = Put<reports::TppDBMemo>(detail, 30, 0.5, 100, 3.5);  // about 130 lines of 3.3 mm
        memo->SetDataField("DESCRICAO");
        memo->SetCharWrap(c.charWrap);
        int pages = f.Prepare();
        EXPECT_GE(pages, 2) << c.row;
        std::string text = f.PdfText();
        if (c.charWrap) {  // words broken over lines and pages: read the text without them
            for (const char* frame : {"Rodapé", "Cabeçalho"})
                for (size_t at = text.find(frame); at != std::string::npos; at = text.find(frame))
                    text.erase(at, std::string(frame).size());
            std::string joined;
            for (char ch : text)
                if (ch != '\n' && ch != ' ' && ch != '\f') joined += ch;
            text = joined;
        }
        EXPECT_EQ(reportstest::NumberedWords(text, "palavra"), OneTo(750)) << c.row;
        for (int p = 1; p <= pages; ++p) {
            std::vector<std::string> bands = f.BandsOn(p);
            EXPECT_EQ(bands.front(), "cabecalho") << c.row << ", page " << p;
            EXPECT_EQ(bands.back(), "rodape") << c.row << ", page " << p;
        }
        EXPECT_NE(text.find("depois"), std::string::npos) << c.row;
        f.ExpectNothingRunsIntoTheFooter(6);
    }
}

TEST(PipelineReport, ASubReportTallerThanAPageGoesOnRowByRow) {
    Fixture f({{"CODIGO", db::TFieldType::String}});
    f.ds.AddRow({rtl::Variant("Primeira")});
    f.ds.AddRow({rtl::Variant("Segunda")});
    MemoryDataSet taxes({{"NOME", db::TFieldType::String}});
    for (int i = 1; i <= 80; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "imposto%04d", i);
        taxes.AddRow({rtl::Variant(name)});
    }
    taxes.Open();
    db::TDataSource taxSource{nullptr};
    taxSource.SetDataSet(&taxes);
    reports::TppDBPipeline taxPipeline{nullptr};
    taxPipeline.SetDataSource(&taxSource);
    HeaderAndFooter(f.report);
    auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
    detail->SetHeight(10);
    FieldText(detail, "CODIGO", 0, 40);
    auto* sub = detail->Add<reports::TppSubReport>();
    sub->SetBounds(0, 5, 150, 4);
    sub->Report()->SetDataPipeline(&taxPipeline);
    auto* title = sub->Report()->AddBand(TppBandType::Title);
    title->SetHeight(5);
    Put<reports::TppLabel>(title, 10, 0.5, 40, 4)->SetCaption("Impostos");
    auto* row = sub->Report()->AddBand(TppBandType::Detail);
    row->SetHeight(4);
    FieldText(row, "NOME", 10, 40)->SetDataPipeline(&taxPipeline);
    int pages = f.Prepare();
    EXPECT_GE(pages, 3);
    std::string text = f.PdfText();
    std::vector<int> all = OneTo(80);
    std::vector<int> twice = all;
    twice.insert(twice.end(), all.begin(), all.end());
    EXPECT_EQ(reportstest::NumberedWords(text, "imposto"), twice);
    EXPECT_LT(text.find("Primeira"), text.find("Segunda"));
    for (int p = 1; p <= pages; ++p) {
        EXPECT_EQ(f.BandsOn(p).front(), "cabecalho") << p;
        EXPECT_EQ(f.BandsOn(p).back(), "rodape") << p;
    }
    f.ExpectNothingRunsIntoTheFooter(6);
}

}  // namespace
