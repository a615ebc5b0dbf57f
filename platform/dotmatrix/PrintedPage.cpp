// Pages of a dot-matrix print job.
#include "platform/dotmatrix/PrintedPage.h"

#include <algorithm>

namespace dotmatrix {

int PrintedPage::RowCount(int pageLines) const {
    int rows = pageLines;
    for (const auto& placed : texts) rows = std::max(rows, placed.row);
    return rows;
}

}  // namespace dotmatrix
