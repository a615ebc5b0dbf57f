// Leaving edit or insert state without an explicit Post or Cancel (moving,
// locating, inserting again, applying the cache): a record that was written
// to is posted, one that was not is cancelled, as in the class library. An
// insert whose AfterInsert failed before it wrote anything must not leave an
// empty row behind for the next save to stumble over.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/DbServerFixture.h"

namespace {

using dbtest::ServerFixture;

class DataSetBrowseModeTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        upd_.InsertSQL().SetText(
            "insert into kelvo_ven.grupo_icms (codigo, descricao, aliquota) values (:codigo, :descricao, :aliquota)");
        upd_.ModifySQL().SetText(
            "update kelvo_ven.grupo_icms set descricao = :descricao, aliquota = :aliquota where codigo = :OLD_codigo");
        q_.SetDatabaseName("Data_Base");
        q_.SetCachedUpdates(true);
        q_.SetUpdateObject(&upd_);
        q_.SQL().SetText("select codigo, descricao, aliquota from kelvo_ven.grupo_icms order by codigo");
        q_.Open();
    }
    void TearDown() override {
        q_.Close();
        ServerFixture::TearDown();
    }
    // The edit windows' save.
    void Save() {
        db::Transaction t(*database_);
        q_.ApplyUpdates();
        t.Commit();
        q_.CommitUpdates();
    }
    std::string Table() const {
        return Stored("select group_concat(codigo || '=' || descricao, ' ') "
                      "from (select * from kelvo_ven.grupo_icms order by codigo)");
    }

    db::TUpdateSQL upd_;
    db::TQuery q_;
};

// Each way of starting an edit, left by each operation that leaves it
// implicitly: whether the record was posted into the cache.
TEST_F(DataSetBrowseModeTest, PostsAWrittenRecordAndCancelsAnUnwrittenOne) {
    struct Start {
        const char* name;
        std::function<void(db::TQuery&)> begin;
        bool posted;
    } starts[] = {
        {"insert, nothing written", [](db::TQuery& q) { q.Append(); }, false},
        {"insert, only the OnNewRecord defaults",
         [](db::TQuery& q) {
             q.OnNewRecord = [](db::TDataSet* ds) { ds->FieldByName("descricao")->SetValue("padrão"); };
             q.Append();
         },
         false},
        {"insert, written by AfterInsert",
         [](db::TQuery& q) {
             q.AfterInsert = [](db::TDataSet* ds) { ds->FieldByName("codigo")->SetValue(7); };
             q.Append();
         },
         true},
        {"insert, written by the user",
         [](db::TQuery& q) {
             q.Append();
             q.FieldByName("codigo")->SetValue(8);
         },
         true},
        {"edit, nothing written", [](db::TQuery& q) { q.Edit(); }, false},
        {"edit, a value written back unchanged",
         [](db::TQuery& q) {
             q.Edit();
             q.FieldByName("descricao")->SetValue(q.FieldByName("descricao")->Value());
         },
         true},
    };
    const rtl::Variant three(3);
    struct Leave {
        const char* name;
        std::function<void(db::TQuery&)> leave;
    } leaves[] = {
        {"CheckBrowseMode", [](db::TQuery& q) { q.CheckBrowseMode(); }},
        {"First", [](db::TQuery& q) { q.First(); }},
        {"Locate", [&three](db::TQuery& q) { q.Locate("codigo", three); }},
        {"Insert", [](db::TQuery& q) { q.Insert(); }},
        {"ApplyUpdates", [](db::TQuery& q) { q.ApplyUpdates(); }},
    };
    for (const Start& start : starts)
        for (const Leave& leave : leaves) {
            SCOPED_TRACE(std::string(start.name) + " / " + leave.name);
            q_.Close();
            q_.OnNewRecord = nullptr;
            q_.AfterInsert = nullptr;
            q_.Open();
            start.begin(q_);
            const bool inserting = q_.State() == db::TDataSetState::Insert;
            try {
                leave.leave(q_);
            } catch (const std::exception&) {
                // A posted insert without a description cannot be applied;
                // what counts here is that it was posted.
            }
            q_.Cancel();  // the Insert case leaves a new edit open
            EXPECT_EQ(q_.UpdatesPending(), start.posted);
            EXPECT_EQ(q_.RecordCount(), start.posted && inserting ? 4 : 3);
            q_.CancelUpdates();
        }
}

TEST_F(DataSetBrowseModeTest, ModifiedFollowsTheEdit) {
    EXPECT_FALSE(q_.Modified());
    q_.Edit();
    EXPECT_FALSE(q_.Modified());
    q_.FieldByName("aliquota")->SetValue(20);
    EXPECT_TRUE(q_.Modified());
    q_.Post();
    EXPECT_FALSE(q_.Modified());
    q_.Append();
    q_.FieldByName("codigo")->SetValue(9);
    q_.Cancel();
    EXPECT_FALSE(q_.Modified());
}

