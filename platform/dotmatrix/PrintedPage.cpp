// Pages of a dot-matrix print job.
#include "platform/dotmatrix/PrintedPage.h"

#include <algorithm>
#include <climits>
#include <map>

namespace dotmatrix {

namespace {

// Lengths in 1/170 inch, where a column and a character of either pitch
// (10 or 17 per inch) are whole: the printer advances exactly, so rooms are
// measured exactly too.
constexpr int kUnitsPerInch = 170;

class RowFitter {
public:
    RowFitter(const PageSetup& setup, const std::vector<PlacedText>& texts) : setup_(setup), texts_(texts) {}

    // The text number `index` as printed, or nothing (an empty text) when it
    // keeps no character. `leftLimit`: where the text before it ended plus a
    // blank (only a right-aligned text moves for it); `next`: the text after
    // it on the row, or -1.
    PlacedText Fit(size_t index, int leftLimit, int next) const {
        const PlacedText& t = texts_[index];
        const int rightLimit =
            next < 0 ? INT_MAX : RightLimit(t, leftLimit, texts_[static_cast<size_t>(next)]);
        if (t.kind == TextKind::Number) return FitNumber(t, leftLimit, rightLimit);

        const int length = static_cast<int>(t.text.size());
        int kept = 0;
        int column = t.column;
        if (t.endsBefore == 0) {
            kept = std::min(EdgeCount(t.column, t.style),
                            std::max(0, (rightLimit - Start(t.column)) / CharUnits(t.style)));
            kept = std::min(kept, length);
        } else {
            for (int n = length; n > 0; --n) {
                const int start = RightStart(t, n);
                if (Start(start) >= leftLimit && Start(start) + n * CharUnits(t.style) <= rightLimit &&
                    n <= EdgeCount(start, t.style)) {
                    kept = n;
                    column = start;
                    break;
                }
            }
        }
        PlacedText printed = t;
        printed.column = column;
        if (kept < length) {
            printed.cut = true;
            // The mark takes the last character's place, and joins the word
            // it cuts rather than stand alone after a blank.
            printed.text.resize(static_cast<size_t>(kept));
            if (kept > 0) {
                printed.text.pop_back();
                while (!printed.text.empty() && printed.text.back() == U' ') printed.text.pop_back();
                printed.text.push_back(kCutMark);
            }
        }
        return printed;
    }

    // Where a printed text ends (its last character's right edge).
    int End(const PlacedText& printed) const {
        return Start(printed.column) + static_cast<int>(printed.text.size()) * CharUnits(printed.style);
    }

    // The blank kept between two texts: one column of the page, as the
    // preview shows it (the forms leave no more between a rate and its
    // amount).
    int Blank() const { return ColumnUnits(); }

private:
    int ColumnUnits() const { return kUnitsPerInch / setup_.charsPerInch; }
    int Start(int column) const { return (column - 1) * ColumnUnits(); }
    int CharUnits(int style) const { return kUnitsPerInch / setup_.StyleCharsPerInch(style); }

    // How many characters starting at `column` start inside the page.
    int EdgeCount(int column, int style) const {
        int count = 0;
        while (column + setup_.ColumnOffset(count, style) <= setup_.columns) ++count;
        return count;
    }

    // First column of `n` characters of a right-aligned text.
    int RightStart(const PlacedText& t, int n) const {
        return std::max(1, t.endsBefore - setup_.WidthInColumns(n, t.style));
    }

    // A number whole where it fits between its limits and the page's edge;
    // otherwise the mark across the room it has: from where it may start (a
    // right-aligned one no further left than it would whole) to where it
    // would end whole (a right-aligned one: its column).
    PlacedText FitNumber(const PlacedText& t, int leftLimit, int rightLimit) const {
        const bool whole = (t.endsBefore == 0 || Start(t.column) >= leftLimit) && End(t) <= rightLimit &&
                           static_cast<int>(t.text.size()) <= EdgeCount(t.column, t.style);
        if (whole) return t;
        PlacedText printed = t;
        printed.cut = true;
        printed.column = MarkStart(t, leftLimit);
        const int roomEnd = std::min(t.endsBefore == 0 ? End(t) : Start(t.endsBefore), rightLimit);
        const int room = std::max(0, (roomEnd - Start(printed.column)) / CharUnits(t.style));
        printed.text.assign(static_cast<size_t>(std::min(room, EdgeCount(printed.column, t.style))), kNumberMark);
        return printed;
    }

