// Text onto pixels from pictures of its glyphs made where the glyphs stand;
// onto a page, in both forms.
#include "platform/text/RasterText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/KeptLayout.h"
#include "platform/text/PageText.h"

namespace text {

namespace {

bool OntoPixels(cairo_t* cr) { return IsRasterSurface(cairo_get_group_target(cr)); }

TGlyphRunCount& RunCount() {
    static TGlyphRunCount count;
    return count;
}

// What a text is drawn from onto pixels: the glyph runs and the lines
// (underlines, strike-throughs) that Pango's renderer would draw, where it
// would draw them, and the source and clip they are drawn with; or, for
// cairo's own text, its outlines. Made each time the text is drawn there.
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
        RunCount().held -= static_cast<long>(runs.size());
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

    // Draws the text on cr (a picture's context at the text's matrix).
    void Draw(cairo_t* cr) const;
};

// Glyphs onto pixels from pictures of them. Filling a text's outlines costs
// some thirty times what cairo's own glyph pictures do, so each glyph's
// outline is filled once per size and per place inside a pixel across (a
// quarter of a pixel apart), kept, and the pictures of a text's glyphs are
// added into one mask for it: a glyph stands within an eighth of a pixel of
// its place across. Down, its baseline lies on the top edge of the pixel
// row its place falls in, as poppler puts it: a stroke along the baseline
// or across a letter, thinner than a pixel, then darkens one row, where
// standing a fraction of a row lower it was two faint rows, the lower one
// below the baseline (at 96 per inch the foot of an "L" read as an "I", and
// in black and white a "c" standing on the baseline took a cedilla's tail).
constexpr int kPhases = 4;
constexpr size_t kKeptGlyphs = 16384;

struct GlyphKey {
    cairo_scaled_font_t* font;
    unsigned long glyph;
    double sx, sy;  // the device scale
    int px;         // the place inside the pixel across, in quarters
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        size_t h = std::hash<const void*>()(k.font);
        for (size_t part : {std::hash<unsigned long>()(k.glyph), std::hash<double>()(k.sx), std::hash<double>()(k.sy),
                            static_cast<size_t>(k.px)})
            h = h * 1000003u ^ part;
        return h;
    }
};

// A glyph's coverage and where its picture's top left lies from the whole
// pixel its origin falls in.
struct GlyphPicture {
    cairo_surface_t* coverage = nullptr;  // A8; none for a glyph without ink
    int left = 0, top = 0;
};

struct GlyphPictures {
    std::unordered_map<GlyphKey, GlyphPicture, GlyphKeyHash> kept;
    void Clear() {
        for (auto& [key, picture] : kept) {
            if (picture.coverage) cairo_surface_destroy(picture.coverage);
            cairo_scaled_font_destroy(key.font);
        }
        kept.clear();
    }
};

// Made at the first picture and never destroyed: the release at exit empties
// it before the font caches are reset (ReleaseGlyphPictures), which makes
// none where there is none.
constinit GlyphPictures* keptGlyphs = nullptr;
GlyphPictures& KeptGlyphs() {
    if (!keptGlyphs) keptGlyphs = new GlyphPictures();
    return *keptGlyphs;
}

