// The two freight-bill prints the library offers the host: every bill
// selected in the host's freight-bill window, one per page, in the Oskelund
// or the Durmand layout. Each takes the host's variable that holds its window.
#pragma once

namespace hostwin {
class TF_Fretes_CTRC;
}

namespace freight_print {

// Before each bill, looks up how its receivable is collected (PaymentType.h).
void Impressao_Frete_CTRC_Oskelund(hostwin::TF_Fretes_CTRC*& window);
void Impressao_Frete_CTRC_Durmand(hostwin::TF_Fretes_CTRC*& window);

}  // namespace freight_print
