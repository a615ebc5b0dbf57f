// The check-digit schemes. They run once per field of every bar code, so they
// work on the characters directly and allocate nothing but their result.
#include "boleto/CheckDigits.h"

#include "platform/rtl/Exceptions.h"

namespace boleto {

namespace {

// Sum of digit times weight, the weights 2..highestWeight cycling from the right.
int WeightedSumFromRight(std::string_view digits, int highestWeight) {
    int sum = 0;
    int weight = 2;
    for (size_t i = digits.size(); i-- > 0;) {
        sum += DigitAt(digits, i) * weight;
        weight = weight >= highestWeight ? 2 : weight + 1;
    }
    return sum;
}

}  // namespace

void ThrowNotADigit(std::string_view text, size_t at) {
    // Back to the first byte of the character, then over its continuation
    // bytes; a broken sequence is one character of its own.
    size_t begin = at;
    while (begin > 0 && at - begin < 3 && (static_cast<unsigned char>(text[begin]) & 0xC0) == 0x80) --begin;
    auto lead = static_cast<unsigned char>(text[begin]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool whole = length > 0 && begin + length <= text.size() && begin + length > at;
    for (size_t i = 1; whole && i < length; ++i) whole = (static_cast<unsigned char>(text[begin + i]) & 0xC0) == 0x80;
    std::string character = whole ? std::string(text.substr(begin, length)) : std::string("\xEF\xBF\xBD");
    throw rtl::EConvertError("'" + character + "' is not a valid integer value");
}

char CaractereModulo10(std::string_view digits) {
    int sum = 0;
    int weight = 2;
    for (size_t i = digits.size(); i-- > 0;) {
        // The digits of a product 2d add up to 2d, less 9 from d = 5 on.
        int digit = DigitAt(digits, i);
        sum += weight == 2 ? 2 * digit - (digit >= 5 ? 9 : 0) : digit;
        weight = 3 - weight;
    }
    int r = sum % 10;
    return static_cast<char>('0' + (r == 0 ? 0 : 10 - r));
}

int RestoModulo11(std::string_view digits, int highestWeight) {
    return WeightedSumFromRight(digits, highestWeight) % 11;
}

char CaractereModulo11(std::string_view digits, int highestWeight) {
    int r = RestoModulo11(digits, highestWeight);
    return static_cast<char>('0' + (r <= 1 ? 0 : 11 - r));
}

std::string DigitoModulo10(std::string_view digits) { return std::string(1, CaractereModulo10(digits)); }

std::string DigitoModulo11(std::string_view digits, int highestWeight, bool remainderFlag) {
    if (remainderFlag) return std::to_string(RestoModulo11(digits, highestWeight));
    return std::string(1, CaractereModulo11(digits, highestWeight));
}

std::string DigitoModulo11Base9(std::string_view digits) {
    return DigitoModulo11(digits, 9, false);
}

std::string DigitoModulo11Variante(std::string_view digits, int highestWeight, bool remainderFlag) {
    int r = WeightedSumFromRight(digits, highestWeight) % 11;
    if (remainderFlag) return std::to_string(r);
    if (r == 0) return "1";
    if (r == 1) return "0";
    return std::to_string(11 - r);
}

std::string DigitoPesos1973(std::string_view digits) {
    static constexpr int kCycle[4] = {1, 9, 7, 3};
    int sum = 0;
    for (size_t i = 1; i < digits.size(); ++i) sum += DigitAt(digits, i) * kCycle[(i - 1) % 4];
    if (!digits.empty()) DigitAt(digits, 0);  // weight 0, but still a digit
    return std::to_string(sum % 10);
}

}  // namespace boleto
