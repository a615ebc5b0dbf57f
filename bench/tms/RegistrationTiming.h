// Times a registration into fresh registries and prints, against a budget,
// the first run in a process (as at load: descriptions, plans and texts
// built, code and memory touched for the first time) apart from the warm
// runs, each with the minor page faults it took (a first touch of a fresh
// page costs 10 to 18 microseconds here).
//
// The first run is measured in kFirstRuns child processes forked before
// anything was registered, so that it has a median and a spread like the
// warm runs, which are the later runs of this process.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/soap/Registries.h"

namespace benchtms {

inline long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Run {
    double ms = 0;
    long faults = 0;
    std::size_t calls = 0;
};

inline Run TimeOnce(const std::function<void(soap::Registries&)>& registerAll) {
    using Clock = std::chrono::steady_clock;
    soap::Registries registries;
    Run run;
    const long faultsBefore = MinorFaults();
    const auto start = Clock::now();
    registerAll(registries);
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.faults = MinorFaults() - faultsBefore;
    run.calls = registries.Log().Size();
    return run;
}

// One first run in a fresh child process; false when the child failed.
inline bool FirstRunInChild(const std::function<void(soap::Registries&)>& registerAll, Run& run) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        const Run measured = TimeOnce(registerAll);
        const bool written = write(fds[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    const bool read_ = read(fds[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Spread {
    double median = 0, low = 0, high = 0;
    long faults = 0;
};

inline Spread Summarize(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    return {runs[runs.size() / 2].ms, runs.front().ms, runs.back().ms, runs[runs.size() / 2].faults};
}

// Prints the figures; returns whether the median first run is within budget.
inline bool ReportRegistrationRuns(const char* what, double budgetMs,
                                   const std::function<void(soap::Registries&)>& registerAll) {
    constexpr int kFirstRuns = 15, kWarmRuns = 50;
    std::vector<Run> first, warm;
    for (int i = 0; i < kFirstRuns; ++i)
        if (Run run; FirstRunInChild(registerAll, run)) first.push_back(run);
    if (first.empty()) {
        std::printf("%s: no first run could be measured\n", what);
        return false;
    }
    TimeOnce(registerAll);  // this process's own first run
    for (int i = 0; i < kWarmRuns; ++i) warm.push_back(TimeOnce(registerAll));
    const Spread f = Summarize(first), w = Summarize(warm);
    auto verdict = [budgetMs](double ms) { return ms < budgetMs ? "within budget" : "over budget"; };
    std::printf("%s, %zu registration calls (budget %g ms):\n"
                "  first in a process (median of %zu processes): %.3f ms, spread %.3f-%.3f, %ld page faults, %s\n"
                "  warm (median of %d later runs):              %.3f ms, spread %.3f-%.3f, %ld page faults, %s\n",
                what, warm.front().calls, budgetMs, first.size(), f.median, f.low, f.high, f.faults,
                verdict(f.median), kWarmRuns, w.median, w.low, w.high, w.faults, verdict(w.median));
    return f.median < budgetMs;
}

}  // namespace benchtms
