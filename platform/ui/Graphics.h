// Colours, fonts and cursors of the window toolkit.
//
// Colours keep the class library's encoding, because the windows compare and
// store them: an RGB colour is 0x00BBGGRR (clRed == 0x0000FF), a system colour
// has the high bit set and names a slot of the desktop scheme (clBtnFace,
// clWindow, clMenu...). ColorToRGB resolves a system colour with the classic
// desktop scheme, which is what the drawings use.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

using TColor = std::int32_t;

constexpr TColor SystemColor(int slot) { return static_cast<TColor>(0x80000000u | static_cast<unsigned>(slot)); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor clInfoBk = SystemColor(24);

// 0x00RRGGBB for drawing (system colours from the classic scheme).
std::uint32_t ColorToRGB(TColor color);

struct TFont {
    std::string name = "MS Sans Serif";
    int size = 8;  // points
    TColor color = clWindowText;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TFont&) const = default;
};

enum class TCursor { Default, Arrow, HourGlass, HandPoint, IBeam };

enum class TAlign { None, Top, Bottom, Left, Right, Client };
enum class TAlignment { LeftJustify, RightJustify, Center };

}  // namespace ui
