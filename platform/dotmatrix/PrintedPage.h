// One page of a dot-matrix print job: the texts placed on it, in print order.
//
// The print component keeps what was printed rather than a picture of it: the
// ESC/P stream sends every text as printed (overprinting included), while the
// preview grid shows the last character printed in each cell.
#pragma once

#include <string>
#include <vector>

namespace dotmatrix {

struct PlacedText {
    int row = 1;     // 1-based page row
    int column = 1;  // 1-based page column of the first character
    int style = 0;
    // Characters that fall inside the page, control characters already blanked.
    std::u32string text;
};

struct PrintedPage {
    std::vector<PlacedText> texts;
    // Rows the page uses: its length, or more when a text was placed below it.
    int RowCount(int pageLines) const;
};

}  // namespace dotmatrix
