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
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/StringList.h"

namespace boleto {

// Whether a line holds no record: nothing at all, or blanks only (a line an
// editor or a transfer padded). The loader and every reader treat the two
// alike, wherever they meet an empty line.
//   IsEmptyLine("") && IsEmptyLine("   ");  !IsEmptyLine(" 1")
inline bool IsEmptyLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

class ReturnLines {
public:
    ReturnLines() = default;
    // Copies the lines into one buffer (for lines already held as a list).
    ReturnLines(const rtl::TStringList& lines);
    ReturnLines(std::initializer_list<std::string_view> lines);

    // Takes `text` over and splits it into lines; a last line without a
    // break counts, a final break adds no empty line.
    static ReturnLines FromText(std::string text);

    int Count() const { return static_cast<int>(uniform_ + lines_.size()); }
    // The line at `index` (0-based); std::out_of_range outside.
    std::string_view operator[](int index) const {
        auto i = static_cast<size_t>(index);
        if (index >= 0 && i < uniform_) return std::string_view(Data() + i * stride_, width_);
        const Span& s = lines_.at(i - uniform_);
        return std::string_view(Data() + s.offset, s.length);
    }

    // Copies of the lines as a list (for small files and checks).
    rtl::TStringList ToStringList() const;

    // True when the whole text is known to be plain ASCII (one position per
    // byte), so a reader need not look at each line for it; false when not
    // known.
    bool Ascii() const { return ascii_; }
    void SetAscii(bool ascii) { ascii_ = ascii; }

    // The first line the loader found not of the first line's width: its
    // number (from 1, 0 when every line has the width), the width and its
    // length. The lines end before it; the readers refuse the file with it
    // once they have set what a refused file still tells (see LoadReturnLines).
    struct BadWidth {
        int line = 0;
        int width = 0;
        int length = 0;
    };
    const BadWidth& FirstBadWidth() const { return badWidth_; }
    void SetFirstBadWidth(const BadWidth& bad) { badWidth_ = bad; }

    // A buffer from malloc, freed with free: a file's bytes are read into
    // one without writing zeros over it first.
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    using Buffer = std::unique_ptr<char, Free>;

    // Building a list: the text (taken over; any earlier text and lines go),
    // then each line as a range of it.
    void TakeText(std::string text);
    void TakeText(Buffer bytes, size_t size);
    std::string_view Text() const { return std::string_view(Data(), size_); }
    void Reserve(size_t lines) { lines_.reserve(lines); }
    void AddLine(size_t offset, size_t length) {
        if (lines_.empty() && (uniform_ == 0   ? offset == 0
                               : uniform_ == 1 ? length == width_ && offset > 0
                                               : length == width_ && offset == uniform_ * stride_)) {
            if (uniform_ == 0) width_ = length;
            if (uniform_ == 1) stride_ = offset;
            ++uniform_;
            return;
        }
        lines_.push_back({offset, length});
    }

private:
    struct Span {
        size_t offset;
        size_t length;
    };
    const char* Data() const { return bytes_ ? bytes_.get() : text_.data(); }

    // The text is in one of the two; the lines are offsets, so moving the
    // list (a short string moves its bytes) leaves them right.
    std::string text_;
    Buffer bytes_;
    size_t size_ = 0;
    // A bank file's lines are records of one width with one kind of break,
    // so line i starts at i times the first line's length and break: the
    // first uniform_ lines are held as that rule, in no memory at all. The
    // lines from the first one that breaks the rule on (an empty line at
    // the end, a different break) are each held as a range.
    size_t uniform_ = 0;
    size_t width_ = 0;
    size_t stride_ = 0;
    std::vector<Span> lines_;
    bool ascii_ = false;
    BadWidth badWidth_;
};

}  // namespace boleto
