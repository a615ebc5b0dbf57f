// like() and glob() with the engine's arguments, limits and errors.
#include "platform/db/PatternFunctions.h"

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/sql/PatternMatch.h"

namespace db {

namespace {

enum class Kind { Like, Glob };

// Built so, the engine finds that no blob matches (and says so before it
// looks at the pattern's length).
bool BlobsNeverMatch() {
    static const bool never = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") != 0;
    return never;
}

template <Kind K>
void PatternFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (BlobsNeverMatch() && (sqlite3_value_type(argv[0]) == SQLITE_BLOB || sqlite3_value_type(argv[1]) == SQLITE_BLOB)) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    sql::PatternRules rules = K == Kind::Glob ? sql::GlobRules() : sql::LikeRules(0);
    if (argc == 3) {
        const unsigned char* escape = sqlite3_value_text(argv[2]);
        if (!escape) return;  // Null
        if (sql::EngineCharCount(escape) != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        rules = sql::LikeRules(sql::ReadEngineChar(escape));
    }
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const unsigned char* text = sqlite3_value_text(argv[1]);
    if (!pattern || !text) return;  // Null
    const auto& connection = *static_cast<const Connection*>(sqlite3_user_data(ctx));
    switch (sql::MatchPattern(pattern, text, rules, ReadOnlyScope::DeadlineFlag(connection))) {
        case sql::PatternResult::Match: sqlite3_result_int(ctx, 1); break;
        case sql::PatternResult::NoMatch: sqlite3_result_int(ctx, 0); break;
        case sql::PatternResult::Stopped: sqlite3_result_error_code(ctx, SQLITE_INTERRUPT); break;
    }
}

}  // namespace

int RegisterPatternFunctions(sqlite3* raw, Connection& connection) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(raw, "like", 2, flags, &connection, PatternFunction<Kind::Like>, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(raw, "like", 3, flags, &connection, PatternFunction<Kind::Like>, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(raw, "glob", 2, flags, &connection, PatternFunction<Kind::Glob>, nullptr,
                                        nullptr, nullptr);
    return rc;
}

}  // namespace db
