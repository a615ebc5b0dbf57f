// The editable/read-only switch of the data-entry controls and the deferral
// switch of a tax-situation field.
#include <gtest/gtest.h>

#include "host/U_KELVO.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/CxEditors.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support/LibraryFixture.h"

namespace {

// Defaulted equality lets one EXPECT_EQ compare all four properties at once, so a single
// expectation shows which of them the switch changed.
struct Look {
    bool enabled, readOnly, tabStop;
    ui::TColor color;
    bool operator==(const Look&) const = default;
};

// Reads the four properties straight off the control, so it fits any control with these getters:
// TEdit, TMemo, TDBLookupComboBox and TDBEdit here.
template <typename Control>
Look PlainLook(Control& c) {
    return {c.Enabled(), c.ReadOnly(), c.TabStop(), c.Color()};
}
// Suite editors keep their read-only flag in Properties() and their colour in Style(), so this
// reads those instead of the control's own ReadOnly and Color; the check on calc.Color() shows the
// two colours differ.
Look SuiteLook(ui::TcxCustomEdit& c) { return {c.Enabled(), c.Properties().ReadOnly, c.TabStop(), c.Style().Color}; }

// Puts the control in the opposite of what the editable switch sets (disabled, in the tab order,
// clBtnFace), so each expectation shows which properties HabilitaControle touched and which it
// left.
template <typename Control>
void Start(Control& c) {
    c.SetEnabled(false);
    c.SetTabStop(true);
    c.SetColor(ui::clBtnFace);
}

// 0 makes the edit read-only and any nonzero value (7 here) editable; the read-only path leaves
// Enabled as Start set it, while the editable path sets it true. HabilitaCampo with false gives
// the lookup box the same read-only look.
TEST(HabilitaControle, PlainEditsLeaveTheTabOrderWhenReadOnly) {
    ui::TEdit edit(nullptr);
    Start(edit);
    host::HabilitaControle(&edit, 0);
    EXPECT_EQ(PlainLook(edit), (Look{false, true, false, ui::clMenu})) << "enabled state untouched";
    host::HabilitaControle(&edit, 7);
    EXPECT_EQ(PlainLook(edit), (Look{true, false, true, ui::clWhite}));

    ui::TDBLookupComboBox lookup(nullptr);
    host::HabilitaCampo(&lookup, false);
    EXPECT_EQ(PlainLook(lookup), (Look{true, true, false, ui::clMenu}));
}

// A memo differs from a plain edit only in keeping TabStop true when read-only, so it can still be
// reached and scrolled.
TEST(HabilitaControle, MemosStayReachableWithTab) {
    ui::TMemo memo(nullptr);
    Start(memo);
    host::HabilitaControle(&memo, 0);
    EXPECT_EQ(PlainLook(memo), (Look{false, true, true, ui::clMenu}));
    host::HabilitaCampo(&memo, true);
    EXPECT_EQ(PlainLook(memo), (Look{true, false, true, ui::clWhite}));
}

// The calc edit switches like a plain edit, but through its suite properties. The suite memo,
// given 1, only turns editable and white; its Enabled and TabStop stay as Start left them.
TEST(HabilitaControle, SuiteEditorsSwitchPropertiesAndStyle) {
    ui::TcxDBCalcEdit calc(nullptr);
    Start(calc);
    host::HabilitaControle(&calc, 0);
    EXPECT_EQ(SuiteLook(calc), (Look{false, true, false, ui::clMenu}));
    EXPECT_EQ(calc.Color(), ui::clBtnFace) << "the control's own colour stays";
    host::HabilitaControle(&calc, 1);
    EXPECT_EQ(SuiteLook(calc), (Look{true, false, true, ui::clWhite}));

    ui::TcxDBMemo memo(nullptr);
    Start(memo);
    host::HabilitaControle(&memo, 1);
    EXPECT_EQ(SuiteLook(memo), (Look{false, false, true, ui::clWhite})) << "enabled and tab stop untouched";
}

// The match is on the exact type: a TEdit subclass keeps Start's state untouched. A check box and
// a null pointer return with no effect.
TEST(HabilitaControle, SubclassesAndOtherControlsAreLeftAlone) {
    class TEditoNumerico : public ui::TEdit {
    public:
        using ui::TEdit::TEdit;
    };
    TEditoNumerico derived(nullptr);
    Start(derived);
    ui::TCheckBox check(nullptr);
    host::HabilitaControle(&derived, 0);
    host::HabilitaControle(&check, 0);
    host::HabilitaControle(nullptr, 0);
    EXPECT_EQ(PlainLook(derived), (Look{false, false, true, ui::clBtnFace}));
    EXPECT_EQ(check.Color(), ui::clBtnFace);
}

class BoundControlsTest : public testing_support::LibraryFixture {
protected:
    BoundControlsTest() : host_(server_.Connect()) {
        Database1().AttachHandle(host_.get());
        query_.SetDatabaseName("Data_Base");
        query_.SetCachedUpdates(true);
        query_.SQL().Add("select codigo_situacao_tributaria, diferimento from kelvo_fis.situacao_tributaria");
        query_.SQL().Add(" where codigo_situacao_tributaria = '051'");
        query_.Open();
        source_.SetDataSet(&query_);
        edit_.SetDataSource(&source_);
        edit_.SetDataField("DIFERIMENTO");
    }
    // The body runs before members are destroyed, so the query is closed before the edit and data
    // source go and the connection is released.
    ~BoundControlsTest() override { query_.Close(); }

    std::unique_ptr<db::Connection> host_;
    db::TQuery query_;
    db::TDataSource source_;
    ui::TDBEdit edit_{nullptr};
};

// '051' has deferral set, so the field is enabled and white even though it started disabled.
TEST_F(BoundControlsTest, DeferralLookedUpEnablesTheField) {
    edit_.SetEnabled(false);
    host::HabilitaDiferimento("051", &edit_, -1);
    EXPECT_TRUE(edit_.Enabled());
    EXPECT_EQ(edit_.Color(), ui::clWhite);
}

// The empty code takes the no-deferral path. The query is put in edit state so the field can take
// the 0. Cancel discards it so the cached row keeps its value.
TEST_F(BoundControlsTest, NoDeferralDisablesWritesZeroAndGreys) {
    query_.Edit();
    host::HabilitaDiferimento("", &edit_, -1);
    EXPECT_FALSE(edit_.Enabled());
    EXPECT_EQ(query_.FieldByName("DIFERIMENTO")->Value(), rtl::Variant(0));
    EXPECT_EQ(edit_.Color(), ui::clMenu);
    query_.Cancel();
}

// No row exists for '999', and converting the looked-up value fails, so an unknown code throws
// rather than reading as "no deferral".
TEST_F(BoundControlsTest, UnknownTaxSituationFailsTheConversion) {
    EXPECT_THROW(host::HabilitaDiferimento("999", &edit_, -1), rtl::EVariantTypeCastError);
}

}  // namespace
