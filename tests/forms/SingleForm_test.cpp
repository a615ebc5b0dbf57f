// The simple base windows: Enter moves on, Esc closes, derived handlers.
#include "forms/C_Form.h"

#include <gtest/gtest.h>

#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/User.h"

namespace {

using namespace ui;

// A window with an edit, a memo, a grid of three columns and a last edit.
template <class Base>
class Window : public Base {
public:
    // Creates the controls in the order the tests expect focus to follow: Edit1, Memo1, DBGrid1,
    // then Edit2. Enter in Edit1 is expected to land on Memo1, and Enter in the plain generation's
    // memo on DBGrid1. The grid gets exactly three columns, so index 2 is its last column. Edit2
    // is the last control, the one the Esc test starts from.
    explicit Window(rtl::TComponent* owner) : Base(owner) {
        Edit1 = forms::MakeControl<TEdit>(this, "Edit1", this);
        Edit1->SetBounds(8, 45, 120, 21);
        Memo1 = forms::MakeControl<TMemo>(this, "Memo1", this);
        Memo1->SetBounds(8, 70, 200, 60);
        DBGrid1 = forms::MakeControl<TDBGrid>(this, "DBGrid1", this);
        DBGrid1->SetBounds(8, 134, 300, 70);
        for (const char* f : {"A", "B", "C"}) DBGrid1->AddColumn(f);
        Edit2 = forms::MakeControl<TEdit>(this, "Edit2", this);
        Edit2->SetBounds(216, 70, 120, 21);
    }
    // Calls the base handler first so the window's own show behaviour still runs, then counts. A
    // count of 1 after one ShowForm shows that a derived handler is reached exactly once.
    void FormShow(rtl::TComponent* sender) override {
        Base::FormShow(sender);
        ++shows;
    }
    TEdit* Edit1;
    TMemo* Memo1;
    TDBGrid* DBGrid1;
    TEdit* Edit2;
    int shows = 0;
};

template <class W>
struct SingleFormTest : ::testing::Test {
    // Each test gets a fresh window with no owner, and the unique_ptr is what deletes it.
    std::unique_ptr<W> w{CreateForm<W>(nullptr)};
};
using Windows = ::testing::Types<Window<forms::TF_Single_Form>, Window<forms::TF_Single_Form5>>;
// Every TYPED_TEST below runs once for TF_Single_Form and once for TF_Single_Form5, so the
// behaviour they check must hold in both generations.
TYPED_TEST_SUITE(SingleFormTest, Windows);

// Typing right after ShowForm goes to Edit1, so Edit1 must hold focus on show. Enter must move
// focus to Memo1 without adding anything to the edit's text, which stays "x".
TYPED_TEST(SingleFormTest, EnterInAnEditMovesOnWithoutTypingIt) {
    auto& w = *this->w;
    w.ShowForm();
    EXPECT_EQ(w.shows, 1);
    user::Type(w, "x");
    user::Press(w, VK_RETURN);
    EXPECT_EQ(w.Edit1->Text(), "x");
    EXPECT_EQ(w.ActiveControl(), w.Memo1);
}

// Starting at column index 1, the first Enter steps to index 2, the last of the three columns. The
// second Enter wraps to index 0 instead of leaving the grid, so the active control is still
// DBGrid1.
TYPED_TEST(SingleFormTest, EnterInTheLastGridColumnSelectsTheFirst) {
    auto& w = *this->w;
    w.ShowForm();
    user::Focus(*w.DBGrid1);
    w.DBGrid1->SetSelectedIndex(1);
    user::Press(w, VK_RETURN);
    EXPECT_EQ(w.DBGrid1->SelectedIndex(), 2);
    user::Press(w, VK_RETURN);
    EXPECT_EQ(w.DBGrid1->SelectedIndex(), 0);
    EXPECT_EQ(w.ActiveControl(), w.DBGrid1);
}

// The scripted responder, installed for the scope, runs the lambda while ShowModal is waiting. The
// form it receives is the window itself, which is why the static_cast to TypeParam can reach
// Edit2. Esc pressed from the last control must end the modal loop with mrCancel.
TYPED_TEST(SingleFormTest, EscClosesTheModalWindowFromAnyControl) {
    auto& w = *this->w;
    ScriptedResponder player;
    ScopedResponder scope(player);
    player.Play([](TForm& form) {
        auto& window = static_cast<TypeParam&>(form);
        user::Focus(*window.Edit2);
        user::Press(form, VK_ESCAPE);
    });
    EXPECT_EQ(w.ShowModal(), mrCancel);
}

// The generations part ways here. In the plain form, Enter in the memo moves focus to DBGrid1 and
// types nothing. In Form5, focus stays in the memo and the line breaks as CR LF after the typed
// "a".
TEST(SingleForm, EnterInAMemoMovesOnButBreaksTheLineInTheFiveGeneration) {
    std::unique_ptr<Window<forms::TF_Single_Form>> plain(CreateForm<Window<forms::TF_Single_Form>>(nullptr));
    std::unique_ptr<Window<forms::TF_Single_Form5>> five(CreateForm<Window<forms::TF_Single_Form5>>(nullptr));
    plain->ShowForm();
    user::Focus(*plain->Memo1);
    user::Press(*plain, VK_RETURN);
    EXPECT_EQ(plain->ActiveControl(), plain->DBGrid1);
    EXPECT_EQ(plain->Memo1->Text(), "");
    five->ShowForm();
    user::Focus(*five->Memo1);
    user::Type(*five, "a");
    user::Press(*five, VK_RETURN);
    EXPECT_EQ(five->ActiveControl(), five->Memo1);
    EXPECT_EQ(five->Memo1->Text(), "a\r\n");
}

// Captions, hints and the client width are expected to differ between the generations. KeyPreview
// is checked only on the plain form.
TEST(SingleForm, TheTwoGenerationsDifferWhereTheyShould) {
    std::unique_ptr<forms::TF_Single_Form> plain(CreateForm<forms::TF_Single_Form>(nullptr));
    std::unique_ptr<forms::TF_Single_Form5> five(CreateForm<forms::TF_Single_Form5>(nullptr));
    EXPECT_EQ(plain->Sair1->Caption(), "&Salir");
    EXPECT_EQ(five->Sair1->Caption(), "&Sair");
    EXPECT_EQ(plain->B_Sair->Hint(), "Cerra la pantalla");
    EXPECT_EQ(five->B_Sair->Hint(), "Fechar a tela");
    EXPECT_EQ(plain->ClientWidth(), 400);
    EXPECT_EQ(five->ClientWidth(), 398);
    EXPECT_TRUE(plain->KeyPreview());
}

}  // namespace