    // The column a number's mark starts in: a left-aligned number's own, a
    // right-aligned one's the first from its column that leaves a blank
    // after the text before it.
    int MarkStart(const PlacedText& t, int leftLimit) const {
        if (t.endsBefore == 0 || leftLimit <= Start(t.column)) return t.column;
        return (leftLimit + ColumnUnits() - 1) / ColumnUnits() + 1;
    }

    // The furthest right `t` may end with `next` after it.
    int RightLimit(const PlacedText& t, int leftLimit, const PlacedText& next) const {
        const int blank = Blank();
        if (next.endsBefore == 0) return Start(next.column) - blank;
        // The next text is right-aligned: where it starts whole, and the
        // furthest right `t` may end when it gives way but keeps a character
        // (of its mark, if a number), which starts at a column.
        const int nextWhole = Start(RightStart(next, static_cast<int>(next.text.size())));
        const int nextKeepsOne =
            (Start(next.endsBefore) - CharUnits(next.style)) / ColumnUnits() * ColumnUnits() - blank;
        if (t.kind == TextKind::Number && next.kind == TextKind::Number) {
            // Two numbers, the next one an amount ending at its column (an
            // ICMS after its rate): the amount prints whole and the one before
            // gives way, as long as that leaves it a character for its mark;
            // otherwise the amount gives way, so that neither disappears.
            const bool keepsMark = Start(MarkStart(t, leftLimit)) + CharUnits(t.style) + blank <= nextWhole;
            return keepsMark ? nextWhole - blank : nextKeepsOne;
        }
        // It gives way to a right-aligned text, and a text to a number.
        if (t.endsBefore != 0 || t.kind == TextKind::Number) return nextKeepsOne;
        // Otherwise this one gives way, keeping one character.
        return std::max(nextWhole, Start(t.column) + CharUnits(t.style) + blank) - blank;
    }

    const PageSetup& setup_;
    const std::vector<PlacedText>& texts_;
};

// Where a text holds on to the form, for ordering a row: a left-aligned text
// its first column, a right-aligned one the column it ends before, placed
// just before a left-aligned text of that column.
int Hold(const PlacedText& t) { return t.endsBefore == 0 ? 2 * t.column : 2 * t.endsBefore - 1; }

// Every text of the page fitted to its room, in print order; a text that
// keeps no character is left empty.
std::vector<PlacedText> Fitted(const PageSetup& setup, const std::vector<PlacedText>& texts) {
    std::map<int, std::vector<size_t>> rows;
    for (size_t i = 0; i < texts.size(); ++i) rows[texts[i].row].push_back(i);

    const RowFitter fitter(setup, texts);
    std::vector<PlacedText> fitted(texts.size());
    for (auto& [row, order] : rows) {
        std::stable_sort(order.begin(), order.end(),
                         [&texts](size_t a, size_t b) { return Hold(texts[a]) < Hold(texts[b]); });
        // Texts that hold at the same column are a group: they print over
        // each other, so neither stops for the other.
        int leftEnd = INT_MIN;  // where the groups before ended
        for (size_t first = 0; first < order.size();) {
            size_t last = first;
            while (last + 1 < order.size() && Hold(texts[order[last + 1]]) == Hold(texts[order[first]])) ++last;
            const int next = last + 1 < order.size() ? static_cast<int>(order[last + 1]) : -1;
            int groupEnd = INT_MIN;
            for (size_t k = first; k <= last; ++k) {
                const size_t index = order[k];
                const int leftLimit = leftEnd == INT_MIN ? INT_MIN : leftEnd + fitter.Blank();
                fitted[index] = fitter.Fit(index, leftLimit, next);
                if (!fitted[index].text.empty()) groupEnd = std::max(groupEnd, fitter.End(fitted[index]));
            }
            leftEnd = std::max(leftEnd, groupEnd);
            first = last + 1;
        }
    }
    return fitted;
}

}  // namespace

int PrintedPage::RowCount(int pageLines) const {
    int rows = pageLines;
    for (const auto& placed : texts) rows = std::max(rows, placed.row);
    return rows;
}

std::vector<PlacedText> PrintedPage::TextsAsPrinted(const PageSetup& setup) const {
    std::vector<PlacedText> printed;
    printed.reserve(texts.size());
    for (auto& text : Fitted(setup, texts))
        if (!text.text.empty()) printed.push_back(std::move(text));
    return printed;
}

std::vector<PlacedText> PrintedPage::NumbersNotPrintedWhole(const PageSetup& setup) const {
    std::vector<PlacedText> marked;
    for (auto& text : Fitted(setup, texts))
        if (text.kind == TextKind::Number && text.cut) marked.push_back(std::move(text));
    return marked;
}

}  // namespace dotmatrix
