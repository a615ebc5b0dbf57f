// FormPainter: a picture of a window as the user would see it.
//
// Draws the window with cairo into a PNG file: its frame and caption, every
// visible control at its place (aligned controls laid out as the class
// library lays them out), captions, texts and values, grid rows with their
// colours (ticked rows of a multi-select grid highlighted like the current
// one), check marks, and the focused control outlined. Grid values stand as
// their column's alignment says, which is their field's unless set (numbers
// to the right); a memo has the scroll bars it is given. A grid that holds
// more rows or columns than it shows has scroll bars, and a grid title or value
// cut to its column ends in an ellipsis, so a picture never passes a cut text
// off as whole. A page control shows the tabs that fit whole, with arrow
// buttons at the end of the row when they do not all fit (ui/Layout.h).
// Buttons without a caption show their hint's initial, or a lookup glyph
// when they have no hint. The font is
// Liberation Sans (metric-compatible with the windows' sans-serif font), found
// through fontconfig, so pictures look the same on every machine that has
// Debian's fonts-liberation2.
//
//   ui::SaveFormPng(*form, "/tmp/F_Grupo_Icms.png");
#pragma once

#include <string>

namespace ui {

class TForm;
struct TFont;

// Writes the picture; rtl::Exception names the file when it cannot be written.
void SaveFormPng(TForm& form, const std::string& path);
// The picture as PNG bytes.
std::string RenderFormPng(TForm& form);

// Width in pixels of a one-line text as the pictures draw it in that font.
double TextWidthPx(const std::string& text, const TFont& font);
// Height in pixels of a line of text in that font as the pictures draw it
// (from the top of the highest letters to the bottom of the lowest).
double TextHeightPx(const TFont& font);
// The text a caption shows: its accelerator marks dropped, "&&" shown as
// one "&" ("&Grava" shows "Grava").
std::string CaptionText(const std::string& caption);
// The text as a grid cell of that width shows it: whole when it fits, else
// cut at a character and ended with an ellipsis ("Agropecu…"); "" when not
// even the ellipsis fits.
std::string FitTextToWidth(const std::string& text, const TFont& font, double width);
// The grid titles and values that the window's picture shows cut to their
// columns, one line each ("DBGrid1: title \"SEQUENCIA\" cut to \"SEQUEN…\"");
// empty when the picture shows every one whole.
std::string DescribeCutGridTexts(TForm& form);

}  // namespace ui
