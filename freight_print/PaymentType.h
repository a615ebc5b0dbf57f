// How a bill's receivable is collected, which decides where the Oskelund
// layout puts its payer mark.
#pragma once

#include <string>

#include "platform/rtl/Variant.h"

namespace freight_print {

// The collection kind (KELVO_FIN.ESPECIE_COBRANCA.TIPO) of the receivable
// titles of the bill's freight note, on a query of its own on "Data_Base";
// "AV" when the titles show none. With several kinds, the first row the
// server returns wins. Raises what the query raises.
std::string PaymentType(const rtl::Variant& sequencialNotaFrete);

}  // namespace freight_print
