// The page model: pages handed to a writer as they are complete, a keep
// limit, PDF files that appear whole or not at all, and the glyphs of a
// page's texts made only for its pictures, as they were drawn before.
#include "platform/reports/PreparedPages.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/reports/TppViewer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/text/KeptLayout.h"
#include "platform/text/RasterText.h"
#include "platform/text/TextLayout.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TempFolder.h"

namespace {

using text::THAlign;
using text::TReportFont;
using text::TTextKind;
using text::TVAlign;
using text::TWrap;

// A page of every kind of text a report draws: texts whole in several
// fonts, colours and alignments, among rules and over a shaded box; a caption
// narrowed to its box; a text too tall for its box, clipped to it; an
// underlined one; a wrapped note; a long text drawn line by line, wrapped
// (lines of one layout) and not (a layout a line), at the foot of the page
// so that its end falls off it; and cairo's own text.
void DrawEveryKindOfText(cairo_t* cr) {
    const TReportFont title{"Arial", 11, 0, true}, row{"Arial", 8}, red{"Times New Roman", 9, 0xC00000, false, true},
        mono{"Courier New", 7}, underlined{"Arial", 8, 0x000080, false, false, true}, big{"Arial", 14};
    text::DrawText(cr, {36, 30, 520, 16}, "Conferência de Grupos de ICMS", title, THAlign::Center);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_rectangle(cr, 36, 50, 520, 12);
    cairo_fill(cr);
    for (auto [heading, left] : {std::pair{"Código", 36.0}, {"Descrição", 80.0}, {"Valor", 290.0}})
        text::DrawText(cr, {left, 51, 60, 11}, heading, title);
    for (int r = 0; r < 8; ++r) {
        const double y = 64 + 13.37 * r;
        text::DrawText(cr, {36, y, 40, 11}, std::to_string(1001 + 17 * r), row, THAlign::Right);
        text::DrawText(cr, {80, y, 200, 11}, "Situação Tributária Substituição " + std::to_string(r), r % 2 ? red : row);
        text::DrawText(cr, {290, y, 60, 11}, "R$ " + std::to_string(1234 + 987 * r) + ",56", mono, THAlign::Right,
                          TWrap::None, TVAlign::Top, true, TTextKind::Value);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 0.5);
        cairo_move_to(cr, 36, y + 12.5);
        cairo_line_to(cr, 556, y + 12.5);
        cairo_stroke(cr);
    }
    text::DrawText(cr, {36, 180, 60, 9}, "Base de Cálculo Reduzida por Convênio", row, THAlign::Left, TWrap::None,
                      TVAlign::Top, true, TTextKind::Caption);
    text::DrawText(cr, {110, 180, 60, 6}, "Alto", big, THAlign::Left, TWrap::None, TVAlign::Middle, true);
    text::DrawText(cr, {180, 180, 200, 11}, "Sublinhado à direita", underlined, THAlign::Right);
    text::DrawText(cr, {36, 200, 230, 40},
                      "Observação: Alíquota interna aplicada às operações com redução da base de cálculo "
                      "conforme o convênio vigente.",
                      row, THAlign::Left, TWrap::Word);
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "Linha " + std::to_string(i) + " de um texto longo, uma por linha\n";
    text::DrawText(cr, {300, 200, 250, 600}, lines, mono, THAlign::Center, TWrap::None, TVAlign::Top, false);
    std::string paragraph;
    for (int i = 0; i < 120; ++i) paragraph += "palavra" + std::to_string(i) + (i % 7 ? " " : ", ");
    text::DrawText(cr, {36, 700, 230, 400}, paragraph + paragraph, row, THAlign::Left, TWrap::Word,
                      TVAlign::Top, false);
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, 400, 185.3);
    text::ShowText(cr, "Erro");
    cairo_restore(cr);
}

struct CountingWriter : reports::TPageWriter {
    int written = 0;
    void WritePage(const reports::TPreparedPage&) override { ++written; }
};

TEST(PreparedPages, AWriterTakesEachPageWhenTheNextBeginsAndNoneIsKept) {
    reports::TPreparedPages pages;
    CountingWriter writer;
    pages.SetWriter(&writer);
    for (int i = 0; i < 5; ++i) {
        cairo_destroy(pages.AddPage(100, 100));
        EXPECT_EQ(writer.written, i);
        EXPECT_EQ(pages.Count(), 1);  // the page being drawn
    }
    pages.Flush();
    EXPECT_EQ(writer.written, 5);
    EXPECT_EQ(pages.Count(), 0);
    EXPECT_EQ(pages.PreparedCount(), 5);
}

