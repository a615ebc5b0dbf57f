// Data sources tell their listeners when data or state change.
#include "platform/db/TDataSource.h"

#include <gtest/gtest.h>

#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "tests/support/DbServerFixture.h"

namespace {

// Turns each listener callback into one log entry, "state" for a state change and "data" for a
// data change, adding the field's name when one field is named, so a test can compare the exact
// order of notifications.
struct Recorder : db::DataSourceListener {
    std::vector<std::string> log;
    void DataChanged(db::TField* field) override { log.push_back(field ? "data " + field->FieldName() : "data"); }
    void StateChanged() override { log.push_back("state"); }
};

class DataSourceTest : public dbtest::ServerFixture {};

TEST_F(DataSourceTest, ForwardsDataAndStateChanges) {
    db::TQuery q;
    db::TUpdateSQL upd;
    q.SetDatabaseName("Data_Base");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    q.SQL().SetText("select codigo, descricao from kelvo_ven.grupo_icms order by codigo");
    db::TDataSource source;
    Recorder recorder;
    source.AddListener(&recorder);
    source.SetDataSet(&q);
    // Clears anything logged while the data set was being attached, so only the calls below are
    // compared.
    recorder.log.clear();
    q.Open();
    q.Next();
    source.Edit();
    q.FieldByName("descricao")->SetValue("x");
    q.Post();
    // The field is set as "descricao" but logged as "DESCRICAO", its column name as the query
    // reports it; that write is the only notification that names a field.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"state", "data", "state", "data DESCRICAO", "state", "data"}));
    EXPECT_EQ(source.State(), db::TDataSetState::Browse);
    // Once removed, the listener must get nothing from later moves.
    source.RemoveListener(&recorder);
    recorder.log.clear();
    q.Next();
    EXPECT_TRUE(recorder.log.empty());
}

// The query is destroyed while still assigned to the source, which must drop its pointer rather
// than keep one to a freed data set.
TEST_F(DataSourceTest, ForgetsADataSetThatIsFreed) {
    db::TDataSource source;
    Recorder recorder;
    source.AddListener(&recorder);
    {
        db::TQuery q;
        source.SetDataSet(&q);
    }
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(source.State(), db::TDataSetState::Inactive);
}

}  // namespace
