// Page geometry of the dot-matrix printer.
#include "platform/dotmatrix/PageSetup.h"

#include <cmath>
#include <string>

#include "platform/rtl/Exceptions.h"

namespace dotmatrix {

int PageSetup::StyleCharsPerInch(int style) const {
    switch (style) {
        case kStylePageFont: return charsPerInch;
        case kStyle10Cpi: return 10;
        case kStyle17Cpi: return 17;
        // Any style besides the three constants throws, including through the width and offset
        // helpers.
        default: throw rtl::Exception("Estilo de impressão não suportado: " + std::to_string(style));
    }
}

int PageSetup::WidthInColumns(int characters, int style) const {
    // The width of n characters is the offset where character n would start.
    return ColumnOffset(characters, style);
}

int PageSetup::ColumnOffset(int index, int style) const {
    int cpi = StyleCharsPerInch(style);
    // Same pitch as the page: one character per column, no rounding.
    if (cpi == charsPerInch) return index;
    return static_cast<int>(std::lround(static_cast<double>(index) * charsPerInch / cpi));
}

int PageSetup::CharactersThatFit(int columns, int style) const {
    if (columns <= 0) return 0;
    // Integer division rounds down, so only whole characters count: 15 columns at 10 per inch on a
    // 17 page give 150 / 17 = 8.
    return columns * StyleCharsPerInch(style) / charsPerInch;
}

}  // namespace dotmatrix
