// The Oskelund freight-bill layout.
#include "freight_print/OskelundLayout.h"

#include <string>

#include "freight_print/BillText.h"
#include "freight_print/LayoutPlacement.h"
#include "freight_print/PartyBlock.h"

namespace freight_print {

int OskelundPayerMarkColumn(std::string_view paymentType, int64_t quemPaga) {
    // Example: type "AV" gives column 24 when QUEMPAGA is 0 and 30 when it is 2; a type such as
    // "BO" gives 50 or 57 instead.
    if (paymentType == kPaymentTypeAtSight) return quemPaga == 0 ? 24 : 30;
    return quemPaga == 0 ? 50 : 57;
}

void PrintOskelundBill(BillSource& bill, std::string_view paymentType, dotmatrix::DotMatrixPrinter& printer) {
    const PartyBlock sender = SenderBlock(bill);
    const PartyBlock recipient = RecipientBlock(bill);
    const int payerColumn = OskelundPayerMarkColumn(paymentType, Integer(bill, "QUEMPAGA"));
// The included table expands each OSKELUND_TEXT row into a PlaceLeft or PlaceRight call inside
// this function, so its rows can read the locals above.
#define OSKELUND_TEXT(row, column, alignment, content) \
    Place##alignment(printer, row, column, dotmatrix::kStylePageFont, content);
#include "freight_print/OskelundLayout.def"
}

}  // namespace freight_print
