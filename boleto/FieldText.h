// Text fitting for bank files and bar codes, zero trimming and edit masks.
//
// Bank files and bar codes are fixed-width fields of plain ASCII capitals.
// AjustaCampo turns any text (accents, lower case, stray signs) into exactly
// that; the other two helpers shape numbers for reports and slips.
//
//   AjustaCampo("ação", 6, true, '*') == "ACAO  "     AjustaCampo("7", 3, false, '0') == "007"
//   RemoveZerosEsquerda("000123") == "123"
//   FormataMascara("00000-000;0; ", "12345678") == "12345-678"
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace boleto {

// The text upper-cased (Unicode rules: "ı" and "ſ" give "I" and "S"),
// trimmed, with every character outside ASCII letters, digits, the blank and
// the common signs replaced in place (accented capitals by their plain
// letter, anything else by a blank; a character outside the BMP is two
// positions and gives two blanks; each byte of broken UTF-8, as rtl::utf8::Next
// judges it, is one position and one blank, so an overlong "1" is no digit
// and an overlong "/" no sign), then cut or filled to exactly `width`
// positions: left-aligned keeps the first ones and fills on the right,
// right-aligned keeps the last ones and fills on the left. A fill that is not
// an ASCII letter or digit becomes a blank. Never fails.
std::string AjustaCampo(std::string_view text, int width, bool leftAligned, char fill);

namespace detail {
// True when the sizeof(Word) characters at `at` are all digits: each byte is
// one when its high nibble is 3 and adding 6 to it carries nothing into that
// nibble ('0' to '9' are 0x30 to 0x39); no carry crosses into the next byte.
template <class Word>
bool DigitosEmPalavra(const char* at) {
    constexpr auto kHigh = static_cast<Word>(0xF0F0F0F0F0F0F0F0), kThrees = static_cast<Word>(0x3030303030303030),
                   kSixes = static_cast<Word>(0x0606060606060606);
    Word word;
    std::memcpy(&word, at, sizeof word);
    return (word & kHigh) == kThrees && (static_cast<Word>(word + kSixes) & kHigh) == kThrees;
}
}  // namespace detail

// True when every character is a digit 0 to 9 (and for the empty text).
// Every bar code and bank file asks it of each field, so it reads eight
// characters at a time, and a short text as two overlapping halves.
inline bool SoDigitos(std::string_view text) {
    const char* at = text.data();
    const size_t n = text.size();
    if (n >= 8) {
        for (size_t i = 0; i + 8 <= n; i += 8)
            if (!detail::DigitosEmPalavra<std::uint64_t>(at + i)) return false;
        return n % 8 == 0 || detail::DigitosEmPalavra<std::uint64_t>(at + n - 8);
    }
    if (n >= 4) return detail::DigitosEmPalavra<std::uint32_t>(at) && detail::DigitosEmPalavra<std::uint32_t>(at + n - 4);
    if (n >= 2) return detail::DigitosEmPalavra<std::uint16_t>(at) && detail::DigitosEmPalavra<std::uint16_t>(at + n - 2);
    return n == 0 || static_cast<unsigned char>(at[0] - '0') <= 9;
}

// AjustaCampoEm without its shortcut for digits: the whole rule, for any text.
void AjustaCampoGeralEm(char* out, std::string_view text, int width, bool leftAligned, char fill);

// AjustaCampo written into `out`, which takes exactly `width` characters
// (none when width <= 0): the same text without one of its own.
inline void AjustaCampoEm(char* out, std::string_view text, int width, bool leftAligned, char fill) {
    // Nearly every field of a bar code or a bank file is a few digits with a
    // zero or blank fill: nothing to trim or map, only a copy into place,
    // short enough to be done here rather than through a call.
    if (width <= 0 || (fill != '0' && fill != ' ') || !SoDigitos(text)) {
        AjustaCampoGeralEm(out, text, width, leftAligned, fill);
        return;
    }
    const auto w = static_cast<size_t>(width);
    const size_t n = text.size();
    const size_t kept = n < w ? n : w;
    const char* from = text.data() + (leftAligned || n <= w ? 0 : n - w);
    char* to = out + (leftAligned ? 0 : w - kept);
    for (size_t i = 0; i < kept; ++i) to[i] = from[i];
    char* fillAt = leftAligned ? out + kept : out;
    for (size_t i = 0; i < w - kept; ++i) fillAt[i] = fill;
}

// AjustaCampo right-aligned with zeros: the form most bank fields take.
inline std::string Zeros(std::string_view text, int width) { return AjustaCampo(text, width, false, '0'); }

// The text from its first hyphen or digit 1-9 on; empty when there is none.
std::string RemoveZerosEsquerda(std::string_view text);
// The same part of the text, as a view into it.
std::string_view SemZerosEsquerda(std::string_view text);

// A short text built in place, for the fields a bar code is made of (a free
// field of 25 digits, the digits a check digit is taken over), so that
// building one takes no memory of its own. Up to kCapacity characters are
// held inside; a longer text (a field copied unfitted from an odd title)
// moves to the heap and is kept whole.
//
//   TextoFixo f;  f.Z("57", 4).Z("109", 3) += '0';   f.view() == "00571090"
class TextoFixo {
public:
    static constexpr size_t kCapacity = 64;

    // Fitted with AjustaCampo: zeros on the left, blanks on the left, blanks
    // on the right (the bank rules' Z, RightBlank and Left).
    TextoFixo& Z(std::string_view text, int width) { return Ajusta(text, width, false, '0'); }
    TextoFixo& RightBlank(std::string_view text, int width) { return Ajusta(text, width, false, ' '); }
    TextoFixo& Left(std::string_view text, int width) { return Ajusta(text, width, true, ' '); }
    TextoFixo& Ajusta(std::string_view text, int width, bool leftAligned, char fill) {
        if (width > 0) AjustaCampoEm(Reserve(static_cast<size_t>(width)), text, width, leftAligned, fill);
        return *this;
    }

    TextoFixo& operator+=(std::string_view text) {
        if (!text.empty()) text.copy(Reserve(text.size()), text.size());
        return *this;
    }
    TextoFixo& operator+=(char c) {
        *Reserve(1) = c;
        return *this;
    }
    // Drops the characters from position `size` on.
    TextoFixo& Truncar(size_t size) {
        if (spilled_) spill_.resize(std::min(size, spill_.size()));
        else if (size < size_) size_ = size;
        return *this;
    }

    std::string_view view() const { return spilled_ ? std::string_view(spill_) : std::string_view(data_, size_); }
    operator std::string_view() const { return view(); }
    size_t size() const { return spilled_ ? spill_.size() : size_; }

private:
    // Room for `count` more characters: inside while they fit, else on the heap.
    char* Reserve(size_t count) {
        if (!spilled_ && count <= kCapacity - size_) {
            char* at = data_ + size_;
            size_ += count;
            return at;
        }
        return ReserveSpilled(count);
    }
    char* ReserveSpilled(size_t count);

    char data_[kCapacity];
    size_t size_ = 0;
    bool spilled_ = false;
    std::string spill_;
};

// A text value that keeps a short text inside itself, for a property set
// again and again to a few characters: a title's every bar-code read sets
// its 25-digit ASBACE key, which a std::string would keep in memory of its
// own (past its 15 characters) on each fresh title. A longer text is kept
// whole on the heap. It compares, joins and prints as a text.
//
//   TextoCurto chave;  chave = "1234567812345678901402131";
//   chave == "1234567812345678901402131";  "CHAVE ASBACE: " + chave
class TextoCurto {
public:
    static constexpr size_t kCapacity = 30;

    TextoCurto() = default;
    TextoCurto(std::string_view text) { assign(text); }
    TextoCurto(const char* text) : TextoCurto(std::string_view(text)) {}
    TextoCurto(const std::string& text) : TextoCurto(std::string_view(text)) {}
    TextoCurto& operator=(std::string_view text) { return assign(text); }
    TextoCurto& operator=(const char* text) { return assign(std::string_view(text)); }
    TextoCurto& operator=(const std::string& text) { return assign(std::string_view(text)); }

    // The text may be a view of this value's own.
    TextoCurto& assign(std::string_view text) {
        if (text.size() <= kCapacity) {
            if (!text.empty()) std::memmove(data_, text.data(), text.size());
            size_ = static_cast<unsigned char>(text.size());
            spilled_ = false;
            spill_.clear();
        } else {
            spill_.assign(text.data(), text.size());
            spilled_ = true;
        }
        return *this;
    }
    void clear() { assign({}); }

    std::string_view view() const { return spilled_ ? std::string_view(spill_) : std::string_view(data_, size_); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }

    friend bool operator==(const TextoCurto& a, std::string_view b) { return a.view() == b; }
    friend std::string operator+(std::string_view a, const TextoCurto& b) {
        std::string joined;
        joined.reserve(a.size() + b.size());
        return joined.append(a).append(b.view());
    }
    friend std::string operator+(const TextoCurto& a, std::string_view b) {
        std::string joined;
        joined.reserve(a.size() + b.size());
        return joined.append(a.view()).append(b);
    }
    friend std::ostream& operator<<(std::ostream& out, const TextoCurto& text);

private:
    char data_[kCapacity]{};
    unsigned char size_ = 0;
    bool spilled_ = false;
    std::string spill_;
};

// The value laid into an edit mask ("!000\.000\.000\-00;0; "): "0" and "#"
// take a character of the value, a backslash makes the next character a
// literal, any other character is a literal, and a leading "!" fills from the
// right. Only the part before the first semicolon is read. Never fails.
std::string FormataMascara(std::string_view mask, std::string_view value);

// Positions and lengths count UTF-16 code units: a character outside the
// Basic Multilingual Plane (an emoji) is two positions, a byte of broken
// UTF-8 one.
//
// The characters of a text from 1-based position `index`, at most `count`
// positions; positions past the end give fewer (or none). Half of a
// character of two positions becomes U+FFFD. Never fails.
std::string Copy(std::string_view text, int index, int count);

// The number of positions of a UTF-8 text: Tamanho("a😀") == 3.
int Tamanho(std::string_view text);

}  // namespace boleto
