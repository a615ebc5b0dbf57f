// A host that gives SQLite an allocator of its own, as sqlite3_config lets
// any program do before the engine starts: at its start, or after a
// sqlite3_shutdown. Its allocator then stands in the metering allocator's
// place, and the library can no longer tell what a filter takes. It runs two
// filters as a list runs them (their bounds, read-only) and prints how each
// ended, one a line: one that takes some 270 MB against the bound of 256 MB,
// then one that takes a few kilobytes.
//
//   kelvo_allocator_host none|at-start|after-shutdown
//
// none: the host leaves the engine's allocator alone; after-shutdown: the
// host first runs a filter on a connection of its own, closes it, shuts
// SQLite down and then puts its allocator in.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/EngineStatement.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/sql/OracleDialect.h"
#include "tests/support/TempFolder.h"

namespace {

// The host's allocator: the C library's, behind a header with the size.
constexpr size_t kHeader = 16;
void* HostMalloc(int size) {
    auto* block = static_cast<int64_t*>(std::malloc(kHeader + static_cast<size_t>(size)));
    if (!block) return nullptr;
    block[0] = size;
    return reinterpret_cast<char*>(block) + kHeader;
}
int64_t* BlockOf(void* memory) { return reinterpret_cast<int64_t*>(static_cast<char*>(memory) - kHeader); }
void HostFree(void* memory) {
    if (memory) std::free(BlockOf(memory));
}
void* HostRealloc(void* memory, int size) {
    if (!memory) return HostMalloc(size);
    auto* block = static_cast<int64_t*>(std::realloc(BlockOf(memory), kHeader + static_cast<size_t>(size)));
    if (!block) return nullptr;
    block[0] = size;
    return reinterpret_cast<char*>(block) + kHeader;
}
int HostSize(void* memory) { return memory ? static_cast<int>(BlockOf(memory)[0]) : 0; }
int HostRoundup(int size) { return (size + 7) & ~7; }
int HostInit(void*) { return SQLITE_OK; }
void HostShutdown(void*) {}

void UseHostAllocator() {
    static sqlite3_mem_methods methods{HostMalloc,   HostFree, HostRealloc,  HostSize,
                                       HostRoundup, HostInit, HostShutdown, nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) {
        std::fprintf(stderr, "SQLite refused the host's allocator.\n");
        std::exit(1);
    }
}

// Terms that hold memory for the whole statement: each constant blob and its
// hex text, 3 x `bytes` in all, stay in the engine until the statement ends.
std::string HeldTerms(int terms, int bytes) {
    std::string sql;
    for (int i = 0; i < terms; ++i)
        sql += std::string(i ? " and " : "") + "length(hex(zeroblob(" + std::to_string(bytes + i) + "))) > 0";
    return sql;
}

// A filter's statement as a list runs it: its one value, or the error it
// ended with.
std::string RunFilter(db::Connection& connection, const std::string& criterion) {
    try {
        db::ReadOnlyScope bounded(connection, db::FilterLimits(""));
        const auto translation = connection.Dialect().TranslateShared("select count(*) from dual where " + criterion);
        db::EngineStatement statement(connection, translation->statements.at(0), *translation);
        return statement.Step() ? statement.Column(0).AsString() : "no row";
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view when = argc == 2 ? argv[1] : "";
    if (when != "none" && when != "at-start" && when != "after-shutdown") {
        std::fprintf(stderr, "usage: %s none|at-start|after-shutdown\n", argv[0]);
        return 2;
    }
    try {
        if (when == "at-start") UseHostAllocator();
        const testsupport::TempFolder folder("kelvo-allocator-host");
        if (when == "after-shutdown") {
            {
                auto before = db::Connection::Open(folder.Path(), "host");
                const std::string ran = RunFilter(*before, HeldTerms(1, 1000));
                if (ran != "1") {
                    std::fprintf(stderr, "The filter before the shutdown ended with: %s\n", ran.c_str());
                    return 1;
                }
            }
            if (sqlite3_shutdown() != SQLITE_OK) {
                std::fprintf(stderr, "sqlite3_shutdown failed.\n");
                return 1;
            }
            UseHostAllocator();
        }
        auto connection = db::Connection::Open(folder.Path(), "host");
        std::printf("%s\n", RunFilter(*connection, HeldTerms(17, 5300000)).c_str());
        std::printf("%s\n", RunFilter(*connection, HeldTerms(1, 1000)).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The host failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
