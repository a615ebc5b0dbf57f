// One page of a dot-matrix print job: the texts placed on it, in print order.
//
// The print component keeps what was printed rather than a picture of it.
// On paper a text that runs into the next text of its row would overprint it,
// and in the preview the later one would replace the earlier, so neither
// value would read: both the ESC/P stream and the preview grid take the
// page's texts as TextsAsPrinted gives them, each stopped before the next
// text of its row begins. Texts that start in the same column still print
// over each other (the preview shows the later).
//
//   row 23: "PRESTACAO DE SERVICO DE TRANSPORTE" at 3, "24" at 25, "CAIXAS" at 37
//   prints  "PRESTACAO DE SERVICO D" at 3,        "24" at 25, "CAIXAS" at 37
#pragma once

#include <string>
#include <vector>

#include "platform/dotmatrix/PageSetup.h"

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
    // The texts in print order, each keeping only the characters that end at
    // or before the first column where another text of its row starts further
    // right (measured in its style's characters, as the printer advances:
    // PageSetup::CharactersThatFit). A text left with no character is left out.
    std::vector<PlacedText> TextsAsPrinted(const PageSetup& setup) const;
};

}  // namespace dotmatrix
