// The Oskelund freight-bill layout: 36 lines of 140 columns, every text in the
// page's default font (OskelundLayout.def), the payer mark placed by who pays
// and how the bill's receivable is collected.
#pragma once

#include <cstdint>
#include <string_view>

#include "freight_print/BillSource.h"
#include "platform/dotmatrix/DotMatrixPrinter.h"

namespace freight_print {

inline constexpr int kOskelundPageLines = 36;

// The payment type of a bill with no collection kind on its receivable titles.
inline constexpr std::string_view kPaymentTypeAtSight = "AV";

// Column of the payer mark on row 17: 24 or 30 for payment type "AV", 50 or
// 57 for any other, the second of each pair when QUEMPAGA is not 0.
int OskelundPayerMarkColumn(std::string_view paymentType, int64_t quemPaga);

// Prints one bill on the current page.
void PrintOskelundBill(BillSource& bill, std::string_view paymentType, dotmatrix::DotMatrixPrinter& printer);

}  // namespace freight_print
