// Pipeline reports over page breaks and inside their boxes: texts cut at
// their elements, group headers on every page of their group, bands taller
// than a page going on over the next pages. Read back from the prepared pages
// (the bands printed), from the PDF's text and from the pages drawn as
// pictures.
#include "platform/reports/PipelineReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/TDataSource.h"
#include "platform/reports/Printers.h"
#include "platform/rtl/Clock.h"
#include "platform/text/RasterText.h"
#include "tests/support/MemoryDataSet.h"
#include "tests/support/PageInk.h"
#include "tests/support/PdfTools.h"
#include "tests/platform/reports/RuleInk.h"
#include "tests/support/TempFolder.h"

namespace {

using reports::TppBandType;
using reportstest::MemoryDataSet;

// Element positions are given from the band's edge, so page positions add this margin: a box at 20
// mm is at 6.35 + 20 = 26.35 mm on the page.
constexpr double kMargin = 6.35;  // the reports' default margins, mm

// A report over an in-memory data set, with the names of what it printed.
struct Fixture {
    // Members are built in declaration order (data set, source, pipeline, report, folder), so the
    // body can chain each one to the one before it.
    explicit Fixture(std::vector<MemoryDataSet::Column> columns) : ds(std::move(columns)) {
        source.SetDataSet(&ds);
        pipeline.SetDataSource(&source);
        report.SetDataPipeline(&pipeline);
    }
    // Rows and bands must be added before this call. It returns the page count that tests compare
    // with.
    int Prepare() {
        ds.Open();
        return report.PrintToDevices();
    }
    // The names of the bands printed on a page, in order.
    std::vector<std::string> BandsOn(int page) const {
        // Pages are numbered from 1, as the tests' loops over 1..pages show.
        std::vector<std::string> names;
        for (const auto& b : report.PrintedBands())
            if (b.page == page) names.push_back(b.name);
        return names;
    }
    // Writes the prepared pages to r.pdf in the fixture's temporary folder and returns its
    // extracted text. Some tests read the same file again by name afterwards.
    std::string PdfText() {
        report.Pages().SaveToPdf(dir.File("r.pdf"));
        return reportstest::PdfText(dir.File("r.pdf"));
    }
    // Every printed band ends above the page footer (footerMm high).
    void ExpectNothingRunsIntoTheFooter(double footerMm) const {
        // 297 mm is the A4 page height. With a 6.35 mm bottom margin and a 6 mm footer, the limit
        // is 297 - 6.35 - 6 + 0.01 = 284.66 mm; the 0.01 allows for rounding.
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
    // Bounds are in millimetres inside the band. Every element gets the same 8-point black Arial,
    // so text widths agree across tests.
    T* e = band->Add<T>();
    e->SetBounds(left, top, width, height);
    e->SetFont(ui::TFont{"Arial", 8, ui::clBlack});
    return e;
}

reports::TppDBText* FieldText(reports::TppBand* band, const char* field, double left, double width) {
    // A 3.5 mm box set 0.5 mm down fits inside the 4.5 mm and 5 mm bands the tests use.
    auto* t = Put<reports::TppDBText>(band, left, 0.5, width, 3.5);
    t->SetDataField(field);
    return t;
}

// Page header and footer bands with a label each.
void HeaderAndFooter(reports::TppReport& report) {
    // These band names are what BandsOn and ExpectNothingRunsIntoTheFooter match on.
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
        // make only creates the element in the band; the loop then sets bounds and font the same
        // way for every case.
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
    // Each case gets a fresh fixture, so the page holds just the one detail band with the one
    // element.
    for (const auto& c : cases) {
        Fixture f({{"TEXTO", db::TFieldType::String}});
        f.ds.AddRow({rtl::Variant("Fundo de Combate à Pobreza do Estado de Mato Grosso do Sul")});
        auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
        detail->SetHeight(8);
        reports::TppComponent* e = c.make(detail);
        // The page number and count gets a 5 mm box, narrower than the others.
        e->SetBounds(20, 2, c.row == std::string("page number and count") ? 5 : 15, 4);
        e->SetFont(ui::TFont{"Arial", 8, ui::clBlack});
        ASSERT_EQ(f.Prepare(), 1) << c.row;
        const reports::TPreparedPage& page = f.report.Pages().Page(0);
        // The detail band is the first thing on the page, so its top is the margin and the box
        // spans 26.35 mm to 26.35 mm + its width across, 8.35 to 12.35 mm down.
        double left = kMargin + 20, right = left + e->Width(), top = kMargin + 2, bottom = top + 4;
        EXPECT_TRUE(reportstest::InkIn(page, left, top, right, bottom)) << c.row;
        // No ink may appear from 0.2 mm past the box's right edge to 60 mm beyond it, nor from the
        // page edge to 0.2 mm before its left edge, whatever the alignment.
        EXPECT_FALSE(reportstest::InkIn(page, right + 0.2, top, right + 60, bottom)) << c.row;
        EXPECT_FALSE(reportstest::InkIn(page, 0, top, left - 0.2, bottom)) << c.row;
    }
}

// Rows of destinations under one group: `sizes` rows for each destination
// D01, D02, ...
void Destinations(Fixture& f, const std::vector<int>& sizes) {
    // n numbers the rules across all destinations, so the names run from Regra 1 to the total row
    // count.
    int n = 0;
    for (size_t d = 0; d < sizes.size(); ++d)
        for (int i = 0; i < sizes[d]; ++i) {
            // Two-digit destination names: 1 gives D01 and 10 gives D10.
            std::string dest = (d + 1 < 10 ? "D0" : "D") + std::to_string(d + 1);
            f.ds.AddRow({rtl::Variant("G1"), rtl::Variant(dest), rtl::Variant("Regra " + std::to_string(++n))});
        }
}

TEST(PipelineReport, GroupHeadersPrintAgainAtTheTopOfEveryLaterPageOfTheirGroup) {
    Fixture f({{"GRUPO", db::TFieldType::String}, {"DESTINO", db::TFieldType::String}, {"NOME", db::TFieldType::String}});
    // 30 + 75 + 3 + 120 + 10 = 238 rows, the count the text check below walks through.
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
    // At least four pages, so several later pages test the repeated group headers.
    ASSERT_GE(pages, 4);
    std::string text = f.PdfText();
    for (int p = 1; p <= pages; ++p) {
        std::vector<std::string> bands = f.BandsOn(p);
        // Each page needs the page header, both group headers and at least one more band.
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
    // The trailing newline keeps Regra 1 from matching inside Regra 10. Each rule must appear
    // exactly once, so no row is lost or repeated at a page break.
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
    // The 52 rows of D01 fill page 1, and D02's header moves to page 2 with its three rows: one
    // header plus three details makes four bands.
    ASSERT_EQ(f.Prepare(), 2);
    EXPECT_EQ(f.BandsOn(1).back(), "detalhe");
    std::vector<std::string> second = f.BandsOn(2);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], "destino");
    // The returned text is not used; the call is there to write r.pdf, whose page 2 is read next.
    f.PdfText();
    EXPECT_NE(reportstest::PdfText(f.dir.File("r.pdf"), 2).find("D02"), std::string::npos);
}

// 9,000 characters: 750 numbered words of 12 characters ("palavra0001 ").
std::string LongMemo() {
    std::string words;
    for (int i = 1; i <= 750; ++i) {
        char word[32];
        // %04d keeps every word at 12 characters: "palavra0001 " is 7 letters, 4 digits and a
        // blank.
        std::snprintf(word, sizeof word, "palavra%04d ", i);
        words += word;
    }
    return words;
}

std::vector<int> OneTo(int n) {
    std::vector<int> all;
    for (int i = 1; i <= n; ++i) all.push_back(i);
    return all;
}

TEST(PipelineReport, AMemoTallerThanAPageGoesOnOverTheNextPagesLineByLine) {
    const std::string description = LongMemo();
    const struct {
        const char* row;
        bool charWrap;
        int before;  // rows before the long one
    } cases[] = {{"word wrap, first row", false, 0}, {"character wrap, after 30 rows", true, 30}};
    for (const auto& c : cases) {
        Fixture f({{"CODIGO", db::TFieldType::String}, {"DESCRICAO", db::TFieldType::String}});
        // In the second case these rows push the long row down, so its first page starts partly
        // filled.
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
            // A page break inside a word puts the footer and header captions between its halves.
            // They are removed before blanks and line breaks, so the pieces join up again.
            for (const char* frame : {"Rodapé", "Cabeçalho"})
                for (size_t at = text.find(frame); at != std::string::npos; at = text.find(frame))
                    text.erase(at, std::string(frame).size());
            std::string joined;
            for (char ch : text)
                if (ch != '\n' && ch != ' ' && ch != '\f') joined += ch;
            text = joined;
        }
        // All 750 words once and in order shows that no memo line was lost or repeated at a page
        // break.
        EXPECT_EQ(reportstest::NumberedWords(text, "palavra"), OneTo(750)) << c.row;
        for (int p = 1; p <= pages; ++p) {
            std::vector<std::string> bands = f.BandsOn(p);
            // Every page, including those the memo runs over, starts with the page header and ends
            // with the footer.
            EXPECT_EQ(bands.front(), "cabecalho") << c.row << ", page " << p;
            EXPECT_EQ(bands.back(), "rodape") << c.row << ", page " << p;
        }
        // The row after the long one still prints.
        EXPECT_NE(text.find("depois"), std::string::npos) << c.row;
        f.ExpectNothingRunsIntoTheFooter(6);
    }
}

