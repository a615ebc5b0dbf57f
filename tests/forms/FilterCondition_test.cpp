// What a filter criterion may call: the check reads the statement the adapter
// makes of it, and every function it lets through stops at the filter's time
// bound even with arguments as long as a value may be.
#include "forms/FilterCondition.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/ReadOnlyScope.h"
#include "platform/db/StatementWatchdog.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Utf8.h"
#include "platform/sql/OracleDialect.h"
#include "tests/support/FormServerFixture.h"
#include "tests/support/Sanitized.h"
#include "tests/support/ThreadCpuTime.h"

namespace {

// How far past the bound a statement may run: a second, as users run the
// system; the sanitizers slow the engine's own code several times over. It
// is counted in processor time of the thread that runs the statement: a busy
// machine stretches the wall time of a statement however promptly it stops,
// but what the thread does past the deadline is the code's own doing.
constexpr double kPastTheBound = testsupport::kSanitized ? 3.0 : 1.0;

// Should a bound not stop a statement at all, this does, after a time far
// beyond any slack, so that the test fails on the time it measured rather
// than hanging.
constexpr auto kBackstop = std::chrono::seconds(60);

// Opens the query under a bounded scope: the error it ended with, and the
// processor time its thread spent.
std::pair<std::string, double> BoundedOpen(db::TQuery& query, db::Connection& connection) {
    const db::StatementWatchdog backstop(connection.Raw(), std::chrono::steady_clock::now() + kBackstop);
    const testsupport::ThreadCpuTime cpu;
    std::string stopped;
    try {
        query.Open();
    } catch (const std::exception& e) {
        stopped = e.what();
    }
    return {stopped, cpu.Seconds()};
}

// The check on its own, against a dialect that knows one server routine.
TEST(CallFault, ReadsTheCallsAsTheEngineWill) {
    sql::OracleDialect dialect;
    dialect.RegisterRoutine({"KELVO.PKG.GET_X", 0, 0, false});
    dialect.RegisterRoutine({"ROTINA", 0, 1, false});
    struct Case { const char* criterion; const char* fault; };
    const Case cases[] = {
        // Calls of the list, in any case, quoted or not, and what only looks like a call.
        {"upper(\"A\") = 'X' AND \"LOWER\"('y') = 'y' AND InitCap(\"B\") IS NULL", ""},
        {"\"A\" LIKE 'x%' AND like('x%', \"A\") = 1 AND \"A\" NOT LIKE ('y')", ""},
        {"NOT (\"A\" = 1) AND (\"A\" IN (1, 2) OR \"A\" IS (NULL)) AND \"A\" BETWEEN (1) AND (2)", ""},
        {"CASE WHEN (\"A\" = 1) THEN (1) ELSE (2) END = 1 AND CAST(\"A\" AS NUMBER(10, 2)) > 0", ""},
        {"\"A\" || 'x' = 'y' AND \"D\" < SYSDATE AND USER = 'U'", ""},  // kelvo_concat, kelvo_sysdate, kelvo_user
        {"\"upper\" = 1 AND x.\"REPLACE\" = 2", ""},                       // names, not calls
        // The engine's own functions whose cost their arguments bound, and the
        // words it runs as calls.
        {"LENGTH(\"A\") + ABS(\"B\") + CEIL(1.5) + FLOOR(1.5) + POWER(2, 3) > 0 AND COALESCE(\"A\", 1) = NULLIF(1, 2)", ""},
        {"\"D\" < CURRENT_DATE AND \"D\" < JULIANDAY(CURRENT_TIMESTAMP) AND iif(\"A\", 1, 2) = 1", ""},
        // A window function, whatever function it names.
        {"upper(\"A\") OVER () = 'X'", "O critério não pode usar funções de janela (OVER)."},
        {"count(*) OVER (PARTITION BY \"A\") > 1", "O critério não pode usar funções de janela (OVER)."},
        {"nvl(\"A\", 0) OVER w > 1", "O critério não pode usar funções de janela (OVER)."},
        // Anything else, however it is written.
        {"JSON_PATCH('{}', '{}') IS NULL", "O critério não pode chamar a função JSON_PATCH."},
        {"strftime('%d', \"D\") = '01'", "O critério não pode chamar a função strftime."},
        {"LENGTH(printf('%.*c', 2000000000, 'x')) > 0", "O critério não pode chamar a função printf."},
        {"\"A\" = sqlite_log(1, 'x')", "O critério não pode chamar a função sqlite_log."},
        {"\"json\"\"patch\"('{}') IS NULL", "O critério não pode chamar a função json\"patch."},
        {"upper(json('{}')) IS NULL", "O critério não pode chamar a função json."},
        {"\"A\" = json_quote (5)", "O critério não pode chamar a função json_quote."},
        {"\"A\" REGEXP 'x'", "O critério não pode usar o operador REGEXP."},
        {"\"A\" MATCH 'x'", "O critério não pode usar o operador MATCH."},
        {"nvl(kelvo.pkg.get_x, 0) = 0", "O critério não pode chamar a rotina do servidor KELVO.PKG.GET_X."},
        {"ROTINA = 1", "O critério não pode chamar a rotina do servidor ROTINA."},
        {"kelvo.seq_x.nextval > 0", "O critério não pode usar a sequência KELVO.SEQ_X."},
        // What the adapter refuses is its own error, at the filter's test.
        {"ROWNUM < 2", ""},
        {"x.upper(\"A\") = 1", ""},  // an unknown server routine
    };
    for (const Case& c : cases) EXPECT_EQ(forms::CallFault(dialect, c.criterion), c.fault) << c.criterion;
}

// What a row of a criterion costs is read on the statement the adapter makes
// of it: each name and operator counts, a call of the engine's own functions
// and each of its arguments too, the engine's functions that pass over a
// whole value eight, an arithmetic operator (which reads its operands as
// numbers) eight, IN ten; the dialect's functions and LIKE stop at the
// bound themselves, and constants (signed numbers too) cost nothing.
TEST(RowCost, CountsWhatTheEngineRunsInARow) {
    sql::OracleDialect dialect;
    struct Case { std::string criterion; int cost; };
    auto chain = [](const std::string& term, int times, const char* joint) {
        std::string criterion = term;
        for (int k = 2; k <= times; ++k) criterion += std::string(" ") + joint + " " + term;
        return criterion;
    };
    std::string codes = "\"CODIGO\" IN (1";
    for (int k = 2; k <= 500; ++k) codes += ", " + std::to_string(k);
    codes += ")";
    const Case cases[] = {
        {"\"CODIGO\" = 1", 2},
        {"x.\"CODIGO\" >= 1", 3},
        {"\"A\" IS NULL", 3},
        {"\"A\" LIKE 'x%'", 2},
        {"upper(\"A\") = 'X'", 2},                      // the dialect's own
        {"nvl(\"A\", 'x') || \"B\" = 'y'", 3},          // kelvo_concat(nvl("A", 'x'), "B")
        {"SYSDATE > \"D\"", 2},                         // kelvo_sysdate()
        {"abs(\"A\") + 1 > 0", 11},
        {"\"A\" * \"B\" = 1", 11},
        {"-\"A\" = 1", 10},
        {"(\"A\") - -1 > 0", 10},                      // a difference, then a signed number
        {"\"CODIGO\" = -1 OR \"CODIGO\" IN (-2, +3)", 14},
        {"julianday(\"D\") > 0", 10},
        {"atan2(\"A\", \"B\") > 0", 5},
        {"quote(\"A\") = 'x'", 10},
        {"\"quote\"(\"A\") = 'x'", 10},
        {"HEX(substring(\"A\", 2)) = 'x'", 19},
        {"min(\"A\", \"B\", 1) IS NULL", 14},
        {"length(randomblob(16000000)) > 0", 17},
        {"\"A\" IN ('x', 'y')", 11},
        {codes, 11},                                     // an IN list of constants is one lookup
        {"\"A\" = 'I''m' AND \"B\" = 'O''Brien'", 5},
        {chain("\"CODIGO\" = 1", 16, "OR"), 47},
        {chain("\"CODIGO\" = 1", 17, "OR"), 50},
        {chain("quote(\"A\") = 'x'", 4, "OR"), 43},
        {chain("\"A\" * \"B\" = 1", 4, "OR"), 47},
        {chain("\"A\" * \"B\" = 1", 5, "OR"), 59},
        {chain("\"A\"", 100, "+") + " > 0", 893},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion.substr(0, 100));
        EXPECT_EQ(forms::RowCost(dialect, c.criterion), c.cost);
        EXPECT_EQ(forms::RowCostFault(dialect, c.criterion),
                  c.cost <= forms::kMaxRowCost ? std::string()
                                               : "O critério faz operações demais por linha: " + std::to_string(c.cost) +
                                                     " (o máximo é " + std::to_string(forms::kMaxRowCost) + ").");
    }
    // What the adapter refuses is its own error; what it cannot read, the
    // call check's.
    EXPECT_EQ(forms::RowCostFault(dialect, "ROWNUM < 2"), "");
}

