// Metadata of the service's wire types, generated from WireTypes.def, in the
// table form's rows (platform/soap/tables/TypeRows.h).
//
// One row per type: the primitive words, the 234 contracts, the 89 arrays
// and the 91 enumerations, indexed by TypeId; ids:: names every type's id
// (WireTypeIds.h), nss:: every namespace (NamespaceIds.h). A contract lists its fields in
// message order with their option words and array item names; an array
// names its item type and item element; an enumeration lists its value
// names in ordinal order. Registration, the registry printout and the tests
// read these tables; nothing here is written twice.
//
//   const TypeRow& t = Describe(ids::ModeloVeicular);
//   t.xmlName == "ModeloVeicular"; t.fields[4].name == "DivisaoCapacidade"
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/soap/tables/TypeRows.h"
#include "tms/service/Namespaces.h"
#include "tms/service/WireTypeIds.h"

namespace tms::service {

using soap::tables::FieldRow;
using soap::tables::RowKind;
using soap::tables::TypeId;
using soap::tables::TypeRow;

// Every type, in TypeId order.
std::span<const TypeRow> AllTypes();
const TypeRow& Describe(TypeId id);
// The type of that namespace and XML name; nullopt when none.
std::optional<TypeId> FindType(Namespace ns, std::string_view xmlName);

// Whether a field of this type holds an object that its contract frees.
bool HoldsOwnedObject(TypeId type);
// Whether this is an array whose items are contracts.
bool IsArrayOfContracts(TypeId type);
// A contract owns something when a field holds a contract, a date-time, a
// decimal or an array of contracts; only then does it free anything.
bool OwnsObjects(const TypeRow& contract);

// An enumeration's value name at an ordinal; empty when out of range.
std::string_view EnumValueName(TypeId enumeration, std::uint8_t ordinal);
// The ordinal of a value name (exact match); nullopt when it is not listed.
std::optional<std::uint8_t> EnumOrdinal(TypeId enumeration, std::string_view name);

}  // namespace tms::service
