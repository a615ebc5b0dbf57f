// Pictures of windows: controls at their places, colours, the focus.
#include "platform/ui/FormPainter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

using namespace ui;

struct Picture {
    explicit Picture(const std::string& png) : data(png) {
        surface = cairo_image_surface_create_from_png_stream(
            [](void* c, unsigned char* out, unsigned int n) {
                auto* self = static_cast<Picture*>(c);
                if (self->at + n > self->data.size()) return CAIRO_STATUS_READ_ERROR;
                std::copy_n(self->data.data() + self->at, n, out);
                self->at += n;
                return CAIRO_STATUS_SUCCESS;
            },
            this);
    }
    ~Picture() { cairo_surface_destroy(surface); }
    int Width() const { return cairo_image_surface_get_width(surface); }
    int Height() const { return cairo_image_surface_get_height(surface); }
    // 0xRRGGBB of a pixel.
    uint32_t At(int x, int y) const {
        cairo_surface_flush(surface);
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    std::string data;
    size_t at = 0;
    cairo_surface_t* surface;
};

TEST(FormPainter, DrawsControlsAtTheirPlacesWithTheirColoursAndTheFocus) {
    TForm form(nullptr);
    form.SetCaption("Grupo Icms");
    form.SetBorderStyle(TFormBorderStyle::None);
    form.SetClientSize(200, 100);
    form.SetColor(clBtnFace);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(TAlign::Top);
    panel->SetHeight(30);
    panel->SetColor(clWhite);
    panel->SetBevelOuter(TBevelCut::None);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 50, 100, 21);
    edit->SetText("texto");
    auto* readOnly = new TEdit(&form);
    readOnly->SetParent(&form);
    readOnly->SetBounds(120, 50, 60, 21);
    readOnly->SetColor(clMenu);
    form.ShowForm();  // the first edit takes the focus
    Picture picture(RenderFormPng(form));
    ASSERT_EQ(cairo_surface_status(picture.surface), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(picture.Width(), 200);
    EXPECT_EQ(picture.Height(), 100);
    EXPECT_EQ(picture.At(100, 10), 0xFFFFFFu);  // the white tool bar strip, laid out on top
    EXPECT_EQ(picture.At(100, 40), 0xD4D0C8u);  // the window's button-face colour
    EXPECT_EQ(picture.At(175, 67), 0xD4D0C8u);  // the read-only edit in the menu colour
    EXPECT_EQ(picture.At(11, 60), 0x3399FFu);   // the focus outline
    // The text is drawn: some dark pixel inside the edit.
    bool dark = false;
    for (int x = 12; x < 60; ++x)
        for (int y = 53; y < 68; ++y) dark = dark || picture.At(x, y) < 0x606060;
    EXPECT_TRUE(dark);
}

TEST(FormPainter, AFramedWindowHasItsCaptionBar) {
    TForm form(nullptr);
    form.SetClientSize(120, 40);
    Picture picture(RenderFormPng(form));
    EXPECT_EQ(picture.Width(), 128);
    EXPECT_EQ(picture.Height(), 70);
    EXPECT_EQ(picture.At(100, 10), 0x808080u);  // inactive caption bar
    EXPECT_THROW(SaveFormPng(form, "/nonexistent-folder/x.png"), rtl::Exception);
}

}  // namespace
