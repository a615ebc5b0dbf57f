// The check-digit schemes the banks use on own numbers, free fields and bar
// codes. Each takes a text of decimal digits and returns the digit as text.
//
//   DigitoModulo10("1") == "8"             DigitoModulo11("", 9, false) == "0"
//   DigitoModulo11(s, 9, true) can give "10" (the remainder itself)
//
// Every routine reads each character as a decimal digit: any other character
// (a blank, a letter) raises rtl::EConvertError naming it, and nothing is
// returned.
#pragma once

#include <string>
#include <string_view>

namespace boleto {

// Weights 2, 1, 2, 1... from the right; the digits of each product are added;
// 10 minus the sum modulo 10, "0" when that is 10.
std::string DigitoModulo10(std::string_view digits);

// Weights 2, 3, ..., highestWeight from the right, then again from 2; r is the
// sum modulo 11. With remainderFlag the result is r ("0" to "10"); without it
// 11 - r, and "0" when that would be 10 or 11.
std::string DigitoModulo11(std::string_view digits, int highestWeight, bool remainderFlag);

// DigitoModulo11 with weights 2 to 9 and no flag.
std::string DigitoModulo11Base9(std::string_view digits);

// Weights as DigitoModulo11. With the flag the result is r; without it "1"
// when r is 0, "0" when r is 1, and 11 - r otherwise.
std::string DigitoModulo11Variante(std::string_view digits, int highestWeight, bool remainderFlag);

// Digit i from the left times weight i of 0, 1, 9, 7, 3, 1, 9, 7, 3...; the
// result is the sum modulo 10 itself. Texts longer than 21 digits keep the
// 1, 9, 7, 3 cycle going.
std::string DigitoPesos1973(std::string_view digits);

// The same digits as one character or number, for the bar-code path, which
// takes them for every slip and keeps no text of them:
// CaractereModulo10(d) == DigitoModulo10(d)[0]; RestoModulo11(d, w) is the
// remainder r; CaractereModulo11(d, w) == DigitoModulo11(d, w, false)[0].
char CaractereModulo10(std::string_view digits);
int RestoModulo11(std::string_view digits, int highestWeight);
char CaractereModulo11(std::string_view digits, int highestWeight);

// Raises the conversion error of the character of `text` at byte `at`, which
// is not a decimal digit. The message names the whole character, also when
// it takes several bytes of UTF-8 ("'Ａ' is not a valid integer value"); a
// byte that starts no valid sequence is named as U+FFFD.
[[noreturn]] void ThrowNotADigit(std::string_view text, size_t at);

// The value of byte `at` of `text` read as a decimal digit; rtl::EConvertError
// naming the whole character for anything else.
inline int DigitAt(std::string_view text, size_t at) {
    char c = text[at];
    if (c < '0' || c > '9') ThrowNotADigit(text, at);
    return c - '0';
}

// The value of a one-character digit text that a check-digit routine returned.
inline int DigitValue(std::string_view digit) { return DigitAt(digit, 0); }

}  // namespace boleto
