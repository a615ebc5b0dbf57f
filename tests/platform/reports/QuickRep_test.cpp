// Banded reports, read back from the PDF they write.
#include "platform/reports/QuickRep.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/reports/Printers.h"
#include "platform/rtl/Clock.h"
#include "platform/text/RasterText.h"
#include "tests/support/MemoryDataSet.h"
#include "tests/support/PdfTools.h"
#include "tests/platform/reports/RuleInk.h"
#include "tests/support/WordInk.h"
#include "tests/support/TempFolder.h"

namespace {

using reports::TQRBandType;
using reportstest::MemoryDataSet;

// Builds an opened in-memory data set of count rows, numbered from 1: row 2 holds CODIGO 2, NOME
// "Linha2" and VALOR 3.0 (2 × 1.5). With count 0 it is open and empty. The caller keeps the
// returned owner alive while a report holds its raw pointer.
std::unique_ptr<MemoryDataSet> Rows(int count) {
    auto ds = std::make_unique<MemoryDataSet>(std::vector<MemoryDataSet::Column>{
        {"CODIGO", db::TFieldType::Integer}, {"NOME", db::TFieldType::String}, {"VALOR", db::TFieldType::Float}});
    for (int i = 1; i <= count; ++i)
        ds->AddRow({rtl::Variant(static_cast<long long>(i)), rtl::Variant("Linha" + std::to_string(i)),
                    rtl::Variant(i * 1.5)});
    ds->Open();
    return ds;
}

// A listing-like report: page header with a title, a detail of two fields,
// a page footer with the page number.
struct Report {
    // The report gets no owner. The two detail texts go in with AddPrintable, which lays each one
    // to the right of the last, so they need no bounds. The header label and the page-number text
    // get explicit bounds instead.
    explicit Report(db::TDataSet* ds) : rep(nullptr) {
        rep.SetDataSet(ds);
        header = rep.CreateBand(TQRBandType::rbPageHeader, "Cabecalho");
        header->SetHeight(30);
        title = header->Add<reports::TQRLabel>("Titulo");
        title->SetCaption("Relatorio");
        title->SetBounds(0, 2, 200, 20);
        detail = rep.CreateBand(TQRBandType::rbDetail, "Detalhe");
        detail->SetHeight(20);
        auto* code = detail->AddPrintable<reports::TQRDBText>();
        code->SetDataSet(ds);
        code->SetDataField("CODIGO");
        auto* name = detail->AddPrintable<reports::TQRDBText>();
        name->SetDataSet(ds);
        name->SetDataField("NOME");
        footer = rep.CreateBand(TQRBandType::rbPageFooter, "Rodape");
        footer->SetHeight(20);
        auto* page = footer->Add<reports::TQRSysData>("Pagina");
        page->SetData(reports::TQRSysDataType::qrsPageNumber);
        page->SetText("Pagina: ");
        page->SetBounds(0, 0, 100, 16);
    }
    // The band and label pointers are the raw ones that CreateBand and Add return. The tests reach
    // the elements through them while the Report lives.
    reports::TQuickRep rep;
    reports::TQRBand *header, *detail, *footer;
    reports::TQRLabel* title;
};

TEST(QuickRep, DetailsFlowOverA4PagesWithHeaderAndFooterOnEach) {
    // At 96 px per inch, 277 mm comes to 1046.9 px. With 49 details a page, 100 rows split 49, 49
    // and 2, which gives three pages: page 1 ends at Linha49 and page 3 holds Linha100.
    auto ds = Rows(100);
    Report r(ds.get());
    testsupport::TempFolder dir{"kelvo-report"};
    std::string pdf = dir.File("r.pdf");
    r.rep.SaveToPdf(pdf);
    // 297 mm less 20 mm of margins is 1047 px; header 30 and footer 20 leave
    // 997 px, 49 details of 20 px per page.
    reportstest::PdfInfo info = reportstest::ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 3);
    EXPECT_EQ(r.rep.PageCount(), 3);
    EXPECT_NEAR(info.width, 595.3, 0.5);
    EXPECT_NEAR(info.height, 841.9, 0.5);
    std::string page1 = reportstest::PdfText(pdf, 1), page3 = reportstest::PdfText(pdf, 3);
    EXPECT_NE(page1.find("Linha49"), std::string::npos);
    EXPECT_EQ(page1.find("Linha50"), std::string::npos);
    EXPECT_NE(page3.find("Linha100"), std::string::npos);
    EXPECT_NE(page3.find("Pagina: 3"), std::string::npos);
    // Every page header prints the title once, so the whole text holds it once per page.
    EXPECT_EQ(reportstest::Count(reportstest::PdfText(pdf), "Relatorio"), 3);
    // The data set is back where it was.
    EXPECT_EQ(ds->RecNo(), 1);
}

