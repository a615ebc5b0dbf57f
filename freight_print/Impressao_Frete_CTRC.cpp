// The Oskelund and Durmand freight-bill prints.
#include "freight_print/Impressao_Frete_CTRC.h"

#include "freight_print/BillText.h"
#include "freight_print/DurmandLayout.h"
#include "freight_print/OskelundLayout.h"
#include "freight_print/PaymentType.h"
#include "freight_print/PrintFrame.h"
#include "platform/hostwin/TF_Fretes_CTRC.h"

namespace freight_print {

// Runs once per selected bill inside the shared print loop; the window reference is passed on
// unchanged, so a null window is refused there.
void Impressao_Frete_CTRC_Oskelund(hostwin::TF_Fretes_CTRC*& window) {
    PrintSelectedBills(window, kOskelundPageLines, [](hostwin::TF_Fretes_CTRC& form, BillSource& bill) {
        // Each bill costs one more database query, made before anything of it is placed, because
        // the payment type picks the payer mark's column.
        std::string paymentType = PaymentType(bill.Field("SEQUENCIAL_NOTA_SAIDA_FRETE"));
        PrintOskelundBill(bill, paymentType, *form.RDprint1);
    });
}

void Impressao_Frete_CTRC_Durmand(hostwin::TF_Fretes_CTRC*& window) {
    PrintSelectedBills(window, kDurmandPageLines, [](hostwin::TF_Fretes_CTRC& form, BillSource& bill) {
        // No payment type here: the Durmand payer mark depends on QUEMPAGA alone.
        PrintDurmandBill(bill, *form.RDprint1);
    });
}

}  // namespace freight_print