const GlyphPicture& PictureOf(const GlyphKey& key) {
    GlyphPictures& pictures = KeptGlyphs();
    if (auto found = pictures.kept.find(key); found != pictures.kept.end()) return found->second;
    GlyphPicture picture;
    cairo_glyph_t glyph{key.glyph, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(key.font, &glyph, 1, &extents);
    if (extents.width > 0 && extents.height > 0) {
        const double dx = static_cast<double>(key.px) / kPhases;
        picture.left = static_cast<int>(std::floor(dx + extents.x_bearing * key.sx)) - 1;
        picture.top = static_cast<int>(std::floor(extents.y_bearing * key.sy)) - 1;
        const int right = static_cast<int>(std::ceil(dx + (extents.x_bearing + extents.width) * key.sx)) + 1;
        const int bottom = static_cast<int>(std::ceil((extents.y_bearing + extents.height) * key.sy)) + 1;
        picture.coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, right - picture.left, bottom - picture.top);
        cairo_t* cr = cairo_create(picture.coverage);
        cairo_translate(cr, dx - picture.left, -picture.top);
        cairo_scale(cr, key.sx, key.sy);
        cairo_set_scaled_font(cr, key.font);
        cairo_glyph_path(cr, &glyph, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(picture.coverage);
    }
    cairo_scaled_font_reference(key.font);
    return pictures.kept.emplace(key, picture).first->second;
}

// A glyph put at a whole pixel of the text's mask.
struct PlacedGlyph {
    const GlyphPicture* picture;
    int x, y;  // the whole pixel of the glyph's origin, on the device
};

// A glyph of a font at its origin in user space.
struct UserGlyph {
    cairo_scaled_font_t* font;
    unsigned long index;
    double x, y;
};

// The glyphs of the runs where Pango's renderer puts them; false for a run
// with a character no font has (Pango draws a box for it) or a font that is
// not cairo's.
bool GlyphsOfRuns(const std::vector<RasterForm::Run>& runs, double x0, double y0, std::vector<UserGlyph>& glyphs) {
    for (const RasterForm::Run& run : runs) {
        cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run.font));
        if (font == nullptr) return false;
        const double baseX = x0 + static_cast<double>(run.x) / PANGO_SCALE;
        const double baseY = y0 + static_cast<double>(run.y) / PANGO_SCALE;
        int advance = 0;  // Pango units along the run, added up as Pango's renderer does
        for (int i = 0; i < run.glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& info = run.glyphs->glyphs[i];
            const int at = advance;
            advance += info.geometry.width;
            if (info.glyph == PANGO_GLYPH_EMPTY) continue;
            if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) return false;
            glyphs.push_back({font, info.glyph, baseX + static_cast<double>(at + info.geometry.x_offset) / PANGO_SCALE,
                              baseY + static_cast<double>(info.geometry.y_offset) / PANGO_SCALE});
        }
    }
    return true;
}

// The glyphs onto cr, which draws on pixels at an upright scale: their
// pictures at their places added into one mask, through which cr's source
// paints. False, drawing nothing, at any other matrix.
bool DrawGlyphPictures(cairo_t* cr, const std::vector<UserGlyph>& glyphs) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    // Let go of the kept pictures before the text, never while it holds some
    // of them: one text of many glyphs may take the store past its size.
    if (KeptGlyphs().kept.size() >= kKeptGlyphs) KeptGlyphs().Clear();
    std::vector<PlacedGlyph> placed;
    placed.reserve(glyphs.size());
    int left = std::numeric_limits<int>::max(), top = left, right = std::numeric_limits<int>::min(), bottom = right;
    for (const UserGlyph& glyph : glyphs) {
        const double dx = m.xx * glyph.x + m.x0, dy = m.yy * glyph.y + m.y0;
        int ix = static_cast<int>(std::floor(dx));
        const int iy = static_cast<int>(std::floor(dy));
        int px = static_cast<int>(std::lround((dx - ix) * kPhases));
        if (px == kPhases) ++ix, px = 0;
        const GlyphPicture& picture = PictureOf({glyph.font, glyph.index, m.xx, m.yy, px});
        if (!picture.coverage) continue;
        placed.push_back({&picture, ix, iy});
        left = std::min(left, ix + picture.left);
        top = std::min(top, iy + picture.top);
        right = std::max(right, ix + picture.left + cairo_image_surface_get_width(picture.coverage));
        bottom = std::max(bottom, iy + picture.top + cairo_image_surface_get_height(picture.coverage));
    }
    if (placed.empty()) return true;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, right - left, bottom - top);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return false;
    }
    unsigned char* to = cairo_image_surface_get_data(mask);
    const int toStride = cairo_image_surface_get_stride(mask);
    for (const PlacedGlyph& g : placed) {
        cairo_surface_t* from = g.picture->coverage;
        const unsigned char* data = cairo_image_surface_get_data(from);
        const int stride = cairo_image_surface_get_stride(from), w = cairo_image_surface_get_width(from);
        const int h = cairo_image_surface_get_height(from);
        const int ox = g.x + g.picture->left - left, oy = g.y + g.picture->top - top;
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
            unsigned char* into = to + static_cast<ptrdiff_t>(oy + y) * toStride + ox;
            for (int x = 0; x < w; ++x) into[x] = static_cast<unsigned char>(std::min(255, into[x] + row[x]));
        }
    }
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask, left, top);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
    return true;
}

