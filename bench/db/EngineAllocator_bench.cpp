// What the metering allocator (platform/sql/EngineMemory.h) costs the
// engine's ordinary work: the same work with a plain allocator (malloc with
// an 8-byte size header, as the engine's own default keeps the size where
// the C library cannot tell it), with the metering allocator outside any
// meter (the host's work), and inside a meter (a filter's statement).
//
// The work, on an in-memory database: 200,000 rows written (texts of some
// 40 bytes), read back through text functions, grouped and sorted. Each
// round runs the three in turn (which goes first rotates); the allocator is
// changed between them by shutting the engine down and configuring it again.
// Printed: each one's median time and its ratio to the plain allocator's
// (the median of the rounds' own ratios) and whether the target is met: the
// metering allocator within 1.1 times the plain one. A target missed is a
// figure (a timing on a shared machine), not a failed run.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sql/EngineMemory.h"

namespace {

// The plain allocator: the size in a header of its own.
void* PlainMalloc(int size) {
    auto* block = static_cast<int64_t*>(std::malloc(sizeof(int64_t) + static_cast<size_t>(size)));
    if (!block) return nullptr;
    *block = size;
    return block + 1;
}
void PlainFree(void* p) {
    if (p) std::free(static_cast<int64_t*>(p) - 1);
}
void* PlainRealloc(void* p, int size) {
    auto* block = static_cast<int64_t*>(
        std::realloc(static_cast<int64_t*>(p) - 1, sizeof(int64_t) + static_cast<size_t>(size)));
    if (!block) return nullptr;
    *block = size;
    return block + 1;
}
int PlainSize(void* p) { return p ? static_cast<int>(static_cast<int64_t*>(p)[-1]) : 0; }
int PlainRoundup(int size) { return (size + 7) & ~7; }
int PlainInit(void*) { return SQLITE_OK; }
void PlainShutdown(void*) {}
const sqlite3_mem_methods kPlain{PlainMalloc,  PlainFree, PlainRealloc,  PlainSize,
                                 PlainRoundup, PlainInit, PlainShutdown, nullptr};

bool Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
    sqlite3_free(error);
    return false;
}

// The work; its milliseconds, or a negative number when it failed.
double Work(bool metered) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return -1;
    bool ok = true;
    {
        // A meter far above what the work takes: it counts, and never stops.
        std::unique_ptr<sql::MemoryMeter> meter;
        if (metered) meter = std::make_unique<sql::MemoryMeter>(db, int64_t{1} << 40);
        ok = Exec(db, "CREATE TABLE t (a INTEGER, b TEXT, c TEXT);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                      "INSERT INTO t SELECT i, hex(randomblob(12)), 'Item ' || i || ' da lista' FROM n;") &&
             Exec(db, "SELECT a % 100, count(*), sum(length(upper(b) || lower(c))), max(replace(c, 'Item', 'x')) "
                      "FROM t GROUP BY a % 100 ORDER BY 2") &&
             Exec(db, "SELECT b, c FROM t ORDER BY b LIMIT 10 OFFSET 100000") &&
             Exec(db, "SELECT length(group_concat(substr(b, 1, 4), ',')) FROM t WHERE c LIKE '%5 da%'");
    }
    sqlite3_close(db);
    if (!ok) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool Use(const sqlite3_mem_methods& methods) {
    sqlite3_shutdown();
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK && sqlite3_initialize() == SQLITE_OK;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    // The platform library put the metering allocator in force when it was
    // loaded; the engine has not started yet, so it can be read back.
    sqlite3_mem_methods metering{};
    if (!sql::InstallEngineAllocator() || sqlite3_config(SQLITE_CONFIG_GETMALLOC, &metering) != SQLITE_OK) {
        std::fprintf(stderr, "the metering allocator is not in force\n");
        return 1;
    }
    constexpr int kRounds = 9;
    const char* names[] = {"plain allocator", "metering, outside a meter", "metering, inside a meter"};
    std::vector<double> ms[3], ratios[2];
    for (int round = 0; round < kRounds; ++round) {
        double sample[3];
        for (int k = 0; k < 3; ++k) {
            const int which = (round + k) % 3;
            if (!Use(which == 0 ? kPlain : metering)) return 1;
            sample[which] = Work(which == 2);
            if (sample[which] < 0) return 1;
        }
        for (int k = 0; k < 3; ++k) ms[k].push_back(sample[k]);
        ratios[0].push_back(sample[1] / sample[0]);
        ratios[1].push_back(sample[2] / sample[0]);
    }
    constexpr double kTarget = 1.1;
    std::printf("The engine's work with and without the metering allocator (%d rounds)\n", kRounds);
    for (int k = 0; k < 3; ++k) {
        std::printf("  %-28s %8.1f ms", names[k], Median(ms[k]));
        if (k > 0) std::printf("  %.3f x the plain allocator", Median(ratios[k - 1]));
        std::printf("\n");
    }
    const bool met = Median(ratios[0]) <= kTarget && Median(ratios[1]) <= kTarget;
    std::printf("  metering allocator within %.1f times the plain one: %s\n", kTarget,
                met ? "within target" : "over target");
    return 0;
}
