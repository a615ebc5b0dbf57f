// The letters of report texts as a reader sees them in pictures of a page
// and in the preview: as close together as poppler draws them from the
// page's own PDF at the same resolution, while the PDF keeps them as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reports/PreparedPages.h"
#include "platform/reports/TppViewer.h"
#include "platform/rtl/Utf8.h"
#include "platform/text/RasterText.h"
#include "platform/text/TextLayout.h"
#include "tests/support/PdfTools.h"
#include "tests/support/WordInk.h"
#include "tests/support/TempFolder.h"

namespace {

using text::TBox;
using text::THAlign;
using text::TReportFont;
using reportstest::GreyPicture;
using reportstest::WordPixels;

// A page as the conference report and the listings print one: a bold title,
// bold column titles, rows of codes, descriptions and amounts (the amounts
// aligned right), a caption narrowed to its box and a wrapped note.
void DrawListing(cairo_t* cr) {
    const TReportFont title{"Arial", 11, 0, true}, heading{"Arial", 8, 0, true}, row{"Arial", 8},
        small{"Arial", 6};
    text::DrawText(cr, {36, 30, 520, 16}, "Conferência de Grupos de ICMS", title, THAlign::Center);
    const char* headings[] = {"Código", "Descrição", "Alíquota", "Redução da Base", "Valor"};
    const double left[] = {36, 80, 300, 360, 450}, width[] = {40, 210, 55, 85, 100};
    for (int c = 0; c < 5; ++c)
        text::DrawText(cr, {left[c], 60, width[c], 11}, headings[c], heading,
                          c >= 2 ? THAlign::Right : THAlign::Left, text::TWrap::None, text::TVAlign::Top,
                          true, text::TTextKind::Caption);
    const char* descriptions[] = {"TRANSPORTES KELVO LTDA", "PAGÁVEL EM QUALQUER BANCO", "Comissão sobre Frete",
                                  "Situação Tributária Substituição", "Mercadorias em Trânsito Interestadual",
                                  "Serviço de Transporte Intermunicipal"};
    for (int r = 0; r < 6; ++r) {
        const double y = 76 + 13.37 * r;
        text::DrawText(cr, {36, y, 40, 11}, std::to_string(1001 + 17 * r), row);
        text::DrawText(cr, {80, y, 210, 11}, descriptions[r], row);
        text::DrawText(cr, {300, y, 55, 11}, std::to_string(7 + 5 * r) + ",00%", row, THAlign::Right);
        text::DrawText(cr, {360, y, 85, 11}, std::to_string(13 * r) + ",3333%", row, THAlign::Right);
        text::DrawText(cr, {450, y, 100, 11}, "R$ " + std::to_string(1234 + 987 * r) + ",56", row, THAlign::Right);
    }
    text::DrawText(cr, {36, 170, 80, 9}, "Base de Cálculo Reduzida por Convênio", small, THAlign::Left,
                      text::TWrap::None, text::TVAlign::Top, true, text::TTextKind::Caption);
    text::DrawText(cr, {36, 190, 230, 40},
                      "Observação: Alíquota interna aplicada às operações com redução da base de cálculo "
                      "conforme o convênio vigente.",
                      row, THAlign::Left, text::TWrap::Word);
}

class TextPixels : public ::testing::Test {
protected:
    void SetUp() override {
        cairo_t* cr = pages_.AddPage(595.28, 841.89);
        DrawListing(cr);
        cairo_destroy(cr);
        const std::string pdf = folder_.File("listing.pdf");
        pages_.SaveToPdf(pdf);
        words_ = reportstest::WordsInPixels(pdf, 1, 96);
        poppler_ = reportstest::PopplerPicture(pdf, 1, 96, folder_.File("poppler"));
    }

    void ExpectSpacedAsPoppler(const GreyPicture& ours, const char* what) const {
        ASSERT_GT(words_.size(), 60u);
        ASSERT_EQ(ours.width, poppler_.width) << what;
        const std::vector<std::string> wider = reportstest::WordsSpacedWider(ours, poppler_, words_);
        EXPECT_TRUE(wider.empty()) << what << ", " << wider.size() << " words: " << reportstest::Joined(wider);
    }

    testsupport::TempFolder folder_{"kelvo-text-pixels"};
    reports::TPreparedPages pages_;
    std::vector<WordPixels> words_;
    GreyPicture poppler_;
};

TEST_F(TextPixels, PagePictureSpacesLettersAsPopplerDoes) {
    ExpectSpacedAsPoppler(reportstest::GreyOfPng(pages_.RenderPagePng(0, 96)), "page picture");
    // The PDF keeps its words as text.
    const std::string text = reportstest::PdfText(folder_.File("listing.pdf"));
    EXPECT_NE(text.find("Alíquota"), std::string::npos);
    EXPECT_NE(text.find("TRANSPORTES KELVO LTDA"), std::string::npos);
}

TEST_F(TextPixels, TextDrawnStraightOntoAPictureSpacesLettersAsPopplerDoes) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, poppler_.width, poppler_.height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, 96.0 / 72, 96.0 / 72);
    DrawListing(cr);
    cairo_destroy(cr);
    ExpectSpacedAsPoppler(reportstest::GreyOf(image), "straight onto a picture");
    cairo_surface_destroy(image);
}

