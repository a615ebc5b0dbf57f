// Fixed-point money: reading, rounding, writing and the range limits.
// Expected values are worked by hand from the decimal texts (Brazilian
// settings: decimal comma, full stop between thousands).
#include "boleto/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "boleto/files/CNABRecord.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

TEST(Currency, ParsesExactlyToTenThousandths) {
    struct Row { const char* text; int64_t units; } rows[] = {
        {"1234,56", 12345600},
        {"1234.56", 12345600},           // a full stop when the text has no comma
        {"  -7  ", -70000},
        {"+0,0001", 1},
        {"0,00005", 1},                  // the fifth decimal rounds half away from zero
        {"-0,00005", -1},
        {"0,000049999", 0},
        {"9000000000000,4950", 90000000000004950},  // beyond what a double holds exactly
        {"922337203685477,5807", INT64_MAX},
        {"-922337203685477,5807", -INT64_MAX},
        {"000000000000000000000012", 120000},       // leading zeros do not count against the range
    };
    for (const auto& r : rows) {
        Currency value;
        ASSERT_TRUE(Currency::TryParse(r.text, value)) << r.text;
        EXPECT_EQ(value.Units(), r.units) << r.text;
    }
}

TEST(Currency, RefusesTextsThatAreNoAmountOrOutOfRange) {
    for (const char* text : {"", " ", "-", ",", "1e5", "inf", "nan", "1,2,3", "--1", "1 2", "1.234,5", "12A",
                             "922337203685477,5808", "922337203685477,58075", "99999999999999999999"}) {
        Currency value = 7;
        EXPECT_FALSE(Currency::TryParse(text, value)) << text;
        EXPECT_EQ(value, Currency(7)) << text << ": a failed read leaves the value";
        EXPECT_THROW(Currency::Parse(text), rtl::EConvertError) << text;
    }
}

TEST(Currency, DoublesOutsideTheRangeAreAnError) {
    for (double value : {std::nan(""), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 1e15, -1e300, 922337203685477.6}) {
        EXPECT_THROW(Currency{value}, rtl::EConvertError) << value;
    }
    EXPECT_EQ(Currency(1234.56).Units(), 12345600);
    EXPECT_EQ(Currency(-0.00005).Units(), -1);
    EXPECT_EQ(Currency(1e14).Units(), 1000000000000000000);
}

TEST(Currency, WholeAmountsOutsideTheRangeAreAnError) {
    EXPECT_EQ(Currency(922337203685477LL).Units(), 9223372036854770000);
    EXPECT_THROW(Currency(922337203685478LL), rtl::EConvertError);
    EXPECT_THROW(Currency(INT64_MIN), rtl::EConvertError);
    EXPECT_THROW(Currency::FromUnits(INT64_MIN), rtl::EConvertError);
    EXPECT_THROW(Currency::FromCents(INT64_MAX / 100 + 1), rtl::EConvertError);
}

TEST(Currency, CentsRoundHalfAwayFromZero) {
    struct Row { const char* text; int64_t cents; } rows[] = {
        {"12,345", 1235}, {"-12,345", -1235}, {"12,3449", 1234}, {"0,005", 1}, {"0,0049", 0},
        {"9000000000000,4950", 900000000000050},  // a double would round this down
        {"922337203685477,5807", 92233720368547758},
    };
    for (const auto& r : rows) EXPECT_EQ(Currency::Parse(r.text).Cents(), r.cents) << r.text;
}

TEST(Currency, FormatsWithTheLocaleSeparators) {
    struct Row { const char* text; const char* mask; const char* expected; } rows[] = {
        {"1234,5", "#,##0.00", "1.234,50"},
        {"0", "#,##0.00", "0,00"},
        {"-0,004", "#,##0.00", "0,00"},           // rounds to zero: no sign
        {"-1234567,895", "#,##0.00", "-1.234.567,90"},
        {"5000000000000,0049", "#,##0.00", "5.000.000.000.000,00"},  // no cent too much
        {"922337203685477,5807", "#,##0.00", "922.337.203.685.477,58"},
        {"1,5", "0.0000", "1,5000"},
        {"41,667", "0.0000", "41,6670"},
        {"12,34", "0000000000", "0000000012"},
        {"1234,5", "0.####", "1234,5"},
        {"12", "0.####", "12"},
        {"-0,0001", "0.####", "-0,0001"},
        {"1,5", "0.000000", "1,500000"},          // decimals past the fourth are zeros
    };
    for (const auto& r : rows) EXPECT_EQ(Currency::Parse(r.text).Format(r.mask), r.expected) << r.text << " " << r.mask;
    EXPECT_EQ(Currency::Parse("1234,5").ToString(), "1234,5");
}

TEST(Currency, SumsThatOverflowAreAnError) {
    Currency max = Currency::FromUnits(INT64_MAX);
    EXPECT_THROW(max + Currency::FromUnits(1), rtl::EConvertError);
    EXPECT_THROW(-max - Currency::FromUnits(1), rtl::EConvertError);
    EXPECT_THROW(Currency::FromUnits(-1) - max, rtl::EConvertError);
    EXPECT_EQ((max - max).Units(), 0);
    EXPECT_EQ(Currency(100) - Currency(2) - Currency(10) + Currency(3), Currency(91));
}

TEST(Currency, BankFieldsKeepEveryCent) {
    // The remittance writers' value(v, n) and the readers' cents fields.
    EXPECT_EQ(Value(Currency::Parse("9000000000000,4950"), 15), "900000000000050");
    EXPECT_EQ(Value(Currency::FromUnits(INT64_MAX), 17), "92233720368547758");
    EXPECT_EQ(Value(Currency::Parse("1234,56"), 13), "0000000123456");
    EXPECT_EQ(CNABRecordReader("999999999999999", 1).Cents(1, 15), Currency::Parse("9999999999999,99"));
    EXPECT_THROW(CNABRecordReader("99999999999999999999", 1).Cents(1, 20), rtl::EConvertError);
}

}  // namespace
}  // namespace boleto
