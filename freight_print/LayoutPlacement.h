// The two placements the layout tables use, so that a table row reads
// `Left` or `Right` and names the style once.
#pragma once

#include <string>

#include "platform/dotmatrix/DotMatrixPrinter.h"

namespace freight_print {

inline void PlaceLeft(dotmatrix::DotMatrixPrinter& printer, int row, int column, int style, const std::string& text) {
    printer.Print(row, column, text, style);
}

inline void PlaceRight(dotmatrix::DotMatrixPrinter& printer, int row, int column, int style, const std::string& text) {
    printer.PrintRight(row, column, text, style);
}

}  // namespace freight_print
