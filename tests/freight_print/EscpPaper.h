// What an ESC/P stream puts on paper, for the layout tests: the stream is
// played as the printer would (the commands of EscpCommands.def), and every
// character it strikes is kept with the stretch of the line it takes.
//
// Positions are in 1/1020 inch, where the printer's steps are whole: an
// absolute position (ESC $) moves in 1/60 inch (17 units), a 10-per-inch
// character takes 102 units and a condensed (17-per-inch) one 60.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/dotmatrix/DotMatrixPrinter.h"
#include "platform/dotmatrix/Transliteration.h"

namespace freight_print::testing {

struct StruckCharacter {
    int left;   // 1/1020 inch from the left margin
    int width;  // 1/1020 inch
    char byte;
};

// page -> row -> the characters struck on that row, left to right.
using Paper = std::map<int, std::map<int, std::vector<StruckCharacter>>>;

inline Paper PaperOf(const std::string& stream) {
    Paper paper;
    int page = 1, row = 1, x = 0;
    bool condensed = false;
    for (size_t i = 0; i < stream.size(); ++i) {
        const auto byte = static_cast<unsigned char>(stream[i]);
        if (byte == 0x1B && i + 1 < stream.size()) {
            const char command = stream[++i];
            if (command == '$' && i + 2 < stream.size()) {
                x = 17 * (static_cast<unsigned char>(stream[i + 1]) + 256 * static_cast<unsigned char>(stream[i + 2]));
                i += 2;
            } else if (command == '3' || command == 'C') {
                ++i;  // line spacing and page length: one value each
            } else if (command == 'P') {
                condensed = false;
            }  // '@' resets and takes no value
            continue;
        }
        switch (byte) {
            case 0x0F: condensed = true; break;
            case 0x12: condensed = false; break;
            case 0x0D: x = 0; break;
            case 0x0A: ++row; break;
            case 0x0C: ++page; row = 1; x = 0; break;
            default: {
                const int width = condensed ? 60 : 102;
                paper[page][row].push_back({x, width, static_cast<char>(byte)});
                x += width;
            }
        }
    }
    for (auto& [p, rows] : paper)
        for (auto& [r, characters] : rows)
            std::stable_sort(characters.begin(), characters.end(),
                             [](const StruckCharacter& a, const StruckCharacter& b) { return a.left < b.left; });
    return paper;
}

// Checks one page of a job on paper against its preview: no character is
// struck over another (texts that abut may meet within one 1/60 inch
// positioning step, the finest ESC $ can place them), and each row strikes
// the characters the preview shows, in the same order (blanks aside, accents
// as the printer sends them).
inline void ExpectPaperMatchesPreview(const dotmatrix::DotMatrixPrinter& printer, int page) {
    const Paper paper = PaperOf(printer.EscpStream());
    const dotmatrix::PageGrid grid = printer.PageGridOf(page);
    const auto pageIt = paper.find(page);
    for (int row = 1; row <= grid.Rows(); ++row) {
        std::string previewed, struck;
        for (int column = 1; column <= grid.Columns(); ++column) {
            const char c = dotmatrix::PrintableByte(grid.At(row, column));
            if (c != ' ') previewed += c;
        }
        if (pageIt != paper.end()) {
            const auto rowIt = pageIt->second.find(row);
            if (rowIt != pageIt->second.end()) {
                const std::vector<StruckCharacter>& characters = rowIt->second;
                for (size_t i = 0; i < characters.size(); ++i) {
                    if (characters[i].byte != ' ') struck += characters[i].byte;
                    if (i + 1 < characters.size()) {
                        const int overlap = characters[i].left + characters[i].width - characters[i + 1].left;
                        EXPECT_LT(overlap, 17) << "page " << page << " row " << row << ": '" << characters[i].byte
                                               << "' struck over '" << characters[i + 1].byte << "'";
                    }
                }
            }
        }
        EXPECT_EQ(struck, previewed) << "page " << page << " row " << row;
    }
}

}  // namespace freight_print::testing
