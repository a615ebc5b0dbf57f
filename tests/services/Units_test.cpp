// The units' initialization on the library's registries: once, in order,
// guarded by each unit's counter.
#include "services/Units.h"

#include <gtest/gtest.h>

#include "platform/soap/Registries.h"

namespace {

TEST(Units, InitializeOnceAndRegisterNothingTheSecondTime) {
    soap::ClearRegistries();
    services::InitializeUnits();
    const soap::CallLog& log = soap::GlobalRegistries().Log();
    // 4 + 64 + 3 + 5 + 4 + 3 + 10 + 2 calls, the units in their order.
    EXPECT_EQ(log.Size(), 95u);
    ASSERT_FALSE(log.Calls().empty());
    EXPECT_EQ(log.Calls().front().subject, "ISDMCep");
    EXPECT_EQ(log.Calls().back().subject, "ATMWebSvrPortType");
    EXPECT_EQ(soap::InvRegistry().Interfaces().size(), 10u);

    services::InitializeUnits();
    EXPECT_EQ(log.Size(), 95u);

    // Finalization unregisters nothing; after both are balanced, a new load registers again.
    services::FinalizeUnits();
    services::FinalizeUnits();
    EXPECT_EQ(soap::InvRegistry().Interfaces().size(), 10u);
    soap::ClearRegistries();
    services::InitializeUnits();
    EXPECT_EQ(log.Size(), 95u);
    services::FinalizeUnits();
    soap::ClearRegistries();
}

}  // namespace
