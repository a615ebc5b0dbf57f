// The row storage and the statement cache: values come back as they went in
// across block boundaries, records keep their order through inserts and
// erasures, and a reused statement behaves as a freshly prepared one.
#include "platform/db/RowStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/EDBEngineError.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/StatementCache.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "tests/support/DbServerFixture.h"

namespace {

TEST(RowStore, TextsOfEverySizeComeBackWhole) {
    db::RowStore store;
    // Sizes around the block (64 KiB) and the large-text limit (16 KiB).
    const std::vector<size_t> sizes = {0, 1, 15, 16, 4000, 16 * 1024, 16 * 1024 + 1, 40000, 65536, 70000, 3};
    // The handles are kept and read only after the last append, so each one must still reach its
    // own row once the store has grown well past it.
    std::vector<db::StoredRow> rows;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Each row gets a text of its own letter ('a' + i) and its index in column 1, so a text
        // cut short, overwritten by a later append or read from another row's place fails below;
        // the last size, 3, stores a short text after the largest ones.
        db::StoredRow row = store.AppendRow(2);
        store.SetText(row, 0, std::string(sizes[i], static_cast<char>('a' + i)));
        row.SetInteger(1, static_cast<int64_t>(i));
        rows.push_back(row);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(rows[i][0].Text(), std::string(sizes[i], static_cast<char>('a' + i))) << "size " << sizes[i];
        EXPECT_EQ(rows[i][1].Integer(), static_cast<int64_t>(i)) << "size " << sizes[i];
    }
}

// A store larger than the pool: once released, the pool keeps no more than
// its limit and the rest goes back to the system; the next store as large
// takes every block back before the system is asked for new ones.
TEST(RowStore, ThePoolKeepsItsLimitAndGivesBlocksBack) {
    using namespace db::rowstore;
    const std::string text(10000, 'x');
    // Enough 10000-byte texts to hold the pool limit plus sixteen large blocks; integer division
    // can drop part of one text, so the texts fall short of that sum by less than 10000 bytes.
    const size_t texts = (kPoolLimitBytes + 16 * kLargeBlockBytes) / text.size();
    // Both stores are filled by this one lambda, so the second needs as many blocks as the first
    // gave up.
    auto fill = [&](db::RowStore& store) {
        for (size_t i = 0; i < texts; ++i) store.SetText(store.AppendRow(1), 0, text);
    };
    {
        db::RowStore store;
        fill(store);
        // Below the limit the pool could keep every block and the trimming checked next would
        // never happen.
        ASSERT_GT(store.BytesHeld(), kPoolLimitBytes);
    }
    // With the store destroyed, its blocks are split between the pool, which may hold at most the
    // limit, and the system; together they must account for at least the limit.
    EXPECT_LE(PooledBytes(), kPoolLimitBytes);
    EXPECT_GE(PooledBytes() + ReleasedBytes(), kPoolLimitBytes);
    // Read after the release; the second store must leave this figure unchanged while it grows to
    // the same size.
    const size_t mapped = MappedBytes();
    {
        db::RowStore store;
        fill(store);
        // One row past the first store's count, written and read back after the refill.
        db::StoredRow last = store.AppendRow(1);
        store.SetText(last, 0, "fim");
        EXPECT_EQ(last[0].Text(), "fim");
        EXPECT_EQ(MappedBytes(), mapped);
    }
    // The second release trims the pool back under the limit as well.
    EXPECT_LE(PooledBytes(), kPoolLimitBytes);
}

TEST(RowStore, EveryVariantTypeRoundTrips) {
    // Index 0 is a default (null) Variant and index 6 an empty text; each value goes in through
    // the store's Assign and comes back through ToVariant, compared by Variant equality.
    db::RowStore store;
    const std::vector<rtl::Variant> values = {rtl::Variant(), rtl::Variant(-7LL), rtl::Variant(2.5), rtl::Variant("texto"),
                                              rtl::Variant(true), rtl::Variant::FromDateTime(45710.25), rtl::Variant("")};
    db::StoredRow row = store.AppendRow(values.size());
    for (size_t i = 0; i < values.size(); ++i) store.Assign(row, i, values[i]);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(row[i].ToVariant(), values[i]) << "value " << i;
}

TEST(RowStore, RowsWiderThanABlockAndManyRowsKeepTheirPlace) {
    db::RowStore store;
    // Only the last of the 8000 cells is set, so the cell before it shows that a cell never
    // written reads as Null; the 20000 rows after it are read only once all are appended.
    db::StoredRow wide = store.AppendRow(8000);
    wide.SetInteger(7999, 1);
    std::vector<db::StoredRow> rows;
    for (int i = 0; i < 20000; ++i) {
        rows.push_back(store.AppendRow(3));
        rows.back().SetInteger(2, i);
    }
    EXPECT_EQ(wide[7998].type, rtl::VarType::Null);
    EXPECT_EQ(wide[7999].Integer(), 1);
    // ASSERT stops at the first misplaced row instead of reporting up to 20000 failures.
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(rows[static_cast<size_t>(i)][2].Integer(), i) << "row " << i;
}

