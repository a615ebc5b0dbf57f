// Hosts that bring SQLite in after the plug-in and keep it past its unload,
// run as children: one that loads SQLite itself (LateSqliteHost.cpp), one
// that starts NSS, whose key database is in SQLite (NssHost.cpp). The SQLite
// they keep is the one the platform library started, with its allocator in
// force: each must run to its end after the unload, exit with status 0 and
// write nothing to its standard error, where the sanitizers would report.
#include <gtest/gtest.h>

#include <string>

#include "tests/library/ChildRun.h"
#include "tests/support/TempFolder.h"

namespace {

using hosttest::ChildRun;
using hosttest::RunChild;

// Each row: how the host holds and uses its SQLite (LateSqliteHost.cpp).
TEST(LateSqlite, AHostsSqliteLoadedAfterThePlugInOutlivesIt) {
    for (const char* how : {"keep", "use-keep", "config"}) {
        SCOPED_TRACE(std::string("host: ") + how);
        const ChildRun run = RunChild(KELVO_LATE_SQLITE_HOST_PATH, how);
        EXPECT_EQ(run.status, "exit 0");
        EXPECT_EQ(run.err, "");
    }
}

TEST(LateSqlite, NssStartedAfterThePlugInOutlivesIt) {
    testsupport::TempFolder folder("kelvo-nss-host");
    const ChildRun run = RunChild(KELVO_NSS_HOST_PATH, "'" + folder.Path() + "'");
    EXPECT_EQ(run.status, "exit 0");
    EXPECT_EQ(run.err, "");
}

}  // namespace