// A stretching memo whose next word is longer than a line and than the room
// left on the page: the word begins on that page, broken at its characters
// as its lines break it, and goes on on the next; the page is not left
// empty below the rows before it. Then the words after it, in order.
TEST(PipelineReport, AWordLongerThanTheRoomLeftBeginsOnItsPage) {
    std::string word;
    for (int i = 1; i <= 900; ++i) {
        char piece[16];
        std::snprintf(piece, sizeof piece, "letra%04d", i);
        word += piece;  // 8,100 characters without a blank: more than a page
    }
    // The word sits between ordinary words, so its place in the text can be checked against them.
    const std::string description = "Conta sem saldo " + word + " fim da descrição";
    Fixture f({{"CODIGO", db::TFieldType::String}, {"DESCRICAO", db::TFieldType::String}});
    // Twenty short rows take up part of page 1 before the long row.
    for (int i = 0; i < 20; ++i) f.ds.AddRow({rtl::Variant("antes"), rtl::Variant("curta")});
    f.ds.AddRow({rtl::Variant("longa"), rtl::Variant(description)});
    HeaderAndFooter(f.report);
    auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
    detail->SetHeight(4.5);
    FieldText(detail, "CODIGO", 0, 20);
    auto* memo = Put<reports::TppDBMemo>(detail, 30, 0.5, 100, 3.5);
    memo->SetDataField("DESCRICAO");
    const int pages = f.Prepare();
    ASSERT_GE(pages, 2);
    f.report.Pages().SavePagePngs(reportstest::KeptPicture("palavra-longa"), 96);
    // The long row begins on page 1 below the short ones and takes what is
    // left of it, down to the footer.
    const double footerTop = 297 - kMargin - 6;
    double longRowFoot = 0;
    for (const auto& b : f.report.PrintedBands())
        if (b.name == "detalhe" && b.page == 1) longRowFoot = std::max(longRowFoot, b.topMm + b.heightMm);
    // That piece must reach within 5 mm of the footer rather than stop just below the short rows.
    EXPECT_GT(longRowFoot, footerTop - 5);
    // Ink in the memo's columns (30 to 130 mm) in the 11 mm just above the footer shows the word's
    // beginning printed on page 1.
    EXPECT_TRUE(reportstest::InkIn(f.report.Pages().Page(0), kMargin + 30, footerTop - 12, kMargin + 130, footerTop - 1));
    // Every piece of the word once and in order, then the rest.
    std::string text = f.PdfText();
    std::string joined;
    // Line and page breaks are removed first, then the frame captions. joined keeps its blanks for
    // the phrase checks, while pieces also drops them so the broken word's parts join.
    for (char ch : text)
        if (ch != '\n' && ch != '\f') joined += ch;
    for (const char* frame : {"Rodapé", "Cabeçalho"})
        for (size_t at = joined.find(frame); at != std::string::npos; at = joined.find(frame))
            joined.erase(at, std::string(frame).size());
    std::string pieces;
    for (char ch : joined)
        if (ch != ' ') pieces += ch;
    std::vector<int> numbers = reportstest::NumberedWords(pieces, "letra");
    std::vector<int> expected(900);
    for (int i = 0; i < 900; ++i) expected[static_cast<size_t>(i)] = i + 1;
    EXPECT_EQ(numbers, expected);
    // The word comes after the text before it and ends before the text after it.
    EXPECT_LT(joined.find("Conta sem saldo"), joined.find("letra0001"));
    EXPECT_GT(joined.find("fim da descrição"), joined.find("letra0900"));
    f.ExpectNothingRunsIntoTheFooter(6);
}

// The elements of a pipeline report at every alignment, each 12 mm wide on
// a line of its own: a value too wide prints an overflow mark and never a
// part of its digits (a cut group code 123456789 read as 1234567); a text
// keeps its beginning and ends in "…"; a caption prints whole; the
// printing's data are values. Read back from the PDF, box by box.
TEST(PipelineReport, ATextTooWideForItsBoxPrintsAsItsKindSaysAtEveryAlignment) {
    Fixture f({{"CODIGO", db::TFieldType::Integer}, {"TAXA", db::TFieldType::Float},
               {"DATA", db::TFieldType::DateTime}, {"NOME", db::TFieldType::String}, {"CURTO", db::TFieldType::Integer}});
    // Every value is too wide for a 12 mm box at 8 points except 42.
    f.ds.AddRow({rtl::Variant(123456789LL), rtl::Variant(99999999.99), rtl::Variant(rtl::EncodeDate(2024, 3, 5)),
                 rtl::Variant("DOCUMENTO FISCAL"), rtl::Variant(42LL)});
    const struct Row {
        const char* what;
        std::function<reports::TppComponent*(reports::TppBand*)> make;
        std::string shown;  // "#": the overflow mark
    } rows[] = {
        {"code", [](reports::TppBand* b) { return FieldText(b, "CODIGO", 0, 0); }, "#"},
        {"rate", [](reports::TppBand* b) {
             auto* t = FieldText(b, "TAXA", 0, 0);
             t->SetDisplayFormat("0.00 %");
             return t;
         }, "#"},
        {"date", [](reports::TppBand* b) {
             auto* t = FieldText(b, "DATA", 0, 0);
             t->SetDisplayFormat("dd/mm/yyyy hh:nn");
             return t;
         }, "#"},
        {"name", [](reports::TppBand* b) { return FieldText(b, "NOME", 0, 0); }, "DOCU\xE2\x80\xA6"},
        {"value that fits", [](reports::TppBand* b) { return FieldText(b, "CURTO", 0, 0); }, "42"},
        {"caption", [](reports::TppBand* b) {
             auto* l = b->Add<reports::TppLabel>();
             l->SetCaption("Observação");
             return l;
         }, "Observação"},
        {"page number and count", [](reports::TppBand* b) {
             auto* v = b->Add<reports::TppSystemVariable>();
             v->SetVarType(reports::TppVarType::PageNoDesc);
             return v;
         }, "#"},
    };
    const struct {
        ui::TAlignment align;
        double left;
    } columns[] = {{ui::TAlignment::LeftJustify, 10}, {ui::TAlignment::Center, 70}, {ui::TAlignment::RightJustify, 130}};
    auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
    // One 6 mm line per row: seven rows make a 42 mm band.
    detail->SetHeight(6.0 * std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
        for (const auto& c : columns) {
            // Each maker gives a width of 0, so SetBounds here gives every element its 12 x 4 mm
            // box.
            reports::TppComponent* e = rows[i].make(detail);
            // Row i sits 6 * i mm down, and the same element appears at 10, 70 and 130 mm, aligned
            // left, centred and right.
            e->SetBounds(c.left, 6.0 * i, 12, 4);
            e->SetFont(ui::TFont{"Arial", 8, ui::clBlack});
            e->SetAlignment(c.align);
        }
    ASSERT_EQ(f.Prepare(), 1);
    f.report.Pages().SavePagePng(0, reportstest::KeptPicture("pipeline-texts-too-wide.png"), 144);
    // Written by the report itself, not from the kept pages.
    f.report.SaveToPdf(f.dir.File("r.pdf"));
    const std::vector<reportstest::PdfWord> words = reportstest::PdfWords(f.dir.File("r.pdf"), 1);
    for (size_t i = 0; i < std::size(rows); ++i)
        for (const auto& c : columns) {
            SCOPED_TRACE(std::string(rows[i].what) + " aligned " + std::to_string(static_cast<int>(c.align)));
            // The box's page position in points. For example, the date row in the left column is
            // at 16.35 mm across and 18.35 mm down.
            const double x = reports::MmToPt(kMargin + c.left), y = reports::MmToPt(kMargin + 6.0 * i);
            // The search area extends 5 points past each side of the box, so text spilling left or
            // right of it is read too; the box's 4 mm set the vertical range.
            const std::string shown = reportstest::WordsIn(words, x - 5, y, x + reports::MmToPt(12) + 5, y + reports::MmToPt(4));
            // An overflow case passes with any number of '#' marks but no digit or letter.
            if (rows[i].shown == "#") {
                EXPECT_FALSE(shown.empty());
                EXPECT_EQ(shown.find_first_not_of('#'), std::string::npos) << shown;
            } else {
                EXPECT_EQ(shown, rows[i].shown);
            }
        }
}

TEST(PipelineReport, ASubReportTallerThanAPageGoesOnRowByRow) {
    Fixture f({{"CODIGO", db::TFieldType::String}});
    f.ds.AddRow({rtl::Variant("Primeira")});
    f.ds.AddRow({rtl::Variant("Segunda")});
    // The taxes have their own data set, source and pipeline. The set is opened here because
    // Prepare opens only the main one.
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
    // The sub-report sits 5 mm into the 10 mm detail band, below the code field.
    auto* sub = detail->Add<reports::TppSubReport>();
    sub->SetBounds(0, 5, 150, 4);
    sub->Report()->SetDataPipeline(&taxPipeline);
    auto* title = sub->Report()->AddBand(TppBandType::Title);
    title->SetHeight(5);
    Put<reports::TppLabel>(title, 10, 0.5, 40, 4)->SetCaption("Impostos");
    auto* row = sub->Report()->AddBand(TppBandType::Detail);
    row->SetHeight(4);
    // This field reads from the taxes' pipeline, not from the main report's.
    FieldText(row, "NOME", 10, 40)->SetDataPipeline(&taxPipeline);
    int pages = f.Prepare();
    EXPECT_GE(pages, 3);
    std::string text = f.PdfText();
    std::vector<int> all = OneTo(80);
    std::vector<int> twice = all;
    twice.insert(twice.end(), all.begin(), all.end());
    // Each of the two master rows prints all 80 taxes, so the numbers run from 1 to 80 twice.
    EXPECT_EQ(reportstest::NumberedWords(text, "imposto"), twice);
    EXPECT_LT(text.find("Primeira"), text.find("Segunda"));
    for (int p = 1; p <= pages; ++p) {
        EXPECT_EQ(f.BandsOn(p).front(), "cabecalho") << p;
        EXPECT_EQ(f.BandsOn(p).back(), "rodape") << p;
    }
    f.ExpectNothingRunsIntoTheFooter(6);
}

// The pictures of a PDF's pages (pdftoppm, 50 pixels per inch), as PNG bytes
// in page order.
std::vector<std::string> PagePictures(const std::string& pdf, const std::string& prefix) {
    // pdftoppm writes one prefix-N.png per page N into the prefix's folder.
    reportstest::RunTool({"pdftoppm", "-png", "-r", "50", pdf, prefix});
    std::vector<std::string> files;
    std::filesystem::path folder = std::filesystem::path(prefix).parent_path();
    std::string stem = std::filesystem::path(prefix).filename().string() + "-";
    // Only files that start with the prefix's name and a dash are taken; other files in the
    // temporary folder are ignored.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(stem, 0) == 0) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());  // pdftoppm pads the numbers
    std::vector<std::string> pictures;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        pictures.push_back(bytes.str());
    }
    return pictures;
}

