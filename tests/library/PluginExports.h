// The plug-in as a host program reaches it: loaded by path with dlopen, its
// exports found by name, and the checks the host tests share on what
// DBSync left behind.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/db/TDatabase.h"
#include "platform/hostschema/DemoSeed.h"
#include "platform/hostschema/EngineSql.h"
#include "tests/support/TempServer.h"

namespace testing_support {

struct PluginExports {
    void (*dbSync)(void*, void*, void*) = nullptr;
    void (*libExit)() = nullptr;
};

// The exports of a loaded plug-in; a test failure when one is missing.
inline PluginExports ExportsOf(void* library) {
    PluginExports exports;
    exports.dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(::dlsym(library, "DBSync"));
    exports.libExit = reinterpret_cast<void (*)()>(::dlsym(library, "LibExit"));
    EXPECT_TRUE(exports.dbSync && exports.libExit);
    return exports;
}

// Whether the plug-in is still mapped into the process.
inline bool PluginLoaded() {
    void* still = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (still) ::dlclose(still);
    return still != nullptr;
}

// Leaves connection parameters in the session table as the host does
// before DBSync, with `language` as its language.
inline void LeaveSessionParameters(db::Connection& connection, const TempServer& server, int language) {
    hostschema::WriteSessionParameters(connection, {"SERVER NAME=" + server.Folder(),
                                                    std::string("USER NAME=") + TempServer::kUser,
                                                    "LANGUAGE=" + std::to_string(language)});
}

// The connection parameter rows that the connection's logon sees in the
// session table.
inline int SessionRows(db::Connection& connection) {
    return static_cast<int>(
        hostschema::QueryValue(connection.Raw(), "SELECT COUNT(*) FROM KELVO.KELVO_SESSION WHERE NAME LIKE '*BDE*%'", {})
            .AsInteger());
}

// What DBSync leaves: the library's database on the host's connection with
// the parameters the host left, and the session rows read and deleted.
inline void ExpectAdopted(db::Connection& connection, int language) {
    const db::TDatabase* database = db::Session().FindDatabase("Data_Base");
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->Handle(), &connection);
    EXPECT_EQ(database->Params().Values("LANGUAGE"), std::to_string(language));
    EXPECT_EQ(SessionRows(connection), 0);
}

}  // namespace testing_support
