// Report text through Pango on cairo.
#include "platform/reports/TextLayout.h"

#include <pango/pangocairo.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "platform/rtl/FormatSettings.h"

namespace reports {

namespace {

// One Pango context and layout for every text of the process (everything
// runs on the user-interface thread): making a layout per text would cost
// more than laying the text out.
struct Shared {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    PangoFontDescription* description = nullptr;
    TReportFont describedFont;
    bool described = false;
};

Shared& Storage() {
    static Shared shared;
    return shared;
}

Shared& State() {
    Shared& shared = Storage();
    if (!shared.layout) {
        EnsureFontCachesReleasedAtExit();
        shared.fontMap = pango_cairo_font_map_new();
        shared.context = pango_font_map_create_context(shared.fontMap);
        pango_cairo_context_set_resolution(shared.context, 72.0);
        // Unhinted metrics: a text measures the same at every scale, so the
        // PDF, the pictures and the preview break lines at the same places.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(shared.context, options);
        cairo_font_options_destroy(options);
        shared.layout = pango_layout_new(shared.context);
    }
    return shared;
}

void Release() {
    Shared& shared = Storage();
    if (shared.description) pango_font_description_free(shared.description);
    if (shared.layout) g_object_unref(shared.layout);
    if (shared.context) g_object_unref(shared.context);
    if (shared.fontMap) g_object_unref(shared.fontMap);
    shared = Shared{};
    // The fonts cairo and fontconfig still hold (FcFini may run twice when
    // the window pictures release theirs too, which it allows).
    cairo_debug_reset_static_data();
    FcFini();
}

PangoLayout* Prepare(cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap) {
    Shared& shared = State();
    pango_cairo_update_context(cr, shared.context);
    pango_layout_context_changed(shared.layout);
    if (!shared.described || !(shared.describedFont == font)) {
        if (shared.description) pango_font_description_free(shared.description);
        shared.description = pango_font_description_new();
        std::string family = FontFamilyFor(font.name);
        pango_font_description_set_family(shared.description, family.c_str());
        pango_font_description_set_size(shared.description, static_cast<gint>(font.size * PANGO_SCALE));
        pango_font_description_set_weight(shared.description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(shared.description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(shared.layout, shared.description);
        if (font.underline) {
            PangoAttrList* attrs = pango_attr_list_new();
            pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            pango_layout_set_attributes(shared.layout, attrs);
            pango_attr_list_unref(attrs);
        } else {
            pango_layout_set_attributes(shared.layout, nullptr);
        }
        shared.describedFont = font;
        shared.described = true;
    }
    pango_layout_set_text(shared.layout, text.data(), static_cast<int>(text.size()));
    if (wrap == TWrap::None || width <= 0) {
        pango_layout_set_width(shared.layout, -1);
    } else {
        pango_layout_set_width(shared.layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(shared.layout, wrap == TWrap::Word ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_CHAR);
    }
    pango_layout_set_alignment(shared.layout, PANGO_ALIGN_LEFT);
    return shared.layout;
}

}  // namespace

std::string FontFamilyFor(std::string_view designName) {
    static const struct {
        const char* design;
        const char* family;
    } kFamilies[] = {
        {"Arial", "Liberation Sans"},           {"MS Sans Serif", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"}, {"Tahoma", "Liberation Sans"},
        {"Verdana", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},     {"Courier", "Liberation Mono"},
    };
    for (const auto& f : kFamilies)
        if (rtl::SameText(designName, f.design)) return f.family;
    if (designName.empty()) return "Liberation Sans";
    return std::string(designName);
}

double TextHeight(cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap) {
    PangoLayout* layout = Prepare(cr, text, font, width, wrap);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    return static_cast<double>(h) / PANGO_SCALE;
}

double TextWidth(cairo_t* cr, std::string_view text, const TReportFont& font) {
    PangoLayout* layout = Prepare(cr, text, font, -1, TWrap::None);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    return static_cast<double>(w) / PANGO_SCALE;
}

void DrawText(cairo_t* cr, const TBox& box, std::string_view text, const TReportFont& font, THAlign align,
              TWrap wrap, TVAlign valign, bool clip) {
    if (text.empty()) return;
    PangoLayout* layout = Prepare(cr, text, font, box.w, wrap);
    if (wrap != TWrap::None && box.w > 0)
        pango_layout_set_alignment(layout, align == THAlign::Right    ? PANGO_ALIGN_RIGHT
                                           : align == THAlign::Center ? PANGO_ALIGN_CENTER
                                                                      : PANGO_ALIGN_LEFT);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    double width = static_cast<double>(w) / PANGO_SCALE, height = static_cast<double>(h) / PANGO_SCALE;
    double x = box.x, y = box.y;
    if (wrap == TWrap::None || box.w <= 0) {
        if (align == THAlign::Right) x = box.x + box.w - width;
        else if (align == THAlign::Center) x = box.x + (box.w - width) / 2;
    }
    if (valign == TVAlign::Middle) y = box.y + (box.h - height) / 2;
    else if (valign == TVAlign::Bottom) y = box.y + box.h - height;
    cairo_save(cr);
    if (clip && box.w > 0 && box.h > 0) {
        cairo_rectangle(cr, box.x, box.y, box.w, box.h);
        cairo_clip(cr);
    }
    cairo_set_source_rgb(cr, ((font.color >> 16) & 0xFF) / 255.0, ((font.color >> 8) & 0xFF) / 255.0,
                         (font.color & 0xFF) / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

void EnsureFontCachesReleasedAtExit() {
    static const bool registered = [] {
        std::atexit(Release);
        return true;
    }();
    (void)registered;
}

}  // namespace reports
