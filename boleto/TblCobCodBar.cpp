// The digitable line and the interleaved 2 of 5 element string of a bar code.
#include "boleto/TblCobCodBar.h"

#include "boleto/CheckDigits.h"

namespace boleto {

namespace {

// A field of the digitable line: its digits with their modulo-10 digit,
// split by a full stop after `firstPart` characters.
std::string LineField(const std::string& digits, size_t firstPart) {
    std::string field = digits + DigitoModulo10(digits);
    if (field.size() <= firstPart) return field;
    return field.substr(0, firstPart) + "." + field.substr(firstPart);
}

// Safe slice with 1-based positions, as the digitable line reads the code.
std::string Part(const std::string& code, size_t from, size_t to) {
    if (from > code.size()) return {};
    return code.substr(from - 1, to - from + 1);
}

constexpr const char* kDigitPatterns[10] = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
};

}  // namespace

std::string TblCobCodBar::LinhaDigitavel() const {
    std::string line;
    line.reserve(54);
    line += LineField(Part(Codigo, 1, 4) + Part(Codigo, 20, 24), 5);
    line += ' ';
    line += LineField(Part(Codigo, 25, 34), 5);
    line += ' ';
    line += LineField(Part(Codigo, 35, 44), 5);
    line += ' ';
    line += Part(Codigo, 5, 5);
    line += ' ';
    line += Part(Codigo, 6, 19);
    return line;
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