TEST(QuickRep, DisabledBandIsSkippedAndTheBandsBelowMoveUp) {
    auto ds = Rows(1);
    Report r(ds.get());
    auto* title = r.rep.CreateBand(TQRBandType::rbTitle, "Titulo");
    // 60 px at 96 per inch is 45 pt in the PDF (60 × 72 / 96).
    title->SetHeight(60);
    title->Add<reports::TQRLabel>()->SetCaption("Capa");
    testsupport::TempFolder dir{"kelvo-report"};
    r.rep.SaveToPdf(dir.File("with.pdf"));
    // The same report is saved twice, with the title band disabled between the saves, so each save
    // lays out afresh.
    title->SetEnabled(false);
    r.rep.SaveToPdf(dir.File("without.pdf"));
    double with = reportstest::WordTop(dir.File("with.pdf"), 1, "Linha1");
    double without = reportstest::WordTop(dir.File("without.pdf"), 1, "Linha1");
    EXPECT_NEAR(with - without, 45, 0.5);  // 60 px are 45 pt
    EXPECT_EQ(reportstest::PdfText(dir.File("without.pdf")).find("Capa"), std::string::npos);
}

TEST(QuickRep, BandBeforePrintCanSkipOneRecordAndTextOnPrintCanChangeIt) {
    auto ds = Rows(3);
    Report r(ds.get());
    // The band event reads the current record of the data set, so it runs with the set on the
    // record about to print. Setting print to false drops that record only: Linha2 is missing and
    // Linha3 still prints.
    r.detail->BeforePrint = [&](reports::TQRBand*, bool& print) { print = ds->FieldByName("CODIGO")->AsInteger() != 2; };
    // OnPrint changes only the printed value. The caption stays "Relatorio" and the PDF shows
    // "Relatorio do dia".
    r.title->OnPrint = [](reports::TQRCustomText*, std::string& value) { value += " do dia"; };
    testsupport::TempFolder dir{"kelvo-report"};
    r.rep.SaveToPdf(dir.File("r.pdf"));
    std::string text = reportstest::PdfText(dir.File("r.pdf"));
    EXPECT_NE(text.find("Linha1"), std::string::npos);
    EXPECT_EQ(text.find("Linha2"), std::string::npos);
    EXPECT_NE(text.find("Linha3"), std::string::npos);
    EXPECT_NE(text.find("Relatorio do dia"), std::string::npos);
}

TEST(QuickRep, EmptyDataSetPrintsOnlyWhenAskedTo) {
    auto ds = Rows(0);
    Report r(ds.get());
    r.rep.SetPrintIfEmpty(false);
    // Prepare returns the page count. An empty set gives 0 pages unless print-if-empty is on, and
    // then 1 page with only a header and a footer. Saving a report with no page throws.
    EXPECT_EQ(r.rep.Prepare(), 0);
    testsupport::TempFolder dir{"kelvo-report"};
    EXPECT_THROW(r.rep.SaveToPdf(dir.File("none.pdf")), rtl::Exception);
    r.rep.SetPrintIfEmpty(true);
    EXPECT_EQ(r.rep.Prepare(), 1);
}

TEST(QuickRep, ReportBeforePrintCanRefuse) {
    auto ds = Rows(2);
    Report r(ds.get());
    r.rep.BeforePrint = [](reports::TQuickRep*, bool& print) { print = false; };
    // A report whose BeforePrint answers false prepares no page, even though the data set has
    // rows.
    EXPECT_EQ(r.rep.Prepare(), 0);
}

