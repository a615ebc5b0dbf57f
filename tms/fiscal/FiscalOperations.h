// The operations of INFe, ICTe and IMDFe in declaration order, with their
// parameters and results, generated from NFeOperations.def, CTeOperations.def
// and MDFeOperations.def in the table form's operation rows
// (platform/soap/tables/OperationRows.h); their types are ids of the fiscal
// catalogue (FiscalTypeInfo.h). The tables are constants, so that the
// units' registration plans are computed from them at compile time.
//
//   NFeOperations()[1].name == "EnviarStreamImagemCanhoto"
#pragma once

#include <iterator>
#include <span>

#include "platform/soap/tables/OperationRows.h"
#include "tms/fiscal/FiscalTypeInfo.h"

namespace tms::fiscal {

using soap::tables::OperationRow;
using soap::tables::ParameterRow;

// One parameter table per operation (led by an unused entry, since an
// operation may have none), then the operations in order, per unit.
namespace tables {
using soap::tables::nillability::Nil;
using soap::tables::nillability::NotNil;

#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_PARAM(Name, Type, Nillable, ItemName) ParameterRow{#Name, ids::Type, Nillable, ItemName}
#define TMS_PARAMETERS(Name, Params, Result) \
    inline constexpr ParameterRow kParams_##Name[] = {ParameterRow{}, TMS_UNPAREN Params};
#define TMS_OPERATION_ENTRY(Name, Params, Result) \
    OperationRow{#Name, std::span(kParams_##Name + 1, std::size(kParams_##Name) - 1), ids::Result},

namespace nfe {
#define TMS_OPERATION TMS_PARAMETERS
#include "tms/fiscal/defs/NFeOperations.def"
#define TMS_OPERATION TMS_OPERATION_ENTRY
inline constexpr OperationRow kOperations[] = {
#include "tms/fiscal/defs/NFeOperations.def"
};
}  // namespace nfe

namespace cte {
#define TMS_OPERATION TMS_PARAMETERS
#include "tms/fiscal/defs/CTeOperations.def"
#define TMS_OPERATION TMS_OPERATION_ENTRY
inline constexpr OperationRow kOperations[] = {
#include "tms/fiscal/defs/CTeOperations.def"
};
}  // namespace cte

namespace mdfe {
#define TMS_OPERATION TMS_PARAMETERS
#include "tms/fiscal/defs/MDFeOperations.def"
#define TMS_OPERATION TMS_OPERATION_ENTRY
inline constexpr OperationRow kOperations[] = {
#include "tms/fiscal/defs/MDFeOperations.def"
};
}  // namespace mdfe

#undef TMS_PARAM
#undef TMS_PARAMETERS
#undef TMS_OPERATION_ENTRY
#undef TMS_UNPAREN
}  // namespace tables

constexpr std::span<const OperationRow> NFeOperations() { return tables::nfe::kOperations; }
constexpr std::span<const OperationRow> CTeOperations() { return tables::cte::kOperations; }
constexpr std::span<const OperationRow> MDFeOperations() { return tables::mdfe::kOperations; }

// Whether a parameter has a registration of its own: its type lies in a
// namespace or it is nillable (over this catalogue).
bool IsRegistered(const ParameterRow& parameter);

}  // namespace tms::fiscal
