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
#include "platform/soap/tables/TypeRows.h"
#include "tms/service/NamespaceIds.h"
#include "tms/service/WireTypeIds.h"

namespace tms::service::tables {

using soap::tables::FieldRow;
using soap::tables::TextJoiner;
using soap::tables::TypeRow;

#define SOAP_TABLES_FILE "tms/service/defs/WireTypes.def"
#include "platform/soap/tables/FieldAndValueRows.inc"

inline constexpr TypeRow kTypes[] = {
    SOAP_TABLES_PRIMITIVE_ROWS,
#define SOAP_TABLES_FILE "tms/service/defs/WireTypes.def"
#include "platform/soap/tables/TypeRowList.inc"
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