void RasterForm::Draw(cairo_t* cr) const {
    cairo_save(cr);
    if (clipped) {
        cairo_rectangle(cr, clip.x, clip.y, clip.w, clip.h);
        cairo_clip(cr);
    }
    cairo_set_source(cr, source);
    cairo_new_path(cr);
    std::vector<UserGlyph> glyphs;
    if (!GlyphsOfRuns(runs, x0, y0, glyphs) || !DrawGlyphPictures(cr, glyphs)) {
        // The outlines themselves.
        for (const Run& run : runs) {
            cairo_move_to(cr, x0 + static_cast<double>(run.x) / PANGO_SCALE,
                          y0 + static_cast<double>(run.y) / PANGO_SCALE);
            pango_cairo_glyph_string_path(cr, run.font, run.glyphs);
        }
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
    ++RunCount().made;
    ++RunCount().held;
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

// What a page keeps of a text for its pictures: where the text stands, its
// source and its clip, as RasterForm::Take takes them, and what makes its
// raster form again each time the page is drawn onto pixels.
class PageText : public TKeptText {
public:
    PageText(cairo_t* page, const TTextClip* clip) {
        RasterForm taken;
        taken.Take(page, clip);
        x0_ = taken.x0;
        y0_ = taken.y0;
        source_ = SharedSource(taken.source);
        taken.source = nullptr;
        if (taken.clipped) clip_ = std::make_unique<const TBox>(taken.clip);
    }
    ~PageText() override { cairo_pattern_destroy(source_); }
    PageText(const PageText&) = delete;
    PageText& operator=(const PageText&) = delete;

    void Draw(cairo_t* cr) const override {
        RasterForm form;
        form.x0 = x0_;
        form.y0 = y0_;
        form.source = cairo_pattern_reference(source_);
        form.clipped = clip_ != nullptr;
        if (clip_) form.clip = *clip_;
        Make(form);
        form.Draw(cr);
    }

    // Lets go of the source kept for the next text.
    static void ReleaseSource() { SharedSource(nullptr); }

protected:
    // Adds the text's glyph runs and lines, or its outlines, to the form.
    virtual void Make(RasterForm& form) const = 0;

private:
    // The source of the text before, when it is the same solid colour as
    // this one (texts mostly are, and each is given a pattern of its own):
    // the source is the caller's reference, the result one of its own.
    static cairo_pattern_t* SharedSource(cairo_pattern_t* source) {
        static cairo_pattern_t* last = nullptr;
        double r = 0, g = 0, b = 0, a = 0, lr = 0, lg = 0, lb = 0, la = 0;
        if (source && last && cairo_pattern_get_rgba(source, &r, &g, &b, &a) == CAIRO_STATUS_SUCCESS &&
            cairo_pattern_get_rgba(last, &lr, &lg, &lb, &la) == CAIRO_STATUS_SUCCESS && r == lr && g == lg &&
            b == lb && a == la) {
            cairo_pattern_destroy(source);
            return cairo_pattern_reference(last);
        }
        if (last) cairo_pattern_destroy(last);
        last = source && cairo_pattern_get_type(source) == CAIRO_PATTERN_TYPE_SOLID ? cairo_pattern_reference(source)
                                                                                    : nullptr;
        return source;
    }

    double x0_, y0_;
    cairo_pattern_t* source_;
    std::unique_ptr<const TBox> clip_;  // in the text's user space; none: not clipped
};

// A text of a Pango layout, laid out again.
class PageLayoutText : public PageText {
public:
    PageLayoutText(cairo_t* page, const TTextClip* clip, PangoLayout* layout)
        : PageText(page, clip), layout_(layout) {
        layout_.Hold(layout);
    }
    void LetGo() override { layout_.LetGo(); }

protected:
    void Make(RasterForm& form) const override {
        pango_renderer_draw_layout(Capture(form), layout_.LaidOut(), 0, 0);
    }

private:
    TKeptLayout layout_;
};

// A line of a Pango layout, laid out again; the lines of one layout drawn one
// after the other share what is kept of it.
class PageLineText : public PageText {
public:
    PageLineText(cairo_t* page, const TTextClip* clip, PangoLayoutLine* line)
        : PageText(page, clip), layout_(TKeptLayout::Shared(line->layout)), line_(TKeptLayout::IndexOf(line)) {
        layout_->Hold(line->layout);
    }
    void LetGo() override { layout_->LetGo(); }

protected:
    void Make(RasterForm& form) const override {
        if (PangoLayoutLine* line = pango_layout_get_line_readonly(layout_->LaidOut(), line_))
            pango_renderer_draw_layout_line(Capture(form), line, 0, 0);
    }

private:
    std::shared_ptr<const TKeptLayout> layout_;
    int line_;
};

// cairo's own text, in the font of the page's context.
class PageCairoText : public PageText {
public:
    PageCairoText(cairo_t* page, const char* utf8)
        : PageText(page, nullptr), font_(cairo_scaled_font_reference(cairo_get_scaled_font(page))), utf8_(utf8) {
        cairo_get_matrix(page, &matrix_);
    }
    ~PageCairoText() override { cairo_scaled_font_destroy(font_); }

protected:
    // The outlines from the origin, as the page's context would make them:
    // at its matrix, in its font.
    void Make(RasterForm& form) const override {
        cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
        cairo_t* c = cairo_create(scratch);
        cairo_set_matrix(c, &matrix_);
        cairo_set_scaled_font(c, font_);
        cairo_move_to(c, form.x0, form.y0);
        cairo_text_path(c, utf8_.c_str());
        form.outlines = cairo_copy_path(c);
        cairo_destroy(c);
        cairo_surface_destroy(scratch);
    }

private:
    cairo_scaled_font_t* font_;
    cairo_matrix_t matrix_;
    std::string utf8_;
};

// Draws with `show` on a vector surface; on pixels the raster form that
// `capture` takes; on a page both, the page keeping what `keep` makes.
template <class Show, class Capture, class Keep>
void Draw(cairo_t* cr, Show&& show, Capture&& capture, Keep&& keep) {
    if (OntoPixels(cr)) {
        RasterForm form;
        form.Take(cr, nullptr);
        capture(cr, form);
        form.Draw(cr);
        return;
    }
    if (!DrawPageText(cr, show, keep)) show(cr);
}

}  // namespace

void ReleaseGlyphPictures() {
    if (keptGlyphs) keptGlyphs->Clear();
    TKeptLayout::Release();
    PageText::ReleaseSource();
}

TGlyphRunCount GlyphRuns() { return RunCount(); }

void ShowLayout(cairo_t* cr, PangoLayout* layout, const TTextClip* clip) {
    Draw(
        cr, [&](cairo_t* c) { pango_cairo_show_layout(c, layout); },
        [&](cairo_t*, RasterForm& form) { pango_renderer_draw_layout(Capture(form), layout, 0, 0); },
        [&](cairo_t* page) { return std::make_unique<PageLayoutText>(page, clip, layout); });
}

void ShowLayoutLine(cairo_t* cr, PangoLayoutLine* line, const TTextClip* clip) {
    Draw(
        cr, [&](cairo_t* c) { pango_cairo_show_layout_line(c, line); },
        [&](cairo_t*, RasterForm& form) { pango_renderer_draw_layout_line(Capture(form), line, 0, 0); },
        [&](cairo_t* page) { return std::make_unique<PageLineText>(page, clip, line); });
}

void ShowText(cairo_t* cr, const char* utf8) {
    if (OntoPixels(cr)) {
        // The glyphs of cr's font from the current point, as cairo_show_text
        // lays them out.
        double x = 0, y = 0;
        if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x, &y);
        cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
        cairo_glyph_t* laid = nullptr;
        int count = 0;
        std::vector<UserGlyph> glyphs;
        if (cairo_scaled_font_text_to_glyphs(font, x, y, utf8, -1, &laid, &count, nullptr, nullptr, nullptr) !=
            CAIRO_STATUS_SUCCESS)
            count = 0;
        for (int i = 0; i < count; ++i) glyphs.push_back({font, laid[i].index, laid[i].x, laid[i].y});
        if (!DrawGlyphPictures(cr, glyphs)) {
            cairo_text_path(cr, utf8);
            cairo_fill(cr);
        }
        // The point past the text, where cairo_show_text leaves it.
        if (count > 0) {
            cairo_text_extents_t last;
            cairo_glyph_extents(cr, &laid[count - 1], 1, &last);
            cairo_move_to(cr, laid[count - 1].x + last.x_advance, laid[count - 1].y + last.y_advance);
        }
        cairo_glyph_free(laid);
        return;
    }
    const auto show = [&](cairo_t* c) { cairo_show_text(c, utf8); };
    if (!DrawPageText(cr, show, [&](cairo_t* page) { return std::make_unique<PageCairoText>(page, utf8); }))
        show(cr);
}

}  // namespace text
