// Expected pages for the layout tests: a table of texts, each at the first
// column where it must start (right-aligned texts included, their start
// worked out by hand), turned into the character grid of the page so that a
// difference shows as the printed row it is on.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/dotmatrix/DotMatrixPrinter.h"

namespace freight_print::testing {

struct ExpectedText {
    int row;
    int firstColumn;
    int style;
    std::string text;
};

inline std::string ExpectedGrid(int pageLines, const std::vector<ExpectedText>& texts) {
    dotmatrix::DotMatrixPrinter page;
    page.SetPageLines(pageLines);
    page.SetPageColumns(140);
    page.SetPreview(true);
    page.Open();
    for (const auto& t : texts) page.Print(t.row, t.firstColumn, t.text, t.style);
    page.Close();
    return page.PageGridOf(1).ToText();
}

// The rows of a page text; rows[r] is row r (rows[0] is empty).
inline std::vector<std::string> PageRows(const std::string& page) {
    std::vector<std::string> rows(1);
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
}

// Compares two page texts row by row, naming each row that differs.
inline void ExpectSamePage(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual), e(expected);
    std::string actualLine, expectedLine;
    int row = 0;
    while (true) {
        bool moreActual = static_cast<bool>(std::getline(a, actualLine));
        bool moreExpected = static_cast<bool>(std::getline(e, expectedLine));
        if (!moreActual && !moreExpected) break;
        ++row;
        EXPECT_EQ(moreActual ? actualLine : "<no row>", moreExpected ? expectedLine : "<no row>") << "row " << row;
    }
}

}  // namespace freight_print::testing
