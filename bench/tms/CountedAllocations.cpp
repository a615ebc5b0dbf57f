// The global operator new of the registration benchmarks, counting.
#include "bench/tms/CountedAllocations.h"

#include <cstdlib>
#include <new>

namespace {

// The benchmarks register on one thread.
std::size_t g_count = 0, g_bytes = 0;

}  // namespace

// The replacements pair malloc with free themselves; GCC, seeing a new
// expression inlined next to a free, would call that a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++g_count;
    g_bytes += size;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_count;
    g_bytes += size;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace benchtms {

Allocated AllocatedSoFar() { return {g_count, g_bytes}; }

}  // namespace benchtms
