// The bar-code picture of a slip: the interleaved 2 of 5 element string of a
// bar-code number drawn as bars.
//
// The picture is 50 pixels high, a narrow element 1 pixel and a wide one 3
// wide, elements at even positions black and the others white (405 pixels
// for a 44-digit number). A number holding a non-digit draws the word "Erro".
// DrawBarCode draws the same bars as exact rectangles into any box, so a PDF
// keeps them sharp at every resolution. DrawBarCodePixels draws them for a
// picture of the page instead: every bar a whole number of device pixels,
// one narrow and one wide width throughout, as a scanner needs them; exact
// rectangles stretched to the box would come out 1 or 2 pixels narrow and 3
// or 4 wide, depending on where each edge falls.
//
//   auto picture = ImagemCodigoBarras(*titulo.CodigoBarra());
//   DrawBarCode(cr, pattern, 0, 316, 415, 49);
#pragma once

#include <cairo.h>

#include <memory>
#include <string_view>

#include "boleto/TblCobCodBar.h"
#include "boleto/layouts/SlipPicture.h"

namespace boleto {

constexpr int kBarCodeHeight = 50;

// The width of the bars of an element string, in narrow elements.
int BarCodeModules(std::string_view pattern);

// The picture of `codigo`'s bars (the Imagem of the bar code).
std::shared_ptr<const SlipPicture> ImagemCodigoBarras(const TblCobCodBar& codigo);

// Draws the bars of `pattern` stretched to the box; "Erro" (or an empty
// pattern) draws the word at the box's top left.
void DrawBarCode(cairo_t* cr, std::string_view pattern, double x, double y, double w, double h);

// Paints the box white and draws the bars of `pattern` in it on whole pixels
// of cr's device: a narrow element the widest whole number of pixels that
// lets the pattern fit the box's width, a wide one three times that, the bars
// centred across the box and as high as it. Where not even one pixel per
// narrow element fits, or for "Erro", it draws nothing.
void DrawBarCodePixels(cairo_t* cr, std::string_view pattern, double x, double y, double w, double h);

}  // namespace boleto
