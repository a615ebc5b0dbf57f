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
#include <string>
#include <string_view>

namespace boleto {

// The text upper-cased (Unicode rules: "ı" and "ſ" give "I" and "S"),
// trimmed, with every character outside ASCII letters, digits, the blank and
// the common signs replaced in place (accented capitals by their plain
// letter, anything else by a blank; a character outside the BMP is two
// positions and gives two blanks), then cut or filled to exactly `width`
// positions: left-aligned keeps the first ones and fills on the right,
// right-aligned keeps the last ones and fills on the left. A fill that is not
// an ASCII letter or digit becomes a blank. Never fails.
std::string AjustaCampo(std::string_view text, int width, bool leftAligned, char fill);

// AjustaCampo written into `out`, which takes exactly `width` characters
// (none when width <= 0): the same text without one of its own.
void AjustaCampoEm(char* out, std::string_view text, int width, bool leftAligned, char fill);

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

// The value laid into an edit mask ("!000\.000\.000\-00;0; "): "0" and "#"
// take a character of the value, a backslash makes the next character a
// literal, any other character is a literal, and a leading "!" fills from the
// right. Only the part before the first semicolon is read. Never fails.
std::string FormataMascara(std::string_view mask, std::string_view value);

// Positions and lengths count UTF-16 code units: a character outside the
// Basic Multilingual Plane (an emoji) is two positions.
//
// The characters of a text from 1-based position `index`, at most `count`
// positions; positions past the end give fewer (or none). Half of a
// character of two positions becomes U+FFFD. Never fails.
std::string Copy(std::string_view text, int index, int count);

// The number of positions of a UTF-8 text: Tamanho("a😀") == 3.
int Tamanho(std::string_view text);

// True when every character is a digit 0 to 9 (and for the empty text).
inline bool SoDigitos(std::string_view text) {
    bool digitos = true;
    for (char c : text) digitos &= static_cast<unsigned char>(c - '0') <= 9;
    return digitos;
}

}  // namespace boleto
