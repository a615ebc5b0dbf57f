// The print loop both freight-bill layouts share.
//
// The window's print component is set up for the layout's page (6 lines per
// inch, 17 characters per inch, L lines of 140 columns) and opened; each bill
// selected in the window's grid, in the grid's (the list's) order, becomes
// the bill query's current row and prints on its own page. A number that
// does not fit its room on the form prints as a mark
// (platform/dotmatrix/PrintedPage.h): one warning then lists, before the job
// is closed, each such bill (its number and page) and the fields concerned.
// Then, whatever happened, the job is closed and the window re-reads its
// bill list. The first failure (printing, warning, closing or re-reading) is
// the one raised, so an error that stopped the printing is never hidden by a
// later one.
//
// No bill is changed and nothing is committed.
#pragma once

#include <functional>

#include "freight_print/BillSource.h"

namespace hostwin {
class TF_Fretes_CTRC;
}

namespace freight_print {

using BillPrinter = std::function<void(hostwin::TF_Fretes_CTRC& window, BillSource& bill)>;

// Raises rtl::Exception when the host's variable holds no window.
void PrintSelectedBills(hostwin::TF_Fretes_CTRC*& window, int pageLines, const BillPrinter& printBill);

}  // namespace freight_print
