// The plug-in really unloads: loaded, given a connection, released and
// closed many times over, it leaves nothing of itself in the process and,
// in a build without sanitizers, no memory behind; what the host program
// registered in the platform library it shares with the plug-in stays.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TDatabase.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/soap/Registries.h"
#include "tests/library/PluginExports.h"
#include "tests/support/TempServer.h"
#include "tests/support/Sanitized.h"

namespace {

#ifndef KELVO_ASAN
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}
#endif

// One host session: load, DBSync, LibExit, unload. False when the plug-in
// is still mapped afterwards.
bool LoadAdoptUnload(db::Connection& connection) {
    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        ADD_FAILURE() << ::dlerror();
        return false;
    }
    auto dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(::dlsym(library, "DBSync"));
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(library, "LibExit"));
    EXPECT_TRUE(dbSync && libExit);
    if (dbSync && libExit) {
        dbSync(nullptr, &connection, nullptr);
        EXPECT_NE(db::Session().FindDatabase("Data_Base"), nullptr);
        libExit();
        EXPECT_EQ(db::Session().FindDatabase("Data_Base"), nullptr);
    }
    ::dlclose(library);
    void* still = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (still) ::dlclose(still);
    return still == nullptr;
}

TEST(PluginUnload, LeavesNothingBehind) {
    testing_support::TempServer server;
    auto connection = server.Connect();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(LoadAdoptUnload(*connection)) << "round " << i;
#ifndef KELVO_ASAN
    long before = ResidentKilobytes();
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(LoadAdoptUnload(*connection)) << "round " << i;
    long growth = ResidentKilobytes() - before;
    EXPECT_LT(growth, 1024) << "kilobytes gained over 40 rounds";
#endif
}

// Two handles on the plug-in, as two parts of a host may hold: the first
// ends its use with LibExit and closes, and the library, still loaded
// through the second, must start again at the second's DBSync; the last
// close then unloads it.
TEST(PluginUnload, ASecondHandleGoesOnAfterTheFirstReleasesAndCloses) {
    testing_support::TempServer server;
    auto connection = server.Connect();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        void* first = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        void* second = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(first && second) << ::dlerror();
        const testing_support::PluginExports viaFirst = testing_support::ExportsOf(first);
        const testing_support::PluginExports viaSecond = testing_support::ExportsOf(second);
        ASSERT_TRUE(viaFirst.dbSync && viaSecond.dbSync);
        testing_support::LeaveSessionParameters(*connection, server, 2);
        viaFirst.dbSync(nullptr, connection.get(), nullptr);
        viaFirst.libExit();
        ::dlclose(first);
        ASSERT_TRUE(testing_support::PluginLoaded());
        testing_support::LeaveSessionParameters(*connection, server, 3);
        viaSecond.dbSync(nullptr, connection.get(), nullptr);
        testing_support::ExpectAdopted(*connection, 3);
        viaSecond.libExit();
        ::dlclose(second);
        EXPECT_FALSE(testing_support::PluginLoaded());
    }
}

// The host program's own registrations in the registries it shares with the
// plug-in: an interface, a data contract with a field text, and a bank
// class registered before the plug-in's own of that name (which the plug-in
// then uses). Their texts are partly made at run time, so that the
// registries hold copies of them.
class HostBank : public rtl::TPersistent {};
std::unique_ptr<rtl::TPersistent> CreateHostBank() { return std::make_unique<HostBank>(); }

constexpr soap::TypeInfo kHostContract{.name = "HostContract", .kind = soap::TypeKind::Contract};

const soap::InterfaceInfo& HostInterface() {
    static const soap::InterfaceInfo info = [] {
        soap::InterfaceInfo made("IHostService", "{6F1C2D3E-0000-4000-8000-00000000B0B0}", "HostUnit");
        made.AddOperation("Consulta", soap::TypeKind::Text, nullptr);
        return made;
    }();
    return info;
}

void RegisterTheHostsOwn() {
    const std::string ns = std::string("urn:") + "host-service";
    soap::InvRegistry().RegisterInterface(HostInterface(), ns, "utf-8");
    soap::InvRegistry().RegisterDefaultSOAPAction(HostInterface(), ns + "#%operationName%");
    soap::RemClassRegistry().RegisterXSClass(kHostContract, ns, "HostContract", std::string("Contrato") + "Host");
    soap::RemClassRegistry().RegisterExternalPropName(kHostContract, "Itens", "[ArrayItemName=\"item\"]");
    ASSERT_TRUE(rtl::RegisterClass("TblBanco341", &CreateHostBank));
}

void ExpectTheHostsOwn(const std::vector<std::string>& calls) {
    const soap::InterfaceEntry* entry = soap::InvRegistry().Find(HostInterface());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->namespaceURI, "urn:host-service");
    EXPECT_EQ(entry->wsdlEncoding, "utf-8");
    EXPECT_EQ(soap::InvRegistry().SOAPAction(HostInterface(), "Consulta"), "urn:host-service#Consulta");
    EXPECT_EQ(soap::RemClassRegistry().FindType("urn:host-service", "ContratoHost"), &kHostContract);
    EXPECT_EQ(soap::RemClassRegistry().GetExternalPropName(kHostContract, "Itens"), "[ArrayItemName=\"item\"]");
    EXPECT_EQ(rtl::FindClassFactory("TblBanco341"), &CreateHostBank);
    EXPECT_EQ(soap::GlobalRegistries().Log().Lines(), calls);
}

TEST(PluginUnload, KeepsTheHostsOwnRegistrations) {
    RegisterTheHostsOwn();
    const std::vector<std::string> hostCalls = soap::GlobalRegistries().Log().Lines();
    ASSERT_EQ(hostCalls.size(), 4u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
        // The plug-in's registrations are there beside the host's, and the
        // host's bank class stands under its name.
        EXPECT_NE(soap::InvRegistry().FindByName("ISDMCep"), nullptr);
        EXPECT_TRUE(rtl::IsClassRegistered("TblBanco001"));
        EXPECT_EQ(rtl::FindClassFactory("TblBanco341"), &CreateHostBank);
        EXPECT_GT(soap::GlobalRegistries().Log().Size(), hostCalls.size());
        testing_support::ExportsOf(library).libExit();
        ::dlclose(library);
        ASSERT_FALSE(testing_support::PluginLoaded());
        // Only the plug-in's are gone.
        EXPECT_EQ(soap::InvRegistry().FindByName("ISDMCep"), nullptr);
        EXPECT_EQ(soap::InvRegistry().Interfaces().size(), 1u);
        EXPECT_EQ(soap::RemClassRegistry().Entries().size(), 1u);
        EXPECT_FALSE(rtl::IsClassRegistered("TblBanco001"));
        ExpectTheHostsOwn(hostCalls);
    }
    soap::ClearRegistries();
    rtl::UnRegisterClass("TblBanco341");
}

TEST(PluginUnload, ExportsOnlyTheEntryPoints) {
    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const char* entry : {"DBSync", "LibExit", "executa_grupo_icms", "ex_Impressao_Frete_CTRC_Oskelund",
                              "ex_impressao_frete_ctrc_durmand"})
        EXPECT_NE(::dlsym(library, entry), nullptr) << entry;
    EXPECT_EQ(::dlsym(library, "exibe_grupo_icms"), nullptr) << "only the export opens the group window";
    EXPECT_EQ(::dlsym(library, "_ZN7library7LibInitEv"), nullptr) << "library::LibInit must stay hidden";
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(library, "LibExit"));
    libExit();
    ::dlclose(library);
}

}  // namespace
