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

class ReturnLines {
public:
    ReturnLines() = default;
    // Copies the lines into one buffer (for lines already held as a list).
    ReturnLines(const rtl::TStringList& lines);
    ReturnLines(std::initializer_list<std::string_view> lines);

    // Takes `text` over and splits it into lines; a last line without a
    // break counts, a final break adds no empty line.
    static ReturnLines FromText(std::string text);

    int Count() const { return static_cast<int>(Narrow() ? lines_.size() : wideLines_.size()); }
    // The line at `index` (0-based); std::out_of_range outside.
    std::string_view operator[](int index) const {
        if (Narrow()) {
            const Span& s = lines_.at(static_cast<size_t>(index));
            return std::string_view(Data() + s.offset, s.length);
        }
        const WideSpan& s = wideLines_.at(static_cast<size_t>(index));
        return std::string_view(Data() + s.offset, s.length);
    }

    // Copies of the lines as a list (for small files and checks).
    rtl::TStringList ToStringList() const;

    // True when the whole text is known to be plain ASCII (one position per
    // byte), so a reader need not look at each line for it; false when not
    // known.
    bool Ascii() const { return ascii_; }
    void SetAscii(bool ascii) { ascii_ = ascii; }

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
    void Reserve(size_t lines) { Narrow() ? lines_.reserve(lines) : wideLines_.reserve(lines); }
    void AddLine(size_t offset, size_t length) {
        if (Narrow())
            lines_.push_back({static_cast<uint32_t>(offset), static_cast<uint32_t>(length)});
        else
            wideLines_.push_back({offset, length});
    }

private:
    // A line of a text under 4 GB, every text there is, in eight bytes: a
    // million lines' index is then 8 MB of fresh pages instead of 16.
    struct Span {
        uint32_t offset;
        uint32_t length;
    };
    struct WideSpan {
        size_t offset;
        size_t length;
    };
    bool Narrow() const { return size_ <= UINT32_MAX; }
    const char* Data() const { return bytes_ ? bytes_.get() : text_.data(); }

    // The text is in one of the two; the lines are offsets, so moving the
    // list (a short string moves its bytes) leaves them right.
    std::string text_;
    Buffer bytes_;
    size_t size_ = 0;
    std::vector<Span> lines_;  // the lines of a narrow text
    std::vector<WideSpan> wideLines_;  // or of a text of 4 GB or more
    bool ascii_ = false;
};

}  // namespace boleto