// Every function a criterion may call stops at the filter's time bound with
// arguments at the length bound of a value, in the shapes that cost it most
// (a search text that nearly matches everywhere, letters whose capitals are
// longer, numbers of millions of digits): none keeps the engine inside one
// call past the bound, as one json_patch of two large objects did.
class CriterionFunctionBound : public formstest::ServerFixture {
protected:
    static std::string Repeat(std::string_view unit, size_t bytes) {
        std::string s;
        s.reserve(bytes);
        while (s.size() + unit.size() <= bytes) s += unit;
        return s;
    }
};

TEST_F(CriterionFunctionBound, EveryFunctionStopsAtTheBound) {
    db::StatementLimits limits = db::FilterLimits("");
    limits.seconds = 0.1;
    const size_t n = static_cast<size_t>(limits.valueBytes);
    const auto repeat = Repeat;
    const std::map<std::string, std::string> values = {
        {"TEXT", repeat("a", n)},
        {"NEAR", repeat("a", n / 2 - 1) + "b"},  // found nowhere, nearly everywhere
        {"ACCENTED", repeat("ɐ", n)},            // its capital takes three bytes
        {"CAPITALS", repeat("Ã", n)},
        {"DIGITS", repeat("0", n - 1) + "7"},
        {"HUGE", repeat("9", n)},
        {"DATEFMT", repeat("DD", n)},
        {"NUMBERFMT", "9D" + repeat("9", n - 2)},
        {"LIKE", repeat("%a", n / 2 - 1) + "%b"},
        {"LONGEST_LIKE", repeat("%a", 24998) + "%b"},  // the longest pattern LIKE takes
        {"SET", [&] {
             std::string set;
             for (char32_t c = 0x100; set.size() + 3 <= n; c = c >= 0xD7FF ? 0x100 : c + 1)
                 rtl::utf8::Append(set, c);
             return set;
         }()},
    };
    // Functions of numbers, one expression each: a number is of fixed size,
    // but reading one from a text at the length bound takes a while, so an
    // expression holding all of them could outlast the bound's slack on a
    // busy machine without any one function doing so.
    const std::map<std::string, std::string> kMath = {
        {"ABS", "abs(:huge)"}, {"CEIL", "ceil(:huge)"}, {"CEILING", "ceiling(:digits)"}, {"FLOOR", "floor(:huge)"},
        {"POWER", "power(:huge, :huge)"}, {"POW", "pow(:digits, 2)"}, {"SQRT", "sqrt(:huge)"}, {"EXP", "exp(:huge)"},
        {"LN", "ln(:huge)"}, {"LOG", "log(:huge) + log(:digits, :huge)"}, {"LOG10", "log10(:huge)"},
        {"LOG2", "log2(:huge)"}, {"PI", "pi()"}, {"SIN", "sin(:huge)"}, {"COS", "cos(:huge)"}, {"TAN", "tan(:huge)"},
        {"ASIN", "asin(:digits)"}, {"ACOS", "acos(:digits)"}, {"ATAN", "atan(:huge)"},
        {"ATAN2", "atan2(:huge, :digits)"}, {"SINH", "sinh(:huge)"}, {"COSH", "cosh(:huge)"}, {"TANH", "tanh(:huge)"},
        {"ASINH", "asinh(:huge)"}, {"ACOSH", "acosh(:huge)"}, {"ATANH", "atanh(:digits)"},
        {"DEGREES", "degrees(:huge)"}, {"RADIANS", "radians(:huge)"}, {"RANDOM", "random()"},
    };
    // Functions of dates and of the engine's state, in one expression each.
    const std::string kDates =
        "date(:digits, :text, :text) || time(:huge) || datetime(:text) || julianday(:digits) || unixepoch(:digits) || "
        "current_date || current_time || current_timestamp";
    const std::string kEngine =
        "changes() + total_changes() + last_insert_rowid() + length(sqlite_version()) + "
        "length(sqlite_source_id()) + sqlite_compileoption_used(:text) + length(sqlite_compileoption_get(:digits))";
    // The expressions of each function, by the name the engine calls it.
    std::map<std::string, std::vector<std::string>> calls = {
        {"NVL", {"nvl(:text, :near)"}},
        {"NVL2", {"nvl2(:text, :near, :text)"}},
        {"DECODE", {"decode(:text, :near, 1, :text, 2, 3)"}},
        {"kelvo_concat", {":text || :near", ":near || 'x'"}},
        {"TRUNC", {"trunc(:digits)", "trunc(:huge, :digits)", "trunc(45000, :datefmt)"}},
        {"ROUND", {"round(:digits, :digits)", "round(:huge)"}},
        {"MOD", {"mod(:digits, :huge)"}},
        {"SIGN", {"sign(:digits)"}},
        {"GREATEST", {"greatest(:text, :near, :digits)"}},
        {"LEAST", {"least(:near, :text, :digits)"}},
        {"TO_DATE", {"to_date(:digits, :datefmt)", "to_date(:text)"}},
        {"TO_CHAR", {"to_char(:digits, :numberfmt)", "to_char(45000.5, :datefmt)", "to_char(:text)"}},
        {"TO_NUMBER", {"to_number(:digits)", "to_number(:huge)"}},
        {"SUBSTR", {"substr(:accented, 2, :digits)", "substr(:accented, -3)"}},
        {"INSTR", {"instr(:text, :near, 1, 2)", "instr(:text, :near, -1, 2)", "instr(:accented, 'ɐɐ', :digits)"}},
        {"LPAD", {"lpad(:accented, 4000, :accented)"}},
        {"RPAD", {"rpad(:text, 3999, :set)"}},
        {"TRIM", {"trim(:accented, :set)", "trim(:text)"}},
        {"LTRIM", {"ltrim(:accented, :set)"}},
        {"RTRIM", {"rtrim(:capitals, :set)"}},
        {"REPLACE", {"replace(:text, :near, :text)", "replace(:text, 'a', :near)", "replace(:text, 'aa', 'b')"}},
        {"UPPER", {"upper(:accented)", "upper(:text)"}},
        {"LOWER", {"lower(:capitals)"}},
        {"INITCAP", {"initcap(:accented)", "initcap(:capitals)"}},
        {"COALESCE", {"coalesce(:text, :near)"}},
        {"IFNULL", {"ifnull(:text, :near)"}},
        {"NULLIF", {"nullif(:text, :near)"}},
        {"IIF", {"iif(:text = :near, :text, :near)"}},
        {"MIN", {"min(:text, :near, :digits)"}},
        {"MAX", {"max(:near, :text, :digits)"}},
        {"LIKELY", {"likely(:text = :near)"}},
        {"UNLIKELY", {"unlikely(:text = :near)"}},
        {"LIKELIHOOD", {"likelihood(:text = :near, 0.5)"}},
        {"LENGTH", {"length(:accented)"}},
        {"SUBSTRING", {"substring(:accented, 2, :digits)", "substring(:accented, -3)"}},
        {"HEX", {"hex(:text)"}},
        {"QUOTE", {"quote(:text)", "quote(:capitals)"}},
        {"CHAR", {"char(:digits, :huge)"}},
        {"UNICODE", {"unicode(:accented)"}},
        {"SOUNDEX", {"soundex(:text)"}},
        {"TYPEOF", {"typeof(:text)"}},
        {"SUBTYPE", {"subtype(:text)"}},
        {"RANDOMBLOB", {"randomblob(:digits)", "randomblob(:huge)"}},
        {"ZEROBLOB", {"zeroblob(:digits)", "length(zeroblob(:huge))"}},
        {"CHANGES", {kEngine}},
        {"TOTAL_CHANGES", {kEngine}},
        {"LAST_INSERT_ROWID", {kEngine}},
        {"SQLITE_VERSION", {kEngine}},
        {"SQLITE_SOURCE_ID", {kEngine}},
        {"SQLITE_COMPILEOPTION_GET", {kEngine}},
        {"SQLITE_COMPILEOPTION_USED", {kEngine}},
        {"kelvo_sysdate", {"sysdate"}},
        {"kelvo_user", {"user"}},
        {"LIKE", {":text like :longest_like", ":accented like :longest_like", ":text like :like"}},
    };
    for (const auto& [function, call] : kMath) calls[function] = {call};
    for (const char* function : {"DATE", "TIME", "DATETIME", "JULIANDAY", "UNIXEPOCH", "CURRENT_DATE", "CURRENT_TIME",
                                 "CURRENT_TIMESTAMP"})
        calls[function] = {kDates};
    std::set<std::string> ran;  // an expression shared by several functions runs once
    for (const std::string& function : forms::CriterionFunctions()) {
        const auto found = calls.find(function);
        ASSERT_NE(found, calls.end()) << function << " has no case here";
        for (const std::string& call : found->second) {
            if (!ran.insert(call).second) continue;
            SCOPED_TRACE(call);
            db::TQuery query;
            query.SetDatabaseName("Data_Base");
            query.SQL().SetText("with recursive n(i) as (select 1 union all select i + 1 from n) "
                                "select count(*) from n where " + call + " is null or i < 0");
            for (const auto& [name, value] : values)
                if (db::TParam* param = query.Params().FindParam(name)) param->SetAsString(value);
            query.SetStatementReadOnly(true);
            query.SetStatementLimits(limits);
            const auto [stopped, seconds] = BoundedOpen(query, *connection_);
            EXPECT_LT(seconds, limits.seconds + kPastTheBound) << stopped;
            // A bound stopped it, or the function refused its arguments.
            EXPECT_TRUE(stopped.starts_with("Consulta interrompida: ") || stopped.starts_with("ORA-") ||
                        stopped == "LIKE or GLOB pattern too complex")
                << stopped;
        }
    }
    EXPECT_FALSE(connection_->ReadOnly());
}

