// Report text: heights, widths and line breaks pinned over awkward texts, no
// hyphen that the text does not hold, and long texts laid out only as far as
// their box shows.
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/reports/PreparedPages.h"
#include "tests/support/PageInk.h"
#include "tests/support/PdfTools.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/ReferenceOutput.h"
#include "tests/support/TempFolder.h"

namespace {

using text::THAlign;
using text::TReportFont;
using text::TTextKind;
using text::TWrap;

// The reference picture of a row: "picture-very-long-word.png".
std::string PictureName(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '-');
    return "picture-" + name + ".png";
}

// A picture of the text drawn in a box, as a PNG file.
std::string PictureOf(const std::string& text, const TReportFont& font, double width, TWrap wrap, THAlign align) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 400);
    cairo_t* cr = cairo_create(image);
    text::DrawText(cr, {10, 10, width, 380}, text, font, align, wrap);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    std::string png = testsupport::SurfacePng(image);
    cairo_surface_destroy(image);
    return png;
}

std::string Words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i % 7 == 3 ? "redução " : "palavra ") + std::to_string(i) + " ";
    return text;
}

std::string Lines(int count, const char* separator) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "Linha número " + std::to_string(i) + separator;
    return text;
}

const TReportFont kArial{"Arial", 10};
const TReportFont kCourier{"Courier New", 9, 0, true};

struct PinCase {
    const char* name;
    std::string text;
    TReportFont font;
    double width;
    TWrap wrap;
    THAlign align;
    double height;  // points
    double textWidth;
};

// Values as the text code gave them before its measuring was rewritten for
// long texts (Pango 1.50, Liberation fonts), taken again when glyph
// positions were no longer rounded to whole points, and the pictures again
// when text came to be drawn onto pixels as outlines where its glyphs stand
// and when its glyphs came to stand on whole pixel rows: a rewrite must keep
// every one.
// The latin-1 picture holds the replacement character, drawn by whichever
// installed font has it. The pictures of wrapped texts taller than their box
// were taken again when such a text came to show only the lines that fit
// whole, the last ending in "…".
const PinCase kPins[] = {
    {"empty", "", kArial, 80, TWrap::Word, THAlign::Left, 11.171875, 0},
    {"accented", "Redução de base de cálculo do ICMS", kArial, 80, TWrap::Word, THAlign::Left, 33.515625, 167.880859375},
    {"latin-1 bytes", "Redu\xE7\xE3o de c\xE1lculo", kArial, 80, TWrap::Word, THAlign::Left, 22.34375, 92.60546875},
    {"LF", "linha um\nlinha dois", kArial, 200, TWrap::None, THAlign::Left, 22.34375, 42.2509765625},
    {"CRLF", "linha um\r\nlinha dois", kArial, 200, TWrap::None, THAlign::Right, 22.34375, 42.2509765625},
    {"CR", "linha um\rlinha dois", kArial, 200, TWrap::Word, THAlign::Center, 22.34375, 42.2509765625},
    {"only breaks", "\n\r\n\n", kArial, 80, TWrap::Word, THAlign::Left, 44.6875, 0},
    {"trailing break", "fim\n", kCourier, 80, TWrap::Char, THAlign::Left, 20.390625, 16.2041015625},
    {"paragraph separator", "um\xE2\x80\xA9" "dois", kArial, 80, TWrap::Word, THAlign::Left, 22.34375, 18.3447265625},
    {"very long word", "Pneumoultramicroscopicossilicovulcanoconiótico", kArial, 60, TWrap::Word, THAlign::Left,
     44.6875, 216.2109375},
    {"very long word by char", "Pneumoultramicroscopicossilicovulcanoconiótico", kCourier, 60, TWrap::Char,
     THAlign::Right, 50.9765625, 248.462890625},
    {"long paragraph", Words(800), kArial, 90, TWrap::Word, THAlign::Left, 6323.28125, 43786.865234375},
    {"long paragraph right", Words(800), kCourier, 150, TWrap::Word, THAlign::Right, 4067.9296875, 51258.974609375},
    {"many lines", Lines(120, "\n"), kArial, 150, TWrap::Word, THAlign::Left, 1351.796875, 80.615234375},
    {"many CRLF lines", Lines(120, "\r\n"), kArial, 150, TWrap::None, THAlign::Left, 1351.796875, 80.615234375},
    // A line too long for its box keeps its beginning, ending in "…", at
    // every alignment (pictures taken again then).
    {"long line left", Words(600), kArial, 300, TWrap::None, THAlign::Left, 11.171875, 32687.021484375},
    {"long line right", Words(600), kArial, 300, TWrap::None, THAlign::Right, 11.171875, 32687.021484375},
};

