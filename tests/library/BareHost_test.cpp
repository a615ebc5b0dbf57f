// A host that links nothing of ours loads and unloads the plug-in round
// after round (BareHost.cpp, run as a child): each unload takes the plug-in
// out of the process and leaves the platform library, so the plug-in's code
// must leave nothing on the heap behind it, not even what a release at
// unload would make only to empty it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/library/ChildRun.h"

namespace {

using hosttest::ChildRun;

ChildRun RunBareHost(int rounds) { return hosttest::RunChild(KELVO_BARE_HOST_PATH, std::to_string(rounds)); }

TEST(BareHost, ThreeHundredLoadsAndUnloadsLeaveTheHeapAsItWas) {
    const ChildRun run = RunBareHost(300);
    ASSERT_EQ(run.status, "exit 0") << run.err;
    // Under AddressSanitizer its leak check, which writes here, stands for
    // the count.
    EXPECT_EQ(run.err, "");
    if (run.out == "grew unmeasured\n") return;
    long long grew = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "grew %lld", &grew), 1) << run.out;
    // Less than a byte a round: the smallest block left behind each round
    // would be 300 blocks of at least 24 bytes.
    EXPECT_LT(grew, 300) << "bytes the heap grew by over 300 rounds";
}

}  // namespace