TEST(QuickRep, LandscapeTurnsThePageAndWidensTheBands) {
    auto ds = Rows(1);
    Report r(ds.get());
    // Band width is the page less 10 mm margins on each side. In portrait that is 190 mm, or 718
    // px at 96 per inch. In landscape it is 277 mm, or 1047 px.
    EXPECT_EQ(r.rep.BandWidth(), 718);
    r.rep.Page().SetOrientation(reports::TPrinterOrientation::poLandscape);
    EXPECT_EQ(r.rep.BandWidth(), 1047);
    testsupport::TempFolder dir{"kelvo-report"};
    r.rep.SaveToPdf(dir.File("r.pdf"));
    reportstest::PdfInfo info = reportstest::ReadPdfInfo(dir.File("r.pdf"));
    EXPECT_NEAR(info.width, 841.9, 0.5);
    EXPECT_NEAR(info.height, 595.3, 0.5);
}

TEST(QuickRep, RunTimeElementsArePlacedTenPixelsRightOfTheRightmost) {
    // AddPrintable puts the first element at left 1 and each later one 10 px past the right edge
    // of the rightmost: 1 + 100 + 10 = 111.
    reports::TQuickRep rep(nullptr);
    auto* band = rep.CreateBand(TQRBandType::rbColumnHeader);
    auto* a = band->AddPrintable<reports::TQRLabel>();
    EXPECT_EQ(a->Left(), 1);
    a->SetWidth(100);
    auto* b = band->AddPrintable<reports::TQRLabel>();
    EXPECT_EQ(b->Left(), 111);
    b->SetWidth(50);
    // Deleting b takes it off the band's list of printables, which leaves a and the new label, so
    // the count is 2.
    delete b;  // the rightmost gone, the next comes after the one left
    EXPECT_EQ(band->AddPrintable<reports::TQRLabel>()->Left(), 111);
    EXPECT_EQ(band->Printables().size(), 2u);
}

TEST(QuickRep, WithoutDataSetTheDetailPrintsAsLongAsNeedDataSaysSo) {
    reports::TQuickRep rep(nullptr);
    auto* detail = rep.CreateBand(TQRBandType::rbDetail);
    detail->SetHeight(20);
    auto* label = detail->Add<reports::TQRLabel>();
    int n = 0;
    // With no data set, the detail prints while more is true. Calls 1 to 3 set more = true and
    // captions Boleto1 to Boleto3. Call 4 sets more = 3 < 3 = false; it still sets Boleto4, but
    // that band never prints.
    rep.OnNeedData = [&](reports::TQuickRep*, bool& more) {
        more = n < 3;
        label->SetCaption("Boleto" + std::to_string(++n));
    };
    testsupport::TempFolder dir{"kelvo-report"};
    rep.SaveToPdf(dir.File("r.pdf"));
    std::string text = reportstest::PdfText(dir.File("r.pdf"));
    EXPECT_NE(text.find("Boleto3"), std::string::npos);
    EXPECT_EQ(text.find("Boleto4"), std::string::npos);
}

TEST(QuickRep, SubDetailRunsOverItsOwnDataSetAfterEachDetail) {
    // Two master rows, each followed by both item rows: 1.5 and 3.0 each print twice. The mask
    // gives a comma for decimals, as in "1,50".
    auto master = Rows(2);
    auto items = Rows(2);
    Report r(master.get());
    auto* sub = r.rep.CreateBand(TQRBandType::rbSubDetail, "Itens");
    sub->SetDataSet(items.get());
    sub->SetHeight(16);
    auto* text = sub->Add<reports::TQRDBText>();
    text->SetDataSet(items.get());
    text->SetDataField("VALOR");
    text->SetMask("#,##0.00");
    // Left 300 keeps the item value clear of the detail's own texts on the same lines.
    text->SetLeft(300);
    testsupport::TempFolder dir{"kelvo-report"};
    r.rep.SaveToPdf(dir.File("r.pdf"));
    std::string page = reportstest::PdfText(dir.File("r.pdf"));
    EXPECT_EQ(reportstest::Count(page, "1,50"), 2);
    EXPECT_EQ(reportstest::Count(page, "3,00"), 2);
}

// A detail band holding a memo of `width` that stretches to its text.
reports::TQRMemo* StretchingMemo(reports::TQuickRep& rep, int width, const char* text) {
    // The memo starts at 16 px in a 20 px band. With auto-stretch on, the band grows to fit the
    // wrapped text. The memo is returned so callers can set its font or reach its band.
    auto* detail = rep.CreateBand(TQRBandType::rbDetail);
    detail->SetHeight(20);
    auto* memo = detail->Add<reports::TQRMemo>();
    memo->SetBounds(0, 0, width, 16);
    memo->SetAutoStretch(true);
    memo->SetLines(text);
    return memo;
}