// A kept page holds what lays its texts out again, not their glyphs: PDF
// output makes none, and each picture makes them for itself and lets them
// go.
TEST(PreparedPages, AKeptPageMakesTheGlyphsOfItsTextsOnlyForEachPicture) {
    const text::TGlyphRunCount before = text::GlyphRuns();
    reports::TPreparedPages pages;
    for (int i = 0; i < 3; ++i) {
        cairo_t* cr = pages.AddPage(595.28, 841.89);
        DrawEveryKindOfText(cr);
        cairo_destroy(cr);
    }
    EXPECT_EQ(text::GlyphRuns().made, before.made);
    EXPECT_EQ(text::GlyphRuns().held, before.held);
    testsupport::TempFolder dir{"kelvo-report"};
    pages.SaveToPdf(dir.File("r.pdf"));
    EXPECT_FALSE(pages.RenderPdf().empty());
    EXPECT_EQ(text::GlyphRuns().made, before.made);
    EXPECT_EQ(text::GlyphRuns().held, before.held);
    pages.RenderPagePng(1, 96);
    const long picture = text::GlyphRuns().made - before.made;
    EXPECT_GT(picture, 100);
    EXPECT_EQ(text::GlyphRuns().held, before.held);
    reports::TppViewer viewer(nullptr);
    viewer.SetBounds(0, 0, 800, 600);
    viewer.SetPages(&pages);
    EXPECT_EQ(text::GlyphRuns().made - before.made, 2 * picture);
    EXPECT_EQ(text::GlyphRuns().held, before.held);
}

// A page handed to a writer, or drawn past the keep limit, is never drawn
// onto pixels and makes no glyphs for it.
TEST(PreparedPages, PagesForAWriterAndPastTheKeepLimitMakeNoGlyphs) {
    testsupport::TempFolder dir{"kelvo-report"};
    for (const bool written : {true, false}) {
        SCOPED_TRACE(written ? "to a writer" : "past the keep limit");
        const text::TGlyphRunCount before = text::GlyphRuns();
        reports::TPdfWriter pdf(dir.File("r.pdf"));
        reports::TPreparedPages pages;
        if (written) pages.SetWriter(&pdf);
        else pages.SetKeepLimit(1);
        for (int i = 0; i < 3; ++i) {
            cairo_t* cr = pages.AddPage(595.28, 841.89);
            DrawEveryKindOfText(cr);
            cairo_destroy(cr);
        }
        pages.Flush();
        if (written) pdf.Finish();
        EXPECT_EQ(text::GlyphRuns().made, before.made);
        EXPECT_EQ(text::GlyphRuns().held, before.held);
    }
}

// The page being drawn holds on to the layouts it drew its texts with, so
// its pictures lay none of its short texts out again; once a text is drawn
// on another page it lets them go, and its pictures lay them out again, the
// same pixels either way.
TEST(PreparedPages, PicturesOfThePageBeingDrawnLayNoTextOutAgain) {
    const TReportFont title{"Arial", 11, 0, true}, row{"Arial", 8};
    reports::TPreparedPages pages;
    for (int page = 0; page < 2; ++page) {
        cairo_t* cr = pages.AddPage(595.28, 841.89);
        text::DrawText(cr, {36, 30, 520, 16}, "Conferência de Grupos de ICMS " + std::to_string(page), title,
                          THAlign::Center);
        for (int r = 0; r < 8; ++r)
            text::DrawText(cr, {80, 64 + 13.37 * r, 200, 11}, "Situação Tributária " + std::to_string(r), row);
        text::DrawText(cr, {36, 200, 230, 40},
                          "Observação: Alíquota interna aplicada às operações com redução da base de cálculo "
                          "conforme o convênio vigente.",
                          row, THAlign::Left, TWrap::Word);
        cairo_destroy(cr);
        if (page == 1) break;
        const long before = text::TKeptLayout::LaidOutAgain();
        pages.RenderPagePng(0, 96);
        pages.RenderPagePng(0, 150);
        EXPECT_EQ(text::TKeptLayout::LaidOutAgain(), before);
    }
    const std::string beingDrawn = pages.RenderPagePng(1, 96);
    const long before = text::TKeptLayout::LaidOutAgain();
    const std::string first = pages.RenderPagePng(0, 96);
    EXPECT_GT(text::TKeptLayout::LaidOutAgain(), before + 8);

    // A page of every kind of text pictured while it is being drawn and
    // once another page is.
    reports::TPreparedPages every;
    cairo_t* cr = every.AddPage(595.28, 841.89);
    DrawEveryKindOfText(cr);
    cairo_destroy(cr);
    const std::string held = every.RenderPagePng(0, 96);
    cairo_destroy(pages.AddPage(595.28, 841.89));
    cr = pages.Page(2).Draw();
    text::DrawText(cr, {36, 30, 520, 16}, "Outra página", title);
    cairo_destroy(cr);
    EXPECT_TRUE(held == every.RenderPagePng(0, 96)) << "the page's picture changed once it let its layouts go";
    EXPECT_FALSE(beingDrawn.empty() || first.empty());
}

