// TForm: a window of the toolkit, with its life cycle, focus, key dispatch and
// modal run.
//
// Life cycle. Create a window with CreateForm<T>(owner) so that its create
// event (OnCreate) runs once the whole window is built; free it with Free()
// or Release() (deferred to the next ProcessMessages) so that its destroy
// event runs while the whole window still exists. A window whose class binds
// its own destroy handler and may be freed by its owner calls FireDestroy()
// first thing in its destructor.
//
// Handlers are bound by name: a window binds its events to virtual methods
// named after them (OnShow -> FormShow, B_Sair->OnClick -> B_SairClick), so a
// derived window replaces a handler by overriding the method and calls the
// base one itself.
//
// Keys (DispatchKey): the pop-up menus of the focused control and of its
// parents up to the window, then the main menu, take their shortcuts first
// (Alt+F4 unclaimed closes the window); then Tab, Ctrl+Tab (the next page
// of the page control the focus is in) and the default/cancel buttons; then
// the window's KeyDown when KeyPreview is on, then the control's; then the
// typed character the same way through KeyPress.
//
// Modal run (ShowModal): the window shows, then the responder (ui/Dialogs.h)
// plays the user through it and must leave it closed; the window's
// ModalResult is the result. Closing asks CloseQuery and OnClose, either of
// which can keep the window open.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"

namespace ui {

class TMainMenu;

enum class TCloseAction { None, Hide, Free, Minimize };
enum class TFormBorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class TPosition { Designed, ScreenCenter, MainFormCenter, OwnerFormCenter, DesktopCenter };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

using TCloseEvent = std::function<void(rtl::TComponent* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(rtl::TComponent* sender, bool& canClose)>;

class TForm : public TWinControl {
public:
    explicit TForm(rtl::TComponent* owner);
    ~TForm() override;

    // Runs OnCreate; CreateForm calls it once the window is built.
    void FireCreate();
    // Runs OnDestroy once (later calls do nothing).
    void FireDestroy();
    // Runs the destroy event, then frees the window now.
    void Free();
    // Frees the window at the next ProcessMessages (after the current event).
    void Release();

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle b) { borderStyle_ = b; }
    unsigned BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(unsigned icons) { borderIcons_ = icons; }
    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientSize(int width, int height) { SetWidth(width); SetHeight(height); }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu) { menu_ = menu; }

    // Showing.
    bool Showing() const { return Visible(); }
    bool Modal() const { return modal_; }
    bool Active() const { return active_; }
    void SetVisible(bool visible) override;
    // Shows the window (OnShow, then OnActivate and the first focus).
    void ShowForm();
    // Shows the window modally and returns its ModalResult when it closed.
    // Raises ENoResponder when no responder can play it, and rtl::Exception
    // when the responder left it open.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    // Setting a result on a modal window closes it (the close protocol may
    // refuse, which puts the result back to 0).
    void SetModalResult(int result);
    // Closes: CloseQuery, then OnClose with the action (Hide by default);
    // None keeps the window open, Free releases it. Returns true when closed.
    bool Close();
    void Hide() { SetVisible(false); }
    virtual bool CloseQuery();

    // Focus.
    TWinControl* ActiveControl() const { return activeControl_; }
    // Moves the focus (exit of the old control first; it may refuse or raise,
    // which keeps the focus there); nullptr clears it, which makes a data
    // edit write its text into its field.
    void SetActiveControl(TWinControl* control);
    // Every focusable control of the window in tab order.
    std::vector<TWinControl*> TabOrderList() const;
    // The next (or previous) control after current in tab order that can take
    // the focus (with its tab stop on when checkTabStop), wrapping; nullptr
    // when none.
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);
    void SelectFirst();
    bool CanFocus() const override { return false; }

    // Keys as the user presses them (see the header comment).
    void DispatchKey(TKey key, TShiftState shift = ssNone);
    // A typed character that no key code stands for ("ç", "%").
    void DispatchChar(char32_t ch);

    // Events.
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // Runs when the window is activated (shown, or back after a modal child).
    void Activate();

private:
    void Deactivate();
    bool CloseModal();
    void DeliverChar(TWinControl* target, char32_t ch);

    TFormBorderStyle borderStyle_ = TFormBorderStyle::Sizeable;
    unsigned borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = TPosition::Designed;
    bool keyPreview_ = false;
    TMainMenu* menu_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    int modalResult_ = 0;
    bool modal_ = false;
    bool active_ = false;
    bool destroyFired_ = false;
    bool inClose_ = false;
    TForm* previousActive_ = nullptr;
    friend class TWinControl;
    friend class TControl;
    void ControlRemoved(TControl* control);
};

// Creates a window and runs its create event:
//   auto* f = ui::CreateForm<TF_Grupo_Icms>(&app);
template <class T, class... Args>
T* CreateForm(rtl::TComponent* owner, Args&&... args) {
    T* form = new T(owner, std::forward<Args>(args)...);
    try {
        form->FireCreate();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

// Frees the windows released since the last call. The toolkit calls it after
// each user action and when a modal run ends; Application.ProcessMessages is
// this.
void ProcessMessages();

// The active window (the one shown or activated last and still showing).
TForm* ActiveForm();
// Every window that exists, in creation order.
std::vector<TForm*> Forms();

// Observers of every window that shows (the host saves its picture).
using FormShowObserver = std::function<void(TForm&)>;
// Returns an id for RemoveFormShowObserver.
int AddFormShowObserver(FormShowObserver observer);
void RemoveFormShowObserver(int id);

}  // namespace ui