reports::TppSystemVariable* SystemVariable(reports::TppBand* band, reports::TppVarType type, double left) {
    // A 45 x 4 mm box, 1 mm down, wide enough for a page number and count.
    auto* v = Put<reports::TppSystemVariable>(band, left, 1, 45, 4);
    v->SetVarType(type);
    return v;
}

// Added taxes for a sub-report: `rows` numbered names.
struct Taxes {
    // Adds the rows, opens the data set and chains it to a pipeline, ready for a sub-report to
    // bind.
    explicit Taxes(int rows) {
        for (int i = 1; i <= rows; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "imposto%04d", i);
            ds.AddRow({rtl::Variant(name)});
        }
        ds.Open();
        source.SetDataSet(&ds);
        pipeline.SetDataSource(&source);
    }
    // Declared before source and pipeline, so it exists when the constructor links them.
    MemoryDataSet ds{{{"NOME", db::TFieldType::String}}};
    db::TDataSource source{nullptr};
    reports::TppDBPipeline pipeline{nullptr};
};

TEST(PipelineReport, WrittenOutTheReportIsThePagesThePreviewKeeps) {
    // The pages kept (one run, the counts drawn after it) against the pages
    // written as they complete (after a counting run when a count prints):
    // the same text and the same pictures, page by page.
    rtl::ScopedClock clock(45710.75);  // 22/02/2025 18:00
    const std::string words = LongMemo();
    const struct {
        const char* row;
        std::function<void(Fixture&, Taxes&)> build;
    } cases[] = {
        {"groups over pages, page number and count in the footer", [](Fixture& f, Taxes&) {
             Destinations(f, {30, 75, 3, 40});
             HeaderAndFooter(f.report);
             SystemVariable(f.report.Band(TppBandType::Footer), reports::TppVarType::PageNoDesc, 100);
             SystemVariable(f.report.Band(TppBandType::Footer), reports::TppVarType::PrintDateTime, 150);
             auto* destino = f.report.AddGroup("DESTINO")->HeaderBand();
             destino->SetHeight(6);
             FieldText(destino, "DESTINO", 0, 30);
             auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
             detail->SetHeight(5);
             FieldText(detail, "NOME", 5, 60);
         }},
        {"a memo over pages, the page count in the header", [&words](Fixture& f, Taxes&) {
             f.ds.AddRow({rtl::Variant("G1"), rtl::Variant("curta"), rtl::Variant("antes")});
             f.ds.AddRow({rtl::Variant("G1"), rtl::Variant("longa"), rtl::Variant(words)});
             HeaderAndFooter(f.report);
             SystemVariable(f.report.Band(TppBandType::Header), reports::TppVarType::PageCount, 100);
             auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
             detail->SetHeight(4.5);
             FieldText(detail, "DESTINO", 0, 20);
             Put<reports::TppDBMemo>(detail, 30, 0.5, 100, 3.5)->SetDataField("NOME");
         }},
        {"the page number and count inside a sub-report over pages", [](Fixture& f, Taxes& taxes) {
             f.ds.AddRow({rtl::Variant("G1"), rtl::Variant("Primeira"), rtl::Variant("x")});
             f.ds.AddRow({rtl::Variant("G1"), rtl::Variant("Segunda"), rtl::Variant("y")});
             HeaderAndFooter(f.report);
             auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
             detail->SetHeight(10);
             FieldText(detail, "DESTINO", 0, 40);
             auto* sub = detail->Add<reports::TppSubReport>();
             sub->SetBounds(0, 5, 150, 4);
             sub->Report()->SetDataPipeline(&taxes.pipeline);
             auto* title = sub->Report()->AddBand(TppBandType::Title);
             title->SetHeight(6);
             SystemVariable(title, reports::TppVarType::PageNoDesc, 10);
             auto* row = sub->Report()->AddBand(TppBandType::Detail);
             row->SetHeight(4);
             FieldText(row, "NOME", 10, 40)->SetDataPipeline(&taxes.pipeline);
         }},
        {"one page, the page number alone", [](Fixture& f, Taxes&) {
             f.ds.AddRow({rtl::Variant("G1"), rtl::Variant("D01"), rtl::Variant("Regra 1")});
             HeaderAndFooter(f.report);
             SystemVariable(f.report.Band(TppBandType::Footer), reports::TppVarType::PageNo, 100);
             auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
             FieldText(detail, "NOME", 5, 60);
         }},
    };
    for (const auto& c : cases) {
        Fixture f({{"GRUPO", db::TFieldType::String}, {"DESTINO", db::TFieldType::String}, {"NOME", db::TFieldType::String}});
        // Every case gets 80 taxes, but only the sub-report case binds them.
        Taxes taxes(80);
        c.build(f, taxes);
        // The run that keeps its pages. kept.pdf is written from those pages, while written.pdf
        // comes from the report printing again as pages complete.
        int kept = f.Prepare();
        f.report.Pages().SaveToPdf(f.dir.File("kept.pdf"));
        f.report.SaveToPdf(f.dir.File("written.pdf"));
        // The two outputs must agree on page count, text and each page's picture.
        EXPECT_EQ(f.report.PageCount(), kept) << c.row;
        EXPECT_EQ(reportstest::ReadPdfInfo(f.dir.File("written.pdf")).pages, kept) << c.row;
        std::string text = reportstest::PdfText(f.dir.File("kept.pdf"));
        // The footer caption in the text shows that the pages were actually drawn.
        EXPECT_NE(text.find("Rodapé"), std::string::npos) << c.row;
        EXPECT_EQ(reportstest::PdfText(f.dir.File("written.pdf")), text) << c.row;
        // Each PDF is rendered under its own prefix, so the two sets of page files never mix.
        std::vector<std::string> keptPictures = PagePictures(f.dir.File("kept.pdf"), f.dir.File("kept"));
        std::vector<std::string> writtenPictures = PagePictures(f.dir.File("written.pdf"), f.dir.File("written"));
        ASSERT_EQ(keptPictures.size(), static_cast<size_t>(kept)) << c.row;
        ASSERT_EQ(writtenPictures.size(), keptPictures.size()) << c.row;
        for (size_t p = 0; p < keptPictures.size(); ++p)
            EXPECT_TRUE(writtenPictures[p] == keptPictures[p]) << c.row << ", page " << p + 1;
    }
}

