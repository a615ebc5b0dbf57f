// The registration order of the cargo unit, computed from the declarations.
#include "tms/cargo/WSCargas.h"

#include <gtest/gtest.h>

#include <map>

#include "tms/service/WireTypeInfo.h"

namespace tms::cargo {
namespace {

using namespace service;

using Call = soap::tables::RegistrationCall;

// Tallies the plan's calls by kind and counts, for each type, its TypeClass and TypeInfoEntry
// calls together. Each non-primitive type must total exactly one, so no type gets both a class and
// an info entry, and none is skipped.
TEST(CargasRegistrationPlan, RegistersEveryTypeOnceWithTheFiguresOfTheUnit) {
    std::map<Call::Kind, int> counts;
    std::map<TypeId, int> typeEntries;
    for (const Call& call : CargasRegistrationPlan()) {
        ++counts[call.kind];
        if (call.kind == Call::TypeClass || call.kind == Call::TypeInfoEntry) ++typeEntries[call.type];
    }
    EXPECT_EQ(counts[Call::TypeClass] + counts[Call::ElementClass], 468);
    EXPECT_EQ(counts[Call::TypeInfoEntry], 180);
    EXPECT_EQ(counts[Call::ExternalPropName], 117);
    for (const TypeRow& type : AllTypes())
        if (type.kind != RowKind::Primitive) {
            EXPECT_EQ(typeEntries[type.id], 1) << type.identifier;
        }
}

// Records where each TypeClass call stands. Only presence is tested: a property-name or element
// call whose type has no TypeClass earlier in the plan fails.
TEST(CargasRegistrationPlan, PutsEachTypeClassBeforeItsPropertyNamesAndItsElement) {
    std::map<TypeId, std::size_t> typeClassAt;
    const auto& plan = CargasRegistrationPlan();
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const Call& call = plan[i];
        if (call.kind == Call::TypeClass) typeClassAt[call.type] = i;
        if (call.kind == Call::ExternalPropName || call.kind == Call::ElementClass) {
            EXPECT_TRUE(typeClassAt.count(call.type)) << Describe(call.type).identifier;
        }
    }
}

TEST(CargasRegistrationPlan, StartsFromTheFirstOperation) {
    // GerarEncaixeRetira takes the fit-in/pick-up load: it is reached first.
    const auto& plan = CargasRegistrationPlan();
    ASSERT_FALSE(plan.empty());
    // The plan opens with a type class, not an element class or a property name.
    EXPECT_EQ(plan[0].kind, Call::TypeClass);
    EXPECT_EQ(plan[0].type, ids::Dominio_ObjetosDeValor_WebService_Carregamento_EncaixeRetira_Carregamento);
}

// Steps must never go down. Property-name calls are left out of the per-step counts, so the steps
// hold 6 × 100 + 48 = 648 calls, which is the 468 class calls plus the 180 info calls counted
// above.
TEST(CargasRegistrationPlan, RunsInSevenStepsOfOneHundredClassesAndTypes) {
    std::map<int, int> perStep;
    // Starting at 1 makes a plan whose first step is below 1 fail the first check.
    int lastStep = 1;
    for (const Call& call : CargasRegistrationPlan()) {
        EXPECT_GE(call.step, lastStep);
        lastStep = call.step;
        if (call.kind != Call::ExternalPropName) ++perStep[call.step];
    }
    const std::map<int, int> expected = {{1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 100}, {6, 100}, {7, 48}};
    EXPECT_EQ(perStep, expected);
}

}  // namespace
}  // namespace tms::cargo
