// The check-digit schemes at the remainders that decide them. Expected values
// are worked by hand from each scheme's weights.
#include "boleto/CheckDigits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

TEST(CheckDigits, EmptyTexts) {
    EXPECT_EQ(DigitoModulo10(""), "0");
    EXPECT_EQ(DigitoModulo11("", 9, false), "0");
    EXPECT_EQ(DigitoModulo11("", 9, true), "0");
    EXPECT_EQ(DigitoModulo11Base9(""), "0");
    EXPECT_EQ(DigitoPesos1973(""), "0");
    EXPECT_EQ(DigitoModulo11Variante("", 9, false), "1");
}

TEST(CheckDigits, Modulo10AddsTheDigitsOfEachProduct) {
    EXPECT_EQ(DigitoModulo10("0"), "0");
    EXPECT_EQ(DigitoModulo10("1"), "8");    // 2, 10 - 2
    EXPECT_EQ(DigitoModulo10("7"), "5");    // 14 counts 1 + 4, 10 - 5
    EXPECT_EQ(DigitoModulo10("91"), "9");   // 1*2 + 9*1 = 11, 10 - 1
    EXPECT_EQ(DigitoModulo10("55"), "4");   // 10 counts 1 + 0, + 5 = 6, 10 - 6
}

TEST(CheckDigits, Modulo11ByRemainder) {
    // "5": 5*2 = 10, remainder 10. "6": 12, remainder 1. "": remainder 0. "2": 4, remainder 4.
    struct Row { const char* digits; const char* withFlag; const char* withoutFlag; const char* variante; } rows[] = {
        {"5", "10", "1", "1"},
        {"6", "1", "0", "0"},
        {"", "0", "0", "1"},
        {"2", "4", "7", "7"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DigitoModulo11(row.digits, 9, true), row.withFlag) << row.digits;
        EXPECT_EQ(DigitoModulo11(row.digits, 9, false), row.withoutFlag) << row.digits;
        EXPECT_EQ(DigitoModulo11Variante(row.digits, 9, false), row.variante) << row.digits;
        EXPECT_EQ(DigitoModulo11Base9(row.digits), row.withoutFlag) << row.digits;
    }
}

TEST(CheckDigits, Modulo11WeightsCycleAfterTheHighest) {
    // Weights from the right 2, 3, 4, 5, 6, 7, then 2 again: sum 29, remainder 7.
    EXPECT_EQ(DigitoModulo11("1111111", 7, true), "7");
    // With highest weight 9 the seventh weight is 8: sum 35, remainder 2.
    EXPECT_EQ(DigitoModulo11("1111111", 9, true), "2");
}

TEST(CheckDigits, Pesos1973IsTheSumModulo10Itself) {
    // Rural's worked example: agency, contract kind, number and digit, own number.
    EXPECT_EQ(DigitoPesos1973("123412123456781234567"), "8");
    EXPECT_EQ(DigitoPesos1973("9"), "0");     // the first weight is 0
    EXPECT_EQ(DigitoPesos1973("01"), "1");
    EXPECT_EQ(DigitoPesos1973("001"), "9");
}

TEST(CheckDigits, NonDigitsRaiseTheConversionError) {
    EXPECT_THROW(DigitoModulo10("12 3"), rtl::EConvertError);
    EXPECT_THROW(DigitoModulo11("1a", 9, false), rtl::EConvertError);
    EXPECT_THROW(DigitoModulo11Variante("-1", 9, false), rtl::EConvertError);
    EXPECT_THROW(DigitoPesos1973("x1"), rtl::EConvertError);
}

TEST(CheckDigits, TheConversionErrorNamesWholeCharacters) {
    // The message is shown to the user: a multi-byte character is named
    // whole, never as one of its bytes; a broken byte as U+FFFD.
    struct Row { const char* digits; const char* named; } rows[] = {
        {"12 3", " "},
        {"12\xEF\xBC\xA1", "\xEF\xBC\xA1"},          // FULLWIDTH LATIN CAPITAL LETTER A
        {"\xC3\xA7" "1", "\xC3\xA7"},                  // ç, reached from the right after the 1
        {"1\xF0\x9F\x98\x80" "2", "\xF0\x9F\x98\x80"},  // outside the BMP
        {"1\xC3", "\xEF\xBF\xBD"},                    // a sequence cut short
        {"1\x80" "2", "\xEF\xBF\xBD"},                // a stray continuation byte
        {"1\xC0\xB1", "\xEF\xBF\xBD"},                // an overlong "1", never shown as its bytes
        {"1\xED\xA0\x80", "\xEF\xBF\xBD"},            // a surrogate
    };
    for (const auto& r : rows) {
        for (int scheme = 0; scheme < 3; ++scheme) {
            try {
                if (scheme == 0) DigitoModulo10(r.digits);
                else if (scheme == 1) DigitoModulo11(r.digits, 9, false);
                else DigitoPesos1973(std::string("0") + r.digits);
                ADD_FAILURE() << r.digits << ": no error";
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(e.Message(), std::string("'") + r.named + "' is not a valid integer value") << r.digits;
            }
        }
    }
}

