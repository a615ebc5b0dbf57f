/*
 * Tests number masks and text helpers under Brazilian settings, with a comma for decimals, a dot
 * for thousands and case folding that changes ASCII letters only.
 */
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(FormatFloat, AppliesMasksWithBrazilianSeparators) {
    // 2.675 as a double lies just below 2.675 yet must show 2,68, and 0.5 under "0" rounds up to
    // 1. "#" on zero shows nothing because no digit is forced.
    struct Row { const char* mask; double value; const char* expected; } rows[] = {
        {"#,##0.00", 1234.5, "1.234,50"}, {"0.00", 2.675, "2,68"}, {"000", 7, "007"},
        {"#,##0.00", 0, "0,00"},          {"0", 0.5, "1"},         {"#,##0.00", -1234567.891, "-1.234.567,89"},
        {"0.##", 1.5, "1,5"},             {"#", 0, ""}};
    for (const auto& r : rows) EXPECT_EQ(FormatFloat(r.mask, r.value), r.expected) << r.mask << " " << r.value;
}

TEST(FormatSettings, TextHelpersFoldAsciiOnly) {
    // The accented letters stay lower case.
    EXPECT_EQ(UpperCase("ação ltda"), "AçãO LTDA");
    EXPECT_TRUE(SameText("Data_Base", "data_base"));
    EXPECT_EQ(Trim("  x \t"), "x");
    // Every occurrence is removed, not only the first.
    EXPECT_EQ(StringReplaceAll("*BDE*USER*BDE*", "*BDE*", ""), "USER");
    EXPECT_EQ(FloatToStr(0.1), "0,1");
    // Two decimal commas make the text no number.
    EXPECT_THROW(StrToFloat("1,2,3"), std::exception);
}
