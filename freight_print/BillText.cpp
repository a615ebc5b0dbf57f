// Printed texts of a bill's fields.
#include "freight_print/BillText.h"

#include "platform/hostwin/RemoveQuebrasLinha.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace freight_print {

std::string Text(const BillSource& bill, std::string_view field) { return bill.Field(field).AsString(); }

NumberText Number(const BillSource& bill, std::string_view field, std::string_view mask) {
    rtl::Variant value = bill.Field(field);
    // A Null value is formatted as 0. For example, Null with the mask "000000" gives "000000".
    return {rtl::FormatFloat(mask, value.IsNull() ? 0.0 : value.AsFloat()), std::string(field)};
}

NumberText NumberAsText(const BillSource& bill, std::string_view field) {
    return {Text(bill, field), std::string(field)};
}

int64_t Integer(const BillSource& bill, std::string_view field) {
    rtl::Variant value = bill.Field(field);
    // A Null value reads as 0; any other value goes through AsInteger.
    return value.IsNull() ? 0 : value.AsInteger();
}

NumberText DateText(const BillSource& bill, std::string_view field) {
    rtl::Variant value = bill.Field(field);
    // A Null value or a text value is printed as the field gives it; any other value is read as a
    // date-time and printed as a short date.
    if (value.IsNull() || value.Type() == rtl::VarType::Text) return {value.AsString(), std::string(field)};
    return {rtl::DateToStr(value.AsDateTime()), std::string(field)};
}

std::string Observation(const BillSource& bill, std::string_view field) {
    // The field is trimmed first, then its line breaks are turned into blanks.
    return hostwin::RemoveQuebrasLinha(rtl::Trim(Text(bill, field)));
}

}  // namespace freight_print
