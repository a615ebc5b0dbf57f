// The surface check and the page model's text drawer.
#include "platform/text/PageText.h"

#include <atomic>

namespace text {

namespace {
std::atomic<TPageTextDrawer> pageTextDrawer{nullptr};
}  // namespace

// Vector surfaces keep what was recorded; everything else is pixels.
bool IsRasterSurface(cairo_surface_t* surface) {
    switch (cairo_surface_get_type(surface)) {
    case CAIRO_SURFACE_TYPE_PDF:
    case CAIRO_SURFACE_TYPE_PS:
    case CAIRO_SURFACE_TYPE_SVG:
    case CAIRO_SURFACE_TYPE_SCRIPT:
    case CAIRO_SURFACE_TYPE_TEE:
    case CAIRO_SURFACE_TYPE_RECORDING: return false;
    default: return true;
    }
}

void SetPageText(TPageTextDrawer drawer) { pageTextDrawer.store(drawer, std::memory_order_release); }

bool DrawPageText(cairo_t* cr, const std::function<void(cairo_t* cr)>& vector,
                  const std::function<std::unique_ptr<TKeptText>(cairo_t* cr)>& keep) {
    const TPageTextDrawer drawer = pageTextDrawer.load(std::memory_order_acquire);
    return drawer != nullptr && drawer(cr, vector, keep);
}

}  // namespace text
