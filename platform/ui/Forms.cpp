// Windows: life cycle, showing, closing, modal runs, focus and key dispatch.
#include "platform/ui/Forms.h"

#include <algorithm>
#include <map>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LibraryLifetime.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

namespace {

// Process-wide state that every window shares. It holds the existing windows in creation order,
// the windows waiting to be freed, the active window and the show observers by id. Ids start at 1
// and only count up, so a removed id is not handed out again.
struct FormRegistry {
    std::vector<TForm*> forms;
    std::vector<TForm*> released;
    TForm* active = nullptr;
    std::map<int, FormShowObserver> observers;
    int nextObserver = 1;
};

FormRegistry& Registry() {
    static rtl::LibraryLifetime<FormRegistry> registry;
    return *registry;
}

// True when ancestor is control itself or one of its parents. ControlRemoved uses it so that
// removing a container also drops a focus held by a control inside it.
bool IsAncestorOrSelf(const TControl* ancestor, const TControl* control) {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == ancestor) return true;
    return false;
}

// Depth-first, each container before its children, in child index order. A panel P holding E1 and
// E2, followed by button B, gives P, E1, E2, B. Controls that are not TWinControl are skipped, and
// nothing below them is visited.
void CollectTabOrder(const TWinControl* parent, std::vector<TWinControl*>& out) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* win = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!win) continue;
        out.push_back(win);
        CollectTabOrder(win, out);
    }
}

}  // namespace

// The window starts hidden so that its first SetVisible(true) passes the no-change check and runs
// OnShow and activation.
TForm::TForm(rtl::TComponent* owner) : TWinControl(owner) {
    SetVisible(false);
    SetBounds(0, 0, 400, 300);
    Registry().forms.push_back(this);
}

// The window leaves every registry list, so ProcessMessages cannot free it twice and ActiveForm
// cannot return it. The active slot is cleared directly rather than through Deactivate, so no
// OnDeactivate runs and no previous window is reactivated.
TForm::~TForm() {
    BeginDestroy();
    auto& reg = Registry();
    reg.forms.erase(std::remove(reg.forms.begin(), reg.forms.end(), this), reg.forms.end());
    reg.released.erase(std::remove(reg.released.begin(), reg.released.end(), this), reg.released.end());
    if (reg.active == this) reg.active = nullptr;
    // Other windows' back-links are cleared so their Deactivate never reactivates this freed
    // window.
    for (TForm* f : reg.forms)
        if (f->previousActive_ == this) f->previousActive_ = nullptr;
    activeControl_ = nullptr;
    // Free the owned components while the window is still whole, so that each
    // control leaves the focus and its parent cleanly.
    DestroyComponents();
}

void TForm::FireCreate() {
    if (OnCreate) OnCreate(this);
}

void TForm::FireDestroy() {
    // The flag is set before the handler runs, so a handler that throws or re-enters still runs
    // only once.
    if (destroyFired_) return;
    destroyFired_ = true;
    if (OnDestroy) OnDestroy(this);
}

// The window is deleted whether or not OnDestroy throws; the exception is rethrown after the
// delete. Either way the caller must not touch the pointer again.
void TForm::Free() {
    try {
        FireDestroy();
    } catch (...) {
        delete this;
        throw;
    }
    delete this;
}

void TForm::Release() {
    auto& released = Registry().released;
    // A window released twice is queued once.
    if (std::find(released.begin(), released.end(), this) == released.end()) released.push_back(this);
}

void ProcessMessages() {
    auto& reg = Registry();
    // Each window is taken off the queue before Free, so a throwing Free cannot leave it queued.
    // Windows released by destroy handlers during the loop are freed in the same call.
    while (!reg.released.empty()) {
        TForm* form = reg.released.front();
        reg.released.erase(reg.released.begin());
        form->Free();
    }
}

TForm* ActiveForm() { return Registry().active; }
// A copy, so callers can free windows while they walk it.
std::vector<TForm*> Forms() { return Registry().forms; }

int AddFormShowObserver(FormShowObserver observer) {
    auto& reg = Registry();
    int id = reg.nextObserver++;
    reg.observers[id] = std::move(observer);
    return id;
}

void RemoveFormShowObserver(int id) { Registry().observers.erase(id); }

// Showing runs OnShow, then Activate (OnActivate and the first focus), then the observers. Hiding
// runs OnHide, then Deactivate. A call that changes nothing does nothing.
void TForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (visible) {
        TControl::SetVisible(true);
        if (OnShow) OnShow(this);
        Activate();
        // The observers are walked over a copy of the map, so an observer may add or remove
        // observers.
        for (auto& [id, observer] : std::map<int, FormShowObserver>(Registry().observers)) observer(*this);
    } else {
        TControl::SetVisible(false);
        if (OnHide) OnHide(this);
        Deactivate();
    }
}

