// Small drawing helpers shared by the two report components (internal).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "platform/db/TField.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Graphics.h"

namespace reports::detail {

inline void SetRgb(cairo_t* cr, ui::TColor color) {
    std::uint32_t rgb = ui::ColorToRGB(color);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

inline text::TReportFont ToReportFont(const ui::TFont& f) {
    return text::TReportFont{f.name, double(f.size), ui::ColorToRGB(f.color), f.bold, f.italic, f.underline};
}

inline text::THAlign ToHAlign(ui::TAlignment a) {
    return a == ui::TAlignment::RightJustify ? text::THAlign::Right
           : a == ui::TAlignment::Center     ? text::THAlign::Center
                                             : text::THAlign::Left;
}

// How a field's value prints when it does not fit its box: numbers and dates
// are values (whole or overflow marks, never a part of their digits), the
// rest free text; no field, free text.
inline text::TTextKind TextKindOf(const db::TField* field) {
    if (!field) return text::TTextKind::Text;
    switch (field->DataType()) {
        case db::TFieldType::Integer:
        case db::TFieldType::Float:
        case db::TFieldType::DateTime: return text::TTextKind::Value;
        default: return text::TTextKind::Text;
    }
}

// Strokes cr's path with its pen as cairo_stroke does. Where the path is
// rules (level or upright lines, each its own stroke, with butt ends), onto
// pixels each rule's edges fall on pixel edges, as poppler draws them: a rule
// a pixel thick is one black row, not the two grey ones it shares when it
// falls across them, which black and white turned into a rule two pixels
// thick; one thinner than a pixel still takes a whole one. A page keeps
// both forms, the PDF the rules as drawn (DrawPageText); a clip set around
// rules on a page is not kept for its pictures (no report clips a rule).
void StrokeRules(cairo_t* cr);

// Draws a picture into a box (points): stretched (keeping proportions when
// asked) or at its size in 96-per-inch pixels, centred or from the top left.
void DrawPicture(cairo_t* cr, cairo_surface_t* picture, double x, double y, double w, double h, bool stretch,
                 bool center, bool keepAspect);

}  // namespace reports::detail
