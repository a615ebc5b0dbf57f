// The Oracle functions registered on the engine answer as Oracle does.
// Expected values follow Oracle's documented behaviour (SQL Language
// Reference): '' is Null, SUBSTR position 0 is 1, ROUND half away from zero.
#include "platform/sql/OracleFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/sql/CaseMapping.h"

namespace {

class OracleFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        ASSERT_EQ(sql::RegisterOracleFunctions(db_), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db_); }

    // The value of one expression: NULL, i:<integer>, r:<real> or '<text>',
    // or "error: <message>".
    std::string Eval(const std::string& expression) {
        std::string sql = "select " + expression;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(db_);
        std::string out;
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            out = std::string("error: ") + sqlite3_errmsg(db_);
        } else {
            switch (sqlite3_column_type(stmt, 0)) {
                case SQLITE_NULL: out = "NULL"; break;
                case SQLITE_INTEGER: out = "i:" + std::to_string(sqlite3_column_int64(stmt, 0)); break;
                case SQLITE_FLOAT: {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "r:%.10g", sqlite3_column_double(stmt, 0));
                    out = buf;
                    break;
                }
                default: out = "'" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + "'";
            }
        }
        sqlite3_finalize(stmt);
        return out;
    }

    sqlite3* db_ = nullptr;
};

struct Case {
    const char* expression;
    const char* expected;
};