// The pictures of such a page, at two resolutions and in the preview, as they
// were when a page kept its texts' glyphs beside their text (references/).
TEST(PreparedPages, PicturesOfEveryKindOfTextStayAsTheyWere) {
    reports::TPreparedPages pages;
    cairo_t* cr = pages.AddPage(595.28, 841.89);
    DrawEveryKindOfText(cr);
    cairo_destroy(cr);
    reports::TppViewer viewer(nullptr);
    viewer.SetBounds(0, 0, 1016, 666);
    viewer.SetZoomSetting(reports::TppZoomSetting::zs100Percent);
    viewer.SetPages(&pages);
    const std::string page96 = pages.RenderPagePng(0, 96), page150 = pages.RenderPagePng(0, 150);
    pages.SavePagePng(0, reportstest::KeptPicture("every-kind-of-text.png"), 96);
    EXPECT_TRUE(testsupport::MatchesReferencePicture(page96, __FILE__, "every-kind-of-text-96.png"));
    EXPECT_TRUE(testsupport::MatchesReferencePicture(page150, __FILE__, "every-kind-of-text-150.png"));
    EXPECT_TRUE(testsupport::MatchesReferencePicture(viewer.PictureData(), __FILE__, "every-kind-of-text-preview.png"));
    // Drawn again, the same.
    EXPECT_EQ(pages.RenderPagePng(0, 96), page96);
}

TEST(PreparedPages, PastTheKeepLimitPagesAreCountedAndDropped) {
    reports::TPreparedPages pages;
    pages.SetKeepLimit(3);
    for (int i = 0; i < 5; ++i) cairo_destroy(pages.AddPage(100, 100));
    EXPECT_EQ(pages.Count(), 3);
    EXPECT_EQ(pages.PreparedCount(), 5);
    EXPECT_THROW(pages.Page(3), std::out_of_range);
}

TEST(PreparedPages, APdfWrittenPageByPageAppearsOnlyWhenFinished) {
    testsupport::TempFolder dir{"kelvo-report"};
    const std::string path = dir.File("r.pdf");
    {
        std::ofstream old(path);
        old << "older";
    }
    reports::TPreparedPage page(595, 842);
    {
        reports::TPdfWriter pdf(path);
        pdf.WritePage(page);
        pdf.WritePage(page);
    }  // given up half way
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "older");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("")), {}), 1);
    {
        reports::TPdfWriter pdf(path);
        pdf.WritePage(page);
        pdf.WritePage(page);
        pdf.Finish();
    }
    EXPECT_EQ(reportstest::ReadPdfInfo(path).pages, 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("")), {}), 1);
    reports::TPdfWriter none(dir.File("none.pdf"));
    try {
        none.Finish();
        FAIL() << "a document without pages was written";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "The report has no pages to write");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.pdf")));
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// cairo takes a fresh zlib state and a second recording for each page it
// writes and gives them back afterwards; the writer keeps that memory in
// the process (HeapHole.h), so a page after the first few faults on no new
// memory. Taken from the system again for each page, a page of every kind
// of text written as a report writes it faults some 38 times.
TEST(PreparedPages, APdfWriterTakesNoMemoryFromTheSystemAgainForEachPage) {
    if (testsupport::kSanitized) GTEST_SKIP() << "the sanitizer's allocator is not the C library's";
    constexpr int kPages = 30, kSettled = 5;
    std::string bytes;
    reports::TPdfWriter pdf(&bytes);
    reports::TPreparedPages pages;
    pages.SetWriter(&pdf);
    std::vector<long> faults;
    for (int i = 0; i < kPages; ++i) {
        const long before = MinorFaults();
        cairo_t* cr = pages.AddPage(595, 842);  // writes the page before
        faults.push_back(MinorFaults() - before);
        DrawEveryKindOfText(cr);
        cairo_destroy(cr);
    }
    pages.Flush();
    pdf.Finish();
    ASSERT_EQ(pdf.PageCount(), kPages);
    // The median of the later pages: a page may still grow what the
    // document keeps (its fonts' glyphs, the text caches) now and then.
    std::vector<long> later(faults.begin() + kSettled, faults.end());
    std::nth_element(later.begin(), later.begin() + later.size() / 2, later.end());
    EXPECT_LE(later[later.size() / 2], 2) << "page faults while writing a page, a median of pages " << kSettled + 1
                                          << " to " << kPages;
}

}  // namespace
