// The connection's LIKE and GLOB answer as the engine's own do: every case is
// run on a connection of the layer and on a plain engine connection, and the
// two answers (a match, no match, Null or the error text) must be the same.
#include "platform/db/PatternFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/sql/PatternMatch.h"
#include "tests/platform/db/ServerFixture.h"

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
        sqlite3_close(engine_);
        ServerFixture::TearDown();
    }
    // The layer's answer, after checking it is the engine's.
    std::string Same(const char* function, const std::vector<Arg>& args) {
        const std::string ours = Evaluate(connection_->Raw(), function, args);
        const std::string engine = Evaluate(engine_, function, args);
        EXPECT_EQ(ours, engine) << Describe(function, args);
        return ours;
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

// The matcher looks at its stop flag as it goes, and only ends early once
// the flag is up.
TEST(PatternMatch, AMatchEndsWhenItsStopFlagIsUp) {
    const std::string text(1 << 18, 'a');
    const std::string pattern = "%" + std::string(300, 'a') + "b";
    const auto* p = reinterpret_cast<const unsigned char*>(pattern.c_str());
    const auto* t = reinterpret_cast<const unsigned char*>(text.c_str());
    std::atomic<bool> stop{true};
    EXPECT_EQ(sql::MatchPattern(p, t, sql::LikeRules(0), &stop), sql::PatternResult::Stopped);
    stop = false;
    EXPECT_EQ(sql::MatchPattern(p, t, sql::LikeRules(0), &stop), sql::PatternResult::NoMatch);
    const std::string glob = "*" + std::string(300, 'a') + "[bc]";
    EXPECT_EQ(sql::MatchPattern(reinterpret_cast<const unsigned char*>(glob.c_str()), t, sql::GlobRules(), &stop),
              sql::PatternResult::NoMatch);
    stop = true;
    EXPECT_EQ(sql::MatchPattern(reinterpret_cast<const unsigned char*>(glob.c_str()), t, sql::GlobRules(), &stop),
              sql::PatternResult::Stopped);
}

}  // namespace
