// Controls: parent tree, states, focus and key events.
#include "platform/ui/Control.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"

namespace ui {

std::string ClassNameOf(const rtl::TComponent& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

TControl::TControl(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TControl::~TControl() {
    if (parent_) parent_->RemoveControl(this);
}

// Passing the control's current parent returns at once, so the control is not removed and appended
// again, which would move it to the end of its parent's tab order. Any other parent detaches it
// first and then appends it last. Null only detaches.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

// The walk starts at the control itself, so a form finds itself. This is why SetVisible and
// SetEnabled check form != this.
TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c) {
        if (auto* form = dynamic_cast<TForm*>(const_cast<TControl*>(c))) return form;
        c = c->parent_;
    }
    return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// Only hiding notifies the form, through ControlRemoved. Showing again does not.
void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (!visible)
        if (TForm* form = ParentForm(); form && form != this) form->ControlRemoved(this);
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled)
        if (TForm* form = ParentForm(); form && form != this) form->ControlRemoved(this);
}

// The walk goes past the form to the root of the parent tree, so the form's own flag counts too.
bool TControl::IsEffectivelyEnabled() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

bool TControl::IsEffectivelyVisible() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseClick(int x, int y) {
    (void)x;
    (void)y;
    Click();
}

TWinControl::TWinControl(rtl::TComponent* owner) : TControl(owner) {}

// Clearing parent_ before the delete keeps the child's destructor from calling RemoveControl on
// this parent while it is being destroyed.
TWinControl::~TWinControl() {
    // A parent frees the child controls it still holds, the last first.
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        controls_.pop_back();
        child->parent_ = nullptr;
        delete child;
    }
}

// The control is appended, which makes it last in tab order. Any old parent is not detached here,
// so SetParent removes it first.
void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    control->parent_ = this;
}

// A control that is not in the list still has its parent_ cleared.
void TWinControl::RemoveControl(TControl* control) {
    if (TForm* form = ParentForm()) form->ControlRemoved(control);
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it != controls_.end()) controls_.erase(it);
    control->parent_ = nullptr;
}

// Only windowed siblings count, and labels in between are skipped. For example, with [Label,
// Edit1, Edit2], Edit2 has tab order 1.
int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    int order = 0;
    for (TControl* c : Parent()->controls_) {
        if (c == this) return order;
        if (dynamic_cast<TWinControl*>(c)) ++order;
    }
    return -1;
}

// The control is taken out, then put back before the sibling that holds position `order` among the
// windowed siblings. With [Edit1, Label, Edit2, Edit3], Edit3.SetTabOrder(1) gives [Edit1, Label,
// Edit3, Edit2]. An order past the last, or a negative one, puts it last.
void TWinControl::SetTabOrder(int order) {
    TWinControl* parent = Parent();
    if (!parent) return;
    auto& list = parent->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    int seen = 0;
    auto it = list.begin();
    for (; it != list.end(); ++it) {
        if (dynamic_cast<TWinControl*>(*it)) {
            if (seen == order) break;
            ++seen;
        }
    }
    list.insert(it, this);
}

// The form's own flags are not checked here. SetFocus separately requires the form to be showing.
bool TWinControl::CanFocus() const {
    if (IsContainer()) return false;
    TForm* form = ParentForm();
    if (!form) return false;
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

// The message ends with the control's name, so a failing test shows which control refused.
void TWinControl::SetFocus() {
    TForm* form = ParentForm();
    if (!CanFocus() || !form || !form->Showing())
        throw rtl::Exception("Cannot focus a disabled or invisible window (" + Name() + ")");
    form->SetActiveControl(this);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

// With no override, exit is always allowed.
bool TWinControl::DoExit() {
    if (OnExit) OnExit(this);
    return true;
}

// The key is passed by reference, so a handler can set it to 0 and drop it.
void TWinControl::KeyDown(TKey& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

}  // namespace ui
