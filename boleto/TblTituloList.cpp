// TblTituloList: an owning vector of titles with the copy-on-Add rule.
#include "boleto/TblTituloList.h"

#include "boleto/Formata.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

void TblTituloList::CheckIndex(int index, int limit) const {
    if (index < 0 || index >= limit)
        throw rtl::Exception(Formata("List index out of bounds (%d)", {std::to_string(index)}));
}

int TblTituloList::Add(const TblTitulo& titulo) {
    auto copy = std::make_unique<TblTitulo>();
    copy->Assign(titulo);
    items_.push_back(std::move(copy));
    return Count() - 1;
}

void TblTituloList::Insert(int index, std::unique_ptr<TblTitulo> titulo) {
    CheckIndex(index, Count() + 1);
    if (!titulo) throw rtl::Exception("Um título nulo não pode entrar na lista de títulos");
    titulo->SetOwner(nullptr);
    items_.insert(items_.begin() + index, std::move(titulo));
}

int TblTituloList::Remove(const TblTitulo* titulo) {
    int index = IndexOf(titulo);
    if (index >= 0) items_.erase(items_.begin() + index);
    return index;
}

int TblTituloList::IndexOf(const TblTitulo* titulo) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == titulo) return static_cast<int>(i);
    return -1;
}

TblTitulo& TblTituloList::GetItem(int index) {
    CheckIndex(index, Count());
    return *items_[static_cast<size_t>(index)];
}

const TblTitulo& TblTituloList::GetItem(int index) const {
    CheckIndex(index, Count());
    return *items_[static_cast<size_t>(index)];
}

void TblTituloList::SetItem(int index, std::unique_ptr<TblTitulo> titulo) {
    CheckIndex(index, Count());
    if (!titulo) throw rtl::Exception("Um título nulo não pode entrar na lista de títulos");
    titulo->SetOwner(nullptr);
    items_[static_cast<size_t>(index)] = std::move(titulo);
}

}  // namespace boleto
