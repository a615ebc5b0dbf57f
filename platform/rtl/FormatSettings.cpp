// Format settings and number/text conversions.
#include "platform/rtl/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LibraryLifetime.h"

namespace rtl {

FormatSettingsData& FormatSettings() {
    static LibraryLifetime<FormatSettingsData> settings;
    return *settings;
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // 15 significant digits, as the class library prints a double.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s(buf);
    if (s.find('e') != std::string::npos) {
        // Keep the exponent form with a capital E ("1E20"), as the host prints it.
        for (char& c : s) if (c == 'e') c = 'E';
    }
    for (char& c : s) if (c == '.') c = FormatSettings().decimalSeparator;
    return s;
}

std::string FormatFloat(std::string_view mask, double value) {
    size_t point = mask.find('.');
    std::string_view intMask = mask.substr(0, point);
    std::string_view fracMask = point == std::string_view::npos ? std::string_view{} : mask.substr(point + 1);
    bool grouping = intMask.find(',') != std::string_view::npos;
    int minInt = 0;
    for (char c : intMask) if (c == '0') ++minInt;
    int minFrac = 0, maxFrac = 0;
    for (char c : fracMask) {
        if (c == '0') { ++minFrac; ++maxFrac; }
        else if (c == '#') ++maxFrac;
    }
    bool negative = value < 0;
    double scaled = std::fabs(value) * std::pow(10.0, maxFrac);
    // Round half away from zero, nudged for binary representation (2.675 -> 2.68).
    double rounded = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, scaled) * 1e-6);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", rounded);
    std::string all(digits);
    while (static_cast<int>(all.size()) <= maxFrac) all.insert(all.begin(), '0');
    std::string intPart = all.substr(0, all.size() - maxFrac);
    std::string fracPart = all.substr(all.size() - maxFrac);
    while (static_cast<int>(fracPart.size()) > minFrac && !fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
    // Strip leading zeros down to the mask's minimum.
    size_t lead = 0;
    while (lead + 1 < intPart.size() && intPart[lead] == '0') ++lead;
    intPart.erase(0, lead);
    if (intPart == "0" && minInt == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minInt) intPart.insert(intPart.begin(), '0');
    if (grouping) {
        std::string grouped;
        int count = 0;
        for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) {
            if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), FormatSettings().thousandSeparator);
            grouped.insert(grouped.begin(), *it);
            ++count;
        }
        intPart = grouped;
    }
    std::string out = intPart;
    if (!fracPart.empty()) {
        out += FormatSettings().decimalSeparator;
        out += fracPart;
    }
    bool allZero = rounded == 0;
    if (negative && !allZero) out.insert(out.begin(), '-');
    return out;
}

bool TryStrToFloat(std::string_view text, double& value) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    char dec = FormatSettings().decimalSeparator;
    if (dec != '.') {
        if (s.find(dec) != std::string::npos) {
            if (s.find('.') != std::string::npos) return false;
            for (char& c : s) if (c == dec) c = '.';
        }
    }
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end;
}

double StrToFloat(std::string_view text) {
    double v;
    if (!TryStrToFloat(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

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

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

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
    if (from.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace rtl
