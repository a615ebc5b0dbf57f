// Windows-1252 and UTF-8 at the edge of the bank files.
#include "boleto/files/CNABText.h"

#include <gtest/gtest.h>

#include "boleto/files/CNABFile.h"

namespace boleto {
namespace {

TEST(Windows1252, RoundTripsEveryDefinedCharacter) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Windows1252, ConvertsTheTextsOfTheFiles) {
    struct Case { const char* utf8; const char* cp1252; } cases[] = {
        {"Ação", "A\xE7\xE3o"},
        {"Banco Itaú S.A.", "Banco Ita\xFA S.A."},
        {"€ – “x”", "\x80 \x96 \x93x\x94"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Windows1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Windows1252, OutsideTheCodePageBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToWindows1252("a\u4E2Db"), "a?b");        // not in 1252
    EXPECT_EQ(Utf8ToWindows1252("a\xC3" "b"), "a?b");        // broken sequence
    EXPECT_EQ(Utf8ToWindows1252("\xF0\x9F\x98\x80"), "?");   // outside the plane
}

TEST(ReturnText, ByteOrderMarkChoosesTheEncoding) {
    EXPECT_EQ(DecodeReturnText("\xEF\xBB\xBF" "Ação"), "Ação");
    EXPECT_EQ(DecodeReturnText(std::string("\xFF\xFE" "A\0\xE7\0", 6)), "Aç");
    EXPECT_EQ(DecodeReturnText(std::string("\xFE\xFF\0A\0\xE7", 6)), "Aç");
    EXPECT_EQ(DecodeReturnText("A\xE7"), "Aç");
    EXPECT_EQ(DecodeReturnText("\xEF\xBB\xBF" "a\xFFz"), "a\uFFFDz");
}

// UTF-16 of either order: a pair of surrogates is one character, a surrogate
// without its other half and an odd last byte are broken.
TEST(ReturnText, Utf16SurrogatesAndAnOddByte) {
    struct Case { std::string le; const char* utf8; } cases[] = {
        {std::string("A\0=\xD8\0\xDE", 6), "A\U0001F600"},
        {std::string("\0\xD8" "A\0", 4), "\uFFFDA"},        // a high surrogate, then no low one
        {std::string("\0\xDE" "A\0", 4), "\uFFFDA"},        // a low surrogate alone
        {std::string("A\0\0\xD8", 4), "A\uFFFD"},           // a high surrogate at the end
        {std::string("A\0B", 3), "A\uFFFD"},                 // an odd last byte
    };
    for (const auto& c : cases) {
        std::string be = c.le;
        for (size_t i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
        EXPECT_EQ(DecodeReturnText("\xFF\xFE" + c.le), c.utf8) << ::testing::PrintToString(c.le);
        EXPECT_EQ(DecodeReturnText("\xFE\xFF" + be), c.utf8) << ::testing::PrintToString(be);
    }
}

TEST(RemittanceBytes, EveryLineEndsWithCrLfTheLastIncluded) {
    rtl::TStringList lines{"AÇÃO", "B"};
    EXPECT_EQ(EncodeRemittance(lines), "A\xC7\xC3O\r\nB\r\n");
}

}  // namespace
}  // namespace boleto
