// Settings come from the environment first, then from the settings file.
#include "platform/hostschema/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/Exceptions.h"
#include "tests/support/TempFolder.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Both variables are cleared so the caller's environment cannot shadow the file, and
    // KELVO_CONFIG points the reader at the temporary file.
    void SetUp() override {
        folder_ = std::make_unique<testsupport::TempFolder>("kelvo-settings");
        file_ = folder_->File("kelvo.conf");
        ::unsetenv("KELVO_ROLE_PASSWORD");
        ::unsetenv("KELVO_USER_NAME");
        ::setenv("KELVO_CONFIG", file_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KELVO_CONFIG");
        folder_.reset();
    }
    std::unique_ptr<testsupport::TempFolder> folder_;
    std::string file_;
};

TEST_F(SettingsTest, EnvironmentWinsOverTheFile) {
    // Lines starting with # are skipped, and spaces around the equals sign are trimmed, as the APP
    // read shows.
    hostschema::WriteSettingsFile(file_, {"# comment", "KELVO_ROLE_PASSWORD=FROMFILE", "KELVO_USER_NAME = APP"});
    EXPECT_EQ(hostschema::ReadSetting(hostschema::kRolePassword), "FROMFILE");
    EXPECT_EQ(hostschema::ReadSetting(hostschema::kUserName), "APP");
    ::setenv("KELVO_ROLE_PASSWORD", "FROMENV", 1);
    EXPECT_EQ(hostschema::ReadSetting(hostschema::kRolePassword), "FROMENV");
    // A setting that is in neither the environment nor the file reads as empty, not as an error.
    EXPECT_EQ(hostschema::ReadSetting(hostschema::kPassword), "");
}

TEST_F(SettingsTest, FileIsReadableByItsOwnerOnly) {
    hostschema::WriteSettingsFile(file_, {"KELVO_PASSWORD=x"});
    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    // Only the permission bits are compared: 0600 is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Also an existing file that others could read, and under a umask that
// keeps nothing back; the process's umask stays as it was.
TEST_F(SettingsTest, FileIsMadeOwnerOnlyWithoutTouchingTheUmask) {
    { std::ofstream(file_) << "old"; }
    ::chmod(file_.c_str(), 0666);
    // umask(0) returns the old mask, and swapping it back after the write gives the mask seen
    // during the call, which shows the write left it at zero.
    const mode_t before = ::umask(0);
    hostschema::WriteSettingsFile(file_, {"KELVO_PASSWORD=x"});
    const mode_t during = ::umask(before);
    EXPECT_EQ(during, 0u);
    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(hostschema::ReadSetting(hostschema::kPassword), "x");
}

// SetUp names a file that has not been written, so reading any setting throws instead of falling
// back to empty.
TEST_F(SettingsTest, NamedFileThatCannotBeReadRaises) {
    EXPECT_THROW(hostschema::ReadSetting(hostschema::kPassword), rtl::Exception);
}

}  // namespace
