// Menus and their shortcuts.
#include "platform/ui/Menus.h"

#include <algorithm>

namespace ui {

TMenuItem::TMenuItem(rtl::TComponent* owner) : rtl::TComponent(owner) {}

// The destructor unlinks the item from its parent's list so that no dangling pointer is left
// there. Its sub-items are only detached, not freed.
TMenuItem::~TMenuItem() {
    if (parentItem_) parentItem_->Remove(this);
    for (TMenuItem* item : items_) item->parentItem_ = nullptr;
}

void TMenuItem::Add(TMenuItem* item) {
    // An item that already has a parent is taken out of that parent's list first, so it sits under
    // one parent at a time.
    if (item->parentItem_) item->parentItem_->Remove(item);
    items_.push_back(item);
    item->parentItem_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    // The parent pointer is cleared even when the item was not in this list.
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
    item->parentItem_ = nullptr;
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
    // A hidden or disabled item hides its whole subtree from the search. The search is
    // depth-first, checks this item before its children, and the first match wins.
    if (!visible_ || !enabled_) return nullptr;
    // scNone and separators never match.
    if (shortCut != scNone && shortCut_ == shortCut && !IsSeparator()) return this;
    for (TMenuItem* item : items_)
        if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
    return nullptr;
}

TMenu::TMenu(rtl::TComponent* owner) : rtl::TComponent(owner), root_(new TMenuItem(this)) {}

TMenu::~TMenu() = default;  // the root item is owned (freed with the menu)

TMenuItem* TMenu::AddItem(const std::string& name, const std::string& caption, TShortCut shortCut) {
    // The item belongs to the menu's owner when there is one, otherwise to the menu itself.
    auto* item = new TMenuItem(Owner() ? Owner() : this);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    root_->Add(item);
    return item;
}

bool TMenu::IsShortCut(TShortCut shortCut) {
    if (shortCut == scNone) return false;
    // Only the root's children are searched, so the root item's own state never blocks a shortcut.
    for (int i = 0; i < root_->Count(); ++i) {
        if (TMenuItem* item = root_->Items(i)->FindShortCut(shortCut)) {
            item->Click();
            return true;
        }
    }
    return false;
}

void TPopupMenu::Popup() {
    if (OnPopup) OnPopup(this);
}

}  // namespace ui
