// libFuzzer target of a statement's whole way to the engine: the text is
// translated by the dialect adapter, then every engine statement is prepared,
// bound and stepped on a small seeded database with the Oracle functions
// registered. Any input gives rows, a refusal or an engine error, never a
// crash, a hang or an undefined cast (the build adds the sanitizers).
//
// The server is built once: a fresh one per input would cost more than the
// statement. Nothing an input does can change it for the next one: an
// authorizer lets only reading through, a step budget and small value bounds
// keep every input short.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sql/EUnsupportedSql.h"
#include "platform/sql/OracleDialect.h"
#include "platform/sql/OracleFunctions.h"
#include "tests/platform/sql/TestRoutines.h"

namespace {

// Rows with the values that hurt: huge and tiny numbers, day counts beyond
// the calendar, texts that read as "nan" or "inf", empty texts and Null.
constexpr const char* kSeed = R"sql(
ATTACH DATABASE ':memory:' AS KELVO;
ATTACH DATABASE ':memory:' AS KELVO_VEN;
CREATE TABLE main.DUAL (DUMMY VARCHAR2(1));
INSERT INTO main.DUAL VALUES ('X');
CREATE TABLE KELVO_VEN.GRUPO_ICMS (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), ALIQUOTA NUMBER, DATA DATE, OBS VARCHAR2(10));
INSERT INTO KELVO_VEN.GRUPO_ICMS VALUES
    (1, 'Normal', 18, 45710, NULL),
    (2, 'Reduzido', 12.5, 45711.5, ''),
    (3, 'nan', 1e300, 1e12, 'inf'),
    (4, 'ação', -1e-300, -693594, '-Infinity'),
    (5, '', 9.2e18, 2958466, ' 1e3 '),
    (6, NULL, -9223372036854775808, 9e999, '0x10');
CREATE TABLE KELVO.CONFIG_KELVO (NOME VARCHAR2(30), VALOR VARCHAR2(30));
INSERT INTO KELVO.CONFIG_KELVO VALUES ('LANGUAGE', '1'), ('MASK', 'FM999G990D00'), ('DATE', 'DD/MM/YYYY HH24:MI:SS');
)sql";

constexpr int kStepBudget = 200000;  // engine instructions per input
constexpr int kRowsPerStatement = 64;

int ReadOnly(void*, int action, const char*, const char* arg2, const char*, const char*) {
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_RECURSIVE: return SQLITE_OK;
        case SQLITE_FUNCTION: return arg2 && sqlite3_stricmp(arg2, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
        default: return SQLITE_DENY;
    }
}

int Budget(void* left) { return --*static_cast<int*>(left) < 0; }

// The layer's own engine functions, as stand-ins with fixed answers.
void Fixed(sqlite3_context* ctx, int, sqlite3_value**) {
    const char* what = static_cast<const char*>(sqlite3_user_data(ctx));
    if (what[0] == 'd') sqlite3_result_double(ctx, 45710.5);
    else if (what[0] == 'u') sqlite3_result_text(ctx, "FUZZ", -1, SQLITE_STATIC);
    else if (what[0] == 'n') sqlite3_result_int(ctx, 7);
    else sqlite3_result_null(ctx);
}

struct Server {
    sqlite3* db = nullptr;
    sql::OracleDialect dialect;
    int left = 0;

    Server() {
        if (sqlite3_open(":memory:", &db) != SQLITE_OK || sql::RegisterOracleFunctions(db) != SQLITE_OK) std::abort();
        const struct { const char* name; int args; const char* what; } stubs[] = {
            {"kelvo_sysdate", 0, "d"}, {"kelvo_user", 0, "u"}, {"kelvo_nextval", 1, "n"},
            {"kelvo_set_role", 2, "-"}, {"kelvo_call", -1, "-"}};
        for (const auto& s : stubs)
            sqlite3_create_function_v2(db, s.name, s.args, SQLITE_UTF8, const_cast<char*>(s.what), Fixed, nullptr,
                                       nullptr, nullptr);
        if (sqlite3_exec(db, kSeed, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqltest::RegisterTestRoutines(dialect);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 16 << 10);
        sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 64 << 10);
        sqlite3_limit(db, SQLITE_LIMIT_COMPOUND_SELECT, 16);
        sqlite3_set_authorizer(db, ReadOnly, nullptr);
        sqlite3_progress_handler(db, 100, Budget, &left);
    }
};

// Parameters take edge values in turn.
void BindEdge(sqlite3_stmt* stmt, int index) {
    switch (index % 8) {
        case 0: sqlite3_bind_null(stmt, index); break;
        case 1: sqlite3_bind_double(stmt, index, 1e300); break;
        case 2: sqlite3_bind_text(stmt, index, "nan", -1, SQLITE_STATIC); break;
        case 3: sqlite3_bind_int64(stmt, index, INT64_MIN); break;
        case 4: sqlite3_bind_double(stmt, index, -0.5); break;
        case 5: sqlite3_bind_text(stmt, index, "", 0, SQLITE_STATIC); break;
        case 6: sqlite3_bind_double(stmt, index, 45710.75); break;
        default: sqlite3_bind_text(stmt, index, "31/12/9999", -1, SQLITE_STATIC); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    sql::Translation translation;
    try {
        translation = server.dialect.Translate(text);
    } catch (const sql::EUnsupportedSql&) {
        return 0;  // a clear refusal
    }
    server.left = kStepBudget / 100;
    for (const sql::EngineStatement& statement : translation.statements) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(server.db, statement.sql.data(), static_cast<int>(statement.sql.size()), &stmt,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            continue;
        }
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) BindEdge(stmt, i);
        for (int row = 0; row < kRowsPerStatement && sqlite3_step(stmt) == SQLITE_ROW; ++row)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) (void)sqlite3_column_text(stmt, c);
        sqlite3_finalize(stmt);
    }
    return 0;
}
