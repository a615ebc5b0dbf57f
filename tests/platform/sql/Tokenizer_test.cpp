// The tokenizer splits where Oracle does: quoted texts and names, comments,
// parameters, names with $ and #.
#include "platform/sql/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Kinds and texts of the significant tokens, as "kind:text" joined by blanks.
std::string Significant(std::string_view input) {
    static const char* const kNames[] = {"space", "comment", "id",  "qid", "str", "num", "param",   "concat",
                                         "dot",   "comma",   "semi", "lp",  "rp",  "op",  "illegal", "end"};
    sql::Tokenizer t(input);
    std::string out;
    for (sql::Token tok = t.Next(); tok.kind != sql::TokenKind::End; tok = t.Next()) {
        if (tok.kind == sql::TokenKind::Space) continue;
        if (!out.empty()) out += ' ';
        out += std::string(kNames[static_cast<int>(tok.kind)]) + ":" + std::string(tok.text);
    }
    return out;
}

TEST(Tokenizer, SplitsTheSystemsConstructs) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"select :a||'x:y' from dual", "id:select param::a concat:|| str:'x:y' id:from id:dual"},
        {"'it''s' \"Data\" \"a\"\"b\"", "str:'it''s' qid:\"Data\" qid:\"a\"\"b\""},
        {"sys.user$ privs.grantee#", "id:sys dot:. id:user$ id:privs dot:. id:grantee#"},
        {"/* Clausula WHERE */\n-- note\nx", "comment:/* Clausula WHERE */ comment:-- note id:x"},
        {":1 :empresa :OLD_codigo", "param::1 param::empresa param::OLD_codigo"},
        {"1 1.5 .5 1e3 2.", "num:1 num:1.5 num:.5 num:1e3 num:2."},
        {"a<>b<=c>=d!=e:=f", "id:a op:<> id:b op:<= id:c op:>= id:d op:!= id:e op::= id:f"},
        {"x(+)", "id:x lp:( op:+ rp:)"},
        {"a;b,c", "id:a semi:; id:b comma:, id:c"},
        {"descrição", "id:descrição"},
    };
    for (const auto& c : cases) EXPECT_EQ(Significant(c.input), c.expected) << c.input;
}

TEST(Tokenizer, MarksWhatCannotBeRead) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"'open", "illegal:'open"},
        {"/* open", "illegal:/* open"},
        {"\"open", "illegal:\"open"},
        {"a `b", "id:a illegal:` id:b"},
        {"$x", "illegal:$ id:x"},
    };
    for (const auto& c : cases) EXPECT_EQ(Significant(c.input), c.expected) << c.input;
    EXPECT_EQ(Significant(std::string_view("a\0b", 3)), std::string("id:a illegal:") + '\0' + " id:b");
}

TEST(Tokenizer, TokensAreViewsWithOffsets) {
    std::string_view input = "select  x";
    sql::Tokenizer t(input);
    sql::Token first = t.NextSignificant();
    sql::Token second = t.NextSignificant();
    EXPECT_EQ(first.text.data(), input.data());
    EXPECT_EQ(second.offset, 8u);
    EXPECT_EQ(t.NextSignificant().kind, sql::TokenKind::End);
    EXPECT_TRUE(sql::IsKeyword(first, "SELECT"));
    EXPECT_FALSE(sql::IsKeyword(second, "SELECT"));
}

}  // namespace