TEST(QuickRep, StretchingMemoGrowsItsBand) {
    reports::TQuickRep rep(nullptr);
    // At 80 px wide, the ten words wrap over several lines, so "dez" sits lower than the memo's
    // first line.
    StretchingMemo(rep, 80, "uma duas tres quatro cinco seis sete oito nove dez");
    auto* summary = rep.CreateBand(TQRBandType::rbSummary);
    summary->Add<reports::TQRLabel>()->SetCaption("Fim");
    testsupport::TempFolder dir{"kelvo-report"};
    rep.SaveToPdf(dir.File("r.pdf"));
    std::string text = reportstest::PdfText(dir.File("r.pdf"));
    EXPECT_NE(text.find("dez"), std::string::npos);
    double end = reportstest::WordTop(dir.File("r.pdf"), 1, "Fim");
    double ten = reportstest::WordTop(dir.File("r.pdf"), 1, "dez");
    EXPECT_GT(end, ten);  // the summary comes after the memo's last line
}

// Ten thousand lines in a memo that stretches: its band stays on its page,
// so only what a page shows is measured and drawn.
TEST(QuickRep, AStretchingMemoTallerThanThePageLaysOutOnlyAPage) {
    std::string text;
    // Each line is "Linha ", its number and a newline: 80 + 810 + 9,000 + 99,000 bytes for one-,
    // two-, three- and four-digit numbers, which is 108,890 in all.
    for (int i = 0; i < 10000; ++i) text += "Linha " + std::to_string(i) + "\n";
    reports::TQuickRep rep(nullptr);
    StretchingMemo(rep, 300, text.c_str());
    auto* summary = rep.CreateBand(TQRBandType::rbSummary);
    summary->Add<reports::TQRLabel>()->SetCaption("Fim");
    testsupport::TempFolder dir{"kelvo-report"};
    // TextBytesLaidOut counts the bytes the layout processes. The difference over the save bounds
    // how much of the memo was measured.
    const std::size_t before = text::TextBytesLaidOut();
    rep.SaveToPdf(dir.File("r.pdf"));
    EXPECT_LT(text::TextBytesLaidOut() - before, 20000u);  // of the memo's 108,890 bytes
    // The memo's band fills page 1 and is cut there. The summary goes to page 2.
    EXPECT_EQ(rep.PageCount(), 2);
    std::string first = reportstest::PdfText(dir.File("r.pdf"), 1);
    EXPECT_NE(first.find("Linha 0"), std::string::npos);
    EXPECT_NE(first.find("Linha 60"), std::string::npos);
    EXPECT_EQ(first.find("Linha 9999"), std::string::npos);
    EXPECT_NE(reportstest::PdfText(dir.File("r.pdf"), 2).find("Fim"), std::string::npos);
}

// A label of 10 MB that takes its text's width, aligned right: the page
// shows the end of its text, as a label of that end alone shows it (to a
// level of grey: its letters stand where the layout puts them, which the
// two ways to the same end reach a few millionths of a pixel apart).
TEST(QuickRep, ATenMegabyteLabelLaysOutWhatThePageCanShow) {
    std::string text(10'000'000, 'x');
    // A space every nine characters, from index 5, makes words of eight x's, so the layout has
    // breaks to work with.
    for (size_t i = 5; i < text.size(); i += 9) text[i] = ' ';
    auto picture = [](const std::string& caption) {
        reports::TQuickRep rep(nullptr);
        auto* band = rep.CreateBand(TQRBandType::rbDetail);
        auto* label = band->Add<reports::TQRLabel>();
        // The label is 400 px wide and aligned right, so the page shows the text's end. Rendering
        // only the last 3,000 characters must draw the same pixels.
        label->SetBounds(100, 4, 400, 16);
        label->SetAlignment(ui::TAlignment::RightJustify);
        label->SetCaption(caption);
        rep.Prepare();
        return rep.Pages().RenderPagePng(0, 72);
    };
    const std::size_t before = text::TextBytesLaidOut();
    std::string whole = picture(text);
    EXPECT_LT(text::TextBytesLaidOut() - before, 20000u);
    const reportstest::GreyPicture shown = reportstest::GreyOfPng(whole);
    const reportstest::GreyPicture end = reportstest::GreyOfPng(picture(text.substr(text.size() - 3000)));
    ASSERT_EQ(shown.width, end.width);
    ASSERT_EQ(shown.height, end.height);
    int differ = 0, inked = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            // A pixel counts as different only when the two greys differ by more than one level.
            // Pixels darker than 128 count as ink, which shows the picture is not blank.
            differ += std::abs(shown.At(x, y) - end.At(x, y)) > 1;
            inked += shown.At(x, y) < 128;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 500);
}

