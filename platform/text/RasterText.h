// Where text meets pixels. cairo 1.16's image surfaces draw each glyph of a
// text from a picture of the glyph put at a whole pixel, so at screen
// resolution the letters of a word stand up to half a pixel off the places
// the layout gave them ("TRANSPORTE S", "Alí quota"). Onto pixels, text is
// therefore drawn here from pictures of its glyphs' outlines filled at a
// quarter of a pixel's places across (kept for the next time), put together
// where the glyphs really stand across and, down, with each baseline on a
// pixel row's edge, as poppler draws a PDF (a stroke thinner than a pixel
// then darkens one row, not two faint ones); onto vector surfaces it stays
// text (a PDF's text can be searched and copied). A page being drawn
// (TPreparedPage::Draw) keeps its texts as text and, for its pictures, as
// what lays their glyphs out again when a picture is drawn (DrawPageText),
// so its pictures, the preview and its PDF each get theirs (the page being
// drawn holds the layouts it drew them with as well, so that the pictures
// made of it before another page is drawn lay nothing out again); the
// window pictures draw cairo's own text here too.
//
//   cairo_move_to(cr, x, y);
//   text::ShowLayout(cr, layout);   // for pango_cairo_show_layout
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/text/TextLayout.h"

namespace text {

// The box a text was clipped to, in the user space of `matrix` (the
// context's matrix when it clipped): a page's raster form of the text takes
// the clip along.
struct TTextClip {
    cairo_matrix_t matrix;
    TBox box;
};

// The layout drawn with its top left at cr's current point, as
// pango_cairo_show_layout draws it. `clip` (nullptr: none) is the clip the
// caller set around the text; only a page needs it told.
void ShowLayout(cairo_t* cr, PangoLayout* layout, const TTextClip* clip = nullptr);
// The line drawn with its baseline's left end at cr's current point, as
// pango_cairo_show_layout_line draws it.
void ShowLayoutLine(cairo_t* cr, PangoLayoutLine* line, const TTextClip* clip = nullptr);
// cairo's own text (the font cr has selected) at cr's current point, as
// cairo_show_text draws it, leaving the current point past the text as it
// does.
void ShowText(cairo_t* cr, const char* utf8);

// Lets go of the glyph pictures kept for drawing onto pixels (letting go of
// the text layouts, at unload and at exit, lets go of them too).
void ReleaseGlyphPictures();

// The glyph runs of Pango's texts (what such a text is drawn from onto
// pixels) made so far and held now: how tests see that a page keeps none
// for its pictures and that PDF output makes none.
struct TGlyphRunCount {
    long made = 0, held = 0;
};
TGlyphRunCount GlyphRuns();

}  // namespace text
