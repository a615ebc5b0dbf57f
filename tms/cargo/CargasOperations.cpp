// The operation table: one parameter table per operation (led by an unused
// entry, since an operation may have none), then the operations in order.
#include "tms/cargo/CargasOperations.h"

#include <iterator>

namespace tms::cargo {
namespace {

constexpr bool Nil = true;
constexpr bool NotNil = false;

#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_PARAM(Name, Type, Nillable, ItemName) ParameterInfo{#Name, TypeId::Type, Nillable, ItemName}
#define TMS_OPERATION(Name, Params, Result) \
    constexpr ParameterInfo kParams_##Name[] = {ParameterInfo{}, TMS_UNPAREN Params};
#include "tms/cargo/defs/Operations.def"
#undef TMS_PARAM

#define TMS_OPERATION(Name, Params, Result) \
    OperationInfo{#Name, std::span(kParams_##Name + 1, std::size(kParams_##Name) - 1), TypeId::Result},
constexpr OperationInfo kOperations[] = {
#include "tms/cargo/defs/Operations.def"
};
#undef TMS_UNPAREN

}  // namespace

std::span<const OperationInfo> CargasOperations() { return kOperations; }

}  // namespace tms::cargo
