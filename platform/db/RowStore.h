// RowStore: where a data set keeps the records it has read.
//
// A record's values sit side by side as 8-byte cells (an integer or a real in
// place, a text as the place of its bytes), followed by one type byte per
// cell: ten columns take 96 bytes. Texts live in an arena of blocks, their
// length in the 4 bytes before them, so reading a row costs no allocation of
// its own. The records themselves (RecordIndex) sit in blocks too: growing
// never copies what was read, and a block keeps its place.
//
// A store's first blocks are 64 KiB; once it holds kSmallBlocks of them it
// goes on in 2 MiB blocks, which the kernel may back with huge pages: a
// million rows then cost a few hundred page faults instead of tens of
// thousands. Blocks come from a pool shared by the data sets of the process:
// a data set that closes gives its blocks back, and the next one to open
// takes them already touched. The pool keeps at most kPoolLimitBytes; what
// is beyond goes back to the system (ReleasedBytes).
//
//   StoredRow row = store.AppendRow(3);
//   row.SetInteger(0, 42);  store.SetText(row, 1, "nome");  // row[2] stays Null
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/rtl/Variant.h"

namespace db {

// The 8 bytes of one stored value; the cell's type says which member holds it.
union CellValue {
    std::int64_t integer;  // Integer, and Boolean as 0 or 1
    double number;         // Float and DateTime
    const char* text;      // the bytes of a text, their count as 4 bytes just before them
};

// One stored value as read out of its row.
struct Cell {
    rtl::VarType type = rtl::VarType::Null;
    CellValue value{.integer = 0};

    std::int64_t Integer() const { return value.integer; }
    double Number() const { return value.number; }
    bool Boolean() const { return value.integer != 0; }
    std::string_view Text() const {
        std::uint32_t size;
        std::memcpy(&size, value.text - sizeof size, sizeof size);
        return {value.text, size};
    }
    // The value as a variant (a text is copied).
    rtl::Variant ToVariant() const;
};

// A record's cells in a RowStore: `width` values, then their types.
class StoredRow {
public:
    StoredRow() = default;
    StoredRow(std::byte* place, std::size_t width)
        : values_(reinterpret_cast<CellValue*>(place)), types_(reinterpret_cast<std::uint8_t*>(place) + width * 8) {}
    // The bytes a row of `width` cells takes.
    static constexpr std::size_t Bytes(std::size_t width) { return width * 8 + (width + 7) / 8 * 8; }

    std::byte* Place() const { return reinterpret_cast<std::byte*>(values_); }
    rtl::VarType Type(std::size_t i) const { return static_cast<rtl::VarType>(types_[i]); }
    Cell operator[](std::size_t i) const { return {Type(i), values_[i]}; }

    void SetNull(std::size_t i) { Set(i, rtl::VarType::Null).integer = 0; }
    void SetInteger(std::size_t i, std::int64_t v) { Set(i, rtl::VarType::Integer).integer = v; }
    void SetFloat(std::size_t i, double v) { Set(i, rtl::VarType::Float).number = v; }
    void SetDateTime(std::size_t i, double v) { Set(i, rtl::VarType::DateTime).number = v; }
    void SetBoolean(std::size_t i, bool v) { Set(i, rtl::VarType::Boolean).integer = v ? 1 : 0; }

private:
    friend class RowStore;
    CellValue& Set(std::size_t i, rtl::VarType type) {
        types_[i] = static_cast<std::uint8_t>(type);
        return values_[i];
    }

