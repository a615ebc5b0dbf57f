// ChunkedList: a list of the registries' records that grows by blocks of
// its own and never moves what it holds.
//
// A registration appends thousands of records (the calls of the log, the
// type registry's entries) unit after unit; a vector would copy all the
// earlier ones into fresh memory each time it grew, and a reservation per
// unit would do the same once per unit. Here a full block stays where it is
// and the next record starts a new one, whose memory is touched only as
// records fill it. Records are read by index or in order.
//
//   ChunkedList<Entry> entries;
//   entries.push_back(entry);  entries[0], entries.back(), for (const Entry& e : entries)
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace soap {

template <class T, std::size_t kBlock = 256>
class ChunkedList {
public:
    ChunkedList() = default;
    ChunkedList(const ChunkedList&) = delete;
    ChunkedList& operator=(const ChunkedList&) = delete;
    ~ChunkedList() { clear(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(T value) {
        if (size_ == blocks_.size() * kBlock) {
            // Room for the block's place first, so that the block, once
            // allocated, cannot be lost; the room doubles, as a vector's would.
            if (blocks_.size() == blocks_.capacity()) blocks_.reserve(std::max<std::size_t>(8, 2 * blocks_.size()));
            blocks_.push_back(static_cast<T*>(::operator new(kBlock * sizeof(T), std::align_val_t(alignof(T)))));
        }
        new (blocks_[size_ / kBlock] + size_ % kBlock) T(std::move(value));
        ++size_;
    }
    void clear() {
        for (std::size_t i = size_; i-- > 0;) (*this)[i].~T();
        for (T* block : blocks_) ::operator delete(block, std::align_val_t(alignof(T)));
        blocks_.clear();
        size_ = 0;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const ChunkedList* list, std::size_t at) : list_(list), at_(at) {}
        reference operator*() const { return (*list_)[at_]; }
        pointer operator->() const { return &(*list_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        const ChunkedList* list_ = nullptr;
        std::size_t at_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    std::vector<T*> blocks_;
    std::size_t size_ = 0;
};

}  // namespace soap
