// The user's hands: keys, clicks and menu picks with the message loop's
// exception routing.
#include "platform/ui/User.h"

#include "platform/rtl/Application.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace ui::user {

namespace {

// Follows the Owner chain upward from the component and returns the first rtl::TApplication on it.
// Returns nullptr when no owner is one, and RunEvent then lets exceptions through to its caller.
rtl::TApplication* ApplicationOf(rtl::TComponent* component) {
    for (rtl::TComponent* c = component; c; c = c->Owner())
        if (auto* app = dynamic_cast<rtl::TApplication*>(c)) return app;
    return nullptr;
}

void CheckReachable(const TControl& control) {
    if (!control.IsEffectivelyVisible())
        throw rtl::Exception("The user cannot reach hidden control " + control.Name());
    if (!control.IsEffectivelyEnabled())
        throw rtl::Exception("The user cannot click disabled control " + control.Name());
}

void CheckShowing(const TForm& form) {
    if (!form.Showing()) throw rtl::Exception("Window " + form.Name() + " is not showing");
}

// Lowercase letters map to the uppercase key code with no shift, and uppercase letters to the same
// code with ssShift: 'b' and 'B' both give key 'B'. Digits and space have keys. Anything else
// returns 0, so Type sends ',' or 'ç' through DispatchChar instead.
TKey KeyOfChar(char32_t ch, TShiftState& shift) {
    shift = ssNone;
    if (ch >= 'a' && ch <= 'z') return static_cast<TKey>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') {
        shift = ssShift;
        return static_cast<TKey>(ch);
    }
    if (ch >= '0' && ch <= '9') return static_cast<TKey>(ch);
    if (ch == ' ') return VK_SPACE;
    return 0;
}

}  // namespace

// The application is looked up before the action runs. When there is one, the exception is handed
// to it and stops here. Messages are processed on every path, including before a rethrow, so
// released windows are freed even when the action failed.
void RunEvent(rtl::TComponent* sender, const std::function<void()>& action) {
    rtl::TApplication* app = ApplicationOf(sender);
    try {
        action();
    } catch (...) {
        if (!app) {
            ProcessMessages();
            throw;
        }
        app->HandleCurrentException(sender);
    }
    ProcessMessages();
}

void Press(TForm& form, TKey key, TShiftState shift) {
    CheckShowing(form);
    RunEvent(&form, [&] { form.DispatchKey(key, shift); });
}

// Each character runs as its own event. When an application owns the form, a handler's exception
// on one character is handled there and typing goes on with the next character.
void Type(TForm& form, std::string_view text) {
    CheckShowing(form);
    for (char32_t ch : rtl::utf8::Decode(text)) {
        TShiftState shift = ssNone;
        TKey key = KeyOfChar(ch, shift);
        RunEvent(&form, [&] {
            if (key) form.DispatchKey(key, shift);
            else form.DispatchChar(ch);
        });
    }
}

// The reachability check runs outside RunEvent, so a scripting mistake reaches the caller rather
// than the application's handler.
void ClickAt(TControl& control, int x, int y) {
    CheckReachable(control);
    RunEvent(&control, [&] {
        // Only windowed controls that can take the focus move it; other controls get the click
        // directly.
        if (auto* win = dynamic_cast<TWinControl*>(&control); win && win->CanFocus()) {
            TForm* form = win->ParentForm();
            if (form && form->ActiveControl() != win) {
                form->SetActiveControl(win);
                // The focus change can be refused by the old control's exit handling; the click is
                // then dropped.
                if (form->ActiveControl() != win) return;  // the old control kept the focus
            }
        }
        control.MouseClick(x, y);
    });
}

// The centre is found by integer division: width 75 and height 21 click at (37, 10).
void Click(TControl& control) { ClickAt(control, control.Width() / 2, control.Height() / 2); }

void DblClick(TControl& control) {
    CheckReachable(control);
    RunEvent(&control, [&] { control.DblClick(); });
}

// Only the item's own Visible and Enabled flags are checked, before the click.
void ClickMenu(TMenuItem& item) {
    if (!item.Visible() || !item.Enabled())
        throw rtl::Exception("The user cannot pick disabled or hidden menu item " + item.Name());
    RunEvent(&item, [&] { item.Click(); });
}

void Focus(TWinControl& control) {
    CheckReachable(control);
    RunEvent(&control, [&] {
        TForm* form = control.ParentForm();
        // This is raised inside RunEvent, so it goes to the owning application's handler when one
        // exists.
        if (!form) throw rtl::Exception("Control " + control.Name() + " is on no window");
        form->SetActiveControl(&control);
    });
}

}  // namespace ui::user
