// A host that leaves with the plug-in still loaded: the plug-in's unload work
// then runs from the process's exit, after the exit has destroyed what it
// destroys, and the process must still end cleanly. Each row runs the test
// host program (ExitHost.cpp) as a child: it must exit with status 0 and
// write nothing to its standard error, where the sanitizers would report.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/library/ChildRun.h"

namespace {

using hosttest::ChildRun;

// Runs the test host with the given steps.
ChildRun RunHost(const std::string& steps) { return hosttest::RunChild(KELVO_EXIT_HOST_PATH, steps); }

// Each row: what the host does before it returns from main without
// unloading the plug-in.
TEST(ExitWithPluginLoaded, EndsCleanly) {
    for (const char* steps : {"", "libexit", "dbsync", "dbsync libexit", "dbsync window", "dbsync window libexit",
                              "dbsync window text", "dbsync window text libexit"}) {
        SCOPED_TRACE(std::string("steps: '") + steps + "'");
        const ChildRun run = RunHost(steps);
        EXPECT_EQ(run.status, "exit 0");
        EXPECT_EQ(run.err, "");
    }
}

// exit() from a second thread while the main thread is inside the plug-in's
// modal group window, reading its query: the exit must hand back nothing
// that thread is still using. The fault showed in most runs but not in all,
// so there are twenty of them.
TEST(ExitWithPluginLoaded, FromAnotherThreadWhileTheMainThreadIsInAWindow) {
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const ChildRun child = RunHost("dbsync exit-in-window");
        EXPECT_EQ(child.status, "exit 0");
        EXPECT_EQ(child.err, "");
    }
}

// exit() from a worker thread of the host while its main thread goes on
// opening and closing the modal group window and reading a query of the data
// module: whatever the main thread is doing when the exit comes (making a
// window, freeing one, reading rows), nothing may be handed back from under
// it. Twenty runs, the exit after delays spread over 1 to 200 ms.
TEST(ExitWithPluginLoaded, FromAWorkerThreadWhileTheMainThreadWorksInThePlugIn) {
    for (int run = 0; run < 20; ++run) {
        const int delayMs = 1 + run * 199 / 19;
        SCOPED_TRACE("exit after " + std::to_string(delayMs) + " ms");
        const ChildRun child = RunHost("dbsync exit-from-worker=" + std::to_string(delayMs));
        EXPECT_EQ(child.status, "exit 0");
        EXPECT_EQ(child.err, "");
    }
}

}  // namespace
