// ui::user: the user's hands. Tests and the host program's player drive
// windows only through these, as a person would: keys go to the window that
// has the focus, clicks land on visible, enabled controls, and whatever an
// event raises reaches the application's exception handling as it would from
// the message loop.
//
//   ui::user::Type(*form, "12,5");
//   ui::user::Press(*form, ui::VK_RETURN);
//   ui::user::Click(*form->B_Grava);
//
// Error routing: an exception from an event handler goes to the
// rtl::TApplication that owns the window (its OnException, else the default
// display); a window without an application above it lets the exception
// through to the caller. A click on a hidden or disabled control, or a key
// for a window that is not showing, is a scripting mistake: rtl::Exception.
// Released windows are freed after each action.
#pragma once

#include <functional>
#include <string_view>

#include "platform/ui/Control.h"
#include "platform/ui/Keys.h"

namespace ui {

class TForm;
class TMenuItem;

namespace user {

// A key (with modifiers) pressed on the window.
void Press(TForm& form, TKey key, TShiftState shift = ssNone);
// Types a text, character by character (each as its key where one exists).
void Type(TForm& form, std::string_view text);
// A left click on a control: a control that can take the focus takes it
// first (its exit and enter events run; a refused exit stops the click);
// speed buttons and labels never take it.
void Click(TControl& control);
void ClickAt(TControl& control, int x, int y);
void DblClick(TControl& control);
// Clicks a menu item (from its pop-up menu).
void ClickMenu(TMenuItem& item);
// Moves the focus into a control as a click into it would.
void Focus(TWinControl& control);

// Runs an action the way the message loop runs an event: exceptions go to the
// owning application's handler (see above), released windows are freed.
void RunEvent(rtl::TComponent* sender, const std::function<void()>& action);

}  // namespace user
}  // namespace ui
