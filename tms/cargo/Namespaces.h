// The XML namespaces of the transport-management service's wire types.
//
// A wire type lies either in a data-contract namespace (the WCF data-contract
// root followed by the CLR namespace of Namespaces.def) or, for the arrays of
// primitive values, in the WCF serialization namespace of arrays. The URIs of
// those roles are the platform's (platform/soap/WellKnownNamespaces.h); this
// file only names the CLR namespaces once, so that the cargo unit and the
// fiscal-document units after it build every URI the same way. The URIs are
// constants (WireTypeTables.h).
//
//   NamespaceUri(Namespace::VIZ_WebService)
//     == "http://schemas.datacontract.org/2004/07/VIZ.WebService"
#pragma once

#include <cstdint>
#include <string_view>

namespace tms::cargo {

enum class Namespace : std::uint8_t {
    SerializationArrays,
#define TMS_NAMESPACE(Id, ClrName) Id,
#include "tms/cargo/defs/Namespaces.def"
};

// The CLR namespace of a data-contract namespace; empty for the arrays role.
std::string_view ClrNamespace(Namespace ns);
// The namespace's URI (see the example above).
std::string_view NamespaceUri(Namespace ns);

}  // namespace tms::cargo
