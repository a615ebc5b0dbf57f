// The XML namespaces of the transport-management service's wire types.
//
// A wire type lies either in a data-contract namespace (the WCF data-contract
// root followed by the CLR namespace of Namespaces.def) or, for the arrays of
// primitive values, in the WCF serialization namespace of arrays. The URIs of
// those roles are the platform's (platform/soap/WellKnownNamespaces.h); this
// file only names the CLR namespaces once, so that every unit of the service
// builds every URI the same way. The URIs are constants (WireTypeTables.h).
//
//   NamespaceUri(nss::VIZ_WebService)
//     == "http://schemas.datacontract.org/2004/07/VIZ.WebService"
#pragma once

#include <string_view>

#include "tms/service/NamespaceIds.h"

namespace tms::service {

// The namespace's URI (see the example above).
std::string_view NamespaceUri(Namespace ns);

}  // namespace tms::service
