// The cargo unit's registration: the interface and its operations from
// CargasOperations, the wire types in the computed plan.
#include "tms/cargo/WSCargas.h"

#include <string>
#include <unordered_set>

#include "platform/soap/WellKnownNamespaces.h"
#include "tms/cargo/CargasOperations.h"
#include "tms/cargo/RegistrationPlan.h"
#include "tms/cargo/RuntimeTypes.h"

namespace tms::cargo {
namespace {

constexpr std::string_view kInterfaceName = "ICargas";
constexpr std::string_view kInterfaceGuid = "{84AE44A1-D31A-3469-0250-07F89224BC94}";
constexpr std::string_view kUnitName = "WSCargas";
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
    default: return RuntimeTypeOf(id)->kind;
    }
}

soap::InterfaceInfo DescribeInterface() {
    soap::InterfaceInfo info{std::string(kInterfaceName), std::string(kInterfaceGuid), std::string(kUnitName), {}};
    for (const OperationInfo& operation : CargasOperations()) {
        soap::OperationDecl decl{std::string(operation.name), {}, soap::TypeKind::Contract,
                                 RuntimeTypeRef(operation.result)};
        for (const ParameterInfo& parameter : operation.parameters)
            decl.params.push_back({std::string(parameter.name), RuntimeKind(parameter.type),
                                   RuntimeTypeRef(parameter.type), soap::In});
        info.operations.push_back(std::move(decl));
    }
    return info;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "[Namespace=\"uri\"]", with the item name for an array; empty for values.
std::string ParameterNamespaceText(const ParameterInfo& parameter) {
    const TypeInfo& type = Describe(parameter.type);
    if (type.kind == TypeKind::Primitive) return {};
    std::string text = "[Namespace=" + Quoted(NamespaceUri(type.ns));
    if (type.kind == TypeKind::Array) text += ", ArrayItemName=" + Quoted(parameter.itemName);
    return text + "]";
}

void RegisterOperations(soap::TInvokableClassRegistry& invocation, const soap::InterfaceInfo& info) {
    const std::string resultNamespace = "[Namespace=" + Quoted(NamespaceUri(Namespace::VIZ_WebService)) + "]";
    for (const OperationInfo& operation : CargasOperations()) {
        const std::string resultName = std::string(operation.name) + "Result";
        invocation.RegisterMethodInfo(info, operation.name, "", "[ReturnName=" + Quoted(resultName) + "]",
                                      kReturnOptions);
        for (const ParameterInfo& parameter : operation.parameters)
            if (parameter.registered())
                invocation.RegisterParamInfo(info, operation.name, parameter.name, "",
                                             ParameterNamespaceText(parameter),
                                             parameter.nillable ? soap::IS_NLBL : 0u);
        invocation.RegisterParamInfo(info, operation.name, resultName, "", resultNamespace, soap::IS_NLBL);
    }
}

// XML names that more than one contract of the unit carries: their element
// classes are registered under their own identifiers.
const std::unordered_set<std::string_view>& SharedContractXmlNames() {
    static const auto shared = [] {
        std::unordered_set<std::string_view> seen, names;
        for (const TypeInfo& type : AllTypes())
            if (type.kind == TypeKind::Contract && !seen.insert(type.xmlName).second) names.insert(type.xmlName);
        return names;
    }();
    return shared;
}

void RegisterTypes(soap::TRemotableTypeRegistry& types) {
    const auto& shared = SharedContractXmlNames();
    for (const RegistrationCall& call : CargasRegistrationPlan()) {
        const TypeInfo& type = Describe(call.type);
        const std::string& uri = NamespaceUri(type.ns);
        switch (call.kind) {
        case RegistrationCall::TypeClass:
            types.RegisterXSClass(*RuntimeTypeOf(call.type), uri, type.identifier, type.xmlName, false, soap::ocDefault);
            break;
        case RegistrationCall::ExternalPropName:
            types.RegisterExternalPropName(*RuntimeTypeOf(call.type), call.field->name,
                                           "[ArrayItemName=" + Quoted(call.field->itemName) + "]");
            break;
        case RegistrationCall::ElementClass: {
            const soap::TypeInfo& element = *RuntimeElementOf(call.type);
            if (shared.count(type.xmlName))
                types.RegisterXSClass(element, uri, element.name, type.xmlName, false, soap::ocDefault);
            else
                types.RegisterXSClass(element, uri, type.xmlName, "", false, soap::ocDefault);
            break;
        }
        case RegistrationCall::TypeInfoEntry:
            types.RegisterXSInfo(*RuntimeTypeOf(call.type), uri, type.identifier,
                                 type.identifier == type.xmlName ? std::string_view() : type.xmlName);
            break;
        }
    }
}

constinit soap::UnitInitCounter unitCounter;

}  // namespace

const soap::InterfaceInfo& ICargas::StaticInfo() {
    static const soap::InterfaceInfo info = DescribeInterface();
    return info;
}

void RegisterCargas(soap::Registries& registries) {
    auto& invocation = registries.Invocation();
    const soap::InterfaceInfo& info = ICargas::StaticInfo();
    const std::string serviceNamespace(soap::DotNetDefaultServiceNamespace);
    invocation.RegisterInterface(info, serviceNamespace, "utf-8", "", "");
    invocation.RegisterDefaultSOAPAction(info, serviceNamespace + std::string(kInterfaceName) + "/%operationName%");
    invocation.RegisterInvokeOptions(info, soap::ioDocument);
    RegisterOperations(invocation, info);
    RegisterTypes(registries.Types());
}

void Initialize_WSCargas() {
    if (unitCounter.Enter()) RegisterCargas(soap::GlobalRegistries());
}

void Finalize_WSCargas() { unitCounter.Leave(); }

}  // namespace tms::cargo
