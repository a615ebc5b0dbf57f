// The hole for the PDF writer's compression states (HeapHole.h).
#include "platform/reports/HeapHole.h"

#include <cstddef>
#include <cstdlib>
#include <functional>

namespace reports {

namespace {

// Each block below the mmap threshold, so it comes from the heap.
constexpr size_t kBlockBytes = 64 * 1024;
// Room for a zlib state (4 x 64 KB and 6 KB), cairo's stream buffers (32 KB)
// and what else is taken while a stream is open, with some to spare.
constexpr int kHoleBlocks = 6;

}  // namespace

THeapHole::THeapHole() {
    void* blocks[kHoleBlocks + 1] = {};
    for (void*& block : blocks) block = std::malloc(kBlockBytes);
    // The highest block is the one nearest the top: kept, it holds the
    // others' memory below it once they are freed.
    void** highest = &blocks[0];
    for (void*& block : blocks)
        if (std::less<void*>()(*highest, block)) highest = &block;
    kept_ = *highest;
    *highest = nullptr;
    for (void* block : blocks) std::free(block);
}

THeapHole::~THeapHole() { std::free(kept_); }

}  // namespace reports