    CellValue* values_ = nullptr;
    std::uint8_t* types_ = nullptr;
};

namespace rowstore {

inline constexpr std::size_t kBlockBytes = 64 * 1024;
inline constexpr std::size_t kLargeBlockBytes = 2 * 1024 * 1024;
inline constexpr std::size_t kSmallBlocks = 32;  // a store's first 2 MiB
inline constexpr std::size_t kPoolLimitBytes = 64u * 1024 * 1024;

// A block of kBlockBytes or kLargeBlockBytes from the pool, or else new.
void* TakeBlock(std::size_t bytes);
// Back to the pool, or to the system when the pool is full.
void GiveBlock(void* block, std::size_t bytes);
// Bytes of blocks idle in the pool now, at most kPoolLimitBytes.
std::size_t PooledBytes();
// Bytes of large blocks idle past the limit, whose pages went back to the
// system: it takes them when it needs memory, and a store that takes such a
// block before that finds them without a page fault.
std::size_t ReleasedBytes();
// Bytes of large blocks mapped now, held by stores or idle in the pool
// (small blocks come from the heap).
std::size_t MappedBytes();

// A list of pool blocks owned by one store; Release gives them all back.
class Blocks {
public:
    Blocks() = default;
    ~Blocks() { Release(); }
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    // The size of block i: the first kSmallBlocks are small.
    static constexpr std::size_t BytesOf(std::size_t i) { return i < kSmallBlocks ? kBlockBytes : kLargeBlockBytes; }
    std::byte* operator[](std::size_t i) const { return blocks_[i]; }
    std::size_t Count() const { return blocks_.size(); }
    // Takes block Count() and returns it.
    std::byte* Grow();
    void Release();
    std::size_t BytesHeld() const;

private:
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
    StoredRow AppendRow(std::size_t width) {
        const std::size_t bytes = StoredRow::Bytes(width);
        if (static_cast<std::size_t>(cellsEnd_ - cellsFree_) < bytes) return AppendRowSlow(width);
        StoredRow row(cellsFree_, width);
        cellsFree_ += bytes;
        // The types fill whole words (Bytes): cleared a word at a time.
        for (std::byte* word = cellsFree_ - (bytes - width * 8); word < cellsFree_; word += 8) std::memset(word, 0, 8);
        return row;
    }
    // Points cell i of the row at a copy of the text kept here.
    void SetText(StoredRow row, std::size_t i, std::string_view text) {
        const std::uint32_t size = static_cast<std::uint32_t>(text.size());
        char* place;
        if (size == 0) {
            row.Set(i, rtl::VarType::Text).text = kEmptyText + sizeof size;
            return;
        }
        if (size <= kLargeText && static_cast<std::size_t>(textEnd_ - textFree_) >= size + sizeof size) {
            place = textFree_;
            textFree_ += size + sizeof size;
        } else {
            place = TextPlaceSlow(size);
        }
        std::memcpy(place, &size, sizeof size);
        std::memcpy(place + sizeof size, text.data(), size);
        row.Set(i, rtl::VarType::Text).text = place + sizeof size;
    }
    // Stores the variant into cell i of the row (a text is copied here).
    void Assign(StoredRow row, std::size_t i, const rtl::Variant& value);
    // Forgets every row and gives the blocks back to the pool.
    void Release();
    // Bytes held in blocks, large texts and wide rows.
    std::size_t BytesHeld() const;

private:
    static constexpr std::size_t kLargeText = rowstore::kBlockBytes / 4;
    static const char kEmptyText[4];

    StoredRow AppendRowSlow(std::size_t width);
    char* TextPlaceSlow(std::uint32_t size);

    rowstore::Blocks cellBlocks_;
    std::byte* cellsFree_ = nullptr;  // the rest of the last cell block
    std::byte* cellsEnd_ = nullptr;
    rowstore::Blocks textBlocks_;
    char* textFree_ = nullptr;  // the rest of the last text block
    char* textEnd_ = nullptr;
    std::vector<std::vector<char>> largeTexts_;  // texts too big for a block
    std::vector<std::vector<std::uint64_t>> wideRows_;  // rows too wide for one
};

// The records of a data set in order: a sequence in blocks, indexed like a
// vector. Inserting or erasing in the middle moves the later records.
template <typename Record>
class RecordIndex {
public:
    // Powers of two, so that finding a record is a shift and a mask.
    static constexpr std::size_t kPerBlock = std::bit_floor(rowstore::kBlockBytes / sizeof(Record));
    static constexpr std::size_t kPerLargeBlock = kPerBlock * (rowstore::kLargeBlockBytes / rowstore::kBlockBytes);
    static constexpr std::size_t kInSmallBlocks = kPerBlock * rowstore::kSmallBlocks;
    static_assert(kPerBlock > 0);
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Record& operator[](std::size_t i) { return *Slot(i); }
    const Record& operator[](std::size_t i) const { return *Slot(i); }
    Record& back() { return *Slot(size_ - 1); }

    void push_back(const Record& record) {
        if (size_ == capacity_) {
            blocks_.Grow();
            capacity_ += blocks_.Count() <= rowstore::kSmallBlocks ? kPerBlock : kPerLargeBlock;
        }
        new (Slot(size_)) Record(record);
        ++size_;
    }
    void insert(std::size_t at, const Record& record) {
        push_back(record);
        for (std::size_t i = size_ - 1; i > at; --i) *Slot(i) = *Slot(i - 1);
        *Slot(at) = record;
    }
    void erase(std::size_t at) {
        for (std::size_t i = at; i + 1 < size_; ++i) *Slot(i) = *Slot(i + 1);
        --size_;
    }
    template <typename Predicate>
    void erase_if(Predicate remove) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i)
            if (!remove(*Slot(i))) *Slot(kept++) = *Slot(i);
        size_ = kept;
    }
    // Forgets the records and gives the blocks back to the pool.
    void clear() {
        size_ = capacity_ = 0;
        blocks_.Release();
    }
    std::size_t BytesHeld() const { return blocks_.BytesHeld(); }

private:
    Record* Slot(std::size_t i) const {
        if (i < kInSmallBlocks) return reinterpret_cast<Record*>(blocks_[i / kPerBlock]) + i % kPerBlock;
        i -= kInSmallBlocks;
        return reinterpret_cast<Record*>(blocks_[rowstore::kSmallBlocks + i / kPerLargeBlock]) + i % kPerLargeBlock;
    }

    rowstore::Blocks blocks_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace db
