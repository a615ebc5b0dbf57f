// The bar-code picture and its vector twin.
#include "boleto/layouts/BarCodePicture.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/text/RasterText.h"

namespace boleto {

namespace {

// Width in pixels of the picture drawn for an error pattern. It leaves room for the word "Erro" at
// 14 points, set 2 pixels in.
constexpr int kErroWidth = 60;

void DrawErro(cairo_t* cr, double x, double y) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, x + 2, y + 14);
    text::ShowText(cr, "Erro");
    cairo_restore(cr);
}

// An empty pattern counts as an error. So DrawBarCode shows the word and DrawBarCodePixels draws
// nothing, instead of dividing by zero modules.
bool IsErro(std::string_view pattern) { return pattern.empty() || pattern == "Erro"; }

}  // namespace

// A '1' is a wide element worth three narrow ones, and any other character counts as one. For
// example, "1001" gives 3+1+1+3 = 8 modules.
int BarCodeModules(std::string_view pattern) {
    int modules = 0;
    for (char c : pattern) modules += c == '1' ? 3 : 1;
    return modules;
}

void DrawBarCode(cairo_t* cr, std::string_view pattern, double x, double y, double w, double h) {
    if (IsErro(pattern)) {
        DrawErro(cr, x, y);
        return;
    }
    const double module = w / BarCodeModules(pattern);
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    double at = x;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const double width = (pattern[i] == '1' ? 3 : 1) * module;
        // Elements at even positions are bars. Odd ones are spaces, which only move the position
        // on.
        if (i % 2 == 0) cairo_rectangle(cr, at, y, width, h);
        at += width;
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawBarCodePixels(cairo_t* cr, std::string_view pattern, double x, double y, double w, double h) {
    if (IsErro(pattern)) return;
    double left = x, top = y, right = x + w, bottom = y + h;
    cairo_user_to_device(cr, &left, &top);
    cairo_user_to_device(cr, &right, &bottom);
    // A box that comes out empty or flipped on the device has no room for bars.
    if (right <= left || bottom <= top) return;
    const int modules = BarCodeModules(pattern);
    // A hair under a whole pixel per module still counts as one: a box as wide
    // as the pattern may come out a rounding error short of it on the device.
    const int narrow = static_cast<int>(std::floor((right - left) / modules + 1e-6));
    if (narrow < 1) return;
    cairo_save(cr);
    // From here coordinates are device pixels, so the rounded edges below fall on whole pixels.
    cairo_identity_matrix(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Paints white every pixel the box touches, so the exact bars drawn earlier under it vanish.
    cairo_rectangle(cr, std::floor(left), std::floor(top), std::ceil(right) - std::floor(left),
                    std::ceil(bottom) - std::floor(top));
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double barTop = std::round(top), barBottom = std::round(bottom);
    // The spare width is split on both sides. For example, 420 pixels for 405 modules at narrow 1
    // leaves 15, so the first bar starts 7.5 (rounded) pixels in.
    double at = std::round(left + (right - left - narrow * modules) / 2);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const int width = (pattern[i] == '1' ? 3 : 1) * narrow;
        if (i % 2 == 0) cairo_rectangle(cr, at, barTop, width, barBottom - barTop);
        at += width;
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

std::shared_ptr<const SlipPicture> ImagemCodigoBarras(const TblCobCodBar& codigo) {
    const std::string pattern = codigo.GerarPadraoBarras();
    // Without an error, one module per pixel, so a narrow element is 1 pixel and a wide one 3.
    const int width = IsErro(pattern) ? kErroWidth : BarCodeModules(pattern);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, kBarCodeHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw rtl::Exception("Sem memória para a figura do código de barras");
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Spaces are never drawn, so the white they show must be painted first.
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    DrawBarCode(cr, pattern, 0, 0, width, kBarCodeHeight);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return std::make_shared<const SlipPicture>(surface);
}

}  // namespace boleto
