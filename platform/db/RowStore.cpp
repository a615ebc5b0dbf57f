// Row storage: the block pool, the cell blocks and the text arena.
#include "platform/db/RowStore.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace db {

rtl::Variant Cell::ToVariant() const {
    switch (type) {
        case rtl::VarType::Null: break;
        case rtl::VarType::Integer: return rtl::Variant(static_cast<long long>(integer));
        case rtl::VarType::Float: return rtl::Variant(number);
        case rtl::VarType::DateTime: return rtl::Variant::FromDateTime(number);
        case rtl::VarType::Boolean: return rtl::Variant(boolean);
        case rtl::VarType::Text: return rtl::Variant(std::string(text, size));
    }
    return rtl::Variant();
}

namespace rowstore {
namespace {

// Never destroyed: data sets that live in static storage may give blocks
// back while the program ends.
struct Pool {
    std::mutex mutex;
    std::vector<void*> idle;
};

Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

constexpr std::size_t kPoolLimitBlocks = kPoolLimitBytes / kBlockBytes;

}  // namespace

void* TakeBlock() {
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (!pool.idle.empty()) {
            void* block = pool.idle.back();
            pool.idle.pop_back();
            return block;
        }
    }
    void* block = std::malloc(kBlockBytes);
    if (!block) throw std::bad_alloc();
    return block;
}

void GiveBlock(void* block) {
    if (!block) return;
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (pool.idle.size() < kPoolLimitBlocks) {
            if (pool.idle.capacity() == 0) pool.idle.reserve(kPoolLimitBlocks);
            pool.idle.push_back(block);
            return;
        }
    }
    std::free(block);
}

std::size_t PooledBlocks() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.idle.size();
}

std::byte* Blocks::Grow() {
    blocks_.reserve(blocks_.size() + 1);  // so that a failed take leaks nothing
    blocks_.push_back(static_cast<std::byte*>(TakeBlock()));
    return blocks_.back();
}

void Blocks::Release() {
    for (std::byte* block : blocks_) GiveBlock(block);
    blocks_.clear();
}

}  // namespace rowstore

Cell* RowStore::AppendRow(std::size_t width) {
    if (width > kCellsPerBlock) {
        wideRows_.emplace_back(width);
        return wideRows_.back().data();
    }
    if (cellsUsed_ + width > kCellsPerBlock) {
        cellBlocks_.At(cellBlock_);
        ++cellBlock_;
        cellsUsed_ = 0;
    }
    Cell* row = reinterpret_cast<Cell*>(cellBlocks_.At(cellBlock_ - 1)) + cellsUsed_;
    for (std::size_t i = 0; i < width; ++i) new (row + i) Cell();
    cellsUsed_ += width;
    return row;
}

void RowStore::SetText(Cell& cell, std::string_view text) {
    cell.type = rtl::VarType::Text;
    cell.size = static_cast<std::uint32_t>(text.size());
    if (text.empty()) {
        cell.text = "";
        return;
    }
    char* place;
    if (text.size() > kLargeText) {
        largeTexts_.emplace_back(text.begin(), text.end());
        place = largeTexts_.back().data();
    } else {
        if (textUsed_ + text.size() > rowstore::kBlockBytes) {
            textBlocks_.At(textBlock_);
            ++textBlock_;
            textUsed_ = 0;
        }
        place = reinterpret_cast<char*>(textBlocks_.At(textBlock_ - 1)) + textUsed_;
        std::memcpy(place, text.data(), text.size());
        textUsed_ += text.size();
    }
    cell.text = place;
}

void RowStore::Assign(Cell& cell, const rtl::Variant& value) {
    cell = Cell();
    switch (value.Type()) {
        case rtl::VarType::Null: break;
        case rtl::VarType::Integer: cell = Cell::Integer(value.AsInteger()); break;
        case rtl::VarType::Float: cell = Cell::Float(value.AsFloat()); break;
        case rtl::VarType::DateTime:
            cell.type = rtl::VarType::DateTime;
            cell.number = value.AsDateTime();
            break;
        case rtl::VarType::Boolean:
            cell.type = rtl::VarType::Boolean;
            cell.boolean = value.AsBoolean();
            break;
        case rtl::VarType::Text: SetText(cell, value.AsString()); break;
    }
}

void RowStore::Release() {
    cellBlocks_.Release();
    textBlocks_.Release();
    cellBlock_ = textBlock_ = 0;
    cellsUsed_ = kCellsPerBlock;
    textUsed_ = rowstore::kBlockBytes;
    largeTexts_.clear();
    wideRows_.clear();
}

std::size_t RowStore::BytesHeld() const {
    std::size_t bytes = (cellBlocks_.Count() + textBlocks_.Count()) * rowstore::kBlockBytes;
    for (const auto& text : largeTexts_) bytes += text.capacity();
    for (const auto& row : wideRows_) bytes += row.capacity() * sizeof(Cell);
    return bytes;
}

}  // namespace db
