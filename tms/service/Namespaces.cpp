// The namespaces' URIs, read from the constant tables.
#include "tms/service/Namespaces.h"

#include "tms/service/WireTypeTables.h"

namespace tms::service {

std::string_view NamespaceUri(Namespace ns) { return tables::NamespaceUri(ns); }

}  // namespace tms::service
