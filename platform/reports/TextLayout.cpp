// Report text through Pango on cairo.
#include "platform/reports/TextLayout.h"

#include <pango/pangocairo.h>

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unordered_map>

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

bool& PangoUsedFlag() {
    static bool used = false;
    return used;
}
bool PangoUsed() { return PangoUsedFlag(); }

Shared& State() {
    Shared& shared = Storage();
    if (!shared.layout) {
        PangoUsedFlag() = true;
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

// Heights and widths already measured: a stretching text is measured for its
// band and again when it prints, and the same captions come on every page.
// Made once and never destroyed, so that the release at exit can still
// empty it whatever order the exit handlers run in.
std::unordered_map<std::string, double>& Measured() {
    static auto* measured = new std::unordered_map<std::string, double>();
    return *measured;
}

std::string MeasureKey(char what, std::string_view text, const TReportFont& font, double width, TWrap wrap) {
    std::string key;
    key.reserve(text.size() + font.name.size() + 48);
    key += what;
    key += font.name;
    key += '|';
    key += std::to_string(font.size) + (font.bold ? "b" : "") + (font.italic ? "i" : "") + (font.underline ? "u" : "");
    key += '|';
    key += std::to_string(width);
    key += char('0' + int(wrap));
    key += '|';
    key.append(text);
    return key;
}

int& SessionDepth() {
    static int depth = 0;
    return depth;
}

struct Measuring {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

Measuring& MeasuringStorage() {
    static Measuring m;
    return m;
}

void ReleaseTextObjects() {
    Shared& shared = Storage();
    if (shared.description) pango_font_description_free(shared.description);
    if (shared.layout) g_object_unref(shared.layout);
    if (shared.context) g_object_unref(shared.context);
    if (shared.fontMap) g_object_unref(shared.fontMap);
    shared = Shared{};
    Measured().clear();
    Measuring& m = MeasuringStorage();
    if (m.cr) cairo_destroy(m.cr);
    if (m.surface) cairo_surface_destroy(m.surface);
    m = Measuring{};
}

// Pango matches and sorts fonts on short-lived threads of its own (named
// "[pango] ..."); they hold fonts and fontconfig's caches until they end, so
// the caches are handed back only once they have (waiting two seconds at most).
void WaitForPangoThreads() {
    for (int i = 0; i < 2000; ++i) {
        bool busy = false;
        std::error_code ec;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            if (name.rfind("[pango]", 0) == 0) busy = true;
        }
        if (!busy || ec) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Release() {
    static bool released = false;
    if (released) return;
    released = true;
    WaitForPangoThreads();
    ReleaseTextObjects();
    // Once Pango has loaded fonts, cairo and fontconfig may still hold some
    // of them for it at exit, and their resets refuse to run then (an
    // assertion): they are reset only in a process that drew no report text.
    // What fontconfig then keeps is named in the tests' leak suppressions.
    if (!PangoUsed()) {
        cairo_debug_reset_static_data();
        FcFini();
    }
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

namespace {

// Measures are taken with unhinted metrics in page units, so they do not
// depend on the context they were taken on.
double Measure(char what, cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap) {
    auto& measured = Measured();
    std::string key = MeasureKey(what, text, font, width, wrap);
    if (auto it = measured.find(key); it != measured.end()) return it->second;
    PangoLayout* layout = Prepare(cr, text, font, width, wrap);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    double value = static_cast<double>(what == 'h' ? h : w) / PANGO_SCALE;
    if (measured.size() > 20000) measured.clear();
    measured.emplace(std::move(key), value);
    return value;
}

}  // namespace

double TextHeight(cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap) {
    return Measure('h', cr, text, font, width, wrap);
}

double TextWidth(cairo_t* cr, std::string_view text, const TReportFont& font) {
    return Measure('w', cr, text, font, -1, TWrap::None);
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

TTextSession::TTextSession() { ++SessionDepth(); }

TTextSession::~TTextSession() {
    if (--SessionDepth() == 0) Measured().clear();
}

cairo_t* MeasuringContext() {
    Measuring& m = MeasuringStorage();
    if (!m.cr) {
        EnsureFontCachesReleasedAtExit();
        m.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        m.cr = cairo_create(m.surface);
    }
    return m.cr;
}

void ReleaseFontCaches() { Release(); }

void EnsureFontCachesReleasedAtExit() {
    static const bool registered = [] {
        std::atexit(Release);
        return true;
    }();
    (void)registered;
}

}  // namespace reports
