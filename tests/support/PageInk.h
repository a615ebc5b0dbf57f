// Looking at prepared pages as a reader would: whether anything is drawn in a
// stretch of the paper. Texts cut at a box are still in a PDF's text (cairo
// keeps the whole run and clips it), so what a reader sees is checked on the
// page drawn as a picture.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/reports/PreparedPages.h"

namespace reportstest {

// A page drawn at 300 per inch, once, to ask where on it there is ink.
class PageInk {
public:
    explicit PageInk(const reports::TPreparedPage& page) {
        width_ = Px(reports::PtToMm(page.WidthPt()));
        height_ = Px(reports::PtToMm(page.HeightPt()));
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, kDpi / reports::kPointsPerInch, kDpi / reports::kPointsPerInch);
        page.Replay(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    ~PageInk() { cairo_surface_destroy(surface_); }
    PageInk(const PageInk&) = delete;
    PageInk& operator=(const PageInk&) = delete;

    // Whether any pixel is darker than light grey inside the rectangle
    // [x0, x1] x [y0, y1], in millimetres from the paper's top left corner.
    bool In(double x0, double y0, double x1, double y1) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        for (int y = std::max(0, Px(y0)); y <= std::min(height_ - 1, Px(y1)); ++y)
            for (int x = std::max(0, Px(x0)); x <= std::min(width_ - 1, Px(x1)); ++x) {
                unsigned int rgb = reinterpret_cast<const unsigned int*>(data + y * stride)[x];
                if (((rgb >> 16) & 0xFF) < 0xC0 || ((rgb >> 8) & 0xFF) < 0xC0 || (rgb & 0xFF) < 0xC0) return true;
            }
        return false;
    }

private:
    static constexpr double kDpi = 300;
    static int Px(double mm) { return static_cast<int>(std::lround(reports::MmToPt(mm) * kDpi / reports::kPointsPerInch)); }
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
};

// Whether any pixel of the page, drawn at 300 per inch, is darker than light
// grey inside the rectangle [x0, x1] x [y0, y1], in millimetres from the
// paper's top left corner.
inline bool InkIn(const reports::TPreparedPage& page, double x0, double y0, double x1, double y1) {
    return PageInk(page).In(x0, y0, x1, y1);
}

}  // namespace reportstest
