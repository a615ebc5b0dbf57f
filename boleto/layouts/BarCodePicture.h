// The bar-code picture of a slip: the interleaved 2 of 5 element string of a
// bar-code number drawn as bars.
//
// The picture is 50 pixels high, a narrow element 1 pixel and a wide one 3
// wide, elements at even positions black and the others white (405 pixels
// for a 44-digit number). A number holding a non-digit draws the word "Erro".
// DrawBarCode draws the same bars as exact rectangles into any box, so a page
// keeps them sharp at every resolution.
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

}  // namespace boleto