TEST(RecordIndex, InsertsAndErasuresAcrossBlocksKeepTheOrder) {
    // An int and 60 chars make Entry 64 bytes, the size the per-block counts in the padding
    // comment assume.
    struct Entry {
        int value;
        char padding[60];  // 1024 to a small block, 32,768 to a large one
    };
    using Index = db::RecordIndex<Entry>;
    // Past the small blocks and into the second large one.
    const int count = static_cast<int>(Index::kInSmallBlocks + Index::kPerLargeBlock + 1000);
    Index index;
    // A std::vector gets every insert and erase the index gets, and the two are compared record by
    // record at the end.
    std::vector<int> model;
    for (int i = 0; i < count; ++i) {
        index.push_back({i, {}});
        model.push_back(i);
    }
    const size_t perBlock = Index::kPerBlock, small = Index::kInSmallBlocks;
    // The positions sit on either side of the boundaries given by kPerBlock, kInSmallBlocks and
    // kPerLargeBlock; each -1 inserted shifts every later record one place back.
    for (size_t at : {size_t{0}, perBlock - 1, perBlock, size_t{5000}, small - 1, small, small + Index::kPerLargeBlock,
                      model.size()}) {
        index.insert(at, {-1, {}});
        model.insert(model.begin() + static_cast<long>(at), -1);
    }
    for (size_t at : {size_t{0}, perBlock, small, model.size() - 4}) {  // the last after three erasures
        index.erase(at);
        model.erase(model.begin() + static_cast<long>(at));
    }
    // Every multiple of three goes, but -1 % 3 is -1 in C++, so the -1 records inserted above
    // survive and their places are still checked.
    index.erase_if([](const Entry& e) { return e.value % 3 == 0; });
    std::erase_if(model, [](int v) { return v % 3 == 0; });
    // Sizes first, so the loop below never indexes past either container.
    ASSERT_EQ(index.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(index[i].value, model[i]) << "record " << i;
}

class StatementReuseTest : public dbtest::ServerFixture {};

// One TQuery is closed, rebound and reopened for each code; code 9 matches no row, which the empty
// expected text stands for.
TEST_F(StatementReuseTest, TheSameStatementIsPreparedOnceAndRebound) {
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("select descricao from kelvo_ven.grupo_icms where codigo = :codigo");
    const std::vector<std::pair<int, std::string>> cases = {{1, "Normal"}, {2, "Reduzido"}, {3, "Isento"}, {9, ""}};
    sqlite3_stmt* first = nullptr;
    for (const auto& [codigo, expected] : cases) {
        q.Close();
        q.ParamByName("codigo").SetAsInteger(codigo);
        q.Open();
        EXPECT_EQ(q.RecordCount(), expected.empty() ? 0 : 1) << "codigo " << codigo;
        if (!expected.empty()) {
            EXPECT_EQ(q.Fields(0)->AsString(), expected) << "codigo " << codigo;
        }
        // The one idle statement of the connection is the query's.
        EXPECT_EQ(connection_->Statements().IdleCount(), 1u) << "codigo " << codigo;
        // sqlite3_next_stmt with nullptr gives the first statement prepared on the connection; the
        // same pointer on every round shows the statement was rebound, not prepared again.
        sqlite3_stmt* now = sqlite3_next_stmt(connection_->Raw(), nullptr);
        if (!first) first = now;
        EXPECT_EQ(now, first) << "codigo " << codigo;
    }
}

// The ALTER runs between Close and Open of the same select *, so the second Open must report the
// new sixth column and the default 'n' it gives the row already there.
TEST_F(StatementReuseTest, AReusedStatementSeesAChangedTable) {
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("select * from kelvo_ven.grupo_icms where codigo = 1");
    q.Open();
    EXPECT_EQ(q.FieldCount(), 5);
    q.Close();
    connection_->ExecuteScript("ALTER TABLE KELVO_VEN.GRUPO_ICMS ADD COLUMN NOVA VARCHAR2(5) DEFAULT 'n'");
    q.Open();
    ASSERT_EQ(q.FieldCount(), 6);
    EXPECT_EQ(q.FieldByName("NOVA")->AsString(), "n");
}

TEST_F(StatementReuseTest, AReadOnlyScopeNeverRunsAStatementPreparedOutsideIt) {
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("delete from kelvo_ven.grupo_icms where codigo = 3");
    // This call deletes code 3 and leaves its statement idle in the cache; after
    // SetStatementReadOnly the same ExecSQL must raise EDBEngineError, and '2' is the row count
    // the first delete left.
    q.ExecSQL();  // prepared and kept while writing is allowed
    ASSERT_EQ(connection_->Statements().IdleCount(), 1u);
    q.SetStatementReadOnly(true);
    EXPECT_THROW(q.ExecSQL(), db::EDBEngineError);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.GRUPO_ICMS"), "2");
}

// Take hands out an idle statement for a text, or nullptr when none is idle; Give hands one back,
// and the cache keeps at most kCapacity idle ones.
TEST(StatementCache, AStatementInUseIsNotHandedOutTwiceAndTheLeastUsedGoesFirst) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    auto prepare = [&](const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
        return s;
    };
    {
        db::StatementCache cache;
        const std::string text = "SELECT 1";
        cache.Give(text, prepare(text));
        sqlite3_stmt* taken = cache.Take(text);
        EXPECT_NE(taken, nullptr);
        EXPECT_EQ(cache.Take(text), nullptr);  // the only one is in use
        cache.Give(text, taken);
        // With "SELECT 1" already idle, these kCapacity more make one too many; since round 0
        // reuses "SELECT 1", the least recently used at the last Give is "SELECT 2", and that one
        // is dropped.
        for (size_t i = 0; i < db::StatementCache::kCapacity; ++i) {
            const std::string other = "SELECT " + std::to_string(i + 2);
            cache.Give(other, prepare(other));
            if (i == 0) cache.Give(text, cache.Take(text));  // "SELECT 1" used again: "SELECT 2" is the oldest now
        }
        EXPECT_EQ(cache.IdleCount(), db::StatementCache::kCapacity);
        EXPECT_EQ(cache.Take("SELECT 2"), nullptr);
        // Taken out so the test owns it and finalizes it itself before the cache is destroyed.
        sqlite3_stmt* kept = cache.Take(text);
        EXPECT_NE(kept, nullptr);
        sqlite3_finalize(kept);
    }
    // With nothing left prepared, the dropped "SELECT 2" was finalized by the cache too, not just
    // forgotten.
    EXPECT_EQ(sqlite3_next_stmt(db, nullptr), nullptr);  // the cache finalized the rest
    sqlite3_close(db);
}

