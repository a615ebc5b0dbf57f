// What the translated edit base window does differently from its twin: its
// questions in the three languages, the delete that can skip the question,
// the title sort on the marker lines, the exit handler run before the close
// question, and the consult mode that puts the save controls back as found.
// The protocol both share is tested in EditWindowCore_test.cpp.
#include "forms/C_DetailGrid5.h"

#include "forms/SqlMarkers.h"
#include "platform/ui/Screen.h"
#include "tests/forms/EditWindowFixture.h"

namespace {

using namespace ui;
using TF_Teste5 = formstest::TestEditWindow<forms::TF_DetailGrid5>;

class DetailGrid5 : public formstest::EditWindowFixture<TF_Teste5> {
protected:
    void SetUp() override {
        EditWindowFixture::SetUp();
        window_->DBGrid1->OnTitleClick = [this](TColumn* column) { window_->CliqueTitulo(column); };
    }
    void SetLanguage(int language) { host::DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(language); }
    // Clicks a title of the window's grid as the mouse would.
    void ClickTitle(int column) {
        int left = 11;
        for (int i = 0; i < column; ++i) left += window_->DBGrid1->Columns(i).Width;
        user::ClickAt(*window_->DBGrid1, left + 5, 5);
    }
    std::vector<std::string> ListedCodes() {
        std::vector<std::string> codes;
        for (int row = 0; row < window_->DBGrid1->RowCount(); ++row) codes.push_back(window_->DBGrid1->CellText(row, 0));
        return codes;
    }
};

// ---- the questions in the active language

TEST_F(DetailGrid5, QuestionsAndCaptionsFollowTheSharedLanguage) {
    // Texts of the window's language table; the controls it has no text for
    // (B_Grava, Grava1, Modifica1) keep their Portuguese captions.
    struct Row {
        int language;
        const char* deleteQuestion;
        const char* closeQuestion;
        const char* sair;
        const char* novo;
    } rows[] = {
        {2, "Desea borrar el registro?", "Desea gravar el registro?", "&Salir", "&Nuevo"},
        {3, "Do you delete record?", "Do you save record?", "E&xit", "&New"},
        {1, "Deseja excluir registro?", "Dados alterados. Deseja gravar o registro?", "&Sair", "&Novo"},
    };
    ScopedResponder scope(user_);
    for (const Row& row : rows) {
        SCOPED_TRACE("language " + std::to_string(row.language));
        SetLanguage(row.language);
        EXPECT_EQ(window_->B_Sair->Caption(), row.sair);
        EXPECT_EQ(window_->Sair1->Caption(), row.sair);
        EXPECT_EQ(window_->B_Novo->Caption(), row.novo);
        EXPECT_EQ(window_->B_Grava->Caption(), "&Grava");
        EXPECT_EQ(window_->Modifica1->Caption(), "&Modifica");
        user_.Answer(mrNo);
        window_->ExcluiRegistro(*query_, true, mrYes);  // the answer given, not Retorno, decides
        user_.Play([this](TForm& form) {
            user::Type(form, "Mudou");
            user::Click(*window_->B_Sair);
        });
        user_.Answer(mrNo);
        window_->AlteraRegistro(*query_);
        std::vector<std::string> asked = Questions();
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked[asked.size() - 2], row.deleteQuestion);
        EXPECT_EQ(asked.back(), row.closeQuestion);
    }
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Description(1), "Normal");
}

TEST_F(DetailGrid5, WithoutTheSharedDispatcherTheQuestionIsPortuguese) {
    delete host::DataModule_Library;
    host::DataModule_Library = nullptr;
    auto* unattached = CreateForm<TF_Teste5>(app_.get());
    EXPECT_EQ(unattached->siLang_F_DetailGrid5->Dispatcher(), nullptr);
    ScopedResponder scope(user_);
    user_.Answer(mrNo);
    unattached->ExcluiRegistro(*query_, true, 0);
    EXPECT_EQ(Questions(), std::vector<std::string>{"Deseja excluir registro?"});
}

// ---- the delete that can skip the question

TEST_F(DetailGrid5, DeleteWithoutTheQuestionTakesTheGivenAnswer) {
    // Only the code of Yes (6) deletes; nothing is asked (an unexpected
    // question would raise ENoResponder).
    ScopedResponder scope(user_);
    for (int retorno : {mrNo, mrOk, mrCancel, mrNone}) {
        SCOPED_TRACE("Retorno " + std::to_string(retorno));
        window_->ExcluiRegistro(*query_, false, retorno);
        EXPECT_EQ(Description(1), "Normal");
        EXPECT_FALSE(query_->UpdatesPending());
    }
    EXPECT_TRUE(window_->commits.empty());
    window_->ExcluiRegistro(*query_, false, mrYes);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO.TESTE_GRUPO WHERE CODIGO = 1").AsInteger(), 0);
    EXPECT_EQ(window_->commits, std::vector<bool>{true});
    EXPECT_TRUE(user_.Log().empty());
    EXPECT_FALSE(query_->UpdatesPending());
    EXPECT_FALSE(database_->InTransaction());
}

// ---- the title sort

