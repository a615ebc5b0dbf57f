// The filter window on its own: the statement and test statement of the OK
// step, the order page, the connector and period buttons, the parameters
// of the filtered query, and the comma text it exchanges with the list.
#include "forms/C_FiltroGlobal.h"

#include "tests/forms/EntryGrid2Fixture.h"

namespace {

using namespace ui;
using forms::TF_FiltroGlobal;

class FiltroGlobal : public formstest::EntryGrid2Fixture {
protected:
    void SetUp() override {
        EntryGrid2Fixture::SetUp();
        query_ = window_->Q_Lista;
        query_->Open();
        filter_ = CreateForm<TF_FiltroGlobal>(app_.get());
        filter_->SQL_MAINTABLE = query_->Text();
    }
    db::TQuery* query_ = nullptr;
    TF_FiltroGlobal* filter_ = nullptr;
};

// Filtro called with true returns the statement without showing the window, keeps it in
// ResultCommand and leaves in Query1 a test statement that reads no row, because it adds "1 = 0",
// and that stays closed.
TEST_F(FiltroGlobal, OkStepBuildsTheStatementAndATestThatReadsNoRow) {
    // Each expected text starts from the list's own statement wrapped as the derived table X, so
    // the criterion can name its columns in capitals.
    const std::string b =
        "SELECT * FROM ( select codigo, descricao, valor, data from kelvo.teste_lista order by codigo\n) X";
    // The order clause as Filtro writes it: a plain item stays bare, while a "desc" item has its
    // column quoted, so "DESCRICAO desc" becomes "\"DESCRICAO\" desc".
    const std::string order = "/* Clausula ORDER BY */ order by CODIGO,\"DESCRICAO\" desc";
    struct Case { const char* criterion; const char* extra; std::vector<std::string> order; std::string result, test; };
    // Blank criterion and extra text, even spaces, give b unchanged and a test of " where 1 = 0".
    // A criterion is put in parentheses as typed, leading blank kept. With both, each is put in
    // parentheses and they are joined by " AND ". The test puts " and 1 = 0" after the where and
    // before any order clause.
    const Case cases[] = {
        {"", "", {}, b, b + " where 1 = 0"},
        {"  ", " ", {}, b, b + " where 1 = 0"},
        {" \"CODIGO\" = 1", "", {}, b + " where ( \"CODIGO\" = 1)", b + " where ( \"CODIGO\" = 1) and 1 = 0"},
        {"", "\"VALOR\" > 2", {}, b + " where (\"VALOR\" > 2)", b + " where (\"VALOR\" > 2) and 1 = 0"},
        {"\"CODIGO\" = 1 OR \"CODIGO\" = 2", "\"VALOR\" > 0", {},
         b + " where (\"CODIGO\" = 1 OR \"CODIGO\" = 2) AND (\"VALOR\" > 0)",
         b + " where (\"CODIGO\" = 1 OR \"CODIGO\" = 2) AND (\"VALOR\" > 0) and 1 = 0"},
        {"", "", {"CODIGO", "DESCRICAO desc"}, b + order, b + " where 1 = 0" + order},
        {"\"VALOR\" < 3", "", {"CODIGO", "DESCRICAO desc"}, b + " where (\"VALOR\" < 3)" + order,
         b + " where (\"VALOR\" < 3) and 1 = 0" + order},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        filter_->MemoWhere->SetText(c.criterion);
        filter_->CONDICAO_EXTRA = c.extra;
        // The order list is cleared on each case, or the items of the case before would carry
        // over.
        filter_->ListFieldOrderSelect->Items().Clear();
        for (const std::string& item : c.order) filter_->ListFieldOrderSelect->Items().Add(item);
        EXPECT_EQ(filter_->Filtro(*query_, true), c.result);
        EXPECT_EQ(filter_->ResultCommand, c.result);
        // Query1's text ends in a newline, unlike ResultCommand.
        EXPECT_EQ(filter_->Query1->Text(), c.test + "\n");
        EXPECT_FALSE(filter_->Query1->Active());
    }
    EXPECT_TRUE(user_.Log().empty());
}

// The order page lists the columns not yet chosen; VALOR is chosen before the window opens, so it
// is missing from ListFieldOrder from the start.
TEST_F(FiltroGlobal, OrderPageMovesColumnsBothWaysAndCancelReturnsTheCurrentText) {
    filter_->ListFieldOrderSelect->Items().Add("VALOR");
    // The played steps run while the window is open, and the window opens only at the Filtro call
    // after this block.
    user_.Play([this](TForm& form) {
        EXPECT_EQ(filter_->ListFieldWhere->Items().Lines(),
                  (std::vector<std::string>{"CODIGO", "DATA", "DESCRICAO", "VALOR"}));
        filter_->PageControl1->ClickTab(1);
        EXPECT_EQ(filter_->ListFieldOrder->Items().Lines(), (std::vector<std::string>{"CODIGO", "DATA", "DESCRICAO"}));
        user::Click(*filter_->B_adiciona);  // nothing selected: nothing moves
        // ckDesc checked when DESCRICAO is double-clicked adds "DESCRICAO desc"; a second click
        // unchecks it, so CODIGO goes in plain.
        Pick(form, *filter_->ListFieldOrder, "DESCRICAO");
        user::Click(*filter_->ckDesc);
        user::DblClick(*filter_->ListFieldOrder);
        Pick(form, *filter_->ListFieldOrder, "CODIGO");
        user::Click(*filter_->ckDesc);
        user::Click(*filter_->B_adiciona);
        EXPECT_EQ(filter_->ListFieldOrderSelect->Items().Lines(),
                  (std::vector<std::string>{"VALOR", "DESCRICAO desc", "CODIGO"}));
        // CorrigeOrdemDesc joins the chosen items by commas and quotes only the column of a
        // descending item.
        EXPECT_EQ(filter_->CorrigeOrdemDesc(), "VALOR,\"DESCRICAO\" desc,CODIGO");
        Pick(form, *filter_->ListFieldOrderSelect, "DESCRICAO desc");
        user::Click(*filter_->B_Remove);
        // Removing "DESCRICAO desc" puts the bare column back among the available ones.
        EXPECT_EQ(filter_->ListFieldOrder->Items().Lines(), (std::vector<std::string>{"DATA", "DESCRICAO"}));
        EXPECT_EQ(filter_->CorrigeOrdemDesc(), "VALOR,CODIGO");
        user::Click(*filter_->B_Cancela);
    });
    // After Cancel, Filtro returns the query's current text untouched.
    EXPECT_EQ(filter_->Filtro(*query_, false), query_->Text());
    EXPECT_TRUE(user_.Done());
}

TEST_F(FiltroGlobal, ConnectorsPeriodAndTheMissingColumn) {
    filter_->MemoWhere->SetText("\"CODIGO\" > 0");
    // The answers are queued ahead of the clicks that ask for them, in the order the clicks use
    // them up.
    user_.Play([this](TForm& form) {
        TF_FiltroGlobal& f = *filter_;
        user::Click(*f.B_E);
        user::Click(*f.B_AbreParenteses);
        // No column yet: the period and the comparisons say so, a LIKE raises.
        user_.Answer(mrOk);
        user::Click(*f.B_Periodo);
        user_.AnswerText("1");
        user_.Answer(mrOk);
        user::Click(*f.B_Igual);
        user::Click(*f.B_Contendo);
        EXPECT_EQ(errors_, std::vector<std::string>{"Nenhum campo foi selecionado !"});
        // With a number column picked, the period's two answers go in unquoted as BETWEEN 1 AND
        // 2.5.
        Pick(form, *f.ListFieldWhere, "VALOR");
        user_.AnswerText("1");
        user_.AnswerText("2.5");
        user::Click(*f.B_Periodo);
        user::Click(*f.B_OU);
        // For the date column each answer is wrapped in TO_DATE with a day-month-year mask; the
        // time typed with the second date does not reach the text.
        Pick(form, *f.ListFieldWhere, "DATA");
        user_.AnswerText("16/03/2023");
        user_.AnswerText("17/03/2023 10:30");
        user::Click(*f.B_Periodo);
        user::Click(*f.B_FechaParenteses);
        EXPECT_EQ(f.MemoWhere->Text(),
                  "\"CODIGO\" > 0 AND  (  \"VALOR\" BETWEEN 1 AND 2.5 OR  \"DATA\" BETWEEN "
                  "TO_DATE('16/03/2023', 'DD-MM-YYYY') AND TO_DATE('17/03/2023', 'DD-MM-YYYY') ) ");
        user_.AnswerText("");  // an empty value adds nothing
        user::Click(*f.B_Diferente);
        // SpeedButton1 empties the memo and SpeedButton2 brings back the text it had when the
        // window opened.
        user::Click(*f.SpeedButton1);
        EXPECT_EQ(f.MemoWhere->Text(), "");
        user::Click(*f.SpeedButton2);
        EXPECT_EQ(f.MemoWhere->Text(), "\"CODIGO\" > 0");
        user::Click(*f.B_OK);
    });
    EXPECT_EQ(filter_->Filtro(*query_, false), filter_->ResultCommand);
    EXPECT_EQ(user_.AskedTexts(), (std::vector<std::string>{"Filtro", "Selecione um campo disponível!", "",
                                                              "Selecione um campo disponível!", "", "", "", "", ""}));
    EXPECT_TRUE(user_.Done());
}

// A parameter of the list's query is copied by name, value and field type into ParametersValues
// and set on Query1, so the test statement can run.
TEST_F(FiltroGlobal, TheFilteredQuerysParametersTravelToTheTest) {
    query_->Close();
    query_->SQL().SetText("select codigo, descricao from kelvo.teste_lista where codigo >= :minimo");
    query_->ParamByName("minimo").SetAsFloat(295);
    query_->Open();
    filter_->SQL_MAINTABLE = query_->Text();
    filter_->MemoWhere->SetText("\"CODIGO\" < 298");
    filter_->Filtro(*query_, true);
    ASSERT_EQ(filter_->ParametersCount, 1);
    EXPECT_EQ(filter_->ParametersValues[0].Nome, "minimo");
    EXPECT_EQ(filter_->ParametersValues[0].Valor.AsFloat(), 295);
    EXPECT_EQ(filter_->ParametersValues[0].Tipo, db::TFieldType::Float);
    EXPECT_EQ(filter_->Query1->ParamByName("minimo").AsFloat(), 295);
    db::TQuery result;
    result.SetDatabaseName("Data_Base");
    result.SQL().Add(filter_->ResultCommand);
    // ResultCommand keeps the :minimo reference, so the caller binds it again; codes of 295 or
    // more and below 298 give three rows.
    result.ParamByName("minimo").SetAsFloat(295);
    result.Open();
    EXPECT_EQ(result.RecordCount(), 3);
}

// CommaText quotes an item holding a blank, comma or quote, or an empty one, doubling inner
// quotes. SetCommaText reads each text back to the same items.
TEST(CommaText, WritesAndReadsTheClassLibrarysForm) {
    struct Case { std::vector<std::string> items; std::string text; };
    const Case cases[] = {
        {{}, ""},
        {{"CODIGO"}, "CODIGO"},
        {{"CODIGO", "DESCRICAO desc"}, "CODIGO,\"DESCRICAO desc\""},
        {{"a\"b", "c,d"}, "\"a\"\"b\",\"c,d\""},
        {{""}, "\"\""},
    };
    for (const Case& c : cases) {
        rtl::TStringList items;
        for (const std::string& item : c.items) items.Add(item);
        EXPECT_EQ(forms::CommaText(items), c.text);
        rtl::TStringList read;
        forms::SetCommaText(read, c.text);
        EXPECT_EQ(read.Lines(), c.items) << c.text;
    }
    rtl::TStringList read;
    // Blanks around items are dropped. A quoted item followed by more text splits into two items
    // ("B desc" then "C"), and nothing between two commas reads as an empty item.
    forms::SetCommaText(read, " A, \"B desc\" C,,\"DESCRICAO\"");
    EXPECT_EQ(read.Lines(), (std::vector<std::string>{"A", "B desc", "C", "", "DESCRICAO"}));
}

}  // namespace
