// The editing protocol that both edit base windows share, driven as a user
// would on each of them: insert, alter, the save and delete transactions, the
// close question, the exit handler before a save, Enter, and view-only.
#include "forms/EditWindowCore.h"

#include "forms/C_DetailGrid2.h"
#include "forms/C_DetailGrid5.h"
#include "tests/forms/EditWindowFixture.h"

namespace {

using namespace ui;
using formstest::TestEditWindow;

// The delete with its question, in each window's form.
void AskToDelete(forms::TF_DetailGrid2& window, db::TQuery& query) { window.ExcluiRegistro(query); }
void AskToDelete(forms::TF_DetailGrid5& window, db::TQuery& query) { window.ExcluiRegistro(query, true, mrNone); }

template <class Window>
class EditWindow : public formstest::EditWindowFixture<Window> {};

using Windows = ::testing::Types<TestEditWindow<forms::TF_DetailGrid2>, TestEditWindow<forms::TF_DetailGrid5>>;
TYPED_TEST_SUITE(EditWindow, Windows);

TYPED_TEST(EditWindow, InsertTypesANewRowAndSavesItRunningTheExitHandlerOnce) {
    auto* w = this->window_;
    int exits = 0;
    w->DBEditCodigo->OnExit = [&](rtl::TComponent* sender) {
        EXPECT_EQ(sender, w->DBEditCodigo);
        EXPECT_EQ(this->query_->FieldByName("codigo")->AsString(), "3");  // the text is in its field
        ++exits;
    };
    ScopedResponder scope(this->user_);
    this->user_.Play([&](TForm& form) {
        EXPECT_EQ(form.ActiveControl(), w->DBEditDescricao);  // FirstTabField
        user::Type(form, "Isento");
        user::Focus(*w->DBEditCodigo);
        user::Type(form, "3");
        user::Click(*w->B_Grava);  // speed buttons take no focus: the edit still has it
    });
    w->NovoRegistro(*this->query_);
    EXPECT_EQ(this->Description(3), "Isento");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(w->commits, std::vector<bool>{false});
    EXPECT_FALSE(this->query_->UpdatesPending());
    EXPECT_FALSE(this->database_->InTransaction());
}

TYPED_TEST(EditWindow, AlterSavesWithTheMenuShortcutAndTheFocusedTextIsWritten) {
    ScopedResponder scope(this->user_);
    this->user_.Play([](TForm& form) {
        user::Type(form, "Geral");        // still in the focused edit
        user::Press(form, 'S', ssCtrl);  // Grava1 -> B_Grava
    });
    this->window_->AlteraRegistro(*this->query_);
    EXPECT_EQ(this->Description(1), "Geral");
}

// The save commits whatever transaction is active, one the caller had
// started included: a second connection sees the caller's own change too.
TYPED_TEST(EditWindow, ASaveCommitsATransactionTheCallerHadStarted) {
    this->database_->StartTransaction();
    this->Engine("UPDATE KELVO.TESTE_GRUPO SET DESCRICAO = 'Do chamador' WHERE CODIGO = 2");
    ScopedResponder scope(this->user_);
    this->user_.Play([](TForm& form) {
        user::Type(form, "Geral");
        user::Press(form, 'S', ssCtrl);
    });
    this->window_->AlteraRegistro(*this->query_);
    EXPECT_FALSE(this->database_->InTransaction());
    std::unique_ptr<db::Connection> other = hostschema::OpenServer(this->folder_, "TESTER");
    auto read = [&](int code) {
        return hostschema::QueryValue(other->Raw(), "SELECT DESCRICAO FROM KELVO.TESTE_GRUPO WHERE CODIGO = " +
                                                        std::to_string(code)).AsString();
    };
    EXPECT_EQ(read(1), "Geral");
    EXPECT_EQ(read(2), "Do chamador");
}

TYPED_TEST(EditWindow, AFailingSaveRollsBackAndKeepsTheCachedChange) {
    auto* w = this->window_;
    ScopedResponder scope(this->user_);
    this->user_.Play([&](TForm& form) {
        user::Focus(*w->DBEditCodigo);
        user::Type(form, "9");  // no description: the server refuses the row
        user::Click(*w->B_Novo);
        EXPECT_EQ(w->shows, 1);  // no new row after a failed save
        user::Click(*w->B_Grava);
        EXPECT_TRUE(form.Showing());
        EXPECT_EQ(this->query_->State(), db::TDataSetState::Edit);
        EXPECT_TRUE(this->query_->UpdatesPending());
        EXPECT_FALSE(this->database_->InTransaction());
        user::Press(form, VK_ESCAPE);  // the close question: discard
    });
    this->user_.Answer(mrNo);
    w->NovoRegistro(*this->query_);
    EXPECT_EQ(this->errors_.size(), 2u);
    EXPECT_EQ(this->Rows(), 2);
    EXPECT_TRUE(w->commits.empty());  // the apply failed before OnCommit
    EXPECT_FALSE(this->query_->UpdatesPending());
}

TYPED_TEST(EditWindow, DeleteAsksFirstAndCommitsWithOnCommitTrue) {
    auto* w = this->window_;
    ScopedResponder scope(this->user_);
    this->user_.Answer(mrNo);
    AskToDelete(*w, *this->query_);
    EXPECT_EQ(this->Description(1), "Normal");
    EXPECT_FALSE(this->query_->UpdatesPending());
    EXPECT_TRUE(w->commits.empty());
    this->user_.Answer(mrYes);
    AskToDelete(*w, *this->query_);
    EXPECT_EQ(this->Rows(), 1);
    EXPECT_EQ(this->Description(1), "");
    EXPECT_EQ(w->commits, std::vector<bool>{true});
    EXPECT_EQ(this->Questions(), (std::vector<std::string>{"Deseja excluir registro?", "Deseja excluir registro?"}));
    EXPECT_FALSE(this->database_->InTransaction());
}

TYPED_TEST(EditWindow, AFailingDeleteRollsBackAndDiscardsTheCache) {
    this->update_->DeleteSQL().Clear();
    this->update_->DeleteSQL().Add("delete from kelvo.tabela_que_nao_existe where codigo = :OLD_codigo");
    ScopedResponder scope(this->user_);
    this->user_.Answer(mrYes);
    EXPECT_ANY_THROW(AskToDelete(*this->window_, *this->query_));
    EXPECT_EQ(this->Description(1), "Normal");
    EXPECT_EQ(this->query_->RecordCount(), 2);  // the deleted row is back in the cache
    EXPECT_FALSE(this->query_->UpdatesPending());
    EXPECT_FALSE(this->database_->InTransaction());
    EXPECT_TRUE(this->window_->commits.empty());
}

TYPED_TEST(EditWindow, TheCloseQuestionWithYesNoAndCancel) {
    auto* w = this->window_;
    ScopedResponder scope(this->user_);
    // Cancel keeps the window open with the typed data; No then discards.
    this->user_.Play([&](TForm& form) {
        user::Type(form, "Mudou");
        user::Focus(*w->DBEditCodigo);
        user::Press(form, VK_ESCAPE);
        EXPECT_TRUE(form.Showing());
        EXPECT_EQ(this->query_->FieldByName("descricao")->AsString(), "Mudou");
        user::Press(form, VK_ESCAPE);
    });
    this->user_.Answer(mrCancel);
    this->user_.Answer(mrNo);
    w->AlteraRegistro(*this->query_);
    EXPECT_EQ(this->Description(1), "Normal");
    // Yes saves.
    this->user_.Play([&](TForm& form) {
        user::Type(form, "Sim");
        user::Focus(*w->DBEditCodigo);
        user::Click(*w->B_Sair);
    });
    this->user_.Answer(mrYes);
    w->AlteraRegistro(*this->query_);
    EXPECT_EQ(this->Description(1), "Sim");
    // Unchanged data asks nothing.
    this->user_.Play([](TForm& form) { user::Press(form, VK_ESCAPE); });
    w->AlteraRegistro(*this->query_);
    EXPECT_TRUE(this->user_.Done());
    EXPECT_EQ(this->Questions().size(), 3u);
}

TYPED_TEST(EditWindow, AValidationInTheExitHandlerStopsTheSaveWithTheFocusBack) {
    auto* w = this->window_;
    w->DBEditDescricao->OnExit = [this](rtl::TComponent*) {
        if (this->query_->FieldByName("descricao")->AsString() == "ruim") throw rtl::Exception("Descrição inválida");
    };
    ScopedResponder scope(this->user_);
    this->user_.Play([&](TForm& form) {
        user::Type(form, "ruim");
        user::Click(*w->B_Grava);
        EXPECT_EQ(this->errors_, std::vector<std::string>{"Descrição inválida"});
        EXPECT_EQ(form.ActiveControl(), w->DBEditDescricao);
        EXPECT_TRUE(w->commits.empty());
        EXPECT_FALSE(this->database_->InTransaction());
        EXPECT_TRUE(w->DBEditDescricao->OnExit != nullptr);
        user::Type(form, "boa");
        user::Click(*w->B_Grava);
    });
    w->AlteraRegistro(*this->query_);
    EXPECT_EQ(this->Description(1), "boa");
}

TYPED_TEST(EditWindow, NewSavesTheCurrentRowAndStartsAnotherShowingAgain) {
    auto* w = this->window_;
    ScopedResponder scope(this->user_);
    this->user_.Play([&](TForm& form) {
        user::Click(*w->B_Novo);  // an empty save, then a new row
        EXPECT_EQ(this->query_->State(), db::TDataSetState::Insert);
        EXPECT_EQ(w->shows, 2);
        user::Press(form, VK_ESCAPE);
    });
    w->AlteraRegistro(*this->query_);
    EXPECT_EQ(w->commits, std::vector<bool>{false});
    EXPECT_EQ(this->query_->State(), db::TDataSetState::Browse);
}

TYPED_TEST(EditWindow, EnterMovesToTheNextControlAndAcrossTheGridColumns) {
    auto* w = this->window_;
    w->Q_Lista->SQL().Add("select codigo, descricao from kelvo.teste_grupo");
    w->Q_Lista->Open();
    ScopedResponder scope(this->user_);
    this->user_.Play([&](TForm& form) {
        user::Press(form, VK_RETURN);
        EXPECT_EQ(form.ActiveControl(), w->DBGrid1);
        user::Press(form, VK_RETURN);
        EXPECT_EQ(w->DBGrid1->SelectedIndex(), 1);
        user::Press(form, VK_RETURN);  // past the last column: the first
        EXPECT_EQ(w->DBGrid1->SelectedIndex(), 0);
        EXPECT_EQ(form.ActiveControl(), w->DBGrid1);
        user::Press(form, VK_ESCAPE);
    });
    w->ConsultaRegistro(*this->query_);
}

TYPED_TEST(EditWindow, WithoutTheUpdateRightTheWindowIsViewOnlyAndRestoredAfterwards) {
    auto* w = this->window_;
    this->Engine("INSERT INTO KELVO.USUARIO_DIREITO VALUES ('TESTER', 0, 1, 0)");
    w->B_Novo->SetEnabled(false);  // a state of its own, to be put back as found
    ScopedResponder scope(this->user_);
    this->user_.Play([&](TForm& form) {
        EXPECT_FALSE(w->B_Grava->Enabled());
        EXPECT_FALSE(w->Grava1->Enabled());
        EXPECT_FALSE(w->Exclui1->Enabled());
        EXPECT_TRUE(w->B_Sair->Enabled());
        EXPECT_TRUE(w->Sair1->Enabled());
        EXPECT_TRUE(w->DBGrid1->ReadOnly());
        user::Type(form, "Digitado");
        user::Focus(*w->DBEditCodigo);
        user::Press(form, VK_ESCAPE);  // no question without the update right
    });
    w->AlteraRegistro(*this->query_);
    EXPECT_EQ(this->Description(1), "Normal");
    EXPECT_EQ(w->shows, 1);
    EXPECT_FALSE(w->OnShow);  // detached until the next entry
    this->Engine("DELETE FROM KELVO.USUARIO_DIREITO");
    this->user_.Play([&](TForm& form) {
        EXPECT_FALSE(w->B_Novo->Enabled());  // as it was before the view-only use
        EXPECT_TRUE(w->B_Grava->Enabled());
        EXPECT_TRUE(w->Exclui1->Enabled());
        EXPECT_FALSE(w->DBGrid1->ReadOnly());
        user::Press(form, VK_ESCAPE);
    });
    w->NovoRegistro(*this->query_);
    EXPECT_EQ(w->shows, 2);
    EXPECT_EQ(w->SavedObjectsCount(), 0);
}

TYPED_TEST(EditWindow, ViewOnlyKeepsEveryControlOfABigWindow) {
    auto* w = this->window_;
    // Hidden: only their number matters, not where they would stand.
    for (int i = 0; i < 600; ++i) forms::MakeControl<TSpeedButton>(w, "", w)->Hide();
    this->Engine("INSERT INTO KELVO.USUARIO_DIREITO VALUES ('TESTER', 0, 1, 0)");
    ScopedResponder scope(this->user_);
    this->user_.Play([](TForm& form) { user::Press(form, VK_ESCAPE); });
    w->AlteraRegistro(*this->query_);
    // entry 0, 600 buttons, B_Novo and B_Grava, and the menu items but Sair1
    EXPECT_GT(w->SavedObjectsCount(), 1 + 600 + 2);
    this->Engine("DELETE FROM KELVO.USUARIO_DIREITO");
    this->user_.Play([](TForm& form) { user::Press(form, VK_ESCAPE); });
    w->NovoRegistro(*this->query_);
    EXPECT_TRUE(static_cast<TSpeedButton*>(w->Components(w->ComponentCount() - 1))->Enabled());
}

}  // namespace
