// UTF-8 helpers of the toolkit.
#include "platform/ui/Utf8.h"

namespace ui::utf8 {

namespace {
// Continuation bytes have the form 10xxxxxx: 0xA7 & 0xC0 == 0x80.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Counts lead bytes only. "ç1" (C3 A7 31) has length 2, and a stray continuation byte adds
// nothing.
int Length(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Returns the position of the index-th lead byte. Index 0 or less gives 0, and an index at or past
// the count gives the end. In "ç1", index 1 gives 2.
size_t Offset(std::string_view text, int index) {
    if (index <= 0) return 0;
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
            if (n == index) return i;
            ++n;
        }
    }
    return text.size();
}

// Both ends go through Offset, so positions past the text clamp to its end.
std::string Sub(std::string_view text, int from, int count) {
    size_t a = Offset(text, from);
    size_t b = Offset(text, from + count);
    return std::string(text.substr(a, b - a));
}

// The byte count is chosen by range. U+00E7 takes two bytes: 0xC0|(0xE7>>6) = 0xC3, then
// 0x80|(0xE7&0x3F) = 0xA7.
std::string Encode(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // A plain byte, or a lead byte whose sequence would run past the text, is kept as its own
        // byte value.
        if (extra == 0 || i + extra >= text.size()) {
            out += static_cast<char32_t>(c);
            ++i;
            continue;
        }
        // Masks off the lead byte's marker bits, then shifts in six bits per continuation byte: C3
        // A7 gives 0x03<<6 | 0x27 = 0xE7.
        char32_t cp = c & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
        for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += cp;
        i += extra + 1;
    }
    return out;
}

}  // namespace ui::utf8
