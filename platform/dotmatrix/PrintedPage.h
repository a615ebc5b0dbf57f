// One page of a dot-matrix print job: the texts placed on it, in print order.
//
// The print component keeps what was printed rather than a picture of it.
// On paper a text that runs into the next text of its row would overprint it,
// and in the preview the later one would replace the earlier, so neither
// value would read; a text stopped right at the next one joins it ("D24").
// So both the ESC/P stream and the preview grid take the page's texts as
// TextsAsPrinted gives them: each keeps at least one blank before the next
// value of its row and stays inside the page. What no longer fits is shown,
// never hidden:
//   - a text keeps its first characters and ends in `kCutMark`;
//   - a number (an amount, a rate, a weight, a count, a date) is never cut,
//     since a cut number reads as another number: it prints whole or, where
//     its room cannot hold it, as `kNumberMark` across its room.
//
//   row 23: "PRESTACAO DE SERVICO DE TRANSPORTE" at 3, "24" at 25 (a number)
//   prints  "PRESTACAO DE SERVICO>" at 3,        "24" at 25
//
// Who gives way: the row's texts are taken by where they hold on to the form
// (a left-aligned text its first column, a right-aligned one the column it
// ends before). A left-aligned text gives way to the next one; a right-aligned
// one starts no further left than one blank after the text before it. Where a
// right-aligned number (an amount) and the number before it compete, the
// amount prints whole and the one before prints as the mark in the room left,
// as long as that room holds a character of the mark; otherwise the amount
// gives way, so that no number disappears:
//
//   "12,0" ending before 119, "1000,08" before 130 (10 per inch, page of 17)
//   prints "**" at 112 and "1000,08" at 118
//
// Between any other value and a right-aligned one after it, the right-aligned
// one gives way to a number or to a right-aligned text, and a left-aligned
// text to it, the one giving way keeping a character. Texts held at the same
// column still print over each other (the preview shows the later).
#pragma once

#include <string>
#include <vector>

#include "platform/dotmatrix/PageSetup.h"

namespace dotmatrix {

// What a text holds, which decides how it is cut.
enum class TextKind { Text, Number };

// The marks of a value that did not fit. Both are plain ASCII that no ESC/P
// international character set replaces (those swap # $ @ [ \ ] ^ ` { | } ~),
// so they print as themselves whatever the printer was set to, and neither
// can be read as a digit, a decimal comma or a letter of a name.
inline constexpr char32_t kCutMark = U'>';
inline constexpr char32_t kNumberMark = U'*';

struct PlacedText {
    int row = 1;     // 1-based page row
    int column = 1;  // 1-based page column of the first character
    int style = 0;
    // The whole text, control characters already blanked.
    std::u32string text;
    TextKind kind = TextKind::Text;
    // A right-aligned text: the column it ends just before (0 for a left one).
    int endsBefore = 0;
    // What the caller calls the value (a field's name), for the report of
    // numbers printed as marks; may be empty.
    std::string label;
    // As printed: the text was cut or, a number, printed as the mark.
    bool cut = false;
};

struct PrintedPage {
    std::vector<PlacedText> texts;
    // Rows the page uses: its length, or more when a text was placed below it.
    int RowCount(int pageLines) const;
    // The texts in print order as they go on paper (above): each cut to its
    // room and marked when it does not fit, placed where it then starts. A
    // character fits the page when it starts in one of its columns; it fits
    // before the next text when it ends, followed by one blank (a column of
    // the page), at or before that text's start, measured as the
    // printer advances (PageSetup::CharactersThatFit). A text left with no
    // character is left out.
    std::vector<PlacedText> TextsAsPrinted(const PageSetup& setup) const;
    // The numbers of the page that do not print whole, in print order, as
    // TextsAsPrinted gives them: each printed as the mark, or with no
    // character at all where its room holds none.
    std::vector<PlacedText> NumbersNotPrintedWhole(const PageSetup& setup) const;
};

}  // namespace dotmatrix
