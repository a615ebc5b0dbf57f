// libFuzzer target of the layer's LIKE and GLOB against the engine's own: for
// any pattern, text and escape character, the matcher's answer is the one the
// engine gives for the same bytes (an abort shows the input that differs).
//
// The first byte chooses LIKE, LIKE with the escape character that the
// second byte names, or GLOB; the rest is the pattern and the text, split at
// the first 0x01 byte (a NUL, which ends either, is kept as it is).
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sql/PatternMatch.h"

namespace {

sqlite3* Engine() {
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        if (sqlite3_open(":memory:", &opened) != SQLITE_OK ||
            sqlite3_exec(opened, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        return opened;
    }();
    return db;
}

// 1 or 0 from the engine; -1 when it gives no answer (an error or Null).
int EngineAnswer(const char* sql, const std::string& pattern, const std::string& text, const std::string* escape) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(Engine(), sql, -1, &stmt, nullptr) != SQLITE_OK) std::abort();
    sqlite3_bind_text(stmt, 1, pattern.data(), static_cast<int>(pattern.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (escape) sqlite3_bind_text(stmt, 3, escape->data(), static_cast<int>(escape->size()), SQLITE_STATIC);
    int answer = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        answer = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int kind = data[0] % 3;
    const char escapes[] = {'\\', '%', '_', 'a', '[', '!'};
    const std::string escape(1, escapes[data[1] % sizeof escapes]);
    const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t split = rest.find('\x01');
    const std::string pattern = rest.substr(0, split);
    const std::string text = split == std::string::npos ? std::string() : rest.substr(split + 1);
    int engine;
    sql::PatternRules rules;
    if (kind == 0) {
        engine = EngineAnswer("SELECT like(?1, ?2)", pattern, text, nullptr);
        rules = sql::LikeRules(0);
    } else if (kind == 1) {
        engine = EngineAnswer("SELECT like(?1, ?2, ?3)", pattern, text, &escape);
        rules = sql::LikeRules(static_cast<unsigned char>(escape[0]));
    } else {
        engine = EngineAnswer("SELECT glob(?1, ?2)", pattern, text, nullptr);
        rules = sql::GlobRules();
    }
    if (engine < 0) return 0;
    // As the engine reads its values: each ends at its first NUL.
    const auto ours = sql::MatchPattern(reinterpret_cast<const unsigned char*>(pattern.c_str()),
                                        reinterpret_cast<const unsigned char*>(text.c_str()), rules);
    if ((ours == sql::PatternResult::Match) != (engine == 1)) std::abort();
    return 0;
}
