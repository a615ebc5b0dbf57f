// Row storage: the block pool, the cell blocks and the text arena.
#include "platform/db/RowStore.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace db {

// The type byte picks the member read: Boolean is any nonzero integer, DateTime comes from the
// number member, and a text is copied out of the store into the variant's own string.
rtl::Variant Cell::ToVariant() const {
    switch (type) {
        case rtl::VarType::Null: break;
        case rtl::VarType::Integer: return rtl::Variant(static_cast<long long>(value.integer));
        case rtl::VarType::Float: return rtl::Variant(value.number);
        case rtl::VarType::DateTime: return rtl::Variant::FromDateTime(value.number);
        case rtl::VarType::Boolean: return rtl::Variant(Boolean());
        case rtl::VarType::Text: return rtl::Variant(std::string(Text()));
    }
    // Null, and any type byte not listed above, gives an empty variant.
    return rtl::Variant();
}

namespace rowstore {
namespace {

// Never destroyed: data sets that live in static storage may give blocks
// back while the program ends.
struct Pool {
    std::mutex mutex;
    std::vector<void*> idleSmall, idleLarge;
    // Sum of the blocks in both idle lists; GiveBlock keeps it at most kPoolLimitBytes.
    std::size_t idleBytes = 0;
    // Large blocks now mapped, whether held by a store, idle or released; small blocks are not
    // counted.
    std::size_t mappedBytes = 0;
    // Large blocks beyond the limit whose pages were handed back to the
    // system (MADV_FREE): it takes them when it needs memory, and until
    // then the next store that takes the block finds them without a fault.
    std::vector<void*> released;
};

Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// A large block on a boundary of its own size, so that the kernel can back
// it with one huge page; the advice is only a wish, and is ignored where
// huge pages are off.
void* MapLargeBlock() {
    // Maps twice the size and trims it: for 2 MiB blocks and a mapping starting 0x1000 past a 2
    // MiB boundary, the head trimmed is 2 MiB - 0x1000 and the tail 0x1000.
    const std::size_t span = 2 * kLargeBlockBytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + span - (aligned + kLargeBlockBytes); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + kLargeBlockBytes), tail);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, kLargeBlockBytes, MADV_HUGEPAGE);
    return block;
}

}  // namespace

void* TakeBlock(std::size_t bytes) {
    // Only a size of exactly kLargeBlockBytes counts as large; any other size is served from the
    // heap.
    const bool large = bytes == kLargeBlockBytes;
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        std::vector<void*>& idle = large ? pool.idleLarge : pool.idleSmall;
        if (!idle.empty()) {
            void* block = idle.back();
            idle.pop_back();
            pool.idleBytes -= bytes;
            return block;
        }
        // A released block is still mapped and counted in mappedBytes, so taking it back changes
        // neither counter.
        if (large && !pool.released.empty()) {
            void* block = pool.released.back();
            pool.released.pop_back();
            return block;
        }
    }
    if (large) {
        void* block = MapLargeBlock();
        std::lock_guard lock(pool.mutex);
        pool.mappedBytes += bytes;
        return block;
    }
    void* block = std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

void GiveBlock(void* block, std::size_t bytes) {
    if (!block) return;
    const bool large = bytes == kLargeBlockBytes;
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        // The limit is shared by both kinds: idle small and large blocks together stay within
        // kPoolLimitBytes.
        if (pool.idleBytes + bytes <= kPoolLimitBytes) {
            std::vector<void*>& idle = large ? pool.idleLarge : pool.idleSmall;
            // Room for as many blocks of this size as the limit allows (1024 small or 32 large),
            // so later pushes within the limit do not reallocate.
            if (idle.capacity() == 0) idle.reserve(kPoolLimitBytes / bytes);
            idle.push_back(block);
            pool.idleBytes += bytes;
            return;
        }
        // Past the limit a large block keeps its mapping with its pages given back; if the advice
        // fails it is unmapped instead.
        if (large && madvise(block, bytes, MADV_FREE) == 0) {
            pool.released.push_back(block);
            return;
        }
        if (large) pool.mappedBytes -= bytes;
    }
    if (large) munmap(block, bytes);
    else std::free(block);
}

