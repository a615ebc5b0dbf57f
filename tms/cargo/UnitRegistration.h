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
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/IInvokable.h"
#include "platform/soap/Registries.h"
#include "platform/soap/TextStore.h"
#include "platform/soap/TypeInfo.h"
#include "tms/cargo/CargasOperations.h"
#include "tms/cargo/RegistrationPlan.h"

namespace tms::cargo {

// Where a unit reads what its type ids stand for. Ids run below typeCount.
// The fiscal catalogue extends the cargo one: its ids below the cargo
// unit's type count are the cargo unit's types.
struct TypeCatalogue {
    DescribeType describe;
    const std::string& (*namespaceUri)(Namespace);
    soap::TypeRef (*runtimeTypeRef)(TypeId);
    const soap::TypeInfo* (*runtimeTypeOf)(TypeId);
    const soap::TypeInfo* (*runtimeElementOf)(TypeId);
    std::size_t typeCount;
};

// The cargo unit's own catalogue.
const TypeCatalogue& CargasCatalogue();

// The name and external name a contract's element class is registered
// under: its XML name, unless a contract of another namespace anywhere in the
// service carries the same XML name; then its own identifier, with the XML
// name as external name. The service's units are taken together, cargo and
// fiscal-document alike, since a class that several units share must be
// registered alike by each: so both contracts of every such pair take the
// identifier form, whichever units hold them.
struct ElementName {
    std::string_view name;
    std::string_view externalName;
};
ElementName ElementRegistrationName(const TypeCatalogue& catalogue, TypeId contract);

struct UnitDescription {
    std::string_view interfaceName;
    std::string_view guid;
    std::string_view unitName;
    std::span<const OperationInfo> operations;
};

// The interface's description, built once per unit by its StaticInfo().
soap::InterfaceInfo DescribeInterface(const UnitDescription& unit, const TypeCatalogue& catalogue);

// A unit's registration plan (RegistrationPlan.h) over a catalogue, with the
// texts its registration writes that its tables do not hold as they stand
// (the action, the return names, the namespace and item-name texts). Both
// are made once, when the plan is made, and the plan owns its texts (in a
// store of its own, so that they take a few blocks rather than one heap text
// each): they go with it, so another plan never answers with them. The unit
// and the catalogue must outlive the plan; the registries copy what they
// keep, so a plan may go once it has registered.
struct UnitPlan {
    UnitPlan(const UnitDescription& unit, const TypeCatalogue& catalogue);

    const UnitDescription& unit;
    const TypeCatalogue& catalogue;
    std::vector<RegistrationCall> calls;  // the type registrations, in call order

    std::string_view action;
    std::string_view resultNamespace;
    std::vector<std::string_view> resultNames, returnNames;  // per operation
    std::vector<std::string_view> parameterNamespaces;       // per registered parameter, in call order
    std::vector<std::string_view> itemNames;                 // per external property name of the calls

private:
    soap::TextStore texts_;
};

// Everything the plan's unit registers, into the given registries; their
// look-ups make room for the plan's type registrations first.
void RegisterUnit(soap::Registries& registries, const soap::InterfaceInfo& info, const UnitPlan& plan);

}  // namespace tms::cargo
