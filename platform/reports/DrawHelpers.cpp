// Drawing helpers shared by the two report components.
#include "platform/reports/DrawHelpers.h"

#include <algorithm>

#include "platform/reports/PreparedPages.h"

namespace reports::detail {

void DrawPicture(cairo_t* cr, cairo_surface_t* picture, double x, double y, double w, double h, bool stretch,
                 bool center, bool keepAspect) {
    if (!picture) return;
    double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    if (pw <= 0 || ph <= 0) return;
    double sx = PxToPt(1), sy = PxToPt(1);  // one picture pixel is one screen pixel
    if (stretch) {
        sx = w / pw;
        sy = h / ph;
        if (keepAspect) sx = sy = std::min(sx, sy);
    }
    double dx = x, dy = y;
    if (center || (stretch && keepAspect)) {
        dx = x + (w - pw * sx) / 2;
        dy = y + (h - ph * sy) / 2;
    }
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace reports::detail
