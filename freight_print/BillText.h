// How the layouts turn the fields of a bill into printed texts.
//
// Texts print as the field gives them (a Null prints nothing). Numbers print
// through a format mask with the process's decimal separator, a Null counting
// as zero as the class library's number fields read it:
//
//   Number(bill, "NUMERO_CTRC", "000000")  // 1234 -> "001234"
//   Number(bill, "ALIQUOTA", "0.0")        // 12   -> "12,0"
//   DateText(bill, "DATA_EMISSAO")         //      -> "05/03/2024"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "freight_print/BillSource.h"

namespace freight_print {

// The field as text; a number as the class library writes it ("2,5").
std::string Text(const BillSource& bill, std::string_view field);
// The field as a number formatted with an rtl::FormatFloat mask; Null is 0.
std::string Number(const BillSource& bill, std::string_view field, std::string_view mask);
// The field read as an integer; Null is 0.
int64_t Integer(const BillSource& bill, std::string_view field);
// A date field in the short date format (dd/mm/yyyy); Null prints nothing.
std::string DateText(const BillSource& bill, std::string_view field);
// The note field trimmed, its line breaks turned into blanks.
std::string Observation(const BillSource& bill, std::string_view field);

}  // namespace freight_print
