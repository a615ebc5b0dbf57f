// The fiscal units' registration: the cargo unit's registry calls with the
// argument rules of its unit, over the fiscal catalogue.
#include "tms/fiscal/FiscalUnit.h"

#include <string>
#include <unordered_set>

#include "platform/soap/WellKnownNamespaces.h"
#include "tms/fiscal/FiscalRuntimeTypes.h"

namespace tms::fiscal {
namespace {

constexpr unsigned kReturnOptions = soap::IS_OPTN | soap::IS_NLBL;  // 5

soap::TypeKind RuntimeKind(TypeId id) {
    switch (id) {
    case TypeId::Text: return soap::TypeKind::Text;
    case TypeId::Int32: return soap::TypeKind::Int32;
    case TypeId::Int64: return soap::TypeKind::Int64;
    case TypeId::Double: return soap::TypeKind::Double;
    case TypeId::Boolean: return soap::TypeKind::Boolean;
    case TypeId::DateTime: return soap::TypeKind::DateTime;
    case TypeId::Decimal: return soap::TypeKind::Decimal;
    case TypeId::Any: return soap::TypeKind::Variant;
    default: return fiscal::RuntimeTypeOf(id)->kind;
    }
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// "[Namespace=\"uri\"]", with the item name for an array that names one
// (StreamBody does not); empty for values.
std::string ParameterNamespaceText(const ParameterInfo& parameter) {
    const TypeInfo& type = fiscal::Describe(parameter.type);
    if (type.kind == TypeKind::Primitive) return {};
    std::string text = "[Namespace=" + Quoted(fiscal::NamespaceUri(type.ns));
    if (type.kind == TypeKind::Array && !parameter.itemName.empty())
        text += ", ArrayItemName=" + Quoted(parameter.itemName);
    return text + "]";
}

void RegisterOperations(soap::TInvokableClassRegistry& invocation, const FiscalUnit& unit,
                        const soap::InterfaceInfo& info) {
    const std::string resultNamespace = "[Namespace=" + Quoted(fiscal::NamespaceUri(nss::VIZ_WebService)) + "]";
    for (const OperationInfo& operation : unit.operations) {
        const std::string resultName = std::string(operation.name) + "Result";
        invocation.RegisterMethodInfo(info, operation.name, "", "[ReturnName=" + Quoted(resultName) + "]",
                                      kReturnOptions);
        for (const ParameterInfo& parameter : operation.parameters)
            if (IsRegistered(parameter))
                invocation.RegisterParamInfo(info, operation.name, parameter.name, "",
                                             ParameterNamespaceText(parameter),
                                             parameter.nillable ? soap::IS_NLBL : 0u);
        invocation.RegisterParamInfo(info, operation.name, resultName, "", resultNamespace, soap::IS_NLBL);
    }
}

// XML names that more than one contract of the service carries: their
// element classes are registered under their own identifiers. Taken over the
// cargo unit's contracts and the fiscal ones, so that a shared contract's
// element class has one name in every unit.
const std::unordered_set<std::string_view>& SharedContractXmlNames() {
    static const auto shared = [] {
        std::unordered_set<std::string_view> seen, names;
        for (std::size_t i = 0; i < kTypeCount; ++i) {
            const TypeInfo& type = fiscal::Describe(static_cast<TypeId>(i));
            if (type.kind == TypeKind::Contract && !seen.insert(type.xmlName).second) names.insert(type.xmlName);
        }
        return names;
    }();
    return shared;
}

void RegisterTypes(soap::TRemotableTypeRegistry& types, const std::vector<cargo::RegistrationCall>& plan) {
    using cargo::RegistrationCall;
    const auto& shared = SharedContractXmlNames();
    for (const RegistrationCall& call : plan) {
        const TypeInfo& type = fiscal::Describe(call.type);
        const std::string& uri = fiscal::NamespaceUri(type.ns);
        switch (call.kind) {
        case RegistrationCall::TypeClass:
            types.RegisterXSClass(*fiscal::RuntimeTypeOf(call.type), uri, type.identifier, type.xmlName, false,
                                  soap::ocDefault);
            break;
        case RegistrationCall::ExternalPropName:
            types.RegisterExternalPropName(*fiscal::RuntimeTypeOf(call.type), call.field->name,
                                           "[ArrayItemName=" + Quoted(call.field->itemName) + "]");
            break;
        case RegistrationCall::ElementClass: {
            const soap::TypeInfo& element = *fiscal::RuntimeElementOf(call.type);
            if (shared.count(type.xmlName))
                types.RegisterXSClass(element, uri, element.name, type.xmlName, false, soap::ocDefault);
            else
                types.RegisterXSClass(element, uri, type.xmlName, "", false, soap::ocDefault);
            break;
        }
        case RegistrationCall::TypeInfoEntry:
            types.RegisterXSInfo(*fiscal::RuntimeTypeOf(call.type), uri, type.identifier,
                                 type.identifier == type.xmlName ? std::string_view() : type.xmlName);
            break;
        }
    }
}

}  // namespace

soap::InterfaceInfo DescribeInterface(const FiscalUnit& unit) {
    soap::InterfaceInfo info{std::string(unit.interfaceName), std::string(unit.guid), std::string(unit.unitName), {}};
    for (const OperationInfo& operation : unit.operations) {
        soap::OperationDecl decl{std::string(operation.name), {}, soap::TypeKind::Contract,
                                 fiscal::RuntimeTypeRef(operation.result)};
        for (const ParameterInfo& parameter : operation.parameters)
            decl.params.push_back({std::string(parameter.name), RuntimeKind(parameter.type),
                                   fiscal::RuntimeTypeRef(parameter.type), soap::In});
        info.operations.push_back(std::move(decl));
    }
    return info;
}

std::vector<cargo::RegistrationCall> PlanRegistrations(const FiscalUnit& unit) {
    return cargo::PlanRegistrations(unit.operations, &Describe, kTypeCount);
}

void RegisterUnit(soap::Registries& registries, const FiscalUnit& unit, const soap::InterfaceInfo& info,
                  const std::vector<cargo::RegistrationCall>& plan) {
    auto& invocation = registries.Invocation();
    const std::string serviceNamespace(soap::DotNetDefaultServiceNamespace);
    invocation.RegisterInterface(info, serviceNamespace, "utf-8", "", "");
    invocation.RegisterDefaultSOAPAction(info,
                                         serviceNamespace + std::string(unit.interfaceName) + "/%operationName%");
    invocation.RegisterInvokeOptions(info, soap::ioDocument);
    RegisterOperations(invocation, unit, info);
    RegisterTypes(registries.Types(), plan);
}

}  // namespace tms::fiscal
