// RegistrationPlan: the order in which a table-form unit registers its
// types, computed from its operation rows and type rows.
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
//
// The planner is a constant function: the units' plans are computed by the
// compiler (UnitPlans.h), in two runs, one that counts the calls and one
// that writes them into an array of that size.
//
//   constexpr std::size_t n = PlanRegistrations(operations, &Describe, typeCount);
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/soap/tables/OperationRows.h"
#include "platform/soap/tables/TypeRows.h"

namespace soap::tables {

struct RegistrationCall {
    enum Kind : std::uint8_t {
        TypeClass,         // RegisterXSClass of a contract's type class
        ExternalPropName,  // RegisterExternalPropName of an array field
        ElementClass,      // RegisterXSClass of a contract's element class
        TypeInfoEntry,     // RegisterXSInfo of an array or an enumeration
    };
    Kind kind;
    TypeId type;
    const FieldRow* field;  // ExternalPropName only
    int step;                // 1-based
};

inline constexpr int kClassRegistrationsPerStep = 100;

// The plan of a unit: the walk over the given operations, reading the types
// through describe, whose ids run below typeCount (several units of a
// service may describe their types in one id range). Writes the calls to
// `out` unless it is null, and answers how many there are.
constexpr std::size_t PlanRegistrations(std::span<const OperationRow> operations, DescribeType describe,
                                        std::size_t typeCount, RegistrationCall* out = nullptr);

namespace planning {

class Planner {
public:
    constexpr Planner(DescribeType describe, std::size_t typeCount, RegistrationCall* out)
        : describe_(describe), out_(out), reached_(new bool[typeCount]()) {}
    constexpr ~Planner() { delete[] reached_; }
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    constexpr std::size_t Run(std::span<const OperationRow> operations) {
        for (const OperationRow& operation : operations) {
            for (const ParameterRow& parameter : operation.parameters) Visit(parameter.type);
            Visit(operation.result);
        }
        return calls_;
    }

private:
    constexpr void Visit(TypeId id) {
        const TypeRow& type = describe_(id);
        if (type.kind == RowKind::Primitive || reached_[static_cast<std::size_t>(id)]) return;
        reached_[static_cast<std::size_t>(id)] = true;
        switch (type.kind) {
        case RowKind::Contract: {
            const int classStep = step_;  // the property names go with their class
            AddClassCall(RegistrationCall::TypeClass, id);
            for (const FieldRow& field : type.fields)
                if (describe_(field.type).kind == RowKind::Array)
                    Add({RegistrationCall::ExternalPropName, id, &field, classStep});
            AddClassCall(RegistrationCall::ElementClass, id);
            for (const FieldRow& field : type.fields) Visit(field.type);
            break;
        }
        case RowKind::Array:
            AddClassCall(RegistrationCall::TypeInfoEntry, id);
            Visit(type.itemType);
            break;
        case RowKind::Enumeration:
            AddClassCall(RegistrationCall::TypeInfoEntry, id);
            break;
        case RowKind::Primitive:
            break;
        }
    }

    constexpr void AddClassCall(RegistrationCall::Kind kind, TypeId id) {
        Add({kind, id, nullptr, step_});
        if (++classCallsInStep_ == kClassRegistrationsPerStep) {
            ++step_;
            classCallsInStep_ = 0;
        }
    }

    constexpr void Add(const RegistrationCall& call) {
        if (out_) out_[calls_] = call;
        ++calls_;
    }

    DescribeType describe_;
    RegistrationCall* out_;
    bool* reached_;  // by type id; the compiler too allocates it, and frees it with the planner
    std::size_t calls_ = 0;
    int step_ = 1;
    int classCallsInStep_ = 0;
};

}  // namespace planning

constexpr std::size_t PlanRegistrations(std::span<const OperationRow> operations, DescribeType describe,
                                        std::size_t typeCount, RegistrationCall* out) {
    return planning::Planner(describe, typeCount, out).Run(operations);
}

}  // namespace soap::tables
