// The edit base window on a real cached-update query: insert, alter,
// consult, delete, the save transaction, the close question and view-only.
#include "forms/C_DetailGrid2.h"

#include "forms/C_Global_Form.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/User.h"
#include "tests/forms/ServerFixture.h"

namespace {

using namespace ui;

// A derived edit window: the code and description of a group, and a grid.
class TF_Teste : public forms::TF_DetailGrid2 {
public:
    explicit TF_Teste(rtl::TComponent* owner) : TF_DetailGrid2(owner) {
        DS_Teste = new db::TDataSource(this);
        DBEditCodigo = forms::MakeControl<TDBEdit>(this, "DBEditCodigo", this);
        DBEditCodigo->SetDataSource(DS_Teste);
        DBEditCodigo->SetDataField("CODIGO");
        DBEditDescricao = forms::MakeControl<TDBEdit>(this, "DBEditDescricao", this);
        DBEditDescricao->SetDataSource(DS_Teste);
        DBEditDescricao->SetDataField("DESCRICAO");
        DBGrid1 = forms::MakeControl<TDBGrid>(this, "DBGrid1", this);
    }
    void FormCreate(rtl::TComponent* sender) override {
        TF_DetailGrid2::FormCreate(sender);
        OnCommit = [this](bool deleting) { commits.push_back(deleting); };
    }
    void FormShow(rtl::TComponent* sender) override {
        DS_Teste->SetDataSet(MainTable);
        FirstTabField = DBEditDescricao;
        TF_DetailGrid2::FormShow(sender);
        ++shows;
    }
    db::TDataSource* DS_Teste;
    TDBEdit* DBEditCodigo;
    TDBEdit* DBEditDescricao;
    TDBGrid* DBGrid1;
    std::vector<bool> commits;
    int shows = 0;
};

class DetailGrid2 : public formstest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        window_ = CreateForm<TF_Teste>(app_.get());
    }
    std::string Description(int code) {
        return Stored("SELECT DESCRICAO FROM KELVO.TESTE_GRUPO WHERE CODIGO = " + std::to_string(code)).AsString();
    }
    TF_Teste* window_ = nullptr;
    ScriptedResponder user_;
};

TEST_F(DetailGrid2, InsertTypesANewRowAndSavesIt) {
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        EXPECT_EQ(form.ActiveControl(), window_->DBEditDescricao);  // FirstTabField
        user::Type(form, "Isento");
        user::Focus(*window_->DBEditCodigo);
        user::Type(form, "3");
        user::Click(*window_->B_Grava);
    });
    window_->NovoRegistro(*query_);
    EXPECT_EQ(Description(3), "Isento");
    EXPECT_EQ(window_->commits, std::vector<bool>{false});
    EXPECT_FALSE(query_->UpdatesPending());
    EXPECT_FALSE(database_->InTransaction());
}

TEST_F(DetailGrid2, AlterSavesWithTheMenuShortcutAndTheFocusedTextIsWritten) {
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        user::Type(form, "Geral");        // still in the focused edit
        user::Press(form, 'S', ssCtrl);  // Grava1 -> B_Grava
    });
    window_->AlteraRegistro(*query_);
    EXPECT_EQ(Description(1), "Geral");
}

TEST_F(DetailGrid2, AFailingSaveRollsBackAndKeepsTheCachedChange) {
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        user::Focus(*window_->DBEditCodigo);
        user::Type(form, "9");  // no description: the server refuses the row
        user::Click(*window_->B_Grava);
        EXPECT_TRUE(form.Showing());
        EXPECT_EQ(query_->State(), db::TDataSetState::Edit);
        EXPECT_TRUE(query_->UpdatesPending());
        EXPECT_FALSE(database_->InTransaction());
        user::Press(form, VK_ESCAPE);  // the close question: discard
    });
    user_.Answer(mrNo);
    window_->NovoRegistro(*query_);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO.TESTE_GRUPO").AsInteger(), 2);
    EXPECT_TRUE(window_->commits.empty());  // the apply failed before OnCommit
    EXPECT_FALSE(query_->UpdatesPending());
}

TEST_F(DetailGrid2, DeleteAsksFirstAndCommitsWithOnCommitTrue) {
    ScopedResponder scope(user_);
    user_.Answer(mrNo);
    window_->ExcluiRegistro(*query_);
    EXPECT_EQ(Description(1), "Normal");
    EXPECT_TRUE(window_->commits.empty());
    user_.Answer(mrYes);
    window_->ExcluiRegistro(*query_);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO.TESTE_GRUPO WHERE CODIGO = 1").AsInteger(), 0);
    EXPECT_EQ(window_->commits, std::vector<bool>{true});
    EXPECT_EQ(user_.AskedTexts(), (std::vector<std::string>{"Deseja excluir registro?", "Deseja excluir registro?"}));
}

TEST_F(DetailGrid2, TheCloseQuestionWithYesNoAndCancel) {
    ScopedResponder scope(user_);
    // Cancel keeps the window open with the typed data; No then discards.
    user_.Play([this](TForm& form) {
        user::Type(form, "Mudou");
        user::Focus(*window_->DBEditCodigo);
        user::Press(form, VK_ESCAPE);
        EXPECT_TRUE(form.Showing());
        EXPECT_EQ(query_->FieldByName("descricao")->AsString(), "Mudou");
        user::Press(form, VK_ESCAPE);
    });
    user_.Answer(mrCancel);
    user_.Answer(mrNo);
    window_->AlteraRegistro(*query_);
    EXPECT_EQ(Description(1), "Normal");
    // Yes saves.
    user_.Play([this](TForm& form) {
        user::Type(form, "Sim");
        user::Focus(*window_->DBEditCodigo);
        user::Click(*window_->B_Sair);
    });
    user_.Answer(mrYes);
    window_->AlteraRegistro(*query_);
    EXPECT_EQ(Description(1), "Sim");
    // Unchanged data asks nothing.
    user_.Play([](TForm& form) { user::Press(form, VK_ESCAPE); });
    window_->AlteraRegistro(*query_);
    EXPECT_TRUE(user_.Done());
}