void TForm::ShowForm() { SetVisible(true); }

void TForm::Activate() {
    auto& reg = Registry();
    if (reg.active && reg.active != this) {
        reg.active->active_ = false;
        if (reg.active->OnDeactivate) reg.active->OnDeactivate(reg.active);
    }
    // The back-link changes only when another window was active, so activating the same window
    // again keeps the window it returns to.
    if (reg.active != this) previousActive_ = reg.active;
    reg.active = this;
    active_ = true;
    if (OnActivate) OnActivate(this);
    // The first focus is chosen only when none is set, so a window activated again keeps its
    // earlier focus.
    if (!activeControl_) SelectFirst();
}

// Only the active window acts. It hands activation back to the window that was active before it,
// if that one is still showing: a modal child closing reactivates its parent. Otherwise no window
// is active.
void TForm::Deactivate() {
    auto& reg = Registry();
    if (reg.active != this) return;
    active_ = false;
    if (OnDeactivate) OnDeactivate(this);
    reg.active = nullptr;
    TForm* back = previousActive_;
    previousActive_ = nullptr;
    if (back && back->Showing()) back->Activate();
}

int TForm::ShowModal() {
    // Both checks throw before any state changes.
    if (Showing()) throw rtl::Exception("Cannot make a visible window modal (" + Name() + ")");
    Responder* responder = CurrentResponder();
    DialogRequest request;
    request.kind = DialogRequest::Kind::ModalForm;
    request.caption = Name();
    request.text = Caption();
    request.form = this;
    if (!responder) throw ENoResponder("No responder for " + request.Describe());
    modalResult_ = 0;
    // Modal is set before the window shows, so OnShow and OnActivate already see Modal() true.
    modal_ = true;
    try {
        SetVisible(true);
        // The responder runs only if the show handlers left the window showing.
        if (Showing()) responder->RunModal(*this);
    } catch (...) {
        modal_ = false;
        if (Showing()) SetVisible(false);
        throw;
    }
    bool leftOpen = Showing();
    modal_ = false;
    if (leftOpen) {
        SetVisible(false);
        throw rtl::Exception("The responder left modal window " + Name() + " open");
    }
    // The result is read before ProcessMessages, which may free this window when OnClose chose
    // Free.
    int result = modalResult_;
    ProcessMessages();
    return result;
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    // The inClose_ check stops a result set from CloseQuery or OnClose from starting a nested
    // close.
    if (modal_ && result != 0 && Showing() && !inClose_) CloseModal();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

bool TForm::CloseModal() {
    // Reset clears inClose_ on every exit, including a throw. Refusing sets the result back to 0,
    // so the responder sees the window still open. A throw from OnClose zeroes it too.
    inClose_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inClose_};
    if (!CloseQuery()) {
        modalResult_ = 0;
        return false;
    }
    TCloseAction action = TCloseAction::Hide;
    try {
        if (OnClose) OnClose(this, action);
    } catch (...) {
        modalResult_ = 0;
        throw;
    }
    if (action == TCloseAction::None) {
        modalResult_ = 0;
        return false;
    }
    SetVisible(false);
    // The window is released rather than freed because ShowModal still uses it. It is freed at the
    // ProcessMessages that ShowModal calls after reading the result.
    if (action == TCloseAction::Free) Release();
    return true;
}

bool TForm::Close() {
    if (!Showing()) return true;
    if (modal_) {
        // Closing a modal window with no result, such as by Alt+F4, makes ShowModal return
        // mrCancel.
        if (modalResult_ == 0) modalResult_ = mrCancel;
        return CloseModal();
    }
    inClose_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inClose_};
    if (!CloseQuery()) return false;
    TCloseAction action = TCloseAction::Hide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::None) return false;
    SetVisible(false);
    if (action == TCloseAction::Free) Release();
    return true;
}

void TForm::ControlRemoved(TControl* control) {
    if (activeControl_ && IsAncestorOrSelf(control, activeControl_)) activeControl_ = nullptr;
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) return;
    // Both checks throw before the old control's exit runs, so a rejected call leaves the focus
    // untouched.
    if (control && control->ParentForm() != this)
        throw rtl::Exception("Control " + control->Name() + " is not on window " + Name());
    if (control && !control->CanFocus())
        throw rtl::Exception("Cannot focus a disabled or invisible window (" + control->Name() + ")");
    if (TWinControl* old = activeControl_) {
        if (!old->DoExit()) return;
        // An exit handler may itself have moved the focus.
        if (activeControl_ != old) return;
    }
    activeControl_ = control;
    if (control) control->DoEnter();
}

