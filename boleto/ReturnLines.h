// ReturnLines: the lines of a return file, held as one buffer and the
// positions of its lines.
//
// A return file of a million lines is read once into one buffer; the readers
// take each line as a view of it, so no line is copied and no string is made
// per line. Lines are split at CR LF, CR or LF; the breaks are not part of
// the lines.
//
//   ReturnLines lines = ReturnLines::FromText("HEADER\r\nDETAIL\r\n");
//   lines.Count() == 2;  lines[1] == "DETAIL"
//   ReturnLines copied(stringList);   // the same from lines already in memory
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/StringList.h"

namespace boleto {

class ReturnLines {
public:
    ReturnLines() = default;
    // Copies the lines into one buffer (for lines already held as a list).
    ReturnLines(const rtl::TStringList& lines);
    ReturnLines(std::initializer_list<std::string_view> lines);

    // Takes `text` over and splits it into lines; a last line without a
    // break counts, a final break adds no empty line.
    static ReturnLines FromText(std::string text);

    int Count() const { return static_cast<int>(lines_.size()); }
    // The line at `index` (0-based); std::out_of_range outside.
    std::string_view operator[](int index) const {
        const Span& s = lines_.at(static_cast<size_t>(index));
        return std::string_view(text_).substr(s.offset, s.length);
    }

    // Copies of the lines as a list (for small files and checks).
    rtl::TStringList ToStringList() const;

    // True when the whole text is known to be plain ASCII (one position per
    // byte), so a reader need not look at each line for it; false when not
    // known.
    bool Ascii() const { return ascii_; }
    void SetAscii(bool ascii) { ascii_ = ascii; }

    // Building a list: the text, then each line as a range of it.
    std::string& Text() { return text_; }
    void Reserve(size_t lines) { lines_.reserve(lines); }
    void AddLine(size_t offset, size_t length) { lines_.push_back({offset, length}); }

private:
    struct Span {
        size_t offset;
        size_t length;
    };
    std::string text_;
    std::vector<Span> lines_;
    bool ascii_ = false;
};

}  // namespace boleto
