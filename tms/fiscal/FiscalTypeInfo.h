// The type catalogue of the fiscal-document units: the cargo unit's types and
// the fiscal endpoints' own, in one TypeId range.
//
// The fiscal endpoints share 231 of their types with the cargo endpoint and
// use the cargo unit's definitions of them, so their descriptions are the
// cargo unit's (tms/cargo/WireTypeInfo.h) and their ids the cargo unit's
// TypeIds. The 95 types of FiscalTypes.def, and the byte of StreamBody's
// items, take the ids after them; the five namespaces of FiscalNamespaces.def
// and the WCF message namespace the Namespace values after the cargo unit's.
// Every reader of the fiscal units describes a type through Describe() here,
// which answers for both ranges. The tables are constants
// (FiscalTypeTables.h).
//
//   Describe(ids::StreamBody).ns == nss::WcfMessage
//   Describe(ids::RetornoOfboolean) is the cargo unit's description
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tms/cargo/WireTypeInfo.h"

namespace tms::fiscal {

using cargo::FieldInfo;
using cargo::Namespace;
using cargo::TypeId;
using cargo::TypeInfo;
using cargo::TypeKind;

// How many types and namespaces the cargo unit declares.
inline constexpr std::size_t kCargoTypeCount = 8
#define TMS_CONTRACT(Id, Ns, XmlName) +1
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) +1
#define TMS_ENUM(Id, Ns, XmlName, Values) +1
#include "tms/cargo/defs/WireTypes.def"
    ;
inline constexpr std::size_t kCargoNamespaceCount = 1
#define TMS_NAMESPACE(Id, ClrName) +1
#include "tms/cargo/defs/Namespaces.def"
    ;

// The positions of the fiscal endpoints' own types, after the cargo unit's.
enum class FiscalTypeIndex : std::uint16_t {
    Byte = kCargoTypeCount,  // the items of StreamBody
#define TMS_CONTRACT(Id, Ns, XmlName) Id,
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) Id,
#define TMS_ENUM(Id, Ns, XmlName, Values) Id,
#include "tms/fiscal/defs/FiscalTypes.def"
    End
};

enum class FiscalNamespaceIndex : std::uint8_t {
    WcfMessage = kCargoNamespaceCount,
#define TMS_NAMESPACE(Id, ClrName) Id,
#include "tms/fiscal/defs/FiscalNamespaces.def"
    End
};

// Every type of the service by its identifier, whichever unit declares it.
namespace ids {
inline constexpr TypeId Text = TypeId::Text, Int32 = TypeId::Int32, Int64 = TypeId::Int64,
                        Double = TypeId::Double, Boolean = TypeId::Boolean, DateTime = TypeId::DateTime,
                        Decimal = TypeId::Decimal, Any = TypeId::Any;
#define TMS_CONTRACT(Id, Ns, XmlName) inline constexpr TypeId Id = TypeId::Id;
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) inline constexpr TypeId Id = TypeId::Id;
#define TMS_ENUM(Id, Ns, XmlName, Values) inline constexpr TypeId Id = TypeId::Id;
#include "tms/cargo/defs/WireTypes.def"
inline constexpr TypeId Byte = static_cast<TypeId>(FiscalTypeIndex::Byte);
#define TMS_CONTRACT(Id, Ns, XmlName) inline constexpr TypeId Id = static_cast<TypeId>(FiscalTypeIndex::Id);
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) \
    inline constexpr TypeId Id = static_cast<TypeId>(FiscalTypeIndex::Id);
#define TMS_ENUM(Id, Ns, XmlName, Values) inline constexpr TypeId Id = static_cast<TypeId>(FiscalTypeIndex::Id);
#include "tms/fiscal/defs/FiscalTypes.def"
}  // namespace ids

// Every namespace of the service by its identifier.
namespace nss {
inline constexpr Namespace SerializationArrays = Namespace::SerializationArrays;
#define TMS_NAMESPACE(Id, ClrName) inline constexpr Namespace Id = Namespace::Id;
#include "tms/cargo/defs/Namespaces.def"
inline constexpr Namespace WcfMessage = static_cast<Namespace>(FiscalNamespaceIndex::WcfMessage);
#define TMS_NAMESPACE(Id, ClrName) inline constexpr Namespace Id = static_cast<Namespace>(FiscalNamespaceIndex::Id);
#include "tms/fiscal/defs/FiscalNamespaces.def"
}  // namespace nss

// The size of the whole id range.
inline constexpr std::size_t kTypeCount = static_cast<std::size_t>(FiscalTypeIndex::End);

// Whether the type is one of the fiscal endpoints' own (not the cargo unit's).
constexpr bool IsFiscalType(TypeId id) { return static_cast<std::size_t>(id) >= kCargoTypeCount; }

const TypeInfo& Describe(TypeId id);
// The URI of any namespace of the service.
std::string_view NamespaceUri(Namespace ns);

}  // namespace tms::fiscal
