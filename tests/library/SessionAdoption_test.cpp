// Session adoption as a host meets it: two logons of the host on one server
// leave their connection parameters, and the plug-in, loaded by path, adopts
// through DBSync only those of the logon it is given, one parameter per row
// whatever a value holds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/db/TDatabase.h"
#include "platform/hostschema/DemoSeed.h"
#include "tests/library/PluginExports.h"
#include "tests/support/TempServer.h"

namespace {

using testing_support::SessionRows;

TEST(SessionAdoption, DBSyncAdoptsItsOwnLogonsRowsOneParameterEach) {
    testing_support::TempServer server;
    auto host = server.Connect();
    auto other = server.Connect();
    const std::string userName = "PROBE\nLANGUAGE=3\r\nPASSWORD=injected";
    hostschema::WriteSessionParameters(*host, {"SERVER NAME=" + server.Folder(), "USER NAME=" + userName});
    hostschema::WriteSessionParameters(*other, {"SERVER NAME=elsewhere", "LANGUAGE=2", "PASSWORD=theirs"});

    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const testing_support::PluginExports exports = testing_support::ExportsOf(library);
    ASSERT_TRUE(exports.dbSync && exports.libExit);
    exports.dbSync(nullptr, host.get(), nullptr);

    const db::TDatabase* database = db::Session().FindDatabase("Data_Base");
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->Params().Lines(),
              (std::vector<std::string>{"SERVER NAME=" + server.Folder(), "USER NAME=" + userName}));
    EXPECT_EQ(database->Params().IndexOfName("PASSWORD"), -1);
    EXPECT_EQ(database->Params().IndexOfName("LANGUAGE"), -1);
    EXPECT_EQ(SessionRows(*host), 0);
    EXPECT_EQ(SessionRows(*other), 3) << "the other logon's rows are its own";

    exports.libExit();
    ::dlclose(library);
    EXPECT_FALSE(testing_support::PluginLoaded());
}

}  // namespace