TEST(PipelineReport, ALongReportWrittenOutHoldsAPageOrTwoAtATime) {
    // One record a page; the footer prints the page number, with the count
    // (a counting run, then the run that writes) or without it (one run).
    constexpr int kPages = 2000;
    const struct {
        const char* row;
        reports::TppVarType page;
        bool printer;
        int runs;
        const char* first;
        const char* last;
    } cases[] = {
        {"number and count, to PDF", reports::TppVarType::PageNoDesc, false, 2, "Página 1 de 2000", "Página 2000 de 2000"},
        {"number alone, to PDF", reports::TppVarType::PageNo, false, 1, "Rodapé", "2000"},
        {"number and count, to the printer", reports::TppVarType::PageNoDesc, true, 2, "Página 1 de 2000",
         "Página 2000 de 2000"},
    };
    for (const auto& c : cases) {
        Fixture f({{"NOME", db::TFieldType::String}});
        for (int i = 1; i <= kPages; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "registro%04d", i);
            f.ds.AddRow({rtl::Variant(name)});
        }
        HeaderAndFooter(f.report);
        auto* footer = f.report.Band(TppBandType::Footer);
        SystemVariable(footer, c.page, 100);
        auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
        // Between the margins, 284.3 mm less a 12 mm header and a 6 mm footer leaves 266.3 mm.
        // That fits one 260 mm record but not two, so 2000 records give 2000 pages.
        detail->SetHeight(260);
        FieldText(detail, "NOME", 5, 60);
        // Pages alive before the run, so only the pages the run creates are counted.
        const int before = reports::TPreparedPage::Alive();
        const long glyphRuns = text::GlyphRuns().made;
        int alive = 0, reportEvents = 0, detailEvents = 0;
        // Tracks the highest number of extra live pages seen at any detail or footer print.
        auto sample = [&] { alive = std::max(alive, reports::TPreparedPage::Alive() - before); };
        f.report.BeforePrint = [&](reports::TppReport*) { ++reportEvents; };
        detail->BeforePrint = [&](reports::TppBand*) { ++detailEvents; sample(); };
        footer->BeforePrint = [&](reports::TppBand*) { sample(); };
        f.ds.Open();
        // Moving to the fifth record lets the checks below see whether the report puts the cursor
        // back.
        for (int i = 0; i < 4; ++i) f.ds.Next();  // the fifth record is current
        std::string pdf = f.dir.File("longo.pdf");
        if (c.printer) {
            // An in-memory print system with one printer. Its single job's document is saved to
            // the file and read back as a PDF.
            reports::TMemoryPrintSystem printers({{"Laser", true}});
            reports::ScopedPrintSystem use(printers);
            f.report.PrintToPrinter("", "Longo");
            ASSERT_EQ(printers.Jobs().size(), 1u) << c.row;
            reports::WriteFileBytes(pdf, printers.Jobs()[0].document);
        } else {
            f.report.SaveToPdf(pdf);
        }
        // At most two pages may be alive at once, even across 2000 pages.
        EXPECT_LE(alive, 2) << c.row;
        // No new glyph runs were made, so writing out drew no page pictures.
        EXPECT_EQ(text::GlyphRuns().made, glyphRuns) << c.row << ": nothing made for pictures";
        // The report's event fires once, while the detail's fires on every run: 4000 times with a
        // counting run, 2000 without.
        EXPECT_EQ(reportEvents, 1) << c.row;
        EXPECT_EQ(detailEvents, kPages * c.runs) << c.row;
        EXPECT_EQ(f.report.PageCount(), kPages) << c.row;
        // No pages remain kept after writing out.
        EXPECT_EQ(f.report.Pages().Count(), 0) << c.row;
        EXPECT_EQ(reportstest::ReadPdfInfo(pdf).pages, kPages) << c.row;
        // The first and last pages are read on their own; each must hold its record and its footer
        // text.
        std::string first = reportstest::PdfText(pdf, 1), last = reportstest::PdfText(pdf, kPages);
        EXPECT_NE(first.find("registro0001"), std::string::npos) << c.row;
        EXPECT_NE(first.find(c.first), std::string::npos) << c.row << ": " << first;
        EXPECT_NE(last.find("registro2000"), std::string::npos) << c.row;
        EXPECT_NE(last.find(c.last), std::string::npos) << c.row << ": " << last;
        // The records as they were.
        EXPECT_EQ(f.ds.RecNo(), 5) << c.row;
        // Data-aware controls are left enabled after the runs.
        EXPECT_FALSE(f.ds.ControlsDisabled()) << c.row;
    }
}

