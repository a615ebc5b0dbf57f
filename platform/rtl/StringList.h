// TStringList: an ordered list of text lines, also read as name=value pairs.
//
// Names in Values/IndexOfName compare without regard to case, and the first
// line with a name wins:  {"LANGUAGE=2", "language=3"}.Values("Language") == "2".
// Text joins the lines with a line feed after each; setting Text splits at
// CR LF, CR or LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines) : lines_(lines) {}

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int index) const { return lines_.at(static_cast<size_t>(index)); }
    std::string& operator[](int index) { return lines_.at(static_cast<size_t>(index)); }
    const std::vector<std::string>& Lines() const { return lines_; }

    int Add(std::string line);
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear() { lines_.clear(); }
    // Room for `lines` lines before the list grows again; Clear keeps it.
    void SetCapacity(int lines) { lines_.reserve(static_cast<size_t>(lines < 0 ? 0 : lines)); }
    void Assign(const TStringList& other) { lines_ = other.lines_; }
    // Index of the line equal to text, ignoring case; -1 when none.
    int IndexOf(std::string_view text) const;

    std::string Text() const;
    void SetText(std::string_view text);
    // Lines joined with a separator and no trailing one.
    std::string Join(std::string_view separator) const;

    // name=value access; a line without '=' has no name.
    int IndexOfName(std::string_view name) const;
    std::string Values(std::string_view name) const;   // empty when absent
    void SetValue(std::string_view name, std::string_view value);  // empty value removes the line
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;

    bool operator==(const TStringList&) const = default;

private:
    std::vector<std::string> lines_;
};

}  // namespace rtl
