// The due-date factor with the banks' restart of February 2025.
#include "boleto/DueDateFactor.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace boleto {

namespace {

constexpr long kBaseDate = 35710;     // 7 October 1997
constexpr long kFirstCycleEnd = 9999; // the factor of 21 February 2025
constexpr long kCycleStart = 1000;
constexpr long kCycleLength = 9000;   // 1000..9999
constexpr double kFirstDay = -693593;  // 1 January 0001
constexpr double kPastLastDay = 2958466;  // 1 January 10000

}  // namespace

bool DataValida(rtl::TDateTime value) { return value >= kFirstDay && value < kPastLastDay; }

void ExigeDataValida(rtl::TDateTime value, std::string_view what) {
    if (!DataValida(value))
        throw rtl::EConvertError(std::string(what) + " não é uma data válida (" + rtl::FloatToStr(value) + ")");
}

std::string FatorVencimento(rtl::TDateTime dueDate) {
    // Checked before validation, so date-time 0 gives the no-due-date text and never a count of
    // days.
    if (dueDate == 0) return "0000";
    ExigeDataValida(dueDate, "A data de vencimento");
    // trunc drops the time of day; the date was validated first, so the conversion to long is in
    // range.
    auto days = static_cast<long>(std::trunc(dueDate - static_cast<double>(kBaseDate)));
    // Counts past 9999 restart: 10000 days gives 1000 + 0 = 1000, 18999 gives 9999, and 19000
    // gives 1000 again.
    if (days > kFirstCycleEnd) days = kCycleStart + (days - kFirstCycleEnd - 1) % kCycleLength;
    return std::to_string(days);
}

}  // namespace boleto