// A number field's text through its display format, as the class library's
// FormatFloat writes it. The "0.00 %" answers are those the rule report
// printed before, pinned.
TEST(PipelineReport, RulesTakeAWholePixelInPicturesAsInPopplersPictureOfThePdf) {
    // The conference report's rules, half a point thick (two thirds of a
    // pixel at 96 per inch), level and upright at several fractions of a
    // pixel: in the page picture each is one black row (or column), the one
    // poppler draws from the PDF, not two grey ones.
    using reportstest::AcrossRule;
    using reportstest::Shown;
    Fixture f({{"CODIGO", db::TFieldType::Integer}});
    f.ds.AddRow({rtl::Variant(1LL)});
    auto* header = f.report.AddBand(TppBandType::Header, "cabecalho");
    header->SetHeight(30);
    const double at[] = {2.0, 5.1, 8.2, 11.3};
    for (double mm : at) {
        // A level rule 40 mm long at the given height, and an upright one at 50 + mm across
        // spanning 15 to 25 mm down, drawn on its left edge.
        Put<reports::TppLine>(header, 0, mm, 40, 0.5)->Weight = 0.5;
        auto* upright = Put<reports::TppLine>(header, 50 + mm, 15, 0.5, 10);
        upright->SetPosition(reports::TppLinePosition::Left);
        upright->Weight = 0.5;
    }
    ASSERT_EQ(f.Prepare(), 1);
    const std::string pdf = f.dir.File("rules.pdf");
    f.report.Pages().SaveToPdf(pdf);
    const reportstest::GreyPicture ours = reportstest::GreyOfPng(f.report.Pages().RenderPagePng(0, 96));
    const reportstest::GreyPicture poppler = reportstest::PopplerPicture(pdf, 1, 96, f.dir.File("poppler"));
    ASSERT_EQ(ours.width, poppler.width);
    // Converts a page position to pixels, margin included.
    const auto px = [](double mm) { return reports::MmToPx(kMargin + mm); };
    for (double mm : at)
        for (bool level : {true, false}) {
            SCOPED_TRACE((level ? "level at " : "upright at ") + std::to_string(mm));
            // 20 mm lies within both kinds of rule: 0 to 40 mm across for level ones and 15 to 25
            // mm down for upright ones.
            const int along = static_cast<int>(px(20));
            // Adds half of the 0.5-point weight, so the probe is centred on the rule's thickness.
            const double centre = (level ? px(mm) : px(50 + mm)) + reports::PtToPx(0.25);
            const auto across = AcrossRule(ours, level, along, centre);
            // Exactly one entry is expected, with its second value under 40, and its shown form
            // must match what poppler's picture gives at the same place.
            ASSERT_EQ(across.size(), 1u) << Shown(across);
            EXPECT_LT(across[0].second, 40) << Shown(across);
            EXPECT_EQ(Shown(across), Shown(AcrossRule(poppler, level, along, centre)));
        }
}

