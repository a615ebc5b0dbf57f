// Cached updates and the save protocol: a save that fails part-way (a
// statement error, a full database, a write error) leaves the tables exactly
// as they were and the change still pending, so it can be retried.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <sstream>

#include "platform/db/CommitToken.h"
#include "platform/db/Connection.h"
#include "platform/db/EDBEngineError.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/db/Transaction.h"
#include "tests/platform/db/FaultyVfs.h"
#include "tests/support/DbServerFixture.h"

namespace {

using dbtest::FaultyVfs;
using dbtest::ServerFixture;

class CachedUpdatesTest : public ServerFixture {
protected:
    void SetUp() override {
        FaultyVfs::Install();
        ServerFixture::SetUp();
        upd_.InsertSQL().SetText(
            "insert into kelvo_ven.grupo_icms (codigo, descricao, aliquota) values (:codigo, :descricao, :aliquota)");
        upd_.ModifySQL().SetText(
            "update kelvo_ven.grupo_icms set codigo = :codigo, descricao = :descricao, aliquota = :aliquota "
            "where codigo = :OLD_codigo");
        upd_.DeleteSQL().SetText("delete kelvo_ven.grupo_icms where codigo = :OLD_CODIGO");
        q_.SetDatabaseName("Data_Base");
        q_.SetCachedUpdates(true);
        q_.SetUpdateObject(&upd_);
        q_.SQL().SetText("select codigo, descricao, aliquota from kelvo_ven.grupo_icms order by codigo");
        q_.Open();
    }
    void TearDown() override {
        FaultyVfs::Heal();
        q_.Close();
        ServerFixture::TearDown();
    }
    const char* Vfs() const override { return FaultyVfs::kName; }

    // The edit windows' save: transaction, apply, commit, then clear the log;
    // on failure roll back and keep the cache.
    void Save() {
        db::Transaction t(*database_);
        q_.ApplyUpdates();
        t.Commit();
        q_.CommitUpdates();
    }
    std::string Table() const {
        return Stored("select group_concat(codigo || '=' || descricao || '/' || ifnull(aliquota, '-'), ' ') "
                      "from (select * from kelvo_ven.grupo_icms order by codigo)");
    }
    // Three pending changes: rename 1, delete 3, insert 4.
    void ThreeChanges() {
        q_.First();
        q_.Edit();
        q_.FieldByName("descricao")->SetValue("Normal 2");
        q_.Post();
        ASSERT_TRUE(q_.Locate("codigo", rtl::Variant(3)));
        q_.Delete();
        q_.Append();
        q_.FieldByName("codigo")->SetValue(4);
        q_.FieldByName("descricao")->SetValue("Novo");
        q_.Post();
    }

    // Makes the pending changes' save end in ECommitUnconfirmed: the disk
    // goes away at the commit point, after the rows are stored, or (`stored`
    // false) at a write before it, with nothing stored. The disk is back
    // afterwards.
    void UnconfirmedSave(bool stored) {
        const std::string before = Table();
        bool unconfirmed = false;
        for (int allowed = 0; allowed < 40 && !unconfirmed; ++allowed) {
            if (stored) FaultyVfs::FailFolderSync();
            else FaultyVfs::FailWritesAfter(allowed);
            FaultyVfs::KeepFailing();
            try {
                Save();
                FaultyVfs::Heal();
                FAIL() << "the save passed";
            } catch (const db::ECommitUnconfirmed&) {
                unconfirmed = true;
            } catch (const db::EDBEngineError&) {
                // Refused plainly, nothing stored: the disk goes away one write later.
            }
            FaultyVfs::Heal();
            ASSERT_FALSE(stored && !unconfirmed) << "the save at the commit point failed plainly";
        }
        ASSERT_TRUE(unconfirmed);
        ASSERT_TRUE(q_.UpdatesPending());
        ASSERT_EQ(Table() == before, !stored) << Table();
    }
    static void Rename(db::TQuery& q, int codigo, const char* descricao) {
        ASSERT_TRUE(q.Locate("codigo", rtl::Variant(codigo)));
        q.Edit();
        q.FieldByName("descricao")->SetValue(descricao);
        q.Post();
    }
    // The rows as a fresh read of the query shows them.
    std::string Shown() {
        q_.Close();
        q_.Open();
        std::ostringstream shown;
        for (q_.First(); !q_.Eof(); q_.Next()) {
            if (q_.RecNo() > 1) shown << ' ';
            shown << q_.FieldByName("codigo")->AsString() << '=' << q_.FieldByName("descricao")->AsString() << '/';
            if (q_.FieldByName("aliquota")->IsNull()) shown << '-';
            else shown << q_.FieldByName("aliquota")->AsFloat();
        }
        return shown.str();
    }

