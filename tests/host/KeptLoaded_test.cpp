// A plug-in that is not unloaded between uses: loaded to stay (RTLD_NODELETE,
// as some loaders and hosts do), its dlclose unloads nothing, so the next
// session finds the library as LibExit left it and calls DBSync on it. The
// library must start again and adopt the host's session each time. The
// plug-in stays in this program's process for good, so nothing else runs
// here.
#include <gtest/gtest.h>

#include "tests/host/PluginExports.h"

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

}  // namespace
}  // namespace testing_support
