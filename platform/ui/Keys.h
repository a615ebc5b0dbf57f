// Key codes, shift states and menu shortcuts of the window toolkit.
//
// Keys travel as the class library's virtual-key codes (VK_RETURN 13, VK_F3
// 114...); a typed character travels separately as a char32_t. A shortcut packs
// a key code with modifier bits, as the class library writes it:
//   ShortCut(VK_DELETE, ssCtrl) == 0x402E   ("Ctrl+Del")
#pragma once

#include <cstdint>
#include <string>

namespace ui {

using TKey = std::uint16_t;

constexpr TKey VK_BACK = 8;
constexpr TKey VK_TAB = 9;
constexpr TKey VK_RETURN = 13;
constexpr TKey VK_SHIFT = 16;
constexpr TKey VK_CONTROL = 17;
constexpr TKey VK_MENU = 18;  // Alt
constexpr TKey VK_ESCAPE = 27;
constexpr TKey VK_SPACE = 32;
constexpr TKey VK_PRIOR = 33;
constexpr TKey VK_NEXT = 34;
constexpr TKey VK_END = 35;
constexpr TKey VK_HOME = 36;
constexpr TKey VK_LEFT = 37;
constexpr TKey VK_UP = 38;
constexpr TKey VK_RIGHT = 39;
constexpr TKey VK_DOWN = 40;
constexpr TKey VK_INSERT = 45;
constexpr TKey VK_DELETE = 46;
constexpr TKey VK_F1 = 112;
constexpr TKey VK_F2 = 113;
constexpr TKey VK_F3 = 114;
constexpr TKey VK_F4 = 115;
constexpr TKey VK_F5 = 116;
constexpr TKey VK_F12 = 123;

// Modifier keys held with a key.
enum TShiftState : std::uint8_t { ssNone = 0, ssShift = 1, ssAlt = 2, ssCtrl = 4 };
constexpr TShiftState operator|(TShiftState a, TShiftState b) {
    return static_cast<TShiftState>(static_cast<int>(a) | static_cast<int>(b));
}

using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

constexpr TShortCut ShortCut(TKey key, TShiftState shift = ssNone) {
    return static_cast<TShortCut>(key | ((shift & ssShift) ? scShift : 0) | ((shift & ssCtrl) ? scCtrl : 0) |
                                  ((shift & ssAlt) ? scAlt : 0));
}

// "Ctrl+Del", "Alt+Enter", "Esc", "F3", "Ins", "Ctrl+S".
std::string ShortCutToText(TShortCut shortCut);

// Control characters a key produces.
constexpr char32_t kCtrlC = 3;
constexpr char32_t kCtrlV = 22;
constexpr char32_t kCtrlX = 24;
constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr char32_t kEscape = 27;

// The character a key with modifiers types, 0 when it types none
// (function keys, arrows, Ins, Del, Alt combinations).
char32_t CharOfKey(TKey key, TShiftState shift);

}  // namespace ui
