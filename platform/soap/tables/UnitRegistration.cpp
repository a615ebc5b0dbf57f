// The registration of a table-form unit from its plan, and the plans made
// at run time.
#include "platform/soap/tables/UnitRegistration.h"

#include <string_view>
#include <vector>

#include "platform/rtl/LibraryLifetime.h"
#include "platform/soap/ReadOnlySegments.h"
#include "platform/soap/WellKnownNamespaces.h"
#include "platform/soap/tables/ConstantTexts.h"
#include "platform/soap/tables/UnitPlans.h"

namespace soap::tables {
namespace {

// Each operation's method info marks its return element both optional and nillable.
constexpr unsigned kReturnOptions = soap::IS_OPTN | soap::IS_NLBL;  // 5

// Primitive ids map straight to their runtime kinds; any other id takes the kind of the
// catalogue's runtime type, which is dereferenced, so runtimeTypeOf must answer non-null for every
// declared type a parameter uses.
soap::TypeKind RuntimeKind(TypeId id, const TypeCatalogue& catalogue) {
    switch (id) {
    case TypeId::Text: return soap::TypeKind::Text;
    case TypeId::Int32: return soap::TypeKind::Int32;
    case TypeId::Int64: return soap::TypeKind::Int64;
    case TypeId::Double: return soap::TypeKind::Double;
    case TypeId::Boolean: return soap::TypeKind::Boolean;
    case TypeId::DateTime: return soap::TypeKind::DateTime;
    case TypeId::Decimal: return soap::TypeKind::Decimal;
    case TypeId::Variant: return soap::TypeKind::Variant;
    default: return catalogue.runtimeTypeOf(id)->kind;
    }
}

// nextNamespace walks parameterNamespaces in the order JoinUnitTexts wrote them: operations in
// order, their parameters in order, skipping those that registered() rejects. Both sides must use
// the same test, or the texts slip. For example, with A(p1 registered, p2 not) and B(q1
// registered), p1 takes entry 0 and q1 takes entry 1.
void RegisterOperations(soap::TInvokableClassRegistry& invocation, const soap::InterfaceInfo& info,
                        const UnitPlan& plan) {
    const UnitDescription& unit = plan.unit;
    const TypeCatalogue& catalogue = plan.catalogue;
    std::size_t nextNamespace = 0;
    for (std::size_t i = 0; i < unit.operations.size(); ++i) {
        const OperationRow& operation = unit.operations[i];
        invocation.RegisterMethodInfo(info, operation.name, "", plan.returnNames[i], kReturnOptions);
        for (const ParameterRow& parameter : operation.parameters)
            if (parameter.registered(catalogue.describe))
                invocation.RegisterParamInfo(info, operation.name, parameter.name, "",
                                             plan.parameterNamespaces[nextNamespace++],
                                             parameter.nillable ? soap::IS_NLBL : 0u);
        // The result element is registered last, as a parameter named by the operation's result
        // name (its name and "Result"), in the catalogue's result namespace and always nillable.
        invocation.RegisterParamInfo(info, operation.name, plan.resultNames[i], "", plan.resultNamespace,
                                     soap::IS_NLBL);
    }
}

// The two counters follow the calls in plan order, just as JoinUnitTexts filtered them by kind.
// The i-th ExternalPropName call takes itemNames[i], and the i-th ElementClass call takes entry i
// of both element lists.
void RegisterTypes(soap::TRemotableTypeRegistry& types, const UnitPlan& plan) {
    const TypeCatalogue& catalogue = plan.catalogue;
    std::size_t nextItemName = 0, nextElement = 0;
    for (const RegistrationCall& call : plan.calls) {
        const TypeRow& type = catalogue.describe(call.type);
        // A contract's type class and element class are both registered in the namespace of the
        // contract's own row.
        const std::string_view uri = catalogue.namespaceUri(type.ns);
        switch (call.kind) {
        case RegistrationCall::TypeClass:
            types.RegisterXSClass(*catalogue.runtimeTypeOf(call.type), uri, type.identifier, type.xmlName, false,
                                  soap::ocDefault);
            break;
        case RegistrationCall::ExternalPropName:
            types.RegisterExternalPropName(*catalogue.runtimeTypeOf(call.type), call.field->name,
                                           plan.itemNames[nextItemName++]);
            break;
        // A shared XML name gives "<identifier>Element" with the XML name as external name. Any
        // other gives the XML name with an empty external name.
        case RegistrationCall::ElementClass:
            types.RegisterXSClass(*catalogue.runtimeElementOf(call.type), uri, plan.elementNames[nextElement],
                                  plan.elementExternalNames[nextElement], false, soap::ocDefault);
            ++nextElement;
            break;
        // The external name is left empty when it would repeat the identifier. For example,
        // identifier "Cargas" with XML name "Cargas" passes an empty view.
        case RegistrationCall::TypeInfoEntry:
            types.RegisterXSInfo(*catalogue.runtimeTypeOf(call.type), uri, type.identifier,
                                 type.identifier == type.xmlName ? std::string_view() : type.xmlName);
            break;
        }
    }
}

}  // namespace

// Every parameter is added, registered or not, as an input. Counting them first lets Reserve size
// the description once.
soap::InterfaceInfo DescribeInterface(const UnitDescription& unit, const TypeCatalogue& catalogue) {
    soap::InterfaceInfo info(unit.interfaceName, unit.guid, unit.unitName);
    std::size_t params = 0;
    for (const OperationRow& operation : unit.operations) params += operation.parameters.size();
    info.Reserve(unit.operations.size(), params);
    for (const OperationRow& operation : unit.operations) {
        info.AddOperation(operation.name, soap::TypeKind::Contract, catalogue.runtimeTypeRef(operation.result));
        for (const ParameterRow& parameter : operation.parameters)
            info.AddParam({parameter.name, RuntimeKind(parameter.type, catalogue),
                           catalogue.runtimeTypeRef(parameter.type), soap::In});
    }
    return info;
}

namespace {

// The sizes are counted first, so that the texts never move and their views
// hold.
UnitPlan MakeOwned(const UnitDescription& unit, const TypeCatalogue& catalogue, std::vector<RegistrationCall>& calls,
                   std::vector<char>& chars, std::vector<std::string_view>& texts) {
    // The first run only counts; the second writes into a vector of exactly that size, so
    // calls.data() stays valid.
    calls.resize(PlanRegistrations(unit.operations, catalogue.describe, catalogue.typeCount));
    PlanRegistrations(unit.operations, catalogue.describe, catalogue.typeCount, calls.data());
    // Three passes over the same texts: count characters and texts, write the characters, then
    // make the views into chars. chars and texts are sized only before the views are taken, so no
    // view is left dangling.
    TextJoiner count;
    planning::JoinUnitTexts(unit, catalogue, calls, count);
    chars.resize(count.Chars());
    TextJoiner write(chars);
    planning::JoinUnitTexts(unit, catalogue, calls, write);
    texts.resize(count.Texts());
    TextJoiner view(chars, texts);
    planning::JoinUnitTexts(unit, catalogue, calls, view);
    return planning::MakeUnitPlan(unit, catalogue, calls, texts);
}

}  // namespace

// plan_ is declared after calls_, chars_ and texts_, so those vectors are built before MakeOwned
// fills them and the plan's spans point into them.
OwnedUnitPlan::OwnedUnitPlan(const UnitDescription& unit, const TypeCatalogue& catalogue)
    : plan_(MakeOwned(unit, catalogue, calls_, chars_, texts_)) {}

// The read-only segments are found once, on the first registration of any plan, from this
// function's own address.
void RegisterUnit(soap::Registries& registries, const soap::InterfaceInfo& info, const UnitPlan& plan) {
    // The names of the unit's tables are literals of the module that holds
    // the unit (this archive is folded into it, never into the platform
    // library), which stays loaded until the registries are cleared: they
    // need no copy. The module is this code's own, whichever plan comes first.
    static const rtl::LibraryLifetime<std::vector<std::span<const char>>> ownLiterals(
        soap::ReadOnlySegmentsOf(reinterpret_cast<const void*>(&RegisterUnit)));
    // Names that lie in those segments are kept where they are instead of copied.
    registries.KeepTextsInPlace(*ownLiterals);
    // Room is made for one type registration per planned call before any is added.
    registries.Types().Reserve(plan.calls.size());
    auto& invocation = registries.Invocation();
    invocation.RegisterInterface(info, soap::DotNetDefaultServiceNamespace, "utf-8", "", "");
    invocation.RegisterDefaultSOAPAction(info, plan.action);
    invocation.RegisterInvokeOptions(info, soap::ioDocument);
    RegisterOperations(invocation, info, plan);
    RegisterTypes(registries.Types(), plan);
}

}  // namespace soap::tables
