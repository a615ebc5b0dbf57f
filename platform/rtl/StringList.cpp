// TStringList.
#include "platform/rtl/StringList.h"

#include "platform/rtl/FormatSettings.h"

namespace rtl {

// Each line is followed by a line feed, the last one too: {"a", "b"} gives "a\nb\n", and an empty
// list gives the empty string.
int TStringList::Add(std::string line) {
    lines_.push_back(std::move(line));
    return Count() - 1;
}

void TStringList::Insert(int index, std::string line) {
    lines_.insert(lines_.begin() + index, std::move(line));
}

void TStringList::Delete(int index) { lines_.erase(lines_.begin() + index); }

int TStringList::IndexOf(std::string_view text) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(lines_[static_cast<size_t>(i)], text)) return i;
    return -1;
}

std::string TStringList::Text() const {
    std::string out;
    for (const auto& l : lines_) {
        out += l;
        out += '\n';
    }
    return out;
}

void TStringList::SetText(std::string_view text) {
    lines_.clear();
    size_t i = 0;
    std::string current;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(current);
            current.clear();
            // A CR followed by an LF is one break, so "a\r\nb" gives {"a", "b"} with no empty line
            // between them.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
        ++i;
    }
    // Text after the last break is kept only when it is not empty, so "a\n" gives {"a"}, and
    // reading back what Text wrote gives the same lines when none of them holds a break.
    if (!current.empty()) lines_.push_back(current);
}

std::string TStringList::Join(std::string_view separator) const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += separator;
        out += lines_[i];
    }
    return out;
}

std::string TStringList::Names(int index) const {
    const std::string& l = (*this)[index];
    size_t eq = l.find('=');
    return eq == std::string::npos ? std::string() : l.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int index) const {
    const std::string& l = (*this)[index];
    size_t eq = l.find('=');
    // The value is everything after the first '=', so "a=b=c" gives "b=c".
    return eq == std::string::npos ? std::string() : l.substr(eq + 1);
}

int TStringList::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& l = lines_[static_cast<size_t>(i)];
        size_t eq = l.find('=');
        if (eq != std::string::npos && SameText(std::string_view(l).substr(0, eq), name)) return i;
    }
    return -1;
}

std::string TStringList::Values(std::string_view name) const {
    int i = IndexOfName(name);
    // An absent name and a line such as "a=" both give the empty string.
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
    int i = IndexOfName(name);
    if (value.empty()) {
        // An empty value removes only the first line with that name; a later line with the same
        // name stays, and Values then finds that one.
        if (i >= 0) Delete(i);
        return;
    }
    std::string line = std::string(name) + "=" + std::string(value);
    // The line is rewritten with the name as the caller spelled it, so SetValue("Language", "4")
    // over "LANGUAGE=2" leaves "Language=4".
    if (i >= 0) lines_[static_cast<size_t>(i)] = line;
    else lines_.push_back(line);
}

}  // namespace rtl
