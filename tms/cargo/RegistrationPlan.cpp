// Walks the operations' types depth first and records the calls.
#include "tms/cargo/RegistrationPlan.h"

#include "tms/cargo/CargasOperations.h"

namespace tms::cargo {
namespace {

class Planner {
public:
    std::vector<RegistrationCall> Run() {
        calls_.reserve(AllTypes().size() * 2);
        for (const OperationInfo& operation : CargasOperations()) {
            for (const ParameterInfo& parameter : operation.parameters) Visit(parameter.type);
            Visit(operation.result);
        }
        return std::move(calls_);
    }

private:
    void Visit(TypeId id) {
        const TypeInfo& type = Describe(id);
        if (type.kind == TypeKind::Primitive || reached_[static_cast<std::size_t>(id)]) return;
        reached_[static_cast<std::size_t>(id)] = true;
        switch (type.kind) {
        case TypeKind::Contract: {
            const int classStep = step_;  // the property names go with their class
            AddClassCall(RegistrationCall::TypeClass, id);
            for (const FieldInfo& field : type.fields)
                if (Describe(field.type).kind == TypeKind::Array)
                    calls_.push_back({RegistrationCall::ExternalPropName, id, &field, classStep});
            AddClassCall(RegistrationCall::ElementClass, id);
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

    void AddClassCall(RegistrationCall::Kind kind, TypeId id) {
        calls_.push_back({kind, id, nullptr, step_});
        if (++classCallsInStep_ == kClassRegistrationsPerStep) {
            ++step_;
            classCallsInStep_ = 0;
        }
    }

    std::vector<RegistrationCall> calls_;
    std::vector<bool> reached_ = std::vector<bool>(AllTypes().size(), false);
    int step_ = 1;
    int classCallsInStep_ = 0;
};

}  // namespace

const std::vector<RegistrationCall>& CargasRegistrationPlan() {
    static const std::vector<RegistrationCall> plan = Planner().Run();
    return plan;
}

}  // namespace tms::cargo
