// A host that links nothing of ours loads and unloads the plug-in round
// after round (BareHost.cpp, run as a child): each unload takes the
// platform library out of the process with the plug-in, so our code must
// leave nothing on the heap behind it, not even what a release at unload
// would make only to empty it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

struct ChildRun {
    int status = -1;  // the exit status, -1 when it did not exit
    std::string out, err;
};

ChildRun RunBareHost(int rounds) {
    testsupport::TempFolder folder("kelvo-bare-host");
    const std::string outFile = folder.File("stdout.txt"), errFile = folder.File("stderr.txt");
    const std::string command = std::string("'") + KELVO_BARE_HOST_PATH + "' " + std::to_string(rounds) + " >'" +
                                outFile + "' 2>'" + errFile + "'";
    ChildRun run;
    const int status = std::system(command.c_str());
    if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    std::ifstream out(outFile, std::ios::binary), err(errFile, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

TEST(BareHost, ThreeHundredLoadsAndUnloadsLeaveTheHeapAsItWas) {
    const ChildRun run = RunBareHost(300);
    ASSERT_EQ(run.status, 0) << run.err;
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
