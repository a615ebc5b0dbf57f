// The lines of a return file as ranges of one buffer.
#include "boleto/ReturnLines.h"

#include <cstring>

namespace boleto {

// Builds a ReturnLines from a string list, from literal lines, or by splitting one text. Each way
// stores every line as an offset and length into text_, and ToStringList copies them back out.
ReturnLines::ReturnLines(const rtl::TStringList& lines) {
    size_t size = 0;
    // The total is summed first so that text_ is reserved once.
    for (const std::string& line : lines.Lines()) size += line.size();
    text_.reserve(size);
    lines_.reserve(lines.Lines().size());
    for (const std::string& line : lines.Lines()) {
        // The lines are joined with no breaks: "AB" and "C" give text "ABC" and spans {0,2} and
        // {2,1}.
        lines_.push_back({text_.size(), line.size()});
        text_ += line;
    }
}

ReturnLines::ReturnLines(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
        lines_.push_back({text_.size(), line.size()});
        text_ += line;
    }
}

rtl::TStringList ReturnLines::ToStringList() const {
    rtl::TStringList list;
    for (int i = 0; i < Count(); ++i) list.Add(std::string((*this)[i]));
    return list;
}

ReturnLines ReturnLines::FromText(std::string text) {
    ReturnLines result;
    result.text_ = std::move(text);
    const std::string& t = result.text_;
    size_t breaks = 0;
    // CR LF counts twice here, so this is an upper bound, and the +1 covers a last line that has
    // no break.
    for (char c : t) breaks += c == '\n' || c == '\r';
    result.lines_.reserve(breaks + 1);
    size_t start = 0;
    // Stopping at the end means a final break adds no empty line, and an empty text gives no
    // lines.
    while (start < t.size()) {
        size_t end = start;
        while (end < t.size() && t[end] != '\n' && t[end] != '\r') ++end;
        result.lines_.push_back({start, end - start});
        // CR LF counts as one break: "A\r\n\nB" gives "A", "" and "B".
        if (end < t.size() && t[end] == '\r' && end + 1 < t.size() && t[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return result;
}

}  // namespace boleto