    static constexpr const char* kBefore = "1=Normal/18 2=Reduzido/12.5 3=Isento/0";
    static constexpr const char* kAfter = "1=Normal 2/18 2=Reduzido/12.5 4=Novo/-";
    db::TUpdateSQL upd_;
    db::TQuery q_;
};

TEST_F(CachedUpdatesTest, PostOnlyChangesTheCache) {
    ThreeChanges();
    EXPECT_TRUE(q_.UpdatesPending());
    EXPECT_EQ(Table(), kBefore);
    EXPECT_EQ(q_.RecordCount(), 3);
    Save();
    EXPECT_FALSE(q_.UpdatesPending());
    EXPECT_EQ(Table(), kAfter);
}

TEST_F(CachedUpdatesTest, ApplyInsideTransactionIsUndoneByRollbackAndKeptPending) {
    ThreeChanges();
    database_->StartTransaction();
    q_.ApplyUpdates();
    database_->Rollback();
    EXPECT_EQ(Table(), kBefore);
    EXPECT_TRUE(q_.UpdatesPending());  // still there to be saved again
    Save();
    EXPECT_EQ(Table(), kAfter);
}

TEST_F(CachedUpdatesTest, StatementErrorLeavesTablesAndCache) {
    ThreeChanges();
    ASSERT_TRUE(q_.Locate("codigo", rtl::Variant(2)));
    q_.Edit();
    q_.FieldByName("descricao")->Clear();  // NOT NULL column: the modify fails after the delete ran
    q_.Post();
    EXPECT_THROW(Save(), db::EDBEngineError);
    EXPECT_FALSE(database_->InTransaction());
    EXPECT_EQ(Table(), kBefore);
    EXPECT_TRUE(q_.UpdatesPending());
    EXPECT_EQ(q_.FieldByName("descricao")->OldValue(), rtl::Variant("Reduzido"));
    // Mend the row and save again.
    q_.Edit();
    q_.FieldByName("descricao")->SetValue("Reduzido");
    Save();
    EXPECT_EQ(Table(), kAfter);
}

TEST_F(CachedUpdatesTest, FullDatabaseLeavesTablesAndCache) {
    const std::string pages = Stored("pragma KELVO_VEN.page_count");
    connection_->ExecuteScript("pragma KELVO_VEN.max_page_count = " + pages);
    ThreeChanges();
    q_.Edit();
    q_.FieldByName("descricao")->SetValue(std::string(20000, 'x'));  // needs new pages
    q_.Post();
    try {
        Save();
        FAIL() << "the save passed";
    } catch (const db::EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode() & 0xff, SQLITE_FULL);
    }
    EXPECT_EQ(Table(), kBefore);
    EXPECT_TRUE(q_.UpdatesPending());
    connection_->ExecuteScript("pragma KELVO_VEN.max_page_count = 100000");
    Save();
    EXPECT_EQ(Stored("select length(descricao) from kelvo_ven.grupo_icms where codigo = 4"), "20000");
}

