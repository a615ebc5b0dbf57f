// UnitRegistration: what a table-form unit registers, whatever its
// interface, over the type catalogue of its service (or a wider one, that
// adds a group of units' own types after the service's).
//
// A unit registers its interface with the .NET default service namespace,
// "utf-8", the action pattern "<interface>/%operationName%" and document
// style; each operation's method info, the parameters that have a
// registration of their own and its return element; then the types of its
// registration plan (RegistrationPlan.h), in call order.
//
//   constexpr UnitDescription kUnit{"ICargas", "{...}", "WSCargas", CargasOperations()};
//   RegisterUnit(registries, DescribeInterface(kUnit, kCatalogue), UnitPlanOf<kUnit, kCatalogue>::kPlan);
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/soap/IInvokable.h"
#include "platform/soap/Registries.h"
#include "platform/soap/TypeInfo.h"
#include "platform/soap/tables/OperationRows.h"
#include "platform/soap/tables/RegistrationPlan.h"
#include "platform/soap/tables/SharedXmlNames.h"
#include "platform/soap/tables/TypeRows.h"

namespace soap::tables {

// Where a unit reads what its type ids stand for. Ids run below typeCount.
// A wider catalogue may extend another: its ids below the other's type
// count are the other's types. describe and namespaceUri are constant
// functions, which the compiler runs to make the units' plans.
// resultNamespace holds the operations' result wrappers; sharedXmlNames
// the XML names that contracts of more than one namespace carry anywhere in
// the service (UnitPlans.h tells what they change).
struct TypeCatalogue {
    DescribeType describe;
    std::string_view (*namespaceUri)(Namespace);
    soap::TypeRef (*runtimeTypeRef)(TypeId);
    const soap::TypeInfo* (*runtimeTypeOf)(TypeId);
    const soap::TypeInfo* (*runtimeElementOf)(TypeId);
    std::size_t typeCount;
    Namespace resultNamespace;
    const XmlNames* sharedXmlNames;
};

struct UnitDescription {
    std::string_view interfaceName;
    std::string_view guid;
    std::string_view unitName;
    std::span<const OperationRow> operations;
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

// A plan made at run time, by the same planner and joined texts as the constant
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

}  // namespace soap::tables
