// TF_PesquisaGlobal2: the lookup window that wraps the caller's statement
// and lets the user search it by any column with an operator.
//
// Open wraps the statement between "SELECT * FROM (" and ")" followed by the
// marker lines (forms/SqlMarkers.h), so a statement that ends in its own
// ORDER BY still works. With pgWordSearch the search panel offers the
// query's columns, the operators "Contendo", "Iniciado", "Finalizado", "=",
// "<", "<=", ">", ">=", "<>" and the case modes; the typed value travels as
// a bound parameter only. A click on a column title sorts by it, ascending.
//
//   rtl::Variant code = F_PesquisaGlobal2->Open("select codigo, nome from t", 1, 2, 1, pgWordSearch);
#pragma once

#include <string>

#include "forms/C_PesquisaGlobalSearch.h"
#include "platform/rtl/Variant.h"

namespace forms {

class TF_PesquisaGlobal2 : public ui::TForm, public TLookupParts, public TColumnSearchParts {
public:
    explicit TF_PesquisaGlobal2(rtl::TComponent* owner);
    ~TF_PesquisaGlobal2() override;

    // Components besides the lookup parts and the search panel
    // (TLookupParts, TColumnSearchParts).
    ui::TSpeedButton* B_Pesquisa;

    // Public fields (not consulted by this window; Open takes the column).
    int ResultField = 1;
    bool WordSearch = false;

    // Wraps and opens SQL, selects the DefaultField-th column and the
    // DefaultOperator-th operator (1-based), shows the window modally and on
    // OK returns column ResultField (1-based) of the current row, otherwise
    // Null. Closes Query before it returns. A statement that fails to open
    // raises and the window is not shown.
    rtl::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    // Handlers.
    virtual void FormShow(rtl::TComponent* sender);
    virtual void B_PesquisaClick(rtl::TComponent* sender);
    virtual void B_OKClick(rtl::TComponent* sender);
    virtual void B_CancelaClick(rtl::TComponent* sender);
    virtual void DBGrid1DblClick(rtl::TComponent* sender);
    virtual void DBGrid1TitleClick(ui::TColumn* column);
    virtual void Pesquisar1Click(rtl::TComponent* sender);
    virtual void Localizar1Click(rtl::TComponent* sender);
    virtual void OK1Click(rtl::TComponent* sender);
    virtual void Cancela1Click(rtl::TComponent* sender);
};

// The shared instance: created by LibInit, freed by LibExit.
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

}  // namespace forms
