// The multi-select lookup window driven as a user would: ticking rows and
// the three tick buttons, the single-hit choice, the active/inactive filter
// and its colours, and what the caller gets back in every ending.
#include "forms/C_PesquisaGlobal5Report.h"

#include "tests/forms/PesquisaGlobalServer.h"

namespace {

using namespace ui;
using Texts = std::vector<std::string>;

// Rows 1 to 20; rows 10 and 20 are inactive.
const char* const kTicked = "select '0' SEL, codigo, nome, ativo from kelvo.produto_teste where codigo <= 20";
// The same twenty rows without the leading SEL column; the tests pair it with single selection, as
// kTicked is paired with multiple selection.
const char* const kPlain = "select codigo, nome, ativo from kelvo.produto_teste where codigo <= 20";

// Each test starts from the lookup server's product table and the one window made in SetUp; a test
// that runs Open twice reuses that window, while the single-hit test makes a new one for each run
// so no typed text carries over.
class MultiSelect : public formstest::LookupServer {
protected:
    void SetUp() override {
        LookupServer::SetUp();
        window_ = CreateForm<forms::TF_PesquisaGlobal5Report>(app_.get());
    }
    // Sets what the window reads when Open runs; ResultField 1 brings back the codigo column for
    // kTicked and kPlain alike, as the single-hit test shows by getting "7" from both.
    void Ask(const char* sql, bool multi, int resultField = 1) {
        window_->parametrosPesquisa.Sql = sql;
        window_->parametrosPesquisa.utilizaMultiplasSelecao = multi;
        window_->parametrosPesquisa.ResultField = rtl::Variant(resultField);
    }
    // A click on the tick box of a row, as the user makes it.
    void Tick(int row) {
        // Column 0 is the tick column, and row is the 0-based position among the rows listed now:
        // with only active rows listed, position 9 is code 11, not 10.
        user::RunEvent(window_->cxGrid1, [&] { window_->cxGrid1DBTableView1->ClickCheckBox(row, 0); });
    }
    int Rows() const { return window_->cxGrid1DBTableView1->RowCount(); }
    static Texts Lines(const std::unique_ptr<rtl::TStringList>& list) {
        return list ? list->Lines() : Texts{"<none>"};
    }
    forms::TF_PesquisaGlobal5Report* window_ = nullptr;
};

TEST_F(MultiSelect, TickedRowsComeBackInQueryOrderAndNeverReachTheServer) {
    ScopedResponder scope(user_);
    Ask(kTicked, true);
    int listed = 0;
    user_.Play([&](TForm&) {
        listed = Rows();
        EXPECT_TRUE(window_->pnlMultiplasSelecao->Visible());
        EXPECT_TRUE(window_->grdColunSelecionado->Visible);
        // Positions 4 and 1 are codes 5 and 2, and position 7 is ticked then unticked, so the
        // result is 2 then 5: query order, not tick order.
        Tick(4);
        Tick(1);
        Tick(7);
        Tick(7);  // ticked and unticked again
        user::Click(*window_->B_OK);
    });
    // Open shows the window, plays the script above and returns the values of the result field for
    // the ticked rows.
    EXPECT_EQ(Lines(window_->Open()), (Texts{"2", "5"}));
    // Twenty rows less the inactive rows 10 and 20.
    EXPECT_EQ(listed, 18);  // only the active rows at first
    // Ticking writes nothing: the table still holds all 312 rows.
    EXPECT_EQ(StoredRows(), formstest::kAllRows);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(MultiSelect, TheTickButtonsWalkEveryRowAndKeepTheCurrentOne) {
    ScopedResponder scope(user_);
    Ask(kTicked, true);
    int current = -1;
    user_.Play([&](TForm&) {
        // Row 3 is focused first, so the focus checks below show which actions move it.
        window_->cxGrid1DBTableView1->ClickRow(3);
        user::Click(*window_->btnSelecionarTodos);
        // Select all, untick position 0, then invert: only position 0, code 1, ends up ticked.
        Tick(0);  // all but the first
        user::Click(*window_->btnInverterSelecao);
        current = window_->cxGrid1DBTableView1->FocusedRow();
        user::Click(*window_->B_OK);
    });
    EXPECT_EQ(Lines(window_->Open()), (Texts{"1"}));
    EXPECT_EQ(current, 0);  // the tick moved the focus to the first row

    Ask(kTicked, true);
    user_.Play([&](TForm& form) {
        window_->cxGrid1DBTableView1->ClickRow(3);
        user::Click(*window_->btnSelecionarTodos);
        // Select all, then untick all, so OK returns an empty list rather than null.
        user::Click(*window_->btnDesmarcarTodos);
        current = window_->cxGrid1DBTableView1->FocusedRow();
        user::Focus(*window_->cxGrid1);
        user::Press(form, VK_RETURN);  // OK1
    });
    EXPECT_EQ(Lines(window_->Open()), Texts{});
    // The buttons alone leave the focus on row 3; only the tick in the first run moved it.
    EXPECT_EQ(current, 3);
}

TEST_F(MultiSelect, ASingleHitIsChosenAtOnce) {
    struct Case {
        const char* name;
        const char* sql;
        bool multi;
    } cases[] = {
        {"multiple selection", kTicked, true},
        {"single selection", kPlain, false},
    };
    ScopedResponder scope(user_);
    for (const Case& c : cases) {
        window_ = CreateForm<forms::TF_PesquisaGlobal5Report>(app_.get());  // no text kept from the last case
        Ask(c.sql, c.multi);
        user_.Play([&](TForm& form) {
            // Among codes 1 to 20, only "Produto 007" holds this text, so the search has exactly
            // one hit.
            formstest::TypeInto(form, *window_->Word_Search, "duto 007");
            EXPECT_TRUE(window_->B_Localiza->Enabled()) << c.name;
            user::Press(form, VK_RETURN);  // Localizar1
            // With one hit, the window closes by itself after the Enter.
            EXPECT_FALSE(form.Showing()) << c.name;
        });
        EXPECT_EQ(Lines(window_->Open()), Texts{"7"}) << c.name;
    }
    // A statement with one row is chosen by the search that runs on show.
    window_ = CreateForm<forms::TF_PesquisaGlobal5Report>(app_.get());
    // One row and no ATIVO column; no script is played, because the search that runs on show picks
    // the row without any user step.
    Ask("select '0' SEL, codigo, nome from kelvo.produto_teste where codigo = 42", true);
    EXPECT_EQ(Lines(window_->Open()), Texts{"42"});
    EXPECT_TRUE(user_.Done());
}

TEST_F(MultiSelect, TheActiveFilterListsBySituationAndPaintsInactiveRowsRed) {
    ScopedResponder scope(user_);
    Ask(kPlain, false);
    std::vector<int> rows;
    // Both start at 0, so a CellColors call that sets no colour fails the checks below.
    TColor inactive = 0, active = 0;
    user_.Play([&](TForm&) {
        EXPECT_TRUE(window_->pnlAtivo->Visible());
        // The expected sequence is 18, 20, 2, 2: active only, then both, then inactive only (codes
        // 10 and 20), then unchanged after the refused click.
        rows.push_back(Rows());
        user::Click(*window_->chkInativos);  // both
        rows.push_back(Rows());
        TColor background = 0;
        // Position 9 is code 10 only while both situations are listed; position 1 is code 2, an
        // active row.
        window_->cxGrid1DBTableView1->CellColors(9, *window_->grdColuna[2], background, inactive);  // row 10
        window_->cxGrid1DBTableView1->CellColors(1, *window_->grdColuna[2], background, active);
        user::Click(*window_->chkAtivos);  // inactive only
        rows.push_back(Rows());
        // Queued before the click that brings the refusal message, which the responder then
        // answers with OK.
        user_.Answer(mrOk);
        user::Click(*window_->chkInativos);  // neither: refused, the list stays
        rows.push_back(Rows());
        user::Click(*window_->B_Cancela);
    });
    EXPECT_EQ(window_->Open(), nullptr);
    EXPECT_EQ(rows, (std::vector<int>{18, 20, 2, 2}));
    EXPECT_EQ(inactive, clRed);
    EXPECT_EQ(active, clBlack);
    // The refusal is the second text the responder was asked.
    ASSERT_EQ(user_.AskedTexts().size(), 2u);
    EXPECT_EQ(user_.AskedTexts()[1], "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
}

TEST_F(MultiSelect, TheLettersATIVOAnywhereInTheStatementTurnTheFilterOn) {
    ScopedResponder scope(user_);
    // Lower-case letters count too: the whole statement is upper-cased.
    Ask("select codigo, nome, ativo from kelvo.produto_teste where codigo <= 20", false, 2);
    bool filter = false;
    int rows = 0;
    user_.Play([&](TForm&) {
        filter = window_->pnlAtivo->Visible();
        rows = Rows();
        user::Click(*window_->B_Cancela);
    });
    EXPECT_EQ(window_->Open(), nullptr);
    EXPECT_TRUE(filter);
    // Eighteen rows, so the filter starts on active rows only.
    EXPECT_EQ(rows, 18);

    // Without a column of that name the first search fails: nothing comes
    // back and the next caller starts from the defaults.
    Ask("select codigo, nome from kelvo.produto_teste where nome <> 'INATIVO' and codigo <= 5", false, 2);
    // The letters come only from the text 'INATIVO', so the filter turns on for a column the
    // statement lacks.
    EXPECT_EQ(window_->Open(), nullptr);
    EXPECT_EQ(window_->parametrosPesquisa.nomeCampoAtivo, "");
    EXPECT_TRUE(user_.Done());
}

TEST_F(MultiSelect, CancelAndErrorsReturnNothingAndResetTheParameters) {
    ScopedResponder scope(user_);
    Ask(kTicked, true, 2);
    // Set by hand so that the check below shows Open clears it as well.
    window_->parametrosPesquisa.nomeCampoAtivo = "ATIVO";
    user_.Play([&](TForm& form) { user::Press(form, VK_ESCAPE); });
    EXPECT_EQ(window_->Open(), nullptr);
    const forms::TParametrosPesquisa& p = window_->parametrosPesquisa;
    // After Escape, every parameter is back at its default: no statement, ResultField 1,
    // DefaultField 2, DefaultOperator 3, no active column and single selection.
    EXPECT_EQ(p.Sql, "");
    EXPECT_EQ(p.ResultField.AsInteger(), 1);
    EXPECT_EQ(p.DefaultField.AsInteger(), 2);
    EXPECT_EQ(p.DefaultOperator.AsInteger(), 3);
    EXPECT_EQ(p.nomeCampoAtivo, "");
    EXPECT_FALSE(p.utilizaMultiplasSelecao);

    const char* failing[] = {
        "select nada from kelvo.nao_existe",
        "select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j from dual",  // more than the grid's slots
    };
    for (const char* sql : failing) {
        Ask(sql, false, 2);
        EXPECT_EQ(window_->Open(), nullptr) << sql;
        EXPECT_EQ(window_->parametrosPesquisa.Sql, "") << sql;
        // A failing statement leaves the query closed and the statement cleared, and no exception
        // reaches the caller.
        EXPECT_FALSE(window_->Query->Active()) << sql;
    }
    // Only the Escape run logged an entry; the failing statements showed neither the window nor a
    // message.
    EXPECT_TRUE(user_.Log().size() == 1) << "no message for a failing statement";
}

TEST_F(MultiSelect, ASearchTheUserStartsReportsItsErrorAndTheWindowStaysOpen) {
    ScopedResponder scope(user_);
    Ask(kPlain, false);
    bool open = false;
    user_.Play([&](TForm& form) {
        // Dropping the table while the window is shown makes the next search the user starts fail.
        Engine("DROP TABLE KELVO.PRODUTO_TESTE");
        formstest::TypeInto(form, *window_->Word_Search, "x");
        user::Press(form, VK_RETURN);
        open = form.Showing();
        user::Press(form, VK_ESCAPE);
    });
    EXPECT_EQ(window_->Open(), nullptr);
    EXPECT_TRUE(open);
    // The failure is reported once in errors_, and the window stays open until Escape.
    EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