TEST(PipelineReport, ANumberPrintsThroughItsDisplayFormat) {
    const struct Case {
        const char* format;
        double value;
        const char* shown;
    } cases[] = {
        {"0.00 %", 12.5, "12,50 %"},     {"0.00 %", 0, "0,00 %"},          {"0.00 %", -0.005, "-0,01 %"},
        {"0.00 %", 2.675, "2,68 %"},     {"0.00 %", 1e-5, "0,00 %"},       {"0.00 %", -1234.5, "-1234,50 %"},
        {"0.00 %", 999999.995, "1000000,00 %"}, {"0.00 %", 99999999.99, "99999999,99 %"},
        // A leading ',' asks for thousands groups, as in the fields' display formats.
        {",0.00", 1234.5, "1.234,50"},   {",0.00", -1234567.891, "-1.234.567,89"}, {",0.000", 0.5, "0,500"},
    };
    // Each case uses its own fixture. Opening the data set is enough to read the field's text,
    // without printing.
    for (const Case& c : cases) {
        Fixture f({{"TAXA", db::TFieldType::Float}});
        f.ds.AddRow({rtl::Variant(c.value)});
        auto* detail = f.report.AddBand(TppBandType::Detail, "detalhe");
        auto* text = FieldText(detail, "TAXA", 0, 30);
        text->SetDisplayFormat(c.format);
        f.ds.Open();
        // The expected texts use a comma for decimals and a dot for thousands. 2.675, stored as a
        // double just below that value, must still give 2,68, and 999999.995 must carry into
        // 1000000,00.
        EXPECT_EQ(text->Text(), c.shown) << c.format << " of " << c.value;
    }
}

}  // namespace
