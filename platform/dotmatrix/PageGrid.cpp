// Character-grid preview of a printed page.
#include "platform/dotmatrix/PageGrid.h"

#include "platform/rtl/Utf8.h"

namespace dotmatrix {

PageGrid::PageGrid(const PageSetup& setup, const PrintedPage& page)
    : columns_(setup.columns),
      cells_(static_cast<size_t>(page.RowCount(setup.lines)), std::u32string(static_cast<size_t>(setup.columns), U' ')) {
    // Rows come from RowCount, so every row a text uses exists, even below the page length.
    for (const auto& placed : page.TextsAsPrinted(setup)) {
        auto& row = cells_[static_cast<size_t>(placed.row - 1)];
        for (size_t i = 0; i < placed.text.size(); ++i) {
            // A 10-per-inch text at column 5 on a 17-per-inch page puts character 3 at 5 + 5 = 10;
            // TextsAsPrinted keeps only characters that start inside the page, so the index stays
            // in range.
            int column = placed.column + setup.ColumnOffset(static_cast<int>(i), placed.style);
            row[static_cast<size_t>(column - 1)] = placed.text[i];
        }
    }
}

char32_t PageGrid::At(int row, int column) const {
    if (row < 1 || row > Rows() || column < 1 || column > columns_) return U' ';
    return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

std::string PageGrid::Text(int row, int column, int count) const {
    std::string out;
    // Going through At, cells past the grid read as blanks instead of failing.
    for (int c = column; c < column + count; ++c) rtl::utf8::Append(out, At(row, c));
    return out;
}

std::string PageGrid::Line(int row) const {
    std::string out = Text(row, 1, columns_);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an empty
    // string.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string PageGrid::ToText() const {
    std::string out;
    for (int row = 1; row <= Rows(); ++row) {
        out += Line(row);
        out += '\n';
    }
    return out;
}

}  // namespace dotmatrix