// The schemes as the rule states them, one digit at a time, to hold the
// routines to over every length (the routines take their weights a cycle or
// a pair at a time).
int RuleWeightedSum(const std::string& digits, int highestWeight) {
    int sum = 0, weight = 2;
    for (size_t i = digits.size(); i-- > 0;) {
        sum += (digits[i] - '0') * weight;
        weight = weight >= highestWeight ? 2 : weight + 1;
    }
    return sum;
}

int RuleModulo10(const std::string& digits) {
    int sum = 0, weight = 2;
    for (size_t i = digits.size(); i-- > 0;) {
        int product = (digits[i] - '0') * weight;
        sum += product / 10 + product % 10;
        weight = weight == 2 ? 1 : 2;
    }
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

TEST(CheckDigits, EveryLengthAndHighestWeightFollowsTheRule) {
    // Texts of every length up to past the longest field, of digits in an
    // irregular order, of nines only (the largest sums) and of zeros only.
    std::vector<std::string> texts;
    for (size_t length = 0; length <= 70; ++length) {
        std::string mixed, nines(length, '9'), zeros(length, '0');
        for (size_t i = 0; i < length; ++i) mixed += static_cast<char>('0' + (i * 7 + length * 3 + i * i) % 10);
        texts.insert(texts.end(), {mixed, nines, zeros});
    }
    for (const std::string& digits : texts) {
        SCOPED_TRACE("\"" + digits + "\"");
        EXPECT_EQ(DigitoModulo10(digits), std::to_string(RuleModulo10(digits)));
        EXPECT_EQ(CaractereModulo10(digits), '0' + RuleModulo10(digits));
        for (int highest = 2; highest <= 12; ++highest) {
            SCOPED_TRACE(highest);
            int r = RuleWeightedSum(digits, highest) % 11;
            EXPECT_EQ(RestoModulo11(digits, highest), r);
            EXPECT_EQ(DigitoModulo11(digits, highest, true), std::to_string(r));
            EXPECT_EQ(DigitoModulo11(digits, highest, false), r <= 1 ? "0" : std::to_string(11 - r));
            EXPECT_EQ(CaractereModulo11(digits, highest), r <= 1 ? '0' : '0' + (11 - r));
            EXPECT_EQ(DigitoModulo11Variante(digits, highest, false), r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r));
        }
        EXPECT_EQ(DigitoModulo11Base9(digits), DigitoModulo11(digits, 9, false));
    }
}

TEST(CheckDigits, TheRightmostNonDigitIsTheOneNamed) {
    // The schemes read from the right, so of several non-digits the rightmost
    // is reported, wherever it stands in texts short and long.
    struct Row { std::string digits, named; } rows[] = {
        {"A2345B", "B"},
        {"1:2/3", "/"},
        {"12345678901234567890123456789/", "/"},
        {"/12345678901234567890123456789", "/"},
        {"1234567:9012345678 0123", " "},
        {"\xEF\xBC\xA1" "123456789012", "\xEF\xBC\xA1"},
        {"12345\x7F" "78", "\x7F"},
    };
    for (const Row& row : rows) {
        for (int highest : {0, 7, 9, 10}) {
            try {
                if (highest == 0) DigitoModulo10(row.digits);
                else DigitoModulo11(row.digits, highest, false);
                ADD_FAILURE() << row.digits << ": no error";
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(e.Message(), "'" + row.named + "' is not a valid integer value")
                    << row.digits << " weight " << highest;
            }
        }
    }
    // A single non-digit at every position of a long text is found.
    for (size_t at = 0; at < 45; ++at) {
        std::string digits(45, '5');
        digits[at] = 'x';
        EXPECT_THROW(DigitoModulo11(digits, 9, false), rtl::EConvertError) << at;
        EXPECT_THROW(DigitoModulo10(digits), rtl::EConvertError) << at;
    }
}

}  // namespace
}  // namespace boleto
