// What a freight-bill layout reads: the fields of the bill being printed and
// the rural-property look-up of the host's window.
//
// The print frame reads them from the host's freight-bill window (its bill
// query's current row and its rural-property query, QueryBillSource.h); the
// layouts only see this interface, so a page can be laid out from any bill.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/Variant.h"

namespace freight_print {

// The fields of a rural property, as the window's property query gives them
// (empty texts when the query finds no property).
struct RuralProperty {
    std::string propriedade;  // the property's name
    std::string cidade;
    std::string uf;
    std::string cpf;          // the property's CNPJ, else the owner's CPF or CNPJ
    std::string inscricao;    // the producer's state registration
};

class BillSource {
public:
    virtual ~BillSource() = default;
    // The named field of the bill being printed; raises the data set's error
    // when the bill has no field of that name.
    virtual rtl::Variant Field(std::string_view name) const = 0;
    // Looks a rural property up by its identifier.
    virtual RuralProperty Property(const rtl::Variant& id) = 0;
};

}  // namespace freight_print
