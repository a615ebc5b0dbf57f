// The adapter on every statement text the system writes, and on what it
// refuses. Expected translations are in tests/data/sql/*.txt, checked by hand.
#include "platform/sql/OracleDialect.h"

#include <gtest/gtest.h>

#include "platform/sql/EUnsupportedSql.h"
#include "tests/platform/sql/SqlCaseFile.h"
#include "tests/platform/sql/TestRoutines.h"

namespace {

// Each call uses a new dialect, so no case is answered from another case's cache. A refusal
// becomes "refused: " plus the refused construct, so both outcomes compare against one expected
// string.
std::string Translate(const std::string& input) {
    sql::OracleDialect dialect;
    sqltest::RegisterTestRoutines(dialect);
    try {
        return sqltest::Render(dialect.Translate(input));
    } catch (const sql::EUnsupportedSql& e) {
        return "refused: " + e.Construct();
    }
}

TEST(OracleDialect, TranslatesTheSystemsStatements) {
    auto cases = sqltest::ReadCases("translations.txt");
    // The lower bound catches a case file that was read short or empty, which would otherwise pass
    // with no checks.
    ASSERT_GT(cases.size(), 30u);
    for (const auto& c : cases) EXPECT_EQ(Translate(c.input), c.expected) << "case '" << c.name << "', line " << c.line;
}

TEST(OracleDialect, RefusesWhatIsNotOnTheList) {
    auto cases = sqltest::ReadCases("refusals.txt");
    ASSERT_GT(cases.size(), 20u);
    for (const auto& c : cases) EXPECT_EQ(Translate(c.input), c.expected) << "case '" << c.name << "', line " << c.line;
}

TEST(OracleDialect, RefusesAQuoteDelimiterThatIsNoCharacter) {
    // C0 80 is an overlong form and not well-formed UTF-8, so the text is refused instead of being
    // read with that delimiter.
    EXPECT_EQ(Translate("select q'\xC0\x80" "a\xC0\x80' from dual"),
              "refused: a quoted text whose q' delimiter is no well-formed UTF-8 character");
}

// The exception keeps the statement text apart from the message; the message names ROWNUM as the
// refused construct.
TEST(OracleDialect, RefusalNamesTheStatement) {
    sql::OracleDialect dialect;
    try {
        dialect.Translate("select rownum from dual");
        FAIL() << "no refusal";
    } catch (const sql::EUnsupportedSql& e) {
        EXPECT_EQ(e.Statement(), "select rownum from dual");
        EXPECT_NE(std::string(e.what()).find("ROWNUM"), std::string::npos);
    }
}

TEST(OracleDialect, CachesPerStatementText) {
    sql::OracleDialect dialect;
    const sql::Translation first = dialect.Translate("select sysdate from dual");
    // The second call passes a std::string instead of a literal, and the count stays 1, so entries
    // are keyed by the text itself.
    const sql::Translation again = dialect.Translate(std::string("select sysdate from dual"));
    EXPECT_EQ(again.statements[0].sql, first.statements[0].sql);
    EXPECT_EQ(dialect.CachedCount(), 1u);
    dialect.Translate("select user from dual");
    EXPECT_EQ(dialect.CachedCount(), 2u);
    // A new routine changes what a text means: the cache starts again.
    dialect.RegisterRoutine({"PKG.F", 0, 0, false});
    EXPECT_EQ(dialect.CachedCount(), 0u);
    EXPECT_EQ(dialect.Translate("select pkg.f from dual").statements[0].sql,
              "select kelvo_call('PKG.F') AS \"PKG.F\" from dual");
}

// A refusal leaves nothing behind, so the same text is refused again on the next call.
TEST(OracleDialect, RefusedTextIsNotCached) {
    sql::OracleDialect dialect;
    EXPECT_THROW(dialect.Translate("select rownum from dual"), sql::EUnsupportedSql);
    EXPECT_EQ(dialect.CachedCount(), 0u);
}

TEST(OracleDialect, MasksTheRolePasswordInWhatErrorsShow) {
    sql::OracleDialect dialect;
    // shownText is what errors quote. The password after IDENTIFIED BY becomes ***, and a
    // statement without one is shown as written.
    const auto& t = dialect.Translate("SET ROLE KELVO_USER IDENTIFIED BY Secret01");
    EXPECT_EQ(t.shownText, "SET ROLE KELVO_USER IDENTIFIED BY ***");
    EXPECT_EQ(dialect.Translate("select 1 from dual").shownText, "select 1 from dual");
}

// The role password is 29 upper-case letters and digits and may begin with
// a digit; it reaches the engine whole and no refusal ever shows it.
TEST(OracleDialect, TakesEveryRolePasswordOfLettersAndDigits) {
    // The list holds a 29-character password, all letters, one shaped like a number with an
    // exponent, and one with a leading zero. Each must reach kelvo_set_role as one quoted text.
    const char* passwords[] = {"7K1GK6P0W8R4A2B9B9E8E6M6V8V9J", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012", "1E5ABC", "0123"};
    for (const char* password : passwords) {
        SCOPED_TRACE(password);
        sql::OracleDialect dialect;
        const auto& t = dialect.Translate(std::string("SET ROLE KELVO_USER IDENTIFIED BY ") + password);
        ASSERT_EQ(t.statements.size(), 1u);
        EXPECT_EQ(t.statements[0].sql, std::string("SELECT kelvo_set_role('KELVO_USER', '") + password + "')");
        EXPECT_EQ(t.shownText, "SET ROLE KELVO_USER IDENTIFIED BY ***");
    }
}

TEST(OracleDialect, NoRefusalOfSetRoleShowsThePassword) {
    // Each statement is malformed after the password, quotes it, or lacks BY. Each must be
    // refused, and neither the message nor the kept statement may contain SECRET.
    const char* statements[] = {
        "SET ROLE KELVO_USER IDENTIFIED BY 9SECRET9 extra",
        "SET ROLE KELVO_USER IDENTIFIED BY 9SECRET9.5",
        "SET ROLE KELVO_USER IDENTIFIED BY 9SECRET9; SET ROLE X IDENTIFIED BY Y",
        "SET ROLE KELVO_USER IDENTIFIED BY 9SECRET9@",
        "SET ROLE KELVO_USER IDENTIFIED BY 'SECRET'",
        "set role kelvo_user identified by 9SECRET9 '",
        "SET ROLE KELVO_USER IDENTIFIED 9SECRET9",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        sql::OracleDialect dialect;
        try {
            dialect.Translate(statement);
            ADD_FAILURE() << "translated";
        } catch (const sql::EUnsupportedSql& e) {
            EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
            EXPECT_EQ(e.Statement().find("SECRET"), std::string::npos) << e.Statement();
        }
    }
}

// Many parameters: each name gets its own placeholder in order of first use,
// a name repeated in any case reuses its own.
TEST(OracleDialect, NumbersThousandsOfParametersByFirstUse) {
    constexpr int kCount = 20000;
    std::string text = "select 1 from dual where 1 in (";
    for (int i = 0; i < kCount; ++i) text += (i ? ", :p" : ":p") + std::to_string(i);
    // :P0, :p19999 and :P7 repeat earlier names in another case, so they reuse ?1, ?20000 and ?8
    // rather than taking new numbers.
    text += ") or 2 in (:P0, :p19999, :P7)";
    sql::OracleDialect dialect;
    const auto& t = dialect.Translate(text);
    ASSERT_EQ(t.statements.size(), 1u);
    const auto& s = t.statements[0];
    // params lists each name once, in order of first use, as first spelt.
    ASSERT_EQ(s.params.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(s.params[0], "p0");
    EXPECT_EQ(s.params[kCount - 1], "p19999");
    EXPECT_NE(s.sql.find(", ?20000) or 2 in (?1, ?20000, ?8)"), std::string::npos);
}

// Distinct texts without end (filters the users type) stay within the
// cache's bounds, and what a caller holds survives the cache starting again.
TEST(OracleDialect, TheCacheStaysWithinItsBounds) {
    sql::OracleDialect dialect;
    // first is held by value, so it must keep its text after the cache drops the entry it came
    // from.
    const sql::Translation first = dialect.Translate("select :a || 'x' from dual");
    for (size_t i = 0; i < 3 * sql::OracleDialect::kCacheEntries; ++i) {
        dialect.Translate("select * from kelvo.t where codigo = " + std::to_string(i));
        ASSERT_LE(dialect.CachedCount(), sql::OracleDialect::kCacheEntries);
    }
    // A text of kCacheBytes/8 characters, translated twice, tests the byte bound as well as the
    // entry bound.
    const std::string huge = "select '" + std::string(sql::OracleDialect::kCacheBytes / 8, 'x') + "' from dual";
    dialect.Translate(huge);
    dialect.Translate(huge);
    EXPECT_LE(dialect.CachedCount(), sql::OracleDialect::kCacheEntries);
    // || becomes a kelvo_concat call, and :a becomes ?1.
    EXPECT_EQ(first.statements[0].sql, "select kelvo_concat(?1 , 'x') from dual");
    EXPECT_EQ(dialect.Translate("select :a || 'x' from dual").statements[0].sql, first.statements[0].sql);
}

TEST(OracleDialect, QuotedNamesKeepTheirCase) {
    sql::OracleDialect dialect;
    // Only the quoted alias is listed; the unquoted x is not.
    const auto& t = dialect.Translate("select sysdate \"Data\", 1 x from dual");
    ASSERT_EQ(t.caseKeptNames.size(), 1u);
    EXPECT_EQ(t.caseKeptNames[0], "Data");
}

TEST(OracleDialect, BlocksAreMarked) {
    sql::OracleDialect dialect;
    sqltest::RegisterTestRoutines(dialect);
    EXPECT_TRUE(dialect.Translate("BEGIN KELVO.SET_NLS_PARAMETERS; END;").block);
    EXPECT_FALSE(dialect.Translate("select 1 from dual").block);
    // END may carry the block's name, and NULL; runs nothing.
    EXPECT_EQ(dialect.Translate("begin null; end x;").statements.size(), 0u);
}

}  // namespace
