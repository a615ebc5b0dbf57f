// The cargo unit's metadata tables as constants, generated from
// WireTypes.def and Namespaces.def: one table per contract's fields and per
// enumeration's values, gathered into the TypeInfo table in TypeId order, and
// the namespaces' URIs.
//
// They are constants so that what is computed from them (the units'
// registration plans, UnitPlans.h) is computed by the compiler. Only the
// sources that compute with them include this header; everything else reads
// the same tables through WireTypeInfo.h and Namespaces.h.
//
//   static_assert(tables::Describe(TypeId::ModeloVeicular).fields[4].name == "DivisaoCapacidade");
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/soap/WellKnownNamespaces.h"
#include "tms/cargo/TextLayout.h"
#include "tms/cargo/WireTypeInfo.h"

namespace tms::cargo::tables {

// The option words of the definitions' fields.
namespace field_options {
inline constexpr std::uint8_t Opt = kOptional;
inline constexpr std::uint8_t OptNil = kOptional | kNillable;
inline constexpr std::uint8_t Nil = kNillable;
inline constexpr std::uint8_t Req = 0;
}  // namespace field_options

#define TMS_CONTRACT(Id, Namespace, XmlName) inline constexpr FieldInfo kFields_##Id[] = {
#define TMS_FIELD(Name, Type, Options, ItemName) {#Name, TypeId::Type, field_options::Options, ItemName},
#define TMS_END_CONTRACT(Id) \
    }                        \
    ;
#include "tms/cargo/defs/WireTypes.def"

#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_ENUM(Id, Namespace, XmlName, Values) \
    inline constexpr std::string_view kValues_##Id[] = {TMS_UNPAREN Values};
#include "tms/cargo/defs/WireTypes.def"
#undef TMS_UNPAREN

constexpr TypeInfo Primitive(TypeId id, std::string_view word, std::string_view xmlName) {
    return TypeInfo{id, TypeKind::Primitive, word, xmlName, Namespace::SerializationArrays, {}, TypeId::Text, {}, {}};
}

inline constexpr TypeInfo kTypes[] = {
    Primitive(TypeId::Text, "Text", "string"),
    Primitive(TypeId::Int32, "Int32", "int"),
    Primitive(TypeId::Int64, "Int64", "long"),
    Primitive(TypeId::Double, "Double", "double"),
    Primitive(TypeId::Boolean, "Boolean", "boolean"),
    Primitive(TypeId::DateTime, "DateTime", "dateTime"),
    Primitive(TypeId::Decimal, "Decimal", "decimal"),
    Primitive(TypeId::Any, "Any", "anyType"),
#define TMS_CONTRACT(Id, Ns, XmlName) \
    {TypeId::Id, TypeKind::Contract, #Id, XmlName, Namespace::Ns, kFields_##Id, TypeId::Text, {}, {}},
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) \
    {TypeId::Id, TypeKind::Array, #Id, XmlName, Namespace::Ns, {}, TypeId::ItemType, ItemName, {}},
#define TMS_ENUM(Id, Ns, XmlName, Values) \
    {TypeId::Id, TypeKind::Enumeration, #Id, XmlName, Namespace::Ns, {}, TypeId::Text, {}, kValues_##Id},
#include "tms/cargo/defs/WireTypes.def"
};

constexpr bool InTypeIdOrder() {
    for (std::size_t i = 0; i < std::size(kTypes); ++i)
        if (static_cast<std::size_t>(kTypes[i].id) != i) return false;
    return true;
}
static_assert(InTypeIdOrder(), "the type table must follow the TypeId order");

constexpr const TypeInfo& Describe(TypeId id) { return kTypes[static_cast<std::size_t>(id)]; }

// The CLR namespaces by Namespace value; empty for the arrays role.
inline constexpr std::string_view kClrNames[] = {
    "",
#define TMS_NAMESPACE(Id, ClrName) ClrName,
#include "tms/cargo/defs/Namespaces.def"
};

// A data-contract namespace's URI, as soap::DataContractNamespace writes it
// at run time.
constexpr void LayOutDataContractUri(TextLayout& out, std::string_view clrName) {
    out.Add({soap::WcfDataContractRoot, soap::WcfDataContractPath, clrName});
}

constexpr void LayOutNamespaceUris(TextLayout& out) {
    out.View(soap::WcfArraysNamespace);
    for (std::size_t i = 1; i < std::size(kClrNames); ++i) LayOutDataContractUri(out, kClrNames[i]);
}

constexpr std::string_view NamespaceUri(Namespace ns) {
    return LaidOutTexts<&LayOutNamespaceUris>::kViews[static_cast<std::size_t>(ns)];
}

}  // namespace tms::cargo::tables
