// The server's case mapping: one pass over the characters of the text.
#include "platform/sql/CaseMapping.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace sql {

namespace {

// The C library's UTF-8 locale for character classes and case, loaded once.
// Debian always has C.UTF-8; without it only A-Z and a-z would fold.
locale_t Utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

constexpr uint32_t kNoCharacter = 0xFFFFFFFF;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character that begins at `at`, strictly: no overlong forms, no
// surrogates, nothing past U+10FFFF. Sets `size` to its bytes; kNoCharacter
// (size 1) for a byte that begins none.
uint32_t Decode(std::string_view text, size_t at, size_t& size) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    size = 1;
    if (lead < 0x80) return lead;
    size_t length = 0;
    uint32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kNoCharacter;
    }
    if (at + length > text.size() || byte(1) < low || byte(1) > high) return kNoCharacter;
    for (size_t k = 1; k < length; ++k) {
        if (!IsContinuation(byte(k))) return kNoCharacter;
        c = c << 6 | (byte(k) & 0x3F);
    }
    size = length;
    return c;
}

// Writes the character at `out` (room for four bytes); returns its bytes.
size_t Encode(uint32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | c >> 18);
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

enum class Fold { Upper, Lower, InitCap };

bool IsAsciiWord(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
unsigned char AsciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c; }
unsigned char AsciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

uint32_t Upper(uint32_t c, locale_t locale) {
    return locale ? static_cast<uint32_t>(towupper_l(static_cast<wint_t>(c), locale)) : c;
}
uint32_t Lower(uint32_t c, locale_t locale) {
    return locale ? static_cast<uint32_t>(towlower_l(static_cast<wint_t>(c), locale)) : c;
}

// Each character folded: all up, all down, or (InitCap) up at the start of
// a word and down inside one, with what stands between words kept. One pass;
// the text grows by half at most (a two-byte letter whose capital takes
// three), and the buffer grows past that if it must.
std::string Map(std::string_view text, Fold fold) {
    const locale_t locale = Utf8Locale();
    std::string out(text.size() + text.size() / 2 + 4, '\0');
    size_t used = 0;
    bool inWord = false;
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            unsigned char c = byte;
            if (fold == Fold::Upper) {
                c = AsciiUpper(byte);
            } else if (fold == Fold::Lower) {
                c = AsciiLower(byte);
            } else {
                const bool word = IsAsciiWord(byte);
                if (word) c = inWord ? AsciiLower(byte) : AsciiUpper(byte);
                inWord = word;
            }
            out[used++] = static_cast<char>(c);
            ++at;
            continue;
        }
        size_t size = 1;
        uint32_t c = Decode(text, at, size);
        if (used + 4 > out.size()) out.resize(out.size() * 2);
        if (c == kNoCharacter) {
            out[used++] = text[at];
            inWord = false;
        } else {
            if (fold == Fold::Upper) {
                c = Upper(c, locale);
            } else if (fold == Fold::Lower) {
                c = Lower(c, locale);
            } else {
                const bool word = locale && iswalnum_l(static_cast<wint_t>(c), locale) != 0;
                if (word) c = inWord ? Lower(c, locale) : Upper(c, locale);
                inWord = word;
            }
            used += Encode(c, out.data() + used);
        }
        at += size;
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string UpperText(std::string_view text) { return Map(text, Fold::Upper); }
std::string LowerText(std::string_view text) { return Map(text, Fold::Lower); }
std::string InitCapText(std::string_view text) { return Map(text, Fold::InitCap); }

}  // namespace sql