TEST(TextLayout, HeightsWidthsAndBreaksStayAsPinned) {
    cairo_t* cr = text::MeasuringContext();
    text::TTextSession session;
    for (const PinCase& c : kPins) {
        EXPECT_DOUBLE_EQ(text::TextHeight(cr, c.text, c.font, c.width, c.wrap), c.height) << c.name;
        EXPECT_DOUBLE_EQ(text::TextWidth(cr, c.text, c.font), c.textWidth) << c.name;
        EXPECT_TRUE(testsupport::MatchesReferencePicture(PictureOf(c.text, c.font, c.width, c.wrap, c.align), __FILE__,
                                                         PictureName(c.name)))
            << c.name;
    }
}

// Words the data holds whole, broken across two narrow lines: the picture
// is that of the word's two parts on lines of their own, where Pango would
// add a hyphen to the first ("IC-MS", "redu-zida", "conv-ênio").
TEST(TextLayout, WordsBrokenAcrossLinesGetNoHyphen) {
    const struct {
        const char* word;
        double width;
        TWrap wrap;
    } rows[] = {
        {"ICMS", 20, TWrap::Word}, {"reduzida", 25, TWrap::Word}, {"convênio", 25, TWrap::Word},
        {"ICMS", 20, TWrap::Char},
    };
    auto picture = [](const std::string& text, double width, TWrap wrap) {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 60);
        cairo_t* cr = cairo_create(image);
        text::DrawText(cr, {5, 5, width, 50}, text, kArial, THAlign::Left, wrap);
        cairo_destroy(cr);
        cairo_surface_flush(image);
        std::string pixels(reinterpret_cast<const char*>(cairo_image_surface_get_data(image)),
                           size_t(cairo_image_surface_get_stride(image)) * 60);
        cairo_surface_destroy(image);
        return pixels;
    };
    for (const auto& row : rows) {
        const std::string word = row.word, wrapped = picture(word, row.width, row.wrap);
        bool asTwoLines = false;
        for (size_t at = 1; at < word.size(); ++at)
            asTwoLines = asTwoLines || wrapped == picture(word.substr(0, at) + "\n" + word.substr(at), 200, TWrap::None);
        EXPECT_TRUE(asTwoLines) << row.word;
    }
}

// One line of the memo below, as tall as every other.
double OneLine() { return text::TextHeight(text::MeasuringContext(), "Linha", kArial, 200, TWrap::Word); }

TEST(TextLayout, AMemoOfManyLinesIsAsTallAsItsLinesAndMeasuresOnlyUpToTheLimit) {
    cairo_t* cr = text::MeasuringContext();
    const std::string memo = Lines(3000, "\n");  // every line fits: 3000 lines and the empty one after
    EXPECT_DOUBLE_EQ(text::TextHeight(cr, memo, kArial, 200, TWrap::Word), 3001 * OneLine());
    const std::size_t before = text::TextBytesLaidOut();
    double limited = text::TextHeight(cr, memo, kArial, 200, TWrap::Word, 100);
    EXPECT_GT(limited, 100);
    EXPECT_LE(limited, 100 + OneLine());
    EXPECT_LT(text::TextBytesLaidOut() - before, 1000u);  // a dozen lines of the memo's 60,000 bytes
}