// Many long calls in one row, over a row's own values and over values
// fixed for the whole statement (the engine works those out once, before the
// first row): the engine sees its interrupt only between rows, so each call
// stops at the deadline on its own, and a call that begins past it does
// nothing. Each of these searches in 16 MB took about a second.
TEST_F(CriterionFunctionBound, ARowOfLongCallsStopsAtTheBound) {
    db::StatementLimits limits = db::FilterLimits("");
    limits.seconds = 0.1;
    const size_t n = static_cast<size_t>(limits.valueBytes);
    const std::string text = Repeat("a", n), near = Repeat("a", n / 2 - 2) + "b";
    auto terms = [](const std::string& term) {
        std::string sum = "0";
        for (int k = 1; k <= 60; ++k) {
            std::string one = term;
            for (size_t at = one.find('K'); at != std::string::npos; at = one.find('K', at))
                one.replace(at, 1, std::to_string(k));
            sum += " + " + one;
        }
        return sum;
    };
    const std::string calls[] = {
        terms("instr(:text, :near, K, 2)"),      // fixed for the statement
        terms("instr(:text, :near, i + K, 2)"),  // the row's own
        terms("length(replace(:text, :near, 'K' || i)) + length(trim(:text, :near || i)) + instr(:near, :near, -K)"),
    };
    for (const std::string& call : calls) {
        SCOPED_TRACE(call.substr(0, 80));
        db::TQuery query;
        query.SetDatabaseName("Data_Base");
        query.SQL().SetText("with recursive n(i) as (select 1 union all select i + 1 from n) "
                            "select count(*) from n where " + call + " is null or i < 0");
        query.Params().ParamByName("TEXT").SetAsString(text);
        query.Params().ParamByName("NEAR").SetAsString(near);
        query.SetStatementReadOnly(true);
        query.SetStatementLimits(limits);
        const auto [stopped, seconds] = BoundedOpen(query, *connection_);
        EXPECT_LT(seconds, limits.seconds + kPastTheBound) << stopped;
        EXPECT_EQ(stopped, "Consulta interrompida: passou de 0.1 segundos");
    }
}

