// Text of the bank files: Windows-1252 on disk, UTF-8 inside the program.
//
// Remittance and return files are lines of fixed width in the Windows code
// page 1252; everything else in the system holds UTF-8. These conversions sit
// at the file's edge so the writers and readers only ever see UTF-8 lines.
//
//   Utf8ToWindows1252("Ação") == "A\xE7\xE3o"
//   Windows1252ToUtf8("A\xE7\xE3o") == "Ação"
//   DecodeReturnText(bytes)  // 1252, or the encoding of a byte-order mark
#pragma once

#include <string>
#include <string_view>

namespace boleto {

// Every byte becomes its character; the five bytes that the code page leaves
// undefined (81, 8D, 8F, 90, 9D) become the control characters of the same
// number, as Windows converts them. Never fails.
std::string Windows1252ToUtf8(std::string_view bytes);

// Characters outside the code page, and broken UTF-8 sequences, become "?"
// (the code page's default character). Never fails.
std::string Utf8ToWindows1252(std::string_view text);
// The same, appended to `out`.
void AppendWindows1252(std::string& out, std::string_view text);

// Text of a return file as UTF-8: a file that starts with a byte-order mark
// (UTF-8, UTF-16 LE or BE) is read in that encoding, any other in 1252.
// Broken sequences become U+FFFD. Never fails.
std::string DecodeReturnText(std::string_view bytes);

// The character at byte `pos` of a UTF-8 text as its code point, with `pos`
// moved past it. A byte that starts no well-formed character (a continuation
// byte on its own, a sequence cut short, an overlong form, a surrogate, a
// value past U+10FFFF) gives U+FFFD and moves `pos` past that byte alone, so
// each such byte is one character of its own. The one decoder of the files'
// texts and of the fields fitted into them: what a return's text counts as
// broken, a remittance's field counts as broken too.
//   "\xC3\xA7" gives U+00E7 (pos + 2); "\xC0\xB1", an overlong "1", gives
//   U+FFFD (pos + 1), and then U+FFFD again for the lone "\xB1".
inline char32_t NextUtf8(std::string_view text, size_t& pos) {
    constexpr char32_t kBroken = 0xFFFD;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // C0 and C1 only ever start overlong forms, F5 to FF values past the
    // last plane.
    const size_t extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
    if (extra == 0 || pos + extra >= text.size()) {
        ++pos;
        return kBroken;
    }
    char32_t cp = lead & (0x3Fu >> extra);
    for (size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kBroken;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    constexpr char32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++pos;
        return kBroken;
    }
    pos += extra + 1;
    return cp;
}

// True when every byte is below 0x80, so each character is one byte. Inline:
// the record writers ask it of every short field. One pass without a branch
// per byte, so the compiler can take many bytes at a time: a return file is
// megabytes of ASCII.
inline bool IsAscii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace boleto
