// The units' registration plans (UnitRegistration.h) as constants: the
// compiler runs the planner (RegistrationPlan.h) and lays out the texts, so
// that a unit's first registration builds none of them. The same functions
// make a plan at run time (OwnedUnitPlan).
//
// The texts of a unit lie in one character array, in this order, with a view
// of each: the action, the result namespace, the result names, the return
// names, the parameter namespace texts, the item-name texts, the element
// classes' names and their external names.
//
//   constexpr UnitDescription kUnit{"ICargas", "{...}", "WSCargas", CargasOperations()};
//   constexpr TypeCatalogue kCatalogue{&tables::Describe, &tables::NamespaceUri, ...};
//   const UnitPlan& plan = UnitPlanOf<kUnit, kCatalogue>::kPlan;
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "platform/soap/WellKnownNamespaces.h"
#include "tms/cargo/RegistrationPlan.h"
#include "tms/cargo/TextLayout.h"
#include "tms/cargo/UnitRegistration.h"

namespace tms::cargo {
namespace planning {

// Every contract of the service by XML name and namespace name: the cargo
// unit's declarations and the fiscal-document units' own, sorted. The fiscal
// declarations are read here, as data, because the cargo unit registers
// classes that the fiscal units register too, and both must name them alike.
struct DeclaredContract {
    std::string_view xmlName, ns;
    constexpr auto operator<=>(const DeclaredContract&) const = default;
};

inline constexpr DeclaredContract kServiceContractList[] = {
#define TMS_CONTRACT(Id, Ns, XmlName) {XmlName, #Ns},
#include "tms/cargo/defs/WireTypes.def"
#define TMS_CONTRACT(Id, Ns, XmlName) {XmlName, #Ns},
#include "tms/fiscal/defs/FiscalTypes.def"
};

inline constexpr auto kServiceContracts = [] {
    std::array<DeclaredContract, std::size(kServiceContractList)> sorted{};
    std::copy(std::begin(kServiceContractList), std::end(kServiceContractList), sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}();

// Whether contracts of more than one namespace carry this XML name, anywhere
// in the service. Sorted by XML name, they are neighbours.
constexpr bool SharedContractXmlName(std::string_view xmlName) {
    const auto same = std::equal_range(
        kServiceContracts.begin(), kServiceContracts.end(), DeclaredContract{xmlName, {}},
        [](const DeclaredContract& a, const DeclaredContract& b) { return a.xmlName < b.xmlName; });
    const std::string_view ns = same.first == same.second ? std::string_view() : same.first->ns;
    return std::any_of(same.first, same.second, [ns](const DeclaredContract& contract) { return contract.ns != ns; });
}

inline constexpr std::string_view kElementClassSuffix = "Element";

// The texts of a unit's plan over the given calls, in the order above.
//
// A contract's element class is registered under its XML name, unless a
// contract of another namespace anywhere in the service carries the same XML
// name; then under its element class's name (its identifier and "Element"),
// with the XML name as external name. The service's units are taken
// together, cargo and fiscal-document alike, since a class that several
// units share must be registered alike by each: so both contracts of every
// such pair take the identifier form, whichever units hold them.
constexpr void LayOutUnitTexts(const UnitDescription& unit, const TypeCatalogue& catalogue,
                               std::span<const RegistrationCall> calls, TextLayout& out) {
    out.Add({soap::DotNetDefaultServiceNamespace, unit.interfaceName, "/%operationName%"});
    out.Add({"[Namespace=\"", catalogue.namespaceUri(Namespace::VIZ_WebService), "\"]"});
    for (const OperationInfo& operation : unit.operations) out.Add({operation.name, "Result"});
    for (const OperationInfo& operation : unit.operations) out.Add({"[ReturnName=\"", operation.name, "Result\"]"});
    // "[Namespace=\"uri\"]", with the item name for an array that names one (a
    // fiscal StreamBody does not); empty for values.
    for (const OperationInfo& operation : unit.operations)
        for (const ParameterInfo& parameter : operation.parameters) {
            if (!parameter.registered(catalogue.describe)) continue;
            const TypeInfo& type = catalogue.describe(parameter.type);
            if (type.kind == TypeKind::Primitive)
                out.View({});
            else if (type.kind == TypeKind::Array && !parameter.itemName.empty())
                out.Add({"[Namespace=\"", catalogue.namespaceUri(type.ns), "\", ArrayItemName=\"", parameter.itemName,
                         "\"]"});
            else
                out.Add({"[Namespace=\"", catalogue.namespaceUri(type.ns), "\"]"});
        }
    for (const RegistrationCall& call : calls)
        if (call.kind == RegistrationCall::ExternalPropName)
            out.Add({"[ArrayItemName=\"", call.field->itemName, "\"]"});
    for (const RegistrationCall& call : calls)
        if (call.kind == RegistrationCall::ElementClass) {
            const TypeInfo& type = catalogue.describe(call.type);
            if (SharedContractXmlName(type.xmlName))
                out.Add({type.identifier, kElementClassSuffix});
            else
                out.View(type.xmlName);
        }
    for (const RegistrationCall& call : calls)
        if (call.kind == RegistrationCall::ElementClass) {
            const TypeInfo& type = catalogue.describe(call.type);
            out.View(SharedContractXmlName(type.xmlName) ? type.xmlName : std::string_view());
        }
}

// The plan over the calls and the views of their laid-out texts.
constexpr UnitPlan MakeUnitPlan(const UnitDescription& unit, const TypeCatalogue& catalogue,
                                std::span<const RegistrationCall> calls, std::span<const std::string_view> texts) {
    std::size_t registeredParameters = 0, itemNames = 0, elementClasses = 0;
    for (const OperationInfo& operation : unit.operations)
        for (const ParameterInfo& parameter : operation.parameters)
            registeredParameters += parameter.registered(catalogue.describe);
    for (const RegistrationCall& call : calls) {
        itemNames += call.kind == RegistrationCall::ExternalPropName;
        elementClasses += call.kind == RegistrationCall::ElementClass;
    }
    std::size_t at = 0;
    const auto next = [&](std::size_t count) {
        const auto section = texts.subspan(at, count);
        at += count;
        return section;
    };
    return UnitPlan{.unit = unit,
                    .catalogue = catalogue,
                    .calls = calls,
                    .action = next(1)[0],
                    .resultNamespace = next(1)[0],
                    .resultNames = next(unit.operations.size()),
                    .returnNames = next(unit.operations.size()),
                    .parameterNamespaces = next(registeredParameters),
                    .itemNames = next(itemNames),
                    .elementNames = next(elementClasses),
                    .elementExternalNames = next(elementClasses)};
}

}  // namespace planning

// The constant plan of a unit over a catalogue; both are constants.
template <const UnitDescription& unit, const TypeCatalogue& catalogue>
struct UnitPlanOf {
    static constexpr std::size_t kCallCount =
        PlanRegistrations(unit.operations, catalogue.describe, catalogue.typeCount);
    static constexpr std::array<RegistrationCall, kCallCount> kCalls = [] {
        std::array<RegistrationCall, kCallCount> calls{};
        PlanRegistrations(unit.operations, catalogue.describe, catalogue.typeCount, calls.data());
        return calls;
    }();
    static constexpr void LayOutTexts(TextLayout& out) { planning::LayOutUnitTexts(unit, catalogue, kCalls, out); }
    using Texts = LaidOutTexts<&LayOutTexts>;
    static constexpr UnitPlan kPlan = planning::MakeUnitPlan(unit, catalogue, kCalls, Texts::kViews);
};

}  // namespace tms::cargo
