// TblTituloList: the owned list of titles of a collection.
//
// The list owns every title it holds and frees it when it is removed,
// replaced or when the list goes. Add stores a copy; Insert and SetItem take
// the title itself over.
//
// The titles of a return file come in as compact records (see
// CompactTitles.h) and each becomes a TblTitulo the first time GetItem is
// asked for it; the list keeps that object from then on, so a reference
// stays valid and an edit made through it stays. Making it from a const
// list changes no visible state, but like the rest of the list it is for
// one thread at a time.
//
//   TblTituloList lista;
//   lista.Add(titulo);                        // a copy; the caller keeps titulo
//   lista.Insert(0, std::make_unique<TblTitulo>());
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "boleto/CompactTitles.h"
#include "boleto/TblTitulo.h"

namespace boleto {

class TblTituloList {
public:
    TblTituloList() = default;
    TblTituloList(const TblTituloList&) = delete;
    TblTituloList& operator=(const TblTituloList&) = delete;

    int Count() const { return static_cast<int>(items_.size() + pendentes_); }

    // Appends a new title (without owner) that is a copy of `titulo` made by
    // TblTitulo::Assign; returns its index.
    int Add(const TblTitulo& titulo);
    // Appends the title a return reader left in `lido`, whose texts are in
    // Lidos(); returns its index. The TblTitulo is made when first asked for.
    int Add(const CompactTitle& lido);
    // Where a return reader keeps the texts of the records it adds.
    CompactTitles& Lidos() { return lidos_; }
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
    void Clear();
    // Room for `count` titles, so a list filled from a file of known size
    // grows once; `textBytes`: room for the texts of that many read titles.
    void Reserve(int count, size_t textBytes = 0);

private:
    // A title made (or given), or else the record it is made from.
    struct Slot {
        mutable std::unique_ptr<TblTitulo> titulo;
        uint32_t lido = 0;
    };

    void CheckIndex(int index, int limit) const;
    TblTitulo& Made(const Slot& slot) const;
    // Gives the pending titles their slots, before any use of the list
    // other than counting and adding read titles.
    void Slots() const;

    // Titles 0..pendentes_-1 are records 0..pendentes_-1 of lidos_, added
    // while the list held nothing else; they take no slot until the list is
    // used, so reading a file costs no 16 bytes a title more than its
    // records. While any are pending, items_ is empty.
    mutable std::vector<Slot> items_;
    mutable uint32_t pendentes_ = 0;
    CompactTitles lidos_;
};

template <class T>
int TblTituloList::FindInstanceOf(bool exact, int startAt) const {
    Slots();
    if (startAt < 0) startAt = 0;
    for (int i = startAt; i < Count(); ++i) {
        const Slot& slot = items_[static_cast<size_t>(i)];
        if (!slot.titulo) {
            // A title not made yet will be a plain TblTitulo.
            if (exact ? std::is_same_v<T, TblTitulo> : std::is_base_of_v<T, TblTitulo>) return i;
            continue;
        }
        const TblTitulo& item = *slot.titulo;
        if (exact ? typeid(item) == typeid(T) : dynamic_cast<const T*>(&item) != nullptr) return i;
    }
    return -1;
}

}  // namespace boleto
