// Colour resolution of the toolkit.
#include "platform/ui/Graphics.h"

namespace ui {

std::uint32_t ColorToRGB(TColor color) {
    auto bgr = [](std::uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
    std::uint32_t raw = static_cast<std::uint32_t>(color);
    if (!(raw & 0x80000000u)) return bgr(raw & 0xFFFFFF);
    // The classic desktop scheme, as 0xRRGGBB.
    switch (raw & 0xFF) {
        case 0: return 0xC8C8C8;   // scroll bar
        case 1: return 0x008080;   // desktop
        case 2: return 0x000080;   // active caption
        case 3: return 0x808080;   // inactive caption
        case 4: return 0xD4D0C8;   // menu
        case 5: return 0xFFFFFF;   // window
        case 6: return 0x000000;   // window frame
        case 7: return 0x000000;   // menu text
        case 8: return 0x000000;   // window text
        case 9: return 0xFFFFFF;   // caption text
        case 13: return 0x0A246A;  // highlight
        case 14: return 0xFFFFFF;  // highlight text
        case 15: return 0xD4D0C8;  // button face
        case 16: return 0x808080;  // button shadow
        case 17: return 0x808080;  // grey text
        case 18: return 0x000000;  // button text
        case 20: return 0xFFFFFF;  // button highlight
        case 24: return 0xFFFFE1;  // info background
        default: return 0xD4D0C8;
    }
}

}  // namespace ui
