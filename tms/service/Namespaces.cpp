// The namespaces' names and URIs, read from the constant tables.
#include "tms/service/Namespaces.h"

#include "tms/service/WireTypeTables.h"

namespace tms::service {

std::string_view ClrNamespace(Namespace ns) { return tables::kClrNames[static_cast<std::size_t>(ns)]; }

std::string_view NamespaceUri(Namespace ns) { return tables::NamespaceUri(ns); }

}  // namespace tms::service
