// The one UTF-8 decoder: well-formed texts, and each kind of malformed byte
// read the one stated way (every byte that starts no well-formed character
// is one U+FFFD). The malformed rows follow the Unicode standard's table of
// well-formed byte sequences (its chapter 3) and its practice of one
// replacement per maximal bad subpart; here, simpler, one per byte.
#include "platform/rtl/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rtl::utf8::Decode;

constexpr char32_t R = rtl::utf8::kReplacement;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string code;
};

const DecodeCase kDecodeCases[] = {
    {"ascii", "Total 1", U"Total 1"},
    {"two bytes", "S\xC3\xA3o", U"S\u00E3o"},
    {"three bytes", "\xE2\x80\xA6", U"\u2026"},
    {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"last of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", U"\u007F\u07FF\uFFFF\U0010FFFF"},
    {"first of each length", std::string("\0\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 10), std::u32string(U"\0\u0080\u0800\U00010000", 4)},
    {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
    // Malformed: each byte of a broken sequence is one replacement.
    {"lead without its continuation", "\xE9" "ab", {R, U'a', U'b'}},
    {"continuation on its own", "a\x80" "b", {U'a', R, U'b'}},
    {"cut short at the end", "a\xE2\x82", {U'a', R, R}},
    {"broken in the middle", "\xF0\x9F" "x\x98", {R, R, U'x', R}},
    {"overlong two bytes", "\xC0\xB1", {R, R}},
    {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
    {"surrogate", "\xED\xA0\x80", {R, R, R}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"bytes that start nothing", "\xF5\xFF\xC1", {R, R, R}},
    {"Latin-1 text", "A\xE7\xE3o", {U'A', R, R, U'o'}},
};

TEST(Utf8, DecodeReadsEachMalformedByteAsOneReplacement) {
    for (const DecodeCase& c : kDecodeCases) {
        EXPECT_EQ(Decode(c.bytes), c.code) << c.name;
        // Length, Offset and Next count the characters Decode reads.
        EXPECT_EQ(rtl::utf8::Length(c.bytes), static_cast<int>(c.code.size())) << c.name;
        size_t pos = 0;
        std::u32string next;
        while (pos < c.bytes.size()) next.push_back(rtl::utf8::Next(c.bytes, pos));
        EXPECT_EQ(next, c.code) << c.name;
    }
}

TEST(Utf8, DecodeAtLeavesMalformedBytesToTheCaller) {
    char32_t code = U'?';
    EXPECT_EQ(rtl::utf8::DecodeAt("\xC3\xA7", 0, code), 2u);
    EXPECT_EQ(code, U'\u00E7');
    code = U'?';
    EXPECT_EQ(rtl::utf8::DecodeAt("\xC3" "a", 0, code), 0u);
    EXPECT_EQ(code, U'?');
}

TEST(Utf8, OffsetsAndPiecesCountCharacters) {
    const std::string text = "A\xC3\xA7\xC3\xA3o\x80!";  // "Ação", a stray byte, "!"
    EXPECT_EQ(rtl::utf8::Offset(text, 0), 0u);
    EXPECT_EQ(rtl::utf8::Offset(text, 2), 3u);
    EXPECT_EQ(rtl::utf8::Offset(text, 5), 7u);
    EXPECT_EQ(rtl::utf8::Offset(text, 99), text.size());
    EXPECT_EQ(rtl::utf8::Sub(text, 1, 2), "\xC3\xA7\xC3\xA3");
    EXPECT_EQ(rtl::utf8::Sub(text, 3, 2), "o\x80");
    // The character that holds a byte, and the one before an end.
    EXPECT_EQ(rtl::utf8::CharStart(text, 2), 1u);
    EXPECT_EQ(rtl::utf8::CharStart(text, 6), 6u);  // the stray byte is its own
    EXPECT_EQ(rtl::utf8::CharStart(text, 99), text.size());
    EXPECT_EQ(rtl::utf8::PreviousCharStart(text, 5), 3u);
    EXPECT_EQ(rtl::utf8::PreviousCharStart(text, 7), 6u);
    EXPECT_EQ(rtl::utf8::PreviousCharStart(text, 0), 0u);
    // A continuation byte after a character that is whole starts one of its own.
    EXPECT_EQ(rtl::utf8::CharStart("\xC3\xA7\xA7", 2), 2u);
}

TEST(Utf8, EncodeWritesEachLengthAndNoNonCharacters) {
    const struct {
        char32_t code;
        std::string bytes;
    } cases[] = {
        {U'a', "a"},
        {0x00E7, "\xC3\xA7"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::utf8::Encode(c.code), c.bytes) << std::hex << static_cast<unsigned>(c.code);
        std::string appended = "x";
        rtl::utf8::Append(appended, c.code);
        EXPECT_EQ(appended, "x" + c.bytes);
    }
}

}  // namespace
