// The due-date factor with the banks' restart of February 2025.
#include "boleto/DueDateFactor.h"

#include <cmath>

namespace boleto {

namespace {

constexpr long kBaseDate = 35710;     // 7 October 1997
constexpr long kFirstCycleEnd = 9999; // the factor of 21 February 2025
constexpr long kCycleStart = 1000;
constexpr long kCycleLength = 9000;   // 1000..9999

}  // namespace

std::string FatorVencimento(rtl::TDateTime dueDate) {
    if (dueDate == 0) return "0000";
    auto days = static_cast<long>(std::trunc(dueDate - static_cast<double>(kBaseDate)));
    if (days > kFirstCycleEnd) days = kCycleStart + (days - kFirstCycleEnd - 1) % kCycleLength;
    return std::to_string(days);
}

}  // namespace boleto
