// Rows read as the data set reaches them (inside a transaction): what stays
// the same whatever comes between the Open and the reading of the last row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/EDBEngineError.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "tests/support/DbServerFixture.h"

namespace {

using dbtest::ServerFixture;

constexpr const char* kGroups = "select codigo, descricao from kelvo_ven.grupo_icms order by codigo";

class LazyFetchTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        q_.SetDatabaseName("DATA_BASE");
        q_.SQL().SetText(kGroups);
        database_->StartTransaction();
    }
    // Still reading: the statement runs and the connection knows the query.
    bool PartlyRead() const { return connection_->HasReaders(); }
    // Every record from the first, as "code:description".
    static std::vector<std::string> All(db::TQuery& q) {
        std::vector<std::string> seen;
        for (q.First(); !q.Eof(); q.Next())
            seen.push_back(q.Fields(0)->AsString() + ":" + q.Fields(1)->AsString());
        return seen;
    }
    void Exec(const std::string& sql) {
        db::TQuery other;
        other.SetDatabaseName("DATA_BASE");
        other.SQL().SetText(sql);
        other.ExecSQL();
    }
    const std::vector<std::string> kAsRead{"1:Normal", "2:Reduzido", "3:Isento"};
    db::TQuery q_;
};

TEST_F(LazyFetchTest, OpenReadsTheFirstRowAndNextReadsOn) {
    q_.Open();
    EXPECT_TRUE(PartlyRead());
    EXPECT_TRUE(q_.Bof());
    EXPECT_FALSE(q_.Eof());
    EXPECT_EQ(q_.Fields(0)->AsInteger(), 1);
    q_.Next();
    q_.Next();
    EXPECT_EQ(q_.Fields(0)->AsInteger(), 3);
    EXPECT_FALSE(q_.Eof());  // the statement has not said it is done yet
    q_.Next();
    EXPECT_TRUE(q_.Eof());
    EXPECT_EQ(q_.Fields(0)->AsInteger(), 3);
    EXPECT_FALSE(PartlyRead());
}

// The statement reads a text parameter where the parameter keeps it: one set
// anew while the rows are still being read leaves the rows to come as the
// Open bound them.
TEST_F(LazyFetchTest, AParameterSetAnewWhilePartlyReadLeavesTheRowsToCome) {
    q_.SQL().SetText("select codigo, :p || descricao from kelvo_ven.grupo_icms order by codigo");
    q_.ParamByName("p").SetAsString(std::string(100000, 'x') + "antes ");
    q_.Open();
    ASSERT_TRUE(PartlyRead());
    q_.ParamByName("p").SetAsString("depois ");
    std::vector<std::string> tails;
    for (q_.First(); !q_.Eof(); q_.Next()) {
        const std::string text = q_.Fields(1)->AsString();
        tails.push_back(text.substr(text.find(' ') - 5));
    }
    EXPECT_EQ(tails, (std::vector<std::string>{"antes Normal", "antes Reduzido", "antes Isento"}));
    q_.Close();
    q_.Open();
    EXPECT_EQ(q_.Fields(1)->AsString(), "depois Normal");
}

TEST_F(LazyFetchTest, GoingBackAfterAPartialReadAndBookmarks) {
    q_.Open();
    q_.Next();
    const db::TBookmark second = q_.GetBookmark();
    q_.Prior();
    EXPECT_EQ(q_.Fields(0)->AsInteger(), 1);
    q_.Prior();
    EXPECT_TRUE(q_.Bof());
    q_.GotoBookmark(second);
    EXPECT_EQ(q_.Fields(1)->AsString(), "Reduzido");
    EXPECT_TRUE(PartlyRead());
    EXPECT_EQ(All(q_), kAsRead);
}

TEST_F(LazyFetchTest, CountLastLocateAndAppendReachFurtherRows) {
    struct Case {
        const char* name;
        std::function<void(db::TQuery&)> action;
        int recNo;
        bool allRead;  // a found row stops the reading there
    } cases[] = {
        {"RecordCount", [](db::TQuery& q) { EXPECT_EQ(q.RecordCount(), 3); }, 1, true},
        {"Last", [](db::TQuery& q) { q.Last(); }, 3, true},
        {"Locate", [](db::TQuery& q) { EXPECT_TRUE(q.Locate("descricao", rtl::Variant("Reduzido"))); }, 2, false},
        {"failed Locate", [](db::TQuery& q) { EXPECT_FALSE(q.Locate("codigo", rtl::Variant(7))); }, 1, true},
    };
    for (const Case& c : cases) {
        q_.Close();
        q_.Open();
        c.action(q_);
        EXPECT_EQ(PartlyRead(), !c.allRead) << c.name;
        EXPECT_EQ(q_.RecNo(), c.recNo) << c.name;
        EXPECT_EQ(All(q_), kAsRead) << c.name;
    }
}

