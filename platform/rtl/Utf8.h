// UTF-8, taken apart and put together in one place. Every text inside the
// system is UTF-8; this is its one decoder and its one encoder, so that a
// window's caret, a report's line, a printer's column, a bank file's field
// and the server's case mapping all count the same characters in the same
// bytes.
//
// Decoding is strict: a character is well formed only in its shortest form,
// with each continuation byte in place, outside the surrogates and at most
// U+10FFFF. Malformed bytes are read one way everywhere: each byte that
// starts no well-formed character is a character of its own, and Decode
// and Next read it as U+FFFD (a caller that must keep such bytes, as the
// case mapping does, asks DecodeAt and sees the 0).
//
//   Decode("S\xC3\xA3o") == U"São"
//   Decode("\xE9" "ab") == U"\uFFFDab"      // "ab" does not continue E9
//   Decode("\xC0\xB1") == U"\uFFFD\uFFFD"   // an overlong "1"
//   Decode("\xED\xA0\x80") == U"\uFFFD\uFFFD\uFFFD"  // a surrogate
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The well-formed character that starts at byte `pos` of `text` (pos <
// text.size()): sets `code` and returns its length in bytes, 1 to 4.
// Returns 0, leaving `code` as it was, when the byte there starts none: a
// continuation byte on its own, C0, C1 or F5 to FF, a sequence cut short or
// broken by a byte that does not continue it, an overlong form, a surrogate
// or a value past U+10FFFF.
inline size_t DecodeAt(std::string_view text, size_t pos, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // The lead byte tells the length and the bounds of the second byte,
    // which are what shut out overlong forms, surrogates and values past
    // U+10FFFF (the Unicode standard's table of well-formed sequences).
    size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - pos < length) return 0;
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < low || second > high) return 0;
    char32_t value = lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        if (next < 0x80 || next > 0xBF) return 0;
        value = value << 6 | (next & 0x3Fu);
    }
    code = value;
    return length;
}

// The character at byte `pos` (pos < text.size()), with `pos` moved past
// it; a malformed byte gives kReplacement and moves `pos` past that byte
// alone.
inline char32_t Next(std::string_view text, size_t& pos) {
    char32_t code = kReplacement;
    const size_t length = DecodeAt(text, pos, code);
    pos += length == 0 ? 1 : length;
    return code;
}

// True when every byte is below 0x80, so each character is one byte: a
// caller that sees it may count and cut the text by bytes. One pass without
// a branch per byte, so the compiler can take many bytes at a time (a bank's
// return file is megabytes of ASCII).
inline bool IsAscii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// The code points of the text, each malformed byte as U+FFFD.
std::u32string Decode(std::string_view text);

// The number of characters, as Decode reads them.
int Length(std::string_view text);
// The byte offset of the character at `index` (0 and below: 0; past the
// last: the end).
size_t Offset(std::string_view text, int index);
// The characters [from, from + count) of the text.
std::string Sub(std::string_view text, int from, int count);
// The byte offset at which the character that holds byte `at` starts (at
// the end or past it: text.size()).
size_t CharStart(std::string_view text, size_t at);
// The byte offset at which the character that ends at byte `end` starts
// (0 for 0).
size_t PreviousCharStart(std::string_view text, size_t end);

// Writes the UTF-8 form of `code` at `out`, which has room for four bytes,
// and returns its length. What is no character (a surrogate, a value past
// U+10FFFF) is written as U+FFFD.
size_t EncodeInto(char32_t code, char* out);
// Appends the UTF-8 form of `code` (as EncodeInto).
void Append(std::string& out, char32_t code);
// The UTF-8 form of `code` (as EncodeInto).
std::string Encode(char32_t code);

}  // namespace rtl::utf8
