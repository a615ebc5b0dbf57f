// What the edit base window does differently from its translated twin: the
// consult mode enables saving again whatever it was before, and Novo and
// Grava are virtual, so the buttons reach a derived window's own. The
// protocol both share is tested in EditWindowCore_test.cpp.
#include "forms/C_DetailGrid2.h"

#include "tests/forms/EditWindowFixture.h"

namespace {

using namespace ui;

// A derived window that replaces Grava, counting the saves it passes on.
class TF_TesteGrava : public formstest::TestEditWindow<forms::TF_DetailGrid2> {
public:
    using TestEditWindow::TestEditWindow;
    void Grava() override {
        ++saves;
        TF_DetailGrid2::Grava();
    }
    int saves = 0;
};

class DetailGrid2 : public formstest::EditWindowFixture<TF_TesteGrava> {};

TEST_F(DetailGrid2, ConsultDisablesSavingForThatShowingAndEnablesItAfterwards) {
    window_->B_Grava->SetEnabled(false);  // enabled afterwards all the same
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        EXPECT_FALSE(window_->B_Novo->Enabled());
        EXPECT_FALSE(window_->Novo1->Enabled());
        EXPECT_FALSE(window_->Grava1->Enabled());
        user::Press(form, 'S', ssCtrl);  // disabled: nothing happens
        user::Press(form, VK_ESCAPE);
    });
    window_->ConsultaRegistro(*query_);
    EXPECT_TRUE(window_->B_Grava->Enabled());
    EXPECT_TRUE(window_->B_Novo->Enabled());
    EXPECT_TRUE(window_->Grava1->Enabled());
    EXPECT_TRUE(window_->Novo1->Enabled());
    EXPECT_EQ(window_->saves, 0);
}

TEST_F(DetailGrid2, TheButtonsAndTheCloseQuestionSaveThroughTheDerivedGrava) {
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        user::Click(*window_->B_Novo);
        user::Type(form, "Nova");
        user::Focus(*window_->DBEditCodigo);
        user::Type(form, "4");
        user::Press(form, VK_ESCAPE);
    });
    user_.Answer(mrYes);
    window_->AlteraRegistro(*query_);
    EXPECT_EQ(window_->saves, 2);
    EXPECT_EQ(Description(4), "Nova");
}

}  // namespace