TEST_F(LazyFetchTest, AppendGoesAfterTheRowsStillToCome) {
    db::TUpdateSQL update;
    q_.SetCachedUpdates(true);
    q_.SetUpdateObject(&update);
    q_.Open();
    q_.Append();
    q_.Fields(0)->SetValue(9);
    q_.Fields(1)->SetValue("Novo");
    q_.Post();
    EXPECT_EQ(q_.RecNo(), 4);
    EXPECT_EQ(All(q_), (std::vector<std::string>{"1:Normal", "2:Reduzido", "3:Isento", "9:Novo"}));
}

// Whatever disturbs a running statement on the same connection first lets
// the query read the rest, so it shows the rows as they were at Open.
TEST_F(LazyFetchTest, WritesAndTransactionsWhilePartlyReadLeaveTheResultWhole) {
    struct Case {
        const char* name;
        std::function<void()> action;
    } cases[] = {
        {"update", [&] { Exec("update kelvo_ven.grupo_icms set descricao = 'Mudado' where codigo = 3"); }},
        {"insert", [&] { Exec("insert into kelvo_ven.grupo_icms (codigo, descricao) values (0, 'Antes')"); }},
        {"delete", [&] { Exec("delete from kelvo_ven.grupo_icms where codigo = 2"); }},
        {"schema change", [&] { connection_->ExecuteScript("ALTER TABLE KELVO_VEN.GRUPO_ICMS ADD COLUMN NOVA TEXT"); }},
        {"commit", [&] { database_->Commit(); }},
        {"delete and rollback",
         [&] {
             Exec("delete from kelvo_ven.grupo_icms where codigo = 3");
             database_->Rollback();
         }},
    };
    for (const Case& c : cases) {
        TearDown();  // a fresh server for every case
        SetUp();
        q_.Open();
        ASSERT_TRUE(PartlyRead()) << c.name;
        c.action();
        EXPECT_FALSE(PartlyRead()) << c.name;
        EXPECT_EQ(q_.RecNo(), 1) << c.name;
        EXPECT_EQ(All(q_), kAsRead) << c.name;
        q_.Close();
    }
}

// A query whose row 500 does not convert is still reading when an unrelated
// write and the commit come: its failure is its own. The write and the commit
// go on, and the query, ended with the rows it read, raises the error at its
// next read, once.
TEST_F(LazyFetchTest, AReadThatFailsForAnotherStatementKeepsItsErrorToItself) {
    connection_->ExecuteScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO KELVO.LOG (TEXTO) SELECT CASE i WHEN 500 THEN 'quinhentos' ELSE i END FROM n");
    db::TQuery numbers;
    numbers.SetDatabaseName("DATA_BASE");
    numbers.SQL().SetText("select to_number(texto) numero from kelvo.log");
    numbers.Open();
    ASSERT_TRUE(PartlyRead());
    EXPECT_NO_THROW(Exec("update kelvo_ven.grupo_icms set descricao = 'Mudado' where codigo = 3"));
    EXPECT_NO_THROW(database_->Commit());
    EXPECT_FALSE(database_->InTransaction());
    EXPECT_EQ(Stored("SELECT DESCRICAO FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO = 3"), "Mudado");
    EXPECT_FALSE(PartlyRead());
    try {
        numbers.Last();
        ADD_FAILURE() << "the failed read was not reported";
    } catch (const db::EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), 1722) << e.what();
    }
    EXPECT_EQ(numbers.RecordCount(), 499);
    numbers.Last();
    EXPECT_EQ(numbers.Fields(0)->AsInteger(), 499);
}

TEST_F(LazyFetchTest, RowsOfAnOpenTransactionStayAfterItsRollback) {
    Exec("insert into kelvo_ven.grupo_icms (codigo, descricao) values (4, 'Provisorio')");
    q_.Open();
    database_->Rollback();
    EXPECT_EQ(All(q_), (std::vector<std::string>{"1:Normal", "2:Reduzido", "3:Isento", "4:Provisorio"}));
}

TEST_F(LazyFetchTest, DeleteThroughTheUpdateObjectWhilePartlyRead) {
    db::TUpdateSQL update;
    update.SQL(db::TUpdateKind::Delete).SetText("delete from kelvo_ven.grupo_icms where codigo = :old_codigo");
    q_.SetUpdateObject(&update);
    q_.Open();
    q_.Delete();
    EXPECT_EQ(All(q_), (std::vector<std::string>{"2:Reduzido", "3:Isento"}));
    database_->Commit();
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.GRUPO_ICMS"), "2");
}

