// Process-wide format settings and the text/number conversions that use them.
//
// The system runs with Brazilian settings: short date "dd/mm/yyyy", decimal
// comma, full stop as thousands separator. Number texts the system writes or
// reads (fields shown to the user, bound text keys) follow these settings.
//
//   FloatToStr(1234.5) == "1234,5"      FormatFloat("#,##0.00", 1234.5) == "1.234,50"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

struct FormatSettingsData {
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longTimeFormat = "hh:nn:ss";
};

// The one process-wide instance (shared by host and plug-in).
FormatSettingsData& FormatSettings();

// Shortest text that reads back as the same double, with the decimal separator.
std::string FloatToStr(double value);
// The value through a number format as the class library reads one: '0' a digit always
// written, '#' a digit when there is one, the first '.' the decimal separator, a ',' before
// it asks for thousands groups, "E+00" an exponent, quoted or other text copied as it
// stands, ';' between positive;negative;zero sections. The value has 15 significant
// digits, rounded half away from zero. An empty format, more than 18 integer digits
// in a fixed format, NaN and the infinities give FloatToStr's text.
//   FormatFloat("0.00 %", 12.5) == "12,50 %"   FormatFloat(",0.00", 1234.5) == "1.234,50"
std::string FormatFloat(std::string_view format, double value);
// Parses a number written with the decimal separator (a full stop is accepted
// too when the decimal separator is not a full stop and no comma is present).
// Surrounding blanks are ignored. EConvertError names the text.
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);
int64_t StrToInt(std::string_view text);
bool TryStrToInt64(std::string_view text, int64_t& value);
std::string IntToStr(int64_t value);

// Text helpers. Case folding touches the ASCII letters only: accented letters
// stay as they are, as the server-side texts expect.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
std::string StringReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace rtl
