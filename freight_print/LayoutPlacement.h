// The two placements the layout tables use, so that a table row reads
// `Left` or `Right` and names the style once. What a row prints decides how
// it is printed: a text (std::string) may be cut to its room, a number
// (NumberText) prints whole or as a mark and names its field
// (platform/dotmatrix/PrintedPage.h).
#pragma once

#include <string>

#include "freight_print/BillText.h"
#include "platform/dotmatrix/DotMatrixPrinter.h"

namespace freight_print {

inline void PlaceLeft(dotmatrix::DotMatrixPrinter& printer, int row, int column, int style, const std::string& text) {
    printer.Print(row, column, text, style);
}

inline void PlaceLeft(dotmatrix::DotMatrixPrinter& printer, int row, int column, int style, const NumberText& number) {
    printer.Print(row, column, number.text, style, dotmatrix::TextKind::Number, number.field);
}

inline void PlaceRight(dotmatrix::DotMatrixPrinter& printer, int row, int column, int style, const std::string& text) {
    printer.PrintRight(row, column, text, style);
}

inline void PlaceRight(dotmatrix::DotMatrixPrinter& printer, int row, int column, int style,
                       const NumberText& number) {
    printer.PrintRight(row, column, number.text, style, dotmatrix::TextKind::Number, number.field);
}

}  // namespace freight_print
