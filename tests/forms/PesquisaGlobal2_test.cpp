// The column-search lookup windows (TF_PesquisaGlobal2 and
// TF_PesquisaGlobal5) driven as a user would, on a table of a few hundred
// rows: every operator and case mode, typed texts that travel only as a
// parameter (wildcards included), the title sort, the single-hit choice and
// the list-only style.
#include "forms/C_PesquisaGlobal2.h"
#include "forms/C_PesquisaGlobal5.h"

#include <functional>
#include <set>

#include "forms/SqlMarkers.h"
#include "tests/forms/PesquisaGlobalServer.h"

namespace {

using namespace ui;
using formstest::kAllRows;

// Ends in its own ORDER BY: the windows wrap it, so it still works.
const char* const kStatement = "select codigo, nome, ativo from kelvo.produto_teste order by codigo";

// Collects every integer from from to to, both ends included, so Range(1, 3) is {1, 2, 3}; when
// from is greater than to, the set is empty.
std::set<int> Range(int from, int to) {
    std::set<int> codes;
    for (int code = from; code <= to; ++code) codes.insert(code);
    return codes;
}

// Starts from every seeded code: 1 up to kOrdinaryRows, then kSpecialRows codes counting up from
// 901. It then erases the codes in left, and any code in left that was never seeded is simply
// ignored by erase. AllBut({}) is therefore the whole table.
std::set<int> AllBut(std::set<int> left) {
    std::set<int> codes = Range(1, formstest::kOrdinaryRows);
    for (int code = 901; code < 901 + formstest::kSpecialRows; ++code) codes.insert(code);
    for (int code : left) codes.erase(code);
    return codes;
}

// One row of kSearches. column and op are the items picked in ComboBox1 and ComboBox2, mode is
// matched against the radio captions, typed goes into Word_Search, and codes is what the list must
// show afterwards. An empty set means the search must match no row.
struct SearchCase {
    const char* name;
    const char* column;
    const char* op;
    const char* mode;  // caption of the radio button
    const char* typed;
    std::set<int> codes;
};

// Expected codes follow from the seed rows (tests/forms/PesquisaGlobalServer.h).
const SearchCase kSearches[] = {
    {"apostrophe", "NOME", "Contendo", "&Maiúsculas", "d'água", {901}},
    // A typed "%" or "_" is a wildcard of the search, not a character.
    {"percent is a wildcard", "NOME", "Contendo", "&Maiúsculas", "50% off", {902, 903}},
    {"percent inside", "NOME", "Iniciado", "&Maiúsculas", "desconto%off", {902, 903}},
    {"percent alone", "NOME", "Iniciado", "&Maiúsculas", "%", AllBut({})},
    {"underscore is any one character", "NOME", "Iniciado", "&Maiúsculas", "peca_", {904, 905}},
    {"underscore alone", "NOME", "Contendo", "Mi&núsculas", "_", AllBut({})},
    {"backslash", "NOME", "Contendo", "&Maiúsculas", "barra\\1", {911}},
    {"ends with, lower", "NOME", "Finalizado", "Mi&núsculas", "INOX", {909}},
    {"begins with, upper", "NOME", "Iniciado", "&Maiúsculas", "parafuso", {908, 909, 910}},
    {"blanks are trimmed", "NOME", "Iniciado", "&Maiúsculas", "  parafuso s  ", {908}},
    {"SQL text in quotes", "NOME", "Contendo", "Mi&núsculas", "x' or '1'='1", {906}},
    {"SQL statement", "NOME", "=", "&Idêntico", "Nome; DELETE FROM KELVO.PRODUTO_TESTE; --", {907}},
    {"identical equal", "NOME", "=", "&Idêntico", "parafuso fenda", {910}},
    {"identical is case-sensitive", "NOME", "=", "&Idêntico", "PARAFUSO FENDA", {}},
    {"identical contains is case-sensitive", "NOME", "Contendo", "&Idêntico", "FENDA", {}},
    {"identical contains", "NOME", "Contendo", "&Idêntico", "fenda", {910}},
    {"upper equal", "NOME", "=", "&Maiúsculas", "parafuso fenda", {910}},
    {"lower equal", "NOME", "=", "Mi&núsculas", "PARAFUSO INOX", {909}},
    {"empty contains all", "NOME", "Contendo", "&Maiúsculas", "", AllBut({})},
    {"less", "CODIGO", "<", "&Idêntico", "3", {1, 2}},
    {"less or equal", "CODIGO", "<=", "&Idêntico", "3", {1, 2, 3}},
    {"greater", "CODIGO", ">", "&Idêntico", "909", {910, 911, 912}},
    {"greater or equal", "CODIGO", ">=", "&Idêntico", "910", {910, 911, 912}},
    {"different", "NOME", "<>", "&Idêntico", "Produto 001", AllBut({1})},
    {"text order", "NOME", "<", "&Idêntico", "Desconto 500", {901, 902, 911}},
    // Accented letters fold on both sides as the server folds them.
    {"accented capitals, upper", "NOME", "Contendo", "&Maiúsculas", "ÇÃO", {912}},
    {"accented small, upper", "NOME", "Iniciado", "&Maiúsculas", "óleo d", {912}},
    {"accented capitals, lower", "NOME", "=", "Mi&núsculas", "ÓLEO DE AÇÃO", {912}},
    {"accented, identical", "NOME", "Contendo", "&Idêntico", "ÇÃO", {}},
};

// What one search gave: the codes listed, whether the window chose a row
// by itself, and what Open returned.
struct Outcome {
    // Stays empty when the window closed by itself, because PlaySearch returns before reading the
    // grid.
    std::set<int> listed;
    bool closedByItself = false;
    rtl::Variant result;
};

// Reads the texts of grid column 0 and converts each with std::stoi, so that column must hold
// integer codes. Equal codes collapse into one entry of the set.
std::set<int> ListedCodes(const TDBGrid& grid) {
    std::set<int> codes;
    for (const std::string& text : formstest::ColumnTexts(grid, 0)) codes.insert(std::stoi(text));
    return codes;
}

// Looks only at the direct children of panel and compares the whole caption, the "&" included, so
// "&Maiúsculas" must be written as shown. Returns the first match, or nullptr when none matches.
TRadioButton* RadioByCaption(TWinControl& panel, const std::string& caption) {
    for (int i = 0; i < panel.ControlCount(); ++i)
        if (auto* radio = dynamic_cast<TRadioButton*>(panel.Controls(i)); radio && radio->Caption() == caption)
            return radio;
    return nullptr;
}

// Plays one search on a window with ComboBox1, ComboBox2, Word_Search and
// the grid: picks the column, the operator and the case, types the value
// and presses Enter; then, if the window is still open, reads the list and
// presses Esc.
template <class Window>
void PlaySearch(ScriptedResponder& user, Window& window, const SearchCase& c, Outcome& outcome) {
    // The script runs while the next Open call shows the window, and it is handed that form.
    // window, c and outcome are captured by reference, so they must outlive that Open.
    user.Play([&](TForm& form) {
        formstest::PickItem(form, *window.ComboBox1, c.column);
        formstest::PickItem(form, *window.ComboBox2, c.op);
        TRadioButton* radio = RadioByCaption(*window.Panel1, c.mode);
        // ASSERT_NE leaves only this lambda, not the test, so on a missing radio the rest of this
        // case is skipped.
        ASSERT_NE(radio, nullptr) << c.mode;
        user::Click(*radio);
        formstest::TypeInto(form, *window.Word_Search, c.typed);
        // Focus goes back to Word_Search so that Enter reaches the search box rather than the
        // radio button clicked before.
        user::Focus(*window.Word_Search);
        user::Press(form, VK_RETURN);
        // A window that takes a lone hit on its own closes on Enter, leaving no grid to read and
        // no Esc to press.
        if (!form.Showing()) {
            outcome.closedByItself = true;
            return;
        }
        outcome.listed = ListedCodes(*window.DBGrid1);
        // Esc closes the window without a choice, which is why the caller expects a null result
        // from Open in the listing case.
        user::Press(form, VK_ESCAPE);
    });
}

// After the server's SetUp, creates both windows owned by app_, so every test drives them against
// the same seeded table and the user_ responder.
class ColumnSearch : public formstest::LookupServer {
protected:
    void SetUp() override {
        LookupServer::SetUp();
        window2_ = CreateForm<forms::TF_PesquisaGlobal2>(app_.get());
        window5_ = CreateForm<forms::TF_PesquisaGlobal5>(app_.get());
    }
    forms::TF_PesquisaGlobal2* window2_ = nullptr;
    forms::TF_PesquisaGlobal5* window5_ = nullptr;
};

// Runs each case on TF_PesquisaGlobal2, which must list its hits and never close by itself. At the
// end, no error may have been recorded and StoredRows must equal kAllRows, so no typed text, the
// DELETE one included, changed the table.
TEST_F(ColumnSearch, EveryOperatorAndCaseModeFindsWhatTheTypedTextNames) {
    ScopedResponder scope(user_);
    for (const SearchCase& c : kSearches) {
        Outcome outcome;
        PlaySearch(user_, *window2_, c, outcome);
        // The first argument is the 1-based column whose value Open returns; the other tests show
        // 1 giving the code and 2 giving the name.
        outcome.result = window2_->Open(kStatement, 1, 2, 1, forms::pgWordSearch);
        EXPECT_FALSE(outcome.closedByItself) << c.name;
        EXPECT_EQ(outcome.listed, c.codes) << c.name;
        EXPECT_TRUE(outcome.result.IsNull()) << c.name;
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(StoredRows(), kAllRows);
}

// TF_PesquisaGlobal5 closes by itself only when exactly one code matches. For example,
// "apostrophe" expects {901}, so Open must return 901 without the list ever being read.
TEST_F(ColumnSearch, TheLaterWindowChoosesASingleHitAndStaysOpenOtherwise) {
    ScopedResponder scope(user_);
    for (const SearchCase& c : kSearches) {
        Outcome outcome;
        PlaySearch(user_, *window5_, c, outcome);
        outcome.result = window5_->Open(kStatement, 1, 2, 3, forms::pgWordSearch, "");
        if (c.codes.size() == 1) {
            EXPECT_TRUE(outcome.closedByItself) << c.name;
            EXPECT_EQ(outcome.result.AsInteger(), *c.codes.begin()) << c.name;
        } else {
            EXPECT_FALSE(outcome.closedByItself) << c.name;
            EXPECT_EQ(outcome.listed, c.codes) << c.name;
            EXPECT_TRUE(outcome.result.IsNull()) << c.name;
        }
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(StoredRows(), kAllRows);
}

// Two searches run on one window. Only the second search's hit, 906, is listed, and the query text
// carries the typed value nowhere, only the :ValorPesquisa parameter.
TEST_F(ColumnSearch, TheValueTravelsAsAParameterAndASecondSearchReplacesTheFirst) {
    ScopedResponder scope(user_);
    std::string text;
    std::set<int> listed;
    user_.Play([&](TForm& form) {
        formstest::TypeInto(form, *window2_->Word_Search, "Produto 00");
        user::Press(form, VK_RETURN);
        formstest::TypeInto(form, *window2_->Word_Search, "x' or '1'='1");
        user::Press(form, VK_RETURN);
        // The text is read before Esc, while the query of the second search is still the current
        // one.
        text = window2_->Query->Text();
        listed = ListedCodes(*window2_->DBGrid1);
        user::Press(form, VK_ESCAPE);
    });
    window2_->Open(kStatement, 1, 2, 1, forms::pgWordSearch);
    EXPECT_EQ(listed, std::set<int>{906});
    // The statement is wrapped as a subquery, so its own ORDER BY stays inside it. The ORDER BY
    // section after the marker comment stays empty here.
    EXPECT_EQ(text,
              "SELECT * FROM (\n" + std::string(kStatement) +
                  "\n)\n/* Clausula WHERE */\nWHERE Upper(\"NOME\") LIKE :ValorPesquisa\n"
                  "/* Clausula ORDER BY */\n");
}

// The title of NOME is clicked once by position and once through ClickTitle(1). Both reads must
// give the same ascending order, so a second click does not reverse it, and only the three
// "parafuso" rows of the Iniciado search remain.
TEST_F(ColumnSearch, ATitleClickSortsAscendingAndKeepsTheSearch) {
    ScopedResponder scope(user_);
    std::vector<std::string> firstClick, secondClick;
    user_.Play([&](TForm& form) {
        formstest::PickItem(form, *window5_->ComboBox2, "Iniciado");
        formstest::TypeInto(form, *window5_->Word_Search, "parafuso");
        user::Press(form, VK_RETURN);
        user::ClickAt(*window5_->DBGrid1, 11 + 64 + 10, 5);  // the title of NOME
        for (int row = 0; row < window5_->DBGrid1->RowCount(); ++row)
            firstClick.push_back(window5_->DBGrid1->CellText(row, 1));
        window5_->DBGrid1->ClickTitle(1);
        for (int row = 0; row < window5_->DBGrid1->RowCount(); ++row)
            secondClick.push_back(window5_->DBGrid1->CellText(row, 1));
        user::Press(form, VK_ESCAPE);
    });
    window5_->Open(kStatement, 1, 2, 3, forms::pgWordSearch, "");
    // Byte order: upper-case letters sort first.
    std::vector<std::string> ascending{"PARAFUSO inox", "Parafuso Sextavado", "parafuso fenda"};
    EXPECT_EQ(firstClick, ascending);
    EXPECT_EQ(secondClick, ascending);
}

// Everything is read as soon as the window shows, before any key. The first name is "Barra\1", the
// rowid column is hidden and absent from ComboBox1, and " NOME " still selects NOME, so the blanks
// around the default column are ignored.
TEST_F(ColumnSearch, TheOrderFieldOrdersAtOpenAndTheRowIdentifierStaysHidden) {
    ScopedResponder scope(user_);
    std::string firstName, column;
    std::vector<std::string> combo;
    bool rowIdShown = true;
    user_.Play([&](TForm& form) {
        firstName = window5_->DBGrid1->CellText(0, 2);
        combo = window5_->ComboBox1->Items().Lines();
        column = window5_->ComboBox1->Text();
        rowIdShown = window5_->DBGrid1->Columns(0).Visible;
        EXPECT_EQ(form.ActiveControl(), window5_->Word_Search);
        user::Press(form, VK_ESCAPE);
    });
    // DefaultField counts the row identifier: 3 is NOME.
    window5_->Open("select rowid, codigo, nome from kelvo.produto_teste", 2, 3, 3, forms::pgWordSearch, " NOME ");
    EXPECT_EQ(firstName, "Barra\\1");
    EXPECT_EQ(combo, (std::vector<std::string>{"CODIGO", "NOME"}));
    EXPECT_EQ(column, "NOME");
    EXPECT_FALSE(rowIdShown);
}

// With pgSingle, Panel1 is hidden, Pesquisar1 is disabled and F3 searches nothing. Double-clicking
// the fifth row returns column 2, "Produto 005", and the query is closed once Open returns.
TEST_F(ColumnSearch, TheListOnlyStyleHidesTheSearchAndADoubleClickChooses) {
    ScopedResponder scope(user_);
    bool panelShown = true, searchEnabled = true;
    user_.Play([&](TForm& form) {
        panelShown = window2_->Panel1->Visible();
        searchEnabled = window2_->Pesquisar1->Enabled();
        user::Press(form, VK_F3);  // no search to run
        window2_->DBGrid1->ClickRow(4);
        user::DblClick(*window2_->DBGrid1);
    });
    rtl::Variant chosen = window2_->Open(kStatement, 2, 2, 1, forms::pgSingle);
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(searchEnabled);
    EXPECT_EQ(chosen.AsString(), "Produto 005");
    EXPECT_FALSE(window2_->Query->Active());
}

// Down moves from the first row to the second, and Enter in the grid chooses it, so result column
// 1 gives code 2. Cancel on the second Open gives null.
TEST_F(ColumnSearch, EnterInTheGridChoosesAndCancelReturnsNull) {
    ScopedResponder scope(user_);
    user_.Play([&](TForm& form) {
        user::Focus(*window2_->DBGrid1);
        user::Press(form, VK_DOWN);
        user::Press(form, VK_RETURN);
    });
    EXPECT_EQ(window2_->Open(kStatement, 1, 2, 1, forms::pgWordSearch).AsInteger(), 2);
    user_.Play([&](TForm&) { user::Click(*window2_->B_Cancela); });
    EXPECT_TRUE(window2_->Open(kStatement, 1, 2, 1, forms::pgWordSearch).IsNull());
}

// A statement the server rejects makes Open throw before any window shows, so the responder's log
// stays empty.
TEST_F(ColumnSearch, AStatementThatFailsRaisesWithoutShowingTheWindow) {
    ScopedResponder scope(user_);
    EXPECT_THROW(window2_->Open("select nada from kelvo.nao_existe", 1, 1, 1, forms::pgWordSearch), std::exception);
    EXPECT_THROW(window5_->Open("select nada from kelvo.nao_existe", 1, 1, 1, forms::pgWordSearch, ""), std::exception);
    EXPECT_TRUE(user_.Log().empty());
    EXPECT_FALSE(window2_->Showing());
}

// The statement has three columns, so result column 9 makes Open throw, and the query is still
// left inactive afterwards.
TEST_F(ColumnSearch, ResultColumnBeyondTheStatementRaises) {
    ScopedResponder scope(user_);
    user_.Play([&](TForm&) { user::Click(*window2_->B_OK); });
    EXPECT_THROW(window2_->Open(kStatement, 9, 2, 1, forms::pgSingle), std::exception);
    EXPECT_FALSE(window2_->Query->Active());
}

// Predicado returns the comparison with only the placeholder and puts the value apart. The typed
// text is trimmed; Contendo wraps it in "%", Iniciado appends one and Finalizado prepends one,
// while the other operators pass it unchanged. For example, "50%" becomes "50%%".
TEST(Predicado, GivesTheComparisonAndNeverTheValue) {
    struct Case {
        const char* op;
        const char* typed;
        const char* text;
        const char* value;
    } cases[] = {
        {"Contendo", " a'b ", "LIKE :ValorPesquisa", "%a'b%"},
        {"Iniciado", "50%", "LIKE :ValorPesquisa", "50%%"},
        {"Finalizado", "a_b\\", "LIKE :ValorPesquisa", "%a_b\\"},
        {"=", " 1 ", "= :ValorPesquisa", "1"},
        {"<", "1", "< :ValorPesquisa", "1"},
        {"<=", "1", "<= :ValorPesquisa", "1"},
        {">", "1", "> :ValorPesquisa", "1"},
        {">=", "1", ">= :ValorPesquisa", "1"},
        {"<>", "%", "<> :ValorPesquisa", "%"},
    };
    for (const Case& c : cases) {
        forms::TSearchComparison comparison = forms::Predicado(c.op, c.typed);
        EXPECT_EQ(comparison.text, c.text) << c.op;
        EXPECT_EQ(comparison.value, c.value) << c.op;
    }
    // Operators must match exactly, so empty, injected or lower-case "contendo" texts raise
    // rtl::Exception.
    for (const char* bad : {"", "OR 1=1 OR", "; DROP", "contendo"})
        EXPECT_THROW(forms::Predicado(bad, "x"), rtl::Exception) << bad;
}

}  // namespace
