// How the layouts turn the fields of a bill into printed texts.
//
// Texts print as the field gives them (a Null prints nothing). Numbers print
// through a format mask with the process's decimal separator, a Null counting
// as zero as the class library's number fields read it:
//
//   Number(bill, "NUMERO_CTRC", "000000")  // 1234 -> {"001234", "NUMERO_CTRC"}
//   Number(bill, "ALIQUOTA", "0.0")        // 12   -> {"12,0", "ALIQUOTA"}
//   DateText(bill, "DATA_EMISSAO")         //      -> {"05/03/2024", "DATA_EMISSAO"}
//
// Numbers and dates come back as NumberText, so that the layouts print them
// as numbers: whole, or as a mark where the form has no room for them
// (platform/dotmatrix/PrintedPage.h), never cut into another number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "freight_print/BillSource.h"

namespace freight_print {

// A value printed as a number, with the field it comes from (which the print
// names to the user when the value did not fit its room).
struct NumberText {
    std::string text;
    std::string field;
};

// The field as text; a number as the class library writes it ("2,5").
std::string Text(const BillSource& bill, std::string_view field);
// The field as a number formatted with an rtl::FormatFloat mask; Null is 0.
NumberText Number(const BillSource& bill, std::string_view field, std::string_view mask);
// A number field as the class library writes it as text ("32,5"); Null
// prints nothing.
NumberText NumberAsText(const BillSource& bill, std::string_view field);
// The field read as an integer; Null is 0.
int64_t Integer(const BillSource& bill, std::string_view field);
// A date field in the short date format (dd/mm/yyyy); Null prints nothing.
NumberText DateText(const BillSource& bill, std::string_view field);
// The note field trimmed, its line breaks turned into blanks.
std::string Observation(const BillSource& bill, std::string_view field);

}  // namespace freight_print