TEST_F(DetailGrid5, TitleClickReplacesTheOrderLineAndStaysAscending) {
    Engine("INSERT INTO KELVO.TESTE_GRUPO VALUES (3, 'Especial')");
    auto& sql = window_->Q_Lista->SQL();
    forms::WrapWithMarkers(sql, "select codigo, descricao from kelvo.teste_grupo");
    forms::ReplaceSearchLine(sql, "WHERE \"CODIGO\" < 10");
    sql.Add("ORDER BY \"CODIGO\"");
    // The search condition stays; only the order line changes.
    const std::vector<std::string> sortedByDescription{
        "SELECT * FROM (", "select codigo, descricao from kelvo.teste_grupo", ")", "/* Clausula WHERE */",
        "WHERE \"CODIGO\" < 10", "/* Clausula ORDER BY */", "ORDER BY \"DESCRICAO\""};
    window_->Q_Lista->Open();
    std::vector<TCursor> cursorsAtOpen;
    window_->Q_Lista->AfterOpen = [&](db::TDataSet*) { cursorsAtOpen.push_back(Screen().Cursor()); };
    ScopedResponder scope(user_);
    user_.Play([&](TForm& form) {
        EXPECT_EQ(ListedCodes(), (std::vector<std::string>{"1", "2", "3"}));
        ClickTitle(1);
        EXPECT_EQ(sql.Lines(), sortedByDescription);
        EXPECT_EQ(ListedCodes(), (std::vector<std::string>{"3", "1", "2"}));
        ClickTitle(1);  // a second click sorts the same way again
        EXPECT_EQ(sql.Lines(), sortedByDescription);
        EXPECT_EQ(ListedCodes(), (std::vector<std::string>{"3", "1", "2"}));
        ClickTitle(0);
        EXPECT_EQ(sql[sql.Count() - 1], "ORDER BY \"CODIGO\"");
        EXPECT_EQ(ListedCodes(), (std::vector<std::string>{"1", "2", "3"}));
        user::Press(form, VK_ESCAPE);
    });
    window_->ConsultaRegistro(*query_);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(cursorsAtOpen, std::vector<TCursor>(3, TCursor::HourGlass));
    EXPECT_EQ(Screen().Cursor(), TCursor::Default);
}

TEST_F(DetailGrid5, TitleClickOnATextWithoutMarkersAppendsThem) {
    Engine("INSERT INTO KELVO.TESTE_GRUPO VALUES (3, 'Especial')");
    auto& sql = window_->Q_Lista->SQL();
    sql.Add("select codigo, descricao");
    sql.Add("  from kelvo.teste_grupo where codigo > 1");
    window_->Q_Lista->Open();
    ScopedResponder scope(user_);
    user_.Play([&](TForm& form) {
        ClickTitle(1);
        EXPECT_EQ(sql.Lines(), (std::vector<std::string>{"select codigo, descricao",
                                                         "  from kelvo.teste_grupo where codigo > 1",
                                                         "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                                         "ORDER BY \"DESCRICAO\""}));
        EXPECT_EQ(ListedCodes(), (std::vector<std::string>{"3", "2"}));
        user::Press(form, VK_ESCAPE);
    });
    window_->ConsultaRegistro(*query_);
}

TEST_F(DetailGrid5, ARefusedSortLeavesTheQueryClosedAndTheNormalCursor) {
    // A text with an order of its own and no markers gets a second ORDER BY,
    // which the server refuses.
    window_->Q_Lista->SQL().Add("select codigo, descricao from kelvo.teste_grupo order by codigo");
    window_->Q_Lista->Open();
    ScopedResponder scope(user_);
    user_.Play([&](TForm& form) {
        ClickTitle(1);
        EXPECT_EQ(errors_.size(), 1u);
        EXPECT_FALSE(window_->Q_Lista->Active());
        EXPECT_EQ(Screen().Cursor(), TCursor::Default);
        user::Press(form, VK_ESCAPE);
    });
    window_->ConsultaRegistro(*query_);
}

// ---- where the shared protocol differs

TEST_F(DetailGrid5, ClosingWithAFocusedEditRunsItsExitHandlerOnceThenAsks) {
    int exits = 0;
    window_->DBEditDescricao->OnExit = [&](rtl::TComponent*) { ++exits; };
    ScopedResponder scope(user_);
    // The typed text reaches the field only through the exit step, so the
    // question is asked; Cancel keeps the window open, Yes saves.
    user_.Play([&](TForm& form) {
        user::Type(form, "Mudou");
        user::Press(form, VK_ESCAPE);
        EXPECT_TRUE(form.Showing());
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(form.ActiveControl(), window_->DBEditDescricao);
        user::Press(form, VK_ESCAPE);
    });
    user_.Answer(mrCancel);
    user_.Answer(mrYes);
    window_->AlteraRegistro(*query_);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(Description(1), "Mudou");
    // Unchanged data asks nothing.
    user_.Play([](TForm& form) { user::Press(form, VK_ESCAPE); });
    window_->AlteraRegistro(*query_);
    EXPECT_TRUE(user_.Done());
}

TEST_F(DetailGrid5, ConsultGivesTheSaveControlsBackTheirOwnStates) {
    window_->B_Grava->SetEnabled(false);  // a derived window's choice
    ScopedResponder scope(user_);
    user_.Play([this](TForm& form) {
        EXPECT_FALSE(window_->B_Novo->Enabled());
        EXPECT_FALSE(window_->Novo1->Enabled());
        user::Press(form, 'S', ssCtrl);  // Grava1 is disabled: nothing happens
        user::Press(form, VK_ESCAPE);
    });
    window_->ConsultaRegistro(*query_);
    EXPECT_FALSE(window_->B_Grava->Enabled());
    EXPECT_TRUE(window_->B_Novo->Enabled());
    EXPECT_TRUE(window_->Grava1->Enabled());
    EXPECT_TRUE(window_->Novo1->Enabled());
    EXPECT_TRUE(window_->commits.empty());
}

}  // namespace
