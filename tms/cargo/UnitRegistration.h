// The registration that every unit of the transport-management service
// makes, whatever its interface: the cargo unit (WSCargas) over its own type
// catalogue, the fiscal-document units (tms/fiscal) over the wider one that
// adds their types after the cargo unit's.
//
// A unit registers its interface with the .NET default service namespace,
// "utf-8", the action pattern "<interface>/%operationName%" and document
// style; each operation's method info, the parameters that have a
// registration of their own and its return element; then the types of its
// registration plan (RegistrationPlan.h), in call order.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/soap/IInvokable.h"
#include "platform/soap/Registries.h"
#include "platform/soap/TypeInfo.h"
#include "tms/cargo/CargasOperations.h"
#include "tms/cargo/RegistrationPlan.h"

namespace tms::cargo {

// Where a unit reads what its type ids stand for. Ids run below typeCount.
// The fiscal catalogue extends the cargo one: its ids below the cargo
// unit's type count are the cargo unit's types. describe and namespaceUri
// are constant functions, which the compiler runs to make the units' plans.
struct TypeCatalogue {
    DescribeType describe;
    std::string_view (*namespaceUri)(Namespace);
    soap::TypeRef (*runtimeTypeRef)(TypeId);
    const soap::TypeInfo* (*runtimeTypeOf)(TypeId);
    const soap::TypeInfo* (*runtimeElementOf)(TypeId);
    std::size_t typeCount;
};

// The cargo unit's own catalogue.
const TypeCatalogue& CargasCatalogue();

struct UnitDescription {
    std::string_view interfaceName;
    std::string_view guid;
    std::string_view unitName;
    std::span<const OperationInfo> operations;
};

// The interface's description, built once per unit by its StaticInfo().
soap::InterfaceInfo DescribeInterface(const UnitDescription& unit, const TypeCatalogue& catalogue);

// A unit's registration plan (RegistrationPlan.h) over a catalogue, with the
// texts its registration writes that its tables do not hold as they stand:
// the action, the result and return names, the namespace and item-name
// texts and the element classes' names. The units' own plans are constants
// (UnitPlans.h); OwnedUnitPlan makes one at run time. The unit and the
// catalogue must outlive the plan; the registries copy what they keep.
struct UnitPlan {
    const UnitDescription& unit;
    const TypeCatalogue& catalogue;
    std::span<const RegistrationCall> calls;  // the type registrations, in call order

    std::string_view action;
    std::string_view resultNamespace;
    std::span<const std::string_view> resultNames, returnNames;  // per operation
    std::span<const std::string_view> parameterNamespaces;       // per registered parameter, in call order
    std::span<const std::string_view> itemNames;                 // per external property name of the calls
    // The name and external name of each element class of the calls
    // (UnitPlans.h tells which).
    std::span<const std::string_view> elementNames, elementExternalNames;
};

// A plan made at run time, by the same planner and layout as the constant
// ones, that owns its calls and texts: they go with it, so another plan
// never answers with them. It moves with them; it is not copied.
class OwnedUnitPlan {
public:
    OwnedUnitPlan(const UnitDescription& unit, const TypeCatalogue& catalogue);
    OwnedUnitPlan(OwnedUnitPlan&&) = default;
    OwnedUnitPlan(const OwnedUnitPlan&) = delete;
    OwnedUnitPlan& operator=(const OwnedUnitPlan&) = delete;
    OwnedUnitPlan& operator=(OwnedUnitPlan&&) = delete;

    const UnitPlan& Plan() const { return plan_; }

private:
    std::vector<RegistrationCall> calls_;
    std::vector<char> chars_;
    std::vector<std::string_view> texts_;
    UnitPlan plan_;
};

// Everything the plan's unit registers, into the given registries; their
// look-ups make room for the plan's type registrations first.
void RegisterUnit(soap::Registries& registries, const soap::InterfaceInfo& info, const UnitPlan& plan);

}  // namespace tms::cargo