std::vector<TWinControl*> TForm::TabOrderList() const {
    std::vector<TWinControl*> list;
    CollectTabOrder(this, list);
    return list;
}

TWinControl* TForm::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const {
    std::vector<TWinControl*> list = TabOrderList();
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)] == current) start = i;
    // An absent current, such as nullptr, puts the first step at index 0 going forward or at n-1
    // going back. With n=4 going forward, start is 3 and step 1 gives 0.
    if (start < 0) start = forward ? n - 1 : 0;
    for (int step = 1; step <= n; ++step) {
        int i = forward ? (start + step) % n : (start - step + n) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        // Coming back to current ends the search, so current itself is never returned. With three
        // controls and current at 1, going forward tries 2 and 0, then stops.
        if (c == current) break;
        if (c->CanFocus() && (c->TabStop() || !checkTabStop)) return c;
    }
    return nullptr;
}

void TForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) SetActiveControl(next);
}

void TForm::SelectFirst() {
    if (TWinControl* first = FindNextControl(nullptr, true, true)) SetActiveControl(first);
}

void TForm::DispatchKey(TKey key, TShiftState shift) {
    // With nothing focused, the window itself is the target.
    TWinControl* target = activeControl_ ? activeControl_ : this;
    TShortCut shortCut = ShortCut(key, shift);
    // Shortcuts: the pop-up menus up the parent chain, then the main menu.
    for (TControl* c = target; c; c = c->Parent())
        if (c->PopupMenu() && c->PopupMenu()->IsShortCut(shortCut)) return;
    if (menu_ && menu_->IsShortCut(shortCut)) return;
    // Alt+F4 is the system menu's close when no menu item claims it.
    if (key == VK_F4 && shift == ssAlt) {
        Close();
        return;
    }
    // Dialog keys: tab navigation, default and cancel buttons.
    if (!target->WantsKey(key)) {
        // Ctrl+Tab turns the pages of the page control the focus is in.
        if (key == VK_TAB && (shift & ssCtrl) && !(shift & ssAlt))
            for (TControl* c = target; c; c = c->Parent())
                if (auto* pages = dynamic_cast<TPageControl*>(c)) {
                    pages->SelectNextPage(!(shift & ssShift));
                    return;
                }
        if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
            SelectNext(activeControl_, !(shift & ssShift), true);
            return;
        }
        // The first button in tab order that is visible and enabled wins. For Return that is a
        // default button or the focused one; for Escape it is a cancel button.
        if ((key == VK_RETURN || key == VK_ESCAPE) && shift == ssNone) {
            for (TWinControl* c : TabOrderList()) {
                auto* button = dynamic_cast<TButton*>(c);
                if (!button || !button->IsEffectivelyVisible() || !button->IsEffectivelyEnabled()) continue;
                if ((key == VK_RETURN && (button->Default() || button == activeControl_)) ||
                    (key == VK_ESCAPE && button->Cancel())) {
                    button->Click();
                    return;
                }
            }
        }
    }
    TKey k = key;
    if (keyPreview_ && target != this) {
        KeyDown(k, shift);
        // A preview handler that sets the key to 0 keeps it from the control.
        if (k == 0) return;
    }
    target->KeyDown(k, shift);
    if (k == 0) return;
    target->HandleKeyDown(k, shift);
    // The character comes from the original key, not from the one the KeyDown handlers may have
    // changed.
    char32_t ch = CharOfKey(key, shift);
    // The character goes to whichever control has the focus now, which KeyDown handlers may have
    // moved.
    if (ch) DeliverChar(activeControl_ ? activeControl_ : this, ch);
}

void TForm::DispatchChar(char32_t ch) { DeliverChar(activeControl_ ? activeControl_ : this, ch); }

void TForm::DeliverChar(TWinControl* target, char32_t ch) {
    // The window previews the character first when KeyPreview is on. Setting it to 0 stops
    // delivery.
    if (keyPreview_ && target != this) {
        KeyPress(ch);
        if (ch == 0) return;
    }
    // The preview may have moved the focus; the character goes where it was aimed.
    target->KeyPress(ch);
    if (ch == 0) return;
    target->HandleChar(ch);
}

}  // namespace ui
