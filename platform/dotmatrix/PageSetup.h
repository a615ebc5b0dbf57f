// The geometry of a dot-matrix page and where a styled text's characters fall.
//
// A page is a grid of rows (lines per inch) and columns of the page's default
// font (characters per inch). A text in another font still starts at a page
// column, but its characters are wider or narrower than a column: with a page
// of 17 characters per inch, a 10-per-inch character takes 1.7 columns.
//
//   PageSetup page;  // 17 per inch
//   page.WidthInColumns("1234", kStyle10Cpi) == 7     // 4 x 1.7 = 6.8, rounded
//   page.ColumnOffset(3, kStyle10Cpi) == 5            // 3 x 1.7 = 5.1
//   page.CharactersThatFit(15, kStyle10Cpi) == 8      // 9 x 1.7 = 15.3 would pass 15
#pragma once

namespace dotmatrix {

// Print styles, as the print calls take them.
inline constexpr int kStylePageFont = 0;  // the page's default font
inline constexpr int kStyle10Cpi = 16;    // 10 characters per inch
inline constexpr int kStyle17Cpi = 64;    // 17 characters per inch (condensed)

struct PageSetup {
    int linesPerInch = 6;
    int charsPerInch = 17;  // the page's default font: 10 or 17
    int lines = 66;
    int columns = 80;

    // Characters per inch of a style; rtl::Exception for a style the printer lacks.
    int StyleCharsPerInch(int style) const;
    // Page columns that `characters` characters of a style take, rounded to the
    // nearest column (halves away from zero).
    int WidthInColumns(int characters, int style) const;
    // Offset, in page columns from the text's first column, of its character
    // number `index` (0-based), rounded like WidthInColumns.
    int ColumnOffset(int index, int style) const;
    // How many characters of a style fit whole in `columns` page columns: the
    // last one ends at or before the last of them, measured exactly (the
    // printer advances by the style's own pitch, not by whole columns).
    int CharactersThatFit(int columns, int style) const;
};

}  // namespace dotmatrix
