// Text onto pixels as filled outlines; onto a page, in both forms.
#include "platform/reports/RasterText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/reports/PreparedPages.h"

namespace reports {

namespace {

bool OntoPixels(cairo_t* cr) { return IsRasterSurface(cairo_get_group_target(cr)); }

// What a page keeps of a text for its pictures: the glyph runs and the lines
// (underlines, strike-throughs) that Pango's renderer would draw, where it
// would draw them, and the source and clip they are drawn with; or, for
// cairo's own text, its outlines.
struct RasterForm {
    struct Run {
        PangoFont* font;
        PangoGlyphString* glyphs;
        int x, y;  // Pango units from the origin
    };
    struct Line {
        int x, y, width, height;
        bool error;  // a wavy error underline
    };
    std::vector<Run> runs;
    std::vector<Line> lines;
    cairo_path_t* outlines = nullptr;
    double x0 = 0, y0 = 0;  // the origin, in the text's user space
    cairo_pattern_t* source = nullptr;
    bool clipped = false;
    TBox clip;  // in the text's user space

    RasterForm() = default;
    RasterForm(const RasterForm&) = delete;
    RasterForm& operator=(const RasterForm&) = delete;
    ~RasterForm() {
        for (Run& run : runs) {
            g_object_unref(run.font);
            pango_glyph_string_free(run.glyphs);
        }
        if (outlines) cairo_path_destroy(outlines);
        if (source) cairo_pattern_destroy(source);
    }

    // The origin, source and clip of a text about to be drawn on cr.
    void Take(cairo_t* cr, const TTextClip* textClip) {
        if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
        source = cairo_pattern_reference(cairo_get_source(cr));
        if (!textClip) return;
        // The clip's corners through the page to the text's user space.
        cairo_matrix_t toText;
        cairo_get_matrix(cr, &toText);
        if (cairo_matrix_invert(&toText) != CAIRO_STATUS_SUCCESS) return;
        double xs[2] = {textClip->box.x, textClip->box.x + textClip->box.w};
        double ys[2] = {textClip->box.y, textClip->box.y + textClip->box.h};
        for (int i = 0; i < 2; ++i) {
            cairo_matrix_transform_point(&textClip->matrix, &xs[i], &ys[i]);
            cairo_matrix_transform_point(&toText, &xs[i], &ys[i]);
        }
        clip = {std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::abs(xs[1] - xs[0]), std::abs(ys[1] - ys[0])};
        clipped = true;
    }

