// The digitable line and the interleaved 2 of 5 element string of a bar code.
#include "boleto/TblCobCodBar.h"

#include "boleto/CheckDigits.h"

#include <algorithm>

namespace boleto {

namespace {

// A field of the digitable line written at `out`: its digits with their
// modulo-10 digit, split by a full stop after `firstPart` characters.
// Returns the end of what it wrote (at most digits + 2 characters).
char* PutLineField(char* out, std::string_view digits, size_t firstPart) {
    char digit = CaractereModulo10(digits);
    char* start = out;
    for (char c : digits) *out++ = c;
    *out++ = digit;
    if (static_cast<size_t>(out - start) > firstPart) {
        std::copy_backward(start + firstPart, out, out + 1);
        start[firstPart] = '.';
        ++out;
    }
    return out;
}

char* Put(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

// Safe slice with 1-based positions, as the digitable line reads the code.
std::string_view Part(std::string_view code, size_t from, size_t to) {
    if (from > code.size()) return {};
    return code.substr(from - 1, to - from + 1);
}

constexpr const char* kDigitPatterns[10] = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
};

}  // namespace

std::string TblCobCodBar::LinhaDigitavel() const {
    // At most 11 + 1 + 12 + 1 + 12 + 1 + 1 + 1 + 14 = 54 characters, written
    // in place and made a text once.
    char line[54];
    char* out = line;
    // Field 1 joins two parts of the code; at most nine characters.
    char first[9];
    std::string_view bank = Part(Codigo, 1, 4), tail = Part(Codigo, 20, 24);
    bank.copy(first, bank.size());
    tail.copy(first + bank.size(), tail.size());
    out = PutLineField(out, std::string_view(first, bank.size() + tail.size()), 5);
    *out++ = ' ';
    out = PutLineField(out, Part(Codigo, 25, 34), 5);
    *out++ = ' ';
    out = PutLineField(out, Part(Codigo, 35, 44), 5);
    *out++ = ' ';
    out = Put(out, Part(Codigo, 5, 5));
    *out++ = ' ';
    out = Put(out, Part(Codigo, 6, 19));
    return std::string(line, static_cast<size_t>(out - line));
}

std::string TblCobCodBar::GerarPadraoBarras() const {
    for (char c : Codigo)
        if (c < '0' || c > '9') return "Erro";
    std::string digits = Codigo.size() % 2 == 1 ? "0" + Codigo : Codigo;

    std::string elements = "0000";
    elements.reserve(4 + digits.size() * 5 + 3);
    for (size_t i = 0; i < digits.size(); i += 2) {
        const char* bars = kDigitPatterns[digits[i] - '0'];
        const char* spaces = kDigitPatterns[digits[i + 1] - '0'];
        for (int k = 0; k < 5; ++k) {
            elements += bars[k];
            elements += spaces[k];
        }
    }
    elements += "100";
    return elements;
}

}  // namespace boleto
