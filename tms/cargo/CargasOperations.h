// The operations of ICargas in declaration order, with their parameters and
// results, generated from Operations.def as constant tables, so that the
// unit's registration plan is computed from them at compile time.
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

#include "tms/cargo/WireTypeInfo.h"

namespace tms::cargo {

struct ParameterInfo {
    std::string_view name;
    TypeId type;
    bool nillable;
    std::string_view itemName;  // array parameters only

    // Whether the parameter has a registration of its own, its type read
    // through describe (the fiscal units' catalogue is wider than this unit's).
    constexpr bool registered(const TypeInfo& (*describe)(TypeId) = &Describe) const {
        return nillable || describe(type).kind != TypeKind::Primitive;
    }
};

struct OperationInfo {
    std::string_view name;
    std::span<const ParameterInfo> parameters;
    TypeId result;
};

// One parameter table per operation (led by an unused entry, since an
// operation may have none), then the operations in order.
namespace tables {
namespace nillability {
inline constexpr bool Nil = true;
inline constexpr bool NotNil = false;
}  // namespace nillability

#define TMS_UNPAREN(...) __VA_ARGS__
#define TMS_PARAM(Name, Type, Nillable, ItemName) \
    ParameterInfo{#Name, TypeId::Type, nillability::Nillable, ItemName}
#define TMS_OPERATION(Name, Params, Result) \
    inline constexpr ParameterInfo kParams_##Name[] = {ParameterInfo{}, TMS_UNPAREN Params};
#include "tms/cargo/defs/Operations.def"
#undef TMS_PARAM

#define TMS_OPERATION(Name, Params, Result) \
    OperationInfo{#Name, std::span(kParams_##Name + 1, std::size(kParams_##Name) - 1), TypeId::Result},
inline constexpr OperationInfo kCargasOperations[] = {
#include "tms/cargo/defs/Operations.def"
};
#undef TMS_UNPAREN
}  // namespace tables

constexpr std::span<const OperationInfo> CargasOperations() { return tables::kCargasOperations; }

}  // namespace tms::cargo
