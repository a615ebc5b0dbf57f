// The sender and recipient blocks of a freight bill: address, city, state,
// CPF or CNPJ and state registration, taken from the bill or, for a rural
// property, from the property.
//
// Sender: a rural property (PROPRIEDADE_RURAL_REMETENTE = 1) gives every
// value; otherwise the sender's own fields. Recipient: the bill's delivery
// fields (ENDERECO_, CIDADE_, UF_DESTINATARIO) win whenever they are not
// Null, each on its own; the rest comes from the rural property
// (PROPRIEDADE_RURAL_DESTINATARIO = 1) or from the recipient's own fields.
#pragma once

#include <string>

#include "freight_print/BillSource.h"

namespace freight_print {

struct PartyBlock {
    std::string address;
    std::string city;
    std::string state;
    std::string cpfCnpj;
    std::string registration;
};

// Each looks the rural property up only when the bill names one.
PartyBlock SenderBlock(BillSource& bill);
PartyBlock RecipientBlock(BillSource& bill);

}  // namespace freight_print
