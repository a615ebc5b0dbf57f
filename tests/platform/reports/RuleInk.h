// The ink of a rule (a report's line or box frame) as a reader sees it in a
// picture: which pixels across it are inked, and how darkly, in our picture
// and in poppler's rendering of the same PDF page for comparison.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/WordInk.h"

namespace reportstest {

// The pixels across a rule, within four of `centre`, that are not white
// (rows down a level rule at column `at`, columns along an upright one at
// row `at`): where each is and its level.
inline std::vector<std::pair<int, int>> AcrossRule(const GreyPicture& picture, bool level, int at, double centre) {
    std::vector<std::pair<int, int>> inked;
    for (int i = static_cast<int>(centre) - 4; i <= static_cast<int>(centre) + 4; ++i) {
        const int luma = level ? picture.At(at, i) : picture.At(i, at);
        if (luma < 250) inked.emplace_back(i, luma);
    }
    return inked;
}

// The pixels as "where:level ...".
inline std::string Shown(const std::vector<std::pair<int, int>>& pixels) {
    std::string shown;
    for (auto [at, luma] : pixels)
        shown += (shown.empty() ? "" : " ") + std::to_string(at) + ":" + std::to_string(luma);
    return shown;
}

}  // namespace reportstest