    // Fills the outlines on cr (a picture's context at the text's matrix).
    void Draw(cairo_t* cr) const {
        cairo_save(cr);
        if (clipped) {
            cairo_rectangle(cr, clip.x, clip.y, clip.w, clip.h);
            cairo_clip(cr);
        }
        cairo_set_source(cr, source);
        cairo_new_path(cr);
        for (const Run& run : runs) {
            cairo_move_to(cr, x0 + static_cast<double>(run.x) / PANGO_SCALE,
                          y0 + static_cast<double>(run.y) / PANGO_SCALE);
            pango_cairo_glyph_string_path(cr, run.font, run.glyphs);
        }
        for (const Line& line : lines) {
            const double x = x0 + static_cast<double>(line.x) / PANGO_SCALE;
            const double y = y0 + static_cast<double>(line.y) / PANGO_SCALE;
            const double width = static_cast<double>(line.width) / PANGO_SCALE;
            const double height = static_cast<double>(line.height) / PANGO_SCALE;
            if (line.error) pango_cairo_error_underline_path(cr, x, y, width, height);
            else cairo_rectangle(cr, x, y, width, height);
        }
        if (outlines) cairo_append_path(cr, outlines);
        cairo_fill(cr);
        cairo_restore(cr);
    }
};

// A Pango renderer that draws nothing and keeps what it is asked to draw,
// placed by Pango's own rendering of layouts and lines.
struct CaptureRenderer {
    PangoRenderer parent;
    RasterForm* into;
};

CaptureRenderer* Capturing(PangoRenderer* renderer) { return reinterpret_cast<CaptureRenderer*>(renderer); }

void CaptureGlyphs(PangoRenderer* renderer, PangoFont* font, PangoGlyphString* glyphs, int x, int y) {
    Capturing(renderer)->into->runs.push_back(
        {static_cast<PangoFont*>(g_object_ref(font)), pango_glyph_string_copy(glyphs), x, y});
}

void CaptureRectangle(PangoRenderer* renderer, PangoRenderPart, int x, int y, int width, int height) {
    Capturing(renderer)->into->lines.push_back({x, y, width, height, false});
}

void CaptureErrorUnderline(PangoRenderer* renderer, int x, int y, int width, int height) {
    Capturing(renderer)->into->lines.push_back({x, y, width, height, true});
}

void InitCaptureClass(gpointer klass, gpointer) {
    auto* renderer = static_cast<PangoRendererClass*>(klass);
    renderer->draw_glyphs = CaptureGlyphs;
    renderer->draw_rectangle = CaptureRectangle;
    renderer->draw_error_underline = CaptureErrorUnderline;
}

// One renderer for the process, made the first time (text is drawn on the
// user-interface thread only).
PangoRenderer* Capture(RasterForm& into) {
    static CaptureRenderer* renderer = [] {
        const GType type = g_type_register_static_simple(
            PANGO_TYPE_RENDERER, g_intern_static_string("KelvoRasterTextCapture"), sizeof(PangoRendererClass),
            InitCaptureClass, sizeof(CaptureRenderer), nullptr, GTypeFlags(0));
        return static_cast<CaptureRenderer*>(g_object_new(type, nullptr));
    }();
    renderer->into = &into;
    return &renderer->parent;
}

// Draws with `show` on a vector surface; on pixels fills what `outline`
// adds to the path; on a page both, `capture` taking the raster form.
template <class Show, class Outline, class Capture>
void Draw(cairo_t* cr, const TTextClip* clip, Show&& show, Outline&& outline, Capture&& capture) {
    if (OntoPixels(cr)) {
        outline(cr);
        cairo_fill(cr);
        return;
    }
    auto form = std::make_shared<RasterForm>();
    const bool page = DrawPageText(
        cr,
        [&](cairo_t* page) {
            form->Take(page, clip);
            capture(page, *form);
            show(page);
        },
        [form](cairo_t* picture) { form->Draw(picture); });
    if (!page) show(cr);
}

}  // namespace

void ShowLayout(cairo_t* cr, PangoLayout* layout, const TTextClip* clip) {
    Draw(
        cr, clip, [&](cairo_t* c) { pango_cairo_show_layout(c, layout); },
        [&](cairo_t* c) { pango_cairo_layout_path(c, layout); },
        [&](cairo_t*, RasterForm& form) { pango_renderer_draw_layout(Capture(form), layout, 0, 0); });
}

void ShowLayoutLine(cairo_t* cr, PangoLayoutLine* line, const TTextClip* clip) {
    Draw(
        cr, clip, [&](cairo_t* c) { pango_cairo_show_layout_line(c, line); },
        [&](cairo_t* c) { pango_cairo_layout_line_path(c, line); },
        [&](cairo_t*, RasterForm& form) { pango_renderer_draw_layout_line(Capture(form), line, 0, 0); });
}

void ShowText(cairo_t* cr, const char* utf8) {
    Draw(
        cr, nullptr, [&](cairo_t* c) { cairo_show_text(c, utf8); }, [&](cairo_t* c) { cairo_text_path(c, utf8); },
        [&](cairo_t* c, RasterForm& form) {
            // The outlines from the origin, then the origin again for the text.
            cairo_new_path(c);
            cairo_move_to(c, form.x0, form.y0);
            cairo_text_path(c, utf8);
            form.outlines = cairo_copy_path(c);
            cairo_new_path(c);
            cairo_move_to(c, form.x0, form.y0);
        });
}

}  // namespace reports
