// Text fitting, zero trimming and edit masks. Texts are UTF-8, but positions
// and lengths count UTF-16 code units, as the bank layouts were drawn up: a
// character outside the Basic Multilingual Plane takes two positions. Every
// character AjustaCampo keeps is ASCII.
#include "boleto/FieldText.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "platform/rtl/Utf8.h"

namespace boleto {

namespace {

constexpr bool IsAsciiLetterOrDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsKeptSign(char32_t c) {
    switch (c) {
        case '`': case '~': case '\'': case '"': case '!': case '@': case '#': case '$':
        case '%': case '^': case '&': case '*': case '(': case ')': case '_': case '-':
        case '+': case '=': case '|': case '/': case '\\': case '{': case '}': case '[':
        case ']': case ':': case ';': case ',': case '.': case '<': case '>':
            return true;
        default:
            return false;
    }
}

// Upper-casing by Unicode's simple case mappings, as far as it matters here:
// of all lower-case letters only these map to a character that the fitting
// keeps (an ASCII letter or an accented capital of Latin-1). Among them are
// the dotless i and the long s, which become I and S; every other letter is
// blanked whether upper-cased or not.
constexpr char32_t ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0x131) return 'I';  // ı LATIN SMALL LETTER DOTLESS I
    if (c == 0x17F) return 'S';  // ſ LATIN SMALL LETTER LONG S
    return c;
}

// UTF-16 code units of a character.
size_t Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }

// The ASCII character a character of the upper-cased text becomes.
constexpr char Plain(char32_t c) {
    if (c == ' ' || IsAsciiLetterOrDigit(c) || IsKeptSign(c)) return static_cast<char>(c);
    if (c >= 0xC0 && c <= 0xC4) return 'A';
    if (c == 0xC7) return 'C';
    if (c >= 0xC8 && c <= 0xCB) return 'E';
    if (c >= 0xCC && c <= 0xCF) return 'I';
    if (c == 0xD1) return 'N';
    if (c >= 0xD2 && c <= 0xD6) return 'O';
    if (c >= 0xD9 && c <= 0xDC) return 'U';
    return ' ';
}

// What each ASCII byte becomes, looked up rather than worked out: nearly
// every field of a bar code is plain ASCII.
constexpr std::array<char, 128> MakeAsciiPlain() {
    std::array<char, 128> table{};
    for (char32_t c = 0; c < 128; ++c) table[c] = Plain(ToUpper(c));
    return table;
}
constexpr std::array<char, 128> kAsciiPlain = MakeAsciiPlain();

// Positions of the fitted text before cutting or filling: one per character,
// two for a character outside the BMP.
template <class Emit>
void PlainCharacters(std::string_view text, Emit&& emit) {
    // Fields are almost always plain ASCII: those skip the decoding.
    if (rtl::utf8::IsAscii(text)) {
        for (char c : text) emit(Plain(ToUpper(static_cast<unsigned char>(c))));
        return;
    }
    // A character outside the BMP is two positions, both blanked.
    for (size_t at = 0; at < text.size();) {
        char32_t c = rtl::utf8::Next(text, at);
        if (Units(c) == 2) { emit(' '); emit(' '); }
        else emit(Plain(ToUpper(c)));
    }
}

size_t CountPlain(std::string_view text) {
    if (rtl::utf8::IsAscii(text)) return text.size();
    size_t count = 0;
    for (size_t at = 0; at < text.size();) count += Units(rtl::utf8::Next(text, at));
    return count;
}

}  // namespace

