// Times a registration into fresh registries and prints, against a budget,
// the first run in a process (as at load: interface descriptions built, code
// and memory touched for the first time) apart from the warm runs, each with
// the minor page faults it took (a first touch of a fresh page costs 1 to 2
// microseconds on a quiet machine, 10 to 18 on a busy one) and the
// allocations it made.
//
// The first run is measured in kFirstRuns child processes forked before
// anything was registered, so that it has a median and a spread like the
// warm runs, which are the later runs of this process. Beside each of them,
// in a child forked the same way, the plain counterpart: the first dlopen of
// a shared library that registers 1,000 entries as it loads
// (PlainRegistryLibrary.cpp); the ratio is the median of the rounds' own
// ratios. With the argument "first" a benchmark makes one first registration
// in its own process instead, for a profiler:
//   valgrind --tool=callgrind bench_tms_cargo_registration first
#pragma once

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "bench/tms/CountedAllocations.h"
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
    std::size_t allocations = 0, bytes = 0;
};

inline Run TimeOnce(const std::function<void(soap::Registries&)>& registerAll) {
    using Clock = std::chrono::steady_clock;
    soap::Registries registries;
    Run run;
    const long faultsBefore = MinorFaults();
    const Allocated allocatedBefore = AllocatedSoFar();
    const auto start = Clock::now();
    registerAll(registries);
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.faults = MinorFaults() - faultsBefore;
    run.allocations = AllocatedSoFar().count - allocatedBefore.count;
    run.bytes = AllocatedSoFar().bytes - allocatedBefore.bytes;
    run.calls = registries.Log().Size();
    return run;
}

// The first dlopen of the plain library, with the page faults and
// allocations it took; calls holds the entries it registered (0 when it
// could not be loaded).
inline Run PlainFirstLoad() {
    using Clock = std::chrono::steady_clock;
    Run run;
    const long faultsBefore = MinorFaults();
    const Allocated allocatedBefore = AllocatedSoFar();
    const auto start = Clock::now();
    void* library = dlopen(KELVO_PLAIN_REGISTRY_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.faults = MinorFaults() - faultsBefore;
    run.allocations = AllocatedSoFar().count - allocatedBefore.count;
    run.bytes = AllocatedSoFar().bytes - allocatedBefore.bytes;
    if (library != nullptr)
        if (auto entries = reinterpret_cast<std::size_t (*)()>(dlsym(library, "PlainRegistryEntries")))
            run.calls = entries();
    return run;
}

// One measured run in a fresh child process; false when the child failed.
inline bool InChild(const std::function<Run()>& measure, Run& run) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        const Run measured = measure();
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
    std::size_t allocations = 0, bytes = 0;
};

inline Spread Summarize(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    const Run& middle = runs[runs.size() / 2];
    return {middle.ms, runs.front().ms, runs.back().ms, middle.faults, middle.allocations, middle.bytes};
}

inline double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// For a profiler: one first registration in this process, its figures
// printed.
inline int FirstRunAlone(const std::function<void(soap::Registries&)>& registerAll) {
    const Run run = TimeOnce(registerAll);
    std::printf("%zu calls: %.3f ms, %ld page faults, %zu allocations of %zu bytes\n", run.calls, run.ms, run.faults,
                run.allocations, run.bytes);
    return 0;
}

// Prints the figures; returns whether the median first run is within budget
// and, when a goal is given, within `plainGoal` times the plain library's
// first load.
inline bool ReportRegistrationRuns(const char* what, double budgetMs,
                                   const std::function<void(soap::Registries&)>& registerAll, double plainGoal = 0) {
    constexpr int kFirstRuns = 15, kWarmRuns = 50;
    std::vector<Run> first, plain, warm;
    std::vector<double> ratios;
    for (int i = 0; i < kFirstRuns; ++i) {
        // The side that goes first takes turns.
        Run ours, library;
        const auto measureOurs = [&] { return InChild([&] { return TimeOnce(registerAll); }, ours); };
        const auto measurePlain = [&] { return InChild(PlainFirstLoad, library) && library.calls == 1000; };
        const bool measured = i % 2 == 0 ? measureOurs() && measurePlain() : measurePlain() && measureOurs();
        if (!measured) continue;
        first.push_back(ours);
        plain.push_back(library);
        ratios.push_back(ours.ms / library.ms);
    }
    if (first.empty()) {
        std::printf("%s: no first run could be measured beside the plain library's first load\n", what);
        return false;
    }
    TimeOnce(registerAll);  // this process's own first run
    for (int i = 0; i < kWarmRuns; ++i) warm.push_back(TimeOnce(registerAll));
    const Spread f = Summarize(first), p = Summarize(plain), w = Summarize(warm);
    const double ratio = MedianOf(ratios);
    auto verdict = [budgetMs](double ms) { return ms < budgetMs ? "within budget" : "over budget"; };
    std::printf("%s, %zu registration calls (budget %g ms):\n"
                "  first in a process (median of %zu processes): %.3f ms, spread %.3f-%.3f, %ld page faults,\n"
                "    %zu allocations of %zu KiB, %s\n"
                "  warm (median of %d later runs):              %.3f ms, spread %.3f-%.3f, %ld page faults, %s\n"
                "  plain library registering 1,000 entries, first dlopen: %.3f ms, spread %.3f-%.3f, %ld page faults,\n"
                "    %zu allocations of %zu KiB\n",
                what, warm.front().calls, budgetMs, first.size(), f.median, f.low, f.high, f.faults, f.allocations,
                f.bytes / 1024, verdict(f.median), kWarmRuns, w.median, w.low, w.high, w.faults, verdict(w.median),
                p.median, p.low, p.high, p.faults, p.allocations, p.bytes / 1024);
    if (plainGoal > 0)
        std::printf("  first registration against the plain library's first load: %.2f times (goal %g)\n", ratio,
                    plainGoal);
    else
        std::printf("  first registration against the plain library's first load: %.2f times\n", ratio);
    return f.median < budgetMs && (plainGoal <= 0 || ratio <= plainGoal);
}

}  // namespace benchtms
