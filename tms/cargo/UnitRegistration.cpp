#include "tms/cargo/UnitRegistration.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/soap/WellKnownNamespaces.h"

namespace tms::cargo {
namespace {

constexpr unsigned kReturnOptions = soap::IS_OPTN | soap::IS_NLBL;  // 5

soap::TypeKind RuntimeKind(TypeId id, const TypeCatalogue& catalogue) {
    switch (id) {
    case TypeId::Text: return soap::TypeKind::Text;
    case TypeId::Int32: return soap::TypeKind::Int32;
    case TypeId::Int64: return soap::TypeKind::Int64;
    case TypeId::Double: return soap::TypeKind::Double;
    case TypeId::Boolean: return soap::TypeKind::Boolean;
    case TypeId::DateTime: return soap::TypeKind::DateTime;
    case TypeId::Decimal: return soap::TypeKind::Decimal;
    case TypeId::Any: return soap::TypeKind::Variant;
    default: return catalogue.runtimeTypeOf(id)->kind;
    }
}

// Appended piece by piece: GCC 12 warns falsely on the concatenation.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// "[Namespace=\"uri\"]", with the item name for an array that names one (a
// fiscal StreamBody does not); empty for values.
std::string ParameterNamespaceText(const ParameterInfo& parameter, const TypeCatalogue& catalogue) {
    const TypeInfo& type = catalogue.describe(parameter.type);
    if (type.kind == TypeKind::Primitive) return {};
    std::string text = "[Namespace=" + Quoted(catalogue.namespaceUri(type.ns));
    if (type.kind == TypeKind::Array && !parameter.itemName.empty())
        text += ", ArrayItemName=" + Quoted(parameter.itemName);
    return text + "]";
}

void RegisterOperations(soap::TInvokableClassRegistry& invocation, const UnitDescription& unit,
                        const TypeCatalogue& catalogue, const soap::InterfaceInfo& info) {
    const std::string resultNamespace = "[Namespace=" + Quoted(catalogue.namespaceUri(Namespace::VIZ_WebService)) + "]";
    for (const OperationInfo& operation : unit.operations) {
        const std::string resultName = std::string(operation.name) + "Result";
        invocation.RegisterMethodInfo(info, operation.name, "", "[ReturnName=" + Quoted(resultName) + "]",
                                      kReturnOptions);
        for (const ParameterInfo& parameter : operation.parameters)
            if (parameter.registered(catalogue.describe))
                invocation.RegisterParamInfo(info, operation.name, parameter.name, "",
                                             ParameterNamespaceText(parameter, catalogue),
                                             parameter.nillable ? soap::IS_NLBL : 0u);
        invocation.RegisterParamInfo(info, operation.name, resultName, "", resultNamespace, soap::IS_NLBL);
    }
}

// XML names that more than one contract of the catalogue carries: their
// element classes are registered under their own identifiers. Worked out once
// per catalogue, since every unit over it asks.
const std::unordered_set<std::string_view>& SharedContractXmlNames(const TypeCatalogue& catalogue) {
    static std::unordered_map<const TypeCatalogue*, std::unordered_set<std::string_view>> known;
    auto [entry, added] = known.try_emplace(&catalogue);
    if (added) {
        std::unordered_set<std::string_view> seen;
        for (std::size_t i = 0; i < catalogue.typeCount; ++i) {
            const TypeInfo& type = catalogue.describe(static_cast<TypeId>(i));
            if (type.kind == TypeKind::Contract && !seen.insert(type.xmlName).second)
                entry->second.insert(type.xmlName);
        }
    }
    return entry->second;
}

}  // namespace

ElementName ElementRegistrationName(const TypeCatalogue& catalogue, TypeId contract) {
    const TypeCatalogue* declaring = &catalogue;
    while (declaring->base && static_cast<std::size_t>(contract) < declaring->base->typeCount)
        declaring = declaring->base;
    const std::string_view xmlName = catalogue.describe(contract).xmlName;
    if (SharedContractXmlNames(*declaring).count(xmlName))
        return {catalogue.runtimeElementOf(contract)->name, xmlName};
    return {xmlName, {}};
}

namespace {

void RegisterTypes(soap::TRemotableTypeRegistry& types, const TypeCatalogue& catalogue,
                   const std::vector<RegistrationCall>& plan) {
    for (const RegistrationCall& call : plan) {
        const TypeInfo& type = catalogue.describe(call.type);
        const std::string& uri = catalogue.namespaceUri(type.ns);
        switch (call.kind) {
        case RegistrationCall::TypeClass:
            types.RegisterXSClass(*catalogue.runtimeTypeOf(call.type), uri, type.identifier, type.xmlName, false,
                                  soap::ocDefault);
            break;
        case RegistrationCall::ExternalPropName:
            types.RegisterExternalPropName(*catalogue.runtimeTypeOf(call.type), call.field->name,
                                           "[ArrayItemName=" + Quoted(call.field->itemName) + "]");
            break;
        case RegistrationCall::ElementClass: {
            const ElementName name = ElementRegistrationName(catalogue, call.type);
            types.RegisterXSClass(*catalogue.runtimeElementOf(call.type), uri, name.name, name.externalName, false,
                                  soap::ocDefault);
            break;
        }
        case RegistrationCall::TypeInfoEntry:
            types.RegisterXSInfo(*catalogue.runtimeTypeOf(call.type), uri, type.identifier,
                                 type.identifier == type.xmlName ? std::string_view() : type.xmlName);
            break;
        }
    }
}

}  // namespace

soap::InterfaceInfo DescribeInterface(const UnitDescription& unit, const TypeCatalogue& catalogue) {
    soap::InterfaceInfo info{std::string(unit.interfaceName), std::string(unit.guid), std::string(unit.unitName), {}};
    for (const OperationInfo& operation : unit.operations) {
        soap::OperationDecl decl{std::string(operation.name), {}, soap::TypeKind::Contract,
                                 catalogue.runtimeTypeRef(operation.result)};
        for (const ParameterInfo& parameter : operation.parameters)
            decl.params.push_back({std::string(parameter.name), RuntimeKind(parameter.type, catalogue),
                                   catalogue.runtimeTypeRef(parameter.type), soap::In});
        info.operations.push_back(std::move(decl));
    }
    return info;
}

void RegisterUnit(soap::Registries& registries, const UnitDescription& unit, const TypeCatalogue& catalogue,
                  const soap::InterfaceInfo& info, const std::vector<RegistrationCall>& plan) {
    auto& invocation = registries.Invocation();
    const std::string serviceNamespace(soap::DotNetDefaultServiceNamespace);
    invocation.RegisterInterface(info, serviceNamespace, "utf-8", "", "");
    invocation.RegisterDefaultSOAPAction(info,
                                         serviceNamespace + std::string(unit.interfaceName) + "/%operationName%");
    invocation.RegisterInvokeOptions(info, soap::ioDocument);
    RegisterOperations(invocation, unit, catalogue, info);
    RegisterTypes(registries.Types(), catalogue, plan);
}

}  // namespace tms::cargo