void AjustaCampoGeralEm(char* out, std::string_view text, int width, bool leftAligned, char fill) {
    if (width <= 0) return;
    const auto w = static_cast<size_t>(width);
    if (!IsAsciiLetterOrDigit(static_cast<unsigned char>(fill))) fill = ' ';
    if (fill >= 'a' && fill <= 'z') fill = static_cast<char>(fill - 32);

    // Trimming drops blanks and control characters (anything up to the blank)
    // at both ends; all of them are single bytes.
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    text = text.substr(begin, end - begin);

    // Left-aligned keeps the first w positions and fills after them;
    // right-aligned keeps the last w and fills before them.
    if (rtl::utf8::IsAscii(text)) {
        const size_t n = text.size();
        const char* from = text.data();
        if (n >= w) {
            if (!leftAligned) from += n - w;
            for (size_t i = 0; i < w; ++i) out[i] = kAsciiPlain[static_cast<unsigned char>(from[i])];
            return;
        }
        char* at = out;
        if (!leftAligned) at = std::fill_n(at, w - n, fill);
        for (size_t i = 0; i < n; ++i) *at++ = kAsciiPlain[static_cast<unsigned char>(from[i])];
        if (leftAligned) std::fill_n(at, w - n, fill);
        return;
    }
    size_t skip = 0, written = 0;
    if (leftAligned) {
        // The first w positions need no count of the whole text.
        for (size_t at = 0; at < text.size() && written < w;) {
            // Most of a name with accents is still ASCII.
            auto byte = static_cast<unsigned char>(text[at]);
            if (byte < 0x80) {
                out[written++] = kAsciiPlain[byte];
                ++at;
                continue;
            }
            char32_t c = rtl::utf8::Next(text, at);
            if (Units(c) == 2) {
                out[written++] = ' ';
                if (written < w) out[written++] = ' ';
            } else {
                out[written++] = Plain(ToUpper(c));
            }
        }
        std::fill(out + written, out + w, fill);
        return;
    }
    const size_t count = CountPlain(text);
    if (count > w) skip = count - w;
    else for (; written < w - count; ++written) out[written] = fill;
    PlainCharacters(text, [&](char c) {
        if (skip > 0) { --skip; return; }
        if (written < w) out[written++] = c;
    });
    while (written < w) out[written++] = fill;
}

std::string AjustaCampo(std::string_view text, int width, bool leftAligned, char fill) {
    if (width <= 0) return {};
    std::string fitted(static_cast<size_t>(width), ' ');
    AjustaCampoEm(fitted.data(), text, width, leftAligned, fill);
    return fitted;
}

std::ostream& operator<<(std::ostream& out, const TextoCurto& text) { return out << text.view(); }

char* TextoFixo::ReserveSpilled(size_t count) {
    if (!spilled_) {
        spill_.assign(data_, size_);
        spilled_ = true;
    }
    size_t at = spill_.size();
    spill_.resize(at + count);
    return spill_.data() + at;
}

std::string RemoveZerosEsquerda(std::string_view text) { return std::string(SemZerosEsquerda(text)); }

std::string_view SemZerosEsquerda(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '-' || (c >= '1' && c <= '9')) return text.substr(i);
    }
    return {};
}

std::string FormataMascara(std::string_view mask, std::string_view value) {
    std::string_view pattern = mask.substr(0, mask.find(';'));
    bool fromRight = !pattern.empty() && pattern.front() == '!';
    if (fromRight) pattern.remove_prefix(1);

    struct Element { bool slot; char literal; };
    std::vector<Element> elements;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) elements.push_back({false, pattern[++i]});
        else if (c == '0' || c == '#') elements.push_back({true, 0});
        else elements.push_back({false, c});
    }

    std::string result(value);
    if (!fromRight) {
        size_t p = 0;  // 0-based insertion point
        for (const Element& e : elements) {
            if (e.slot) {
                if (p >= result.size()) result.push_back(' ');
            } else {
                result.insert(p, 1, e.literal);
            }
            ++p;
        }
        return result;
    }
    // From the right: p is the count of value characters still to the left.
    size_t p = result.size();
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        if (!e->slot) result.insert(p, 1, e->literal);
        else if (p == 0) result.insert(0, 1, ' ');
        else --p;
    }
    return result;
}

std::string Copy(std::string_view text, int index, int count) {
    if (index < 1) index = 1;
    if (count <= 0) return {};
    // The code units first..last (exclusive), 0-based.
    const size_t first = static_cast<size_t>(index) - 1, last = first + static_cast<size_t>(count);
    // Plain ASCII, nearly every field: one position per byte.
    if (rtl::utf8::IsAscii(text)) return first < text.size() ? std::string(text.substr(first, last - first)) : std::string();
    std::string out;
    size_t unit = 0;
    for (size_t at = 0; at < text.size() && unit < last;) {
        size_t start = at;
        size_t units = Units(rtl::utf8::Next(text, at));
        if (unit >= first && unit + units <= last) out.append(text, start, at - start);
        else if (unit + units > first) out += "\xEF\xBF\xBD";  // half of a surrogate pair
        unit += units;
    }
    return out;
}

int Tamanho(std::string_view text) {
    // Plain ASCII, nearly every field: one position per byte.
    size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    if (ascii == text.size()) return static_cast<int>(ascii);
    int count = 0;
    for (size_t at = 0; at < text.size();) count += static_cast<int>(Units(rtl::utf8::Next(text, at)));
    return count;
}

}  // namespace boleto
