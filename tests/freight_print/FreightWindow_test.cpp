// The host's freight-bill window as a user sees it: the company it lists and
// the bills ticked for printing, in its picture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/FormPainter.h"
#include "tests/freight_print/FreightWindowFixture.h"

namespace freight_print::testing {
namespace {

// The colour of one pixel of a PNG picture, as 0xRRGGBB.
uint32_t PixelAt(const std::string& png, int x, int y) {
    struct Source {
        const std::string* data;
        size_t at;
    } source{&png, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int n) {
            auto* s = static_cast<Source*>(closure);
            if (s->at + n > s->data->size()) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(s->data->data() + s->at, n, out);
            s->at += n;
            return CAIRO_STATUS_SUCCESS;
        },
        &source);
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    cairo_surface_destroy(surface);
    return pixel;
}

TEST_F(FreightWindowTest, TheCompanyBoxShowsTheListedCompany) {
    EXPECT_EQ(window->DBLookupComboBox1->Text(), "Kelvo Distribuidora de Alimentos Ltda");
}

TEST_F(FreightWindowTest, ItsPictureHighlightsEveryTickedBill) {
    Tick({3, 0});  // row 0 is the current one
    const std::string png = ui::RenderFormPng(*window);
    // Inside the window's frame (4 pixels) and caption bar (22), the grid's
    // border (2) and title row.
    const int left = 4 + window->DBGrid1->Left() + 2;
    const int firstRow = 4 + 22 + window->DBGrid1->Top() + 2 + ui::TDBGrid::kTitleHeight;
    const uint32_t highlight = 0x0A246A, white = 0xFFFFFF;
    const uint32_t expected[] = {highlight, white, white, highlight};
    const int x = left + 11 + window->DBGrid1->Columns(0).Width - 2;  // past the first column's text
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(PixelAt(png, x, firstRow + row * ui::TDBGrid::kRowHeight + 8), expected[row]) << "row " << row;
    EXPECT_EQ(ui::DescribeCutGridTexts(*window), "");
}

}  // namespace
}  // namespace freight_print::testing