// A condition longer than 64 KB is refused for its length before a token of
// it is read, however it would read; one of 64 KB is read as any other.
TEST(ConditionFault, RefusesAConditionPastItsLongestLength) {
    const size_t longest = 64 * 1024;
    const std::string tooLong = "O critério é longo demais: passa de 64 KB.";
    std::string sum = "1 = 1";
    while (sum.size() + 3 <= longest) sum += " +0";
    sum.append(longest - sum.size(), ' ');
    ASSERT_EQ(sum.size(), longest);
    EXPECT_EQ(forms::ConditionFault(sum), "");
    EXPECT_EQ(forms::ConditionFault(sum + " "), tooLong);
    EXPECT_EQ(forms::ConditionFault("(" + sum), tooLong);  // not the open parenthesis
    const std::string text = "\"DESCRICAO\" = '" + std::string(longest, 'a') + "'";
    EXPECT_EQ(forms::ConditionFault(text), tooLong);
}

}  // namespace

// One row that repeats the engine's own work over values of the length bound
// (its functions, its operators, reads of the row's columns, each of which
// runs to its end, and the engine sees its interrupt only between rows): the
// criterion check refuses a row that costs more than kMaxRowCost, and the
// costliest one it lets through still stops at the bound. A hundred QUOTE
// calls of one 16 MB value ran 6 seconds past a bound of 1.
//
// Past the deadline the statement may end the row it is in, and no other:
// the test counts the rows that end while the deadline's flag is up, which
// no load on the machine can change, where the processor time of that one
// row stretches with whatever else runs beside it.
class RowCostBound : public CriterionFunctionBound {
protected:
    // Called as each row of the criterion ends, in the statement's own
    // thread: counts the rows that end once the deadline has passed (the
    // one under way then may, as the engine looks at its interrupt only on
    // its way to the next row), and stops the statement at the second, so
    // that a bound which does not stop the criterion fails here at once
    // rather than at the backstop.
    static void RowEnded(sqlite3_context* context, int, sqlite3_value**) {
        RowCostBound& test = *static_cast<RowCostBound*>(sqlite3_user_data(context));
        const std::atomic<bool>* deadline = db::ReadOnlyScope::DeadlineFlag(*test.connection_);
        if (!deadline) return sqlite3_result_error(context, "no time bound is in force", -1);
        if (deadline->load(std::memory_order_acquire) && ++test.rowsPastTheDeadline_ > 1)
            return sqlite3_result_error(context, "the criterion ran on past the deadline", -1);
        sqlite3_result_int(context, 0);
    }

