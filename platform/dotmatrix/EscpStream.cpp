// ESC/P stream of a dot-matrix print job.
#include "platform/dotmatrix/EscpStream.h"

#include <algorithm>
#include <cmath>

#include "platform/dotmatrix/Transliteration.h"

namespace dotmatrix {

namespace {

// Setup must run first, then Page once per page in job order, then Take; the pitch fields remember
// the last pitch sent, so a change is only emitted when the style's pitch differs.
class StreamBuilder {
public:
    explicit StreamBuilder(const PageSetup& setup) : setup_(setup) {}

    void Setup() {
        out_ += escp::Reset;
        out_ += escp::LineSpacing216;
        // The spacing byte is 216 divided by lines per inch, rounded: 6 lines per inch sends 36; 7
        // sends 31 (30.86 rounded).
        out_ += static_cast<char>(std::lround(216.0 / setup_.linesPerInch));
        out_ += escp::PageLengthLines;
        out_ += static_cast<char>(setup_.lines);
        out_ += escp::Pitch10Cpi;
        // On a 17-per-inch page this sends the condensed command after the 10-per-inch pitch; the
        // first Pitch call always sends, as nothing was sent yet.
        Pitch(kStylePageFont);
    }

    void Page(const PrintedPage& page) {
        const std::vector<PlacedText> texts = page.TextsAsPrinted(setup_);
        // Only rows up to the lowest one used are fed; the form feed covers the rest, and a page
        // with no text gets only the form feed.
        int rows = 0;
        for (const auto& placed : texts) rows = std::max(rows, placed.row);
        for (int row = 1; row <= rows; ++row) {
            // Each row rescans every text, keeping print order within the row.
            for (const auto& placed : texts)
                if (placed.row == row) Text(placed);
            out_ += escp::CarriageReturn;
            out_ += escp::LineFeed;
        }
        out_ += escp::FormFeed;
    }

    std::string Take() { return std::move(out_); }

private:
    void Text(const PlacedText& placed) {
        // Column 1 is the left margin; a page column is 1/cpi inch.
        auto units = std::lround((placed.column - 1) * 60.0 / setup_.charsPerInch);
        out_ += escp::AbsoluteHorizontalPosition;
        out_ += static_cast<char>(units % 256);
        out_ += static_cast<char>(units / 256);
        Pitch(placed.style);
        for (char32_t c : placed.text) out_ += PrintableByte(c);
    }

    void Pitch(int style) {
        bool condensed = setup_.StyleCharsPerInch(style) == 17;
        // Skipped only after a first send and when the pitch is unchanged.
        if (pitchSent_ && condensed == condensed_) return;
        out_ += condensed ? escp::Condensed : escp::CancelCondensed;
        condensed_ = condensed;
        pitchSent_ = true;
    }

    const PageSetup& setup_;
    std::string out_;
    bool pitchSent_ = false;
    bool condensed_ = false;
};

}  // namespace

std::string BuildEscpStream(const PageSetup& setup, const std::vector<PrintedPage>& pages) {
    StreamBuilder builder(setup);
    builder.Setup();
    for (const auto& page : pages) builder.Page(page);
    return builder.Take();
}

}  // namespace dotmatrix