TEST_F(OracleFunctions, NullHandling) {
    const Case cases[] = {
        {"nvl(null, 0)", "i:0"},          {"nvl(5, 0)", "i:5"},
        {"nvl2(null, 'a', 'b')", "'b'"},  {"nvl2(1, 'a', 'b')", "'a'"},
        {"decode(2, 1, 'um', 2, 'dois', 'outro')", "'dois'"},
        {"decode(9, 1, 'um', 'outro')", "'outro'"},
        {"decode(9, 1, 'um')", "NULL"},
        {"decode(null, null, 'nulo', 'outro')", "'nulo'"},  // DECODE matches Null with Null
        {"decode('1', 1, 'sim', 'nao')", "'sim'"},
        {"kelvo_concat(null, null)", "NULL"},               // Null || Null is Null
        {"kelvo_concat('a', null, 'b')", "'ab'"},
        {"kelvo_concat('n', 2.0, 1.5)", "'n21,5'"},         // numbers as the session writes them
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(OracleFunctions, NumbersAndDates) {
    // 45710 is 22/02/2025 in the system's day count; 45710.75 is 18:00.
    const Case cases[] = {
        {"round(2.5)", "i:3"},            {"round(-2.5)", "i:-3"},
        {"round(2.675, 2)", "r:2.68"},    {"round(1234.5, -2)", "i:1200"},
        {"trunc(-2.7)", "i:-2"},          {"trunc(2.789, 2)", "r:2.78"},
        {"trunc(45710.75)", "i:45710"},   {"trunc(45710.75, 'MM')", "r:45689"},
        {"trunc(45710.75, 'YYYY')", "r:45658"},
        {"mod(7, 3)", "i:1"},             {"mod(7, 0)", "i:7"},  {"mod(-7, 3)", "i:-1"},
        {"sign(-4)", "i:-1"},             {"greatest(1, 3, 2)", "i:3"},  {"least(1, null)", "NULL"},
        {"to_number('1,5')", "r:1.5"},    {"to_number('12')", "i:12"},
        {"to_number('x')", "error: ORA-01722: invalid number"},
        {"to_date('22/02/2025', 'DD-MM-YYYY')", "r:45710"},       // separators match any separator
        {"to_date('22/02/2025 18:00', 'DD/MM/YYYY HH24:MI')", "r:45710.75"},
        {"to_date('22/02/2025')", "r:45710"},                     // the session's date format
        {"to_date('31/02/2025', 'DD/MM/YYYY')", "error: ORA-01847: day of month must be between 1 and last day of month"},
        {"to_date('22/02/2025 x', 'DD/MM/YYYY')", "error: ORA-01830: date format picture ends before converting entire input string"},
        {"to_char(45710.75, 'DD/MM/YYYY HH24:MI:SS')", "'22/02/2025 18:00:00'"},
        {"to_char(45710.75, 'YYYYMMDD')", "'20250222'"},
        {"to_char(1234.5, 'FM9G990D00')", "'1.234,50'"},
        {"to_char(5, '999')", "'   5'"},
        {"to_char(-5, 'FM000')", "'-005'"},
        {"to_char(12345, '999')", "'####'"},
        {"to_char(7)", "'7'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(OracleFunctions, Texts) {
    const Case cases[] = {
        {"substr('ABCDEF', 0, 2)", "'AB'"},   {"substr('ABCDEF', 2, 3)", "'BCD'"},
        {"substr('ABCDEF', -2)", "'EF'"},     {"substr('ABC', 5)", "NULL"},
        {"substr('ABC', 1, 0)", "NULL"},      {"substr('ação', 2, 2)", "'çã'"},  // characters, not bytes
        {"instr('banana', 'an')", "i:2"},     {"instr('banana', 'an', 1, 2)", "i:4"},
        {"instr('banana', 'an', -1)", "i:4"}, {"instr('banana', 'x')", "i:0"},
        {"lpad('7', 3, '0')", "'007'"},       {"rpad('ab', 4)", "'ab  '"},
        {"lpad('abcdef', 3)", "'abc'"},       {"lpad('ç', 2, '*')", "'*ç'"},
        {"trim('  a  ')", "'a'"},             {"trim('   ')", "NULL"},
        {"ltrim('xxa', 'x')", "'a'"},         {"rtrim('a  ')", "'a'"},
        // A set's characters are whole characters: its "ç" takes no byte of an "ã".
        {"ltrim('çãx', 'ç')", "'ãx'"},        {"rtrim('xãç', 'ç')", "'xã'"},
        {"ltrim('ççéa', 'éç')", "'a'"},       {"rtrim('aãé', 'çé')", "'aã'"},
        {"trim('*-a-*', '-*')", "'a'"},       {"trim('ãaã', 'ã')", "'a'"},
        {"trim('xx', 'x')", "NULL"},          {"trim('ab', '')", "'ab'"},
        {"replace('a-b-c', '-')", "'abc'"},   {"replace('a-b', '-', '+')", "'a+b'"},
        {"replace('-', '-')", "NULL"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

// The text functions over bytes that begin no character, characters of
// several bytes, overlapping and backward searches, positions past either
// end: the answers they gave when they kept a table of every character's
// place, kept now that they count characters as they go.
TEST_F(OracleFunctions, TextsOverAwkwardBytes) {
    const Case cases[] = {
        {"substr(cast(x'80' as text) || 'abc', 1)", "'\x80" "abc'"},
        {"substr(cast(x'80' as text) || 'abc', 1, 2)", "'\x80" "a'"},
        {"substr('a' || cast(x'80' as text) || 'b', 2)", "'\x80" "b'"},
        {"substr('ação', -2)", "'ão'"},
        {"substr('ação', -4, 2)", "'aç'"},
        {"substr('ação', -5)", "NULL"},
        {"substr('ação', 4, 5)", "'o'"},
        {"substr('ação', 5)", "NULL"},
        {"substr('ação', 3, 1)", "'ã'"},
        {"substr('', 1)", "NULL"},
        {"substr(12345, 2, 3)", "'234'"},
        {"substr(cast(x'c3' as text), 1)", "'\xC3'"},
        {"instr('ação ação', 'ção', -1)", "i:7"},
        {"instr('ação ação', 'ção', -1, 2)", "i:2"},
        {"instr('ação ação', 'ção', -1, 3)", "i:0"},
        {"instr('ação ação', 'ção', 3)", "i:7"},
        {"instr('ação ação', 'ção', -6)", "i:2"},
        {"instr('ação', 'ç', 1, 2)", "i:0"},
        {"instr('aaaa', 'aa', 1, 2)", "i:2"},
        {"instr('aaaa', 'aa', -1, 2)", "i:2"},
        {"instr('aaaa', 'aa', -2)", "i:3"},
        {"instr('aaaa', 'aa', 4)", "i:0"},
        {"instr('ã', cast(x'a3' as text))", "i:0"},
        {"instr(cast(x'80' as text) || 'ab', 'b')", "i:3"},
        {"instr('ab' || cast(x'80' as text) || 'ab', 'ab', 2)", "i:4"},
        {"instr('ação', '')", "i:1"},
        {"instr('ação', '', 2)", "i:2"},
        {"instr('ação', '', -1, 2)", "i:3"},
        {"instr('', 'a')", "i:0"},
        {"instr(1231, 1, -1)", "i:4"},
        {"instr('banana', 'a', 0)", "i:0"},
        {"instr('banana', 'a', 1, 0)", "i:0"},
        {"replace('aaaa', 'aa', 'b')", "'bb'"},
        {"replace('aaa', 'aa', 'aab')", "'aaba'"},
        {"replace('ãã', cast(x'a3' as text), 'x')", "'\xC3x\xC3x'"},
        {"replace('abc', 'abc', '')", "NULL"},
        {"replace('abc', 'abc')", "NULL"},
        {"replace('abab', 'ab', 'ç')", "'çç'"},
        {"replace('abc', '', 'x')", "'abc'"},
        {"replace(12321, 2, 'ç')", "'1ç3ç1'"},
        {"trim(cast(x'80' as text) || 'a' || cast(x'80' as text), cast(x'80' as text))", "'a'"},
        {"ltrim('ããa', 'ã' || cast(x'c3' as text))", "'a'"},
        {"rtrim('aé' || cast(x'a9' as text), 'é')", "'a\xC3\xA9\xA9'"},
        {"lpad('x', 5, 'ãb')", "'ãbãbx'"},
        {"rpad('ab', 5, 'çé')", "'abçéç'"},
        {"lpad('x', 4, cast(x'80' as text) || 'ab')", "'\x80" "abx'"},
        {"lpad('ação', 2)", "'aç'"},
        {"rpad('ação', 6, 'ç')", "'açãoçç'"},
        {"lpad('x', 3, cast(x'80' as text))", "'\x80\x80x'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

// The text functions divide a text where the engine's own LENGTH and
// SUBSTR do, whatever bytes it holds (EngineUtf8.h): every SUBSTR is the
// engine's, INSTR of each character points at a place that SUBSTR reads as
// that character, and a text padded to its engine LENGTH, or trimmed of
// what was put after it, stays whole.
TEST_F(OracleFunctions, DivideTextsWhereTheEngineDoes) {
    sqlite3* engine = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &engine), SQLITE_OK);
    auto engineValue = [engine](const std::string& expression) {
        sqlite3_stmt* stmt = nullptr;
        std::string out = "error";
        if (sqlite3_prepare_v2(engine, ("select " + expression).c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            out = sqlite3_column_type(stmt, 0) == SQLITE_NULL ? "NULL"
                                                               : reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    };
    // Stray continuation bytes, a lead taking several, malformed leads, a
    // sequence cut short, and well-formed letters around them.
    for (const char* hex : {"806162", "618062", "61628061", "C3A98080", "41E7E36F", "78C08079", "61E282", "C3A7C3A36F"}) {
        const std::string t = std::string("cast(x'") + hex + "' as text)";
        const int length = std::stoi(engineValue("length(" + t + ")"));
        for (int k = 1; k <= length + 1; ++k) {
            const std::string at = std::to_string(k);
            const std::string piece = "hex(substr(" + t + ", " + at + ", 1))";
            EXPECT_EQ(Eval(piece), "'" + engineValue(piece) + "'") << hex << " at " << k;
            const std::string rest = "hex(substr(" + t + ", " + at + "))";
            EXPECT_EQ(Eval(rest), "'" + engineValue(rest) + "'") << hex << " from " << k;
            if (k > length) continue;
            const std::string c = "substr(" + t + ", " + at + ", 1)";
            EXPECT_EQ(Eval("hex(substr(" + t + ", instr(" + t + ", " + c + "), 1)) = hex(" + c + ")"), "i:1")
                << hex << " at " << k;
        }
        EXPECT_EQ(Eval("hex(lpad(" + t + ", length(" + t + ")))"), "'" + std::string(hex) + "'") << hex;
        EXPECT_EQ(Eval("hex(rtrim(" + t + " || 'zz', 'z'))"), "'" + std::string(hex) + "'") << hex;
    }
    sqlite3_close(engine);
}

// UPPER, LOWER and INITCAP fold every letter as the host's server does (the
// expected texts are Unicode's case pairs): the engine's own folded A to Z
// alone, so "ação" became "AçãO". Bytes that are no UTF-8 stay as they are.
TEST_F(OracleFunctions, CaseFoldsEveryLetter) {
    const Case cases[] = {
        {"upper('ação')", "'AÇÃO'"},                    {"lower('ÁGUA DA ÉGUA')", "'água da égua'"},
        {"upper('über straße')", "'ÜBER STRAßE'"},      {"lower('ÇÃO ÑÜ ΣΑΣ')", "'ção ñü σασ'"},
        {"upper('ÿ ǆ ɐ')", "'Ÿ Ǆ Ɐ'"},                  // Ɐ takes three bytes where ɐ took two
        {"initcap('são JOÃO dA sILVA')", "'São João Da Silva'"},
        {"initcap('d''ávila-ÉDER 2ª x1y')", "'D'Ávila-Éder 2ª X1y'"},
        {"upper('abc' || x'ff' || 'é' || x'c3' || 'z')", "'ABC\xFFÉ\xC3Z'"},
        {"lower(cast(x'c0af41eda080' as text))", "'\xC0\xAF" "a\xED\xA0\x80'"},  // overlong, surrogate
        {"upper(12.5)", "'12,5'"},                      {"upper(null)", "NULL"},
        {"initcap(null)", "NULL"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    EXPECT_EQ(sql::UpperText("ação"), "AÇÃO");
    EXPECT_EQ(sql::LowerText("AÇÃO"), "ação");
    EXPECT_EQ(sql::InitCapText("são joão"), "São João");
}

// Values a hostile criterion or a stored row can hand the functions: each
// gets an answer or Oracle's error, never a crash, a hang or garbage.
TEST_F(OracleFunctions, HostileArguments) {
    const Case cases[] = {
        // Dates beyond the calendar (a day count of 1e12 used to loop for ever).
        {"to_char(1e12, 'YYYY')", "error: ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"to_char(9e999, 'DD/MM/YYYY')", "error: ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"to_char(-9e999, 'YYYY')", "error: ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"to_char(5e7, 'YYYY')", "error: ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"trunc(1e12, 'MM')", "error: ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"trunc(-1e15, 'YYYY')", "error: ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"to_char(2958465, 'DD/MM/YYYY')", "'31/12/9999'"},
        // Empty pad texts are Null: padding with Null gives Null (it divided by zero).
        {"lpad('DESCRICAO', 20, char())", "NULL"},
        {"rpad('x', 5, '')", "NULL"},
        {"rpad('x', 3, cast(x'aa' as text))", "'x\xAA\xAA'"},  // a pad that starts no character
        {"lpad('x', 1e300, '*')", "NULL"},
        {"lpad('x', -1e300)", "NULL"},
        // Positions and lengths far beyond the text (position plus length wrapped).
        {"substr('ABC', 2, 9.2e18)", "'BC'"},
        {"substr('ABC', 9e18, 9e18)", "NULL"},
        {"substr('ABC', -9e18)", "NULL"},
        {"substr('ABC', 1, 1e300)", "'ABC'"},
        {"substr('ABC', 2, -1e300)", "NULL"},
        {"instr('banana', 'a', 1e300)", "i:0"},
        {"instr('banana', 'a', -1e300)", "i:0"},
        {"instr('banana', 'a', 1, 1e300)", "i:0"},
        // Digits of ROUND and TRUNC far beyond a double's precision.
        {"round(2.5, 1e300)", "r:2.5"},
        {"round(2.5, -1e300)", "i:0"},
        {"round(1e300, 100)", "r:1e+300"},
        {"round(123.456, 2147483648)", "r:123.456"},
        {"trunc(2.5, 1e300)", "r:2.5"},
        {"trunc(1234.5, -1e300)", "i:0"},
        {"to_char(9e999, '999')", "'####'"},
        // "nan" and "inf" are no numbers to Oracle.
        {"to_number('nan')", "error: ORA-01722: invalid number"},
        {"to_number('inf')", "error: ORA-01722: invalid number"},
        {"to_number('-Infinity')", "error: ORA-01722: invalid number"},
        {"to_number('0x10')", "error: ORA-01722: invalid number"},
        {"round('nan', 2)", "error: ORA-01722: invalid number"},
        {"round(1, 'inf')", "error: ORA-01722: invalid number"},
        {"substr('ABC', 'nan')", "error: ORA-01722: invalid number"},
        {"lpad('x', 'inf')", "error: ORA-01722: invalid number"},
        {"to_char('nan', 'YYYY')", "error: ORA-01722: invalid number"},
        {"to_number(' 1e3 ')", "i:1000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    // Huge texts and sets: every function answers in time linear in its
    // arguments (a pattern of all but one 'a' used to cost text x pattern).
    EXPECT_EQ(Eval("instr(replace(hex(zeroblob(400000)), '0', 'a'), replace(hex(zeroblob(200000)), '0', 'a') || 'b')"),
              "i:0");
    EXPECT_EQ(Eval("instr(replace(hex(zeroblob(400000)), '0', 'a') || 'b', replace(hex(zeroblob(200000)), '0', 'a') || 'b')"),
              "i:400001");
    EXPECT_EQ(Eval("length(ltrim(replace(hex(zeroblob(300000)), '0', 'a') || 'x', replace(hex(zeroblob(300000)), '0', 'a')))"),
              "i:1");
    EXPECT_EQ(Eval("trim(replace(hex(zeroblob(300000)), '0', 'a'), replace(hex(zeroblob(300000)), '0', 'b') || 'a')"),
              "NULL");
    EXPECT_EQ(Eval("replace(replace(hex(zeroblob(1000)), '0', 'a'), 'a', hex(zeroblob(400000)))"),
              "error: string or blob too big");
    // A mask of 200 decimals is written in full, not cut at a fixed buffer.
    EXPECT_EQ(Eval("to_char(1.5, '9.' || replace(hex(zeroblob(100)), '0', '9'))"),
              "' 1.5" + std::string(199, '0') + "'");
}

}  // namespace