std::size_t PooledBytes() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.idleBytes;
}

std::size_t ReleasedBytes() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.released.size() * kLargeBlockBytes;
}

std::size_t MappedBytes() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.mappedBytes;
}

std::byte* Blocks::Grow() {
    blocks_.reserve(blocks_.size() + 1);  // so that a failed take leaks nothing
    // The block's size follows from its index, so Release must give each block back with BytesOf
    // of the same index.
    blocks_.push_back(static_cast<std::byte*>(TakeBlock(BytesOf(blocks_.size()))));
    return blocks_.back();
}

void Blocks::Release() {
    for (std::size_t i = 0; i < blocks_.size(); ++i) GiveBlock(blocks_[i], BytesOf(i));
    blocks_.clear();
}

std::size_t Blocks::BytesHeld() const {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < blocks_.size(); ++i) bytes += BytesOf(i);
    return bytes;
}

}  // namespace rowstore

// Four zero bytes: an empty text points just past them, so its length reads as 0 and no block is
// taken.
const char RowStore::kEmptyText[4] = {};

StoredRow RowStore::AppendRowSlow(std::size_t width) {
    const std::size_t bytes = StoredRow::Bytes(width);
    // A row larger than a small block is kept alone: width 8000 takes 64000 + 8000 = 72000 bytes,
    // past 65536. Bytes is a multiple of 8, so bytes / 8 words hold it exactly.
    if (bytes > rowstore::kBlockBytes) {
        wideRows_.emplace_back(bytes / 8);  // zeroed: Null cells
        return StoredRow(reinterpret_cast<std::byte*>(wideRows_.back().data()), width);
    }
    // The rest of the old block is left unused; the retry fits, since bytes is at most kBlockBytes
    // and every block is at least that.
    const std::size_t next = cellBlocks_.Count();
    cellsFree_ = cellBlocks_.Grow();
    cellsEnd_ = cellsFree_ + rowstore::Blocks::BytesOf(next);
    return AppendRow(width);
}

char* RowStore::TextPlaceSlow(std::uint32_t size) {
    const std::size_t bytes = size + sizeof size;
    // Reached for any text over kLargeText and for a smaller one the rest of the block could not
    // hold; the caller writes the 4 length bytes at the returned place.
    if (size > kLargeText) {
        largeTexts_.emplace_back(bytes);
        return largeTexts_.back().data();
    }
    const std::size_t next = textBlocks_.Count();
    textFree_ = reinterpret_cast<char*>(textBlocks_.Grow());
    textEnd_ = textFree_ + rowstore::Blocks::BytesOf(next);
    char* place = textFree_;
    textFree_ += bytes;
    return place;
}

void RowStore::Assign(StoredRow row, std::size_t i, const rtl::Variant& value) {
    switch (value.Type()) {
        case rtl::VarType::Null: row.SetNull(i); break;
        case rtl::VarType::Integer: row.SetInteger(i, value.AsInteger()); break;
        case rtl::VarType::Float: row.SetFloat(i, value.AsFloat()); break;
        case rtl::VarType::DateTime: row.SetDateTime(i, value.AsDateTime()); break;
        case rtl::VarType::Boolean: row.SetBoolean(i, value.AsBoolean()); break;
        case rtl::VarType::Text: SetText(row, i, value.AsString()); break;
    }
}

void RowStore::Release() {
    cellBlocks_.Release();
    textBlocks_.Release();
    // With both ends null the free space is zero, so the next append or text takes the slow path;
    // rows handed out earlier no longer point at valid memory.
    cellsFree_ = cellsEnd_ = nullptr;
    textFree_ = textEnd_ = nullptr;
    largeTexts_.clear();
    wideRows_.clear();
}

std::size_t RowStore::BytesHeld() const {
    std::size_t bytes = cellBlocks_.BytesHeld() + textBlocks_.BytesHeld();
    for (const auto& text : largeTexts_) bytes += text.capacity();
    for (const auto& row : wideRows_) bytes += row.capacity() * sizeof(std::uint64_t);
    return bytes;
}

}  // namespace db
