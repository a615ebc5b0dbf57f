// Speed of the bar code and digitable line of one title of each of the 28
// banks: lookup of the bank class, free field, general digit and line, as a
// slip run asks for them. Prints per bank the nanoseconds, the ratio to a
// plain routine and the heap allocations per slip, for a title read again
// (warm) and for the first read of each of many titles (which includes
// finding the bank class). The plain routine builds Itaú's free field, both
// check digits and the 54-character line straight from the title's texts in
// the same run (the limit: goals 3 times it for a first read, 2.5 times it
// warm, for every bank).
//
// Allocations are counted by a replacement of the global operator new in
// this program only; the figures are medians of several interleaved rounds
// with their spread (lowest..highest), and the ratios medians of the rounds'
// ratios. A fourth argument runs one bank alone, for a profiler:
//   valgrind --tool=callgrind bench_boleto_codigo_barra 2000 200 1 748
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boleto/Initialization.h"
#include "boleto/TblTitulo.h"
#include "platform/rtl/Clock.h"
#include "tests/boleto/banks/SlipPinTitles.h"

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

size_t g_checksum = 0;

// The calls one slip makes: the bar-code object, its digits, its line.
inline void Slip(boleto::TblTitulo& t) {
    auto bar = t.CodigoBarra();
    g_checksum += bar->LinhaDigitavel().size() + static_cast<unsigned char>(bar->Codigo[4]);
}

// The plain counterpart: Itaú's slip written out by hand, no objects, no
// checks beyond what the digits need.
void FitDigits(const std::string& text, size_t width, char* out) {
    size_t n = text.size();
    for (size_t i = 0; i < width; ++i) out[width - 1 - i] = i < n ? text[n - 1 - i] : '0';
}

