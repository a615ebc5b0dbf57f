// How long the cargo unit's whole registration takes at load: the interface,
// its operations and parameters, and every class and type, into fresh
// registries. The first run includes building the descriptions; the later
// runs show the steady cost. The budget is 3 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/soap/Registries.h"
#include "tms/cargo/WSCargas.h"

int main() {
    using Clock = std::chrono::steady_clock;
    std::vector<double> runs;
    std::size_t calls = 0;
    for (int i = 0; i < 50; ++i) {
        soap::Registries registries;
        const auto start = Clock::now();
        tms::cargo::RegisterCargas(registries);
        runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        calls = registries.Log().Size();
    }
    const double first = runs.front();
    std::sort(runs.begin() + 1, runs.end());
    const double median = runs[runs.size() / 2];
    std::printf("Cargo unit registration, %zu registration calls (budget 3 ms):\n"
                "  first run in the process (as at load): %.3f ms, %s\n"
                "  median of %zu later runs: %.3f ms, %s\n",
                calls, first, first < 3.0 ? "within budget" : "over budget", runs.size() - 1, median,
                median < 3.0 ? "within budget" : "over budget");
    return 0;
}
