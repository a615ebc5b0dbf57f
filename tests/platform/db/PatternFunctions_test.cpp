// The connection's LIKE answers as the engine's own does: every case is run
// on a connection of the layer, inside a time-bounded scope where the
// stoppable one is in force, and on a plain engine connection, and the two
// answers (a match, no match, Null or the error text) must be the same; the
// matcher's GLOB rules answer as the engine's GLOB. Outside such a scope the
// engine's own LIKE and GLOB are in force, with their index use.
#include "platform/db/PatternFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/ReadOnlyScope.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/PatternMatch.h"
#include "tests/support/DbServerFixture.h"

namespace sql {

// For the failures of the matcher's tests.
void PrintTo(PatternResult result, std::ostream* out) {
    *out << (result == PatternResult::Match ? "Match" : result == PatternResult::NoMatch ? "NoMatch" : "Stopped");
}

}  // namespace sql

namespace {

using dbtest::ServerFixture;

// An argument: a text (NUL bytes kept), a blob, an integer or Null.
struct Arg {
    enum Type { Text, Blob, Integer, Null } type = Text;
    std::string bytes;
    static Arg T(std::string s) { return {Text, std::move(s)}; }
    static Arg B(std::string s) { return {Blob, std::move(s)}; }
    static Arg I(std::string s) { return {Integer, std::move(s)}; }
    static Arg N() { return {Null, {}}; }
};

// "1", "0", "NULL" or "error: <message>".
std::string Evaluate(sqlite3* db, const char* function, const std::vector<Arg>& args) {
    std::string sql = std::string("SELECT ") + function + "(?1, ?2" + (args.size() > 2 ? ", ?3)" : ")");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return "error: prepare";
    for (size_t i = 0; i < args.size(); ++i) {
        const Arg& a = args[i];
        const int at = static_cast<int>(i) + 1;
        const int size = static_cast<int>(a.bytes.size());
        switch (a.type) {
            case Arg::Text: sqlite3_bind_text(stmt, at, a.bytes.data(), size, SQLITE_TRANSIENT); break;
            case Arg::Blob: sqlite3_bind_blob(stmt, at, a.bytes.data(), size, SQLITE_TRANSIENT); break;
            case Arg::Integer: sqlite3_bind_int64(stmt, at, std::stoll(a.bytes)); break;
            case Arg::Null: sqlite3_bind_null(stmt, at); break;
        }
    }
    std::string out;
    if (sqlite3_step(stmt) != SQLITE_ROW) out = std::string("error: ") + sqlite3_errmsg(db);
    else if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) out = "NULL";
    else out = std::to_string(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
}

class PatternFunctionsTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_EQ(sqlite3_open(":memory:", &engine_), SQLITE_OK);
        // The engine's own LIKE, as the layer's connections set it.
        ASSERT_EQ(sqlite3_exec(engine_, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void TearDown() override {
        bounded_.reset();
        sqlite3_close(engine_);
        ServerFixture::TearDown();
    }
    static db::StatementLimits Bound(double seconds) {
        db::StatementLimits limits;
        limits.seconds = seconds;
        return limits;
    }
    // The layer's answer, after checking it is the engine's. The connection's
    // GLOB is the engine's own everywhere (a time bound refuses it), so for
    // GLOB the answer is the matcher's, which keeps its rules.
    std::string Same(const char* function, const std::vector<Arg>& args) {
        if (!bounded_) bounded_.emplace(*connection_, Bound(3600));
        const std::string ours = std::string(function) == "glob" ? Matched(args)
                                                                 : Evaluate(connection_->Raw(), function, args);
        const std::string engine = Evaluate(engine_, function, args);
        EXPECT_EQ(ours, engine) << Describe(function, args);
        return ours;
    }
    // The matcher's answer under the GLOB rules, for two texts.
    static std::string Matched(const std::vector<Arg>& args) {
        const auto text = [&](size_t i) { return reinterpret_cast<const unsigned char*>(args.at(i).bytes.c_str()); };
        return sql::MatchPattern(text(0), text(1), sql::GlobRules(), nullptr) == sql::PatternResult::Match ? "1" : "0";
    }
    static std::string Describe(const char* function, const std::vector<Arg>& args) {
        std::string d = std::string(function) + "(";
        for (const Arg& a : args) {
            d += a.type == Arg::Null ? "NULL" : a.type == Arg::Blob ? "x'" : a.type == Arg::Integer ? "" : "'";
            for (unsigned char c : a.bytes) {
                if (c >= 0x20 && c < 0x7f) d += static_cast<char>(c);
                else {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", c);
                    d += hex;
                }
            }
            d += a.type == Arg::Text || a.type == Arg::Blob ? "', " : ", ";
        }
        return d + ")";
    }
    sqlite3* engine_ = nullptr;
    std::optional<db::ReadOnlyScope> bounded_;  // where the layer's own are in force
};

TEST_F(PatternFunctionsTest, AwkwardPatternsGetTheEnginesAnswers) {
    using A = Arg;
    struct Case { const char* function; std::vector<Arg> args; const char* expected; };
    const std::string longPattern(50001, 'a');
    const Case cases[] = {
        // LIKE tells capitals from small letters; '_' is one character, not one byte.
        {"like", {A::T("a%"), A::T("abc")}, "1"},
        {"like", {A::T("A%"), A::T("abc")}, "0"},
        {"like", {A::T("_b_"), A::T("abc")}, "1"},
        {"like", {A::T("_"), A::T("ç")}, "1"},
        {"like", {A::T("__"), A::T("ç")}, "0"},
        {"like", {A::T("%ç%"), A::T("ação")}, "1"},
        {"like", {A::T("%_%_"), A::T("a")}, "0"},
        {"like", {A::T("%a%b%c"), A::T("xaybzc")}, "1"},
        {"like", {A::T("%a%b%c"), A::T("xaybzcd")}, "0"},
        {"like", {A::T(""), A::T("")}, "1"},
        {"like", {A::T("%"), A::T("")}, "1"},
        // Bytes that encode no character, and a NUL, which ends a text.
        {"like", {A::T("_"), A::T("\xC3")}, "1"},
        {"like", {A::T("_"), A::T("\x80\x80")}, "0"},
        {"like", {A::T("%\xEF\xBF\xBD"), A::T("a\xC0\x80")}, "1"},
        {"like", {A::T("ab"), A::T(std::string("ab\0c", 4))}, "1"},
        {"like", {A::T(std::string("a\0z", 3)), A::T("a")}, "1"},
        // ESCAPE: the next character is itself; one character, or an error.
        {"like", {A::T("10\\%"), A::T("10%"), A::T("\\")}, "1"},
        {"like", {A::T("10\\%"), A::T("105"), A::T("\\")}, "0"},
        {"like", {A::T("a\\_c"), A::T("abc"), A::T("\\")}, "0"},
        {"like", {A::T("%\\_"), A::T("a_"), A::T("\\")}, "1"},
        {"like", {A::T("a\\"), A::T("a"), A::T("\\")}, "0"},
        {"like", {A::T("%\\"), A::T("a"), A::T("\\")}, "0"},
        {"like", {A::T("%%a"), A::T("%a"), A::T("%")}, "1"},
        {"like", {A::T("%%a"), A::T("xa"), A::T("%")}, "0"},
        {"like", {A::T("__x"), A::T("_x"), A::T("_")}, "1"},
        {"like", {A::T("çç%"), A::T("ça"), A::T("ç")}, "1"},
        {"like", {A::T("a"), A::T("a"), A::T("")}, "error: ESCAPE expression must be a single character"},
        {"like", {A::T("a"), A::T("a"), A::T("ab")}, "error: ESCAPE expression must be a single character"},
        {"like", {A::T("a"), A::T("a"), A::N()}, "NULL"},
        // Null, numbers, blobs and a pattern past the engine's bound.
        {"like", {A::N(), A::T("a")}, "NULL"},
        {"like", {A::T("a"), A::N()}, "NULL"},
        {"like", {A::T("1%"), A::I("123")}, "1"},
        {"like", {A::T("a"), A::B("a")}, "0"},
        {"like", {A::T(longPattern), A::T("a")}, "error: LIKE or GLOB pattern too complex"},
        {"like", {A::B(longPattern), A::T("a")}, "0"},
        // GLOB: '*', '?', sets, ranges and their odd ends.
        {"glob", {A::T("*.txt"), A::T("a.txt")}, "1"},
        {"glob", {A::T("A*"), A::T("abc")}, "0"},
        {"glob", {A::T("a?c"), A::T("açc")}, "1"},
        {"glob", {A::T("[a-c]x"), A::T("bx")}, "1"},
        {"glob", {A::T("[^a-c]x"), A::T("bx")}, "0"},
        {"glob", {A::T("[]]"), A::T("]")}, "1"},
        {"glob", {A::T("[^]]"), A::T("]")}, "0"},
        {"glob", {A::T("[a-]"), A::T("-")}, "1"},
        {"glob", {A::T("[-a]"), A::T("-")}, "1"},
        {"glob", {A::T("[z-a]"), A::T("m")}, "0"},
        {"glob", {A::T("[ç-ê]"), A::T("é")}, "1"},
        {"glob", {A::T("*[0-9]"), A::T("abc5")}, "1"},
        {"glob", {A::T("*[0-9]x"), A::T("a1b2x")}, "1"},
        {"glob", {A::T("*[0-9]"), A::T("")}, "0"},
        {"glob", {A::T("["), A::T("[")}, "0"},
        {"glob", {A::T("*["), A::T("a")}, "0"},
        {"glob", {A::T("**?*"), A::T("a")}, "1"},
        {"glob", {A::T("*?"), A::T("")}, "0"},
        {"glob", {A::T("\\*"), A::T("\\x")}, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Same(c.function, c.args), c.expected) << Describe(c.function, c.args);
}

// Random patterns and texts over the characters that matter to the two
// readings (wildcards, set brackets, escapes, two-byte and broken UTF-8).
TEST_F(PatternFunctionsTest, RandomPatternsGetTheEnginesAnswers) {
    const std::vector<std::string> patternParts = {"a", "b", "%", "_", "\\", "*", "?", "[", "]", "^", "-",
                                                   "ç", "\xC3", "\x80", "\xF0\x9F\x98\x80", std::string(1, '\0')};
    const std::vector<std::string> textParts = {"a", "b", "ç", "\xC3", "\x80", "%", "_", "-", "]", "\\",
                                                "\xF0\x9F\x98\x80", std::string(1, '\0')};
    std::mt19937 random(20261216);
    auto make = [&random](const std::vector<std::string>& parts, int longest) {
        std::string s;
        const int n = static_cast<int>(random() % static_cast<unsigned>(longest + 1));
        for (int i = 0; i < n; ++i) s += parts[random() % parts.size()];
        return s;
    };
    const char* escapes[] = {"\\", "%", "_", "a", "ç"};
    for (int i = 0; i < 6000 && !HasFailure(); ++i) {
        const std::string pattern = make(patternParts, 7), text = make(textParts, 9);
        Same("like", {Arg::T(pattern), Arg::T(text)});
        Same("glob", {Arg::T(pattern), Arg::T(text)});
        Same("like", {Arg::T(pattern), Arg::T(text), Arg::T(escapes[i % 5])});
    }
}

// What the engine plans for a statement on the connection, one line per step.
std::string Plan(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return std::string("error: ") + sqlite3_errmsg(db);
    std::string plan;
    while (sqlite3_step(stmt) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)) + std::string("\n");
    sqlite3_finalize(stmt);
    return plan;
}

// A prefix LIKE outside a time-bounded scope is the engine's, which reads
// only the index range of the prefix; inside one, where the stoppable LIKE
// is in force, the same statement reads the whole table; and the engine's
// comes back however the scope ended.
TEST_F(PatternFunctionsTest, APrefixLikeUsesItsIndexOutsideATimeBoundedScope) {
    connection_->ExecuteScript("CREATE INDEX KELVO_VEN.GRUPO_ICMS_DESCRICAO ON GRUPO_ICMS (DESCRICAO)");
    const std::string sql = connection_->Dialect()
                                .Translate("select codigo from kelvo_ven.grupo_icms where descricao like 'Red%'")
                                .statements.at(0)
                                .sql;
    const std::string range = "USING COVERING INDEX GRUPO_ICMS_DESCRICAO (DESCRICAO>? AND DESCRICAO<?)";
    auto usesIndex = [&] { return Plan(connection_->Raw(), sql).find(range) != std::string::npos; };
    EXPECT_TRUE(usesIndex()) << Plan(connection_->Raw(), sql);
    {
        db::ReadOnlyScope readOnly(*connection_);
        EXPECT_TRUE(usesIndex()) << "read-only without bounds";
    }
    {
        db::StatementLimits limits;
        limits.readableAsIn = "select codigo, descricao from kelvo_ven.grupo_icms";
        limits.valueBytes = 1 << 20;
        db::ReadOnlyScope bounded(*connection_, limits);
        EXPECT_TRUE(usesIndex()) << "bounded without a time bound";
    }
    {
        db::ReadOnlyScope bounded(*connection_, Bound(30));
        EXPECT_FALSE(usesIndex()) << Plan(connection_->Raw(), sql);
    }
    EXPECT_TRUE(usesIndex()) << "after a time-bounded scope";
    // A filter that passed its bound, and one that did not prepare.
    db::TQuery filter;
    filter.SetDatabaseName("Data_Base");
    filter.SetStatementReadOnly(true);
    filter.SetStatementLimits(Bound(0.1));
    filter.SQL().SetText("with recursive n(i) as (select 1 union all select i + 1 from n) "
                         "select count(*) from n where i like '%y'");
    EXPECT_THROW(filter.Open(), rtl::Exception);
    EXPECT_TRUE(usesIndex()) << "after a stopped filter";
    filter.Close();
    filter.SQL().SetText("select * from kelvo_ven.nao_existe where descricao like 'a%'");
    EXPECT_THROW(filter.Open(), rtl::Exception);
    EXPECT_TRUE(usesIndex()) << "after a filter that failed to prepare";
    // The engine's LIKE tells capitals from small letters there, as before.
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("select count(*) from kelvo_ven.grupo_icms where descricao like 'red%' or descricao like 'Is%'");
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsString(), "1");
}

// A prefix GLOB anywhere but inside a time-bounded scope is the engine's, with
// the engine's use of the index (plain SQLite plans it the same); inside one
// it is refused as the statement is prepared, since the engine's one call of
// it would run out of the deadline's reach, and the bounded scope's time
// bound holds. The engine's GLOB comes back however the scope ended.
TEST_F(PatternFunctionsTest, APrefixGlobUsesItsIndexOutsideATimeBoundedScope) {
    connection_->ExecuteScript("CREATE INDEX KELVO_VEN.GRUPO_ICMS_DESCRICAO ON GRUPO_ICMS (DESCRICAO)");
    ASSERT_EQ(sqlite3_exec(engine_,
                           "CREATE TABLE GRUPO_ICMS (CODIGO INTEGER PRIMARY KEY, DESCRICAO TEXT);"
                           "CREATE INDEX GRUPO_ICMS_DESCRICAO ON GRUPO_ICMS (DESCRICAO)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string sql = "SELECT CODIGO FROM KELVO_VEN.GRUPO_ICMS WHERE DESCRICAO GLOB 'Red*'";
    // The plan without the table's name, which the two write differently.
    auto plan = [](sqlite3* db, const std::string& statement) {
        std::string text = Plan(db, statement);
        const size_t name = text.find(' '), index = text.find(" USING ");
        return name < index && index != std::string::npos ? text.erase(name, index - name) : text;
    };
    const std::string search = "SEARCH USING COVERING INDEX GRUPO_ICMS_DESCRICAO (DESCRICAO>? AND DESCRICAO<?)\n";
    EXPECT_EQ(plan(engine_, "SELECT CODIGO FROM GRUPO_ICMS WHERE DESCRICAO GLOB 'Red*'"), search);
    EXPECT_EQ(plan(connection_->Raw(), sql), search);
    {
        db::ReadOnlyScope bounded(*connection_, Bound(30));
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(connection_->Raw(), sql.c_str(), -1, &stmt, nullptr), SQLITE_ERROR);
        EXPECT_STREQ(sqlite3_errmsg(connection_->Raw()), "not authorized to use function: GLOB");
        sqlite3_finalize(stmt);
    }
    EXPECT_EQ(plan(connection_->Raw(), sql), search) << "after a time-bounded scope";
    db::TQuery filter;
    filter.SetDatabaseName("Data_Base");
    filter.SetStatementReadOnly(true);
    filter.SetStatementLimits(Bound(30));
    filter.SQL().SetText("select codigo from kelvo_ven.grupo_icms where descricao glob 'Red*'");
    try {
        filter.Open();
        ADD_FAILURE() << "a GLOB ran inside a time-bounded scope";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Read-only statement: function glob is not allowed");
    }
    EXPECT_EQ(plan(connection_->Raw(), sql), search) << "after a refused filter";
    // The engine's answers, capitals told from small letters.
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("select count(*) from kelvo_ven.grupo_icms where descricao glob 'Red*' or descricao glob 'is*'");
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsString(), "1");
}

// A statement kept prepared (the connection's statement cache keeps them by
// their text) runs with the LIKE in force when it runs, not the one it was
// prepared with: the engine prepares it again after every change. The
// statement's full-scan steps tell which one ran.
TEST_F(PatternFunctionsTest, AKeptStatementRunsWithTheLikeInForceWhenItRuns) {
    connection_->ExecuteScript("CREATE INDEX KELVO_VEN.GRUPO_ICMS_DESCRICAO ON GRUPO_ICMS (DESCRICAO)");
    const std::string sql = "SELECT COUNT(*) FROM KELVO_VEN.GRUPO_ICMS WHERE DESCRICAO LIKE 'Red%'";
    sqlite3_stmt* prepared = nullptr;
    ASSERT_EQ(sqlite3_prepare_v3(connection_->Raw(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr),
              SQLITE_OK);
    db::StatementCache& cache = connection_->Statements();
    cache.Give(sql, prepared);
    // Runs the kept statement: its answer and whether it scanned the table.
    auto run = [&] {
        sqlite3_stmt* stmt = cache.Take(sql);
        EXPECT_NE(stmt, nullptr);
        if (!stmt) return std::string("not kept");
        sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        std::string out = sqlite3_step(stmt) == SQLITE_ROW ? std::to_string(sqlite3_column_int(stmt, 0))
                                                           : std::string("error: ") + sqlite3_errmsg(connection_->Raw());
        out += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) > 0 ? " scanned" : " by index";
        cache.Give(sql, stmt);
        return out;
    };
    EXPECT_EQ(run(), "1 by index");
    {
        db::ReadOnlyScope bounded(*connection_, Bound(30));
        EXPECT_EQ(run(), "1 scanned");
    }
    EXPECT_EQ(run(), "1 by index");
}

// With trusted_schema = OFF the engine takes in a view, a CHECK constraint
// or an index only functions registered as harmless: the engine's GLOB,
// which the connection keeps, works there, and so does the LIKE of a view
// that a filter reads. A view's GLOB, which a time bound refuses, is refused
// in a filter as the statement is prepared. (Outside a time-bounded scope
// LIKE is the engine's own, with the engine's limits: its case-telling LIKE
// is neither harmless nor deterministic to it.)
TEST_F(PatternFunctionsTest, AnUntrustedSchemaMayUseThem) {
    connection_->ExecuteScript(
        "PRAGMA trusted_schema = OFF;"
        "CREATE TABLE KELVO.PADRAO (NOME VARCHAR2(40) CHECK (NOME GLOB '?*'));"
        "CREATE INDEX KELVO.PADRAO_COM_A ON PADRAO (NOME) WHERE NOME GLOB 'a*';"
        "CREATE VIEW KELVO.PADRAO_VISTA AS SELECT NOME FROM PADRAO WHERE NOME LIKE 'a%' OR NOME = 'cB';"
        "CREATE VIEW KELVO.PADRAO_GLOB AS SELECT NOME FROM PADRAO WHERE NOME GLOB '*B';"
        "INSERT INTO KELVO.PADRAO VALUES ('ab'), ('cB'), ('Ad'), ('cd');");
    EXPECT_THROW(connection_->ExecuteScript("INSERT INTO KELVO.PADRAO VALUES ('')"), rtl::Exception);
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("select count(*) from kelvo.padrao where nome glob 'a*'");
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsString(), "1");
    EXPECT_NE(Plan(connection_->Raw(), "SELECT COUNT(*) FROM KELVO.PADRAO WHERE NOME GLOB 'a*'").find("PADRAO_COM_A"),
              std::string::npos);
    q.Close();
    q.SQL().SetText("select nome from kelvo.padrao_glob");
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsString(), "cB");
    q.Close();
    q.SetStatementReadOnly(true);
    q.SetStatementLimits(Bound(30));
    q.SQL().SetText("select nome from kelvo.padrao_vista order by nome");
    ASSERT_NO_THROW(q.Open());
    std::string names;
    for (q.First(); !q.Eof(); q.Next()) names += q.Fields(0)->AsString() + " ";
    EXPECT_EQ(names, "ab cB ");
    q.Close();
    q.SQL().SetText("select nome from kelvo.padrao_glob");
    try {
        q.Open();
        ADD_FAILURE() << "a view's GLOB ran inside a time-bounded scope";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Read-only statement: function glob is not allowed");
    }
}

