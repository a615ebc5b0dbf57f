// The type catalogue of the fiscal-document units: the service's wire types
// and the fiscal endpoints' own, in one TypeId range.
//
// The fiscal endpoints share 231 of their types with the cargo endpoint and
// use the service's definitions of them (tms/service, which the cargo unit
// reads too), so their rows are the service's (tms/service/WireTypeInfo.h)
// and their ids the service's. The 95 types of FiscalTypes.def, and the byte
// of StreamBody's items, take the ids after them; the five namespaces of
// FiscalNamespaces.def and the WCF message namespace the Namespace values
// after the service's.
// Every reader of the fiscal units describes a type through Describe() here,
// which answers for both ranges. The tables are constants
// (FiscalTypeTables.h).
//
//   Describe(ids::StreamBody).ns == nss::WcfMessage
//   Describe(ids::RetornoOfboolean) is the service's row
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tms/service/Namespaces.h"
#include "tms/service/WireTypeInfo.h"

namespace tms::fiscal {

using soap::tables::FieldRow;
using soap::tables::Namespace;
using soap::tables::RowKind;
using soap::tables::TypeId;
using soap::tables::TypeRow;

// How many types and namespaces the service's wire types hold.
inline constexpr std::size_t kServiceTypeCount = service::kWireTypeCount;
inline constexpr std::size_t kServiceNamespaceCount = service::kNamespaceCount;

// The positions of the fiscal endpoints' own types, after the service's.
enum class FiscalTypeIndex : std::uint16_t {
    UInt8 = kServiceTypeCount,  // the items of StreamBody
#define SOAP_TABLES_FILE "tms/fiscal/defs/FiscalTypes.def"
#include "platform/soap/tables/TypeIds.inc"
    End
};

enum class FiscalNamespaceIndex : std::uint8_t {
    WcfMessage = kServiceNamespaceCount,
#define TMS_NAMESPACE(Id, ClrName) Id,
#include "tms/fiscal/defs/FiscalNamespaces.def"
    End
};

// Every type of the service by its identifier, whichever unit declares it.
namespace ids {
using namespace service::ids;
inline constexpr TypeId UInt8 = static_cast<TypeId>(FiscalTypeIndex::UInt8);
#define SOAP_TABLES_FILE "tms/fiscal/defs/FiscalTypes.def"
#define SOAP_TABLES_INDEX FiscalTypeIndex
#include "platform/soap/tables/TypeIds.inc"
}  // namespace ids

// Every namespace of the service by its identifier.
namespace nss {
using namespace service::nss;
inline constexpr Namespace WcfMessage = static_cast<Namespace>(FiscalNamespaceIndex::WcfMessage);
#define TMS_NAMESPACE(Id, ClrName) inline constexpr Namespace Id = static_cast<Namespace>(FiscalNamespaceIndex::Id);
#include "tms/fiscal/defs/FiscalNamespaces.def"
}  // namespace nss

// The size of the whole id range.
inline constexpr std::size_t kTypeCount = static_cast<std::size_t>(FiscalTypeIndex::End);

// Whether the type is one of the fiscal endpoints' own (not the service's).
constexpr bool IsFiscalType(TypeId id) { return static_cast<std::size_t>(id) >= kServiceTypeCount; }

const TypeRow& Describe(TypeId id);
// The URI of any namespace of the service.
std::string_view NamespaceUri(Namespace ns);

}  // namespace tms::fiscal
