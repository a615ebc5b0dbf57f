// The operations of ICargas in declaration order, with their parameters and
// results, generated from Operations.def.
//
// Every parameter is an input. A parameter is registered when its type lies
// in a namespace (contract, array, enumeration) or when it is nillable; text,
// contract and array parameters are always nillable, int32 ones never are.
//
//   CargasOperations()[0].name == "GerarEncaixeRetira"
#pragma once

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
    bool registered(const TypeInfo& (*describe)(TypeId) = &Describe) const {
        return nillable || describe(type).kind != TypeKind::Primitive;
    }
};

struct OperationInfo {
    std::string_view name;
    std::span<const ParameterInfo> parameters;
    TypeId result;
};

std::span<const OperationInfo> CargasOperations();

}  // namespace tms::cargo
