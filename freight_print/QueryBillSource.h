// The bill being printed as the host's freight-bill window holds it: the
// current row of its bill query, and its rural-property query run again for
// each look-up.
#pragma once

#include "freight_print/BillSource.h"

namespace db {
class TDataSet;
class TQuery;
}  // namespace db

namespace freight_print {

class QueryBillSource : public BillSource {
public:
    // Neither query is owned; `bills` must be open on the bill to print.
    QueryBillSource(db::TDataSet& bills, db::TQuery& properties) : bills_(bills), properties_(properties) {}

    rtl::Variant Field(std::string_view name) const override;
    // Closes the property query, sets its parameter Propriedade and opens it;
    // raises what the query raises.
    RuralProperty Property(const rtl::Variant& id) override;

private:
    db::TDataSet& bills_;
    db::TQuery& properties_;
};

}  // namespace freight_print