// Writing a report to a file or a printer hands every page on as the next
// begins: the report keeps none, however long it is, and makes nothing of
// its texts for pictures.
TEST(QuickRep, SavingAndPrintingKeepNoPage) {
    auto ds = Rows(300);
    Report r(ds.get());
    testsupport::TempFolder dir{"kelvo-report"};
    // GlyphRuns().made counts the text runs built for pictures. Writing a PDF or printing must
    // leave it unchanged.
    const long glyphRuns = text::GlyphRuns().made;
    r.rep.SaveToPdf(dir.File("r.pdf"));
    // 300 rows at 49 per page need 7 pages (6 full, 6 rows on the last). Pages().Count() of 0
    // shows that none were kept.
    EXPECT_EQ(reportstest::ReadPdfInfo(dir.File("r.pdf")).pages, 7);
    EXPECT_EQ(r.rep.PageCount(), 7);
    EXPECT_EQ(r.rep.Pages().Count(), 0);
    // The in-memory print system holds each job's bytes, so the printed document can be written to
    // a file and read back like the saved one.
    reports::TMemoryPrintSystem printers({{"Laser", true}});
    reports::ScopedPrintSystem use(printers);
    r.rep.Print();
    ASSERT_EQ(printers.Jobs().size(), 1u);
    reports::WriteFileBytes(dir.File("printed.pdf"), printers.Jobs()[0].document);
    EXPECT_EQ(reportstest::ReadPdfInfo(dir.File("printed.pdf")).pages, 7);
    EXPECT_EQ(r.rep.Pages().Count(), 0);
    EXPECT_NE(reportstest::PdfText(dir.File("printed.pdf"), 7).find("Linha300"), std::string::npos);
    EXPECT_EQ(text::GlyphRuns().made, glyphRuns);
}

TEST(QuickRep, SystemDataPrintsThePreparationTime) {
    // The scoped clock fixes the time the report reads. The date and time data prints it after its
    // text as day/month/year and hours:minutes:seconds.
    rtl::ScopedClock clock(rtl::EncodeDate(2026, 3, 9) + rtl::EncodeTime(14, 5, 7));
    reports::TQuickRep rep(nullptr);
    auto* band = rep.CreateBand(TQRBandType::rbDetail);
    auto* when = band->Add<reports::TQRSysData>();
    when->SetData(reports::TQRSysDataType::qrsDateTime);
    when->SetText("Emissão: ");
    testsupport::TempFolder dir{"kelvo-report"};
    rep.SaveToPdf(dir.File("r.pdf"));
    EXPECT_NE(reportstest::PdfText(dir.File("r.pdf")).find("Emissão: 09/03/2026 14:05:07"), std::string::npos);
}

TEST(QuickRep, PageAsPictureAtTheStatedResolution) {
    auto ds = Rows(5);
    Report r(ds.get());
    auto* box = r.detail->Add<reports::TQRShape>();
    box->SetBounds(400, 2, 100, 16);
    box->Brush().style = reports::TBrushStyle::bsSolid;
    box->Brush().color = ui::clSilver;
    auto* dotted = r.header->Add<reports::TQRShape>();
    dotted->SetShape(reports::TQRShapeType::qrsHorLine);
    dotted->SetBounds(0, 24, 718, 4);
    dotted->Pen().style = reports::TPenStyle::psDot;
    r.rep.Prepare();
    std::string png = r.rep.Pages().RenderPagePng(0, 96);
    // A PNG's header chunk holds its width at byte 16 and its height at byte 20, as big-endian
    // 32-bit integers. The size check keeps both readings inside the string.
    ASSERT_GT(png.size(), 24u);
    auto be32 = [&](size_t at) {
        return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) | uint8_t(png[at + 3]);
    };
    // A4 at 96 per inch is 210 / 25.4 × 96 = 793.7 px, rounded to 794, and 297 mm is 1122.5 px,
    // rounded to 1123.
    EXPECT_EQ(be32(16), 794);
    EXPECT_EQ(be32(20), 1123);
    r.rep.Pages().SavePagePng(0, reportstest::KeptPicture("quickrep-page.png"), 96);
}

