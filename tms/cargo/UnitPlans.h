// The units' registration plans (UnitRegistration.h) as constants: the
// compiler runs the planner (RegistrationPlan.h) and lays out the texts, so
// that a unit's first registration builds none of them. The same functions
// make a plan at run time (OwnedUnitPlan).
//
// A plan's texts are, in this order: the action, the result namespace, the
// result names, the return names, the parameter namespace texts, the
// item-name texts, the element classes' names and their external names.
// Those that the tables do not hold as they stand are written into one
// character array per unit; each text is a view, into that array or into
// the tables.
//
//   constexpr UnitDescription kUnit{"ICargas", "{...}", "WSCargas", CargasOperations()};
//   constexpr TypeCatalogue kCatalogue{&tables::Describe, &tables::NamespaceUri, ...};
//   const UnitPlan& plan = UnitPlanOf<kUnit, kCatalogue>::kPlan;
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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
// unit's declarations and the fiscal-document units' own. The fiscal
// declarations are read here, as data, because the cargo unit registers
// classes that the fiscal units register too, and both must name them alike.
struct DeclaredContract {
    std::string_view xmlName, ns;
};

inline constexpr DeclaredContract kServiceContracts[] = {
#define TMS_CONTRACT(Id, Ns, XmlName) {XmlName, #Ns},
#include "tms/cargo/defs/WireTypes.def"
#define TMS_CONTRACT(Id, Ns, XmlName) {XmlName, #Ns},
#include "tms/fiscal/defs/FiscalTypes.def"
};

// The XML names that contracts of more than one namespace carry, anywhere
// in the service: a few, so a look-up reads them all, unless no name of its
// length is among them (most look-ups), which the compiler then tells at
// once.
struct XmlNames {
    std::array<std::string_view, std::size(kServiceContracts)> names{};
    std::size_t count = 0;
    std::uint64_t lengths = 0;  // bit n: a name of n characters, or of 63 and more for bit 63

    static constexpr std::uint64_t LengthBit(std::string_view name) {
        return std::uint64_t{1} << (name.size() < 63 ? name.size() : 63);
    }
    constexpr void Add(std::string_view name) {
        names[count++] = name;
        lengths |= LengthBit(name);
    }
    constexpr bool Holds(std::string_view name) const {
        if ((lengths & LengthBit(name)) == 0) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (names[i] == name) return true;
        return false;
    }
};

inline constexpr XmlNames kSharedContractXmlNames = [] {
    // Sorted by XML name, a name that more than one namespace carries has
    // neighbours of other namespaces. Names are sorted by length first: most
    // then compare without a look at their characters, which keeps the
    // compiler's work small.
    std::array<DeclaredContract, std::size(kServiceContracts)> sorted{};
    std::copy(std::begin(kServiceContracts), std::end(kServiceContracts), sorted.begin());
    std::sort(sorted.begin(), sorted.end(), [](const DeclaredContract& a, const DeclaredContract& b) {
        if (a.xmlName.size() != b.xmlName.size()) return a.xmlName.size() < b.xmlName.size();
        return a.xmlName != b.xmlName ? a.xmlName < b.xmlName : a.ns < b.ns;
    });
    XmlNames shared;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].xmlName == sorted[i - 1].xmlName && sorted[i].ns != sorted[i - 1].ns &&
            !shared.Holds(sorted[i].xmlName))
            shared.Add(sorted[i].xmlName);
    return shared;
}();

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
            if (kSharedContractXmlNames.Holds(type.xmlName))
                out.Add({type.identifier, kElementClassSuffix});
            else
                out.View(type.xmlName);
        }
    for (const RegistrationCall& call : calls)
        if (call.kind == RegistrationCall::ElementClass) {
            const TypeInfo& type = catalogue.describe(call.type);
            out.View(kSharedContractXmlNames.Holds(type.xmlName) ? type.xmlName : std::string_view());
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
