// The Durmand freight-bill layout: 48 lines of 140 columns, most texts in the
// 10-per-inch font and the cargo description, the note and five amounts in
// the 17-per-inch one (DurmandLayout.def).
#pragma once

#include <cstdint>

#include "freight_print/BillSource.h"
#include "platform/dotmatrix/DotMatrixPrinter.h"

namespace freight_print {

inline constexpr int kDurmandPageLines = 48;

// Column of the payer mark on row 24: 12 when QUEMPAGA is 0, 24 otherwise.
int DurmandPayerMarkColumn(int64_t quemPaga);

// Prints one bill on the current page.
void PrintDurmandBill(BillSource& bill, dotmatrix::DotMatrixPrinter& printer);

}  // namespace freight_print