TEST(QuickRep, RulesTakeWholePixelRowsInPicturesAsInPopplersPictureOfThePdf) {
    // Lines one and two pixels thick at each quarter of a pixel, level and
    // upright, solid and dotted, and the band's frame: in the page picture at
    // 96 per inch each is as many black rows (or columns) as it is thick, the
    // ones poppler draws from the PDF; falling across two it was two grey
    // ones, which black and white made a rule two pixels thick.
    using reportstest::AcrossRule;
    using reportstest::Shown;
    reports::TQuickRep rep(nullptr);
    rep.SetPrintIfEmpty(true);
    reports::TQRBand* band = rep.CreateBand(TQRBandType::rbTitle, "Regras");
    band->SetHeight(120);
    band->Frame().drawTop = true;
    struct Rule {
        bool level;
        double at;  // the line's box's top (level) or left (upright) in the band
        double thickness;
        reports::TPenStyle style;
    };
    std::vector<Rule> rules;
    // Each rule's box starts at 6 + 12·quarter + 6·(thickness − 1) + 0.25·quarter. For quarter 1
    // at thickness 2 that is 24.25. Level and upright rules share each position, upright ones
    // offset 300 px to the right.
    for (int quarter = 0; quarter < 4; ++quarter)
        for (double thickness : {1.0, 2.0})
            for (bool level : {true, false})
                rules.push_back({level, 6 + 12 * quarter + 6 * (thickness - 1) + 0.25 * quarter, thickness,
                                 reports::TPenStyle::psSolid});
    // A single dotted level rule, 1 px thick, at a fractional position of 100.4 px.
    rules.push_back({true, 100.4, 1, reports::TPenStyle::psDot});
    for (const Rule& r : rules) {
        auto* line = band->Add<reports::TQRShape>();
        line->SetShape(r.level ? reports::TQRShapeType::qrsHorLine : reports::TQRShapeType::qrsVertLine);
        if (r.level) line->SetBounds(10, r.at, 200, r.thickness);
        else line->SetBounds(300 + r.at, 10, r.thickness, 100);
        line->Pen().width = r.thickness;
        line->Pen().style = r.style;
    }
    ASSERT_EQ(rep.Prepare(), 1);
    testsupport::TempFolder dir{"kelvo-rules"};
    const std::string pdf = dir.File("rules.pdf");
    rep.SaveToPdf(pdf);
    const reportstest::GreyPicture ours = reportstest::GreyOfPng(rep.Pages().RenderPagePng(0, 96));
    const reportstest::GreyPicture poppler = reportstest::PopplerPicture(pdf, 1, 96, dir.File("poppler"));
    ASSERT_EQ(ours.width, poppler.width);
    rep.Pages().SavePagePng(0, reportstest::KeptPicture("quickrep-rules.png"), 96);
    // The 10 mm margin is about 37.8 px. The band, and with it the frame's top edge, starts there
    // on the picture.
    const double margin = reports::MmToPx(10);
    const auto expectBlackBand = [&](const std::string& what, bool level, int at, double centre, double thickness) {
        SCOPED_TRACE(what);
        // AcrossRule reads the pixels across a rule at one column (level) or row (upright). It
        // must find exactly thickness pixels, each darker than 40, at the same places and levels
        // as poppler's picture of the saved PDF.
        const std::vector<std::pair<int, int>> across = AcrossRule(ours, level, at, centre);
        EXPECT_EQ(across.size(), static_cast<size_t>(thickness)) << Shown(across);
        for (auto [where, luma] : across) EXPECT_LT(luma, 40) << Shown(across);
        EXPECT_EQ(Shown(across), Shown(AcrossRule(poppler, level, at, centre)));
    };
    expectBlackBand("the band's frame", true, static_cast<int>(margin + 100), margin, 1);
    for (const Rule& r : rules) {
        // Level rules are read 10.5 px in, the middle of their first pixel and so their first dot.
        // Upright rules are read at 60 px, half way down the 10-to-110 px line.
        const double centre = margin + r.at + r.thickness / 2;
        // Level rules across their first dot, upright ones half way down.
        expectBlackBand((r.level ? "level at " : "upright at ") + std::to_string(r.at), r.level,
                        static_cast<int>(margin + (r.level ? 10.5 : 60)), r.level ? centre : centre + 300,
                        r.thickness);
    }
}

