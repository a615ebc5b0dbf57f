// The fiscal endpoints' own metadata tables as constants, in the cargo
// unit's table form (tms/cargo/WireTypeTables.h), generated from
// FiscalTypes.def and FiscalNamespaces.def, and the constant look-ups that
// answer for the whole id range.
//
// Only the sources that compute with the tables at compile time include this
// header; everything else reads them through FiscalTypeInfo.h.
//
//   static_assert(tables::Describe(ids::StreamBody).ns == nss::WcfMessage);
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/soap/WellKnownNamespaces.h"
#include "tms/cargo/TextLayout.h"
#include "tms/cargo/WireTypeTables.h"
#include "tms/fiscal/FiscalTypeInfo.h"

namespace tms::fiscal::tables {

namespace field_options {
inline constexpr std::uint8_t Opt = cargo::kOptional;
inline constexpr std::uint8_t OptNil = cargo::kOptional | cargo::kNillable;
}  // namespace field_options

#define TMS_CONTRACT(Id, Namespace, XmlName) inline constexpr FieldInfo kFields_##Id[] = {
#define TMS_FIELD(Name, Type, Options, ItemName) {#Name, ids::Type, field_options::Options, ItemName},
#define TMS_END_CONTRACT(Id) \
    }                        \
    ;
#include "tms/fiscal/defs/FiscalTypes.def"

#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_ENUM(Id, Namespace, XmlName, Values) \
    inline constexpr std::string_view kValues_##Id[] = {TMS_UNPAREN Values};
#include "tms/fiscal/defs/FiscalTypes.def"
#undef TMS_UNPAREN

// The fiscal types only, from kCargoTypeCount on.
inline constexpr TypeInfo kTypes[] = {
    {ids::Byte, TypeKind::Primitive, "Byte", "unsignedByte", nss::SerializationArrays, {}, ids::Text, {}, {}},
#define TMS_CONTRACT(Id, Ns, XmlName) \
    {ids::Id, TypeKind::Contract, #Id, XmlName, nss::Ns, kFields_##Id, ids::Text, {}, {}},
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) \
    {ids::Id, TypeKind::Array, #Id, XmlName, nss::Ns, {}, ids::ItemType, ItemName, {}},
#define TMS_ENUM(Id, Ns, XmlName, Values) \
    {ids::Id, TypeKind::Enumeration, #Id, XmlName, nss::Ns, {}, ids::Text, {}, kValues_##Id},
#include "tms/fiscal/defs/FiscalTypes.def"
};
static_assert(std::size(kTypes) == kTypeCount - kCargoTypeCount, "one description per fiscal type");

constexpr const TypeInfo& Describe(TypeId id) {
    if (!IsFiscalType(id)) return cargo::tables::Describe(id);
    return kTypes[static_cast<std::size_t>(id) - kCargoTypeCount];
}

// The CLR namespaces of FiscalNamespaces.def, from the first after WcfMessage.
inline constexpr std::string_view kClrNames[] = {
#define TMS_NAMESPACE(Id, ClrName) ClrName,
#include "tms/fiscal/defs/FiscalNamespaces.def"
};

constexpr void LayOutNamespaceUris(cargo::TextLayout& out) {
    out.View(soap::WcfMessageNamespace);
    for (std::string_view clrName : kClrNames) cargo::tables::LayOutDataContractUri(out, clrName);
}

constexpr std::string_view NamespaceUri(Namespace ns) {
    const auto index = static_cast<std::size_t>(ns);
    if (index < kCargoNamespaceCount) return cargo::tables::NamespaceUri(ns);
    return cargo::LaidOutTexts<&LayOutNamespaceUris>::kViews[index - kCargoNamespaceCount];
}

}  // namespace tms::fiscal::tables
