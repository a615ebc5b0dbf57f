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

// Whether any pixel of the page, drawn at 300 per inch, is darker than light
// grey inside the rectangle [x0, x1] x [y0, y1], in millimetres from the
// paper's top left corner.
inline bool InkIn(const reports::TPreparedPage& page, double x0, double y0, double x1, double y1) {
    constexpr double kDpi = 300;
    const double scale = kDpi / reports::kPointsPerInch;
    auto px = [&](double mm) { return static_cast<int>(std::lround(reports::MmToPt(mm) * scale)); };
    int width = px(reports::PtToMm(page.WidthPt())), height = px(reports::PtToMm(page.HeightPt()));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    page.Replay(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    bool ink = false;
    for (int y = std::max(0, px(y0)); y <= std::min(height - 1, px(y1)) && !ink; ++y)
        for (int x = std::max(0, px(x0)); x <= std::min(width - 1, px(x1)) && !ink; ++x) {
            unsigned int rgb = reinterpret_cast<const unsigned int*>(data + y * stride)[x];
            ink = ((rgb >> 16) & 0xFF) < 0xC0 || ((rgb >> 8) & 0xFF) < 0xC0 || (rgb & 0xFF) < 0xC0;
        }
    cairo_surface_destroy(surface);
    return ink;
}

}  // namespace reportstest
