// RowStore: where a data set keeps the records it has read.
//
// A record's values are small tagged cells (Cell: the type, and the number
// or the place of the text), one per field, side by side; texts live in an
// arena of large blocks, so reading a row costs no allocation of its own.
// The records themselves (RecordIndex) sit in blocks too: growing never
// copies what was read, and a block keeps its place.
//
// Blocks are 64 KiB and come from a pool shared by the data sets of the
// process: a data set that closes gives its blocks back, and the next one to
// open takes them already touched, instead of faulting in fresh pages. The
// pool keeps at most kPoolLimitBytes; what is beyond goes back to the heap.
//
//   Cell* row = store.AppendRow(3);
//   row[0] = Cell::Integer(42);  store.SetText(row[1], "nome");  row[2] = Cell::Null();
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/rtl/Variant.h"

namespace db {

// One stored value. A text's bytes are owned by the RowStore it came from.
struct Cell {
    rtl::VarType type = rtl::VarType::Null;
    std::uint32_t size = 0;  // bytes of a text
    union {
        std::int64_t integer = 0;
        double number;  // Float and DateTime
        bool boolean;
        const char* text;
    };

    static Cell Null() { return Cell(); }
    static Cell Integer(std::int64_t v) { Cell c; c.type = rtl::VarType::Integer; c.integer = v; return c; }
    static Cell Float(double v) { Cell c; c.type = rtl::VarType::Float; c.number = v; return c; }
    std::string_view Text() const { return {text, size}; }
    // The value as a variant (a text is copied).
    rtl::Variant ToVariant() const;
};

namespace rowstore {

inline constexpr std::size_t kBlockBytes = 64 * 1024;
inline constexpr std::size_t kPoolLimitBytes = 64u * 1024 * 1024;

// A 64 KiB block from the pool (or the heap when the pool is empty).
void* TakeBlock();
// Back to the pool, or freed when the pool is full.
void GiveBlock(void* block);
// Blocks idle in the pool now.
std::size_t PooledBlocks();

// A list of pool blocks owned by one store; Release gives them all back.
class Blocks {
public:
    Blocks() = default;
    ~Blocks() { Release(); }
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    // Block i, taking a new one when i == Count().
    std::byte* At(std::size_t i) { return i < blocks_.size() ? blocks_[i] : Grow(); }
    std::size_t Count() const { return blocks_.size(); }
    void Release();

private:
    std::byte* Grow();

    std::vector<std::byte*> blocks_;
};

}  // namespace rowstore

// The cells and texts of a data set's records.
class RowStore {
public:
    RowStore() = default;
    ~RowStore() { Release(); }
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // `width` new Null cells side by side; they keep their place until Release.
    Cell* AppendRow(std::size_t width);
    // Points the cell at a copy of the text kept here.
    void SetText(Cell& cell, std::string_view text);
    // Stores the variant into the cell (a text is copied here).
    void Assign(Cell& cell, const rtl::Variant& value);
    // Forgets every row and gives the blocks back to the pool.
    void Release();
    // Bytes held in blocks and large texts.
    std::size_t BytesHeld() const;

private:
    static constexpr std::size_t kCellsPerBlock = rowstore::kBlockBytes / sizeof(Cell);
    static constexpr std::size_t kLargeText = rowstore::kBlockBytes / 4;

    rowstore::Blocks cellBlocks_;
    std::size_t cellBlock_ = 0, cellsUsed_ = kCellsPerBlock;  // in cellBlocks_[cellBlock_ - 1]
    rowstore::Blocks textBlocks_;
    std::size_t textBlock_ = 0, textUsed_ = rowstore::kBlockBytes;
    std::vector<std::vector<char>> largeTexts_;  // texts too big for a block, and rows too wide
    std::vector<std::vector<Cell>> wideRows_;
};

// The records of a data set in order: a sequence in blocks, indexed like a
// vector. Inserting or erasing in the middle moves the later records.
template <typename Record>
class RecordIndex {
public:
    // A power of two, so that finding a record is a shift and a mask.
    static constexpr std::size_t kPerBlock = std::bit_floor(rowstore::kBlockBytes / sizeof(Record));
    static_assert(kPerBlock > 0);
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Record& operator[](std::size_t i) { return Slot(i); }
    const Record& operator[](std::size_t i) const { return const_cast<RecordIndex*>(this)->Slot(i); }
    Record& back() { return Slot(size_ - 1); }

    void push_back(const Record& record) {
        if (size_ == blocks_.Count() * kPerBlock) blocks_.At(blocks_.Count());
        new (&Slot(size_)) Record(record);
        ++size_;
    }
    void insert(std::size_t at, const Record& record) {
        push_back(record);
        for (std::size_t i = size_ - 1; i > at; --i) Slot(i) = Slot(i - 1);
        Slot(at) = record;
    }
    void erase(std::size_t at) {
        for (std::size_t i = at; i + 1 < size_; ++i) Slot(i) = Slot(i + 1);
        --size_;
    }
    template <typename Predicate>
    void erase_if(Predicate remove) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i)
            if (!remove(Slot(i))) Slot(kept++) = Slot(i);
        size_ = kept;
    }
    // Forgets the records and gives the blocks back to the pool.
    void clear() {
        size_ = 0;
        blocks_.Release();
    }
    std::size_t BytesHeld() const { return blocks_.Count() * rowstore::kBlockBytes; }

private:
    Record& Slot(std::size_t i) {
        return reinterpret_cast<Record*>(blocks_.At(i / kPerBlock))[i % kPerBlock];
    }

    rowstore::Blocks blocks_;
    std::size_t size_ = 0;
};

}  // namespace db
