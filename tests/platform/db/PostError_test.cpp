// The post-error event of a data set: a post the server refuses (here, a
// group code that already exists, written at once without cached updates)
// raises unless the handler says otherwise; the row keeps its state.
#include <gtest/gtest.h>

#include "platform/db/EDBEngineError.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/DbServerFixture.h"

namespace {

class PostErrorTest : public dbtest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        upd_.InsertSQL().SetText("insert into kelvo_ven.grupo_icms (codigo, descricao) values (:codigo, :descricao)");
        q_.SetDatabaseName("Data_Base");
        q_.SetUpdateObject(&upd_);
        q_.SQL().SetText("select codigo, descricao from kelvo_ven.grupo_icms order by codigo");
        q_.Open();
    }
    void TearDown() override {
        q_.Close();
        ServerFixture::TearDown();
    }
    // Inserts a row with code 1, which exists.
    void InsertDuplicate() {
        q_.Insert();
        q_.FieldByName("codigo")->SetValue(rtl::Variant(1));
        q_.FieldByName("descricao")->SetValue(rtl::Variant("Duplicado"));
    }
    db::TUpdateSQL upd_;
    db::TQuery q_;
};

TEST_F(PostErrorTest, TheHandlerDecidesWhatAFailedPostDoes) {
    struct Case {
        const char* name;
        db::TDataAction action;
        bool raisesAbort;  // else the server's error
    } cases[] = {
        {"fail raises the error", db::TDataAction::Fail, false},
        {"abort ends silently", db::TDataAction::Abort, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        q_.OnPostError = [&](db::TDataSet* ds, const std::exception&, db::TDataAction& action) {
            EXPECT_EQ(ds, &q_);
            EXPECT_EQ(action, db::TDataAction::Fail);
            ++calls;
            action = c.action;
        };
        InsertDuplicate();
        if (c.raisesAbort) EXPECT_THROW(q_.Post(), rtl::EAbort);
        else EXPECT_THROW(q_.Post(), db::EDBEngineError);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(q_.State(), db::TDataSetState::Insert);
        q_.Cancel();
    }
}

// Retry posts again: here the handler mends the row first.
TEST_F(PostErrorTest, RetryPostsAgain) {
    int calls = 0;
    q_.OnPostError = [&](db::TDataSet* ds, const std::exception&, db::TDataAction& action) {
        ++calls;
        ds->FieldByName("codigo")->SetValue(rtl::Variant(9));
        action = db::TDataAction::Retry;
    };
    InsertDuplicate();
    q_.Post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(q_.State(), db::TDataSetState::Browse);
    EXPECT_EQ(Stored("select descricao from kelvo_ven.grupo_icms where codigo = 9"), "Duplicado");
}

// Without a handler the error goes to the caller, and BeforePost's own
// refusal never reaches the handler.
TEST_F(PostErrorTest, BeforePostIsNotAPostError) {
    int calls = 0;
    q_.OnPostError = [&](db::TDataSet*, const std::exception&, db::TDataAction&) { ++calls; };
    q_.BeforePost = [](db::TDataSet*) { rtl::Abort(); };
    InsertDuplicate();
    EXPECT_THROW(q_.Post(), rtl::EAbort);
    EXPECT_EQ(calls, 0);
    q_.BeforePost = nullptr;
    q_.OnPostError = nullptr;
    EXPECT_THROW(q_.Post(), db::EDBEngineError);
    q_.Cancel();
}

}  // namespace
