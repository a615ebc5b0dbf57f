// The per-connection cache of prepared statements.
#include "platform/db/StatementCache.h"

#include <sqlite3.h>

namespace db {

sqlite3_stmt* StatementCache::Take(std::string_view engineSql) {
    // Only an exact text matches; the entry leaves the map, so a second use of the same text while
    // this one runs finds nothing and prepares its own.
    auto found = idle_.find(engineSql);
    if (found == idle_.end()) return nullptr;
    sqlite3_stmt* statement = found->second.statement;
    idle_.erase(found);
    return statement;
}

void StatementCache::Give(std::string_view engineSql, sqlite3_stmt* statement) {
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    auto found = idle_.find(engineSql);
    if (found != idle_.end()) {
        // Another use of the same text came back first: one copy is enough.
        sqlite3_finalize(statement);
        // The copy already kept counts as just used, so eviction spares it.
        found->second.lastUse = ++clock_;
        return;
    }
    // Evicting before the insert keeps the map at no more than kCapacity entries.
    if (idle_.size() >= kCapacity) EvictOldest();
    idle_.emplace(std::string(engineSql), Idle{statement, ++clock_});
}

void StatementCache::EvictOldest() {
    auto oldest = idle_.begin();
    for (auto it = idle_.begin(); it != idle_.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest == idle_.end()) return;
    sqlite3_finalize(oldest->second.statement);
    idle_.erase(oldest);
}

void StatementCache::Clear() {
    // Only idle statements are finalized; one taken out and not given back stays the caller's.
    for (auto& [text, idle] : idle_) sqlite3_finalize(idle.statement);
    idle_.clear();
}

}  // namespace db
