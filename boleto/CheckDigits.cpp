// The check-digit schemes. They run once per field of every bar code, so they
// work on the characters directly and allocate nothing but their result.
#include "boleto/CheckDigits.h"

#include <cstddef>
#include <utility>

#include "boleto/FieldText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"

namespace boleto {

namespace {

// The digits are checked in one pass before any sum, so that the sums run
// without a test per character. A loop from the right meets the rightmost
// non-digit first, and that is the one the error names.
void ExigeDigitos(std::string_view digits) {
    if (SoDigitos(digits)) return;
    size_t i = digits.size();
    while (static_cast<unsigned char>(digits[i - 1] - '0') <= 9) --i;
    ThrowNotADigit(digits, i - 1);
}

// One block of the weights 2..Hi, ending at `end` (its rightmost character
// weighs 2), over the characters as they are: the caller takes away what the
// '0' of each character added.
template <size_t... K>
unsigned BlockSum(const unsigned char* end, std::index_sequence<K...>) {
    return ((end[-1 - static_cast<std::ptrdiff_t>(K)] * static_cast<unsigned>(2 + K)) + ...);
}

// The sum of checked digits times the weights 2..Hi cycling from the right,
// a whole cycle of weights at a time.
template <unsigned Hi>
unsigned WeightedSumByBlocks(std::string_view digits) {
    constexpr size_t kBlock = Hi - 1;
    constexpr unsigned kBlockWeights = (2 + Hi) * (Hi - 1) / 2;
    const auto* chars = reinterpret_cast<const unsigned char*>(digits.data());
    size_t i = digits.size();
    unsigned sum = 0, blocks = 0;
    for (; i >= kBlock; i -= kBlock, ++blocks) sum += BlockSum(chars + i, std::make_index_sequence<kBlock>{});
    sum -= blocks * kBlockWeights * '0';
    for (unsigned weight = 2; i > 0; --i, ++weight) sum += (chars[i - 1] - '0') * weight;
    return sum;
}

// Sum of digit times weight, the weights 2..highestWeight cycling from the right.
unsigned WeightedSumFromRight(std::string_view digits, int highestWeight) {
    ExigeDigitos(digits);
    switch (highestWeight) {
        case 7: return WeightedSumByBlocks<7>(digits);
        case 9: return WeightedSumByBlocks<9>(digits);
        case 10: return WeightedSumByBlocks<10>(digits);
        default: break;
    }
    unsigned sum = 0;
    int weight = 2;
    for (size_t i = digits.size(); i-- > 0;) {
        sum += static_cast<unsigned>(digits[i] - '0') * static_cast<unsigned>(weight);
        weight = weight >= highestWeight ? 2 : weight + 1;
    }
    return sum;
}

// The sum of the digits of 2d, for d = 0..9.
constexpr int kDoubledDigitSum[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};

}  // namespace

void ThrowNotADigit(std::string_view text, size_t at) {
    // The whole character that holds the byte, as the fitting decodes it; a
    // byte of broken UTF-8 is one character of its own, shown as U+FFFD.
    const size_t begin = rtl::utf8::CharStart(text, at);
    char32_t code;
    const size_t length = rtl::utf8::DecodeAt(text, begin, code);
    std::string character = length > 0 ? std::string(text.substr(begin, length)) : rtl::utf8::Encode(rtl::utf8::kReplacement);
    throw rtl::EConvertError("'" + character + "' is not a valid integer value");
}

char CaractereModulo10(std::string_view digits) {
    ExigeDigitos(digits);
    // Weights 2 and 1 from the right, a pair at a time; a product 2d counts
    // the sum of its digits.
    int sum = 0;
    size_t i = digits.size();
    for (; i >= 2; i -= 2) sum += kDoubledDigitSum[digits[i - 1] - '0'] + (digits[i - 2] - '0');
    if (i == 1) sum += kDoubledDigitSum[digits[0] - '0'];
    int r = sum % 10;
    return static_cast<char>('0' + (r == 0 ? 0 : 10 - r));
}

int RestoModulo11(std::string_view digits, int highestWeight) {
    return static_cast<int>(WeightedSumFromRight(digits, highestWeight) % 11);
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
    int r = RestoModulo11(digits, highestWeight);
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
