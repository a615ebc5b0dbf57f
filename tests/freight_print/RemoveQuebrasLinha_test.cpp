// The freight-bill window's line-break removal, which both layouts use for
// the bill's note.
#include "platform/hostwin/RemoveQuebrasLinha.h"

#include <gtest/gtest.h>

TEST(RemoveQuebrasLinha, TurnsEachLineBreakOfTheTrimmedLengthIntoABlank) {
    struct Row { const char* text; const char* expected; } rows[] = {
        {"a\r\nb", "a  b"},              // the form's example: two blanks
        {"one\ntwo\rthree", "one two three"},
        {"", ""},
        {"  a\nb", "  a\nb"},            // trimmed length 3 reaches only "  a"
        {"a\nb\n", "a b\n"},             // the trailing break lies past the trimmed length
    };
    for (const auto& r : rows) EXPECT_EQ(hostwin::RemoveQuebrasLinha(r.text), r.expected) << r.text;
}
