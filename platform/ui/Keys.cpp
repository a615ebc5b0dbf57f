// Shortcut texts and the characters keys type.
#include "platform/ui/Keys.h"

namespace ui {

// Modifier prefixes always come in the order Shift, Ctrl, Alt, ahead of the key's name; for
// example ShortCut(VK_DELETE, ssCtrl) == 0x402E gives "Ctrl+" and then key 46, which reads "Del".
std::string ShortCutToText(TShortCut shortCut) {
    std::string text;
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scAlt) text += "Alt+";
    // Masking with 0x1FFF drops the three modifier bits (0x2000, 0x4000, 0x8000) and leaves only
    // the key code.
    TKey key = shortCut & 0x1FFF;
    switch (key) {
        case VK_BACK: return text + "BkSp";
        case VK_TAB: return text + "Tab";
        case VK_RETURN: return text + "Enter";
        case VK_ESCAPE: return text + "Esc";
        case VK_SPACE: return text + "Space";
        case VK_PRIOR: return text + "PgUp";
        case VK_NEXT: return text + "PgDn";
        case VK_END: return text + "End";
        case VK_HOME: return text + "Home";
        case VK_LEFT: return text + "Left";
        case VK_UP: return text + "Up";
        case VK_RIGHT: return text + "Right";
        case VK_DOWN: return text + "Down";
        case VK_INSERT: return text + "Ins";
        case VK_DELETE: return text + "Del";
        default: break;
    }
    // This covers F1 to F24, so key 114 gives "F" + (114 - 112 + 1) = "F3".
    if (key >= VK_F1 && key <= VK_F1 + 23) return text + "F" + std::to_string(key - VK_F1 + 1);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return text + static_cast<char>(key);
    // Any other key reads as '#' and its decimal code, so key 190 gives "#190".
    return text + "#" + std::to_string(key);
}

// Alt is checked before Ctrl, so Alt+Ctrl+C types nothing. With Ctrl, a letter types its control
// character A=1 to Z=26, so Ctrl+C gives 3 (kCtrlC).
char32_t CharOfKey(TKey key, TShiftState shift) {
    bool ctrl = shift & ssCtrl;
    if (shift & ssAlt) return 0;
    if (ctrl) {
        if (key >= 'A' && key <= 'Z') return static_cast<char32_t>(key - 'A' + 1);
        return 0;
    }
    if (key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB) return key;
    if (key == VK_SPACE) return U' ';
    if (key >= '0' && key <= '9') return key;
    // Letter keys arrive as upper-case codes, and without Shift they are lowered ('A' becomes
    // 'a'). Shift does not change digits.
    if (key >= 'A' && key <= 'Z') return (shift & ssShift) ? key : static_cast<char32_t>(key - 'A' + 'a');
    return 0;
}

}  // namespace ui
