// The Durmand freight-bill layout.
#include "freight_print/DurmandLayout.h"

#include <string>

#include "freight_print/BillText.h"
#include "freight_print/LayoutPlacement.h"
#include "freight_print/PartyBlock.h"

namespace freight_print {

namespace {

constexpr int S10 = dotmatrix::kStyle10Cpi;
constexpr int S17 = dotmatrix::kStyle17Cpi;

// The destination city: the bill's delivery city, else the recipient's.
std::string DestinationCity(const BillSource& bill) {
    rtl::Variant delivery = bill.Field("CIDADE_DESTINATARIO");
    return delivery.IsNull() ? Text(bill, "CID_DESTIN") : delivery.AsString();
}

// `count` characters of a date from the 1-based position `first`, fewer or
// none past its end (a bill without a date prints no day, month or year).
NumberText Copy(const NumberText& date, size_t first, size_t count) {
    return {first <= date.text.size() ? date.text.substr(first - 1, count) : std::string(), date.field};
}

}  // namespace

int DurmandPayerMarkColumn(int64_t quemPaga) { return quemPaga == 0 ? 12 : 24; }

void PrintDurmandBill(BillSource& bill, dotmatrix::DotMatrixPrinter& printer) {
    const NumberText date = DateText(bill, "DATA_EMISSAO");
    const PartyBlock sender = SenderBlock(bill);
    const PartyBlock recipient = RecipientBlock(bill);
    const int payerColumn = DurmandPayerMarkColumn(Integer(bill, "QUEMPAGA"));
    const std::string destinationCity = DestinationCity(bill);
#define DURMAND_TEXT(row, column, alignment, style, content) Place##alignment(printer, row, column, style, content);
#include "freight_print/DurmandLayout.def"
}

}  // namespace freight_print
