// Times a registration into fresh registries fifty times and prints the
// first run (as at load, descriptions and plans included) and the median of
// the later ones against a budget.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/soap/Registries.h"

namespace benchtms {

inline void ReportRegistrationRuns(const char* what, double budgetMs,
                                   const std::function<void(soap::Registries&)>& registerAll) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> runs;
    std::size_t calls = 0;
    for (int i = 0; i < 50; ++i) {
        soap::Registries registries;
        const auto start = Clock::now();
        registerAll(registries);
        runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        calls = registries.Log().Size();
    }
    const double first = runs.front();
    std::sort(runs.begin() + 1, runs.end());
    const double median = runs[runs.size() / 2];
    auto verdict = [budgetMs](double ms) { return ms < budgetMs ? "within budget" : "over budget"; };
    std::printf("%s, %zu registration calls (budget %g ms):\n"
                "  first run in the process (as at load): %.3f ms, %s\n"
                "  median of %zu later runs: %.3f ms, %s\n",
                what, calls, budgetMs, first, verdict(first), runs.size() - 1, median, verdict(median));
}

}  // namespace benchtms
