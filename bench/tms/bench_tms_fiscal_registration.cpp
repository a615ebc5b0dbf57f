// How long the four transport-management units take to register at load, in
// the loader's order (cargo, NF-e, CT-e, MDF-e), into fresh registries. The
// first run includes building the descriptions and plans, as at load; the
// later runs show the steady cost. The budget is 5 ms for the four together.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/soap/Registries.h"
#include "tms/cargo/WSCargas.h"
#include "tms/fiscal/WSCTe.h"
#include "tms/fiscal/WSMDFe.h"
#include "tms/fiscal/WSNFe.h"

int main() {
    using Clock = std::chrono::steady_clock;
    constexpr double kBudgetMs = 5.0;
    std::vector<double> runs;
    std::size_t calls = 0;
    for (int i = 0; i < 50; ++i) {
        soap::Registries registries;
        const auto start = Clock::now();
        tms::cargo::RegisterCargas(registries);
        tms::fiscal::RegisterNFe(registries);
        tms::fiscal::RegisterCTe(registries);
        tms::fiscal::RegisterMDFe(registries);
        runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        calls = registries.Log().Size();
    }
    const double first = runs.front();
    std::sort(runs.begin() + 1, runs.end());
    const double median = runs[runs.size() / 2];
    std::printf("Cargo, NF-e, CT-e and MDF-e units registered together, %zu registration calls (budget 5 ms):\n"
                "  first run in the process (as at load): %.3f ms, %s\n"
                "  median of %zu later runs: %.3f ms, %s\n",
                calls, first, first < kBudgetMs ? "within budget" : "over budget", runs.size() - 1, median,
                median < kBudgetMs ? "within budget" : "over budget");
    return 0;
}
