// FormatFloat: a number written through a format string, as the class library reads one.
//
// The host's display formats, report masks and printed forms are the class
// library's number formats ("#,##0.00", ",0.00########", "0.00 %", "R$ #,##0.00"),
// so they are read as it reads them: a double has 15 significant digits and
// no more are shown; '0' and '#' are the digit places, the first '.' the
// decimal separator, a ',' before it asks for thousands groups; "E+" and its
// kin ask for an exponent; ';' splits positive;negative;zero sections; quoted
// text and every other character is copied as it stands.
//
//   FormatFloat("0.00 %", 12.5)                   == "12,50 %"
//   FormatFloat(",0.00########", 12345678.9)      == "12.345.678,90"
//   FormatFloat("#,##0.00;(#,##0.00);zero", -5)   == "(5,00)"
#include "platform/rtl/FormatSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace rtl {

namespace {

// The significant digits a double holds, as the class library prints it.
constexpr int kSignificantDigits = 15;
// Past this many integer digits a fixed format gives way to the general form.
constexpr int kMaxFixedIntegerDigits = 18;

// A non-negative number as decimal digits: 0.d1d2d3... times 10^exponent.
// No trailing zeros; no digits at all is zero.
struct Decimal {
    std::string digits;
    int exponent = 0;

    bool IsZero() const { return digits.empty(); }
    // The digit at a place counted from the first significant one; zero outside the digits.
    char At(int place) const {
        return place >= 0 && place < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(place)] : '0';
    }
};

void DropTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// Keeps the first `keep` significant digits, rounding half away from zero on
// the decimal digits themselves (2.675 held as 2.67499999999999982 has become
// "2675" by then, so it rounds to 2.68).
void RoundTo(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    DropTrailingZeros(d);
}

// |value| with 15 significant digits, rounded half away from zero. The
// rounding reads the value's first 18 digits, as the class library's own
// conversion does, not its whole binary expansion.
Decimal ToDecimal(double value) {
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific, 17);
    (void)ec;  // 64 places hold any double with 17 decimals
    Decimal d;
    const char* p = buf.data();
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    int exponent10 = 0;
    if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent10);
    d.exponent = exponent10 + 1;
    if (d.digits.find_first_not_of('0') == std::string::npos) return Decimal{};
    RoundTo(d, kSignificantDigits);
    return d;
}

// One section of a format string, with what its first reading finds in it.
struct Section {
    std::string_view text;
    int places = 0;              // '0' and '#' outside quotes and the exponent
    int integerPlaces = 0;       // those before the first '.'
    int leftmostZero = -1;       // place index of the first '0', -1 when none
    int rightmostZero = -1;      // place index of the last '0', -1 when none
    bool grouping = false;       // a ',' before the first '.'
    bool scientific = false;     // an "E+", "E-", "e+" or "e-"
};

