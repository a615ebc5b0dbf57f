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

// Oracle's alternative quoting: the text ends at the first closing
// delimiter that a quote follows, whatever quotes stand before it.
TEST(Tokenizer, ReadsAlternativeQuotingAsTheServerDoes) {
    struct Case {
        const char* input;
        const char* expected;
        const char* value;  // of the first token
    } cases[] = {
        {"q'[it's]'", "str:q'[it's]'", "it's"},
        {"Q'{a}b'}' x", "str:Q'{a}b'}' id:x", "a}b'"},
        {"q'(a(b)')", "str:q'(a(b)' rp:)", "a(b"},
        {"q'<a>b>'", "str:q'<a>b>'", "a>b"},
        {"q'[a]b]'||'c'", "str:q'[a]b]' concat:|| str:'c'", "a]b"},
        {"q'!a'b!'x", "str:q'!a'b!' id:x", "a'b"},
        {"nq'#x#' NQ'xabx'", "str:nq'#x#' str:NQ'xabx'", "x"},
        {"q'\xC3\xA7" "a'b\xC3\xA7'", "str:q'\xC3\xA7" "a'b\xC3\xA7'", "a'b"},
        {"q'[]'", "str:q'[]'", ""},
        {"q'\xE2\x82\xAC" "a'\xE2\x82\xAC'", "str:q'\xE2\x82\xAC" "a'\xE2\x82\xAC'", "a'"},
        {"q'\xF0\x9F\x98\x80" "a\xF0\x9F\x98\x80' x", "str:q'\xF0\x9F\x98\x80" "a\xF0\x9F\x98\x80' id:x", "a"},
        {"'it''s'", "str:'it''s'", "it's"},
        // Not alternative quoting: other names before a quote.
        {"qq'x' n'y'", "id:qq str:'x' id:n str:'y'", "qq"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Significant(c.input), c.expected) << c.input;
        EXPECT_EQ(sql::QuotedTextValue(sql::Tokenizer(c.input).Next().text), c.value) << c.input;
    }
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
        {"q'[open]", "illegal:q'[open]"},
        {"q'!a!", "illegal:q'!a!"},
        {"q' a '", "illegal:q' a '"},
        {"q'", "illegal:q'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Significant(c.input), c.expected) << c.input;
    EXPECT_EQ(Significant(std::string_view("a\0b", 3)), std::string("id:a illegal:") + '\0' + " id:b");
}

// Bytes that the engine's own tokenizer reads byte by byte, as this one
// does: every byte from 80 up goes on a name, whether or not it makes
// UTF-8 (SQLite takes "a\xC0\x80b" for one name), and quoted texts and
// names keep whatever bytes they hold.
TEST(Tokenizer, ReadsAwkwardBytesAsTheEngineDoes) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"'a\xC3\xA9" "b' 'x\xC0\x80y' '\xFF'", "str:'a\xC3\xA9" "b' str:'x\xC0\x80y' str:'\xFF'"},
        {"\"n\xC3\xA9\" \"\xED\xA0\x80\"", "qid:\"n\xC3\xA9\" qid:\"\xED\xA0\x80\""},
        {"a\xC0\x80" "b \xF8\x80\x80 \x80x \xC3\xA7\xC3\xA3o", "id:a\xC0\x80" "b id:\xF8\x80\x80 id:\x80x id:\xC3\xA7\xC3\xA3o"},
        {"x\r\ny\rz\n\n\f", "id:x id:y id:z"},
        {"--c\r\nx", "comment:--c\r id:x"},
        {"", ""},
        {" \t\r\n", ""},
        {"'a\nb'", "str:'a\nb'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Significant(c.input), c.expected) << testing::PrintToString(c.input);
}

// A q' delimiter must be a whole character: bytes that make none (by the
// strict reading, rtl::utf8) have no end that the server, the engine and
// this tokenizer would all agree on, so the text is refused up to the end
// of the input, never closed where a guess at the delimiter's length says.
TEST(Tokenizer, RefusesAQuoteDelimiterThatIsNoCharacter) {
    const char* const malformed[] = {
        "q'\xC0\x80" "a\xC0\x80' x",       // an overlong NUL
        "q'\xF8\x80\x80" "a\xF8\x80\x80'",  // a lead of no length
        "q'\xED\xA0\x80" "a\xED\xA0\x80'",  // a surrogate
        "nq'\xC3" "a\xC3'",                // cut short
        "Q'\xE2\x82" "a\xE2\x82'",          // cut short
        "q'\x80" "a\x80'",                 // a continuation byte alone
        "q'\xFF" "a\xFF'",                 // a byte that starts nothing
    };
    for (const char* input : malformed) {
        EXPECT_EQ(Significant(input), std::string("illegal:") + input) << testing::PrintToString(input);
        EXPECT_TRUE(sql::HasMalformedQuoteDelimiter(input)) << testing::PrintToString(input);
    }
    for (const char* input : {"q'[a]'", "q'\xC3\xA7" "a\xC3\xA7'", "q'[open", "q' a '", "q'", "'\xC0\x80'", "\xC0\x80"})
        EXPECT_FALSE(sql::HasMalformedQuoteDelimiter(input)) << testing::PrintToString(input);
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

// The Unicode spaces a person reads as blanks; the tokenizer itself keeps
// them in names, as the engine does.
TEST(Tokenizer, KnowsTheUnicodeSpaces) {
    struct Case {
        const char* text;
        size_t length;
    } cases[] = {{"\xC2\xA0", 2},     {"\xC2\x85", 2},     {"\xE2\x80\x83", 3}, {"\xE2\x80\x8B", 3},
                 {"\xE2\x80\xAF", 3}, {"\xE3\x80\x80", 3}, {"\xEF\xBB\xBF", 3}, {"\xC3\xA7", 0},
                 {"\xE2\x82\xAC", 0}, {"a", 0},            {"\xC2", 0}};
    for (const auto& c : cases) EXPECT_EQ(sql::UnicodeSpaceLength(c.text, 0), c.length) << testing::PrintToString(c.text);
    EXPECT_EQ(Significant("IDENTIFIED\xC2\xA0" "BY"), "id:IDENTIFIED\xC2\xA0" "BY");
}

}  // namespace
