// The order in which the cargo unit registers its wire types.
//
// The order is computed from the declarations, never kept by hand: starting
// from the operations in declaration order (each one's parameters in order,
// then its result), every type is registered when it is first reached and
// its own field, item and parameter types are walked after it. A contract
// yields its type class, the external property names of its array fields
// (which need the type class's entry) and its element class; an array or an
// enumeration yields one type registration. The calls are cut into steps of
// one hundred class and type registrations each, the last step taking the
// rest; a step also holds the property names of its classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tms/cargo/CargasOperations.h"
#include "tms/cargo/WireTypeInfo.h"

namespace tms::cargo {

struct RegistrationCall {
    enum Kind : std::uint8_t {
        TypeClass,         // RegisterXSClass of a contract's type class
        ExternalPropName,  // RegisterExternalPropName of an array field
        ElementClass,      // RegisterXSClass of a contract's element class
        TypeInfoEntry,     // RegisterXSInfo of an array or an enumeration
    };
    Kind kind;
    TypeId type;
    const FieldInfo* field;  // ExternalPropName only
    int step;                // 1-based
};

inline constexpr int kClassRegistrationsPerStep = 100;

// The whole plan of the cargo unit, in call order.
const std::vector<RegistrationCall>& CargasRegistrationPlan();

// The plan of any unit of the service: the same walk over the given
// operations, reading the types through describe, whose ids run below
// typeCount. The fiscal-document units describe the cargo unit's types and
// their own in one id range.
using DescribeType = const TypeInfo& (*)(TypeId);
std::vector<RegistrationCall> PlanRegistrations(std::span<const OperationInfo> operations, DescribeType describe,
                                                std::size_t typeCount);

}  // namespace tms::cargo
