// The namespaces' names and URIs, read from the constant tables.
#include "tms/cargo/Namespaces.h"

#include "tms/cargo/WireTypeTables.h"

namespace tms::cargo {

std::string_view ClrNamespace(Namespace ns) { return tables::kClrNames[static_cast<std::size_t>(ns)]; }

std::string_view NamespaceUri(Namespace ns) { return tables::NamespaceUri(ns); }

}  // namespace tms::cargo
