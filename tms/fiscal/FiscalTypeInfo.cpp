// The fiscal endpoints' own metadata tables, in the cargo unit's table form,
// and the look-ups that answer for the whole id range.
#include "tms/fiscal/FiscalTypeInfo.h"

#include <array>
#include <iterator>

#include "platform/soap/WellKnownNamespaces.h"
#include "tms/cargo/Namespaces.h"

namespace tms::fiscal {
namespace {

constexpr std::uint8_t Opt = cargo::kOptional;
constexpr std::uint8_t OptNil = cargo::kOptional | cargo::kNillable;

#define TMS_CONTRACT(Id, Namespace, XmlName) constexpr FieldInfo kFields_##Id[] = {
#define TMS_FIELD(Name, Type, Options, ItemName) {#Name, ids::Type, Options, ItemName},
#define TMS_END_CONTRACT(Id) \
    }                        \
    ;
#include "tms/fiscal/defs/FiscalTypes.def"

#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_ENUM(Id, Namespace, XmlName, Values) constexpr std::string_view kValues_##Id[] = {TMS_UNPAREN Values};
#include "tms/fiscal/defs/FiscalTypes.def"
#undef TMS_UNPAREN

constexpr TypeInfo kTypes[] = {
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

constexpr std::string_view kClrNames[] = {
#define TMS_NAMESPACE(Id, ClrName) ClrName,
#include "tms/fiscal/defs/FiscalNamespaces.def"
};

const auto& FiscalUris() {
    static const auto uris = [] {
        std::array<std::string, std::size(kClrNames) + 1> all;
        all[0] = soap::WcfMessageNamespace;
        for (std::size_t i = 0; i < std::size(kClrNames); ++i) all[i + 1] = soap::DataContractNamespace(kClrNames[i]);
        return all;
    }();
    return uris;
}

}  // namespace

const TypeInfo& Describe(TypeId id) {
    if (!IsFiscalType(id)) return cargo::Describe(id);
    return kTypes[static_cast<std::size_t>(id) - kCargoTypeCount];
}

const std::string& NamespaceUri(Namespace ns) {
    const auto index = static_cast<std::size_t>(ns);
    if (index < kCargoNamespaceCount) return cargo::NamespaceUri(ns);
    return FiscalUris()[index - kCargoNamespaceCount];
}

}  // namespace tms::fiscal
