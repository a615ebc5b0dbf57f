// Runs a host program of the tests as a child process, with its standard
// output and error kept in files of a folder of its own, and tells how it
// ended: the host tests judge a host by its status and by what it wrote to
// its standard error, where the sanitizers report.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempFolder.h"

namespace hosttest {

struct ChildRun {
    std::string status;  // "exit 0", "exit 1", "signal 11", "not run"
    std::string out, err;
};

// `program` is a path; `arguments` are put after it as they are.
inline ChildRun RunChild(const std::string& program, const std::string& arguments) {
    testsupport::TempFolder folder("kelvo-child-host");
    const std::string outFile = folder.File("stdout.txt"), errFile = folder.File("stderr.txt");
    const std::string command = "'" + program + "' " + arguments + " >'" + outFile + "' 2>'" + errFile + "'";
    ChildRun run;
    const int status = std::system(command.c_str());
    if (status == -1)
        run.status = "not run";
    else if (WIFEXITED(status))
        run.status = "exit " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        run.status = "signal " + std::to_string(WTERMSIG(status));
    std::ifstream out(outFile, std::ios::binary), err(errFile, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace hosttest
