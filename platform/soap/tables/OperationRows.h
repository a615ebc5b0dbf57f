// OperationRows: the rows of a table-form unit's operations, in declaration
// order, with their parameters and results, as constants, so that the unit's
// registration plan (RegistrationPlan.h) is computed from them at compile
// time.
//
// Every parameter is an input. A parameter is registered when its type lies
// in a namespace (contract, array, enumeration) or when it is nillable.
//
//   constexpr ParameterRow params[] = {{"pHashAut", TypeId::Text, nillability::Nil, ""}};
//   constexpr OperationRow op{"ConsultaCep", params, someResultId};
#pragma once

#include <span>
#include <string_view>

#include "platform/soap/tables/TypeRows.h"

namespace soap::tables {

// The nillability words of the operation definition files.
namespace nillability {
inline constexpr bool Nil = true;
inline constexpr bool NotNil = false;
}  // namespace nillability

struct ParameterRow {
    std::string_view name;
    TypeId type;
    bool nillable;
    std::string_view itemName;  // array parameters only

    // Whether the parameter has a registration of its own, its type read
    // through describe.
    constexpr bool registered(DescribeType describe) const {
        return nillable || describe(type).kind != RowKind::Primitive;
    }
};

struct OperationRow {
    std::string_view name;
    std::span<const ParameterRow> parameters;
    TypeId result;
};

}  // namespace soap::tables
