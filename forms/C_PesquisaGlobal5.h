// TF_PesquisaGlobal5: the later lookup window with a column search, an
// initial order, a hidden row-identifier column and the automatic choice of
// a single hit.
//
// As TF_PesquisaGlobal2 (forms/C_PesquisaGlobal2.h), with these differences:
// the operators start with "Iniciado", "Finalizado", "Contendo"; the search
// button B_Localiza sits on the tool bar and is enabled exactly while the
// search edit holds text; a non-empty OrderField orders the list at Open; a
// column named ROWID is left out of the column combo and hidden in the grid;
// a search that finds exactly one row chooses it and closes the window.
//
//   rtl::Variant code = F_PesquisaGlobal5->Open("select codigo, nome from t", 1, 2, 3, pgWordSearch, "");
#pragma once

#include <string>

#include "forms/C_PesquisaGlobalSearch.h"
#include "platform/rtl/Variant.h"

namespace forms {

class TF_PesquisaGlobal5 : public ui::TForm, public TLookupParts, public TColumnSearchParts {
public:
    explicit TF_PesquisaGlobal5(rtl::TComponent* owner);
    ~TF_PesquisaGlobal5() override;

    // Components besides the lookup parts and the search panel
    // (TLookupParts, TColumnSearchParts).
    ui::TSpeedButton* B_Localiza;

    // Public fields (not consulted by this window; Open takes the column).
    int ResultField = 1;
    bool WordSearch = false;

    // As TF_PesquisaGlobal2::Open; a non-empty OrderField (trimmed, quoted)
    // becomes the initial order line.
    rtl::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                      const std::string& OrderField);

    // Handlers.
    virtual void FormShow(rtl::TComponent* sender);
    virtual void B_LocalizaClick(rtl::TComponent* sender);
    virtual void B_OKClick(rtl::TComponent* sender);
    virtual void B_CancelaClick(rtl::TComponent* sender);
    virtual void DBGrid1DblClick(rtl::TComponent* sender);
    virtual void DBGrid1TitleClick(ui::TColumn* column);
    virtual void Word_SearchChange(rtl::TComponent* sender);
    virtual void Pesquisar1Click(rtl::TComponent* sender);
    virtual void Localizar1Click(rtl::TComponent* sender);
    virtual void OK1Click(rtl::TComponent* sender);
    virtual void Cancela1Click(rtl::TComponent* sender);
    // After every opening of Query: hides the grid columns of a ROWID field.
    virtual void QueryAfterOpen(db::TDataSet* dataSet);
};

// The shared instance: created by LibInit, freed by LibExit.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

}  // namespace forms
