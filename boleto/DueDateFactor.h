// The due-date factor of the bar code: the number of days from 7 October 1997
// to the due date, kept to four digits by the banks' rule.
//
// The count reached 9999 on 21 February 2025. From 22 February 2025 the banks
// restart it at 1000 and keep counting, and every 9000 days it returns to 1000
// (so 10000 never appears, and four digits always hold it). A title without a
// due date (date-time 0) has the factor "0000", which banks read as "no due
// date".
//
//   FatorVencimento(EncodeDate(2000, 7, 3))   == "1000"
//   FatorVencimento(EncodeDate(2025, 2, 21))  == "9999"
//   FatorVencimento(EncodeDate(2025, 2, 22))  == "1000"
//   FatorVencimento(0)                        == "0000"
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace boleto {

// The factor as a decimal text without leading zeros ("0" for the base date
// itself), or "0000" for a zero date. A due date before the base date gives a
// negative number, which no bar code can carry. A value that is no date of
// the calendar (see DataValida) raises rtl::EConvertError.
std::string FatorVencimento(rtl::TDateTime dueDate);

// True for a date-time of the calendar the system keeps, 1 January 0001 to
// 31 December 9999 (days -693593 up to, not including, 2958466). NaN and the
// infinities are not dates. The bank-slip code checks every date with it
// before turning it into digits, so no float-to-integer conversion ever sees
// a value out of its range.
bool DataValida(rtl::TDateTime value);

// Raises rtl::EConvertError "<what> não é uma data válida (<value>)" unless
// DataValida(value): ExigeDataValida(1e12, "A data de vencimento do título 123")
// says "A data de vencimento do título 123 não é uma data válida (1E12)".
void ExigeDataValida(rtl::TDateTime value, std::string_view what);

}  // namespace boleto
