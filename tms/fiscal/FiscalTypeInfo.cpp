// The look-ups over the fiscal tables (FiscalTypeTables.h).
#include "tms/fiscal/FiscalTypeInfo.h"

#include "tms/fiscal/FiscalTypeTables.h"

namespace tms::fiscal {

const TypeRow& Describe(TypeId id) { return tables::Describe(id); }

std::string_view NamespaceUri(Namespace ns) { return tables::NamespaceUri(ns); }

}  // namespace tms::fiscal
