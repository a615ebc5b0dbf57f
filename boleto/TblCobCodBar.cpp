// The digitable line and the interleaved 2 of 5 element string of a bar code.
#include "boleto/TblCobCodBar.h"

#include "boleto/CheckDigits.h"

namespace boleto {

namespace {

// Appends a field of the digitable line: its digits with their modulo-10
// digit, split by a full stop after `firstPart` characters. Built in place:
// the line is read for every slip, and a string per piece would dominate it.
void AppendLineField(std::string& line, std::string_view digits, size_t firstPart) {
    std::string digit = DigitoModulo10(digits);
    size_t start = line.size();
    line += digits;
    line += digit;
    if (line.size() - start > firstPart) line.insert(start + firstPart, 1, '.');
}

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
    std::string line;
    line.reserve(54);
    // Field 1 joins two parts of the code; at most nine characters.
    char first[9];
    std::string_view bank = Part(Codigo, 1, 4), tail = Part(Codigo, 20, 24);
    bank.copy(first, bank.size());
    tail.copy(first + bank.size(), tail.size());
    AppendLineField(line, std::string_view(first, bank.size() + tail.size()), 5);
    line += ' ';
    AppendLineField(line, Part(Codigo, 25, 34), 5);
    line += ' ';
    AppendLineField(line, Part(Codigo, 35, 44), 5);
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
