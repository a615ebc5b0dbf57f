// Text on report pages: laid out by Pango on cairo (measuring, word or
// character wrap, alignment inside a box, bold, italic, underline).
//
// Report fonts are named as the report designs name them; the metric-
// compatible Liberation fonts stand in for the Windows ones ("Arial", "MS Sans
// Serif", "Tahoma", "Verdana" -> Liberation Sans; "Times New Roman" ->
// Liberation Serif; "Courier New" -> Liberation Mono), so a text takes the
// room it took on the system the reports were designed on. Sizes are points;
// boxes are in the units of the cairo context (page points on report pages).
//
//   text::TReportFont font{"Arial", 8, 0x000000, true};
//   text::DrawText(cr, {x, y, w, h}, "Total", font, text::THAlign::Right);
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace text {

// An RGB colour in the window toolkit's encoding (ui::TColor, 0x00BBGGRR),
// for the report elements' colours: RgbColor(207, 207, 207).
constexpr std::int32_t RgbColor(int r, int g, int b) { return static_cast<std::int32_t>(r | g << 8 | b << 16); }

struct TReportFont {
    std::string name = "Arial";
    double size = 10;             // points
    std::uint32_t color = 0;      // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TReportFont&) const = default;
};

enum class THAlign { Left, Right, Center };
enum class TVAlign { Top, Middle, Bottom };
enum class TWrap { None, Word, Char };

// What a text is, which decides what becomes of a line of it too wide for
// its box (a text that does not wrap, clipped to its box). A reader must
// never take what shows for another value: a cut number reads as a smaller
// one, and a cut caption as a wrong one.
//   Caption  a text the layout fixes (a title, a column heading): printed
//            whole, narrowed to the box's width;
//   Text     free data (a name, an address, a description): its beginning
//            that fits, ending in "…", whatever its alignment;
//   Value    a number, a date, a code or a money value: "###" across the
//            box instead, never a part of its digits.
// A box too narrow for one whole mark still shows one ("#" or "…"), centred
// on the box and cut at its edges: a cell that holds something never prints
// blank.
// A caption of more than a few kilobytes or 32 lines is cut as a text.
enum class TTextKind { Caption, Text, Value };

struct TBox {
    double x = 0, y = 0, w = 0, h = 0;
};

// The family that draws a design's font name (see the header comment).
std::string FontFamilyFor(std::string_view designName);

// Height the text needs in a box of `width` with that wrap (one line's height
// for an empty text). Measuring takes time in proportion to the text; it may
// stop once the height passes `limit`, and then returns a height above
// `limit` (no box of that height shows more).
double TextHeight(cairo_t* cr, std::string_view text, const TReportFont& font, double width, TWrap wrap,
                  double limit = std::numeric_limits<double>::infinity());
// Width of the widest line of the text (lines end at its line breaks).
double TextWidth(cairo_t* cr, std::string_view text, const TReportFont& font);
// The ink of the text laid out unwrapped (lines end at its line breaks)
// from the origin, as DrawText lays it out from a box's top left: where its
// glyphs leave marks, in the context's units (no ink: an empty box). A text
// too long to be laid out whole gives its whole extent instead.
TBox TextInk(cairo_t* cr, std::string_view text, const TReportFont& font);
// Draws the text inside the box, clipped to it. Without wrap the text stays
// on one line (line breaks in it still break), and a line too wide for the
// box prints as its kind says (TTextKind); with wrap it breaks at words (or
// at any character) to fit the box's width, never adding a hyphen, and shows
// only the lines that fit whole in the box's height: when lines are left
// out, the last one shown ends in "…" (a value prints "###" instead).
// Of a long text only what can show is laid out: the lines in the box
// (clipped) and on the page (the context's clip), and of a line that does
// not wrap as much as its room can hold (its start; unclipped, its end when
// aligned right, its middle when centred); such lines are then aligned by
// the widest of the lines shown.
void DrawText(cairo_t* cr, const TBox& box, std::string_view text, const TReportFont& font,
              THAlign align = THAlign::Left, TWrap wrap = TWrap::None, TVAlign valign = TVAlign::Top,
              bool clip = true, TTextKind kind = TTextKind::Text);

// One line of a text or a value as DrawText prints it unwrapped and clipped
// in a box `width` points wide: the line itself when it fits, else a text's
// beginning ending in "…" (a caption is cut as a text), a value's "###". For
// a caller that puts a cut text before one that must show whole:
//   FittedToWidth(cr, name, font, box - TextWidth(cr, tail, font), TTextKind::Text) + tail
std::string FittedToWidth(cairo_t* cr, std::string_view line, const TReportFont& font, double width, TTextKind kind);

// What DrawText printed of a text: the text it was given, what of it it drew
// (the text itself, or a text's beginning ending in "…", or "###"; of a
// text laid out in pieces, the lines on the page; of a wrapped text cut by
// its box, the lines it showed, one to a line), how much it
// narrowed it (1: not at all), its kind and its box. Unclipped texts are
// drawn as they are given.
struct TPrintedText {
    std::string text;
    std::string shown;
    double narrowed = 1;
    TTextKind kind = TTextKind::Text;
    TBox box;
    bool clipped = false;  // a text on one line, inside its box
    bool wrapped = false;  // a text broken into lines, inside its box
};
// For tests that look at every text a report or a slip prints: `watch`
// hears of each text drawn from now on (none: nothing hears). Returns the
// watch it replaces.
using TTextWatch = std::function<void(const TPrintedText&)>;
TTextWatch WatchPrintedTexts(TTextWatch watch);
// The text as far as a box of width x height points can show it unwrapped:
// a text of a few kilobytes comes back whole; of a longer one, the lines a
// box that tall can hold, each cut as DrawText cuts an unclipped one. For
// measuring what will be drawn (a label that takes its text's width).
std::string ShownText(std::string_view text, const TReportFont& font, double width, double height, THAlign align);

// Bytes of text handed to Pango so far in this process: the work text
// layout does, for tests and benchmarks to see that it stays bounded.
std::size_t TextBytesLaidOut();

// Pango, fontconfig and cairo keep the fonts they found for the life of the
// process; this arranges (once) that they are handed back at exit, so leak
// checks see a clean process, unless the exit comes from another thread
// than the main one, which may still be drawing text. Everything that draws
// text calls it.
void EnsureFontCachesReleasedAtExit();
// The release itself, once per process (later calls do nothing): it waits
// for Pango's own font threads, drops the report text objects, then resets
// cairo's font caches and fontconfig. Whatever else hands those caches back
// at exit (the window pictures) calls this instead, so the order is right.
void ReleaseFontCaches();

// A stretch of text work (preparing a report): the texts it measured are
// forgotten when the outermost session ends, so a long-running process does
// not gather every text it ever printed. The fonts stay for the next
// preparation, as finding and loading them again would cost more than the
// text of a whole bank slip, and so do the layouts of the most recently used
// short texts (a bounded number: labels and titles repeat on every page and
// slip); they are let go at unload (ReleaseTextLayouts) and at exit
// (ReleaseFontCaches).
class TTextSession {
public:
    TTextSession();
    ~TTextSession();
    TTextSession(const TTextSession&) = delete;
    TTextSession& operator=(const TTextSession&) = delete;
};

// Lets go of every text layout, measure and Pango context kept (the fonts
// stay): the plug-in calls it as it is unloaded, so that nothing it laid out
// outlives it. Text work afterwards starts afresh.
void ReleaseTextLayouts();

// A context for measuring text when no page is being drawn (valid until
// exit).
cairo_t* MeasuringContext();

}  // namespace text