// An insert whose AfterInsert raised before writing (a missing sequence)
// stays in insert state with an empty row. The next insert drops it instead
// of posting it, so the save writes the new row alone and is not refused for
// the empty row's missing description.
TEST_F(DataSetBrowseModeTest, AFailedInsertLeavesNoRowForTheNextSave) {
    bool sequenceMissing = true;
    q_.AfterInsert = [&sequenceMissing](db::TDataSet* ds) {
        if (sequenceMissing) throw std::runtime_error("ORA-02289: sequence does not exist");
        ds->FieldByName("codigo")->SetValue(4);
    };
    EXPECT_THROW(q_.Append(), std::runtime_error);
    EXPECT_EQ(q_.State(), db::TDataSetState::Insert);
    sequenceMissing = false;
    q_.Append();
    q_.FieldByName("descricao")->SetValue("Novo");
    q_.Post();
    EXPECT_NO_THROW(Save());
    EXPECT_EQ(Table(), "1=Normal 2=Reduzido 3=Isento 4=Novo");
}

// A field reads the current record's cells in place; after every move and
// every change of the records it must read the record the data set is on,
// the same one its value names, in the event handlers too.
TEST_F(DataSetBrowseModeTest, FieldsReadTheRecordEveryMoveAndChangeLandsOn) {
    db::TField* codigo = q_.FieldByName("codigo");
    db::TField* descricao = q_.FieldByName("descricao");
    // "codigo:descricao" read in place, and the same read through the
    // record's values; "none" with no current record.
    auto inPlace = [&] {
        if (codigo->IsNull()) return std::string("none");
        return std::to_string(codigo->AsInteger()) + ":" + descricao->AsString();
    };
    auto throughValues = [&] {
        if (codigo->Value().IsNull()) return std::string("none");
        return std::to_string(codigo->Value().AsInteger()) + ":" + descricao->Value().AsString();
    };
    std::vector<std::string> scrolledTo;
    q_.AfterScroll = [&](db::TDataSet*) { scrolledTo.push_back(inPlace()); };
    db::TBookmark first = q_.GetBookmark();
    auto write = [](db::TQuery& q, int code, const char* text) {
        q.FieldByName("codigo")->SetValue(code);
        q.FieldByName("descricao")->SetValue(text);
        q.Post();
    };
    const struct {
        const char* step;
        std::function<void(db::TQuery&)> run;
        const char* expected;
    } steps[] = {
        {"Next", [](db::TQuery& q) { q.Next(); }, "2:Reduzido"},
        {"Last", [](db::TQuery& q) { q.Last(); }, "3:Isento"},
        {"Prior", [](db::TQuery& q) { q.Prior(); }, "2:Reduzido"},
        {"Locate", [](db::TQuery& q) { q.Locate("codigo", rtl::Variant(3)); }, "3:Isento"},
        {"GotoBookmark", [&](db::TQuery& q) { q.GotoBookmark(first); }, "1:Normal"},
        {"Edit and Post", [&](db::TQuery& q) { q.Edit(); write(q, 1, "Alterado"); }, "1:Alterado"},
        {"Insert before and Post", [&](db::TQuery& q) { q.Insert(); write(q, 4, "Novo"); }, "4:Novo"},
        {"Next past the insert", [](db::TQuery& q) { q.Next(); }, "1:Alterado"},
        {"Delete: the next one", [](db::TQuery& q) { q.Delete(); }, "2:Reduzido"},
        {"Delete the last: the one before", [](db::TQuery& q) { q.Last(); q.Delete(); }, "2:Reduzido"},
        {"Append and Post", [&](db::TQuery& q) { q.Append(); write(q, 5, "Fim"); }, "5:Fim"},
        {"Edit and Cancel",
         [](db::TQuery& q) {
             q.Edit();
             q.FieldByName("descricao")->SetValue("X");
             q.Cancel();
         },
         "5:Fim"},
        {"CancelUpdates", [](db::TQuery& q) { q.CancelUpdates(); }, "1:Normal"},
        {"Edit, Post and save",
         [&](db::TQuery& q) {
             q.Locate("codigo", rtl::Variant(2));
             q.Edit();
             write(q, 2, "Salvo");
             Save();
         },
         "2:Salvo"},
        {"Delete every one", [](db::TQuery& q) { while (!q.IsEmpty()) q.Delete(); }, "none"},
        {"CancelUpdates again", [](db::TQuery& q) { q.CancelUpdates(); }, "1:Normal"},
        {"Close and Open", [](db::TQuery& q) {
             q.Close();
             q.Open();
         }, "1:Normal"},
    };
    ASSERT_EQ(inPlace(), "1:Normal");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.run(q_);
        codigo = q_.FieldByName("codigo");
        descricao = q_.FieldByName("descricao");
        EXPECT_EQ(inPlace(), s.expected);
        EXPECT_EQ(throughValues(), s.expected);
    }
    // Inside AfterScroll the field already reads the record scrolled to.
    q_.First();
    scrolledTo.clear();
    q_.Next();
    q_.Next();
    EXPECT_EQ(scrolledTo, (std::vector<std::string>{"2:Salvo", "3:Isento"}));
    // With no current record a field reads Null: an integer cannot be had.
    q_.Close();
    q_.SQL().SetText("select codigo, descricao from kelvo_ven.grupo_icms where codigo < 0");
    q_.Open();
    EXPECT_TRUE(q_.FieldByName("codigo")->IsNull());
    EXPECT_EQ(q_.FieldByName("descricao")->AsString(), "");
    EXPECT_THROW(q_.FieldByName("codigo")->AsInteger(), rtl::EVariantTypeCastError);
}

}  // namespace
