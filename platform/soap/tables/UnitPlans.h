// UnitPlans: the table-form units' registration plans (UnitRegistration.h)
// as constants: the compiler runs the planner (RegistrationPlan.h) and joins
// the texts (ConstantTexts.h), so that a unit's first registration builds
// none of them. The same functions make a plan at run time (OwnedUnitPlan).
//
// A plan's texts are, in this order: the action, the result namespace, the
// result names, the return names, the parameter namespace texts, the
// item-name texts, the element classes' names and their external names.
// Those that the tables do not hold as they stand are written into one
// character array per unit; each text is a view, into that array or into
// the tables.
//
//   constexpr UnitDescription kUnit{"ICargas", "{...}", "WSCargas", CargasOperations()};
//   constexpr TypeCatalogue kCatalogue{&Describe, &NamespaceUri, ...};
//   const UnitPlan& plan = UnitPlanOf<kUnit, kCatalogue>::kPlan;
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "platform/soap/WellKnownNamespaces.h"
#include "platform/soap/tables/ConstantTexts.h"
#include "platform/soap/tables/RegistrationPlan.h"
#include "platform/soap/tables/UnitRegistration.h"

namespace soap::tables {
namespace planning {

inline constexpr std::string_view kElementClassSuffix = "Element";

// The texts of a unit's plan over the given calls, in the order above.
//
// A contract's element class is registered under its XML name, unless a
// contract of another namespace anywhere in the service carries the same XML
// name (the catalogue's sharedXmlNames); then under its element class's name
// (its identifier and "Element"), with the XML name as external name. The
// service's units are taken together, since a class that several units
// share must be registered alike by each: so both contracts of every such
// pair take the identifier form, whichever units hold them.
constexpr void JoinUnitTexts(const UnitDescription& unit, const TypeCatalogue& catalogue,
                               std::span<const RegistrationCall> calls, TextJoiner& out) {
    out.Add({soap::DotNetDefaultServiceNamespace, unit.interfaceName, "/%operationName%"});
    out.Add({"[Namespace=\"", catalogue.namespaceUri(catalogue.resultNamespace), "\"]"});
    for (const OperationRow& operation : unit.operations) out.Add({operation.name, "Result"});
    for (const OperationRow& operation : unit.operations) out.Add({"[ReturnName=\"", operation.name, "Result\"]"});
    // "[Namespace=\"uri\"]", with the item name for an array that names one (a
    // byte stream does not); empty for values.
    for (const OperationRow& operation : unit.operations)
        for (const ParameterRow& parameter : operation.parameters) {
            if (!parameter.registered(catalogue.describe)) continue;
            const TypeRow& type = catalogue.describe(parameter.type);
            if (type.kind == RowKind::Primitive)
                out.View({});
            else if (type.kind == RowKind::Array && !parameter.itemName.empty())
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
            const TypeRow& type = catalogue.describe(call.type);
            if (catalogue.sharedXmlNames->Holds(type.xmlName))
                out.Add({type.identifier, kElementClassSuffix});
            else
                out.View(type.xmlName);
        }
    for (const RegistrationCall& call : calls)
        if (call.kind == RegistrationCall::ElementClass) {
            const TypeRow& type = catalogue.describe(call.type);
            out.View(catalogue.sharedXmlNames->Holds(type.xmlName) ? type.xmlName : std::string_view());
        }
}

// The plan over the calls and the views of their laid-out texts.
constexpr UnitPlan MakeUnitPlan(const UnitDescription& unit, const TypeCatalogue& catalogue,
                                std::span<const RegistrationCall> calls, std::span<const std::string_view> texts) {
    std::size_t registeredParameters = 0, itemNames = 0, elementClasses = 0;
    for (const OperationRow& operation : unit.operations)
        for (const ParameterRow& parameter : operation.parameters)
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
    static constexpr void JoinTexts(TextJoiner& out) { planning::JoinUnitTexts(unit, catalogue, kCalls, out); }
    using Texts = JoinedTexts<&JoinTexts>;
    static constexpr UnitPlan kPlan = planning::MakeUnitPlan(unit, catalogue, kCalls, Texts::kViews);
};

}  // namespace soap::tables
