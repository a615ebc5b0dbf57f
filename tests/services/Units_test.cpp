// The units' initialization on the library's registries: once, in order,
// guarded by each unit's counter.
#include "services/Units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/soap/Registries.h"
#include "platform/soap/RegistryText.h"

namespace {

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Every call of the eight units and the registries they leave, pinned.
TEST(Units, RegisterAsPinned) {
    soap::Registries registries;
    services::RegisterUnits(registries);
    std::string log;
    for (const std::string& line : registries.Log().Lines()) log.append(line).append(1, '\n');
    EXPECT_EQ(Fnv1a(log), 5424741294422771774ull) << log;
    EXPECT_EQ(Fnv1a(soap::FormatRegistries(registries)), 9206751429252725432ull) << soap::FormatRegistries(registries);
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