bool IsExponentAt(std::string_view text, size_t i) {
    return (text[i] == 'E' || text[i] == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-');
}

// The index just past a quoted text that opens at i (the rest when it never closes).
size_t SkipQuoted(std::string_view text, size_t i) {
    size_t close = text.find(text[i], i + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// The exponent's zeros after "E+" at i: how many, at most four.
int ExponentZeros(std::string_view text, size_t i) {
    int zeros = 0;
    for (size_t j = i + 2; j < text.size() && text[j] == '0' && zeros < 4; ++j) ++zeros;
    return zeros;
}

Section Scan(std::string_view text) {
    Section s;
    s.text = text;
    bool pointSeen = false;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\'' || c == '"') {
            i = SkipQuoted(text, i);
            continue;
        }
        if (IsExponentAt(text, i)) {
            if (!s.scientific) {
                s.scientific = true;
                i += 2 + static_cast<size_t>(ExponentZeros(text, i));
                continue;
            }
        } else if (c == '0' || c == '#') {
            if (c == '0') {
                if (s.leftmostZero < 0) s.leftmostZero = s.places;
                s.rightmostZero = s.places;
            }
            ++s.places;
            if (!pointSeen) ++s.integerPlaces;
        } else if (c == '.') {
            pointSeen = true;
        } else if (c == ',' && !pointSeen) {
            s.grouping = true;
        }
        ++i;
    }
    return s;
}

// Up to three sections split at the ';' outside quotes.
std::array<std::string_view, 3> SplitSections(std::string_view format, int& count) {
    std::array<std::string_view, 3> sections{};
    count = 0;
    size_t start = 0;
    for (size_t i = 0; i <= format.size() && count < 3;) {
        if (i < format.size() && (format[i] == '\'' || format[i] == '"')) {
            i = SkipQuoted(format, i);
            continue;
        }
        if (i == format.size() || format[i] == ';') {
            sections[static_cast<size_t>(count++)] = format.substr(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    return sections;
}

// The digits a section prints, worked out before its text is walked.
struct Layout {
    std::string integerDigits;   // all of them, leading zeros up to the mandatory count
    std::string fractionDigits;  // trailing zeros past the mandatory ones dropped
    int exponent = 0;            // scientific sections only
    bool zero = false;           // nothing but zeros once rounded to the places
};

Layout Lay(const Section& s, Decimal d) {
    Layout out;
    int fractionPlaces = s.places - s.integerPlaces;
    if (s.scientific) {
        RoundTo(d, std::max(1, std::min(s.places, kSignificantDigits)));
        out.exponent = d.IsZero() ? 0 : d.exponent - s.integerPlaces;
        d.exponent = d.IsZero() ? 0 : s.integerPlaces;
    } else {
        RoundTo(d, d.exponent + fractionPlaces);
    }
    out.zero = d.IsZero();
    for (int i = 0; i < d.exponent; ++i) out.integerDigits += d.At(i);
    int mandatoryInteger = s.leftmostZero >= 0 && s.leftmostZero < s.integerPlaces ? s.integerPlaces - s.leftmostZero : 0;
    if (static_cast<int>(out.integerDigits.size()) < mandatoryInteger)
        out.integerDigits.insert(0, static_cast<size_t>(mandatoryInteger) - out.integerDigits.size(), '0');
    for (int i = 0; i < fractionPlaces; ++i) out.fractionDigits += d.At(d.exponent + i);
    int mandatoryFraction = s.rightmostZero >= s.integerPlaces ? s.rightmostZero - s.integerPlaces + 1 : 0;
    while (static_cast<int>(out.fractionDigits.size()) > mandatoryFraction && out.fractionDigits.back() == '0')
        out.fractionDigits.pop_back();
    return out;
}

// Walks a section's text and writes the number into its places.
class Writer {
public:
    Writer(const Section& s, const Layout& layout, bool minus) : s_(s), layout_(layout), minus_(minus) {}

    std::string Write() {
        std::string_view text = s_.text;
        for (size_t i = 0; i < text.size();) {
            char c = text[i];
            if (c == '\'' || c == '"') {
                size_t close = text.find(c, i + 1);
                if (close == std::string_view::npos) close = text.size();
                out_.append(text.substr(i + 1, close - i - 1));
                i = close + 1;
            } else if (IsExponentAt(text, i) && s_.scientific && !exponentWritten_) {
                int zeros = ExponentZeros(text, i);
                WriteExponent(c, text[i + 1], zeros);
                i += 2 + static_cast<size_t>(zeros);
            } else if (c == '0' || c == '#') {
                WritePlace();
                ++i;
            } else if (c == '.') {
                if (!pointWritten_) {
                    StartNumber();
                    pointWritten_ = true;
                    if (!layout_.fractionDigits.empty()) out_ += FormatSettings().decimalSeparator;
                }
                ++i;
            } else if (c == ',') {
                ++i;  // only asks for thousands groups
            } else {
                out_ += c;
                ++i;
            }
        }
        return out_;
    }

private:
    // The sign and the integer digits beyond the section's places go where the number begins.
    void StartNumber() {
        if (started_) return;
        started_ = true;
        if (minus_) out_ += '-';
        int extra = static_cast<int>(layout_.integerDigits.size()) - s_.integerPlaces;
        for (int i = 0; i < extra; ++i) WriteIntegerDigit(i);
    }

    void WritePlace() {
        StartNumber();
        int place = placesWritten_++;
        if (place < s_.integerPlaces) {
            int index = static_cast<int>(layout_.integerDigits.size()) - (s_.integerPlaces - place);
            if (index >= 0) WriteIntegerDigit(index);
        } else {
            size_t index = static_cast<size_t>(place - s_.integerPlaces);
            if (index < layout_.fractionDigits.size()) out_ += layout_.fractionDigits[index];
        }
    }

    void WriteIntegerDigit(int index) {
        out_ += layout_.integerDigits[static_cast<size_t>(index)];
        int toTheRight = static_cast<int>(layout_.integerDigits.size()) - 1 - index;
        char separator = FormatSettings().thousandSeparator;
        if (s_.grouping && separator != '\0' && toTheRight > 0 && toTheRight % 3 == 0) out_ += separator;
    }

    void WriteExponent(char e, char sign, int zeros) {
        exponentWritten_ = true;
        out_ += e;
        if (layout_.exponent < 0) out_ += '-';
        else if (sign == '+') out_ += '+';
        std::string digits = std::to_string(std::abs(layout_.exponent));
        if (static_cast<int>(digits.size()) < zeros) digits.insert(0, static_cast<size_t>(zeros) - digits.size(), '0');
        out_ += digits;
    }

    const Section& s_;
    const Layout& layout_;
    bool minus_;
    std::string out_;
    int placesWritten_ = 0;
    bool started_ = false;
    bool pointWritten_ = false;
    bool exponentWritten_ = false;
};

}  // namespace

std::string FormatFloat(std::string_view format, double value) {
    if (!std::isfinite(value)) return FloatToStr(value);
    int count = 0;
    std::array<std::string_view, 3> sections = SplitSections(format, count);
    // Positive values and the sections left empty take the first section.
    auto pick = [&](size_t index) { return index < static_cast<size_t>(count) && !sections[index].empty() ? index : 0; };
    size_t chosen = pick(value > 0 ? 0 : value < 0 ? 1 : 2);
    if (sections[chosen].empty()) return FloatToStr(value);

    Section section = Scan(sections[chosen]);
    Decimal digits = ToDecimal(value);
    Layout layout = Lay(section, digits);
    bool roundsToZero = layout.zero;
    if (roundsToZero && value != 0) {
        // Shown as zero, it is zero: the zero section, and no minus sign.
        chosen = pick(2);
        section = Scan(sections[chosen]);
        layout = Lay(section, Decimal{});
    } else if (!section.scientific && digits.exponent > kMaxFixedIntegerDigits) {
        return FloatToStr(value);
    }
    bool minus = value < 0 && chosen == 0 && !roundsToZero;
    return Writer(section, layout, minus).Write();
}

}  // namespace rtl
