// The hole for what a PDF document's pages take and give back (HeapHole.h).
#include "platform/reports/HeapHole.h"

#include <cstddef>
#include <cstdlib>
#include <functional>

namespace reports {

namespace {

// Each block below the mmap threshold, so it comes from the heap.
constexpr size_t kBlockBytes = 64 * 1024;
// Room for a zlib state (4 x 64 KB and 6 KB), cairo's stream buffers (32 KB)
// and what else a page takes while it is written, with some to spare.
constexpr int kHoleBlocks = 6;

}  // namespace

THeapHole::THeapHole() { Renew(); }

THeapHole::~THeapHole() { std::free(kept_); }

void THeapHole::Renew() {
    void* before = kept_;
    void* blocks[kHoleBlocks + 1] = {};
    for (void*& block : blocks) block = std::malloc(kBlockBytes);
    // The highest block is the one nearest the top: kept, it holds the
    // others' memory below it once they are freed. Without memory for a
    // block there is simply less of a hole.
    void** highest = &blocks[0];
    for (void*& block : blocks)
        if (std::less<void*>()(*highest, block)) highest = &block;
    kept_ = *highest;
    *highest = nullptr;
    for (void* block : blocks) std::free(block);
    std::free(before);
}

}  // namespace reports
