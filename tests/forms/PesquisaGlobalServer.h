// The stand-in server of the lookup-window tests: a product table of a few
// hundred ordinary rows plus rows whose names hold what a search must take
// literally (an apostrophe, %, _, SQL text) or fold as the server folds
// (accented letters), and helpers that play the
// user's part in a search.
#pragma once

#include <set>
#include <string>

#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/User.h"
#include "tests/support/FormServerFixture.h"

namespace formstest {

// Ordinary rows: CODIGO 1 to 300, NOME "Produto 001" to "Produto 300",
// ATIVO 1 except every tenth row. Special rows: CODIGO 901 onwards.
constexpr int kOrdinaryRows = 300;
constexpr int kSpecialRows = 12;
constexpr int kAllRows = kOrdinaryRows + kSpecialRows;

class LookupServer : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        connection_->ExecuteScript(R"sql(
            CREATE TABLE KELVO.PRODUTO_TESTE (CODIGO INTEGER PRIMARY KEY, NOME TEXT, ATIVO INTEGER NOT NULL);
            WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)
              INSERT INTO KELVO.PRODUTO_TESTE SELECT I, 'Produto ' || substr('00' || I, -3), CASE WHEN I % 10 = 0 THEN 0 ELSE 1 END FROM N;
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (901, 'Caixa d''água', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (902, 'Desconto 50% off', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (903, 'Desconto 500 off', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (904, 'Peca_A', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (905, 'PecaXA', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (906, 'x'' OR ''1''=''1', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (907, 'Nome; DELETE FROM KELVO.PRODUTO_TESTE; --', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (908, 'Parafuso Sextavado', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (909, 'PARAFUSO inox', 0);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (910, 'parafuso fenda', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (911, 'Barra\1', 1);
            INSERT INTO KELVO.PRODUTO_TESTE VALUES (912, 'Óleo de ação', 1);
        )sql");
    }
    int StoredRows() { return static_cast<int>(Stored("SELECT COUNT(*) FROM KELVO.PRODUTO_TESTE").AsInteger()); }
    ui::ScriptedResponder user_;
};

// The user picks an item of a drop-down list by its text with the arrow keys.
inline void PickItem(ui::TForm& form, ui::TComboBox& combo, const std::string& item) {
    ui::user::Focus(combo);
    for (int i = 0; i < combo.Items().Count(); ++i) ui::user::Press(form, ui::VK_UP);
    for (int i = 0; i < combo.Items().Count() && combo.Text() != item; ++i) ui::user::Press(form, ui::VK_DOWN);
    ASSERT_EQ(combo.Text(), item) << "no item " << item << " in " << combo.Name();
}

// The user clears an edit and types a new text into it.
inline void TypeInto(ui::TForm& form, ui::TEdit& edit, const std::string& text) {
    ui::user::Focus(edit);
    ui::user::Press(form, ui::VK_HOME);
    for (int n = edit.TextLength(); n > 0; --n) ui::user::Press(form, ui::VK_DELETE);
    ui::user::Type(form, text);
}

// The texts of a grid column, in row order.
inline std::multiset<std::string> ColumnTexts(const ui::TDBGrid& grid, int column) {
    std::multiset<std::string> texts;
    for (int row = 0; row < grid.RowCount(); ++row) texts.insert(grid.CellText(row, column));
    return texts;
}

}  // namespace formstest
