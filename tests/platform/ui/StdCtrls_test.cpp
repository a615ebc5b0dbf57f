// Typing into the standard controls.
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/User.h"

namespace {

using namespace ui;

// The edit is added before the memo, and after ShowForm typing goes to the edit until the focus is
// moved, as EnterBreaksTheLineInAMemoOnly relies on.
struct EditFixture : ::testing::Test {
    void SetUp() override {
        form.SetName("F_Edit");
        edit = new TEdit(&form);
        edit->SetName("Edit1");
        edit->SetParent(&form);
        memo = new TMemo(&form);
        memo->SetName("Memo1");
        memo->SetParent(&form);
        form.ShowForm();
    }
    TForm form{nullptr};
    TEdit* edit = nullptr;
    TMemo* memo = nullptr;
};

TEST_F(EditFixture, TypingReplacesTheSelectionAndMovesTheCaret) {
    // Rows: text typed into an empty edit -> text shown, caret.
    struct Row { const char* typed; const char* text; int caret; } rows[] = {
        {"abc", "abc", 3},
        {"ação", "ação", 4},
        {"ab\bc", "ac", 2},
        {"\b", "", 0},
    };
    // Each row starts from an empty edit; the caret is counted in characters, so "ação" leaves it
    // at 4, and "\b" deletes the character before it, doing nothing when the edit is empty.
    for (const Row& row : rows) {
        edit->SetText("");
        user::Type(form, row.typed);
        EXPECT_EQ(edit->Text(), row.text) << row.typed;
        EXPECT_EQ(edit->SelStart(), row.caret) << row.typed;
    }
    edit->SetText("12345");
    edit->SetSelStart(1);
    // This selects "234", characters 1 to 3, which the typed "x" replaces to give "1x5".
    edit->SetSelLength(3);
    user::Type(form, "x");
    EXPECT_EQ(edit->Text(), "1x5");
    user::Press(form, VK_HOME);
    // Home moves the caret to 0, so Delete removes the "1" after it.
    user::Press(form, VK_DELETE);
    EXPECT_EQ(edit->Text(), "x5");
}

TEST_F(EditFixture, ReadOnlyMaxLengthAndUpperCase) {
    edit->SetReadOnly(true);
    user::Type(form, "a");
    // A read-only edit drops typed text.
    EXPECT_EQ(edit->Text(), "");
    edit->SetReadOnly(false);
    edit->SetMaxLength(3);
    user::Type(form, "abcd");
    // With a maximum of 3, the fourth typed character is dropped.
    EXPECT_EQ(edit->Text(), "abc");
    edit->SetMaxLength(0);
    edit->SetCharCase(TEditCharCase::UpperCase);
    edit->SetText("");
    user::Type(form, "mg");
    // UpperCase converts characters as they are typed.
    EXPECT_EQ(edit->Text(), "MG");
}

TEST_F(EditFixture, ClipboardKeys) {
    edit->SetText("copiar");
    edit->SelectAll();
    user::Press(form, 'C', ssCtrl);
    EXPECT_EQ(Clipboard().AsText(), "copiar");
    // Ctrl+C left the text in place; Ctrl+X removes the selected text and leaves it on the
    // clipboard for the two pastes below.
    user::Press(form, 'X', ssCtrl);
    EXPECT_EQ(edit->Text(), "");
    user::Press(form, 'V', ssCtrl);
    user::Press(form, 'V', ssCtrl);
    EXPECT_EQ(edit->Text(), "copiarcopiar");
}

TEST_F(EditFixture, EnterBreaksTheLineInAMemoOnly) {
    user::Type(form, "a");
    user::Press(form, VK_RETURN);
    // Enter leaves a single-line edit unchanged.
    EXPECT_EQ(edit->Text(), "a");
    user::Focus(*memo);
    user::Type(form, "x");
    user::Press(form, VK_RETURN);
    user::Type(form, "y");
    // In the memo, Enter starts a second line, and "y" is typed into it.
    EXPECT_EQ(memo->Lines().Count(), 2);
    EXPECT_EQ(memo->Lines()[1], "y");
}

TEST(GroupBox, DisablingCascadesToWhatItHolds) {
    TForm form(nullptr);
    auto* group = new TGroupBox(&form);
    group->SetParent(&form);
    auto* check = new TCheckBox(&form);
    check->SetParent(group);
    form.ShowForm();
    EXPECT_TRUE(check->CanFocus());
    group->SetEnabled(false);
    EXPECT_FALSE(check->CanFocus());
    EXPECT_FALSE(check->IsEffectivelyEnabled());
    // Disabling the group leaves the check box's own Enabled flag true, but it cannot be focused
    // and a user click on it throws.
    EXPECT_TRUE(check->Enabled());
    EXPECT_THROW(user::Click(*check), rtl::Exception);
}

TEST(RadioButton, CheckingOneUnchecksItsSiblings) {
    TForm form(nullptr);
    auto* a = new TRadioButton(&form);
    auto* b = new TRadioButton(&form);
    a->SetParent(&form);
    b->SetParent(&form);
    form.ShowForm();
    user::Click(*a);
    user::Click(*b);
    // Both buttons share the form as their parent, so clicking b unchecks a.
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
}

TEST(CheckBox, ClickTogglesAndRunsOnClick) {
    TForm form(nullptr);
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    int clicks = 0;
    box->OnClick = [&](rtl::TComponent*) { ++clicks; };
    form.ShowForm();
    user::Click(*box);
    EXPECT_TRUE(box->Checked());
    box->SetChecked(false);
    // SetChecked also runs OnClick, so the user click and the call count 2.
    EXPECT_EQ(clicks, 2);
}

TEST(ComboBox, DropDownListSelectsByTypedLetterAndArrows) {
    TForm form(nullptr);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetStyle(TComboBoxStyle::DropDownList);
    combo->Items() = rtl::TStringList{"Contendo", "Iniciado", "Finalizado"};
    combo->SetItemIndex(0);
    form.ShowForm();
    user::Type(form, "f");
    // Typing "f" jumps to the first item starting with that letter, "Finalizado" at index 2; Up
    // then moves to index 1.
    EXPECT_EQ(combo->ItemIndex(), 2);
    user::Press(form, VK_UP);
    EXPECT_EQ(combo->Text(), "Iniciado");
}

}  // namespace
