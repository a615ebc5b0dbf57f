// Currency: money as the slips, the bank files and their reports keep it, a
// signed 64-bit count of ten-thousandths (four decimals, fixed point).
//
// A double cannot hold every amount the banks exchange: from about 5e12 it
// no longer has a whole ten-thousandth, so a file rounded through one can
// gain or lose a cent. Currency holds the exact amount; texts are read and
// written digit by digit, and rounding to cents is half away from zero on the
// exact value. Anything that does not fit (NaN, infinities, more than
// 922,337,203,685,477.5807 either way, a sum that overflows) raises
// rtl::EConvertError instead of wrapping.
//
//   Currency v = 1234.56;                  // from a double: nearest ten-thousandth
//   v.Units() == 12345600                  v.Cents() == 123456
//   Currency::Parse("9000000000000,4950").Cents() == 900000000000050
//   Currency::FromCents(150).Format("#,##0.00") == "1,50"
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace boleto {

class Currency {
public:
    static constexpr int64_t kScale = 10000;
    // The largest magnitude held; the negative limit is its opposite, so
    // negation never overflows.
    static constexpr int64_t kMaxUnits = INT64_MAX;

    constexpr Currency() = default;
    // Whole amounts: `t.ValorDocumento = 100;`. EConvertError when out of range.
    template <std::integral Whole>
    Currency(Whole whole) : units_(FromWhole(static_cast<long long>(whole))) {}
    // The double's nearest ten-thousandth, a half rounded away from zero.
    // EConvertError for NaN, infinities and values out of range.
    Currency(double value);

    // The amount of `units` ten-thousandths; EConvertError for INT64_MIN.
    static Currency FromUnits(int64_t units);
    // The amount of `cents` hundredths; EConvertError when out of range.
    // Inline: the return readers make eight amounts a line.
    static Currency FromCents(int64_t cents) {
        if (cents > kMaxUnits / 100 || cents < -(kMaxUnits / 100)) CentsOutOfRange(cents);
        Currency c;
        c.units_ = cents * 100;
        return c;
    }

    // A decimal text: blanks around, an optional sign, digits with at most
    // one decimal separator (the locale's, or a full stop when the locale's
    // is a comma and the text has none), no exponent, no grouping. Digits
    // past the fourth decimal round half away from zero.
    // Parse raises EConvertError naming the text.
    static bool TryParse(std::string_view text, Currency& value);
    static Currency Parse(std::string_view text);
    // The same text read as a number of cents (the bank files' amounts):
    // "0000000012345" gives 123.45.
    static bool TryParseCents(std::string_view text, Currency& value);

    constexpr int64_t Units() const { return units_; }
    // Whole cents, a half cent rounded away from zero (12.345 gives 1235).
    int64_t Cents() const;
    // Nearest double (for drawing and ratios only; never for files).
    double ToDouble() const { return static_cast<double>(units_) / kScale; }

    // The amount laid into a number mask of '0' (a digit always shown), '#'
    // (a digit shown when needed), '.' (the decimal separator) and ',' before
    // the point (thousands grouping): "#,##0.00", "0.0000", "0000000000".
    // The locale's separators are used; the last decimal shown is rounded
    // half away from zero on the exact amount.
    std::string Format(std::string_view mask) const;
    // The shortest text that reads back as the same amount, with the
    // locale's decimal separator: "1234,5", "-0,0001", "12".
    std::string ToString() const;

    Currency operator-() const { return FromUnits(-units_); }
    // EConvertError when the result is out of range.
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }

    friend constexpr bool operator==(Currency a, Currency b) { return a.units_ == b.units_; }
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) { return a.units_ <=> b.units_; }

    // ToString(), for messages of tests and logs.
    friend std::ostream& operator<<(std::ostream& out, Currency value);

private:
    static int64_t FromWhole(long long whole);
    [[noreturn]] static void CentsOutOfRange(int64_t cents);

    int64_t units_ = 0;
};

}  // namespace boleto
