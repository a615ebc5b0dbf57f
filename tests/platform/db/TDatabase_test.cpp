// Databases: the session's names, handles attached without owning them, and
// connecting by itself through the factory, the only case that runs AfterConnect.
#include "platform/db/TDatabase.h"

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/EDBEngineError.h"
#include "platform/db/TQuery.h"
#include "tests/support/DbServerFixture.h"

namespace {

using dbtest::ServerFixture;

class DatabaseTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        db::SetConnectionFactory([this](const rtl::TStringList& params) {
            ++factoryCalls_;
            lastUser_ = params.Values("USER NAME");
            return db::Connection::Open(folder_, lastUser_);
        });
    }
    void TearDown() override {
        db::SetConnectionFactory(nullptr);
        ServerFixture::TearDown();
    }
    int factoryCalls_ = 0;
    std::string lastUser_;
};

TEST_F(DatabaseTest, NamesMatchWithoutCase) {
    EXPECT_EQ(db::Session().FindDatabase("data_base"), database_.get());
    EXPECT_EQ(db::Session().FindDatabase("nada"), nullptr);
    {
        db::TDatabase temporary;
        temporary.SetDatabaseName("Outra");
        EXPECT_EQ(db::Session().FindDatabase("OUTRA"), &temporary);
    }
    EXPECT_EQ(db::Session().FindDatabase("OUTRA"), nullptr);
}

TEST_F(DatabaseTest, AttachingRunsNoAfterConnectAndNeverOwnsTheHandle) {
    int afterConnect = 0;
    database_->AfterConnect = [&](db::TDatabase*) { ++afterConnect; };
    database_->DetachHandle();
    database_->AttachHandle(connection_.get());
    EXPECT_TRUE(database_->Connected());
    EXPECT_TRUE(database_->HandleAttached());
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("select count(*) from kelvo_ven.grupo_icms");
    q.Open();
    EXPECT_EQ(database_->DataSetCount(), 1);
    database_->DetachHandle();  // closes the data sets, keeps the host's connection
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(database_->Connected());
    database_.reset();
    connection_->ExecuteScript("select 1");  // still open and usable by the host
    EXPECT_EQ(afterConnect, 0);
    EXPECT_EQ(factoryCalls_, 0);
}

TEST_F(DatabaseTest, ConnectingByItselfUsesTheFactoryThenAfterConnect) {
    database_->DetachHandle();
    database_->Params().SetText("SERVER NAME=kelvo\nUSER NAME=maria\nPASSWORD=x");
    std::vector<std::string> steps;
    database_->AfterConnect = [&](db::TDatabase* sender) {
        steps.push_back("after connect as " + sender->Handle()->UserName());
    };
    db::TQuery q;
    q.SetDatabaseName("data_base");
    q.SQL().SetText("select user \"USER\" from dual");
    q.Open();  // the query connects its database
    EXPECT_EQ(q.FieldByName("USER")->AsString(), "MARIA");
    EXPECT_EQ(steps, (std::vector<std::string>{"after connect as MARIA"}));
    EXPECT_EQ(lastUser_, "maria");
    q.Close();
    q.Open();  // already connected: no second connection
    EXPECT_EQ(factoryCalls_, 1);
    database_->Close();
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(database_->Connected());
}

TEST_F(DatabaseTest, FailingAfterConnectLeavesItDisconnected) {
    database_->DetachHandle();
    database_->AfterConnect = [](db::TDatabase*) { throw db::EServerError(1979, "missing or invalid password"); };
    EXPECT_THROW(database_->Open(), db::EServerError);
    EXPECT_FALSE(database_->Connected());
}

TEST_F(DatabaseTest, WithoutFactoryConnectingFailsClearly) {
    db::SetConnectionFactory(nullptr);
    database_->DetachHandle();
    database_->Params().SetText("SERVER NAME=kelvo");
    try {
        database_->Open();
        FAIL() << "connected";
    } catch (const db::EDatabaseUsage& e) {
        EXPECT_NE(std::string(e.what()).find("no connection factory"), std::string::npos);
    }
}

TEST_F(DatabaseTest, TransactionsGoToTheConnection) {
    EXPECT_FALSE(database_->InTransaction());
    database_->StartTransaction();
    EXPECT_TRUE(connection_->InTransaction());
    EXPECT_THROW(database_->StartTransaction(), db::EDatabaseUsage);
    database_->Commit();
    EXPECT_FALSE(database_->InTransaction());
    database_->DetachHandle();
    EXPECT_THROW(database_->StartTransaction(), db::EDatabaseUsage);
}

}  // namespace

namespace {

// The host frees the connection it attached: the database forgets it, the
// rows read stay, and nothing runs or connects by itself until the host
// attaches a connection again. A database freed first is not told of the
// connection's end.
TEST_F(DatabaseTest, AConnectionTheHostFreesIsForgottenAndNeverReplacedByItself) {
    db::TQuery rows;
    rows.SetDatabaseName("Data_Base");
    rows.SQL().SetText("select codigo from kelvo_ven.grupo_icms order by 1");
    rows.Open();
    const int all = rows.RecordCount();
    rows.Close();
    database_->StartTransaction();  // now the query reads from its statement as it goes
    rows.Open();
    connection_.reset();
    EXPECT_FALSE(database_->Connected());
    EXPECT_TRUE(database_->ConnectionLost());
    EXPECT_TRUE(rows.Active());
    EXPECT_EQ(rows.RecordCount(), all);

    db::TQuery other;
    other.SetDatabaseName("Data_Base");
    other.SQL().SetText("select 1 from dual");
    EXPECT_THROW(other.Open(), db::EConnectionClosed);
    EXPECT_THROW(database_->StartTransaction(), db::EConnectionClosed);
    EXPECT_THROW(database_->Open(), db::EConnectionClosed);
    EXPECT_EQ(factoryCalls_, 0);

    connection_ = db::Connection::Open(folder_, "scott", Vfs());
    database_->AttachHandle(connection_.get());
    EXPECT_FALSE(database_->ConnectionLost());
    EXPECT_NO_THROW(other.Open());
    database_.reset();
    connection_.reset();
}

// A handle whose connection is gone is refused before anything changes:
// the database stays on the connection it had, its data sets open.
TEST_F(DatabaseTest, AFreedHandleIsRefused) {
    db::TQuery rows;
    rows.SetDatabaseName("Data_Base");
    rows.SQL().SetText("select codigo from kelvo_ven.grupo_icms");
    rows.Open();
    auto freed = OpenSecond();
    db::Connection* const address = freed.get();
    freed.reset();
    EXPECT_THROW(database_->AttachHandle(address), db::EConnectionNotOpen);
    EXPECT_EQ(database_->Handle(), connection_.get());
    EXPECT_TRUE(rows.Active());
    EXPECT_NO_THROW(database_->AttachHandle(connection_.get()));
}

}  // namespace
