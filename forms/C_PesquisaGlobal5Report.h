// TF_PesquisaGlobal5Report: the lookup window on a grid-suite grid that
// returns the chosen value or, in multiple-selection mode, the value of
// every row the user ticked, as a list of texts. It can also list only the
// active or only the inactive rows by an active-flag column (1 active,
// 0 inactive).
//
// The caller fills parametrosPesquisa and calls Open; the record is reset to
// its defaults after every use. In multiple-selection mode the statement's
// first column is "SEL" (the tick, "1" or "0"); ticks stay in the window's
// cache and never reach the server. A search that finds exactly one row
// chooses it at once.
//
//   auto& p = F_PesquisaGlobal5Report->parametrosPesquisa;
//   p.Sql = "select '0' SEL, codigo, nome, ativo from t";
//   p.ResultField = 1;  p.utilizaMultiplasSelecao = true;
//   std::unique_ptr<rtl::TStringList> codes = F_PesquisaGlobal5Report->Open();  // nullptr when cancelled
#pragma once

#include <memory>
#include <string>

#include "forms/C_PesquisaGlobalSearch.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/CxGrid.h"

namespace forms {

struct TParametrosPesquisa {
    std::string Sql;
    // Result column, 1-based among the statement's columns; in
    // multiple-selection mode counted after the first column "SEL".
    rtl::Variant ResultField = rtl::Variant(1LL);
    // 1-based column of the search list (which lacks "SEL" and the flag).
    rtl::Variant DefaultField = rtl::Variant(2LL);
    // 1-based operator; 3 is "Contendo".
    rtl::Variant DefaultOperator = rtl::Variant(3LL);
    // Upper-case name of the active-flag column; empty for none.
    std::string nomeCampoAtivo;
    pgStyle Style = pgWordSearch;  // kept, not consulted
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public ui::TForm, public TColumnSearchParts {
public:
    // The grid's data-column slots besides the tick column.
    static constexpr int kDataSlots = 9;

    explicit TF_PesquisaGlobal5Report(rtl::TComponent* owner);
    ~TF_PesquisaGlobal5Report() override;

    // Components besides the search panel (TColumnSearchParts).
    ui::TPanel* Panel1;
    ui::TPanel* pnlAtivo;
    ui::TCheckBox* chkAtivos;
    ui::TCheckBox* chkInativos;
    ui::TPanel* Panel_ToolBar;
    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;
    ui::TSpeedButton* B_Localiza;
    ui::TSpeedButton* B_Tabela;
    ui::TPanel* pnlMultiplasSelecao;
    ui::TSpeedButton* btnSelecionarTodos;
    ui::TSpeedButton* btnDesmarcarTodos;
    ui::TSpeedButton* btnInverterSelecao;
    ui::TcxGrid* cxGrid1;
    ui::TcxGridDBTableView* cxGrid1DBTableView1;
    // Slot 0: the tick column; slots 1 to 9: the data columns.
    ui::TcxGridDBColumn* grdColunSelecionado;
    ui::TcxGridDBColumn* grdColuna[kDataSlots + 1];
    ui::TcxGridDBColumn* grdAtivo;
    db::TQuery* Query;
    db::TUpdateSQL* UpdateSQL1;
    db::TDataSource* DataSource1;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Pesquisar1;
    ui::TMenuItem* N1;
    ui::TMenuItem* OK1;
    ui::TMenuItem* Cancela1;
    ui::TPopupMenu* PopupMenu2;

    TParametrosPesquisa parametrosPesquisa;

    // Shows the window modally on parametrosPesquisa. On OK returns a new
    // list of the chosen values (the caller owns it); on cancel, or on an
    // error while opening, returns nullptr. Resets the parameters either way.
    std::unique_ptr<rtl::TStringList> Open();
    // Resets parametrosPesquisa to its defaults.
    void InicializaParametros();
    // Rebuilds the statement around the caller's text and opens it.
    void MontaSQL();

    // Handlers.
    virtual void FormShow(rtl::TComponent* sender);
    virtual void B_LocalizaClick(rtl::TComponent* sender);
    virtual void B_OKClick(rtl::TComponent* sender);
    virtual void B_CancelaClick(rtl::TComponent* sender);
    virtual void Word_SearchChange(rtl::TComponent* sender);
    virtual void chkAtivosClick(rtl::TComponent* sender);
    virtual void chkInativosClick(rtl::TComponent* sender);
    virtual void cxGrid1DBTableView1DblClick(rtl::TComponent* sender);
    virtual void btnSelecionarTodosClick(rtl::TComponent* sender);
    virtual void btnDesmarcarTodosClick(rtl::TComponent* sender);
    virtual void btnInverterSelecaoClick(rtl::TComponent* sender);
    virtual void Pesquisar1Click(rtl::TComponent* sender);
    virtual void Localizar1Click(rtl::TComponent* sender);
    virtual void OK1Click(rtl::TComponent* sender);
    virtual void Cancela1Click(rtl::TComponent* sender);
    virtual void cxGrid1DBTableView1CustomDrawCell(int row, ui::TcxGridDBColumn& column, bool selected,
                                                   ui::TColor& background, ui::TColor& fontColor);

private:
    // The construction, in the design's component order.
    void BuildToolBar();
    void BuildSearchPanel();
    void BuildSelectionButtons();
    void BuildQuery();
    void BuildGrid();
    void BuildMenus();
    void ConnectHandlers();

    enum class TTick { Set, Clear, Invert };
    void Search();
    void TickAll(TTick tick);
    bool searching_ = false;
};

// The shared instance: created by LibInit; the application object frees it
// when the library is unloaded.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace forms
