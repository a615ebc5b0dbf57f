// Format settings and number/text conversions.
#include "platform/rtl/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LibraryLifetime.h"

namespace rtl {

// The settings live in a LibraryLifetime, so they outlast the destruction of function-local
// statics at exit(). Every caller gets the same object, and a change to a field is seen by every
// later conversion.
FormatSettingsData& FormatSettings() {
    static LibraryLifetime<FormatSettingsData> settings;
    return *settings;
}

std::string FloatToStr(double value) {
    // NaN and the infinities get fixed texts before snprintf, which would spell them in lower
    // case.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // 15 significant digits, as the class library prints a double.
    char buf[64];
    // %.15g keeps at most 15 significant digits and drops trailing zeros: 1234.5 gives "1234.5",
    // and 1e20 gives "1e+20", which becomes "1E+20".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s(buf);
    if (s.find('e') != std::string::npos) {
        // Keep the exponent form with a capital E ("1E20"), as the host prints it.
        for (char& c : s) if (c == 'e') c = 'E';
    }
    // The '.' that snprintf writes becomes the settings' separator, so 1234.5 ends as "1234,5".
    for (char& c : s) if (c == '.') c = FormatSettings().decimalSeparator;
    return s;
}

bool TryStrToFloat(std::string_view text, double& value) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    char dec = FormatSettings().decimalSeparator;
    // A text holding the decimal separator has it turned into '.' for from_chars, and one holding
    // both is refused: "1,5" reads 1.5, "1.234,5" fails, and "1.5" is read as it stands.
    if (dec != '.') {
        if (s.find(dec) != std::string::npos) {
            if (s.find('.') != std::string::npos) return false;
            for (char& c : s) if (c == dec) c = '.';
        }
    }
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // from_chars refuses a leading '+', so it is stepped over.
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole trimmed text must be consumed, so "12abc" fails, and so does a value out of range.
    return ec == std::errc() && ptr == end;
}

double StrToFloat(std::string_view text) {
    double v;
    // The message quotes the text as given, blanks included.
    if (!TryStrToFloat(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

// There is no separator handling here, so "1.000" fails.
bool TryStrToInt64(std::string_view text, int64_t& value) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end;
}

int64_t StrToInt(std::string_view text) {
    int64_t v;
    if (!TryStrToInt64(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

namespace {
// Every byte up to the space counts as blank, tab and newline included. The unsigned cast keeps
// bytes from 0x80 up from counting.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string TrimLeft(std::string_view text) {
    size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) ++b;
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
    size_t e = text.size();
    while (e > 0 && IsBlank(text[e - 1])) --e;
    return std::string(text.substr(0, e));
}

// One copy of what is kept: a text of many MB is not copied twice.
std::string Trim(std::string_view text) {
    // The right end is trimmed first, so an all-blank text stops with b == e == 0 and yields an
    // empty string.
    size_t b = 0, e = text.size();
    while (e > 0 && IsBlank(text[e - 1])) --e;
    while (b < e && IsBlank(text[b])) ++b;
    return std::string(text.substr(b, e - b));
}

std::string UpperCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string LowerCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string StringReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would match at every position forever, so the text comes back unchanged.
    if (from.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // The search resumes past each match, so inserted text is never rescanned: "aaa" with "aa"
        // replaced by "b" gives "ba".
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace rtl
