// Small drawing helpers shared by the two report components (internal).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "platform/db/TField.h"
#include "platform/reports/TextLayout.h"
#include "platform/ui/Graphics.h"

namespace reports::detail {

inline void SetRgb(cairo_t* cr, ui::TColor color) {
    std::uint32_t rgb = ui::ColorToRGB(color);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

inline TReportFont ToReportFont(const ui::TFont& f) {
    return TReportFont{f.name, double(f.size), ui::ColorToRGB(f.color), f.bold, f.italic, f.underline};
}

inline THAlign ToHAlign(ui::TAlignment a) {
    return a == ui::TAlignment::RightJustify ? THAlign::Right
           : a == ui::TAlignment::Center     ? THAlign::Center
                                             : THAlign::Left;
}

// How a field's value prints when it does not fit its box: numbers and dates
// are values (whole or overflow marks, never a part of their digits), the
// rest free text; no field, free text.
inline TTextKind TextKindOf(const db::TField* field) {
    if (!field) return TTextKind::Text;
    switch (field->DataType()) {
        case db::TFieldType::Integer:
        case db::TFieldType::Float:
        case db::TFieldType::DateTime: return TTextKind::Value;
        default: return TTextKind::Text;
    }
}

using reports::MeasuringContext;

// Draws a picture into a box (points): stretched (keeping proportions when
// asked) or at its size in 96-per-inch pixels, centred or from the top left.
void DrawPicture(cairo_t* cr, cairo_surface_t* picture, double x, double y, double w, double h, bool stretch,
                 bool center, bool keepAspect);

}  // namespace reports::detail
