// A real server for the layer's tests: a fresh folder with every schema
// attached, one table of ICMS groups in KELVO_VEN, and the database
// "Data_Base" attached to the connection.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TempFolder.h"

namespace dbtest {

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens another connection to the same folder (to see what is stored).
    std::unique_ptr<db::Connection> OpenSecond() const;
    // One value read on a second connection, as text ("NULL" for Null).
    std::string Stored(const std::string& engineSql) const;

    // Opens the connection with this VFS (nullptr: the default); call before SetUp's work.
    virtual const char* Vfs() const { return nullptr; }

    std::unique_ptr<testsupport::TempFolder> temp_;
    std::string folder_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::TDatabase> database_;
};

}  // namespace dbtest
