// Sender and recipient blocks of a freight bill.
#include "freight_print/PartyBlock.h"

#include "freight_print/BillText.h"

namespace freight_print {

namespace {

// Only the value 1 marks a rural property; 0, 2 or any other value means the party's own fields
// are used.
bool IsRuralProperty(const BillSource& bill, std::string_view flagField) { return Integer(bill, flagField) == 1; }

// The bill's delivery field when it is not Null, else the fallback.
std::string DeliveryOr(const BillSource& bill, std::string_view field, const std::string& fallback) {
    rtl::Variant value = bill.Field(field);
    // Each delivery field is tested on its own, so one bill can mix a delivery city with the
    // recipient's own address.
    return value.IsNull() ? fallback : value.AsString();
}

}  // namespace

PartyBlock SenderBlock(BillSource& bill) {
    if (IsRuralProperty(bill, "PROPRIEDADE_RURAL_REMETENTE")) {
        // The property query runs only on this branch; all five values come from the property,
        // none from the bill.
        RuralProperty p = bill.Property(bill.Field("ID_PROPRIEDADE_REMETENTE"));
        return {p.propriedade, p.cidade, p.uf, p.cpf, p.inscricao};
    }
    return {Text(bill, "END_REMETENTE"), Text(bill, "CID_REMETENTE"), Text(bill, "UF_REMETENTE"),
            Text(bill, "CPF_CNPJ_REMETENTE"), Text(bill, "RG_INSC_REMETENTE")};
}

PartyBlock RecipientBlock(BillSource& bill) {
    // The own block is built first because each delivery field falls back to its matching part;
    // CPF/CNPJ and registration are never replaced.
    PartyBlock own;
    if (IsRuralProperty(bill, "PROPRIEDADE_RURAL_DESTINATARIO")) {
        RuralProperty p = bill.Property(bill.Field("ID_PROPRIEDADE_DESTINATARIO"));
        own = {p.propriedade, p.cidade, p.uf, p.cpf, p.inscricao};
    } else {
        own = {Text(bill, "END_DESTIN"), Text(bill, "CID_DESTIN"), Text(bill, "UF_DESTIN"),
               Text(bill, "CPF_CNPJ_DESTINATARIO"), Text(bill, "RG_INSC_DESTINATARIO")};
    }
    // Example: ENDERECO_DESTINATARIO Null, CIDADE_DESTINATARIO set and UF_DESTINATARIO Null print
    // the own address, the delivery city and the own state.
    return {DeliveryOr(bill, "ENDERECO_DESTINATARIO", own.address), DeliveryOr(bill, "CIDADE_DESTINATARIO", own.city),
            DeliveryOr(bill, "UF_DESTINATARIO", own.state), own.cpfCnpj, own.registration};
}

}  // namespace freight_print
