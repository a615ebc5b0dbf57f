// TF_PesquisaGlobal: the lookup window on a statement that the caller writes
// into the window's own query, optionally narrowed by a typed word.
//
// The caller fills Query (its text, its parameters), sets ResultField (the
// 1-based result column) and WordSearch, and calls Open. With WordSearch the
// statement uses a text parameter named WordSearch, typically in a LIKE; the
// window sets it from the typed word by the search mode ("Conteúdo",
// "Iniciado por", "Finalizado por"). A click on a column title sorts by
// that column, ascending, then descending on the next click.
//
//   F_PesquisaGlobal->Query->SQL().Clear();
//   F_PesquisaGlobal->Query->SQL().Add("select codigo, nome from t where upper(nome) like :WordSearch");
//   F_PesquisaGlobal->ResultField = 1;  F_PesquisaGlobal->WordSearch = true;
//   rtl::Variant code = F_PesquisaGlobal->Open();   // Null when cancelled
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/C_PesquisaGlobalSearch.h"
#include "platform/rtl/Variant.h"

namespace forms {

class TF_PesquisaGlobal : public ui::TForm, public TLookupParts {
public:
    explicit TF_PesquisaGlobal(rtl::TComponent* owner);
    ~TF_PesquisaGlobal() override;

    // Components besides the lookup parts (TLookupParts).
    ui::TLabel* Label1;
    ui::TEdit* Word_Search;
    ui::TSpeedButton* B_Pesquisa;
    ui::TRadioButton* RadioButton1;  // "Conteúdo"
    ui::TRadioButton* RadioButton2;  // "Iniciado por"
    ui::TRadioButton* RadioButton3;  // "Finalizado por"
    ui::TMenuItem* Pesquisar2;

    // Public fields.
    int ResultField = 1;
    bool WordSearch = false;

    // Shows the window modally. On OK returns column ResultField of the
    // current row and keeps every column of it for GetResults; otherwise
    // returns Null and keeps the previous choice. Closes Query either way.
    // A statement that fails to open raises and the window is not shown.
    rtl::Variant Open();
    // Column `index` (1-based) of the row chosen last; Null when none.
    rtl::Variant GetResults(int index) const;

    // The title-click sort of a grid on a query: by the column's field,
    // ascending, or descending when it is already sorted ascending by it. A
    // statement the server refuses shows "Erro no filtro!" and the old one
    // is put back and opened again.
    void OrdenaPorColuna(ui::TDBGrid& grid, ui::TColumn& column);

    // Handlers.
    virtual void FormShow(rtl::TComponent* sender);
    virtual void B_PesquisaClick(rtl::TComponent* sender);
    virtual void B_OKClick(rtl::TComponent* sender);
    virtual void B_CancelaClick(rtl::TComponent* sender);
    virtual void DBGrid1DblClick(rtl::TComponent* sender);
    virtual void DBGrid1TitleClick(ui::TColumn* column);
    virtual void Pesquisar1Click(rtl::TComponent* sender);
    virtual void Pesquisar2Click(rtl::TComponent* sender);
    virtual void OK1Click(rtl::TComponent* sender);
    virtual void Cancela1Click(rtl::TComponent* sender);

private:
    void SetWordParameter();
    std::vector<rtl::Variant> Results;
};

// The statement text a title sort of TF_PesquisaGlobal runs: the text with
// its top-level ORDER BY replaced by the quoted field name and a direction
// (see OrdenaPorColuna). Only the statement's own WHERE and ORDER BY count:
// words inside texts, comments, sub-queries or longer names are left alone.
std::string TitleSortedText(std::string_view text, std::string_view fieldName);

// The shared instance: created by LibInit, freed by LibExit.
extern TF_PesquisaGlobal* F_PesquisaGlobal;

}  // namespace forms
