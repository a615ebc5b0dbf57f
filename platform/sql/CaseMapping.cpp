// The server's case mapping: one pass over the characters of the text.
#include "platform/sql/CaseMapping.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

#include "platform/rtl/Utf8.h"

namespace sql {

namespace {

// The C library's UTF-8 locale for character classes and case, loaded once.
// Debian always has C.UTF-8; without it only A-Z and a-z would fold.
locale_t Utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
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
        char32_t c = 0;
        const size_t size = rtl::utf8::DecodeAt(text, at, c);
        if (used + 4 > out.size()) out.resize(out.size() * 2);
        if (size == 0) {
            // A malformed byte is kept as it is: folding case changes no
            // byte it does not understand.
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
            used += rtl::utf8::EncodeInto(c, out.data() + used);
        }
        at += size == 0 ? 1 : size;
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string UpperText(std::string_view text) { return Map(text, Fold::Upper); }
std::string LowerText(std::string_view text) { return Map(text, Fold::Lower); }
std::string InitCapText(std::string_view text) { return Map(text, Fold::InitCap); }

}  // namespace sql
