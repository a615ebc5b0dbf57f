// Text fitting, zero trimming and edit masks. Cases are the worked examples
// of these routines plus the accents and signs bank fields meet.
#include "boleto/FieldText.h"

#include <gtest/gtest.h>

#include <string>

namespace boleto {
namespace {

TEST(AjustaCampo, FitsUpperCasesAndReplaces) {
    struct Row { const char* text; int width; bool left; char fill; const char* out; } rows[] = {
        {"ação", 6, true, '*', "ACAO  "},          // a fill that is no letter or digit becomes a blank
        {"12345", 3, false, '0', "345"},            // right-aligned keeps the last characters
        {"12345", 3, true, '0', "123"},
        {"7", 3, false, '0', "007"},
        {"  a?b  ", 3, true, ' ', "A B"},           // trimmed first, then ? becomes a blank
        {"àéîõüç ñ", 8, true, ' ', "AEIOUC N"},
        {"ÅØæ", 3, true, ' ', "   "},               // letters without a plain form become blanks
        {"a\tb", 3, true, ' ', "A B"},
        {"\t x \n", 2, false, '0', "0X"},
        {"1", 3, false, 'x', "XX1"},                // a lower-case fill is upper-cased with the rest
        {"", 2, false, '0', "00"},
        {"R$ 1.234,56 (50%)", 17, true, ' ', "R$ 1.234,56 (50%)"},
        {"abc", 0, true, ' ', ""},
        // Unicode upper-casing: the dotless i and the long s have plain capitals.
        {"ıſ", 2, true, ' ', "IS"},
        // A character outside the BMP is two UTF-16 positions, both blanked.
        {"a😀b", 4, true, ' ', "A  B"},
        {"a😀b", 3, false, '0', "  B"},
        {"😀", 3, false, '0', "0  "},
        {"ab😀", 3, true, ' ', "AB "},              // cut between its two positions
        {"😀ab", 3, false, '0', " AB"},
        // Accents only in the part cut off still count as one position each.
        {"çabc", 3, false, '0', "ABC"},
        {"abcç", 3, true, ' ', "ABC"},
        {"ç12345", 5, false, '0', "12345"},
        {"çãoabc", 4, true, ' ', "CAOA"},
        {"xação", 4, false, ' ', "ACAO"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AjustaCampo(row.text, row.width, row.left, row.fill), row.out) << "text \"" << row.text << "\"";
}

// UTF-8 that is not well-formed (RFC 3629): overlong forms, surrogates and
// values past U+10FFFF are as broken as a stray continuation byte, each
// byte one position and one blank. An overlong digit or sign fits as neither.
TEST(AjustaCampo, BrokenUtf8IsABlankPerByte) {
    struct Row { const char* text; int width; bool left; const char* out; int positions; } rows[] = {
        {"\xC0\xB1\xC0\xB2\xC0\xB3", 8, false, "00      ", 6},  // overlong "123"
        {"A\xC0\xAF" "B", 4, true, "A  B", 4},                     // overlong "/"
        {"A\xC1\xBF", 3, true, "A  ", 3},                          // overlong DEL
        {"\xE0\x80\xB1" "2", 4, false, "   2", 4},                // overlong "1" in three bytes
        {"\xF0\x80\x80\xB1", 5, false, "0    ", 4},              // and in four
        {"a\xED\xA0\x80" "b", 5, true, "A   B", 5},                // the surrogate U+D800
        {"\xF4\x90\x80\x80", 4, true, "    ", 4},                 // U+110000
        {"\xF5\x80\x80\x80" "9", 5, false, "    9", 5},           // a lead past the last plane
        {"\xFF" "7", 3, false, "0 7", 2},                          // a byte that is never UTF-8
        {"\xC3\xA7\xC3", 2, true, "C ", 2},                       // cut short at the end
        // Well-formed at the limits: U+0080, U+07FF, U+FFFF and U+10FFFF.
        {"\xC2\x80\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", 5, true, "     ", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(std::string(row.text)));
        EXPECT_EQ(AjustaCampo(row.text, row.width, row.left, '0'), row.out);
        EXPECT_EQ(Tamanho(row.text), row.positions);
    }
    // The other pieces of a broken text are kept as they are.
    EXPECT_EQ(Copy("A\xC0\xAF" "B", 2, 2), "\xC0\xAF");
    EXPECT_EQ(Copy("A\xC0\xAF" "B", 4, 1), "B");
}

TEST(AjustaCampo, DigitsFitAsTheWholeRuleFitsThem) {
    // Texts of digits only are fitted by a shortcut; it must give what the
    // whole rule gives, and what the rule says: the first or last `width`
    // digits, filled on the other side.
    for (size_t length = 0; length <= 12; ++length) {
        std::string digits;
        for (size_t i = 0; i < length; ++i) digits += static_cast<char>('1' + i % 9);
        for (int width = -1; width <= 14; ++width) {
            for (bool left : {true, false}) {
                for (char fill : {'0', ' ', '*', 'a'}) {
                    SCOPED_TRACE(digits + " width " + std::to_string(width) + (left ? " left" : " right") + " fill " + fill);
                    const size_t w = width < 0 ? 0 : static_cast<size_t>(width);
                    const char shownFill = fill == 'a' ? 'A' : fill == '*' ? ' ' : fill;
                    std::string expected;
                    if (length >= w) expected = left ? digits.substr(0, w) : digits.substr(length - w);
                    else if (left) expected = digits + std::string(w - length, shownFill);
                    else expected = std::string(w - length, shownFill) + digits;
                    EXPECT_EQ(AjustaCampo(digits, width, left, fill), expected);
                    std::string whole(w, '?'), shortcut(w, '?');
                    AjustaCampoGeralEm(whole.data(), digits, width, left, fill);
                    AjustaCampoEm(shortcut.data(), digits, width, left, fill);
                    EXPECT_EQ(shortcut, whole);
                }
            }
        }
    }
    // Texts that are nearly digits take the whole rule: trimmed, upper-cased,
    // blanked.
    struct Row { const char* text; int width; bool left; const char* out; } rows[] = {
        {" 123", 4, false, "0123"},
        {"123 ", 4, true, "1230"},
        {"12 3", 5, false, "012 3"},
        {"12a", 4, false, "012A"},
        {"1\xD9\xA3", 3, false, "01 "},    // ARABIC-INDIC DIGIT THREE is no digit here
        {"1\t2", 3, false, "1 2"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AjustaCampo(row.text, row.width, row.left, '0'), row.out) << "text \"" << row.text << "\"";
}

TEST(FieldText, SoDigitosAtEveryLengthAndPosition) {
    // The check reads several characters at once; every length up to past
    // two words, and every byte next to the digits in the code table, at
    // every position.
    const char notDigits[] = {'/', ':', '?', ' ', '\0', '@', 'P', '\x10', '\x7F', '\x80', '\xB0', '\xB9', '\xF0', '\xFF'};
    for (size_t length = 0; length <= 20; ++length) {
        std::string digits;
        for (size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + (i * 3 + 9) % 10);
        EXPECT_TRUE(SoDigitos(digits)) << digits;
        for (size_t at = 0; at < length; ++at) {
            for (char c : notDigits) {
                std::string text = digits;
                text[at] = c;
                EXPECT_FALSE(SoDigitos(text)) << "length " << length << " position " << at << " byte "
                                              << static_cast<int>(static_cast<unsigned char>(c));
            }
        }
    }
}

TEST(FieldText, PositionsCountUtf16CodeUnits) {
    EXPECT_EQ(Tamanho("a😀b"), 4);
    EXPECT_EQ(Tamanho("ação"), 4);
    struct Row { const char* text; int index, count; const char* out; } rows[] = {
        {"a😀b", 2, 2, "😀"},
        {"a😀b", 4, 1, "b"},
        {"a😀b", 1, 2, "a\xEF\xBF\xBD"},   // the first half of the pair
        {"a😀b", 3, 2, "\xEF\xBF\xBD" "b"},   // the second half
        {"ação", 2, 2, "çã"},
        {"ação", 5, 3, ""},
    };
    for (const auto& r : rows) EXPECT_EQ(Copy(r.text, r.index, r.count), r.out) << r.text << " " << r.index;
}

TEST(RemoveZerosEsquerda, DropsAllBeforeTheFirstSignificantCharacter) {
    struct Row { const char* text; const char* out; } rows[] = {
        {"000123", "123"}, {"000", ""}, {"", ""}, {"00-5", "-5"}, {"A0B7", "7"}, {"1007", "1007"}, {" 0 9", "9"},
    };
    for (const Row& row : rows) EXPECT_EQ(RemoveZerosEsquerda(row.text), row.out) << "text \"" << row.text << "\"";
}

TEST(FormataMascara, LaysTheValueIntoTheMask) {
    struct Row { const char* mask; const char* value; const char* out; } rows[] = {
        {"00000-000;0; ", "12345678", "12345-678"},
        {"!00\\.000\\.000\\/0000\\-00;0; ", "12345678000195", "12.345.678/0001-95"},
        {"!##\\.###\\.###\\/####\\-##;0; ", "12345678000195", "12.345.678/0001-95"},
        {"!000\\.000\\.000\\-00;0; ", "12345678901", "123.456.789-01"},
        {"!000\\.000\\.000\\-00;0; ", "123456789", "  1.234.567-89"},
        {"00000-000;0; ", "123", "123  -   "},
        {"00000-000;0; ", "1234567890", "12345-67890"},
    };
    for (const Row& row : rows) EXPECT_EQ(FormataMascara(row.mask, row.value), row.out) << row.mask << " / " << row.value;
}

}  // namespace
}  // namespace boleto
