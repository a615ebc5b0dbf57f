// Session adoption as a host meets it: two logons of the host on one server
// leave their connection parameters, and the plug-in, loaded by path, adopts
// through DBSync only those of the logon it is given, one parameter per row
// whatever a value holds; two DBSyncs at once, from two threads of the host
// on two logons, leave what the one run last would leave alone.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>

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

// Each round both logons leave their parameters (languages 2 and 3), and two
// threads call DBSync at the same moment, each with its own logon. Each
// DBSync must read and delete its own logon's rows, and the library end on
// one logon with that logon's parameters.
TEST(SessionAdoption, TwoDBSyncsAtOnceEachTakeTheirOwnLogonsRows) {
    testing_support::TempServer server;
    std::unique_ptr<db::Connection> logons[] = {server.Connect(), server.Connect()};
    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const testing_support::PluginExports exports = testing_support::ExportsOf(library);
    ASSERT_TRUE(exports.dbSync && exports.libExit);
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int i = 0; i < 2; ++i) testing_support::LeaveSessionParameters(*logons[i], server, 2 + i);
        std::latch start(2);
        auto sync = [&](db::Connection* logon) {
            start.arrive_and_wait();
            exports.dbSync(nullptr, logon, nullptr);
        };
        std::thread first(sync, logons[0].get()), second(sync, logons[1].get());
        first.join();
        second.join();
        EXPECT_EQ(SessionRows(*logons[0]), 0);
        EXPECT_EQ(SessionRows(*logons[1]), 0);
        const db::TDatabase* database = db::Session().FindDatabase("Data_Base");
        ASSERT_NE(database, nullptr);
        const int adopted = database->Handle() == logons[0].get() ? 0 : database->Handle() == logons[1].get() ? 1 : -1;
        ASSERT_NE(adopted, -1) << "on neither logon";
        testing_support::ExpectAdopted(*logons[adopted], 2 + adopted);
        EXPECT_EQ(database->Params().Values("SERVER NAME"), server.Folder());
    }
    exports.libExit();
    ::dlclose(library);
    EXPECT_FALSE(testing_support::PluginLoaded());
}

}  // namespace
