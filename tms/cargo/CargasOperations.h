// The operations of ICargas in declaration order, with their parameters and
// results, generated from Operations.def as constant tables in the table
// form's rows (platform/soap/tables/OperationRows.h), so that the unit's
// registration plan is computed from them at compile time.
//
// Every parameter is an input. A parameter is registered when its type lies
// in a namespace (contract, array, enumeration) or when it is nillable; text,
// contract and array parameters are always nillable, int32 ones never are.
//
//   CargasOperations()[0].name == "GerarEncaixeRetira"
#pragma once

#include <iterator>
#include <span>
#include <string_view>

#include "platform/soap/tables/OperationRows.h"
#include "tms/service/WireTypeInfo.h"

namespace tms::cargo {

using soap::tables::OperationRow;
using soap::tables::ParameterRow;

// One parameter table per operation (led by an unused entry, since an
// operation may have none), then the operations in order.
namespace tables {
namespace nillability = soap::tables::nillability;
namespace ids = service::ids;

#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_PARAM(Name, Type, Nillable, ItemName) ParameterRow{#Name, ids::Type, nillability::Nillable, ItemName}
#define TMS_OPERATION(Name, Params, Result) \
    inline constexpr ParameterRow kParams_##Name[] = {ParameterRow{}, TMS_UNPAREN Params};
#include "tms/cargo/defs/Operations.def"
#undef TMS_PARAM

#define TMS_OPERATION(Name, Params, Result) \
    OperationRow{#Name, std::span(kParams_##Name + 1, std::size(kParams_##Name) - 1), ids::Result},
inline constexpr OperationRow kCargasOperations[] = {
#include "tms/cargo/defs/Operations.def"
};
#undef TMS_UNPAREN
}  // namespace tables

constexpr std::span<const OperationRow> CargasOperations() { return tables::kCargasOperations; }

// Whether a parameter has a registration of its own: its type lies in a
// namespace or it is nillable.
inline bool IsRegistered(const ParameterRow& parameter) { return parameter.registered(&service::Describe); }

}  // namespace tms::cargo
