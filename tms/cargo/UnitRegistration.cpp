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

// The texts a unit registers that are not in its tables as they stand (the
// return names, the namespace texts, the item-name texts, the action),
// written once per unit, the first time it registers, and kept for the
// process: the registries then take views of them, and a later registration
// builds no text.
struct UnitTexts {
    std::string action;
    std::string resultNamespace;
    std::vector<std::string> resultNames, returnNames;  // per operation
    std::vector<std::string> parameterNamespaces;       // per registered parameter, in call order
    std::vector<std::string> itemNames;                 // per external property name of the plan
    std::size_t calls = 0;                              // of the whole registration
};

const UnitTexts& TextsOf(const UnitDescription& unit, const TypeCatalogue& catalogue,
                         const std::vector<RegistrationCall>& plan) {
    static std::unordered_map<const std::vector<RegistrationCall>*, UnitTexts> known;
    auto [entry, added] = known.try_emplace(&plan);
    UnitTexts& texts = entry->second;
    if (!added) return texts;
    texts.action = std::string(soap::DotNetDefaultServiceNamespace) + std::string(unit.interfaceName) +
                   "/%operationName%";
    texts.resultNamespace = "[Namespace=" + Quoted(catalogue.namespaceUri(Namespace::VIZ_WebService)) + "]";
    texts.calls = 3 + plan.size();
    for (const OperationInfo& operation : unit.operations) {
        texts.resultNames.push_back(std::string(operation.name) + "Result");
        texts.returnNames.push_back("[ReturnName=" + Quoted(texts.resultNames.back()) + "]");
        texts.calls += 2;
        for (const ParameterInfo& parameter : operation.parameters)
            if (parameter.registered(catalogue.describe)) {
                texts.parameterNamespaces.push_back(ParameterNamespaceText(parameter, catalogue));
                ++texts.calls;
            }
    }
    for (const RegistrationCall& call : plan)
        if (call.kind == RegistrationCall::ExternalPropName)
            texts.itemNames.push_back("[ArrayItemName=" + Quoted(call.field->itemName) + "]");
    return texts;
}

void RegisterOperations(soap::TInvokableClassRegistry& invocation, const UnitDescription& unit,
                        const TypeCatalogue& catalogue, const soap::InterfaceInfo& info, const UnitTexts& texts) {
    std::size_t nextNamespace = 0;
    for (std::size_t i = 0; i < unit.operations.size(); ++i) {
        const OperationInfo& operation = unit.operations[i];
        invocation.RegisterMethodInfo(info, operation.name, "", texts.returnNames[i], kReturnOptions);
        for (const ParameterInfo& parameter : operation.parameters)
            if (parameter.registered(catalogue.describe))
                invocation.RegisterParamInfo(info, operation.name, parameter.name, "",
                                             texts.parameterNamespaces[nextNamespace++],
                                             parameter.nillable ? soap::IS_NLBL : 0u);
        invocation.RegisterParamInfo(info, operation.name, texts.resultNames[i], "", texts.resultNamespace,
                                     soap::IS_NLBL);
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
                   const std::vector<RegistrationCall>& plan, const UnitTexts& texts) {
    std::size_t nextItemName = 0;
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
                                           texts.itemNames[nextItemName++]);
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
    const UnitTexts& texts = TextsOf(unit, catalogue, plan);
    registries.Log().Reserve(texts.calls);
    registries.Types().Reserve(plan.size());
    auto& invocation = registries.Invocation();
    invocation.RegisterInterface(info, soap::DotNetDefaultServiceNamespace, "utf-8", "", "");
    invocation.RegisterDefaultSOAPAction(info, texts.action);
    invocation.RegisterInvokeOptions(info, soap::ioDocument);
    RegisterOperations(invocation, unit, catalogue, info, texts);
    RegisterTypes(registries.Types(), catalogue, plan, texts);
}

}  // namespace tms::cargo