TEST_F(CachedUpdatesTest, WriteErrorAtAnyPointLeavesTablesAndCache) {
    ThreeChanges();
    // Fail the first, second, ... write of the commit: journal, then the
    // database file itself, until a save gets through untouched.
    bool saved = false;
    for (int allowed = 0; allowed < 40 && !saved; ++allowed) {
        FaultyVfs::FailWritesAfter(allowed);
        try {
            Save();
            saved = !FaultyVfs::Failed();
            ASSERT_TRUE(saved) << "a refused write went unreported after " << allowed << " writes";
        } catch (const db::EDBEngineError& e) {
            FaultyVfs::Heal();
            EXPECT_TRUE(FaultyVfs::Failed()) << e.what();
            EXPECT_EQ(Table(), kBefore) << "after " << allowed << " writes";
            EXPECT_TRUE(q_.UpdatesPending());
        }
        FaultyVfs::Heal();
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(Table(), kAfter);
}

// The folder sync after the commit point fails: the rows are stored, so the
// save reports no failure and the change is no longer pending (a retry would
// fail on the unique key).
TEST_F(CachedUpdatesTest, AFailureAfterTheCommitPointIsASave) {
    ThreeChanges();
    FaultyVfs::FailFolderSync();
    EXPECT_NO_THROW(Save());
    EXPECT_TRUE(FaultyVfs::Failed()) << "the fault was never reached";
    EXPECT_FALSE(database_->InTransaction());
    EXPECT_EQ(Table(), kAfter);
    EXPECT_FALSE(q_.UpdatesPending());
    // An anonymous block run on its own commits alike.
    FaultyVfs::FailFolderSync();
    db::TQuery block;
    block.SetDatabaseName("Data_Base");
    block.SQL().SetText("BEGIN insert into kelvo_ven.grupo_icms (codigo, descricao, aliquota) values (5, 'a', 1); "
                        "insert into kelvo.log (texto) values ('b'); END;");
    EXPECT_NO_THROW(block.ExecSQL());
    EXPECT_TRUE(FaultyVfs::Failed());
    EXPECT_EQ(Stored("select count(*) from kelvo_ven.grupo_icms where codigo = 5"), "1");
}

// The disk goes away at the commit point and stays away: the folder sync
// fails after the journal is gone, and so does every later access, the
// read-back of the commit token too. The save says it cannot tell and keeps
// the change pending, although the tables hold the new rows; the retry, once
// the disk is back, finds the stored token and only clears the pending
// change (inserting again would fail on the unique key).
TEST_F(CachedUpdatesTest, ASaveThatCannotBeConfirmedIsRetriedSafely) {
    ThreeChanges();
    FaultyVfs::FailFolderSync();
    FaultyVfs::KeepFailing();
    try {
        Save();
        ADD_FAILURE() << "the save passed";
    } catch (const db::ECommitUnconfirmed& e) {
        EXPECT_EQ(std::string(e.what()).rfind("não foi possível confirmar a gravação: ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(FaultyVfs::Failed());
    FaultyVfs::Heal();
    EXPECT_FALSE(database_->InTransaction());
    EXPECT_TRUE(q_.UpdatesPending());
    EXPECT_EQ(Table(), kAfter);
    EXPECT_NO_THROW(Save());
    EXPECT_FALSE(q_.UpdatesPending());
    EXPECT_EQ(Table(), kAfter);
}

// The disk goes away at the first, second, ... write of the commit: every
// save either fails plainly with nothing stored, or says it cannot tell;
// either way the retry, once the disk is back, leaves the change stored once.
// Among them are commits that cannot tell and stored nothing: their retry
// makes the save.
TEST_F(CachedUpdatesTest, ASaveCutAtAnyWriteOfItsCommitIsRetriedSafely) {
    int unconfirmedNotStored = 0;
    bool saved = false;
    for (int allowed = 0; allowed < 40 && !saved; ++allowed) {
        SCOPED_TRACE("after " + std::to_string(allowed) + " writes");
        TearDown();  // a fresh server for every point
        SetUp();
        ThreeChanges();
        bool unconfirmed = false;
        try {
            db::Transaction t(*database_);
            q_.ApplyUpdates();
            FaultyVfs::FailWritesAfter(allowed);
            FaultyVfs::KeepFailing();
            t.Commit();
            q_.CommitUpdates();
            saved = !FaultyVfs::Failed();
            ASSERT_TRUE(saved) << "a refused write went unreported";
        } catch (const db::ECommitUnconfirmed&) {
            unconfirmed = true;
        } catch (const db::EDBEngineError& e) {
            EXPECT_TRUE(FaultyVfs::Failed()) << e.what();
        }
        FaultyVfs::Heal();
        if (saved) break;
        EXPECT_TRUE(q_.UpdatesPending());
        const std::string table = Table();
        if (!unconfirmed) EXPECT_EQ(table, kBefore);
        else if (table == kBefore) ++unconfirmedNotStored;
        else EXPECT_EQ(table, kAfter);
        EXPECT_NO_THROW(Save());
        EXPECT_FALSE(q_.UpdatesPending());
        EXPECT_EQ(Table(), kAfter);
    }
    EXPECT_TRUE(saved);
    EXPECT_GT(unconfirmedNotStored, 0);
}

// A second save on the same connection before the retry changes the
// connection's commit token: the retry still tells its own save apart.
TEST_F(CachedUpdatesTest, AnUnconfirmedSaveIsToldApartAfterAnotherSave) {
    ThreeChanges();
    FaultyVfs::FailFolderSync();
    FaultyVfs::KeepFailing();
    EXPECT_THROW(Save(), db::ECommitUnconfirmed);
    FaultyVfs::Heal();
    db::TQuery block;
    block.SetDatabaseName("Data_Base");
    block.SQL().SetText("insert into kelvo.log (texto) values ('outra gravação')");
    {
        db::Transaction t(*database_);
        block.ExecSQL();
        t.Commit();
    }
    EXPECT_NO_THROW(Save());
    EXPECT_FALSE(q_.UpdatesPending());
    EXPECT_EQ(Table(), kAfter);
}

// Changes made between a save that could not be confirmed and its retry. The
// retry sends every change the server does not hold, whether or not the
// unconfirmed commit stored the first ones, and none of these twice (a second
// insert of 4 would fail on the unique key).
TEST_F(CachedUpdatesTest, ChangesMadeAfterAnUnconfirmedSaveAreSavedByTheRetry) {
    struct Row {
        const char* change;
        std::function<void(db::TQuery&)> make;
        const char* expected;
    } rows[] = {
        {"edit another record", [](db::TQuery& q) { Rename(q, 2, "Reduzido 2"); },
         "1=Normal 2/18 2=Reduzido 2/12.5 4=Novo/-"},
        {"edit the record edited before", [](db::TQuery& q) { Rename(q, 1, "Normal 3"); },
         "1=Normal 3/18 2=Reduzido/12.5 4=Novo/-"},
        {"edit the record inserted before", [](db::TQuery& q) { Rename(q, 4, "Novo 2"); },
         "1=Normal 2/18 2=Reduzido/12.5 4=Novo 2/-"},
        {"delete the record inserted before",
         [](db::TQuery& q) {
             ASSERT_TRUE(q.Locate("codigo", rtl::Variant(4)));
             q.Delete();
         },
         "1=Normal 2/18 2=Reduzido/12.5"},
        {"delete the record edited before",
         [](db::TQuery& q) {
             ASSERT_TRUE(q.Locate("codigo", rtl::Variant(1)));
             q.Delete();
         },
         "2=Reduzido/12.5 4=Novo/-"},
        {"insert another record",
         [](db::TQuery& q) {
             q.Append();
             q.FieldByName("codigo")->SetValue(5);
             q.FieldByName("descricao")->SetValue("Mais");
             q.Post();
         },
         "1=Normal 2/18 2=Reduzido/12.5 4=Novo/- 5=Mais/-"},
        {"edit the key of the record inserted before",
         [](db::TQuery& q) {
             ASSERT_TRUE(q.Locate("codigo", rtl::Variant(4)));
             q.Edit();
             q.FieldByName("codigo")->SetValue(6);
             q.Post();
         },
         "1=Normal 2/18 2=Reduzido/12.5 6=Novo/-"},
        {"an edit cancelled",
         [](db::TQuery& q) {
             q.First();
             q.Edit();
             q.FieldByName("descricao")->SetValue("esquecido");
             q.Cancel();
         },
         kAfter},
    };
    for (const Row& row : rows)
        for (bool stored : {true, false}) {
            SCOPED_TRACE(std::string(row.change) + (stored ? ", the first commit stored" : ", nothing stored"));
            TearDown();  // a fresh server for every case
            SetUp();
            ThreeChanges();
            UnconfirmedSave(stored);
            row.make(q_);
            EXPECT_NO_THROW(Save());
            EXPECT_FALSE(q_.UpdatesPending());
            EXPECT_EQ(Table(), row.expected);
            EXPECT_EQ(Shown(), row.expected);
        }
}

// A retry whose own statements fail says so. It keeps pending what the
// server does not hold, as changes from what the server holds (the values
// read from the database are then those the first commit stored), and the
// save made after mending the row stores them.
TEST_F(CachedUpdatesTest, ARetryThatFailsAfterAnUnconfirmedSaveReportsTheFailure) {
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "the first commit stored" : "nothing stored");
        TearDown();
        SetUp();
        ThreeChanges();
        UnconfirmedSave(stored);
        Rename(q_, 1, "Normal 3");
        ASSERT_TRUE(q_.Locate("codigo", rtl::Variant(2)));
        q_.Edit();
        q_.FieldByName("descricao")->Clear();  // NOT NULL column: the retry's modify fails
        q_.Post();
        EXPECT_THROW(Save(), db::EDBEngineError);
        EXPECT_FALSE(database_->InTransaction());
        EXPECT_TRUE(q_.UpdatesPending());
        EXPECT_EQ(Table(), stored ? kAfter : kBefore);
        ASSERT_TRUE(q_.Locate("codigo", rtl::Variant(1)));
        EXPECT_EQ(q_.FieldByName("descricao")->OldValue(), rtl::Variant(stored ? "Normal 2" : "Normal"));
        Rename(q_, 2, "Reduzido 2");
        EXPECT_NO_THROW(Save());
        EXPECT_FALSE(q_.UpdatesPending());
        EXPECT_EQ(Table(), "1=Normal 3/18 2=Reduzido 2/12.5 4=Novo/-");
    }
}

// The count a connection's next transaction gets, read by a transaction
// that ends unused (so it takes that count).
int64_t TakeNextCount(db::Connection& connection) {
    connection.Begin();
    const int64_t count = connection.TransactionToken().count;
    connection.Rollback();
    return count;
}

// A data set whose save could not be confirmed is attached to a second
// connection, one that has counted as far: its own commit of the same count
// was unconfirmed and stored, or confirmed. The retry asks about the save's
// own commit, never the second connection's: it neither takes a save that
// stored nothing for done (the window would show what the server does not
// hold) nor writes a stored one again (the unique key would refuse the insert
// on every retry). The connection that applied may be closed by then.
TEST_F(CachedUpdatesTest, ARetryOnAnotherConnectionSettlesItsOwnSave) {
    for (bool stored : {true, false})
        for (bool secondUnconfirmed : {true, false})
            for (bool firstClosed : {false, true}) {
                SCOPED_TRACE(std::string(stored ? "the save stored" : "the save stored nothing") +
                             (secondUnconfirmed ? ", the other commit unconfirmed" : ", the other commit confirmed") +
                             (firstClosed ? ", the first connection closed" : ""));
                TearDown();
                SetUp();
                ThreeChanges();
                UnconfirmedSave(stored);
                const int64_t count = TakeNextCount(*connection_) - 1;
                auto second = db::Connection::Open(folder_, "scott", FaultyVfs::kName);
                for (int64_t n = 1; n < count; ++n) TakeNextCount(*second);
                second->Begin();
                second->ExecuteScript("insert into kelvo.log (texto) values ('outra conexão')");
                if (secondUnconfirmed) {
                    FaultyVfs::FailFolderSync();
                    FaultyVfs::KeepFailing();
                    EXPECT_THROW(second->Commit(), db::ECommitUnconfirmed);
                    FaultyVfs::Heal();
                } else {
                    second->Commit();
                }
                ASSERT_EQ(TakeNextCount(*second), count + 1) << "the counts are not alike";
                database_->AttachHandle(second.get());
                std::unique_ptr<db::Connection> first = std::move(connection_);
                connection_ = std::move(second);
                if (firstClosed) first.reset();
                EXPECT_NO_THROW(Save());
                EXPECT_FALSE(q_.UpdatesPending());
                EXPECT_EQ(Table(), kAfter);
                EXPECT_EQ(Shown(), kAfter);
            }
}

// The connection that applied committed again before the retry, so only it
// knows whether the save was stored: while it is open the retry on another
// connection asks it; once it is closed nobody can tell, and the retry says
// so every time, writing nothing, until the changes are cancelled.
TEST_F(CachedUpdatesTest, ARetryOnAnotherConnectionThatCannotTellSaysSo) {
    for (bool firstClosed : {false, true}) {
        SCOPED_TRACE(firstClosed ? "the first connection closed" : "the first connection open");
        TearDown();
        SetUp();
        ThreeChanges();
        UnconfirmedSave(true);
        connection_->Begin();
        connection_->ExecuteScript("insert into kelvo.log (texto) values ('depois')");
        connection_->Commit();
        auto second = db::Connection::Open(folder_, "scott");
        database_->AttachHandle(second.get());
        std::unique_ptr<db::Connection> first = std::move(connection_);
        connection_ = std::move(second);
        if (!firstClosed) {
            EXPECT_NO_THROW(Save());
            EXPECT_FALSE(q_.UpdatesPending());
            EXPECT_EQ(Table(), kAfter);
            continue;
        }
        first.reset();
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                Save();
                ADD_FAILURE() << "the retry passed";
            } catch (const db::ECommitUnconfirmed& e) {
                EXPECT_EQ(std::string(e.what()),
                          "não foi possível confirmar a gravação: a gravação anterior foi feita em outra conexão, "
                          "já fechada, e não há como saber se foi guardada");
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_FALSE(database_->InTransaction());
            EXPECT_TRUE(q_.UpdatesPending());
            EXPECT_EQ(Table(), kAfter);
        }
        q_.CancelUpdates();
        EXPECT_FALSE(q_.UpdatesPending());
        EXPECT_EQ(Shown(), kAfter);
    }
}

TEST_F(CachedUpdatesTest, CancelUpdatesPutsBackWhatWasRead) {
    ThreeChanges();
    q_.CancelUpdates();
    EXPECT_FALSE(q_.UpdatesPending());
    std::string seen;
    for (q_.First(); !q_.Eof(); q_.Next()) seen += q_.FieldByName("descricao")->AsString() + ";";
    EXPECT_EQ(seen, "Normal;Reduzido;Isento;");
}

TEST_F(CachedUpdatesTest, EmptyStatementsKeepChangesLocal) {
    db::TUpdateSQL empty;
    q_.SetUpdateObject(&empty);
    ThreeChanges();
    Save();
    EXPECT_EQ(Table(), kBefore);
}

TEST_F(CachedUpdatesTest, UpdateOfAVanishedRowFails) {
    q_.First();
    q_.Edit();
    q_.FieldByName("descricao")->SetValue("perdido");
    q_.Post();
    connection_->ExecuteScript("delete from kelvo_ven.grupo_icms where codigo = 1");
    EXPECT_THROW(Save(), db::EDBEngineError);
    EXPECT_TRUE(q_.UpdatesPending());
}

TEST_F(CachedUpdatesTest, TransactionScopeRollsBackUnlessCommitted) {
    {
        db::Transaction t(*database_);
        ThreeChanges();
        q_.ApplyUpdates();
    }
    EXPECT_FALSE(database_->InTransaction());
    EXPECT_EQ(Table(), kBefore);
}

}  // namespace
