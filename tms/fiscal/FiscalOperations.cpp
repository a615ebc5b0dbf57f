// The operation tables, one parameter table per operation (led by an unused
// entry, since an operation may have none), then the operations in order.
#include "tms/fiscal/FiscalOperations.h"

#include <iterator>

namespace tms::fiscal {
namespace {

constexpr bool Nil = true;
constexpr bool NotNil = false;

#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_PARAM(Name, Type, Nillable, ItemName) ParameterInfo{#Name, ids::Type, Nillable, ItemName}
#define TMS_PARAMETERS(Name, Params, Result) \
    constexpr ParameterInfo kParams_##Name[] = {ParameterInfo{}, TMS_UNPAREN Params};
#define TMS_OPERATION_ENTRY(Name, Params, Result) \
    OperationInfo{#Name, std::span(kParams_##Name + 1, std::size(kParams_##Name) - 1), ids::Result},

namespace nfe {
#define TMS_OPERATION TMS_PARAMETERS
#include "tms/fiscal/defs/NFeOperations.def"
#define TMS_OPERATION TMS_OPERATION_ENTRY
constexpr OperationInfo kOperations[] = {
#include "tms/fiscal/defs/NFeOperations.def"
};
}  // namespace nfe

namespace cte {
#define TMS_OPERATION TMS_PARAMETERS
#include "tms/fiscal/defs/CTeOperations.def"
#define TMS_OPERATION TMS_OPERATION_ENTRY
constexpr OperationInfo kOperations[] = {
#include "tms/fiscal/defs/CTeOperations.def"
};
}  // namespace cte

namespace mdfe {
#define TMS_OPERATION TMS_PARAMETERS
#include "tms/fiscal/defs/MDFeOperations.def"
#define TMS_OPERATION TMS_OPERATION_ENTRY
constexpr OperationInfo kOperations[] = {
#include "tms/fiscal/defs/MDFeOperations.def"
};
}  // namespace mdfe

#undef TMS_PARAM
#undef TMS_PARAMETERS
#undef TMS_OPERATION_ENTRY
#undef TMS_UNPAREN

}  // namespace

std::span<const OperationInfo> NFeOperations() { return nfe::kOperations; }
std::span<const OperationInfo> CTeOperations() { return cte::kOperations; }
std::span<const OperationInfo> MDFeOperations() { return mdfe::kOperations; }

bool IsRegistered(const ParameterInfo& parameter) {
    return parameter.registered(&fiscal::Describe);
}

}  // namespace tms::fiscal