char Modulo10(const char* d, size_t n) {
    int sum = 0, weight = 2;
    for (size_t i = n; i-- > 0;) {
        int p = (d[i] - '0') * weight;
        sum += p > 9 ? p - 9 : p;
        weight = 3 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

char GeneralDigit(const char* code44) {
    int sum = 0, weight = 2;
    for (int i = 43; i >= 0; --i) {
        if (i == 4) continue;
        sum += (code44[i] - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    int dv = 11 - sum % 11;
    return static_cast<char>(dv == 0 || dv == 10 || dv == 11 ? '1' : '0' + dv);
}

size_t PlainItauSlip(const boleto::TblTitulo& t, char* code, char* line) {
    const auto& c = t.Cedente().ContaBancaria();
    char ff[25];
    FitDigits(t.Carteira, 3, ff);
    FitDigits(t.NossoNumero, 8, ff + 3);
    char dac[20];
    FitDigits(c.CodigoAgencia, 4, dac);
    FitDigits(c.NumeroConta, 5, dac + 4);
    std::copy(ff, ff + 11, dac + 9);
    ff[11] = Modulo10(dac, 20);
    std::copy(dac, dac + 9, ff + 12);
    ff[21] = Modulo10(dac, 9);
    ff[22] = ff[23] = ff[24] = '0';
    long factor = static_cast<long>(t.DataVencimento) - 35710;
    if (factor > 9999) factor = 1000 + (factor - 10000) % 9000;
    std::memcpy(code, "3419", 4);
    for (int i = 8; i >= 5; --i, factor /= 10) code[i] = static_cast<char>('0' + factor % 10);
    long long cents = t.ValorDocumento.Cents();
    for (int i = 18; i >= 9; --i, cents /= 10) code[i] = static_cast<char>('0' + cents % 10);
    std::copy(ff, ff + 25, code + 19);
    code[4] = GeneralDigit(code);
    char f1[10];
    std::memcpy(f1, code, 4);
    std::memcpy(f1 + 4, code + 19, 5);
    char* o = line;
    auto put = [&](const char* p, size_t n) { std::memcpy(o, p, n); o += n; };
    put(f1, 5); *o++ = '.'; put(f1 + 5, 4); *o++ = Modulo10(f1, 9); *o++ = ' ';
    put(code + 24, 5); *o++ = '.'; put(code + 29, 5); *o++ = Modulo10(code + 24, 10); *o++ = ' ';
    put(code + 34, 5); *o++ = '.'; put(code + 39, 5); *o++ = Modulo10(code + 34, 10); *o++ = ' ';
    *o++ = code[4]; *o++ = ' ';
    put(code + 5, 14);
    return static_cast<size_t>(o - line);
}

struct Sample {
    double ns;
    double allocations;
};

[[gnu::noinline]] Sample Warm(boleto::TblTitulo& t, int slips) {
    unsigned long long before = g_allocations.load();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < slips; ++i) Slip(t);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return {ns / slips, static_cast<double>(g_allocations.load() - before) / slips};
}

[[gnu::noinline]] Sample Plain(const boleto::TblTitulo& t, int slips) {
    char code[44], line[64];
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < slips; ++i) {
        g_checksum += PlainItauSlip(t, code, line) + static_cast<unsigned char>(code[4]);
        asm volatile("" : : "r"(code), "r"(line) : "memory");  // each slip is made again
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return {ns / slips, 0};
}

[[gnu::noinline]] Sample First(std::vector<std::unique_ptr<boleto::TblTitulo>>& titles) {
    unsigned long long before = g_allocations.load();
    auto start = std::chrono::steady_clock::now();
    for (auto& t : titles) Slip(*t);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    double n = static_cast<double>(titles.size());
    return {ns / n, static_cast<double>(g_allocations.load() - before) / n};
}

// The samples of one bank (or of the plain routine), one per round, and the
// ratios to the plain routine of the same round: the machine is shared, so a
// round is compared only with the plain routine measured beside it.
struct Figure {
    std::vector<Sample> samples;
    std::vector<double> ratios;

    static double MedianOf(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double Median() const {
        std::vector<double> v;
        for (const Sample& s : samples) v.push_back(s.ns);
        return MedianOf(v);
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
    double Ratio() const { return MedianOf(ratios); }
    double Allocations() const { return samples.back().allocations; }
};

}  // namespace

int main(int argc, char** argv) {
    // Arguments: slips per warm round, titles per first-read round, rounds,
    // and the code of one bank to run alone (for a profiler's counts).
    const int warmSlips = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int firstTitles = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
    const char* only = argc > 4 ? argv[4] : nullptr;

    boleto::InitializeUnits();
    rtl::ScopedClock clock(rtl::EncodeDate(2025, 6, 1));

    std::vector<const char*> banks;
    for (const char* bank : kBanks)
        if (only == nullptr || std::strcmp(bank, only) == 0) banks.push_back(bank);
    if (banks.empty()) {
        std::fprintf(stderr, "no bank %s in the table\n", only);
        return 1;
    }

    std::vector<boleto::TblTitulo> warmTitles(banks.size());
    for (size_t b = 0; b < banks.size(); ++b) FillPinTitle(warmTitles[b], banks[b]);
    std::vector<Figure> warm(banks.size()), first(banks.size());
    Figure plain;
    boleto::TblTitulo itau;
    FillPinTitle(itau, "341");
    {
        // The plain routine must give what ours gives, or it measures nothing.
        char code[44], line[64];
        size_t n = PlainItauSlip(itau, code, line);
        auto bar = itau.CodigoBarra();
        if (bar->Codigo != std::string(code, 44) || bar->LinhaDigitavel() != std::string(line, n)) {
            std::fprintf(stderr, "the plain routine gives %.44s / %.*s, ours %s / %s\n", code, static_cast<int>(n), line,
                         bar->Codigo.c_str(), bar->LinhaDigitavel().c_str());
            return 1;
        }
    }

    // Rounds interleave the banks, so that a slower stretch of the shared
    // machine spreads over all of them rather than hitting one; the plain
    // routine runs before and after each round's banks.
    for (int round = 0; round < rounds; ++round) {
        Sample before = Plain(itau, warmSlips);
        std::vector<Sample> warmRound, firstRound;
        for (size_t b = 0; b < banks.size(); ++b) {
            Slip(warmTitles[b]);  // the title's first read is not a warm one
            warmRound.push_back(Warm(warmTitles[b], warmSlips));

            std::vector<std::unique_ptr<boleto::TblTitulo>> titles;
            titles.reserve(static_cast<size_t>(firstTitles));
            for (int i = 0; i < firstTitles; ++i) {
                titles.push_back(std::make_unique<boleto::TblTitulo>());
                FillPinTitle(*titles.back(), banks[b]);
            }
            firstRound.push_back(First(titles));
        }
        Sample after = Plain(itau, warmSlips);
        const double limit = (before.ns + after.ns) / 2;
        plain.samples.push_back({limit, 0});
        for (size_t b = 0; b < banks.size(); ++b) {
            warm[b].samples.push_back(warmRound[b]);
            warm[b].ratios.push_back(warmRound[b].ns / limit);
            first[b].samples.push_back(firstRound[b]);
            first[b].ratios.push_back(firstRound[b].ns / limit);
        }
    }

    std::printf("Bar code plus digitable line per slip, median of %d rounds (lowest..highest); ratio: median of\n"
                "the rounds' ratios to the plain routine of the same round\n",
                rounds);
    std::printf("  bank   warm ns/slip          ratio  allocs   first read ns/slip    ratio  allocs\n");
    size_t slowest = 0, slowestFirst = 0;
    for (size_t b = 0; b < banks.size(); ++b) {
        std::printf("  %s  %6.0f (%4.0f..%4.0f)   %4.2f   %5.2f    %6.0f (%4.0f..%4.0f)   %4.2f   %5.2f\n", banks[b],
                    warm[b].Median(), warm[b].Low(), warm[b].High(), warm[b].Ratio(), warm[b].Allocations(),
                    first[b].Median(), first[b].Low(), first[b].High(), first[b].Ratio(), first[b].Allocations());
        if (warm[b].Ratio() > warm[slowest].Ratio()) slowest = b;
        if (first[b].Ratio() > first[slowestFirst].Ratio()) slowestFirst = b;
    }
    std::printf("Plain routine (Itau's slip by hand): %.0f ns per slip (%.0f..%.0f)\n", plain.Median(), plain.Low(),
                plain.High());
    std::printf("Slowest warm: bank %s, %.2f times the plain routine (goal 2.5)\n", banks[slowest],
                warm[slowest].Ratio());
    std::printf("Slowest first read: bank %s, %.2f times the plain routine (goal 3); checksum %zu\n",
                banks[slowestFirst], first[slowestFirst].Ratio(), g_checksum);
    boleto::FinalizeUnits();
    return 0;
}
