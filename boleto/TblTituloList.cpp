// TblTituloList: an owning vector of titles with the copy-on-Add rule; the
// titles of a return file wait as compact records until they are asked for.
#include "boleto/TblTituloList.h"

#include "boleto/Formata.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

// The limit is exclusive. GetItem and SetItem pass Count(), so index 3 in a list of 3 throws.
// Insert passes Count()+1, so the end itself is accepted as an append position.
void TblTituloList::CheckIndex(int index, int limit) const {
    if (index < 0 || index >= limit)
        throw rtl::Exception(Formata("List index out of bounds (%d)", {std::to_string(index)}));
}

// Gives each pending title a slot with no title and its record index, so three pending reads
// become {null,0}, {null,1}, {null,2} and pendentes_ drops to 0. Any later call returns at once.
void TblTituloList::Slots() const {
    if (pendentes_ == 0) return;
    items_.reserve(pendentes_);
    for (uint32_t i = 0; i < pendentes_; ++i) items_.push_back({nullptr, i});
    pendentes_ = 0;
}

TblTitulo& TblTituloList::Made(const Slot& slot) const {
    // The TblTitulo is built once from its record and stored in the mutable slot. Later calls
    // return that same object, so references stay valid and edits stay.
    if (!slot.titulo) slot.titulo = lidos_.Make(slot.lido);
    return *slot.titulo;
}

int TblTituloList::Add(const TblTitulo& titulo) {
    Slots();
    auto copy = std::make_unique<TblTitulo>();
    // Slots ran first, so the copy lands after any pending reads: after three reads this Add
    // returns 3.
    copy->Assign(titulo);
    items_.push_back({std::move(copy), 0});
    return Count() - 1;
}

int TblTituloList::Add(const CompactTitle& lido) {
    // A read stays pending only while the list has held nothing else; only then does its record
    // index equal its title index, so reads into an empty list return 0, 1, 2 with no slot made.
    // Once any slot exists, the read gets a slot that names the index lidos_.Add returned.
    if (items_.empty() && pendentes_ == static_cast<uint32_t>(lidos_.Count())) {
        lidos_.Add(lido);
        ++pendentes_;
        return Count() - 1;
    }
    Slots();
    items_.push_back({nullptr, lidos_.Add(lido)});
    return Count() - 1;
}

void TblTituloList::Insert(int index, std::unique_ptr<TblTitulo> titulo) {
    Slots();
    CheckIndex(index, Count() + 1);
    if (!titulo) throw rtl::Exception("Um título nulo não pode entrar na lista de títulos");
    titulo->SetOwner(nullptr);
    // The lido index 0 is never read, because this slot already holds a title.
    items_.insert(items_.begin() + index, Slot{std::move(titulo), 0});
}

int TblTituloList::Remove(const TblTitulo* titulo) {
    Slots();
    // Slots has already run, so IndexOf's pending check cannot cut the search short here.
    int index = IndexOf(titulo);
    if (index >= 0) items_.erase(items_.begin() + index);
    return index;
}

int TblTituloList::IndexOf(const TblTitulo* titulo) const {
    // A title not made yet has no address anyone could hold.
    if (!titulo || pendentes_ > 0) return -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].titulo.get() == titulo) return static_cast<int>(i);
    return -1;
}

TblTitulo& TblTituloList::GetItem(int index) {
    CheckIndex(index, Count());
    Slots();
    return Made(items_[static_cast<size_t>(index)]);
}

const TblTitulo& TblTituloList::GetItem(int index) const {
    CheckIndex(index, Count());
    Slots();
    return Made(items_[static_cast<size_t>(index)]);
}

void TblTituloList::SetItem(int index, std::unique_ptr<TblTitulo> titulo) {
    CheckIndex(index, Count());
    if (!titulo) throw rtl::Exception("Um título nulo não pode entrar na lista de títulos");
    Slots();
    titulo->SetOwner(nullptr);
    // Assigning over the old unique_ptr frees the title that stood at `index`. The slot's lido
    // stays but goes unused once a title is present.
    items_[static_cast<size_t>(index)].titulo = std::move(titulo);
}

void TblTituloList::Clear() {
    // pendentes_ is zeroed as well, because Count adds it to the slot count.
    items_.clear();
    pendentes_ = 0;
    lidos_.Clear();
}

void TblTituloList::Reserve(int count, size_t textBytes) {
    if (count <= 0) return;
    // Titles read into an empty list take no slots (see pendentes_).
    if (textBytes == 0 || !items_.empty()) items_.reserve(static_cast<size_t>(count));
    if (textBytes > 0) lidos_.Reserve(static_cast<size_t>(count), textBytes);
}

}  // namespace boleto
