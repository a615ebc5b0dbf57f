// Hosts that use SQLite themselves, run as children: one that links SQLite
// and loads, unloads and outlives the plug-in (SqliteHost.cpp), and one that
// gives SQLite an allocator of its own (AllocatorHost.cpp). Each must exit
// with status 0 and write nothing to its standard error, where the
// sanitizers would report.
#include <gtest/gtest.h>

#include <string>

#include "tests/library/ChildRun.h"

namespace {

using hosttest::ChildRun;
using hosttest::RunChild;

// Each row: when the host opens its own database (never before the unload,
// before the load, while the plug-in is loaded). The library gives the
// host's SQLite nothing of its own that would go with the unload.
TEST(HostSqlite, TheHostsSqliteOutlivesThePlugIn) {
    for (const char* when : {"never", "before", "during"}) {
        SCOPED_TRACE(std::string("opened: ") + when);
        const ChildRun run = RunChild(KELVO_SQLITE_HOST_PATH, when);
        EXPECT_EQ(run.status, "exit 0");
        EXPECT_EQ(run.err, "");
    }
}

// With the host's own allocator in the meter's place, at its start or after
// a sqlite3_shutdown, no filter is begun, over its bound or within it: the
// library cannot tell what it would take. The first row is the host that
// leaves the allocator alone, whose filter over the bound is stopped.
TEST(HostSqlite, TheHostsOwnAllocatorNeverLiftsTheFiltersBound) {
    const std::string unmetered =
        "Consulta não iniciada: o sistema não pôde medir a memória da consulta (o programa trocou o alocador de "
        "memória do SQLite)\n";
    struct Case {
        const char* when;
        std::string expected;  // how the filter over the bound ended, then the one within it
    };
    const Case cases[] = {
        {"none", "Consulta interrompida: passou de 256 MB de memória\n1\n"},
        {"at-start", unmetered + unmetered},
        {"after-shutdown", unmetered + unmetered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("allocator: ") + c.when);
        const ChildRun run = RunChild(KELVO_ALLOCATOR_HOST_PATH, c.when);
        EXPECT_EQ(run.status, "exit 0");
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace
