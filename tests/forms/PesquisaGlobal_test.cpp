// The lookup window on the caller's own query (TF_PesquisaGlobal): the word
// search by mode, the chosen row and its columns, and the title sort that
// rewrites only the statement's own WHERE and ORDER BY.
#include "forms/C_PesquisaGlobal.h"

#include "tests/forms/PesquisaGlobalServer.h"

namespace {

using namespace ui;

TEST(TitleSortedText, RewritesOnlyTheStatementsOwnClauses) {
    // Each text ends in a newline, as the query holds it, and each expected text is what a click
    // on the title of column A makes of it.
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"neither clause", "select a from t\n", "select a from t\n order by \"A\" ASC /* ORDER ASC */"},
        {"where only", "select a from t where b = 1\n", "select a from t where b = 1 order by \"A\" ASC /* ORDER ASC */"},
        {"order only", "select a from t order by b\n", "select a from t order by \"A\" ASC /* ORDER ASC */"},
        {"both", "select a from t\nwhere b = :b\norder by b desc\n",
         "select a from t where b = :b order by \"A\" ASC /* ORDER ASC */"},
        {"second click", "select a from t order by \"A\" ASC /* ORDER ASC */\n",
         "select a from t order by \"A\" DESC /* ORDER DESC */"},
        {"third click", "select a from t order by \"A\" DESC /* ORDER DESC */\n",
         "select a from t order by \"A\" ASC /* ORDER ASC */"},
        {"caller ordered by that name: no order is put back", "select a from t order by \"A\"\n",
         "select a from t"},
        {"caller ordered by that name and a condition", "select a from t where b = 1 order by \"A\"\n",
         "select a from t where b = 1"},
        {"words in a text", "select a from t where b = 'x where y order by z'\n",
         "select a from t where b = 'x where y order by z' order by \"A\" ASC /* ORDER ASC */"},
        {"sub-queries", "select * from (select a from t where c = 1 order by c) s where a > (select 1 from dual)\n",
         "select * from (select a from t where c = 1 order by c) s where a > (select 1 from dual) order by \"A\" ASC "
         "/* ORDER ASC */"},
        {"longer names and quoted names", "select somewhere, \"WHERE\", reorder from t\n",
         "select somewhere, \"WHERE\", reorder from t\n order by \"A\" ASC /* ORDER ASC */"},
        {"comments", "select a /* where */ from t -- order by z\n",
         "select a /* where */ from t -- order by z\n order by \"A\" ASC /* ORDER ASC */"},
        {"line comments before a clause", "select a from t -- all of them\nwhere b = 1 -- only these\n",
         "select a from t -- all of them\n where b = 1 -- only these\n order by \"A\" ASC /* ORDER ASC */"},
        {"upper-case keywords", "SELECT A FROM T WHERE B = 1 ORDER BY B\n",
         "SELECT A FROM T where B = 1 order by \"A\" ASC /* ORDER ASC */"},
    };
    // The top-level WHERE is kept with its keyword lower-cased, and any top-level ORDER BY gives
    // way to a quoted order with a marker comment, which flips ASC to DESC and back on later
    // clicks. A caller's own order on the same quoted name is dropped, and no new one is added.
    // Keywords inside strings, comments, sub-queries and longer or quoted names are left alone. A
    // statement with neither clause keeps its text and newline, with the order appended; rebuilt
    // clauses get spaces for line breaks, except after a line comment.
    for (const Case& c : cases) EXPECT_EQ(forms::TitleSortedText(c.text, "A"), c.expected) << c.name;
}

// Each test gets the product table and one TF_PesquisaGlobal made in SetUp; the cases within a
// test reuse that window through Prepare.
class WordLookup : public formstest::LookupServer {
protected:
    void SetUp() override {
        LookupServer::SetUp();
        window_ = CreateForm<forms::TF_PesquisaGlobal>(app_.get());
    }
    // The caller's part: the statement, the result column and the word switch.
    void Prepare(const std::string& sql, int resultField, bool wordSearch) {
        window_->Query->SQL().Clear();
        window_->Query->SQL().Add(sql);
        // ResultField and GetResults count columns from 1, so with codigo and nome, 2 is nome;
        // DBGrid1's CellText counts from 0.
        window_->ResultField = resultField;
        window_->WordSearch = wordSearch;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // Column 1 of the grid is nome.
        for (int row = 0; row < window_->DBGrid1->RowCount(); ++row) names.push_back(window_->DBGrid1->CellText(row, 1));
        return names;
    }
    forms::TF_PesquisaGlobal* window_ = nullptr;
};

