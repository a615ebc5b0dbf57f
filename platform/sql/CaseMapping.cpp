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

void Encode(uint32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

enum class Fold { Upper, Lower, Keep };

uint32_t FoldOne(uint32_t c, Fold fold, locale_t locale) {
    if (fold == Fold::Keep) return c;
    if (c < 0x80 || !locale) {
        if (fold == Fold::Upper && c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if (fold == Fold::Lower && c >= 'A' && c <= 'Z') return c - 'A' + 'a';
        return c;
    }
    const wint_t folded = fold == Fold::Upper ? towupper_l(static_cast<wint_t>(c), locale)
                                              : towlower_l(static_cast<wint_t>(c), locale);
    return static_cast<uint32_t>(folded);
}

bool IsWordCharacter(uint32_t c, locale_t locale) {
    if (c < 0x80 || !locale)
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return iswalnum_l(static_cast<wint_t>(c), locale) != 0;
}

// Each character folded as `choose(it is a word character, the one before was)` says.
template <typename Choose>
std::string Map(std::string_view text, Choose choose) {
    const locale_t locale = Utf8Locale();
    std::string out;
    out.reserve(text.size());
    bool inWord = false;
    for (size_t at = 0; at < text.size();) {
        size_t size = 1;
        const uint32_t c = Decode(text, at, size);
        if (c == kNoCharacter) {
            out += text[at];
            inWord = false;
        } else {
            const bool word = IsWordCharacter(c, locale);
            Encode(FoldOne(c, choose(word, inWord), locale), out);
            inWord = word;
        }
        at += size;
    }
    return out;
}

}  // namespace

std::string UpperText(std::string_view text) {
    return Map(text, [](bool, bool) { return Fold::Upper; });
}

std::string LowerText(std::string_view text) {
    return Map(text, [](bool, bool) { return Fold::Lower; });
}

std::string InitCapText(std::string_view text) {
    return Map(text, [](bool word, bool inWord) { return !word ? Fold::Keep : inWord ? Fold::Lower : Fold::Upper; });
}

}  // namespace sql
