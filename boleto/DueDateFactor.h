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

#include "platform/rtl/DateTime.h"

namespace boleto {

// The factor as a decimal text without leading zeros ("0" for the base date
// itself), or "0000" for a zero date. A due date before the base date gives a
// negative number, which no bar code can carry. Never fails.
std::string FatorVencimento(rtl::TDateTime dueDate);

}  // namespace boleto