// The window fills :WordSearch from the typed word and the chosen mode, and the statement compares
// it with the upper-cased name.
const char* const kWordStatement =
    "select codigo, nome from kelvo.produto_teste where upper(nome) like :WordSearch order by codigo";

TEST_F(WordLookup, TheWordNarrowsByTheChosenMode) {
    // The counts follow the special rows: three names hold "parafuso" in some case, the leading
    // space of " produto " must be dropped for all 300 ordinary rows to match, two names end in
    // "off", accented words match across case, and the quote-laden text matches only row 906,
    // taken literally.
    struct Case {
        const char* name;
        const char* mode;
        const char* typed;
        int rows;
    } cases[] = {
        {"contents", "Conteúdo", "parafuso", 3},
        {"begins", "Iniciado por", " produto ", 300},
        {"ends", "Finalizado por", "OFF", 2},
        {"apostrophe", "Conteúdo", "d'água", 1},
        {"accented capitals", "Conteúdo", "DE AÇÃO", 1},
        {"accented small", "Iniciado por", "óleo", 1},
        {"SQL text", "Conteúdo", "x' or '1'='1", 1},
        {"nothing", "Conteúdo", "nada assim", 0},
    };
    ScopedResponder scope(user_);
    for (const Case& c : cases) {
        // The statement is set again for each case, so every Open starts from the same query.
        Prepare(kWordStatement, 1, true);
        int rows = -1;
        user_.Play([&](TForm& form) {
            // The focus starts in the word edit.
            EXPECT_EQ(form.ActiveControl(), window_->Word_Search) << c.name;
            // Only the radio whose caption matches the mode is clicked.
            for (TRadioButton* radio : {window_->RadioButton1, window_->RadioButton2, window_->RadioButton3})
                if (radio->Caption() == c.mode) user::Click(*radio);
            formstest::TypeInto(form, *window_->Word_Search, c.typed);
            user::Press(form, VK_RETURN);  // Pesquisar2: search, then the grid
            EXPECT_EQ(form.ActiveControl(), window_->DBGrid1) << c.name;
            rows = window_->DBGrid1->RowCount();
            user::Press(form, VK_ESCAPE);
        });
        // Escape makes Open return a null Variant.
        EXPECT_TRUE(window_->Open().IsNull()) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    // The table still holds all 312 rows after the SQL-looking word.
    EXPECT_EQ(StoredRows(), formstest::kAllRows);
}

TEST_F(WordLookup, OKReturnsTheResultColumnAndKeepsTheRowCancelKeepsThePreviousChoice) {
    ScopedResponder scope(user_);
    // Word search is off, and the caller binds :de and :ate itself before Open.
    Prepare("select codigo, nome from kelvo.produto_teste where codigo between :de and :ate order by codigo", 2, false);
    window_->Query->ParamByName("de").SetAsInteger(10);
    window_->Query->ParamByName("ate").SetAsInteger(20);
    bool panelShown = true;
    user_.Play([&](TForm& form) {
        // With word search off, the search panel is hidden and its menu item disabled.
        panelShown = window_->Panel1->Visible();
        EXPECT_FALSE(window_->Pesquisar1->Enabled());
        // Position 2 among codes 10 to 20 is code 12.
        window_->DBGrid1->ClickRow(2);
        user::Press(form, VK_RETURN);  // OK1
    });
    EXPECT_EQ(window_->Open().AsString(), "Produto 012");
    EXPECT_FALSE(panelShown);
    // GetResults keeps the chosen row's columns by 1-based number; column 3 does not exist and
    // gives null.
    EXPECT_EQ(window_->GetResults(1).AsInteger(), 12);
    EXPECT_EQ(window_->GetResults(2).AsString(), "Produto 012");
    EXPECT_TRUE(window_->GetResults(3).IsNull());
    // The query is closed after OK, yet the results stay readable.
    EXPECT_FALSE(window_->Query->Active());

    user_.Play([&](TForm&) { user::Click(*window_->B_Cancela); });
    // Cancel returns null but keeps the results of the earlier OK.
    EXPECT_TRUE(window_->Open().IsNull());
    EXPECT_EQ(window_->GetResults(1).AsInteger(), 12);
}

TEST_F(WordLookup, ATitleSortsAscendingThenDescendingAndKeepsTheParameters) {
    ScopedResponder scope(user_);
    Prepare(kWordStatement, 1, true);
    std::vector<std::string> ascending, descending;
    std::string sortedText;
    user_.Play([&](TForm& form) {
        formstest::TypeInto(form, *window_->Word_Search, "parafuso");
        user::Press(form, VK_RETURN);
        user::ClickAt(*window_->DBGrid1, 11 + 64 + 10, 5);  // the title of NOME
        ascending = Names();
        // A second click on the same title flips the order to descending.
        window_->DBGrid1->ClickTitle(1);
        descending = Names();
        sortedText = window_->Query->Text();
        user::Press(form, VK_ESCAPE);
    });
    window_->Open();
    // The sort is case-sensitive, so capitals come first: "PARAFUSO" sorts before "Parafuso"
    // because 'A' (0x41) is below 'a' (0x61), and "Parafuso" before "parafuso" for 'P' against
    // 'p'.
    EXPECT_EQ(ascending, (std::vector<std::string>{"PARAFUSO inox", "Parafuso Sextavado", "parafuso fenda"}));
    EXPECT_EQ(descending, (std::vector<std::string>{"parafuso fenda", "Parafuso Sextavado", "PARAFUSO inox"}));
    // The sorted text keeps the WHERE with :WordSearch, so the same three rows come back in each
    // order.
    EXPECT_EQ(sortedText,
              "select codigo, nome from kelvo.produto_teste where upper(nome) like :WordSearch order by \"NOME\" DESC "
              "/* ORDER DESC */\n");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(WordLookup, ASortTheServerRefusesShowsAMessageAndPutsTheStatementBack) {
    ScopedResponder scope(user_);
    // A compound statement orders only by its own result columns.
    const std::string statement =
        "select codigo, lower(nome) from kelvo.produto_teste where codigo < 3 union all select 0, 'zero' from dual";
    Prepare(statement, 1, false);
    int rows = 0;
    std::string text;
    user_.Play([&](TForm& form) {
        // Queued for the error message that the refused sort brings.
        user_.Answer(mrOk);
        // Called directly on the grid's column 1, the lower(nome) column, whose title sort the
        // server refuses for this compound statement.
        window_->OrdenaPorColuna(*window_->DBGrid1, window_->DBGrid1->Columns(1));
        rows = window_->DBGrid1->RowCount();
        text = window_->Query->Text();
        user::Press(form, VK_ESCAPE);
    });
    window_->Open();
    ASSERT_EQ(user_.AskedTexts().size(), 2u);
    EXPECT_EQ(user_.AskedTexts()[1], "Erro no filtro!");
    // The query text is put back exactly, trailing newline included.
    EXPECT_EQ(text, statement + "\n");
    // It is reopened as well: codes 1 and 2 plus the row of zero.
    EXPECT_EQ(rows, 3);
}

TEST_F(WordLookup, AStatementThatFailsRaisesAndTheQueryIsClosed) {
    ScopedResponder scope(user_);
    Prepare("select nada from kelvo.nao_existe", 1, false);
    // A failing statement raises out of Open; the window is never shown and the query is left
    // closed.
    EXPECT_THROW(window_->Open(), std::exception);
    EXPECT_FALSE(window_->Showing());
    EXPECT_FALSE(window_->Query->Active());
}

}  // namespace
