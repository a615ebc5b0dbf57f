// Data sets kept across a change of their database's connection: a detail
// that reads its master as it opens comes back whatever the order in which
// the two were last opened.
#include "platform/db/KeptDataSets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/TQuery.h"
#include "tests/support/DbServerFixture.h"

namespace {

using dbtest::ServerFixture;

// A list of groups and the detail of the group it stands on, bound as the
// group windows bind them: the detail's BeforeOpen reads the list's row.
class KeptDataSetsTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        list_.SetName("Q_Lista");
        list_.SetDatabaseName("Data_Base");
        list_.SQL().SetText("select codigo, descricao from kelvo_ven.grupo_icms order by codigo");
        detail_.SetName("Q_Detalhe");
        detail_.SetDatabaseName("Data_Base");
        detail_.SetCachedUpdates(true);
        detail_.SQL().SetText("select codigo, descricao from kelvo_ven.grupo_icms where codigo = :codigo");
        detail_.BeforeOpen = [this](db::TDataSet*) {
            detail_.ParamByName("codigo").SetAsInteger(list_.FieldByName("CODIGO")->AsInteger());
        };
    }
    // The list opened, on the group of code 2, then its detail.
    void OpenBoth() {
        list_.Open();
        ASSERT_TRUE(list_.Locate("CODIGO", rtl::Variant(2)));
        detail_.Open();
    }
    // The list sorted anew, as its title click does: closed and opened
    // again after the detail, back on the group it stood on.
    void SortList(const char* order) {
        list_.Close();
        list_.SQL().SetText(std::string("select codigo, descricao from kelvo_ven.grupo_icms order by ") + order);
        list_.Open();
        ASSERT_TRUE(list_.Locate("CODIGO", rtl::Variant(2)));
    }
    // The database given another connection, its data sets kept: what could not be kept.
    std::vector<std::string> ChangeConnection() {
        db::KeptDataSets kept(*database_);
        database_->Close();
        other_ = OpenSecond();
        database_->AttachHandle(other_.get());
        return kept.Restore();
    }
    db::TQuery list_;
    db::TQuery detail_;
    std::unique_ptr<db::Connection> other_;
};

TEST_F(KeptDataSetsTest, AMasterOpenedAfterItsDetailComesBackFirst) {
    for (const char* order : {"codigo", "descricao desc"}) {
        SCOPED_TRACE(order);
        OpenBoth();
        SortList(order);
        ASSERT_EQ(database_->DataSets(0), &detail_) << "the detail was opened last before the list";

        EXPECT_EQ(ChangeConnection(), std::vector<std::string>{});
        ASSERT_TRUE(list_.Active());
        ASSERT_TRUE(detail_.Active());
        EXPECT_EQ(list_.FieldByName("CODIGO")->AsInteger(), 2);
        EXPECT_EQ(detail_.FieldByName("DESCRICAO")->AsString(), "Reduzido");
        list_.Close();
        detail_.Close();
    }
}

// The detail was being edited: its edit is taken up with what was typed.
TEST_F(KeptDataSetsTest, ADetailsEditComesBackAfterItsMaster) {
    OpenBoth();
    SortList("descricao");
    detail_.Edit();
    detail_.FieldByName("DESCRICAO")->SetAsString("Reduzido revisto");

    EXPECT_EQ(ChangeConnection(), std::vector<std::string>{});
    ASSERT_TRUE(detail_.Active());
    EXPECT_EQ(detail_.State(), db::TDataSetState::Edit);
    EXPECT_EQ(detail_.FieldByName("CODIGO")->AsInteger(), 2);
    EXPECT_EQ(detail_.FieldByName("DESCRICAO")->AsString(), "Reduzido revisto");
}

// A detail whose master does not come back (the list was closed meanwhile)
// is tried once the others are back, and then listed once, with the reason
// its own open gave.
TEST_F(KeptDataSetsTest, ADetailWhoseMasterStaysClosedIsListedOnce) {
    OpenBoth();
    list_.Close();
    const std::vector<std::string> notKept = ChangeConnection();

    ASSERT_EQ(notKept.size(), 1u) << testing::PrintToString(notKept);
    EXPECT_TRUE(notKept[0].starts_with("Q_Detalhe: não foi possível abrir de novo (")) << notKept[0];
    EXPECT_NE(notKept[0].find("CODIGO"), std::string::npos) << notKept[0];
    EXPECT_FALSE(detail_.Active());
}

}  // namespace
