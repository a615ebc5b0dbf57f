// Bills read from the freight-bill window's queries.
#include "freight_print/QueryBillSource.h"

#include "platform/db/TQuery.h"

namespace freight_print {

// Reads whatever row the bill query is on, so the caller must have moved it to the bill first.
rtl::Variant QueryBillSource::Field(std::string_view name) const { return bills_.FieldByName(name)->Value(); }

RuralProperty QueryBillSource::Property(const rtl::Variant& id) {
    // Closing first makes Open run the query again with the new id, even when it is already open.
    properties_.Close();
    properties_.ParamByName("Propriedade").SetValue(id);
    properties_.Open();
    auto text = [this](std::string_view field) { return properties_.FieldByName(field)->AsString(); };
    // Values come from the query's current row after Open, the first one.
    return {text("PROPRIEDADE"), text("CIDADE"), text("UF"), text("CPF"), text("INSCRICAO")};
}

}  // namespace freight_print
