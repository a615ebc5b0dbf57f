// Date-times as the system keeps them: days since 30 Dec 1899, with the time
// of day as the fraction (0.5 is noon). Day 0 is 30/12/1899; 1 Jan 1900 is 2.
//
//   EncodeDate(2025, 2, 22) == 45710      DateToStr(45710) == "22/02/2025"
#pragma once

#include <string>
#include <string_view>

namespace rtl {

using TDateTime = double;

// The calendar the routines support: 01/01/0001 00:00 up to, not including,
// 01/01/10000. Every routine that reads a date-time refuses a value outside it
// (NaN and the infinities included) with EConvertError, so no caller ever
// decodes a day count that does not name a real day.
constexpr TDateTime kMinDateTime = -693593.0;
constexpr TDateTime kMaxDateTime = 2958466.0;  // exclusive
bool IsValidDateTime(TDateTime value);
// Raises EConvertError naming the value when it is outside the calendar.
void CheckDateTime(TDateTime value);

struct DateParts { int year, month, day; };
struct TimeParts { int hour, minute, second, millisecond; };

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Raises EConvertError for an impossible date or time, and (the decoding,
// formatting and arithmetic below) for a value outside the calendar.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);
// 1 Sunday .. 7 Saturday.
int DayOfWeek(TDateTime value);
TDateTime DateOf(TDateTime value);
TDateTime IncMonth(TDateTime value, int months);

// Patterns: d dd m mm yy yyyy h hh n nn s ss z zzz; any other character is
// copied; text in double quotes is copied without the quotes.
std::string FormatDateTime(std::string_view pattern, TDateTime value);
std::string DateToStr(TDateTime value);      // short date format
std::string DateTimeToStr(TDateTime value);  // short date, and the time when not midnight
// Reads "dd/mm/yyyy" (two-digit years are 19xx/20xx), optionally followed by
// "hh:nn[:ss]". EConvertError names the text.
TDateTime StrToDate(std::string_view text);
bool TryStrToDateTime(std::string_view text, TDateTime& value);

}  // namespace rtl
