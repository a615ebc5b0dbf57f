// The screen, the beep and the clipboard.
#include "platform/ui/Screen.h"

#include "platform/ui/Clipboard.h"
#include "platform/rtl/LibraryLifetime.h"

namespace ui {

namespace {
int beeps = 0;
}  // namespace

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

void Beep() { ++beeps; }
int BeepCount() { return beeps; }

TClipboard& Clipboard() {
    static rtl::LibraryLifetime<TClipboard> clipboard;
    return *clipboard;
}

}  // namespace ui
