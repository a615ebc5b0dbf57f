// The units' initialization on the library's registries: once, in order,
// guarded by each unit's counter.
#include "services/Units.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/soap/Registries.h"
#include "tests/support/ReferenceText.h"

namespace {

// Every call of the eight units in the library's order, kept in
// references/Units.calls. The registries they leave are the listing that
// Registration_test compares with tests/data/services/Registries.txt.
TEST(Units, RegisterAsPinned) {
    soap::Registries registries;
    services::RegisterUnits(registries);
    std::string log;
    for (const std::string& line : registries.Log().Lines()) log.append(line).append(1, '\n');
    EXPECT_TRUE(testsupport::MatchesReference(log, __FILE__, "Units.calls"));
}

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