TEST(QuickRep, PrintSendsThePdfToTheChosenQueue) {
    auto ds = Rows(2);
    Report r(ds.get());
    // The printer marked true, Jato, is the default. A report with no PrinterName goes there, and
    // naming Laser sends the next job to Laser.
    reports::TMemoryPrintSystem printers({{"Laser", false}, {"Jato", true}});
    reports::ScopedPrintSystem use(printers);
    r.rep.SetReportTitle("Listagem");
    r.rep.Print();
    r.rep.PrinterName = "Laser";
    r.rep.Print();
    ASSERT_EQ(printers.Jobs().size(), 2u);
    EXPECT_EQ(printers.Jobs()[0].queue, "Jato");  // the default
    EXPECT_EQ(printers.Jobs()[1].queue, "Laser");
    EXPECT_EQ(printers.Jobs()[0].title, "Listagem");
    EXPECT_EQ(printers.Jobs()[0].document.rfind("%PDF", 0), 0u);
}

TEST(QuickRep, PrintWithoutPrinterFailsNamingIt) {
    auto ds = Rows(2);
    Report r(ds.get());
    // An empty print system has no default, so printing fails with no job. After printers are set,
    // a name the system lacks fails too.
    reports::TMemoryPrintSystem none;
    reports::ScopedPrintSystem use(none);
    try {
        r.rep.Print();
        FAIL() << "printed without a printer";
    } catch (const reports::EPrinter& e) {
        EXPECT_STREQ(e.what(), "There is no default printer currently selected");
    }
    none.SetPrinters({{"Laser", true}});
    r.rep.PrinterName = "Matricial";
    try {
        r.rep.Print();
        FAIL() << "printed on an unknown printer";
    } catch (const reports::EPrinter& e) {
        EXPECT_STREQ(e.what(), "Printer selected is not valid: Matricial");
    }
    EXPECT_TRUE(none.Jobs().empty());
}

}  // namespace

// The fonts and layouts of report text outlive a preparation; nothing a
// preparation set on them (another face, underline, a wrap width) may show
// in the next one.
TEST(QuickRep, APreparationDrawsTheSameAfterOthersInOtherFonts) {
    // Each picture builds a fresh report with a 90 px stretching memo and a label beside it, both
    // in the given font. The third render, made after one in other fonts, must match the first
    // byte for byte.
    auto picture = [](const ui::TFont& font, const char* text) {
        reports::TQuickRep rep(nullptr);
        auto* memo = StretchingMemo(rep, 90, text);
        memo->SetFont(font);
        auto* label = memo->Band()->Add<reports::TQRLabel>();
        label->SetBounds(200, 0, 200, 16);
        label->SetFont(font);
        label->SetCaption("Total: 1.234,56");
        rep.Prepare();
        return rep.Pages().RenderPagePng(0, 96);
    };
    ui::TFont plain;
    plain.name = "Arial";
    plain.size = 10;
    ui::TFont other;
    other.name = "Courier New";
    other.size = 14;
    // The other font differs from the plain one in face, size, weight, slant and underline, so any
    // setting left behind on a shared font or layout shows.
    other.bold = other.italic = other.underline = true;
    const char* text = "uma duas tres quatro cinco seis sete oito nove dez";
    std::string first = picture(plain, text);
    picture(other, "outra fonte, outro texto, outra largura de linha");
    EXPECT_EQ(picture(plain, text), first);
}

