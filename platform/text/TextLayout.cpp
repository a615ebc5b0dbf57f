// Report text through Pango on cairo.
#include "platform/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LibraryLifetime.h"
#include "platform/rtl/Utf8.h"
#include "platform/text/RasterText.h"


namespace text {

namespace {

// Pango lays a text out for a context, and what a context lays out depends
// on the cairo context it was last set up for: the matrix (a text drawn in
// other units is laid out at that scale) and the font options of the target
// surface (an image surface's differ from a PDF's or a recording's). So each
// kind of target gets a Pango context of its own, set up once for it, and
// a layout made for one kind is only ever drawn on that kind. Everything runs
// on the user-interface thread.
struct Target {
    cairo_matrix_t matrix{};  // without its translation, which Pango ignores
    cairo_font_options_t* options = nullptr;
    PangoContext* context = nullptr;
    // For texts laid out once (in pieces, or too long to keep): one layout
    // per target, reused, as making a layout per text would cost more than
    // laying the text out.
    PangoLayout* scratch = nullptr;
    TReportFont scratchFont;
    bool scratchDescribed = false;
};

// A report font as Pango takes it.
struct Style {
    TReportFont font;
    PangoFontDescription* description = nullptr;
    PangoAttrList* attributes = nullptr;
};

// A text laid out for a target, kept for the next time the same text is
// measured or drawn in the same font, box width, wrap and alignment: labels
// and column titles come on every page and every slip, and a text is
// measured before it is drawn.
struct Kept {
    std::string key;
    PangoLayout* layout = nullptr;
    size_t textBytes = 0;
    // Its extents (Pango units), which Pango would add up anew at each asking.
    PangoRectangle ink{}, logical{};
};

// At most this many layouts (and this much text in them) are kept, the
// least recently used let go first; only texts up to kKeptTextBytes long are
// kept at all.
constexpr size_t kKeptLayouts = 2048;
constexpr size_t kKeptBytes = 256 * 1024;
constexpr size_t kKeptTextBytes = 1024;
// Kinds of target at once; one more lets every layout go.
constexpr size_t kTargets = 8;
// Fonts at once; one more forgets the fonts (layouts keep what they use).
constexpr size_t kStyles = 64;

struct Shared {
    PangoFontMap* fontMap = nullptr;
    std::vector<Target> targets;
    cairo_font_options_t* probe = nullptr;  // the options of the target at hand
    std::vector<Style> styles;
    std::list<Kept> kept;  // most recently used first
    std::unordered_map<std::string_view, std::list<Kept>::iterator> keptByKey;
    size_t keptBytes = 0;
};

// Made at the first text work and never destroyed, as Measured() below: the
// release at exit empties it whatever order the exit handlers run in. The
// releases make neither where there is none: a library that laid no text
// out and is unloaded leaves nothing behind.
constinit Shared* sharedState = nullptr;
Shared& Storage() {
    if (!sharedState) sharedState = new Shared();
    return *sharedState;
}

bool& PangoUsedFlag() {
    static bool used = false;
    return used;
}
bool PangoUsed() { return PangoUsedFlag(); }

Shared& State() {
    Shared& shared = Storage();
    if (!shared.fontMap) {
        PangoUsedFlag() = true;
        EnsureFontCachesReleasedAtExit();
        shared.fontMap = pango_cairo_font_map_new();
        shared.probe = cairo_font_options_create();
    }
    return shared;
}

// Heights and widths already measured: a stretching text is measured for its
// band and again when it prints, and the same captions come on every page.
// Made once and never destroyed, so that the release at exit can still
// empty it whatever order the exit handlers run in.
constinit std::unordered_map<std::string, double>* measures = nullptr;
std::unordered_map<std::string, double>& Measured() {
    if (!measures) measures = new std::unordered_map<std::string, double>();
    return *measures;
}
void ForgetMeasures() {
    if (measures) measures->clear();
}

// Appends the bytes of a number to a key: exact, and cheaper than its text.
template <class Number>
void AppendBytes(std::string& key, Number n) {
    char bytes[sizeof n];
    std::memcpy(bytes, &n, sizeof n);
    key.append(bytes, sizeof n);
}

// What tells one report font from another in a key.
void AppendFont(std::string& key, const TReportFont& font) {
    AppendBytes(key, font.name.size());
    key += font.name;
    AppendBytes(key, font.size);
    key += char(font.bold | font.italic << 1 | font.underline << 2);
}

std::string MeasureKey(char what, std::string_view text, const TReportFont& font, double width, TWrap wrap) {
    std::string key;
    key.reserve(text.size() + font.name.size() + 24);
    key += what;
    AppendFont(key, font);
    AppendBytes(key, width);
    key += char('0' + int(wrap));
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

// Lets go of the fonts described (a layout keeps what it uses).
void ForgetStyles(Shared& shared) {
    for (Style& style : shared.styles) {
        pango_font_description_free(style.description);
        pango_attr_list_unref(style.attributes);
    }
    shared.styles.clear();
}

// Lets go of every layout, target and font kept, and of the glyph pictures;
// the font map stays.
void ReleaseLayouts() {
    ReleaseGlyphPictures();
    ForgetMeasures();
    if (!sharedState) return;
    Shared& shared = *sharedState;
    shared.keptByKey.clear();
    for (Kept& k : shared.kept) g_object_unref(k.layout);
    shared.kept.clear();
    shared.keptBytes = 0;
    for (Target& t : shared.targets) {
        if (t.scratch) g_object_unref(t.scratch);
        if (t.context) g_object_unref(t.context);
        if (t.options) cairo_font_options_destroy(t.options);
    }
    shared.targets.clear();
    ForgetStyles(shared);
}

void ReleaseTextObjects() {
    ReleaseLayouts();
    if (sharedState) {
        Shared& shared = *sharedState;
        if (shared.probe) cairo_font_options_destroy(shared.probe);
        if (shared.fontMap) g_object_unref(shared.fontMap);
        shared = Shared{};
    }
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

std::size_t& BytesLaidOut() {
    static std::size_t bytes = 0;
    return bytes;
}

// The target that cr draws on, set up the first time it is seen.
Target& TargetOf(cairo_t* cr) {
    Shared& shared = State();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_surface_get_font_options(cairo_get_target(cr), shared.probe);
    for (Target& t : shared.targets)
        if (t.matrix.xx == m.xx && t.matrix.yx == m.yx && t.matrix.xy == m.xy && t.matrix.yy == m.yy &&
            cairo_font_options_equal(t.options, shared.probe))
            return t;
    if (shared.targets.size() >= kTargets) ReleaseLayouts();
    Target t;
    t.matrix = m;
    t.matrix.x0 = t.matrix.y0 = 0;
    t.options = cairo_font_options_copy(shared.probe);
    t.context = pango_font_map_create_context(shared.fontMap);
    pango_cairo_context_set_resolution(t.context, 72.0);
    // Unhinted metrics: a text measures the same at every scale, so the
    // PDF, the pictures and the preview break lines at the same places.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(t.context, options);
    cairo_font_options_destroy(options);
    // Pango would round each glyph's position to a whole unit of the page
    // (a point), which opens gaps inside words once a page is drawn at
    // screen resolution ("Al íquota"); unrounded, the glyphs stand where the
    // font's unhinted advances put them, in the PDF and the pictures alike.
    pango_context_set_round_glyph_positions(t.context, FALSE);
    pango_cairo_update_context(cr, t.context);
    t.scratch = pango_layout_new(t.context);
    shared.targets.push_back(t);
    return shared.targets.back();
}

const Style& StyleOf(const TReportFont& font) {
    Shared& shared = State();
    for (const Style& style : shared.styles)
        if (style.font == font) return style;
    if (shared.styles.size() >= kStyles) ForgetStyles(shared);
    Style style;
    style.font = font;
    style.description = pango_font_description_new();
    std::string family = FontFamilyFor(font.name);
    pango_font_description_set_family(style.description, family.c_str());
    pango_font_description_set_size(style.description, static_cast<gint>(font.size * PANGO_SCALE));
    pango_font_description_set_weight(style.description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(style.description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    style.attributes = pango_attr_list_new();
    // A word broken across lines is broken as the text has it: Pango
    // would otherwise add a hyphen the data does not hold ("redu-zida").
    pango_attr_list_insert(style.attributes, pango_attr_insert_hyphens_new(FALSE));
    if (font.underline) pango_attr_list_insert(style.attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    shared.styles.push_back(style);
    return shared.styles.back();
}

void SetFont(PangoLayout* layout, const Style& style) {
    pango_layout_set_font_description(layout, style.description);
    pango_layout_set_attributes(layout, style.attributes);
}

// Sets a layout up for the text: its width (-1: no wrap) and wrap, and its
// alignment.
void SetText(PangoLayout* layout, std::string_view text, int width, TWrap wrap, PangoAlignment align) {
    BytesLaidOut() += text.size();
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_width(layout, width);
    if (width >= 0) pango_layout_set_wrap(layout, wrap == TWrap::Word ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_CHAR);
    pango_layout_set_alignment(layout, align);
}

// The layout width of a box (Pango units; -1 when the text does not wrap).
int LayoutWidth(double width, TWrap wrap) {
    return wrap == TWrap::None || width <= 0 ? -1 : static_cast<int>(width * PANGO_SCALE);
}

// The target's scratch layout holding the text (left-aligned), for texts
// laid out once.
PangoLayout* Prepare(cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap) {
    Target& target = TargetOf(cr);
    if (!target.scratchDescribed || !(target.scratchFont == font)) {
        SetFont(target.scratch, StyleOf(font));
        target.scratchFont = font;
        target.scratchDescribed = true;
    }
    SetText(target.scratch, text, LayoutWidth(width, wrap), wrap, PANGO_ALIGN_LEFT);
    return target.scratch;
}

// A text laid out, with its size and ink extents in Pango units.
struct LaidOutText {
    PangoLayout* layout;
    int width, height;
    PangoRectangle ink;
};

// The text laid out for cr's target, kept for the next use (a text longer
// than kKeptTextBytes is laid out in the scratch layout instead).
LaidOutText LaidOut(cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap,
                    PangoAlignment align) {
    if (text.size() > kKeptTextBytes) {
        PangoLayout* layout = Prepare(cr, text, font, width, wrap);
        pango_layout_set_alignment(layout, align);
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout, &ink, &logical);
        return {layout, logical.width, logical.height, ink};
    }
    Shared& shared = State();
    Target& target = TargetOf(cr);
    const int layoutWidth = LayoutWidth(width, wrap);
    std::string key;
    key.reserve(text.size() + font.name.size() + 24);
    key += static_cast<char>(&target - shared.targets.data());
    AppendFont(key, font);
    AppendBytes(key, layoutWidth);
    key += char(layoutWidth >= 0 ? int(wrap) : 0);
    key += char(align);
    key.append(text);
    if (auto found = shared.keptByKey.find(key); found != shared.keptByKey.end()) {
        shared.kept.splice(shared.kept.begin(), shared.kept, found->second);
        const Kept& kept = *found->second;
        return {kept.layout, kept.logical.width, kept.logical.height, kept.ink};
    }
    // The least recently used layout makes room, and is laid out again for
    // this text when it belongs to the same target.
    PangoLayout* layout = nullptr;
    while (!shared.kept.empty() &&
           (shared.kept.size() >= kKeptLayouts || shared.keptBytes + text.size() > kKeptBytes)) {
        Kept& oldest = shared.kept.back();
        shared.keptByKey.erase(oldest.key);
        shared.keptBytes -= oldest.textBytes;
        if (!layout && pango_layout_get_context(oldest.layout) == target.context) layout = oldest.layout;
        else g_object_unref(oldest.layout);
        shared.kept.pop_back();
    }
    if (!layout) layout = pango_layout_new(target.context);
    SetFont(layout, StyleOf(font));
    SetText(layout, text, layoutWidth, wrap, align);
    Kept kept{std::move(key), layout, text.size()};
    pango_layout_get_extents(layout, &kept.ink, &kept.logical);
    shared.kept.push_front(std::move(kept));
    shared.keptBytes += text.size();
    shared.keptByKey.emplace(shared.kept.front().key, shared.kept.begin());
    const Kept& front = shared.kept.front();
    return {layout, front.logical.width, front.logical.height, front.ink};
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

// Texts of a few kilobytes in a few paragraphs are laid out whole, as one
// Pango layout. Longer ones go to Pango a paragraph at a time, and a long
// paragraph a piece at a time: Pango's line breaking takes time that grows
// with the square of the lines it holds, and memory that grows with the text.
constexpr size_t kWholeTextBytes = 4096;
constexpr int kWholeTextParagraphs = 32;
constexpr size_t kPieceBytes = 4096;
// The narrowest advance a character is taken to have, in ems: no more of an
// unwrapped line than this many characters per em of its room is laid out.
constexpr double kNarrowestAdvanceEm = 0.05;

// Calls take(paragraph) for each paragraph of the text as Pango ends them
// (at LF, CR, CR LF and U+2029) until it returns false. An empty text is one
// empty paragraph, as a trailing line break ends with one.
template <class Take>
void ForEachParagraph(std::string_view text, Take&& take) {
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        size_t breakLength = 0;
        if (text[i] == '\n') breakLength = 1;
        else if (text[i] == '\r') breakLength = i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        else if (text.compare(i, 3, "\xE2\x80\xA9") == 0) breakLength = 3;
        if (breakLength == 0) {
            ++i;
            continue;
        }
        if (!take(text.substr(start, i - start))) return;
        i += breakLength;
        start = i;
    }
    take(text.substr(start));
}

bool LaidOutWhole(std::string_view text) {
    if (text.size() > kWholeTextBytes) return false;
    int paragraphs = 0;
    ForEachParagraph(text, [&](std::string_view) { return ++paragraphs <= kWholeTextParagraphs; });
    return paragraphs <= kWholeTextParagraphs;
}

// One line of a paragraph, in Pango units: its left edge (after alignment),
// its height and its baseline below its top.
struct LineSpot {
    PangoLayoutLine* line;
    int x, height, baseline;
};

// Hands the lines of one wrapping paragraph to take(LineSpot) in order until
// it returns false (then returns false). A long paragraph is laid out in
// pieces that each start where a line of the whole paragraph starts; only a
// piece's complete lines are taken (all but its last, which may end only
// because the piece does), and the next piece starts at that last line. As a
// line's breaks depend only on the text from its start on, the lines are
// those of the whole paragraph laid out at once. take must not lay out text.
template <class Take>
bool ForEachWrappedLine(cairo_t* cr, std::string_view paragraph, const TReportFont& font, double width, TWrap wrap,
                        PangoAlignment align, Take&& take) {
    size_t start = 0, piece = kPieceBytes;
    for (;;) {
        std::string_view rest = paragraph.substr(start);
        const bool last = rest.size() <= piece;
        PangoLayout* layout = Prepare(cr, last ? rest : rest.substr(0, rtl::utf8::CharStart(rest, piece)), font, width, wrap);
        pango_layout_set_alignment(layout, align);
        const int count = pango_layout_get_line_count(layout);
        if (!last && count < 2) {
            piece *= 2;  // one line longer than the piece: a longer piece
            continue;
        }
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        for (int i = 0; i < (last ? count : count - 1); ++i, pango_layout_iter_next_line(iter)) {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            LineSpot spot{pango_layout_iter_get_line_readonly(iter), logical.x, logical.height,
                          pango_layout_iter_get_baseline(iter) - logical.y};
            if (!take(spot)) {
                pango_layout_iter_free(iter);
                return false;
            }
        }
        if (!last) start += static_cast<size_t>(pango_layout_iter_get_line_readonly(iter)->start_index);
        pango_layout_iter_free(iter);
        if (last) return true;
    }
}

// Height and width (Pango units) of one paragraph that does not wrap, laid
// out a piece at a time: the tallest piece and the pieces' widths added.
void MeasureUnwrapped(cairo_t* cr, std::string_view paragraph, const TReportFont& font, long long& height,
                      long long& width) {
    height = width = 0;
    size_t start = 0;
    do {
        std::string_view rest = paragraph.substr(start);
        size_t length = rest.size() <= kPieceBytes ? rest.size() : rtl::utf8::CharStart(rest, kPieceBytes);
        int w = 0, h = 0;
        pango_layout_get_size(Prepare(cr, rest.substr(0, length), font, -1, TWrap::None), &w, &h);
        height = std::max<long long>(height, h);
        width += w;
        start += length;
    } while (start < paragraph.size());
}

double HeightInPieces(cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap,
                      double limit) {
    const bool wrapping = wrap != TWrap::None && width > 0;
    const double limitUnits = limit * PANGO_SCALE;
    long long total = 0;
    ForEachParagraph(text, [&](std::string_view paragraph) {
        if (!wrapping) {
            long long h = 0, w = 0;
            MeasureUnwrapped(cr, paragraph, font, h, w);
            total += h;
            return total <= limitUnits;
        }
        return ForEachWrappedLine(cr, paragraph, font, width, wrap, PANGO_ALIGN_LEFT, [&](const LineSpot& line) {
            total += line.height;
            return total <= limitUnits;
        });
    });
    return static_cast<double>(total) / PANGO_SCALE;
}

double WidthInPieces(cairo_t* cr, std::string_view text, const TReportFont& font) {
    long long widest = 0;
    ForEachParagraph(text, [&](std::string_view paragraph) {
        long long h = 0, w = 0;
        MeasureUnwrapped(cr, paragraph, font, h, w);
        widest = std::max(widest, w);
        return true;
    });
    return static_cast<double>(widest) / PANGO_SCALE;
}

// As much of one unwrapped line as `width` points can show: a line longer
// than the narrowest characters could fill keeps its start (left
// alignment), its end (right) or its middle (centre).
std::string_view ShownLine(std::string_view line, const TReportFont& font, double width, THAlign align) {
    const double narrowest = std::max(font.size, 1.0) * kNarrowestAdvanceEm;
    const double room = std::ceil(std::max(width, 0.0) / narrowest) + 16;
    if (static_cast<double>(line.size()) <= room) return line;  // bytes: at least as many as characters
    const int keep = static_cast<int>(std::min(room, 1e9)), chars = rtl::utf8::Length(line);
    if (chars <= keep) return line;
    const int skip = align == THAlign::Left ? 0 : align == THAlign::Right ? chars - keep : (chars - keep) / 2;
    const size_t from = rtl::utf8::Offset(line, skip);
    return line.substr(from, rtl::utf8::Offset(line.substr(from), keep));
}

PangoAlignment ToPango(THAlign align) {
    return align == THAlign::Right ? PANGO_ALIGN_RIGHT : align == THAlign::Center ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT;
}

void SetColor(cairo_t* cr, const TReportFont& font) {
    cairo_set_source_rgb(cr, ((font.color >> 16) & 0xFF) / 255.0, ((font.color >> 8) & 0xFF) / 255.0,
                         (font.color & 0xFF) / 255.0);
}

// Slack when telling whether a text lies inside its box (points): what
// fits exactly still fits.
constexpr double kInsideSlack = 0.01;

// The characters of a one-line layout drawn at x that lie wholly between
// `left` and `right`, and where the first of them starts.
struct ShownPart {
    int from = 0, to = 0;
    double x = 0;
    std::string text;
};

ShownPart CharactersBetween(PangoLayout* layout, double x, double left, double right) {
    ShownPart part;
    bool found = false, ended = false;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        const double start = x + static_cast<double>(logical.x) / PANGO_SCALE;
        const double end = start + static_cast<double>(logical.width) / PANGO_SCALE;
        const bool shows = start >= left - kInsideSlack && end <= right + kInsideSlack;
        if (shows && !found) {
            part.from = pango_layout_iter_get_index(iter);
            part.x = start;
            found = true;
        } else if (!shows && found) {
            part.to = pango_layout_iter_get_index(iter);
            ended = true;
            break;
        }
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    if (found && !ended) part.to = static_cast<int>(std::strlen(pango_layout_get_text(layout)));
    // Of the layout's own text: Pango replaces bytes that are not UTF-8, so
    // its indexes need not be those of the text it was given.
    if (found) part.text.assign(pango_layout_get_text(layout) + part.from, static_cast<size_t>(part.to - part.from));
    return part;
}

// The byte where the first character of a one-line layout's text begins
// whose end lies more than `room` points from the layout's left edge (the
// text's length when every character fits).
size_t FittingBytes(PangoLayout* layout, double room) {
    size_t fits = std::strlen(pango_layout_get_text(layout));
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        if (static_cast<double>(logical.x + logical.width) / PANGO_SCALE > room + kInsideSlack) {
            fits = static_cast<size_t>(pango_layout_iter_get_index(iter));
            break;
        }
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    return fits;
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // "…"

// A line of free text too wide for `width` points: the beginning that fits
// with "…" after it (blanks before the mark dropped); the mark alone, wider
// than the box, when not even the mark fits (DrawText cuts it at the box:
// a cell must not read as empty when it holds a text).
std::string Shortened(cairo_t* cr, std::string_view line, const TReportFont& font, double width) {
    const double mark = TextWidth(cr, kEllipsis, font);
    if (mark > width + kInsideSlack) return std::string(kEllipsis);
    // Of the layout's own text: Pango replaces bytes that are not UTF-8, so
    // its indexes need not be those of the line it was given.
    PangoLayout* layout = LaidOut(cr, line, font, -1, TWrap::None, PANGO_ALIGN_LEFT).layout;
    const std::string laid = pango_layout_get_text(layout);
    std::string_view start = std::string_view(laid).substr(0, FittingBytes(layout, width - mark));
    for (;;) {
        while (!start.empty() && (start.back() == ' ' || start.back() == '\t')) start.remove_suffix(1);
        std::string shown = std::string(start) + std::string(kEllipsis);
        // Kerning across the cut may widen the start by a little.
        if (start.empty() || TextWidth(cr, shown, font) <= width + kInsideSlack) return shown;
        // One character less.
        start = start.substr(0, rtl::utf8::PreviousCharStart(start, start.size()));
    }
}

// The overflow mark of a value: as many "#" as `width` points hold, and one
// (wider than the box, which cuts it) when they hold none: a value that does
// not fit never prints as an empty cell.
std::string Marks(cairo_t* cr, const TReportFont& font, double width) {
    const double one = TextWidth(cr, "#", font);
    std::string marks(one > 0 ? static_cast<size_t>(std::max(0.0, std::floor((width + kInsideSlack) / one))) : 0, '#');
    while (marks.size() > 1 && TextWidth(cr, marks, font) > width + kInsideSlack) marks.pop_back();
    if (marks.empty()) marks = "#";
    return marks;
}

// One line of a text or a value in a box `width` points wide: the line when
// it fits, else its beginning with "…" (a text) or the overflow mark (a
// value). A line longer than the box could ever show is first bounded to
// what it can (its start).
std::string FittedLine(cairo_t* cr, std::string_view line, const TReportFont& font, double width, TTextKind kind) {
    const std::string_view bounded = ShownLine(line, font, width, THAlign::Left);
    if (bounded.size() == line.size() && TextWidth(cr, line, font) <= width + kInsideSlack) return std::string(line);
    return kind == TTextKind::Value ? Marks(cr, font, width) : Shortened(cr, bounded, font, width);
}

// What a text laid out whole shows on one line a box `width` points wide
// (TTextKind): a caption narrowed by `narrow` when too wide, each line of a
// text or a value fitted on its own. `overflows`: a line of it is a mark
// wider than the box, which is then centred on the box and cut at its edges,
// so that the middle of the mark shows (a bar of "#", the middle dot of "…").
struct Fitted {
    std::string text;
    double narrow = 1;
    bool overflows = false;
};

Fitted FittedWhole(cairo_t* cr, std::string_view text, const TReportFont& font, double width, TTextKind kind) {
    Fitted fitted;
    // The layout that draws the text when it fits, kept for that.
    const double whole =
        static_cast<double>(LaidOut(cr, text, font, -1, TWrap::None, PANGO_ALIGN_LEFT).width) / PANGO_SCALE;
    fitted.text = text;
    if (whole <= width + kInsideSlack) return fitted;
    if (kind == TTextKind::Caption) {
        fitted.narrow = width / whole;
        return fitted;
    }
    fitted.text.clear();
    bool first = true;
    ForEachParagraph(text, [&](std::string_view line) {
        if (!first) fitted.text += '\n';
        first = false;
        fitted.text += FittedLine(cr, line, font, width, kind);
        return true;
    });
    fitted.overflows = TextWidth(cr, fitted.text, font) > width + kInsideSlack;
    return fitted;
}

// Whether a wrapped text leaves lines out of a box `box.h` points high, and
// then what it shows there: the lines that fit whole, one to a line (as
// Pango broke them), the last ending in "…" as a cut text does (a value shows
// its overflow mark instead). A line cut by the box's foot would show its
// accents and the tops of its letters, and a clip keeps the whole line in a
// PDF's text, over whatever stands below the box. A box lower than one line
// keeps its first line, which the box then cuts: something shows.
bool WrappedLinesThatFit(cairo_t* cr, std::string_view text, const TReportFont& font, const TBox& box, TWrap wrap,
                         TTextKind kind, std::string& shown) {
    if (TextHeight(cr, text, font, box.w, wrap, box.h + kInsideSlack) <= box.h + kInsideSlack) return false;
    const long long room = std::llround((box.h + kInsideSlack) * PANGO_SCALE);
    std::vector<std::string> lines;
    long long used = 0;  // Pango units
    bool full = false, cut = false;
    ForEachParagraph(text, [&](std::string_view paragraph) {
        return ForEachWrappedLine(cr, paragraph, font, box.w, wrap, PANGO_ALIGN_LEFT, [&](const LineSpot& line) {
            if (full || (used + line.height > room && !lines.empty())) {
                cut = true;
                return false;
            }
            // Of the layout's own text, as Pango may have replaced bytes.
            std::string_view laid(pango_layout_get_text(line.line->layout) + line.line->start_index,
                                  static_cast<size_t>(line.line->length));
            while (!laid.empty() && (laid.back() == ' ' || laid.back() == '\t' || laid.back() == '\n' ||
                                     laid.back() == '\r'))
                laid.remove_suffix(1);
            lines.emplace_back(laid);
            used += line.height;
            full = used > room;
            return true;
        });
    });
    if (!cut) return false;
    if (kind == TTextKind::Value) {
        shown = Marks(cr, font, box.w);
        return true;
    }
    // A little inside the box, so that the line does not wrap again.
    lines.back() = Shortened(cr, lines.back(), font, box.w - 2 * kInsideSlack);
    shown.clear();
    for (const std::string& line : lines) shown += (shown.empty() ? "" : "\n") + line;
    return true;
}

TTextWatch& Watch() {
    static rtl::LibraryLifetime<TTextWatch> watch;
    return *watch;
}

// Clips what follows to the box, and notes the transform the clip was set
// under, which the glyph pictures clip by.
void ClipToBox(cairo_t* cr, const TBox& box, TTextClip& textClip) {
    cairo_get_matrix(cr, &textClip.matrix);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
}

// The text drawn whole in its box; `narrow` below 1 narrows it (a caption
// fitted to its box's width).
void DrawWhole(cairo_t* cr, const TBox& box, std::string_view text, const TReportFont& font, THAlign align,
               TWrap wrap, TVAlign valign, bool clip, double narrow = 1) {
    const bool wrapping = wrap != TWrap::None && box.w > 0;
    const LaidOutText laidOut = LaidOut(cr, text, font, box.w, wrap, wrapping ? ToPango(align) : PANGO_ALIGN_LEFT);
    PangoLayout* layout = laidOut.layout;
    PangoRectangle ink = laidOut.ink;
    ink.x = static_cast<int>(std::floor(ink.x * narrow));
    ink.width = static_cast<int>(std::ceil(ink.width * narrow));
    double width = static_cast<double>(laidOut.width) / PANGO_SCALE * narrow;
    double height = static_cast<double>(laidOut.height) / PANGO_SCALE;
    double x = box.x, y = box.y;
    if (wrap == TWrap::None || box.w <= 0) {
        if (align == THAlign::Right) x = box.x + box.w - width;
        else if (align == THAlign::Center) x = box.x + (box.w - width) / 2;
    }
    if (valign == TVAlign::Middle) y = box.y + (box.h - height) / 2;
    else if (valign == TVAlign::Bottom) y = box.y + box.h - height;
    // A clip only where the text runs out of its box. Besides costing time,
    // a clipped text loses its lowest row of pixels at some places of a page
    // when the page is replayed onto a picture (cairo works out the clipped
    // glyphs' extent in the page's points and rounds it down at the
    // picture's scale), so a one-line text too long for its box is cut to
    // the characters wholly inside it instead, which the clip would have
    // shown anyway.
    bool clipToBox = clip && box.w > 0 && box.h > 0;
    auto inside = [&](double from, double length, double start, double room) {
        return from >= start - kInsideSlack && from + length <= start + room + kInsideSlack;
    };
    const auto units = [](int value) { return static_cast<double>(value) / PANGO_SCALE; };
    // Where no ink falls outside the box the clip would change no pixel.
    if (clipToBox && inside(x + units(ink.x), units(ink.width), box.x, box.w) &&
        inside(y + units(ink.y), units(ink.height), box.y, box.h))
        clipToBox = false;
    const bool fitsHeight = inside(y + units(ink.y), units(ink.height), box.y, box.h);
    if (clipToBox && fitsHeight && narrow == 1 && wrap == TWrap::None && pango_layout_get_line_count(layout) == 1) {
        // A mark wider than its box has no character wholly inside: it is
        // clipped.
        const ShownPart part = CharactersBetween(layout, x, box.x, box.x + box.w);
        if (!part.text.empty()) {
            layout = LaidOut(cr, part.text, font, -1, TWrap::None, PANGO_ALIGN_LEFT).layout;
            x = part.x;
            clipToBox = false;
        }
    }
    cairo_save(cr);
    TTextClip textClip{{}, box};
    if (clipToBox) ClipToBox(cr, box, textClip);
    SetColor(cr, font);
    if (narrow != 1) {
        // Laid out at the target's scale above, drawn narrower: the
        // narrowing makes no layout (nor a Pango context) of its own.
        cairo_translate(cr, x, y);
        cairo_scale(cr, narrow, 1);
        cairo_move_to(cr, 0, 0);
    } else {
        cairo_move_to(cr, x, y);
    }
    ShowLayout(cr, layout, clipToBox ? &textClip : nullptr);
    cairo_restore(cr);
}

// A long text drawn line by line, laying out only the lines that come
// before the visible part (for their heights) and the visible ones. What is
// visible is the box when the text is clipped to it, and the context's clip
// (the page) in any case. Lines of an unwrapped text are aligned as one
// block, by the widest visible line.
void DrawInPieces(cairo_t* cr, const TBox& box, std::string_view text, const TReportFont& font, THAlign align,
                  TWrap wrap, TVAlign valign, bool clip, TTextKind kind, std::string* shownText) {
    const bool clipToBox = clip && box.w > 0 && box.h > 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    if (clipToBox) {
        left = std::max(left, box.x);
        top = std::max(top, box.y);
        right = std::min(right, box.x + box.w);
        bottom = std::min(bottom, box.y + box.h);
    }
    if (right <= left || bottom <= top) return;
    const bool wrapping = wrap != TWrap::None && box.w > 0;
    double y = box.y;
    if (valign != TVAlign::Top) {
        double height = HeightInPieces(cr, text, font, box.w, wrapping ? wrap : TWrap::None,
                                       std::numeric_limits<double>::infinity());
        y = valign == TVAlign::Middle ? box.y + (box.h - height) / 2 : box.y + box.h - height;
    }
    cairo_save(cr);
    TTextClip textClip{{}, box};
    if (clipToBox) ClipToBox(cr, box, textClip);
    const TTextClip* lineClip = clipToBox ? &textClip : nullptr;
    SetColor(cr, font);
    long long offset = 0;  // Pango units from y to the next line's top
    auto above = [&](long long height) { return y + static_cast<double>(offset + height) / PANGO_SCALE < top; };
    auto below = [&] { return y + static_cast<double>(offset) / PANGO_SCALE > bottom; };
    if (wrapping) {
        ForEachParagraph(text, [&](std::string_view paragraph) {
            return ForEachWrappedLine(cr, paragraph, font, box.w, wrap, ToPango(align), [&](const LineSpot& line) {
                if (below()) return false;
                if (!above(line.height)) {
                    cairo_move_to(cr, box.x + static_cast<double>(line.x) / PANGO_SCALE,
                                  y + static_cast<double>(offset + line.baseline) / PANGO_SCALE);
                    ShowLayoutLine(cr, line.line, lineClip);
                }
                offset += line.height;
                return true;
            });
        });
    } else {
        struct Shown {
            std::string text;
            long long top;
        };
        std::vector<Shown> shown;
        long long widest = 0;
        ForEachParagraph(text, [&](std::string_view paragraph) {
            if (below()) return false;
            // Inside its box a line too wide is fitted to it (a caption this
            // long as a text); else as much of it as the page shows.
            std::string line = clipToBox ? FittedLine(cr, paragraph, font, box.w,
                                                      kind == TTextKind::Value ? kind : TTextKind::Text)
                                         : std::string(ShownLine(paragraph, font, right - left, align));
            int w = 0, h = 0;
            pango_layout_get_size(Prepare(cr, line, font, -1, TWrap::None), &w, &h);
            if (!above(h)) {
                widest = std::max<long long>(widest, w);
                if (shownText) *shownText += (shown.empty() ? "" : "\n") + line;
                shown.push_back({std::move(line), offset});
            }
            offset += h;
            return true;
        });
        const double width = static_cast<double>(widest) / PANGO_SCALE;
        // Lines fitted to the box are wider only where a mark is (see Fitted).
        const THAlign placed = clipToBox && width > box.w + kInsideSlack ? THAlign::Center : align;
        const double x = placed == THAlign::Right    ? box.x + box.w - width
                         : placed == THAlign::Center ? box.x + (box.w - width) / 2
                                                     : box.x;
        for (const Shown& line : shown) {
            PangoLayout* layout = Prepare(cr, line.text, font, -1, TWrap::None);
            PangoLayoutIter* iter = pango_layout_get_iter(layout);
            cairo_move_to(cr, x, y + static_cast<double>(line.top + pango_layout_iter_get_baseline(iter)) / PANGO_SCALE);
            ShowLayoutLine(cr, pango_layout_iter_get_line_readonly(iter), lineClip);
            pango_layout_iter_free(iter);
        }
    }
    cairo_restore(cr);
}

// Measures are taken with unhinted metrics in page units, so they do not
// depend on the context they were taken on. Those of short texts are kept
// for the session.
double Measure(char what, cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap,
               double limit) {
    if (!LaidOutWhole(text))
        return what == 'h' ? HeightInPieces(cr, text, font, width, wrap, limit) : WidthInPieces(cr, text, font);
    auto& measured = Measured();
    std::string key = MeasureKey(what, text, font, width, wrap);
    if (auto it = measured.find(key); it != measured.end()) return it->second;
    const LaidOutText laidOut = LaidOut(cr, text, font, width, wrap, PANGO_ALIGN_LEFT);
    double value = static_cast<double>(what == 'h' ? laidOut.height : laidOut.width) / PANGO_SCALE;
    if (measured.size() > 20000) measured.clear();
    measured.emplace(std::move(key), value);
    return value;
}

}  // namespace

double TextHeight(cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap,
                  double limit) {
    return Measure('h', cr, text, font, width, wrap, limit);
}

double TextWidth(cairo_t* cr, std::string_view text, const TReportFont& font) {
    return Measure('w', cr, text, font, -1, TWrap::None, std::numeric_limits<double>::infinity());
}

std::string FittedToWidth(cairo_t* cr, std::string_view line, const TReportFont& font, double width, TTextKind kind) {
    return FittedLine(cr, line, font, width, kind == TTextKind::Value ? kind : TTextKind::Text);
}

TBox TextInk(cairo_t* cr, std::string_view text, const TReportFont& font) {
    if (text.empty()) return {};
    if (!LaidOutWhole(text))
        return {0, 0, TextWidth(cr, text, font),
                TextHeight(cr, text, font, -1, TWrap::None, std::numeric_limits<double>::infinity())};
    const PangoRectangle ink = LaidOut(cr, text, font, -1, TWrap::None, PANGO_ALIGN_LEFT).ink;
    const double scale = PANGO_SCALE;
    return {ink.x / scale, ink.y / scale, ink.width / scale, ink.height / scale};
}

std::string ShownText(std::string_view text, const TReportFont& font, double width, double height, THAlign align) {
    if (LaidOutWhole(text)) return std::string(text);
    // A line is at least as tall as its font's size.
    const double lines = std::ceil(std::max(height, 0.0) / std::max(font.size, 1.0)) + 1;
    std::string shown;
    double count = 0;
    ForEachParagraph(text, [&](std::string_view paragraph) {
        if (count > 0) shown += '\n';
        shown.append(ShownLine(paragraph, font, width, align));
        return ++count < lines;
    });
    return shown;
}

void DrawText(cairo_t* cr, const TBox& box, std::string_view given, const TReportFont& font, THAlign align,
              TWrap wrap, TVAlign valign, bool clip, TTextKind kind) {
    if (given.empty()) return;
    const bool fitted = clip && wrap == TWrap::None && box.w > 0 && box.h > 0;
    const bool wrappedInBox = clip && wrap != TWrap::None && box.w > 0 && box.h > 0;
    TPrintedText printed;
    const bool watched = static_cast<bool>(Watch());
    if (watched) printed = TPrintedText{std::string(given), "", 1, kind, box, fitted, wrappedInBox};
    // A wrapped text draws the lines that fit its box.
    std::string linesThatFit;
    const bool cut = wrappedInBox && WrappedLinesThatFit(cr, given, font, box, wrap, kind, linesThatFit);
    const std::string_view text = cut ? std::string_view(linesThatFit) : given;
    if (!LaidOutWhole(text)) {
        DrawInPieces(cr, box, text, font, align, wrap, valign, clip, kind,
                     watched && fitted ? &printed.shown : nullptr);
        if (watched && !fitted) printed.shown = text;
    } else if (fitted) {
        Fitted f = FittedWhole(cr, text, font, box.w, kind);
        if (!f.text.empty())
            DrawWhole(cr, box, f.text, font, f.overflows ? THAlign::Center : align, wrap, valign, clip, f.narrow);
        if (watched) {
            printed.shown = std::move(f.text);
            printed.narrowed = f.narrow;
        }
    } else {
        DrawWhole(cr, box, text, font, align, wrap, valign, clip);
        if (watched) printed.shown = text;
    }
    if (watched) Watch()(printed);
}

TTextWatch WatchPrintedTexts(TTextWatch watch) {
    TTextWatch previous = std::move(Watch());
    Watch() = std::move(watch);
    return previous;
}

TTextSession::TTextSession() { ++SessionDepth(); }

TTextSession::~TTextSession() {
    if (--SessionDepth() == 0) ForgetMeasures();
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

std::size_t TextBytesLaidOut() { return BytesLaidOut(); }

void ReleaseTextLayouts() { ReleaseLayouts(); }

void ReleaseFontCaches() { Release(); }

namespace {

// At exit, only when the exit comes from the process's main thread. From
// another thread it may come while the main thread is laying out a text or
// drawing a window: the process's end then frees it all.
void ReleaseAtExit() {
    if (::gettid() == ::getpid()) Release();
}

}  // namespace

void EnsureFontCachesReleasedAtExit() {
    static const bool registered = [] {
        std::atexit(ReleaseAtExit);
        return true;
    }();
    (void)registered;
}

}  // namespace text