// Raises `stop` while the match runs: the matches given run for seconds
// unless they stop, and the flag goes up some milliseconds after the call.
sql::PatternResult MatchStoppedMidway(const std::string& pattern, const std::string& text,
                                      const sql::PatternRules& rules) {
    std::atomic<bool> stop{false}, started{false};
    std::thread raiser([&] {
        while (!started.load()) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    started = true;
    const sql::PatternResult result = sql::MatchPattern(reinterpret_cast<const unsigned char*>(pattern.c_str()),
                                                        reinterpret_cast<const unsigned char*>(text.c_str()), rules, &stop);
    raiser.join();
    return result;
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// The matcher looks at its stop flag as it goes, on each of its paths: the
// retries of LIKE after a '%', their search for a character of one byte or of
// several, and GLOB's sets.
TEST(PatternMatch, AMatchEndsWhenItsStopFlagGoesUpMidway) {
    struct Case { const char* what; std::string pattern, text; sql::PatternRules rules; };
    // Each runs for seconds unless it stops: a million tries of 300 steps.
    const std::string as = Repeat("a", 1 << 20), cedillas = Repeat("ç", 1 << 20);
    const Case cases[] = {
        {"LIKE, one-byte search", "%" + Repeat("a", 300) + "b", as, sql::LikeRules(0)},
        {"LIKE, several-byte search", "%" + Repeat("ç", 300) + "b", cedillas, sql::LikeRules(0)},
        {"LIKE with ESCAPE", "%" + Repeat("a", 300) + "\\%", as, sql::LikeRules('\\')},
        {"GLOB", "*" + Repeat("a", 300) + "[bc]", as, sql::GlobRules()},
        {"GLOB, a set after '*'", "*[a]" + Repeat("a", 300) + "b", as, sql::GlobRules()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchStoppedMidway(c.pattern, c.text, c.rules), sql::PatternResult::Stopped) << c.what;
}

// The search for a character of several bytes after a '%' passes over the
// text in one go; it looks at the flag as it passes, so a flag that is up
// stops it long before the end of a long text.
TEST(PatternMatch, TheSearchForACharacterOfSeveralBytesStopsOnItsWay) {
    const std::string text = Repeat("é", 1 << 20) + "çb";
    const auto* pattern = reinterpret_cast<const unsigned char*>("%çb");
    const auto* t = reinterpret_cast<const unsigned char*>(text.c_str());
    std::atomic<bool> stop{false};
    EXPECT_EQ(sql::MatchPattern(pattern, t, sql::LikeRules(0), &stop), sql::PatternResult::Match);
    stop = true;
    EXPECT_EQ(sql::MatchPattern(pattern, t, sql::LikeRules(0), &stop), sql::PatternResult::Stopped);
}

}  // namespace
