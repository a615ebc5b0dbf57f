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

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/soap/tables/TypeRows.h"

namespace tms::service {

using soap::tables::Namespace;

enum class NamespaceIndex : std::uint8_t {
    SerializationArrays,
#define TMS_NAMESPACE(Id, ClrName) Id,
#include "tms/service/defs/Namespaces.def"
    End
};

// Every namespace by its identifier.
namespace nss {
inline constexpr Namespace SerializationArrays = static_cast<Namespace>(NamespaceIndex::SerializationArrays);
#define TMS_NAMESPACE(Id, ClrName) inline constexpr Namespace Id = static_cast<Namespace>(NamespaceIndex::Id);
#include "tms/service/defs/Namespaces.def"
}  // namespace nss

inline constexpr std::size_t kNamespaceCount = static_cast<std::size_t>(NamespaceIndex::End);

// The CLR namespace of a data-contract namespace; empty for the arrays role.
std::string_view ClrNamespace(Namespace ns);
// The namespace's URI (see the example above).
std::string_view NamespaceUri(Namespace ns);

}  // namespace tms::service
