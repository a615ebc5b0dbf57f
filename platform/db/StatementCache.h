// StatementCache: the prepared statements of one connection, kept by their
// engine text so that running the same statement again costs a reset and a
// rebind instead of a prepare (a long join takes about a hundred times longer
// to prepare than to reset).
//
// A statement is taken out while it runs and given back when done, so two
// uses of one text at the same time (a server routine running the statement
// that called it) each get their own. The cache holds at most kCapacity idle
// statements; a statement given back to a full cache makes room by finalizing
// the idle one used least recently.
//
//   sqlite3_stmt* s = cache.Take(sql);   // nullptr: prepare one yourself
//   ...                                   // bind, step
//   cache.Give(sql, s);                   // reset, unbound, kept for next time
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3_stmt;

namespace db {

class StatementCache {
public:
    static constexpr std::size_t kCapacity = 128;

    StatementCache() = default;
    ~StatementCache() { Clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The idle statement prepared from exactly this text, now the caller's;
    // nullptr when there is none.
    sqlite3_stmt* Take(std::string_view engineSql);
    // Resets the statement, clears its bindings and keeps it for the text.
    void Give(std::string_view engineSql, sqlite3_stmt* statement);
    // Finalizes every idle statement (before the connection closes).
    void Clear();
    std::size_t IdleCount() const { return idle_.size(); }

private:
    struct Idle {
        sqlite3_stmt* statement = nullptr;
        std::uint64_t lastUse = 0;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    void EvictOldest();

    std::unordered_map<std::string, Idle, Hash, std::equal_to<>> idle_;
    std::uint64_t clock_ = 0;
};

}  // namespace db
