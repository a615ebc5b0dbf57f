// Pages of a dot-matrix print job.
#include "platform/dotmatrix/PrintedPage.h"

#include <algorithm>

namespace dotmatrix {

int PrintedPage::RowCount(int pageLines) const {
    int rows = pageLines;
    for (const auto& placed : texts) rows = std::max(rows, placed.row);
    return rows;
}

std::vector<PlacedText> PrintedPage::TextsAsPrinted(const PageSetup& setup) const {
    std::vector<PlacedText> printed;
    printed.reserve(texts.size());
    for (const auto& placed : texts) {
        // Whatever the order they were printed in: the nearest start to the right.
        int nextStart = 0;
        for (const auto& other : texts)
            if (other.row == placed.row && other.column > placed.column && (nextStart == 0 || other.column < nextStart))
                nextStart = other.column;
        PlacedText kept = placed;
        if (nextStart != 0) {
            const auto room = static_cast<size_t>(setup.CharactersThatFit(nextStart - placed.column, placed.style));
            if (kept.text.size() > room) kept.text.resize(room);
        }
        if (!kept.text.empty()) printed.push_back(std::move(kept));
    }
    return printed;
}

}  // namespace dotmatrix
