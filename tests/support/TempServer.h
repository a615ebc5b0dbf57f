// A stand-in server in a fresh temporary folder, seeded with the demo
// contents and a test account, removed again at the end of the test. The
// installation's settings point at it, so a database that connects by itself
// finds it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/Connection.h"
#include "platform/hostschema/DemoSeed.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/hostschema/Settings.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

class TempServer {
public:
    static constexpr const char* kUser = "TESTER";
    static constexpr const char* kPassword = "tester-password";
    static constexpr const char* kRolePassword = "ROLE4TESTS0123456789ABCDEFGHI";

    TempServer() {
        folder_ = temp_.Path();
        {
            auto setup = hostschema::OpenServer(folder_, kUser);
            hostschema::SeedDemo(*setup, {kUser, kPassword, kRolePassword});
        }
        ::unsetenv(std::string(hostschema::kConfigFile).c_str());
        ::setenv(std::string(hostschema::kServerName).c_str(), folder_.c_str(), 1);
        ::setenv(std::string(hostschema::kUserName).c_str(), kUser, 1);
        ::setenv(std::string(hostschema::kPassword).c_str(), kPassword, 1);
        ::setenv(std::string(hostschema::kRolePassword).c_str(), kRolePassword, 1);
        hostschema::InstallConnectionFactory();
    }
    ~TempServer() {
        db::SetConnectionFactory(nullptr);
    }
    TempServer(const TempServer&) = delete;
    TempServer& operator=(const TempServer&) = delete;

    const std::string& Folder() const { return folder_; }
    // Logs on as the test account (as a host does).
    std::unique_ptr<db::Connection> Connect() const { return hostschema::LogOn(folder_, kUser, kPassword); }

private:
    testsupport::TempFolder temp_{"kelvo-server"};
    std::string folder_;
};

}  // namespace testing_support
