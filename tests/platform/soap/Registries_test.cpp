// Forgetting one library's registrations: registries shared by a program
// and a library it loads forget, when the library unloads, what was
// registered about the descriptions lying in that library's place, and
// keep everything else as if the library had never registered anything.
#include "platform/soap/Registries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/soap/RegistryText.h"
#include "tests/platform/soap/SampleUnit.h"

namespace {

// Stands in for a loaded library: an interface and two types whose names,
// like the descriptions themselves, lie inside its place, and a namespace
// there too (its constant data, kept in place rather than copied).
struct Library {
    char text[48] = "ILibService\0Item\0LibExtra\0urn:sample\0urn:lib";
    soap::InterfaceInfo service{std::string_view(text, 11), "{00000000-0000-0000-0000-0000000000AA}", "LibUnit"};
    soap::TypeInfo item{.name = std::string_view(text + 12, 4), .kind = soap::TypeKind::Contract};
    soap::TypeInfo extra{.name = std::string_view(text + 17, 8), .kind = soap::TypeKind::Alias};

    std::string_view SampleNs() const { return {text + 26, 10}; }
    std::string_view OwnNs() const { return {text + 37, 7}; }
    std::span<const char> Place() const { return {reinterpret_cast<const char*>(this), sizeof *this}; }
};

// The library registers before, between and after the program's own unit:
// first an Item of the sample's namespace, which the program's Item then
// follows under the same XML name.
void RegisterTheLibrarysBefore(soap::Registries& registries, const Library& library) {
    const std::span<const char> constants[] = {std::span<const char>(library.text)};
    registries.KeepTextsInPlace(constants);
    registries.Types().RegisterXSClass(library.item, library.SampleNs(), "Item");
    registries.Types().RegisterExternalPropName(library.item, "Itens", std::string("[ArrayItemName=\"") + "x\"]");
    registries.Invocation().RegisterInterface(library.service, library.OwnNs(), "utf-8");
}

void RegisterTheLibrarysAfter(soap::Registries& registries, const Library& library) {
    registries.Invocation().RegisterDefaultSOAPAction(library.service, std::string(library.OwnNs()) + "#op");
    registries.Types().RegisterXSInfo(library.extra, library.OwnNs(), "LibExtra", "Extra");
    // A call about the program's interface from the library is the
    // program's registration, with a text the library computed.
    registries.Invocation().RegisterMethodInfo(soap_sample::ISampleRpc::StaticInfo(), "Ping",
                                               std::string("Pi") + "ng", "");
}

TEST(Registries, ForgettingALibraryKeepsTheRestAsIfItHadNeverRegistered) {
    soap::Registries alone;
    soap_sample::RegisterUnit(alone);

    soap::Registries shared;
    auto library = std::make_unique<Library>();
    RegisterTheLibrarysBefore(shared, *library);
    soap_sample::RegisterUnit(shared);
    RegisterTheLibrarysAfter(shared, *library);
    ASSERT_EQ(shared.Types().FindType("urn:sample", "Item"), &library->item);

    shared.ForgetSubjectsIn(library->Place());
    // Nothing kept may point into the library's place once it is gone.
    const soap::InterfaceInfo* service = &library->service;
    library.reset();
    std::vector<std::string> expectedCalls = alone.Log().Lines();
    expectedCalls.push_back(R"(RegisterMethodInfo(ISampleRpc, "Ping", "Ping", "", 0))");
    EXPECT_EQ(shared.Log().Lines(), expectedCalls);
    alone.Invocation().RegisterMethodInfo(soap_sample::ISampleRpc::StaticInfo(), "Ping", "Ping", "");
    EXPECT_EQ(soap::FormatRegistries(shared), soap::FormatRegistries(alone));
    EXPECT_EQ(shared.Invocation().Find(*service), nullptr);
    EXPECT_EQ(shared.Types().FindType("urn:sample", "Item"), &soap::TypeOf<soap_sample::Item>());
    EXPECT_EQ(shared.Types().FindType("urn:lib", "Extra"), nullptr);
    EXPECT_EQ(shared.Types().GetExternalPropName(soap::TypeOf<soap_sample::Pedido2>(), "Itens"),
              "[ArrayItemName=\"Item\"]");

    // The library loaded again registers as the first time.
    Library again;
    RegisterTheLibrarysBefore(shared, again);
    EXPECT_NE(shared.Invocation().Find(again.service), nullptr);
    EXPECT_EQ(shared.Types().FindType("urn:lib", "Extra"), nullptr);
    EXPECT_EQ(shared.Types().GetExternalPropName(again.item, "Itens"), "[ArrayItemName=\"x\"]");
    shared.ForgetSubjectsIn(again.Place());
    EXPECT_EQ(soap::FormatRegistries(shared), soap::FormatRegistries(alone));
}

TEST(Registries, ForgettingAPlaceThatHoldsNothingRegisteredChangesNothing) {
    soap::Registries registries;
    soap_sample::RegisterUnit(registries);
    const std::string before = soap::FormatRegistries(registries);
    const std::vector<std::string> calls = registries.Log().Lines();
    const Library unrelated;
    registries.ForgetSubjectsIn(unrelated.Place());
    registries.ForgetSubjectsIn({});
    EXPECT_EQ(soap::FormatRegistries(registries), before);
    EXPECT_EQ(registries.Log().Lines(), calls);
}

TEST(Registries, ForgettingEverythingLeavesThemEmptyAndUsable) {
    soap::Registries registries;
    auto library = std::make_unique<Library>();
    RegisterTheLibrarysBefore(registries, *library);
    registries.ForgetSubjectsIn(library->Place());
    library.reset();
    EXPECT_EQ(registries.Log().Size(), 0u);
    EXPECT_TRUE(registries.Invocation().Interfaces().empty());
    EXPECT_EQ(registries.Types().Entries().size(), 0u);
    soap_sample::RegisterUnit(registries);
    soap::Registries alone;
    soap_sample::RegisterUnit(alone);
    EXPECT_EQ(soap::FormatRegistries(registries), soap::FormatRegistries(alone));
}

}  // namespace
