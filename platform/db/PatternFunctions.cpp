// like() with the engine's arguments, limits and errors, and the switch
// between the engine's LIKE and this one.
#include "platform/db/PatternFunctions.h"

#include <sqlite3.h>

#include <atomic>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/sql/EngineUtf8.h"
#include "platform/sql/PatternMatch.h"

namespace db {

namespace {

// Built so, the engine finds that no blob matches (and says so before it
// looks at the pattern's length).
bool BlobsNeverMatch() {
    static const bool never = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") != 0;
    return never;
}

void StoppableLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Past the deadline a call does nothing, as the dialect's functions: one
    // row may call LIKE many times over long values, and the engine looks
    // at the bound only between rows.
    const auto& connection = *static_cast<const Connection*>(sqlite3_user_data(ctx));
    const std::atomic<bool>* deadline = ReadOnlyScope::DeadlineFlag(connection);
    if (deadline && deadline->load(std::memory_order_relaxed)) {
        sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
        return;
    }
    if (BlobsNeverMatch() && (sqlite3_value_type(argv[0]) == SQLITE_BLOB || sqlite3_value_type(argv[1]) == SQLITE_BLOB)) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    sql::PatternRules rules = sql::LikeRules(0);
    if (argc == 3) {
        const unsigned char* escape = sqlite3_value_text(argv[2]);
        if (!escape) return;  // Null
        if (sql::EngineCharCount(reinterpret_cast<const char*>(escape)) != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        rules = sql::LikeRules(sql::ReadEngineChar(escape));
    }
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const unsigned char* text = sqlite3_value_text(argv[1]);
    if (!pattern || !text) return;  // Null
    switch (sql::MatchPattern(pattern, text, rules, deadline)) {
        case sql::PatternResult::Match: sqlite3_result_int(ctx, 1); break;
        case sql::PatternResult::NoMatch: sqlite3_result_int(ctx, 0); break;
        case sql::PatternResult::Stopped: sqlite3_result_error_code(ctx, SQLITE_INTERRUPT); break;
    }
}

// As the engine's own: same answers for the same arguments, and harmless in
// a view, a CHECK constraint or an index.
constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

}  // namespace

int UseStoppableLike(sqlite3* raw, Connection& connection) {
    int rc = sqlite3_create_function_v2(raw, "like", 2, kFlags, &connection, StoppableLike, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(raw, "like", 3, kFlags, &connection, StoppableLike, nullptr,
                                        nullptr, nullptr);
    return rc;
}

int UseEngineLike(sqlite3* raw) {
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(raw, nullptr); stmt; stmt = sqlite3_next_stmt(raw, stmt))
        if (sqlite3_stmt_busy(stmt)) return SQLITE_BUSY;
    return sqlite3_exec(raw, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
}

}  // namespace db