// A 10 MB text drawn in a box on a page: what shows is what a text of its
// first lines (or of the start of its one line, at either alignment) shows,
// and Pango sees about that much.
TEST(TextLayout, ATenMegabyteTextLaysOutWhatItsBoxCanShow) {
    std::string memo;
    while (memo.size() < 10'000'000) memo += "uma linha do memorando com palavras que quebram\n";
    std::string label(10'000'000, 'x');
    for (size_t i = 5; i < label.size(); i += 9) label[i] = ' ';
    struct Row {
        const char* name;
        const std::string& text;
        std::string start;
        TWrap wrap;
        THAlign align;
    } rows[] = {
        {"memo", memo, memo.substr(0, 1500), TWrap::Word, THAlign::Left},
        {"label", label, label.substr(0, 2000), TWrap::None, THAlign::Left},
        {"label right", label, label.substr(0, 2000), TWrap::None, THAlign::Right},
    };
    for (const Row& row : rows) {
        auto picture = [&](const std::string& text) {
            reports::TPreparedPages pages;
            cairo_t* cr = pages.AddPage(595, 842);
            text::DrawText(cr, {20, 20, 200, 600}, text, kArial, row.align, row.wrap);
            cairo_destroy(cr);
            return pages.RenderPagePng(0, 72);
        };
        const std::size_t before = text::TextBytesLaidOut();
        std::string whole = picture(row.text);
        EXPECT_LT(text::TextBytesLaidOut() - before, 200'000u) << row.name;
        EXPECT_EQ(whole, picture(row.start)) << row.name;
    }
}



namespace pins {

struct Drawn {
    const char* name;
    std::string text;
    TReportFont font;
    text::TBox box;
    THAlign align;
    TWrap wrap;
    text::TVAlign valign;
    bool clip;
};

// Texts as the report and slip elements draw them: labels cut at their box,
// wrapped memos, aligned and empty texts, several fonts and sizes, a text
// long enough to be laid out in pieces, and one text drawn twice.
std::vector<Drawn> PageTexts() {
    using text::TVAlign;
    const TReportFont arial6{"Arial", 6}, arial8b{"Arial", 8, 0, true}, times{"Times New Roman", 11, 0x203040, false, true},
        courier{"Courier New", 9, 0, false, false, true}, sans{"MS Sans Serif", 7}, big{"Arial", 18, 0, true};
    const std::string accented = "Ação, São João, Pagável até o vencimento: R$ 1.234,56";
    const std::string memo = "Não receber após 30 dias do vencimento.\nJuros de mora de R$ 0,82 ao dia.\n\n"
                             "Instruções de responsabilidade do beneficiário, que podem quebrar linhas.";
    return {
        {"accented left", accented, arial6, {20, 20, 300, 9}, THAlign::Left, TWrap::None, TVAlign::Top, true},
        {"accented right", accented, arial8b, {20, 32, 300, 11}, THAlign::Right, TWrap::None, TVAlign::Top, true},
        {"accented centre", accented, sans, {20, 46, 300, 10}, THAlign::Center, TWrap::None, TVAlign::Top, true},
        {"cut at its box", Words(40), arial8b, {20, 60, 120, 11}, THAlign::Left, TWrap::None, TVAlign::Top, true},
        {"cut right", Words(40), arial6, {150, 60, 120, 9}, THAlign::Right, TWrap::None, TVAlign::Top, true},
        {"cut centre", Words(40), times, {280, 60, 120, 14}, THAlign::Center, TWrap::None, TVAlign::Top, true},
        {"memo word", memo, arial6, {20, 80, 140, 60}, THAlign::Left, TWrap::Word, TVAlign::Top, true},
        {"memo char", memo, courier, {170, 80, 140, 90}, THAlign::Left, TWrap::Char, TVAlign::Top, true},
        {"memo right", memo, times, {320, 80, 140, 120}, THAlign::Right, TWrap::Word, TVAlign::Top, true},
        {"memo centre middle", memo, sans, {20, 210, 150, 80}, THAlign::Center, TWrap::Word, TVAlign::Middle, true},
        {"bottom", "Rodapé", arial8b, {200, 210, 100, 40}, THAlign::Left, TWrap::None, TVAlign::Bottom, true},
        {"empty", "", arial8b, {20, 300, 100, 12}, THAlign::Left, TWrap::None, TVAlign::Top, true},
        {"empty wrapped", "", times, {20, 300, 100, 12}, THAlign::Right, TWrap::Word, TVAlign::Top, true},
        {"unclipped", "341-7", big, {20, 320, 30, 10}, THAlign::Left, TWrap::None, TVAlign::Top, false},
        {"unclipped right", "Comprovante de Entrega", big, {100, 320, 60, 10}, THAlign::Right, TWrap::None,
         TVAlign::Top, false},
        {"in pieces", Words(900), arial6, {20, 360, 250, 200}, THAlign::Left, TWrap::Word, TVAlign::Top, true},
        {"long line right", Words(700), courier, {300, 360, 200, 12}, THAlign::Right, TWrap::None, TVAlign::Top, true},
        {"again", accented, arial6, {20, 600, 300, 9}, THAlign::Left, TWrap::None, TVAlign::Top, true},
        {"again wrapped", memo, arial6, {300, 600, 140, 60}, THAlign::Left, TWrap::Word, TVAlign::Top, true},
    };
}

// A page drawn as the report engines draw theirs: measured, then drawn; the
// lower half again at three quarters' scale, as a context in other units
// would draw it.
void DrawPage(cairo_t* cr) {
    for (const Drawn& d : PageTexts()) {
        text::TextWidth(cr, d.text, d.font);
        text::TextHeight(cr, d.text, d.font, d.box.w, d.wrap);
        text::DrawText(cr, d.box, d.text, d.font, d.align, d.wrap, d.valign, d.clip);
    }
    cairo_save(cr);
    cairo_translate(cr, 0, 640);
    cairo_scale(cr, 0.75, 0.75);
    for (const Drawn& d : PageTexts())
        if (d.box.y < 300) text::DrawText(cr, d.box, d.text, d.font, d.align, d.wrap, d.valign, d.clip);
    cairo_restore(cr);
}

}  // namespace pins

// The bytes of a page of awkward texts, as PDF and as pictures at two
// resolutions, and those of the same texts drawn straight onto a picture,
// as they were before text layouts were kept and reused. The page is drawn
// twice, with a picture between, so texts laid out before (and on another
// kind of surface) must draw the same again.
TEST(TextLayout, PageOfAwkwardTextsStaysByteForByte) {
    // Taken again when a line too wide for its box came to keep its
    // beginning and end in "…" at every alignment, when glyph positions
    // were no longer rounded to whole points, when a wrapped text taller
    // than its box came to show only the lines that fit whole in it, and
    // (the pictures) when text came to be drawn onto pixels as outlines
    // where its glyphs stand and when its glyphs came to stand on whole
    // pixel rows.
    text::TTextSession session;
    auto direct = [] {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 595, 842);
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        pins::DrawPage(cr);
        cairo_destroy(cr);
        cairo_surface_flush(image);
        std::string png = testsupport::SurfacePng(image);
        cairo_surface_destroy(image);
        return png;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        reports::TPreparedPages pages;
        cairo_t* cr = pages.AddPage(595, 842);
        pins::DrawPage(cr);
        cairo_destroy(cr);
        EXPECT_TRUE(testsupport::MatchesReferencePdf(pages.RenderPdf(), __FILE__, "awkward-texts.pdf"));
        EXPECT_TRUE(testsupport::MatchesReferencePicture(pages.RenderPagePng(0, 96), __FILE__, "awkward-texts-96.png"));
        EXPECT_TRUE(testsupport::MatchesReferencePicture(pages.RenderPagePng(0, 72), __FILE__, "awkward-texts-72.png"));
        EXPECT_TRUE(testsupport::MatchesReferencePicture(direct(), __FILE__, "awkward-texts-direct.png"));
        if (round == 0) pages.SavePagePng(0, reportstest::KeptPicture("awkward-texts.png"), 96);
    }
}
// A text drawn again in the same font and box is not laid out again, on any
// kind of target; a text whose layout was let go (many texts later, or at
// the plug-in's unload) is laid out afresh, and draws the same.
TEST(TextLayout, ShortTextsAreLaidOutOnceWhileKept) {
    const std::string label = "Vencimento";
    auto draw = [&](cairo_t* cr) {
        const std::size_t before = text::TextBytesLaidOut();
        text::DrawText(cr, {10, 10, 100, 12}, label, kArial, THAlign::Right);
        return text::TextBytesLaidOut() - before;
    };
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 40);
    cairo_t* onImage = cairo_create(image);
    reports::TPreparedPages pages;
    cairo_t* onPage = pages.AddPage(200, 40);
    text::ReleaseTextLayouts();
    EXPECT_EQ(draw(onImage), label.size());
    EXPECT_EQ(draw(onImage), 0u);
    // The page measures first: the two measures are one kept figure, so only
    // the first of them lays the text out, and the order of a call's
    // arguments is the compiler's choice.
    const double onPageWidth = text::TextWidth(onPage, label, kArial);
    EXPECT_EQ(text::TextWidth(onImage, label, kArial), onPageWidth);
    EXPECT_EQ(draw(onPage), 0u);  // measured on the page just above
    cairo_save(onPage);
    cairo_scale(onPage, 2, 2);
    EXPECT_EQ(draw(onPage), label.size());  // laid out at that scale
    cairo_restore(onPage);
    for (int i = 0; i < 3000; ++i) text::TextWidth(onImage, "texto " + std::to_string(i), kArial);
    EXPECT_EQ(draw(onImage), label.size());  // let go for the newer texts
    text::ReleaseTextLayouts();
    EXPECT_EQ(draw(onImage), label.size());
    cairo_destroy(onPage);
    cairo_destroy(onImage);
    cairo_surface_destroy(image);
}

}  // namespace

