// The seam between text and the pages it is drawn on. A report page keeps
// its texts in two forms (as text for PDF, and as what draws them again onto
// pixels), but the page model lives above this room: it hands its way of
// keeping a text down here once (SetPageText), and the text drawing asks it
// through DrawPageText without knowing pages.
//
//   text::SetPageText(&reports::DrawPageText);  // by the page model, once
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>

namespace text {

// Whether a surface is pixels (an image), not a vector surface (PDF, PS,
// SVG, a recording, a page being drawn), which keeps what it is given.
bool IsRasterSurface(cairo_surface_t* surface);

// What a page keeps of a text for drawing it onto pixels (DrawPageText):
// what makes its raster form, which is made each time the page is drawn
// there and not kept.
class TKeptText {
public:
    virtual ~TKeptText() = default;
    // Draws the text onto cr, a raster surface's context at the matrix the
    // page's context had when the text was drawn.
    virtual void Draw(cairo_t* cr) const = 0;
    // Lets go of what it holds only while its page is the page being drawn
    // (the layout it was drawn from): a page is the page being drawn from
    // its first text until a text is drawn on another page, or it goes.
    virtual void LetGo() {}
};

// How a page takes a text: `vector` draws it as text, `keep` makes what
// draws it again onto pixels. False when cr does not draw on such a page;
// reports::DrawPageText (PreparedPages.h) says the rest.
using TPageTextDrawer = bool (*)(cairo_t* cr, const std::function<void(cairo_t* cr)>& vector,
                                 const std::function<std::unique_ptr<TKeptText>(cairo_t* cr)>& keep);

// Sets the page model's drawer (before its first page is drawn on).
void SetPageText(TPageTextDrawer drawer);
// The drawer's answer; false, calling neither, while none is set.
bool DrawPageText(cairo_t* cr, const std::function<void(cairo_t* cr)>& vector,
                  const std::function<std::unique_ptr<TKeptText>(cairo_t* cr)>& keep);

}  // namespace text
