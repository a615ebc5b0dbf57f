// libFuzzer target of the filter window's condition checks: whatever they
// accept as a criterion, the engine reads as one expression and no more, and
// calls no function but those on the criterion's list.
//
// Both statements of the OK step are built around the input with an extra
// condition, translated by the dialect adapter and run on a small table. The
// test statement must give no row (its closing "and 1 = 0" survived) and the
// statement handed back only rows that the extra condition allows, neither
// may carry a second statement, and every function the engine calls for them
// (its authorizer names each one as the statement is prepared) must be on
// the list. A criterion that the checks refuse, the adapter refuses or the
// engine cannot prepare is no finding; one that runs and breaks out of its
// parentheses or calls past the list is, and stops the run.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "forms/FilterCondition.h"
#include "platform/sql/EUnsupportedSql.h"
#include "platform/sql/OracleDialect.h"
#include "platform/sql/OracleFunctions.h"
#include "tests/platform/sql/TestRoutines.h"

namespace {

constexpr const char* kSeed = R"sql(
ATTACH DATABASE ':memory:' AS KELVO;
CREATE TABLE main.DUAL (DUMMY VARCHAR2(1));
INSERT INTO main.DUAL VALUES ('X');
CREATE TABLE KELVO.TESTE_LISTA (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), VALOR NUMBER, DATA DATE);
INSERT INTO KELVO.TESTE_LISTA VALUES (1, 'Item 001', 0.5, 45001), (2, 'O''Brien', 1, 45002),
    (3, 'd''Ávila', 1.5, 45003), (4, NULL, 2, 45004), (5, '', NULL, NULL);
)sql";

constexpr const char* kList = "select codigo, descricao, valor, data from kelvo.teste_lista";
constexpr const char* kExtra = "\"CODIGO\" = 2";
constexpr const char* kOrder = "\"CODIGO\" desc,DESCRICAO";
constexpr int kAllowed = 2;  // the one CODIGO the extra condition lets through
constexpr int kStepBudget = 100000;

// The functions the statement being prepared calls that are not on the list.
std::vector<std::string> offTheList;

bool OnTheList(const char* function) {
    for (const std::string& listed : forms::CriterionFunctions())
        if (sqlite3_stricmp(listed.c_str(), function) == 0) return true;
    return false;
}

int ReadOnly(void*, int action, const char*, const char* arg2, const char*, const char*) {
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_RECURSIVE: return SQLITE_OK;
        case SQLITE_FUNCTION:
            if (arg2 && !OnTheList(arg2)) offTheList.emplace_back(arg2);
            return arg2 && sqlite3_stricmp(arg2, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
        default: return SQLITE_DENY;
    }
}

int Budget(void* left) { return --*static_cast<int*>(left) < 0; }

// The layer's own engine functions answer Null here: only the shape of the
// statement matters.
void Nothing(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }

struct Server {
    sqlite3* db = nullptr;
    sql::OracleDialect dialect;
    int left = 0;

    Server() {
        if (sqlite3_open(":memory:", &db) != SQLITE_OK || sql::RegisterOracleFunctions(db) != SQLITE_OK) std::abort();
        const struct { const char* name; int args; } stubs[] = {
            {"kelvo_sysdate", 0}, {"kelvo_user", 0}, {"kelvo_nextval", 1}, {"kelvo_set_role", 2}, {"kelvo_call", -1}};
        for (const auto& s : stubs)
            sqlite3_create_function_v2(db, s.name, s.args, SQLITE_UTF8, nullptr, Nothing, nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, kSeed, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqltest::RegisterTestRoutines(dialect);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 16 << 10);
        sqlite3_set_authorizer(db, ReadOnly, nullptr);
        sqlite3_progress_handler(db, 100, Budget, &left);
    }
};

[[noreturn]] void Finding(const char* what, std::string_view criterion, const std::string& statement) {
    std::fprintf(stderr, "accepted criterion breaks out: %s\ncriterion: %.*s\nengine statement: %s\n", what,
                 static_cast<int>(criterion.size()), criterion.data(), statement.c_str());
    std::abort();
}

bool OnlyBlanks(const char* text) {
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    return true;
}

// Runs one statement of the OK step; calls back with each row's CODIGO.
template <typename OnRow>
void Run(Server& server, std::string_view criterion, const std::string& oracleSql, OnRow&& onRow) {
    sql::Translation translation;
    try {
        translation = server.dialect.Translate(oracleSql);
    } catch (const sql::EUnsupportedSql&) {
        return;  // refused as a whole
    }
    if (translation.block || translation.statements.size() != 1) Finding("several statements", criterion, oracleSql);
    const std::string& sql = translation.statements[0].sql;
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    offTheList.clear();
    const int rc = sqlite3_prepare_v2(server.db, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    if (!offTheList.empty()) Finding(("a call of " + offTheList.front()).c_str(), criterion, sql);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return;  // the engine's own error, as the user would see it
    }
    if (!stmt) Finding("nothing but comments", criterion, sql);
    if (!OnlyBlanks(tail)) Finding("text after the statement", criterion, sql);
    server.left = kStepBudget / 100;
    while (sqlite3_step(stmt) == SQLITE_ROW) onRow(sqlite3_column_int(stmt, 0), sql);
    sqlite3_finalize(stmt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    const std::string criterion(reinterpret_cast<const char*>(data), size);
    if (!forms::ConditionFault(criterion).empty() || !forms::CallFault(server.dialect, criterion).empty()) return 0;
    const forms::FilterStatements statements = forms::FilterStatementsFor(kList, criterion, kExtra, kOrder);
    Run(server, criterion, statements.test, [&](int, const std::string& sql) {
        Finding("the test statement read a row", criterion, sql);
    });
    Run(server, criterion, statements.result, [&](int codigo, const std::string& sql) {
        if (codigo != kAllowed) Finding("a row the extra condition does not allow", criterion, sql);
    });
    return 0;
}
