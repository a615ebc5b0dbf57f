// TblTituloList: the owned list of titles of a collection.
//
// The list owns every title it holds and frees it when it is removed,
// replaced or when the list goes. Add stores a copy; Insert and SetItem take
// the title itself over.
//
//   TblTituloList lista;
//   lista.Add(titulo);                        // a copy; the caller keeps titulo
//   lista.Insert(0, std::make_unique<TblTitulo>());
#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "boleto/TblTitulo.h"

namespace boleto {

class TblTituloList {
public:
    TblTituloList() = default;
    TblTituloList(const TblTituloList&) = delete;
    TblTituloList& operator=(const TblTituloList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }

    // Appends a new title (without owner) that is a copy of `titulo` made by
    // TblTitulo::Assign; returns its index.
    int Add(const TblTitulo& titulo);
    // Puts `titulo` itself at `index` (0..Count); the list owns it from then
    // on (it leaves any component owner it had). rtl::Exception for a bad index.
    void Insert(int index, std::unique_ptr<TblTitulo> titulo);
    // Removes and frees `titulo` (found by identity); its former index, or -1
    // when it is not in the list (then nothing is freed).
    int Remove(const TblTitulo* titulo);
    int IndexOf(const TblTitulo* titulo) const;
    // From `startAt` on, the index of the first title whose class is T (exact)
    // or derives from T; -1 when none or when startAt is past the end.
    template <class T>
    int FindInstanceOf(bool exact = true, int startAt = 0) const;

    // The title at `index`; rtl::Exception "List index out of bounds (%d)" outside the list.
    TblTitulo& GetItem(int index);
    const TblTitulo& GetItem(int index) const;
    // Puts `titulo` itself at `index` and frees the title that stood there.
    void SetItem(int index, std::unique_ptr<TblTitulo> titulo);
    // Frees every title.
    void Clear() { items_.clear(); }
    // Room for `count` titles, so a list filled from a file of known size
    // grows once.
    void Reserve(int count) {
        if (count > 0) items_.reserve(static_cast<size_t>(count));
    }

private:
    void CheckIndex(int index, int limit) const;

    std::vector<std::unique_ptr<TblTitulo>> items_;
};

template <class T>
int TblTituloList::FindInstanceOf(bool exact, int startAt) const {
    if (startAt < 0) startAt = 0;
    for (int i = startAt; i < Count(); ++i) {
        const TblTitulo& item = *items_[static_cast<size_t>(i)];
        if (exact ? typeid(item) == typeid(T) : dynamic_cast<const T*>(&item) != nullptr) return i;
    }
    return -1;
}

}  // namespace boleto
