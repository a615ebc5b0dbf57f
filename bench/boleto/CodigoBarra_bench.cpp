// Speed of the bar code and digitable line of one title of each of the 28
// banks: lookup of the bank class, free field, general digit and line, as a
// slip run asks for them. Prints per bank the nanoseconds and heap
// allocations per slip, for a title read again (warm) and for the first read
// of each of many titles (which includes finding the bank class), and the
// slowest bank against the goal of 400 ns.
//
// Allocations are counted by a replacement of the global operator new in
// this program only; the figures are medians of several interleaved rounds
// with their spread (lowest..highest).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boleto/Initialization.h"
#include "boleto/TblTitulo.h"
#include "platform/rtl/Clock.h"
#include "tests/boleto/SlipPinTitles.h"

namespace {

std::atomic<unsigned long long> g_allocations{0};

}  // namespace

// The replacements pair malloc with free themselves; GCC, seeing a new
// expression inlined next to a free, would call that a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The same titles the bar-code pin table checks, so the figures are of
// results known to be right.
using boleto::testing::FillPinTitle;
const auto& kBanks = boleto::testing::kPinBanks;
constexpr size_t kBankCount = std::size(boleto::testing::kPinBanks);

size_t g_checksum = 0;

// The calls one slip makes: the bar-code object, its digits, its line.
inline void Slip(boleto::TblTitulo& t) {
    auto bar = t.CodigoBarra();
    g_checksum += bar->LinhaDigitavel().size() + static_cast<unsigned char>(bar->Codigo[4]);
}

struct Sample {
    double ns;
    double allocations;
};

Sample Warm(boleto::TblTitulo& t, int slips) {
    unsigned long long before = g_allocations.load();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < slips; ++i) Slip(t);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return {ns / slips, static_cast<double>(g_allocations.load() - before) / slips};
}

Sample First(std::vector<std::unique_ptr<boleto::TblTitulo>>& titles) {
    unsigned long long before = g_allocations.load();
    auto start = std::chrono::steady_clock::now();
    for (auto& t : titles) Slip(*t);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    double n = static_cast<double>(titles.size());
    return {ns / n, static_cast<double>(g_allocations.load() - before) / n};
}

struct Figure {
    std::vector<Sample> samples;
    double Median() const {
        std::vector<double> v;
        for (const Sample& s : samples) v.push_back(s.ns);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double Low() const {
        double m = samples[0].ns;
        for (const Sample& s : samples) m = std::min(m, s.ns);
        return m;
    }
    double High() const {
        double m = samples[0].ns;
        for (const Sample& s : samples) m = std::max(m, s.ns);
        return m;
    }
    double Allocations() const { return samples.back().allocations; }
};

}  // namespace

int main(int argc, char** argv) {
    // Arguments: slips per warm round, titles per first-read round, rounds.
    const int warmSlips = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int firstTitles = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;

    boleto::InitializeUnits();
    rtl::ScopedClock clock(rtl::EncodeDate(2025, 6, 1));

    std::vector<boleto::TblTitulo> warmTitles(kBankCount);
    for (size_t b = 0; b < kBankCount; ++b) FillPinTitle(warmTitles[b], kBanks[b]);
    std::vector<Figure> warm(kBankCount), first(kBankCount);

    // Rounds interleave the banks, so that a slower stretch of the shared
    // machine spreads over all of them rather than hitting one.
    for (int round = 0; round < rounds; ++round) {
        for (size_t b = 0; b < kBankCount; ++b) {
            Slip(warmTitles[b]);  // the title's first read is not a warm one
            warm[b].samples.push_back(Warm(warmTitles[b], warmSlips));

            std::vector<std::unique_ptr<boleto::TblTitulo>> titles;
            titles.reserve(static_cast<size_t>(firstTitles));
            for (int i = 0; i < firstTitles; ++i) {
                titles.push_back(std::make_unique<boleto::TblTitulo>());
                FillPinTitle(*titles.back(), kBanks[b]);
            }
            first[b].samples.push_back(First(titles));
        }
    }

    std::printf("Bar code plus digitable line per slip, median of %d rounds (lowest..highest):\n", rounds);
    std::printf("  bank   warm ns/slip          allocs   first read ns/slip    allocs\n");
    double slowest = 0, slowestFirst = 0;
    const char* slowestBank = "";
    const char* slowestFirstBank = "";
    for (size_t b = 0; b < kBankCount; ++b) {
        std::printf("  %s  %6.0f (%4.0f..%4.0f)   %5.2f    %6.0f (%4.0f..%4.0f)   %5.2f\n", kBanks[b], warm[b].Median(),
                    warm[b].Low(), warm[b].High(), warm[b].Allocations(), first[b].Median(), first[b].Low(),
                    first[b].High(), first[b].Allocations());
        if (warm[b].Median() > slowest) {
            slowest = warm[b].Median();
            slowestBank = kBanks[b];
        }
        if (first[b].Median() > slowestFirst) {
            slowestFirst = first[b].Median();
            slowestFirstBank = kBanks[b];
        }
    }
    std::printf("Slowest warm: bank %s at %.0f ns per slip (%.0f per second; goal 400 ns)\n", slowestBank, slowest,
                1e9 / slowest);
    std::printf("Slowest first read: bank %s at %.0f ns per slip; checksum %zu\n", slowestFirstBank, slowestFirst,
                g_checksum);
    boleto::FinalizeUnits();
    return 0;
}
