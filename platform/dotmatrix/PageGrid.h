// The preview of a printed page: a grid of characters, one cell per page row
// and column.
//
// It shows the texts as the stream prints them (PrintedPage::TextsAsPrinted).
// A character lands in the column where it starts on paper (a 10-per-inch text
// on a 17-per-inch page leaves gaps); a cell printed twice shows the last
// character. Lines read back as UTF-8 without their trailing blanks.
//
//   PageGrid grid(setup, page);
//   grid.Text(3, 120, 6) == "001234"
#pragma once

#include <string>
#include <vector>

#include "platform/dotmatrix/PageSetup.h"
#include "platform/dotmatrix/PrintedPage.h"

namespace dotmatrix {

class PageGrid {
public:
    PageGrid(const PageSetup& setup, const PrintedPage& page);

    int Rows() const { return static_cast<int>(cells_.size()); }
    int Columns() const { return columns_; }
    // The character at a 1-based row and column (a blank outside the grid).
    char32_t At(int row, int column) const;
    // `count` cells from a row and column, as UTF-8.
    std::string Text(int row, int column, int count) const;
    // A whole row, as UTF-8, without trailing blanks.
    std::string Line(int row) const;
    // Every row, each followed by a line feed.
    std::string ToText() const;

private:
    int columns_;
    std::vector<std::u32string> cells_;
};

}  // namespace dotmatrix