TEST_F(TextPixels, PreviewSpacesLettersAsPopplerDoes) {
    // At 100% the page is a picture at 96 per inch, standing centred across
    // the viewer (111 pixels in) below its dead space.
    reports::TppViewer viewer(nullptr);
    viewer.SetBounds(0, 0, 1016, 666);
    viewer.SetZoomSetting(reports::TppZoomSetting::zs100Percent);
    viewer.SetPages(&pages_);
    const GreyPicture shown = reportstest::GreyOfPng(viewer.PictureData());
    ASSERT_EQ(shown.width, 1016);
    const int left = (1016 - poppler_.width) / 2, top = viewer.DeadSpace;
    GreyPicture page;
    page.width = poppler_.width;
    page.height = 666 - top;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) page.luma.push_back(shown.At(left + x, top + y));
    GreyPicture popplerTop = poppler_;
    popplerTop.height = page.height;
    popplerTop.luma.resize(static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
    std::vector<WordPixels> visible;
    for (const WordPixels& w : words_)
        if (w.y1 <= page.height) visible.push_back(w);
    ASSERT_GT(visible.size(), 60u);
    const std::vector<std::string> wider = reportstest::WordsSpacedWider(page, popplerTop, visible);
    EXPECT_TRUE(wider.empty()) << "preview, " << wider.size() << " words: " << reportstest::Joined(wider);
}

// cairo's own text (the window pictures' captions) moves the current point
// past itself, as cairo_show_text does, onto a picture and onto a page
// alike: two texts drawn one after the other stand where one text of both
// stands ("Primeiro" then "Segundo" once overprinted as "Bégiueido").
TEST(TextPixelsShowText, MovesTheCurrentPointPastTheTextAsCairoShowTextDoes) {
    constexpr int kWidth = 400, kHeight = 60;
    const auto start = [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 14);
        cairo_move_to(cr, 10.3, 30.6);
    };
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page ? "onto a page" : "onto a picture");
        // The texts drawn one call each onto a picture or a page, and where
        // the point stands after the first; or the first drawn by cairo.
        const auto picture = [&](const std::vector<const char*>& texts, double* x, double* y, bool byCairo = false) {
            reports::TPreparedPages pages;
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
            cairo_t* cr = page ? pages.AddPage(kWidth * 0.75, kHeight * 0.75) : cairo_create(image);
            if (!page) {
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
                cairo_scale(cr, 96.0 / 72, 96.0 / 72);
            }
            start(cr);
            for (size_t i = 0; i < texts.size(); ++i) {
                if (byCairo) cairo_show_text(cr, texts[i]);
                else text::ShowText(cr, texts[i]);
                if (i == 0 && x) cairo_get_current_point(cr, x, y);
            }
            cairo_destroy(cr);
            GreyPicture drawn = page ? reportstest::GreyOfPng(pages.RenderPagePng(0, 96)) : reportstest::GreyOf(image);
            cairo_surface_destroy(image);
            return drawn;
        };
        double cairoX = 0, cairoY = 0;
        picture({"Primeiro"}, &cairoX, &cairoY, true);
        ASSERT_GT(cairoX, 50);
        double x = 0, y = 0;
        const GreyPicture twoCalls = picture({"Primeiro", "Segundo"}, &x, &y);
        EXPECT_NEAR(x, cairoX, 1e-9);
        EXPECT_NEAR(y, cairoY, 1e-9);
        const GreyPicture oneCall = picture({"PrimeiroSegundo"}, nullptr, nullptr);
        ASSERT_EQ(twoCalls.width, kWidth);
        EXPECT_TRUE(twoCalls.luma == oneCall.luma);
        EXPECT_FALSE(twoCalls.luma == picture({"Primeiro"}, nullptr, nullptr).luma);
    }
}

// A text of more glyph pictures than the store keeps (each letter of a
// font's many, at each of its places inside a pixel) draws whole: the store
// is let go of before a text, never in the middle of one whose glyphs it is
// adding up. The same letters at six sizes (each letter at its four places
// across a pixel) take the store past its size.
TEST(TextPixelsStore, TextsOfMoreGlyphPicturesThanTheStoreKeepsDrawWhole) {
    std::string letters;
    for (char32_t c = 0x21; c < 0x500; ++c) {
        if (c >= 0x7F && c < 0xA1) continue;
        rtl::utf8::Append(letters, c);
    }
    std::string text;
    for (int i = 0; i < 8; ++i) text += letters + " ";
    text::ReleaseTextLayouts();
    constexpr int kSide = 1200;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
    cairo_t* cr = cairo_create(image);
    for (double size : {7.0, 7.5, 8.0, 8.5, 9.0, 9.5})
        text::DrawText(cr, {0.3, 0.2, kSide - 1, kSide - 1}, text, TReportFont{"Arial", size}, THAlign::Left,
                          text::TWrap::Char);
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Every line the text takes has ink.
    int inkedRows = 0;
    for (int y = 0; y < kSide; ++y) {
        bool ink = false;
        for (int x = 0; x < kSide && !ink; ++x) ink = data[y * stride + x] != 0;
        inkedRows += ink;
    }
    EXPECT_GT(inkedRows, 100);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    text::ReleaseTextLayouts();
}

}  // namespace
