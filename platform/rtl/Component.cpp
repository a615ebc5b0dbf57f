// TComponent ownership.
#include "platform/rtl/Component.h"

#include <algorithm>

#include "platform/rtl/FormatSettings.h"

namespace rtl {

// Keeps each component's owned children in creation order and frees them from the back. Insert and
// Remove keep both sides of the link in step, so a child freed on its own drops out of its owner's
// list before the owner can free it.
TComponent::TComponent(TComponent* owner) {
    if (owner) owner->Insert(this);
}

TComponent::~TComponent() {
    // It is set before the children are freed, so their handlers can see that the owner is going
    // away.
    destroying_ = true;
    DestroyComponents();
    if (owner_) owner_->Remove(this);
}

void TComponent::Insert(TComponent* child) {
    components_.push_back(child);
    child->owner_ = this;
    Notification(child, false);
}

void TComponent::Remove(TComponent* child) {
    Notification(child, true);
    auto it = std::find(components_.rbegin(), components_.rend(), child);
    // The search runs from the end, so the most recently inserted entry for the child is the one
    // erased; next(it).base() turns the reverse iterator into the matching forward one.
    if (it != components_.rend()) components_.erase(std::next(it).base());
    child->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Removing before the delete clears the child's owner, so the child's own destructor does
        // not touch this list again.
        Remove(last);
        delete last;
    }
}

void TComponent::SetOwner(TComponent* owner) {
    if (owner_ == owner) return;
    if (owner_) owner_->Remove(this);
    if (owner) owner->Insert(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    for (TComponent* c : components_)
        if (SameText(c->Name(), name)) return c;
    return nullptr;
}

}  // namespace rtl
