// A plug-in that is not unloaded between uses: loaded to stay (RTLD_NODELETE,
// as some loaders and hosts do), its dlclose unloads nothing, so the next
// session finds the library as LibExit left it and calls DBSync on it. The
// library must start again and adopt the host's session each time. The
// plug-in stays in this program's process for good, so nothing else runs
// here.
#include <gtest/gtest.h>

#include "platform/rtl/ClassRegistry.h"
#include "platform/soap/Registries.h"
#include "platform/ui/Forms.h"
#include "tests/library/PluginExports.h"

namespace testing_support {
namespace {

TEST(KeptLoaded, DBSyncAfterLibExitStartsTheLibraryAgain) {
    TempServer server;
    auto connection = server.Connect();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int language = 1 + round % 3;
        LeaveSessionParameters(*connection, server, language);
        void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(library, nullptr) << ::dlerror();
        const PluginExports plugin = ExportsOf(library);
        ASSERT_TRUE(plugin.dbSync && plugin.libExit);
        plugin.dbSync(nullptr, connection.get(), nullptr);
        ExpectAdopted(*connection, language);
        plugin.libExit();
        EXPECT_EQ(db::Session().FindDatabase("Data_Base"), nullptr);
        ::dlclose(library);
        EXPECT_TRUE(PluginLoaded()) << "loaded to stay";
    }
}

// What the library leaves in the process between two sessions: its windows,
// its databases (one with each data module) and its registrations.
struct Remains {
    size_t windows = 0;
    size_t databases = 0;
    size_t interfaces = 0;
    bool bankClass = false;
    bool operator==(const Remains&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Remains& r) {
    return out << r.windows << " windows, " << r.databases << " databases, " << r.interfaces << " interfaces, bank class "
               << (r.bankClass ? "registered" : "not registered");
}

Remains Left() {
    return {ui::Forms().size(), db::Session().Databases().size(), soap::InvRegistry().Interfaces().size(),
            rtl::IsClassRegistered("TblBanco341")};
}

// Ten sessions on the library loaded to stay, each as a host's day goes:
// DBSync, the group window opened without waiting and left open, LibExit,
// dlclose. LibExit frees every window the library made (the multi-select
// lookup, which lives until the unload, is made once and reused), so each
// session leaves what the first left; a window kept a session would add up
// round after round.
TEST(KeptLoaded, EveryRoundLeavesWhatTheFirstLeft) {
    TempServer server;
    auto connection = server.Connect();
    Remains first;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        LeaveSessionParameters(*connection, server, 1);
        void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(library, nullptr) << ::dlerror();
        const PluginExports plugin = ExportsOf(library);
        auto executa = reinterpret_cast<void (*)(void*, unsigned char)>(::dlsym(library, "executa_grupo_icms"));
        ASSERT_TRUE(plugin.dbSync && plugin.libExit && executa);
        plugin.dbSync(nullptr, connection.get(), nullptr);
        executa(nullptr, false);
        plugin.libExit();
        ::dlclose(library);
        if (round == 0)
            first = Left();
        else
            EXPECT_EQ(Left(), first);
    }
    EXPECT_EQ(first.windows, 1u) << "the multi-select lookup alone";
    EXPECT_EQ(first.databases, 0u);
}

}  // namespace
}  // namespace testing_support