namespace reportstest_raster {

// The pixels of a text drawn in a box at a 96-dpi picture's scale, either
// straight onto the picture or recorded on a page that is then replayed
// onto it, as a picture of the page is made.
std::string Pixels(const text::TBox& box, const std::string& text, THAlign align, bool throughPage) {
    constexpr int kWidth = 794, kHeight = 140;  // the strip of the page the boxes lie in
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, 96.0 / 72, 96.0 / 72);
    if (throughPage) {
        reports::TPreparedPages pages;
        cairo_t* page = pages.AddPage(595.28, 841.89);
        text::DrawText(page, box, text, kArial, align);
        cairo_destroy(page);
        pages.Page(0).Replay(cr);
    } else {
        text::DrawText(cr, box, text, kArial, align);
    }
    cairo_destroy(cr);
    cairo_surface_flush(image);
    std::string pixels(reinterpret_cast<const char*>(cairo_image_surface_get_data(image)),
                       size_t(cairo_image_surface_get_stride(image)) * kHeight);
    cairo_surface_destroy(image);
    return pixels;
}

// The most two pictures of one size differ by in any byte of a pixel.
int MostDifferent(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])));
    return most;
}

}  // namespace reportstest_raster

// A text in its box looks the same in a picture of its page as drawn
// straight onto a picture, wherever on the page the box stands: replaying a
// clipped text could lose its lowest row of pixels (a slip's payer lines
// came out cut through their baseline). The same to less than half the way
// from white to black in any pixel (a lost row of a letter's strokes
// differs by more): the glyphs stand where each kind of surface's layout
// puts them, which the two layouts place a few thousandths of a pixel
// apart, and that can put a glyph's picture a quarter of a pixel over. A
// text too long for its box shows the
// characters that fit, at either alignment, and nothing outside the box.
TEST(TextLayout, ATextInItsBoxLooksTheSameInAPictureOfItsPage) {
    const std::string fits = "CNPJ: 11.222.333/0001-81", tooLong = "COMERCIAL HORIZONTE DISTRIBUIDORA DE ALIMENTOS LTDA";
    for (double top = 76; top < 80; top += 0.2775) {
        const text::TBox box{424.35, top, 135.75, 18.75};
        for (const std::string* text : {&fits, &tooLong})
            for (THAlign align : {THAlign::Left, THAlign::Right}) {
                const std::string page = reportstest_raster::Pixels(box, *text, align, true);
                ASSERT_LT(reportstest_raster::MostDifferent(page, reportstest_raster::Pixels(box, *text, align, false)),
                          128)
                    << *text << " at " << top << (align == THAlign::Right ? " right" : " left");
            }
    }
    // What a long text shows lies inside its box.
    const text::TBox box{424.35, 76.3875, 135.75, 18.75};
    const std::string shown = reportstest_raster::Pixels(box, tooLong, THAlign::Left, true);
    const std::string blank = reportstest_raster::Pixels(box, "", THAlign::Left, true);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, 794);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 794; ++x) {
            const size_t at = size_t(y) * size_t(stride) + size_t(x) * 4;
            if (shown.compare(at, 4, blank, at, 4) == 0) continue;
            const double px = x * 72.0 / 96, py = y * 72.0 / 96;
            ASSERT_TRUE(px >= box.x - 1 && px <= box.x + box.w + 1 && py >= box.y - 1 && py <= box.y + box.h + 1)
                << "ink at " << x << "," << y;
        }
}

