// The lines of a return file as ranges of one buffer.
#include "boleto/files/ReturnLines.h"

#include <cstring>

namespace boleto {

// The lengths are summed first so text_ is reserved once and never moves while it is filled.
// Breaks are not stored, so lines lie end to end: two lines of 240 give offsets 0 and 240, and
// AddLine records width 240 and stride 240.
ReturnLines::ReturnLines(const rtl::TStringList& lines) {
    size_t size = 0;
    for (const std::string& line : lines.Lines()) size += line.size();
    text_.reserve(size);
    size_ = size;
    Reserve(lines.Lines().size());
    for (const std::string& line : lines.Lines()) {
        // AddLine is called before the append, so text_.size() is still this line's offset.
        AddLine(text_.size(), line.size());
        text_ += line;
    }
}

ReturnLines::ReturnLines(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) size_ += line.size();
    for (std::string_view line : lines) {
        AddLine(text_.size(), line.size());
        text_ += line;
    }
}

void ReturnLines::TakeText(std::string text) {
    // Every line is dropped, so AddLine's uniform rule starts again from the first line added
    // after this.
    bytes_.reset();
    text_ = std::move(text);
    size_ = text_.size();
    uniform_ = 0;
    lines_.clear();
    ascii_ = false;
    badWidth_ = {};
}

void ReturnLines::TakeText(Buffer bytes, size_t size) {
    // Swapping with an empty string frees text_'s memory, since Data reads bytes_ from now on.
    std::string().swap(text_);
    bytes_ = std::move(bytes);
    // A null buffer counts as a text of size 0.
    size_ = bytes_ ? size : 0;
    uniform_ = 0;
    lines_.clear();
    ascii_ = false;
    badWidth_ = {};
}

rtl::TStringList ReturnLines::ToStringList() const {
    rtl::TStringList list;
    for (int i = 0; i < Count(); ++i) list.Add(std::string((*this)[i]));
    return list;
}

ReturnLines ReturnLines::FromText(std::string text) {
    ReturnLines result;
    result.TakeText(std::move(text));
    const std::string& t = result.text_;
    size_t breaks = 0;
    // A CR LF counts as two breaks, so this is an upper bound on the lines.
    for (char c : t) breaks += c == '\n' || c == '\r';
    result.Reserve(breaks + 1);
    size_t start = 0;
    while (start < t.size()) {
        size_t end = start;
        while (end < t.size() && t[end] != '\n' && t[end] != '\r') ++end;
        result.AddLine(start, end - start);
        // A CR LF counts as one break, so its LF adds no empty line. For "A\r\nB", A is (0,1) and
        // B starts at 3. "A\n\n" still gives A and one empty line at 2.
        if (end < t.size() && t[end] == '\r' && end + 1 < t.size() && t[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return result;
}

}  // namespace boleto