// A value too wide for its column prints an overflow mark, never a part of
// its digits (a cut "99.999.999,99" read "9.999,99", a cut negative read as
// positive); a text keeps its beginning and ends in "…"; a caption prints
// whole. The same at every alignment. Each element is 60 pixels wide, on a
// line of its own; what a reader finds in its box is read back from the PDF.
TEST(QuickRep, ATextTooWideForItsBoxPrintsAsItsKindSaysAtEveryAlignment) {
    MemoryDataSet ds({{"VALOR", db::TFieldType::Float}, {"NEGATIVO", db::TFieldType::Float},
                      {"CODIGO", db::TFieldType::Integer}, {"DATA", db::TFieldType::DateTime},
                      {"NOME", db::TFieldType::String}, {"CURTO", db::TFieldType::Float}});
    ds.AddRow({rtl::Variant(99999999.99), rtl::Variant(-99999999.99), rtl::Variant(123456789LL),
               rtl::Variant(rtl::EncodeDate(2024, 3, 5)), rtl::Variant("COMERCIAL HORIZONTE LTDA"), rtl::Variant(12.5)});
    ds.Open();
    // Display format ",0.00" gives two decimals with a comma, so CURTO 12.5 fits its box as
    // "12,50".
    for (const char* money : {"VALOR", "NEGATIVO", "CURTO"}) ds.FieldByName(money)->SetDisplayFormat(",0.00");
    const struct Row {
        const char* field;  // empty: a label
        std::string shown;  // "#": the overflow mark
    } rows[] = {
        {"VALOR", "#"}, {"NEGATIVO", "#"}, {"CODIGO", "#"}, {"DATA", "#"},
        {"NOME", "COME\xE2\x80\xA6"}, {"CURTO", "12,50"}, {"", "Observação"},
    };
    const struct {
        ui::TAlignment align;
        double left;
    } columns[] = {{ui::TAlignment::LeftJustify, 10}, {ui::TAlignment::Center, 250},
                   {ui::TAlignment::RightJustify, 490}};
    reports::TQuickRep rep(nullptr);
    rep.SetDataSet(&ds);
    auto* band = rep.CreateBand(TQRBandType::rbDetail, "Detalhe");
    // Seven rows of 20 px make a 140 px band, so each element gets a line of its own.
    band->SetHeight(20.0 * std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
        for (const auto& c : columns) {
            reports::TQRCustomText* text = nullptr;
            if (*rows[i].field) {
                auto* field = band->Add<reports::TQRDBText>();
                field->SetDataSet(&ds);
                field->SetDataField(rows[i].field);
                text = field;
            } else {
                auto* label = band->Add<reports::TQRLabel>();
                label->SetAutoSize(false);
                label->SetCaption("Observação");
                text = label;
            }
            text->SetBounds(c.left, 20.0 * i, 60, 16);
            text->SetAlignment(c.align);
        }
    testsupport::TempFolder dir{"kelvo-report"};
    rep.SaveToPdf(dir.File("r.pdf"));
    // Saving keeps no page, so the report is prepared again before its first page is rendered.
    rep.Prepare();
    rep.Pages().SavePagePng(0, reportstest::KeptPicture("banded-texts-too-wide.png"), 144);
    const std::vector<reportstest::PdfWord> words = reportstest::PdfWords(dir.File("r.pdf"), 1);
    for (size_t i = 0; i < std::size(rows); ++i)
        for (const auto& c : columns) {
            // These are page coordinates in points: the 10 mm margin plus the element's place in
            // the band. For the centred column on row 2, x = 28.35 + 187.5 and y = 28.35 + 30.
            const double x = reports::MmToPt(10) + reports::PxToPt(c.left), y = reports::MmToPt(10) + reports::PxToPt(20.0 * i);
            // The box is widened by 5 pt on each side, so text spilling past the element's edges
            // is still read and compared.
            const std::string shown = reportstest::WordsIn(words, x - 5, y, x + reports::PxToPt(60) + 5, y + reports::PxToPt(16));
            SCOPED_TRACE(std::string(*rows[i].field ? rows[i].field : "label") + " aligned " +
                         std::to_string(static_cast<int>(c.align)));
            // A marked row passes only when the box shows something and every character is '#'. No
            // digit, sign or date part may appear.
            if (rows[i].shown == "#") {
                EXPECT_FALSE(shown.empty());
                EXPECT_EQ(shown.find_first_not_of('#'), std::string::npos) << shown;
            } else {
                EXPECT_EQ(shown, rows[i].shown);
            }
        }
}
