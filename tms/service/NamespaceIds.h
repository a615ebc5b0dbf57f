// The namespaces of the service's wire types by identifier, generated from
// Namespaces.def: nss::SerializationArrays first, then the data-contract
// namespaces in file order. Their URIs are Namespaces.h's.
//
//   NamespaceUri(nss::VIZ_WebService)
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace tms::service