// The delete finishes the reading first, and the row after the deleted one
// does not convert: the delete is done, its error comes at the search for
// the next record, and the data set is left on the record before, or on
// none, never on the row just deleted.
TEST_F(LazyFetchTest, ADeleteWhoseNextRowFailsLeavesTheRecordBefore) {
    db::TUpdateSQL update;
    update.SQL(db::TUpdateKind::Delete).SetText("delete from kelvo.log where texto = :old_texto");
    const struct {
        const char* texts;   // the rows of the log, the last one no number
        int deleted;         // the first or the second row
        const char* leftOn;  // "" for none
        const char* stored;
    } rows[] = {{"('1'), ('dois')", 1, "", "dois"}, {"('1'), ('2'), ('tres')", 2, "1", "1,tres"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.texts);
        connection_->ExecuteScript(std::string("DELETE FROM KELVO.LOG; INSERT INTO KELVO.LOG (TEXTO) VALUES ") +
                                   r.texts);
        db::TQuery numbers;
        numbers.SetDatabaseName("DATA_BASE");
        numbers.SetUpdateObject(&update);
        numbers.SQL().SetText("select texto, to_number(texto) numero from kelvo.log");
        numbers.Open();
        if (r.deleted == 2) numbers.Next();
        ASSERT_TRUE(PartlyRead());
        EXPECT_THROW(numbers.Delete(), db::EDBEngineError);
        db::TField* numero = numbers.FieldByName("numero");
        EXPECT_EQ(numero->AsString(), r.leftOn);
        EXPECT_EQ(numero->Value().AsString(), r.leftOn);
        EXPECT_EQ(numbers.Eof(), *r.leftOn == '\0');
        EXPECT_EQ(numbers.RecordCount(), r.deleted - 1);
        numbers.Close();
        database_->Commit();
        EXPECT_EQ(Stored("SELECT group_concat(TEXTO) FROM (SELECT TEXTO FROM KELVO.LOG ORDER BY TEXTO)"), r.stored);
        database_->StartTransaction();
    }
}

TEST_F(LazyFetchTest, CloseMidwayLetsTheStatementGoAndTheSameTextRunsAgain) {
    q_.Open();
    q_.Close();
    EXPECT_FALSE(PartlyRead());
    q_.Open();
    EXPECT_EQ(All(q_), kAsRead);
}

TEST_F(LazyFetchTest, TwoOpensOfOneTextEachReadTheirOwnRows) {
    db::TQuery second;
    second.SetDatabaseName("DATA_BASE");
    second.SQL().SetText(kGroups);
    q_.Open();
    second.Open();
    q_.Next();
    EXPECT_EQ(All(second), kAsRead);
    EXPECT_EQ(q_.Fields(0)->AsInteger(), 2);
    EXPECT_EQ(All(q_), kAsRead);
}

// A running statement outside a transaction would hold the read lock and keep
// other connections from committing while the query stays open.
TEST_F(LazyFetchTest, OutsideATransactionOpenReadsEverythingAndOthersCommit) {
    database_->Rollback();
    q_.Open();
    EXPECT_FALSE(PartlyRead());
    auto other = OpenSecond();
    EXPECT_NO_THROW(other->ExecuteScript("INSERT INTO KELVO_VEN.GRUPO_ICMS (CODIGO, DESCRICAO) VALUES (7, 'Outra')"));
    EXPECT_EQ(All(q_), kAsRead);
}

TEST_F(LazyFetchTest, ReadOnlyScopeReadsEverythingAtOpen) {
    q_.SetStatementReadOnly(true);
    q_.Open();
    EXPECT_FALSE(PartlyRead());
    EXPECT_EQ(All(q_), kAsRead);
}

TEST_F(LazyFetchTest, ClosingTheConnectionFirstLeavesTheQueryWhole) {
    auto connection = db::Connection::Open(folder_, "scott");
    db::TDatabase database;
    database.SetDatabaseName("Lazy_Base");
    database.AttachHandle(connection.get());
    connection->Begin();
    db::TQuery q;
    q.SetDatabaseName("lazy_base");
    q.SQL().SetText(kGroups);
    q.Open();
    EXPECT_TRUE(connection->HasReaders());
    connection.reset();  // the host closes its handle with the query still open
    EXPECT_EQ(All(q), kAsRead);
    q.Close();
}

}  // namespace
