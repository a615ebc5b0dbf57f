// The fiscal endpoints' own metadata tables as constants, in the service's
// table form (tms/service/WireTypeTables.h), generated from FiscalTypes.def
// and FiscalNamespaces.def, the constant look-ups that answer for the whole
// id range, and the check of the service's list of shared XML names.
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
#include "platform/soap/tables/ConstantTexts.h"
#include "platform/soap/tables/SharedXmlNames.h"
#include "tms/fiscal/FiscalTypeInfo.h"
#include "tms/service/WireTypeTables.h"

namespace tms::fiscal::tables {

#define SOAP_TABLES_FILE "tms/fiscal/defs/FiscalTypes.def"
#include "platform/soap/tables/FieldAndValueRows.inc"

// The fiscal types only, from kServiceTypeCount on.
inline constexpr TypeRow kTypes[] = {
    soap::tables::PrimitiveRow(ids::UInt8, "UInt8", "unsignedByte"),
#define SOAP_TABLES_FILE "tms/fiscal/defs/FiscalTypes.def"
#include "platform/soap/tables/TypeRowList.inc"
};
static_assert(std::size(kTypes) == kTypeCount - kServiceTypeCount, "one description per fiscal type");

constexpr const TypeRow& Describe(TypeId id) {
    if (!IsFiscalType(id)) return service::tables::Describe(id);
    return kTypes[static_cast<std::size_t>(id) - kServiceTypeCount];
}

// The CLR namespaces of FiscalNamespaces.def, from the first after WcfMessage.
inline constexpr std::string_view kClrNames[] = {
#define TMS_NAMESPACE(Id, ClrName) ClrName,
#include "tms/fiscal/defs/FiscalNamespaces.def"
};

constexpr void JoinNamespaceUris(soap::tables::TextJoiner& out) {
    out.View(soap::WcfMessageNamespace);
    for (std::string_view clrName : kClrNames) service::tables::JoinDataContractUri(out, clrName);
}

constexpr std::string_view NamespaceUri(Namespace ns) {
    const auto index = static_cast<std::size_t>(ns);
    if (index < kServiceNamespaceCount) return service::tables::NamespaceUri(ns);
    return soap::tables::JoinedTexts<&JoinNamespaceUris>::kViews[index - kServiceNamespaceCount];
}

// Every contract of the service by XML name and namespace name: the
// service's wire types and the fiscal endpoints' own. Only here are both in
// sight, so only here is the service's list of shared XML names checked.
inline constexpr soap::tables::DeclaredContract kServiceContracts[] = {
#define TMS_CONTRACT(Id, Ns, XmlName) {XmlName, #Ns},
#include "tms/service/defs/WireTypes.def"
#define TMS_CONTRACT(Id, Ns, XmlName) {XmlName, #Ns},
#include "tms/fiscal/defs/FiscalTypes.def"
};
static_assert(soap::tables::SharedXmlNamesOf(kServiceContracts).SameNames(service::tables::kSharedXmlNames),
              "tms/service/defs/SharedXmlNames.def must list exactly the XML names that contracts of more than "
              "one namespace carry");

}  // namespace tms::fiscal::tables