TEST_F(DetailGrid2, ConsultDisablesSavingForThatShowingOnly) {
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        EXPECT_FALSE(window_->B_Grava->Enabled());
        EXPECT_FALSE(window_->Novo1->Enabled());
        user::Press(form, 'S', ssCtrl);  // disabled: nothing happens
        user::Press(form, VK_ESCAPE);
    });
    window_->ConsultaRegistro(*query_);
    EXPECT_TRUE(window_->B_Grava->Enabled());
    EXPECT_TRUE(window_->Novo1->Enabled());
    EXPECT_TRUE(window_->commits.empty());
}

TEST_F(DetailGrid2, WithoutTheUpdateRightTheWindowIsViewOnlyAndRestoredAfterwards) {
    Engine("INSERT INTO KELVO.USUARIO_DIREITO VALUES ('TESTER', 0, 1, 0)");
    window_->B_Novo->SetEnabled(false);  // a state of its own, to be put back as found
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        EXPECT_FALSE(window_->B_Grava->Enabled());
        EXPECT_FALSE(window_->Grava1->Enabled());
        EXPECT_FALSE(window_->Exclui1->Enabled());
        EXPECT_TRUE(window_->B_Sair->Enabled());
        EXPECT_TRUE(window_->Sair1->Enabled());
        EXPECT_TRUE(window_->DBGrid1->ReadOnly());
        user::Type(form, "Digitado");
        user::Focus(*window_->DBEditCodigo);
        user::Press(form, VK_ESCAPE);  // no question without the update right
    });
    window_->AlteraRegistro(*query_);
    EXPECT_EQ(Description(1), "Normal");
    EXPECT_EQ(window_->shows, 1);
    EXPECT_FALSE(window_->OnShow);  // detached until the next entry
    Engine("DELETE FROM KELVO.USUARIO_DIREITO");
    user_.Play([this](TForm& form) {
        EXPECT_FALSE(window_->B_Novo->Enabled());  // as it was before the view-only use
        EXPECT_TRUE(window_->B_Grava->Enabled());
        EXPECT_TRUE(window_->Exclui1->Enabled());
        EXPECT_FALSE(window_->DBGrid1->ReadOnly());
        user::Press(form, VK_ESCAPE);
    });
    window_->NovoRegistro(*query_);
    EXPECT_EQ(window_->shows, 2);
    EXPECT_EQ(window_->SavedObjectsCount(), 0);
}

TEST_F(DetailGrid2, ViewOnlyKeepsEveryControlOfABigWindow) {
    for (int i = 0; i < 600; ++i) forms::MakeControl<TSpeedButton>(window_, "", window_);
    Engine("INSERT INTO KELVO.USUARIO_DIREITO VALUES ('TESTER', 0, 1, 0)");
    ScopedResponder scope(user_);
    user_.Play([](TForm& form) { user::Press(form, VK_ESCAPE); });
    window_->AlteraRegistro(*query_);
    // entry 0, 600 buttons, B_Novo and B_Grava, and the menu items but Sair1
    EXPECT_GT(window_->SavedObjectsCount(), 1 + 600 + 2);
    Engine("DELETE FROM KELVO.USUARIO_DIREITO");
    user_.Play([](TForm& form) { user::Press(form, VK_ESCAPE); });
    window_->NovoRegistro(*query_);
    EXPECT_TRUE(static_cast<TSpeedButton*>(window_->Components(window_->ComponentCount() - 1))->Enabled());
}

TEST_F(DetailGrid2, AValidationInTheExitHandlerStopsTheSaveWithTheFocusBack) {
    window_->DBEditDescricao->OnExit = [this](rtl::TComponent*) {
        if (query_->FieldByName("descricao")->AsString() == "ruim") throw rtl::Exception("Descrição inválida");
    };
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        user::Type(form, "ruim");
        user::Click(*window_->B_Grava);
        EXPECT_EQ(errors_, std::vector<std::string>{"Descrição inválida"});
        EXPECT_EQ(form.ActiveControl(), window_->DBEditDescricao);
        EXPECT_TRUE(window_->commits.empty());
        EXPECT_TRUE(window_->DBEditDescricao->OnExit != nullptr);
        user::Type(form, "boa");
        user::Click(*window_->B_Grava);
    });
    window_->AlteraRegistro(*query_);
    EXPECT_EQ(Description(1), "boa");
}

TEST_F(DetailGrid2, NewSavesTheCurrentRowAndStartsAnotherShowingAgain) {
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        user::Click(*window_->B_Novo);  // an empty save, then a new row
        EXPECT_EQ(query_->State(), db::TDataSetState::Insert);
        EXPECT_EQ(window_->shows, 2);
        user::Press(form, VK_ESCAPE);
    });
    window_->AlteraRegistro(*query_);
    EXPECT_EQ(window_->commits, std::vector<bool>{false});
    EXPECT_EQ(query_->State(), db::TDataSetState::Browse);
}

}  // namespace