// A line too wide for its box, at each alignment: a caption prints whole,
// narrowed to the box; a text keeps its beginning and ends in "…"; a value
// prints "###" across the box, never a part of its digits. What a reader
// finds is read back from the PDF, and nothing shows outside the box. The
// expected texts are those of Arial (Liberation Sans) 8 pt at these widths.
TEST(TextLayout, ALineTooWideForItsBoxPrintsAsItsKindSays) {
    const TReportFont font{"Arial", 8};
    const struct Row {
        const char* name;
        TTextKind kind;
        std::string text;
        double width;  // points
        std::string shown;
        double narrowed;  // at least this, 1 when the text fits
    } rows[] = {
        {"money", TTextKind::Value, "99.999.999,99", 40, "########", 1},
        {"negative money", TTextKind::Value, "-99.999.999,99", 40, "########", 1},
        {"code", TTextKind::Value, "123456789012", 40, "########", 1},
        {"value that fits", TTextKind::Value, "1.234,56", 40, "1.234,56", 1},
        {"document number", TTextKind::Text, "NF-123456789012345678", 70, "NF-1234567890\xE2\x80\xA6", 1},
        {"name", TTextKind::Text, "COMERCIAL HORIZONTE DISTRIBUIDORA", 80, "COMERCIAL HORI\xE2\x80\xA6", 1},
        {"blanks before the cut", TTextKind::Text, "AB      CDEFGHIJKLMNOPQRSTU", 30, "AB\xE2\x80\xA6", 1},
        {"two lines", TTextKind::Text, "Linha um bem comprida\nDois", 60, "Linha um bem\xE2\x80\xA6\nDois", 1},
        {"caption", TTextKind::Caption, "Recebimento através do cheque núm.   do banco", 150,
         "Recebimento através do cheque núm.   do banco", 0.85},
        {"caption that fits", TTextKind::Caption, "Vencimento", 150, "Vencimento", 1},
    };
    const struct {
        THAlign align;
        double left;
    } columns[] = {{THAlign::Left, 20}, {THAlign::Center, 200}, {THAlign::Right, 380}};
    reportstest::PrintedTexts printed;
    reports::TPreparedPages pages;
    cairo_t* cr = pages.AddPage(595, 330);
    double top = 20;
    for (const Row& r : rows) {
        for (const auto& c : columns)
            text::DrawText(cr, {c.left, top, r.width, 22}, r.text, font, c.align, TWrap::None, text::TVAlign::Top,
                              true, r.kind);
        top += 30;
    }
    cairo_destroy(cr);
    testsupport::TempFolder dir{"kelvo-report"};
    pages.SaveToPdf(dir.File("fit.pdf"));
    pages.SavePagePng(0, reportstest::KeptPicture("texts-too-wide.png"), 144);
    const std::vector<reportstest::PdfWord> words = reportstest::PdfWords(dir.File("fit.pdf"), 1);
    const reportstest::PageInk ink(pages.Page(0));
    ASSERT_EQ(printed.All().size(), std::size(rows) * std::size(columns));
    top = 20;
    size_t drawn = 0;
    for (const Row& r : rows) {
        for (const auto& c : columns) {
            const std::string where = std::string(r.name) + (c.align == THAlign::Left    ? " left"
                                                             : c.align == THAlign::Right ? " right"
                                                                                         : " centre");
            const text::TPrintedText& p = printed.All()[drawn++];
            EXPECT_EQ(p.shown, r.shown) << where;
            EXPECT_GE(p.narrowed, r.narrowed) << where;
            EXPECT_LE(p.narrowed, r.narrowed == 1 ? 1 : r.narrowed + 0.01) << where;
            EXPECT_EQ(reportstest::WordsIn(words, c.left - 10, top, c.left + r.width + 10, top + 22),
                      reportstest::OneBlank(r.shown))
                << where;
            const double mm = reports::PtToMm(1);
            EXPECT_FALSE(ink.In((c.left - 9) * mm, top * mm, (c.left - 0.5) * mm, (top + 22) * mm)) << where;
            EXPECT_FALSE(ink.In((c.left + r.width + 0.5) * mm, top * mm, (c.left + r.width + 9) * mm, (top + 22) * mm))
                << where;
        }
        top += 30;
    }
    EXPECT_EQ(reportstest::Misprints(printed.All(), 0.85), std::vector<std::string>{});
}

