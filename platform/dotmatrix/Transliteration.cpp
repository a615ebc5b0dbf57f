// Transliteration of texts to the printer's ASCII set.
#include "platform/dotmatrix/Transliteration.h"

namespace dotmatrix {

char PrintableByte(char32_t c) {
    if (c < 0x20 || c == 0x7F) return ' ';
    if (c < 0x7F) return static_cast<char>(c);
    switch (c) {
#define TRANSLITERATION(codePoint, printed) \
    case codePoint: return printed;
#include "platform/dotmatrix/Transliteration.def"
        default: return '?';
    }
}

}  // namespace dotmatrix
