/*
 * Turns a unit's description and type catalogue into calls on the invocation and type registries.
 * A UnitPlan is built first: its constructor writes every text the registration needs, namely the
 * action pattern, result and return names, per-parameter namespace texts and array item names, in
 * the same order the registration later reads them. DescribeInterface builds the interface
 * description, and RegisterUnit then registers the interface, its action and document style, walks
 * the operations and finally replays the plan's type registrations. Two cursors, one over
 * parameter namespaces and one over item names, depend on the plan and the registration filtering
 * and ordering things in exactly the same way.
 */
#include "tms/cargo/UnitRegistration.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/soap/ReadOnlySegments.h"
#include "platform/soap/WellKnownNamespaces.h"

namespace tms::cargo {
namespace {

constexpr unsigned kReturnOptions = soap::IS_OPTN | soap::IS_NLBL;  // 5

// The fixed primitive ids map straight to the runtime's kinds. Any other id (a contract, array or
// enumeration) takes the kind of its runtime type info from the catalogue.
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

// `prefix` "text" `suffix` in `out`, replacing what it held.
std::string_view Quoted(std::string& out, std::string_view prefix, std::string_view text, std::string_view suffix) {
    // Example: prefix "[ReturnName=", text GetXResult and suffix "]" give
    // [ReturnName="GetXResult"]. The returned view points into out, so it lasts only until out is
    // next changed.
    out.assign(prefix).append(1, '"').append(text).append(1, '"').append(suffix);
    return out;
}

// "[Namespace=\"uri\"]", with the item name for an array that names one (a
// fiscal StreamBody does not); empty for values. Written into `out`.
std::string_view ParameterNamespaceText(std::string& out, const ParameterInfo& parameter,
                                        const TypeCatalogue& catalogue) {
    const TypeInfo& type = catalogue.describe(parameter.type);
    // Primitive parameters get no namespace text; out is left as it was and the returned view is
    // empty.
    if (type.kind == TypeKind::Primitive) return {};
    Quoted(out, "[Namespace=", catalogue.namespaceUri(type.ns), "");
    // Example: an array with item name Item gives [Namespace="<uri>", ArrayItemName="Item"] once
    // the closing bracket is appended.
    if (type.kind == TypeKind::Array && !parameter.itemName.empty())
        out.append(", ArrayItemName=\"").append(parameter.itemName).append(1, '"');
    return out.append(1, ']');
}

void RegisterOperations(soap::TInvokableClassRegistry& invocation, const soap::InterfaceInfo& info,
                        const UnitPlan& plan) {
    const UnitDescription& unit = plan.unit;
    const TypeCatalogue& catalogue = plan.catalogue;
    // This is a cursor into plan.parameterNamespaces. It advances only for parameters that pass
    // registered(), the same filter and order the UnitPlan constructor used to fill that list, so
    // the two loops must stay in step.
    std::size_t nextNamespace = 0;
    for (std::size_t i = 0; i < unit.operations.size(); ++i) {
        const OperationInfo& operation = unit.operations[i];
        invocation.RegisterMethodInfo(info, operation.name, "", plan.returnNames[i], kReturnOptions);
        for (const ParameterInfo& parameter : operation.parameters)
            if (parameter.registered(catalogue.describe))
                invocation.RegisterParamInfo(info, operation.name, parameter.name, "",
                                             plan.parameterNamespaces[nextNamespace++],
                                             parameter.nillable ? soap::IS_NLBL : 0u);
        // After its parameters, each operation's return element is registered as one more nillable
        // parameter named <operation>Result, in the plan's result namespace.
        invocation.RegisterParamInfo(info, operation.name, plan.resultNames[i], "", plan.resultNamespace,
                                     soap::IS_NLBL);
    }
}

// XML names that contracts of more than one namespace carry, over every
// unit of the service: the cargo unit's declarations and the fiscal-document
// units' own. The fiscal declarations are read here, as data, because the
// cargo unit registers classes that the fiscal units register too, and both
// must name them alike.
const std::vector<std::string_view>& ServiceSharedContractXmlNames() {
    // The lambda runs once, on first use, during the static's initialization.
    static const std::vector<std::string_view> shared = [] {
        struct Declared {
            std::string_view xmlName, ns;
            auto operator<=>(const Declared&) const = default;
        };
        static constexpr Declared kContracts[] = {
#define TMS_CONTRACT(Id, Ns, XmlName) {XmlName, #Ns},
#include "tms/cargo/defs/WireTypes.def"
#define TMS_CONTRACT(Id, Ns, XmlName) {XmlName, #Ns},
#include "tms/fiscal/defs/FiscalTypes.def"
        };
        // Sorted by XML name, a name that more than one namespace carries
        // has neighbours of other namespaces.
        std::vector<Declared> sorted(std::begin(kContracts), std::end(kContracts));
        // The defaulted <=> compares xmlName first and then the stringized namespace, so equal
        // names sit together, ordered by namespace.
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string_view> names;
        // Example: (Carga,A), (Carga,A), (Carga,B), (Veiculo,A) yields only Carga. The first pair
        // shares a namespace, the second pair differs, and the back() check keeps Carga from being
        // added twice. Names come out in ascending order, which binary_search relies on.
        for (std::size_t i = 1; i < sorted.size(); ++i)
            if (sorted[i].xmlName == sorted[i - 1].xmlName && sorted[i].ns != sorted[i - 1].ns &&
                (names.empty() || names.back() != sorted[i].xmlName))
                names.push_back(sorted[i].xmlName);
        return names;
    }();
    return shared;
}

}  // namespace

ElementName ElementRegistrationName(const TypeCatalogue& catalogue, TypeId contract) {
    const std::string_view xmlName = catalogue.describe(contract).xmlName;
    const std::vector<std::string_view>& shared = ServiceSharedContractXmlNames();
    // A name shared across namespaces registers the element under its runtime element name, with
    // the XML name as the external name. Otherwise the XML name itself is used, with an empty
    // external name.
    if (std::binary_search(shared.begin(), shared.end(), xmlName))
        return {catalogue.runtimeElementOf(contract)->name, xmlName};
    return {xmlName, {}};
}

namespace {

void RegisterTypes(soap::TRemotableTypeRegistry& types, const UnitPlan& plan) {
    const TypeCatalogue& catalogue = plan.catalogue;
    // This is a cursor into plan.itemNames. The constructor filled that list from the
    // ExternalPropName calls in this same call order.
    std::size_t nextItemName = 0;
    for (const RegistrationCall& call : plan.calls) {
        const TypeInfo& type = catalogue.describe(call.type);
        const std::string& uri = catalogue.namespaceUri(type.ns);
        switch (call.kind) {
        case RegistrationCall::TypeClass:
            types.RegisterXSClass(*catalogue.runtimeTypeOf(call.type), uri, type.identifier, type.xmlName, false,
                                  soap::ocDefault);
            break;
        case RegistrationCall::ExternalPropName:
            types.RegisterExternalPropName(*catalogue.runtimeTypeOf(call.type), call.field->name,
                                           plan.itemNames[nextItemName++]);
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
    soap::InterfaceInfo info(unit.interfaceName, unit.guid, unit.unitName);
    // All parameters are counted first, so Reserve can size the description in one step.
    std::size_t params = 0;
    for (const OperationInfo& operation : unit.operations) params += operation.parameters.size();
    info.Reserve(unit.operations.size(), params);
    for (const OperationInfo& operation : unit.operations) {
        info.AddOperation(operation.name, soap::TypeKind::Contract, catalogue.runtimeTypeRef(operation.result));
        for (const ParameterInfo& parameter : operation.parameters)
            info.AddParam({parameter.name, RuntimeKind(parameter.type, catalogue),
                           catalogue.runtimeTypeRef(parameter.type), soap::In});
    }
    return info;
}

UnitPlan::UnitPlan(const UnitDescription& unit, const TypeCatalogue& catalogue)
    : unit(unit), catalogue(catalogue), calls(PlanRegistrations(unit.operations, catalogue.describe, catalogue.typeCount)) {
    // One scratch string serves every text. Each view left in it by assign or Quoted is handed to
    // texts_.Keep before the next assign overwrites it.
    std::string text;
    text.reserve(256);
    text.assign(soap::DotNetDefaultServiceNamespace).append(unit.interfaceName).append("/%operationName%");
    action = texts_.Keep(text);
    resultNamespace =
        texts_.Keep(Quoted(text, "[Namespace=", catalogue.namespaceUri(Namespace::VIZ_WebService), "]"));
    resultNames.reserve(unit.operations.size());
    returnNames.reserve(unit.operations.size());
    for (const OperationInfo& operation : unit.operations) {
        // For operation GetX this gives GetXResult, and then [ReturnName="GetXResult"].
        resultNames.push_back(texts_.Keep(text.assign(operation.name).append("Result")));
        returnNames.push_back(texts_.Keep(Quoted(text, "[ReturnName=", resultNames.back(), "]")));
        for (const ParameterInfo& parameter : operation.parameters)
            if (parameter.registered(catalogue.describe))
                parameterNamespaces.push_back(texts_.Keep(ParameterNamespaceText(text, parameter, catalogue)));
    }
    // The item-name texts follow the calls' order, which matches the nextItemName cursor in
    // RegisterTypes.
    for (const RegistrationCall& call : calls)
        if (call.kind == RegistrationCall::ExternalPropName)
            itemNames.push_back(texts_.Keep(Quoted(text, "[ArrayItemName=", call.field->itemName, "]")));
}

void RegisterUnit(soap::Registries& registries, const soap::InterfaceInfo& info, const UnitPlan& plan) {
    // The names of the unit's tables are literals of this library, which
    // stays loaded until the registries are cleared: they need no copy.
    static const auto ownLiterals = soap::ReadOnlySegmentsOf(plan.unit.interfaceName.data());
    // ownLiterals is found only on the first call, from that plan's interface name, and is reused
    // on every later call.
    registries.KeepTextsInPlace(ownLiterals);
    // The type look-ups are sized for the plan's calls before any type is registered.
    registries.Types().Reserve(plan.calls.size());
    auto& invocation = registries.Invocation();
    invocation.RegisterInterface(info, soap::DotNetDefaultServiceNamespace, "utf-8", "", "");
    invocation.RegisterDefaultSOAPAction(info, plan.action);
    invocation.RegisterInvokeOptions(info, soap::ioDocument);
    RegisterOperations(invocation, info, plan);
    RegisterTypes(registries.Types(), plan);
}

}  // namespace tms::cargo