// A wrapped text taller than its box shows the lines that fit whole in it,
// the last ending in "…" (a value "###" instead), and nothing of it lies
// below the box, in the PDF's text or on a picture of the page: a line cut
// by the box's foot showed the tops of its letters, and stood whole in the
// PDF's text over what lies below. A box lower than one line shows its first
// line, cut by the box. Arial 10 pt lines are 11.17 points high.
TEST(TextLayout, AWrappedTextTallerThanItsBoxShowsTheLinesThatFitWhole) {
    const std::string ellipsis = "\xE2\x80\xA6";
    const struct Row {
        const char* name;
        TTextKind kind;
        std::string text;
        double width, height;  // points
        TWrap wrap;
        text::TVAlign valign;
        std::string shown;
    } rows[] = {
        {"three lines in room for two", TTextKind::Text, "Linha um\nLinha dois\nLinha três", 150, 25, TWrap::Word,
         text::TVAlign::Top, "Linha um\nLinha dois" + ellipsis},
        {"two lines that fit", TTextKind::Text, "Linha um\nLinha dois", 150, 22.35, TWrap::Word, text::TVAlign::Top,
         "Linha um\nLinha dois"},
        {"a paragraph broken at words", TTextKind::Text, "Não receber após trinta dias do vencimento", 100, 30,
         TWrap::Word, text::TVAlign::Top, "Não receber após\ntrinta dias do" + ellipsis},
        {"a full last line", TTextKind::Text, "Pagável em qualquer banco até o vencimento", 100, 30, TWrap::Word,
         text::TVAlign::Top, "Pagável em qualquer\nbanco até o" + ellipsis},
        {"broken at characters", TTextKind::Text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 60, 25, TWrap::Char,
         text::TVAlign::Top, "ABCDEFGHI\nJKLMNOP" + ellipsis},
        {"centred on the box", TTextKind::Text, "Linha um\nLinha dois\nLinha três", 150, 25, TWrap::Word,
         text::TVAlign::Middle, "Linha um\nLinha dois" + ellipsis},
        {"a value", TTextKind::Value, "1234567890 1234567890", 40, 15, TWrap::Word, text::TVAlign::Top, "#######"},
        {"a box lower than a line", TTextKind::Text, "Linha um\nLinha dois", 150, 8, TWrap::Word,
         text::TVAlign::Top, "Linha um" + ellipsis},
    };
    reportstest::PrintedTexts printed;
    reports::TPreparedPages pages;
    cairo_t* cr = pages.AddPage(300, 60 * std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
        text::DrawText(cr, {20, 10 + 60.0 * i, rows[i].width, rows[i].height}, rows[i].text, kArial, THAlign::Left,
                          rows[i].wrap, rows[i].valign, true, rows[i].kind);
    cairo_destroy(cr);
    testsupport::TempFolder dir{"kelvo-report"};
    pages.SaveToPdf(dir.File("wrapped.pdf"));
    pages.SavePagePng(0, reportstest::KeptPicture("wrapped-texts-too-tall.png"), 144);
    const std::vector<reportstest::PdfWord> words = reportstest::PdfWords(dir.File("wrapped.pdf"), 1);
    const reportstest::PageInk ink(pages.Page(0));
    ASSERT_EQ(printed.All().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        const double top = 10 + 60.0 * i, bottom = top + r.height;
        EXPECT_EQ(printed.All()[i].shown, r.shown);
        EXPECT_TRUE(printed.All()[i].wrapped);
        if (r.height >= 11.17) {
            // The words whose boxes reach below the box's foot (half a point
            // of slack), and what a reader finds in the box.
            std::string below;
            for (const reportstest::PdfWord& w : words)
                if (w.y0 >= top - 1 && w.y0 < top + 55 && w.y1 > bottom + 0.5) below += w.text + " ";
            EXPECT_EQ(below, "");
            EXPECT_EQ(reportstest::WordsIn(words, 15, top - 0.5, 20 + r.width + 5, bottom + 0.5),
                      reportstest::OneBlank(r.shown));
        }
        const double mm = reports::PtToMm(1);
        EXPECT_FALSE(ink.In(10 * mm, (bottom + 0.5) * mm, (30 + r.width) * mm, (top + 55) * mm)) << "ink below";
        EXPECT_TRUE(ink.In(20 * mm, top * mm, (20 + r.width) * mm, bottom * mm)) << "nothing shown";
    }
    EXPECT_EQ(reportstest::Misprints(printed.All()), std::vector<std::string>{});
}

// A word measures in proportion to its font's size: its letters stand where
// the font's advances put them. Rounded to whole points, each glyph's
// position gained or lost up to half a point, which opened gaps inside words
// once a page was drawn at screen resolution ("Al íquota", "Reduç ão") and
// made a text at one size a few per cent wider or narrower than at another.
TEST(TextLayout, AWordMeasuresInProportionToItsSize) {
    cairo_t* cr = text::MeasuringContext();
    for (const char* word : {"Alíquota", "Redução", "Comissão", "Estoque", "vencimento", "99.999.999,99"}) {
        const double perPoint = text::TextWidth(cr, word, {"Arial", 12}) / 12;
        for (double size : {6.0, 7.0, 8.0, 9.0, 10.0, 11.0})
            EXPECT_NEAR(text::TextWidth(cr, word, {"Arial", size}) / size, perPoint, perPoint * 0.003)
                << word << " at " << size << " pt";
    }
}
