// Fixed-point money: exact parsing, formatting and rounding.
#include "boleto/Currency.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto {
namespace {

// Every range failure of the type ends here, as rtl::EConvertError naming the value.
[[noreturn]] void OutOfRange(std::string_view what) {
    throw rtl::EConvertError("O valor " + std::string(what) + " está fora da faixa de valores monetários");
}

// Units rounded to a multiple of 10^(4 - decimals), a half away from zero,
// and divided by it: the amount in steps of 10^-decimals. decimals is 0..4.
int64_t RoundedSteps(int64_t units, int decimals) {
    // Indexed by decimals, so 0..4 only; each entry is how many ten-thousandths make one step.
    static constexpr int64_t kStep[5] = {10000, 1000, 100, 10, 1};
    int64_t step = kStep[decimals];
    // units is never INT64_MIN, so the magnitude fits.
    uint64_t magnitude = units < 0 ? static_cast<uint64_t>(-units) : static_cast<uint64_t>(units);
    uint64_t steps = magnitude / static_cast<uint64_t>(step);
    // The doubled remainder against the step decides the half: 12.345 is 123450 units, and at two
    // decimals that is 1234 steps remainder 50; 50 * 2 reaches 100, so 1235. Working on the
    // magnitude rounds negatives away from zero too.
    if (magnitude % static_cast<uint64_t>(step) * 2 >= static_cast<uint64_t>(step)) ++steps;
    return units < 0 ? -static_cast<int64_t>(steps) : static_cast<int64_t>(steps);
}

// Reads the text as a decimal number times 10^scale, rounded half away from
// zero. False for anything but blanks, a sign, digits and one separator, and
// for a magnitude beyond kMaxUnits.
bool ParseScaled(std::string_view text, int scale, int64_t& result) {
    size_t at = 0, end = text.size();
    while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
    while (end > at && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    bool negative = false;
    if (at < end && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';

    const char decimal = rtl::FormatSettings().decimalSeparator;
    bool hasComma = text.find(',') != std::string_view::npos;
    // With a comma locale a full stop is the separator only in a text with no comma: "12.50" is
    // twelve and a half, while "1.234,5" fails on its full stop as a non-digit.
    auto isSeparator = [&](char c) { return c == decimal || (c == '.' && decimal == ',' && !hasComma); };

    // 128 bits, so magnitude * 10 cannot wrap before the comparison with kMaxUnits after each
    // digit.
    unsigned __int128 magnitude = 0;
    bool digits = false, separator = false, roundUp = false;
    int decimals = 0;
    for (; at < end; ++at) {
        char c = text[at];
        if (isSeparator(c) && !separator) {
            separator = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        digits = true;
        if (separator && decimals >= scale) {
            // The first digit beyond the scale decides the rounding; the
            // rest cannot change a half-away-from-zero result.
            if (decimals == scale) roundUp = c >= '5';
            ++decimals;
            continue;
        }
        if (separator) ++decimals;
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        if (magnitude > static_cast<unsigned __int128>(Currency::kMaxUnits)) return false;
    }
    if (!digits) return false;
    // Pads to the scale: "1,5" at scale 4 has one decimal and is multiplied by 10 three more
    // times, to 15000; "5" with no separator is multiplied four times, to 50000.
    for (int i = separator ? std::min(decimals, scale) : 0; i < scale; ++i) {
        magnitude *= 10;
        if (magnitude > static_cast<unsigned __int128>(Currency::kMaxUnits)) return false;
    }
    // The round-up alone can carry past kMaxUnits, so it is checked too.
    if (roundUp && ++magnitude > static_cast<unsigned __int128>(Currency::kMaxUnits)) return false;
    result = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

void AppendGrouped(std::string& out, const std::string& digits, bool grouping) {
    char thousands = rtl::FormatSettings().thousandSeparator;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" becomes 1, 234, 567 joined by the locale's thousands separator.
        if (grouping && i > 0 && (digits.size() - i) % 3 == 0) out += thousands;
        out += digits[i];
    }
}

}  // namespace

int64_t Currency::FromWhole(long long whole) {
    // The bound keeps whole * kScale within int64_t; the result is in ten-thousandths.
    if (whole > kMaxUnits / kScale || whole < -(kMaxUnits / kScale)) OutOfRange(std::to_string(whole));
    return static_cast<int64_t>(whole) * kScale;
}

Currency::Currency(double value) {
    // NaN fails this test as well as the infinities.
    if (!(std::fabs(value) < 1e15)) OutOfRange(rtl::FloatToStr(value));
    // Scaling and rounding happen in long double, and roundl takes a half away from zero: 1234.56
    // gives 12345600.
    long double scaled = std::roundl(static_cast<long double>(value) * kScale);
    // The first test lets through values below 1e15, whose scaled form can still pass INT64_MAX;
    // this test catches those.
    if (std::fabs(scaled) > static_cast<long double>(kMaxUnits)) OutOfRange(rtl::FloatToStr(value));
    units_ = static_cast<int64_t>(scaled);
}

Currency Currency::FromUnits(int64_t units) {
    if (units < -kMaxUnits) OutOfRange(std::to_string(units) + " (décimos de milésimo)");
    Currency c;
    c.units_ = units;
    return c;
}

void Currency::CentsOutOfRange(int64_t cents) { OutOfRange(std::to_string(cents) + " (centavos)"); }

bool Currency::TryParse(std::string_view text, Currency& value) {
    int64_t units = 0;
    if (!ParseScaled(text, 4, units)) return false;
    value = FromUnits(units);
    return true;
}

Currency Currency::Parse(std::string_view text) {
    Currency value;
    if (!TryParse(text, value)) throw rtl::EConvertError("'" + std::string(text) + "' não é um valor monetário válido");
    return value;
}

bool Currency::TryParseCents(std::string_view text, Currency& value) {
    int64_t units = 0;
    // At scale 2 the text's number is multiplied by 100 into ten-thousandths: "12345" gives
    // 1234500 units, which is 123.45.
    if (!ParseScaled(text, 2, units)) return false;
    value = FromUnits(units);
    return true;
}

int64_t Currency::Cents() const { return RoundedSteps(units_, 2); }

Currency& Currency::operator+=(Currency other) {
    int64_t sum = 0;
    // INT64_MIN is refused as well as a wrap, which keeps the range symmetric for negation.
    if (__builtin_add_overflow(units_, other.units_, &sum) || sum < -kMaxUnits) OutOfRange(ToString() + " + " + other.ToString());
    units_ = sum;
    return *this;
}

Currency& Currency::operator-=(Currency other) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(units_, other.units_, &difference) || difference < -kMaxUnits)
        OutOfRange(ToString() + " - " + other.ToString());
    units_ = difference;
    return *this;
}

std::string Currency::Format(std::string_view mask) const {
    size_t point = mask.find('.');
    std::string_view whole = mask.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : mask.substr(point + 1);
    // Only a comma in the whole part turns grouping on; minWhole counts its '0's, the digits
    // always shown.
    bool grouping = whole.find(',') != std::string_view::npos;
    size_t minWhole = 0;
    for (char c : whole) minWhole += c == '0';
    int minDecimals = 0, maxDecimals = 0;
    for (char c : fraction) {
        if (c == '0') ++minDecimals, ++maxDecimals;
        else if (c == '#') ++maxDecimals;
    }

    // Up to four decimals are exact; more are zeros.
    int exact = std::min(maxDecimals, 4);
    // Rounding happens once, at the last decimal the mask can show (at most the fourth).
    int64_t steps = RoundedSteps(units_, exact);
    uint64_t magnitude = steps < 0 ? static_cast<uint64_t>(-steps) : static_cast<uint64_t>(steps);
    uint64_t divisor = 1;
    for (int i = 0; i < exact; ++i) divisor *= 10;
    std::string wholeDigits = std::to_string(magnitude / divisor);
    std::string decimals = exact > 0 ? std::to_string(magnitude % divisor) : std::string();
    decimals.insert(0, static_cast<size_t>(exact) - decimals.size(), '0');
    // Decimals past the fourth are zeros; trailing zeros are then dropped down to the mask's '0'
    // count, so "0.####" turns 1234.5 (decimals "5000") into "1234" and "5".
    decimals.append(static_cast<size_t>(maxDecimals - exact), '0');
    while (static_cast<int>(decimals.size()) > minDecimals && decimals.back() == '0') decimals.pop_back();

    // With no '0' before the point a zero whole part is left out, so "#.00" shows half a unit
    // starting at the separator.
    if (wholeDigits == "0" && minWhole == 0) wholeDigits.clear();
    if (wholeDigits.size() < minWhole) wholeDigits.insert(0, minWhole - wholeDigits.size(), '0');

    std::string out;
    // The sign comes from the rounded steps, so an amount that rounds to zero shows no minus.
    if (steps < 0) out += '-';
    AppendGrouped(out, wholeDigits, grouping);
    if (!decimals.empty()) {
        out += rtl::FormatSettings().decimalSeparator;
        out += decimals;
    }
    return out;
}

std::string Currency::ToString() const { return Format("0.####"); }

std::ostream& operator<<(std::ostream& out, Currency value) { return out << value.ToString(); }

}  // namespace boleto
