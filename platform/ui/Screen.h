// The screen: the mouse cursor the application shows and the system beep.
//
// Long actions show the hourglass and put the normal cursor back at the end,
// also on failure (ScopedCursor). The beep is counted so that a test can see
// that a refused key sounded it.
#pragma once

#include "platform/ui/Graphics.h"

namespace ui {

class TScreen {
public:
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }

private:
    TCursor cursor_ = TCursor::Default;
};

TScreen& Screen();

// Sets the screen's cursor and puts the previous one back when it ends.
class ScopedCursor {
public:
    explicit ScopedCursor(TCursor cursor = TCursor::HourGlass) : previous_(Screen().Cursor()) { Screen().SetCursor(cursor); }
    ~ScopedCursor() { Screen().SetCursor(previous_); }
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;

private:
    TCursor previous_;
};

// The system's default beep (MessageBeep(0)).
void Beep();
// Number of beeps since the process started.
int BeepCount();

}  // namespace ui