    void SetUp() override {
        CriterionFunctionBound::SetUp();
        const size_t n = static_cast<size_t>(db::FilterLimits("").valueBytes);
        Engine("CREATE TABLE KELVO.TESTE_LONGO (TEXTO TEXT, QUASE TEXT, METADE TEXT, ASPAS TEXT, DIGITOS TEXT, "
               "ACENTOS TEXT, BYTES BLOB, N INTEGER DEFAULT 1)");
        const std::string values[] = {Repeat("a", n), Repeat("a", n - 1) + "b", Repeat("a", n / 2 - 2),
                                      Repeat("'", n / 2 - 2), Repeat("0", n - 1) + "7", Repeat("ɐ", n)};
        const std::string bytes = Repeat("\x01", n / 2 - 2);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(connection_->Raw(), "INSERT INTO KELVO.TESTE_LONGO VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
                                     -1, &insert, nullptr),
                  SQLITE_OK);
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_text(insert, i + 1, values[i].data(), static_cast<int>(values[i].size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 7, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
        ASSERT_EQ(sqlite3_create_function_v2(connection_->Raw(), "row_ended", 1, SQLITE_UTF8, this, RowEnded, nullptr,
                                             nullptr, nullptr),
                  SQLITE_OK);
    }

    // The criterion over rows of the long values, one per step of a count
    // that does not end, under the filter's bounds with a short time bound:
    // the error it ended with.
    std::string RunBounded(const std::string& criterion, const db::StatementLimits& limits) {
        db::TQuery query;
        query.SetDatabaseName("Data_Base");
        query.SQL().SetText("with recursive n(i) as (select 1 union all select i + 1 from n) "
                            "select count(*) from n where row_ended(exists (select 1 from kelvo.teste_longo where (" +
                            criterion + ") or i < 0))");
        query.SetStatementReadOnly(true);
        query.SetStatementLimits(limits);
        rowsPastTheDeadline_ = 0;
        return BoundedOpen(query, *connection_).first;
    }

    int rowsPastTheDeadline_ = 0;
};

TEST_F(RowCostBound, ACriterionThatRepeatsTheEnginesWorkStopsAtTheBoundOrIsRefused) {
    db::StatementLimits limits = db::FilterLimits("");
    limits.seconds = 0.1;
    sql::OracleDialect& dialect = connection_->Dialect();
    // Each term over the long values, as the user would repeat it ("K" is
    // the term's number, so that no two are alike).
    const char* terms[] = {
        "quote(\"METADE\") = '#'",      "quote(\"ASPAS\") = '#'",         "quote(\"BYTES\") = '#'",
        "hex(\"BYTES\") = '#'",         "hex(\"METADE\") = '#'",          "min(\"TEXTO\", \"QUASE\") = '#'",
        "max(\"QUASE\", \"TEXTO\", \"DIGITOS\") = '#'",                   "substring(\"ACENTOS\", #) = '#'",
        "substring(\"ACENTOS\", -#, 3) = '#'",                            "length(\"ACENTOS\") = #",
        "\"DIGITOS\" + # = 0",          "\"DIGITOS\" * \"DIGITOS\" = #",  "-\"DIGITOS\" = #",
        "\"TEXTO\" = \"QUASE\"",        "\"TEXTO\" >= \"QUASE\"",          "\"DIGITOS\" = #",
        "\"TEXTO\" IS NULL",            "\"TEXTO\" IN (#, 'x')",          "nullif(\"TEXTO\", \"QUASE\") IS NULL",
        "randomblob(16000000) = '#'",   "soundex(\"TEXTO\") = '#'",       "char(\"DIGITOS\", #) = '#'",
        "cast(\"DIGITOS\" AS NUMBER) = #",
        "abs(\"DIGITOS\") = #",         "date(\"DIGITOS\") = '#'",
        "upper(\"TEXTO\") = '#'",       "\"TEXTO\" LIKE '%b%#'",
        // Long values the criterion builds with the dialect's functions: the
        // engine builds a constant once, before the first row, and then
        // reads or converts it in every row.
        "rpad('0', 16777000, '0') + \"N\" = #",
        "rpad('a', 16777000, 'a') = \"N\" || '#'",
        "quote(rpad('''', 8388000, '''') || \"N\") = '#'",
        "hex(rpad('a', 8388000, 'a') || \"N\") = '#'",
        "min(rpad('a', 16777000, 'a'), \"TEXTO\") = '#'",
        "length(rpad('ɐ', 8388000, 'ɐ') || \"N\") = #",
        "rpad('a', 16777000, 'a') LIKE '%b%' || \"N\"",
    };
    auto repeated = [](const std::string& term, int times) {
        std::string criterion;
        for (int k = 1; k <= times; ++k) {
            std::string one = term;
            for (size_t at = one.find('#'); at != std::string::npos; at = one.find('#', at + 1))
                one.replace(at, 1, std::to_string(k));
            criterion += (k > 1 ? " OR " : "") + one;
        }
        return criterion;
    };
    for (const char* term : terms) {
        // The most repetitions the check lets through, and a hundred.
        int most = 0;
        while (most < 100 && forms::RowCostFault(dialect, repeated(term, most + 1)).empty()) ++most;
        ASSERT_GE(most, 1) << term;
        for (int times : {most, 100}) {
            const std::string criterion = repeated(term, times);
            SCOPED_TRACE(std::to_string(times) + " times " + term);
            const std::string refused = forms::RowCostFault(dialect, criterion);
            if (!refused.empty()) {
                EXPECT_TRUE(refused.starts_with("O critério faz operações demais por linha: ")) << refused;
                continue;
            }
            const std::string stopped = RunBounded(criterion, limits);
            EXPECT_TRUE(stopped.starts_with("Consulta interrompida: ")) << stopped;
            EXPECT_LE(rowsPastTheDeadline_, 1);
        }
    }
}