class ManyRowsTest : public dbtest::ServerFixture {};

// More rows than a block holds, a record inserted in the middle and cached
// changes undone: the values, bookmarks and originals stay with their rows.
TEST_F(ManyRowsTest, ChangesAndBookmarksAcrossBlocks) {
    // The recursive CTE counts i from 1 to 6000 with one row per value, so ID n is record n of the
    // ordered query.
    connection_->ExecuteScript(
        "CREATE TABLE KELVO.MUITOS (ID INTEGER PRIMARY KEY, NOME VARCHAR2(80));"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
        "INSERT INTO KELVO.MUITOS SELECT i, 'linha de numero ' || i FROM n;");
    db::TQuery q;
    db::TUpdateSQL update;
    q.SetDatabaseName("Data_Base");
    // The update object gets no statements and ApplyUpdates is never called: every change stays in
    // the data set until CancelUpdates drops it.
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&update);
    q.SQL().SetText("select id, nome from kelvo.muitos order by id");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 6000);
    ASSERT_TRUE(q.Locate("ID", rtl::Variant(4500)));
    // Taken before the edit and before the insert that moves ID 4500 one place down.
    const db::TBookmark at4500 = q.GetBookmark();
    q.Edit();
    q.FieldByName("NOME")->SetAsString(std::string(300, 'z'));
    q.Post();
    ASSERT_TRUE(q.Locate("ID", rtl::Variant(3000)));
    // The new record takes the current position: it becomes record 3000 and ID 3000 moves to 3001.
    q.Insert();
    q.FieldByName("ID")->SetAsInteger(-1);
    q.Post();
    EXPECT_EQ(q.RecNo(), 3000);
    q.GotoBookmark(at4500);
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 4500);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), std::string(300, 'z'));
    // OldValue keeps the text read from the table while the value is the 300-byte one.
    EXPECT_EQ(q.FieldByName("NOME")->OldValue().AsString(), "linha de numero 4500");
    // Drops both the edit and the insert; the count is back to 6000 and the bookmark taken before
    // either still finds ID 4500 with its text as read.
    q.CancelUpdates();
    EXPECT_EQ(q.RecordCount(), 6000);
    q.GotoBookmark(at4500);
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "linha de numero 4500");
    // The last record shows nothing was lost or shifted at the end.
    q.Last();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), "linha de numero 6000");
}

}  // namespace
