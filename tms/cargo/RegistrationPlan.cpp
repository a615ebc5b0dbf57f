// Walks the operations' types depth first and records the calls.
#include "tms/cargo/RegistrationPlan.h"

#include "tms/cargo/CargasOperations.h"

namespace tms::cargo {
namespace {

// A single walk over the operations. reached_ is indexed by type id, so every id reached must be
// below typeCount.
class Planner {
public:
    Planner(DescribeType describe, std::size_t typeCount)
        : describe_(describe), reached_(typeCount, false) {}

    // Operations are walked in order, each one's parameters before its result. Each type is
    // planned once, at its first reach.
    std::vector<RegistrationCall> Run(std::span<const OperationInfo> operations) {
        calls_.reserve(reached_.size() * 2);
        for (const OperationInfo& operation : operations) {
            for (const ParameterInfo& parameter : operation.parameters) Visit(parameter.type);
            Visit(operation.result);
        }
        return std::move(calls_);
    }

private:
    void Visit(TypeId id) {
        const TypeInfo& type = describe_(id);
        // Marking a type before visiting its fields stops cycles between contracts from recursing
        // forever.
        if (type.kind == TypeKind::Primitive || reached_[static_cast<std::size_t>(id)]) return;
        reached_[static_cast<std::size_t>(id)] = true;
        switch (type.kind) {
        case TypeKind::Contract: {
            // The step is taken before the TypeClass call because AddClassCall may advance step_.
            // For example, if that call is the 100th of step 1, step_ becomes 2, yet the property
            // names still carry step 1 and the ElementClass call falls in step 2.
            const int classStep = step_;  // the property names go with their class
            AddClassCall(RegistrationCall::TypeClass, id);
            for (const FieldInfo& field : type.fields)
                if (describe_(field.type).kind == TypeKind::Array)
                    calls_.push_back({RegistrationCall::ExternalPropName, id, &field, classStep});
            AddClassCall(RegistrationCall::ElementClass, id);
            // The field types are walked only after both class calls, so the walk is depth first.
            for (const FieldInfo& field : type.fields) Visit(field.type);
            break;
        }
        case TypeKind::Array:
            AddClassCall(RegistrationCall::TypeInfoEntry, id);
            Visit(type.itemType);
            break;
        case TypeKind::Enumeration:
            AddClassCall(RegistrationCall::TypeInfoEntry, id);
            break;
        case TypeKind::Primitive:
            break;
        }
    }

    // Every hundredth class or type call closes its step, and the last step takes whatever
    // remains.
    void AddClassCall(RegistrationCall::Kind kind, TypeId id) {
        calls_.push_back({kind, id, nullptr, step_});
        if (++classCallsInStep_ == kClassRegistrationsPerStep) {
            ++step_;
            classCallsInStep_ = 0;
        }
    }

    DescribeType describe_;
    std::vector<RegistrationCall> calls_;
    std::vector<bool> reached_;
    int step_ = 1;
    int classCallsInStep_ = 0;
};

}  // namespace

std::vector<RegistrationCall> PlanRegistrations(std::span<const OperationInfo> operations, DescribeType describe,
                                                std::size_t typeCount) {
    return Planner(describe, typeCount).Run(operations);
}

}  // namespace tms::cargo
