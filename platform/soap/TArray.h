// TArray and TValueArray: the array types of the wire (ArrayOfEntrega, ...).
//
// A TArray holds contracts and owns them: an element added or set is taken
// over, an element replaced or dropped is freed, and the array frees what is
// left, element by element in index order, when it is cleared or freed. A
// slot may be empty (nullptr), as after SetLength. Arrays move but do not
// copy, so an element has one holder.
//
// A TValueArray holds plain values (texts, numbers, enumeration values,
// bytes) and owns nothing beyond them.
//
//   ArrayOfEntrega entregas;
//   entregas.Add(new Entrega);            // entregas frees it
//   viagem.SetEntregas(std::move(entregas));
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace soap {

// Marks the array kinds for the field traits.
struct ContractArrayBase {};
struct ValueArrayBase {};

template <class T>
class TArray : public ContractArrayBase {
public:
    using Item = T;

    TArray() = default;
    // An array of `length` empty slots.
    explicit TArray(std::size_t length) : items_(length, nullptr) {}
    // Takes over the given objects.
    TArray(std::initializer_list<T*> items) : items_(items) {}
    TArray(TArray&& other) noexcept : items_(std::exchange(other.items_, {})) {}
    TArray& operator=(TArray&& other) noexcept {
        if (this != &other) {
            Clear();
            items_ = std::exchange(other.items_, {});
        }
        return *this;
    }
    TArray(const TArray&) = delete;
    TArray& operator=(const TArray&) = delete;
    ~TArray() { Clear(); }

    std::size_t Length() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    T* operator[](std::size_t index) const { return items_.at(index); }
    auto begin() const { return items_.cbegin(); }
    auto end() const { return items_.cend(); }

    // Appends and takes over the object.
    void Add(T* item) { items_.push_back(item); }
    // Puts the object into a slot, freeing the one it replaces.
    void Set(std::size_t index, T* item) {
        T*& slot = items_.at(index);
        if (slot != item) {
            T* old = std::exchange(slot, item);
            delete old;
        }
    }
    // Hands the object of a slot to the caller and leaves the slot empty.
    T* Take(std::size_t index) { return std::exchange(items_.at(index), nullptr); }
    // Grows with empty slots or shrinks, freeing the objects dropped.
    void SetLength(std::size_t length) {
        while (items_.size() > length) {
            T* last = items_.back();
            items_.back() = nullptr;
            items_.pop_back();
            delete last;
        }
        items_.resize(length, nullptr);
    }
    // Frees every object in index order, each slot cleared first, then empties the array.
    void Clear() {
        for (T*& slot : items_) {
            T* item = std::exchange(slot, nullptr);
            delete item;
        }
        items_.clear();
    }

private:
    std::vector<T*> items_;
};

template <class T>
class TValueArray : public ValueArrayBase, public std::vector<T> {
public:
    using Item = T;
    using std::vector<T>::vector;
};

}  // namespace soap
