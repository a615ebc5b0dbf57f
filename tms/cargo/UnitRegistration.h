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
#include "platform/soap/TypeInfo.h"
#include "tms/cargo/CargasOperations.h"
#include "tms/cargo/RegistrationPlan.h"

namespace tms::cargo {

// Where a unit reads what its type ids stand for. Ids run below typeCount.
// A catalogue that extends another (the fiscal one extends the cargo one)
// names it as its base: the ids below base->typeCount are the base's types.
struct TypeCatalogue {
    DescribeType describe;
    const std::string& (*namespaceUri)(Namespace);
    soap::TypeRef (*runtimeTypeRef)(TypeId);
    const soap::TypeInfo* (*runtimeTypeOf)(TypeId);
    const soap::TypeInfo* (*runtimeElementOf)(TypeId);
    std::size_t typeCount;
    const TypeCatalogue* base = nullptr;
};

// The cargo unit's own catalogue.
const TypeCatalogue& CargasCatalogue();

// The name and external name a contract's element class is registered
// under, the same whichever unit registers it: its XML name, unless another
// contract of the catalogue that declares it (the base's types are declared
// by the base) carries the same XML name; then its own identifier, with the
// XML name as external name.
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

// Everything the unit registers, into the given registries. The plan is the
// unit's own and lives as long as the process: the texts the registration
// writes (return names, namespace and item-name texts) are written once per
// plan and kept with it, and the registries' storage is reserved from it.
void RegisterUnit(soap::Registries& registries, const UnitDescription& unit, const TypeCatalogue& catalogue,
                  const soap::InterfaceInfo& info, const std::vector<RegistrationCall>& plan);

}  // namespace tms::cargo
