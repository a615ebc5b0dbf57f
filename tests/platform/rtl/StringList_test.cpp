/*
 * Tests TStringList name=value lookup and how text is split into lines and joined back.
 */
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

using rtl::TStringList;

// LANGUAGE=2 is found before language=3. A line with no "=" gives an empty value.
TEST(StringList, ValuesCompareNamesWithoutCaseAndFirstWins) {
    TStringList l{"SERVER NAME=orcl", "LANGUAGE=2", "language=3", "novalue"};
    EXPECT_EQ(l.Values("Language"), "2");
    EXPECT_EQ(l.Values("server name"), "orcl");
    EXPECT_EQ(l.Values("novalue"), "");
    EXPECT_EQ(l.IndexOfName("missing"), -1);
}

TEST(StringList, TextSplitsAtAnyLineBreak) {
    TStringList l;
    l.SetText("a\r\nb\rc\nd");
    EXPECT_EQ(l, (TStringList{"a", "b", "c", "d"}));
    // Joining ends every line with "\n", the last one included.
    EXPECT_EQ(l.Text(), "a\nb\nc\nd\n");
}
