// The service's metadata tables as constants, generated from WireTypes.def,
// Namespaces.def and SharedXmlNames.def: one table per contract's fields and
// per enumeration's values, gathered into the row table in TypeId order, the
// namespaces' URIs and the XML names that contracts of several namespaces
// carry.
//
// They are constants so that what is computed from them (the units'
// registration plans, UnitPlans.h) is computed by the compiler. Only the
// sources that compute with them include this header; everything else reads
// the same tables through WireTypeInfo.h and Namespaces.h.
//
//   static_assert(tables::Describe(ids::ModeloVeicular).fields[4].name == "DivisaoCapacidade");
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/soap/WellKnownNamespaces.h"
#include "platform/soap/tables/ConstantTexts.h"
#include "platform/soap/tables/SharedXmlNames.h"
#include "tms/service/Namespaces.h"
#include "tms/service/WireTypeInfo.h"

namespace tms::service::tables {

using soap::tables::TextJoiner;

#define TMS_CONTRACT(Id, Namespace, XmlName) inline constexpr FieldRow kFields_##Id[] = {
#define TMS_FIELD(Name, Type, Options, ItemName) {#Name, ids::Type, soap::tables::options::Options, ItemName},
#define TMS_END_CONTRACT(Id) \
    }                        \
    ;
#include "tms/service/defs/WireTypes.def"

#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_ENUM(Id, Namespace, XmlName, Values) \
    inline constexpr std::string_view kValues_##Id[] = {TMS_UNPAREN Values};
#include "tms/service/defs/WireTypes.def"
#undef TMS_UNPAREN

using soap::tables::PrimitiveRow;

inline constexpr TypeRow kTypes[] = {
    PrimitiveRow(TypeId::Text, "Text", "string"),
    PrimitiveRow(TypeId::Int32, "Int32", "int"),
    PrimitiveRow(TypeId::Int64, "Int64", "long"),
    PrimitiveRow(TypeId::Double, "Double", "double"),
    PrimitiveRow(TypeId::Boolean, "Boolean", "boolean"),
    PrimitiveRow(TypeId::DateTime, "DateTime", "dateTime"),
    PrimitiveRow(TypeId::Decimal, "Decimal", "decimal"),
    PrimitiveRow(TypeId::Variant, "Variant", "anyType"),
#define TMS_CONTRACT(Id, Ns, XmlName) \
    {ids::Id, RowKind::Contract, #Id, XmlName, nss::Ns, kFields_##Id, TypeId::Text, {}, {}},
#define TMS_ARRAY(Id, Ns, XmlName, ItemType, ItemName) \
    {ids::Id, RowKind::Array, #Id, XmlName, nss::Ns, {}, ids::ItemType, ItemName, {}},
#define TMS_ENUM(Id, Ns, XmlName, Values) \
    {ids::Id, RowKind::Enumeration, #Id, XmlName, nss::Ns, {}, TypeId::Text, {}, kValues_##Id},
#include "tms/service/defs/WireTypes.def"
};

constexpr bool InTypeIdOrder() {
    for (std::size_t i = 0; i < std::size(kTypes); ++i)
        if (static_cast<std::size_t>(kTypes[i].id) != i) return false;
    return true;
}
static_assert(InTypeIdOrder(), "the type table must follow the TypeId order");
static_assert(std::size(kTypes) == kWireTypeCount, "one row per type");

constexpr const TypeRow& Describe(TypeId id) { return kTypes[static_cast<std::size_t>(id)]; }

// The CLR namespaces by Namespace value; empty for the arrays role.
inline constexpr std::string_view kClrNames[] = {
    "",
#define TMS_NAMESPACE(Id, ClrName) ClrName,
#include "tms/service/defs/Namespaces.def"
};

// A data-contract namespace's URI, as soap::DataContractNamespace writes it
// at run time.
constexpr void JoinDataContractUri(TextJoiner& out, std::string_view clrName) {
    out.Add({soap::WcfDataContractRoot, soap::WcfDataContractPath, clrName});
}

constexpr void JoinNamespaceUris(TextJoiner& out) {
    out.View(soap::WcfArraysNamespace);
    for (std::size_t i = 1; i < std::size(kClrNames); ++i) JoinDataContractUri(out, kClrNames[i]);
}

constexpr std::string_view NamespaceUri(Namespace ns) {
    return soap::tables::JoinedTexts<&JoinNamespaceUris>::kViews[static_cast<std::size_t>(ns)];
}

// The XML names that contracts of more than one namespace carry anywhere in
// the service, the fiscal endpoints' contracts included. The cargo unit does
// not see those declarations, so the names are listed; tms/fiscal, which
// sees every declaration, checks the list against them.
inline constexpr soap::tables::XmlNames kSharedXmlNames = [] {
    soap::tables::XmlNames names;
#define TMS_SHARED_XML_NAME(XmlName) names.Add(XmlName);
#include "tms/service/defs/SharedXmlNames.def"
    return names;
}();

}  // namespace tms::service::tables
