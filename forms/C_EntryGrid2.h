// TF_EntryGrid2: the list window that the feature list windows derive from.
//
// It lists the rows of one query (MainTable) in a grid that the derived
// window supplies and offers new, alter (or view), delete, filter, print and
// close on a tool bar and a context menu. On show it reads the user's rights
// from the server; filters (the filter builder, C_FiltroGlobal.h) and sorts by
// column title rewrite the filtered query below the marker lines; one row can
// be refreshed from the server without touching the others.
//
// A derived window creates its grid and query, overrides FormCreate (calling
// the base first, then setting MainTable), binds its grid's title click to
// OnCliqueTitulo and overrides the button handlers it needs, calling the base
// handler itself:
//
//   void TF_Grupo_Icms::FormCreate(rtl::TComponent* s) {
//       TF_EntryGrid2::FormCreate(s);
//       MainTable = Q_Grupo_Icms;
//   }
#pragma once

#include <functional>
#include <string>

#include "platform/db/TQuery.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace forms {

class TF_EntryGrid2 : public ui::TForm {
public:
    explicit TF_EntryGrid2(rtl::TComponent* owner);
    ~TF_EntryGrid2() override;

    // Components.
    ui::TPanel* Panel_ToolBar;
    ui::TBevel* Bevel_Panel;
    ui::TPanel* Panel_TopToolBar;
    ui::TToolBar* ToolBar1;
    ui::TSpeedButton* B_Novo;
    ui::TSpeedButton* B_Altera;
    ui::TSpeedButton* B_Exclui;
    ui::TToolButton* ToolButton1;
    ui::TSpeedButton* B_Filtro;
    ui::TSpeedButton* B_Print;
    ui::TToolButton* ToolButton2;
    ui::TSpeedButton* B_Sair;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Novo1;
    ui::TMenuItem* Altera1;
    ui::TMenuItem* Exclui1;
    ui::TMenuItem* N1;
    ui::TMenuItem* Filtro1;
    ui::TMenuItem* Imprime1;
    ui::TMenuItem* N2;
    ui::TMenuItem* Sair1;

    // Public fields; none of the objects is owned by the window.
    std::string SQL_INICIAL_Filtro;      // the filtered query's text when shown; filters start from it
    std::string ULTIMO_CRITERIO_Filtro;  // criterion of the last filter that changed the query
    std::string ULTIMO_ORDER_BY_Filtro;  // last chosen order, as the order list's comma text
    std::string ULTIMA_CONDICAO_EXTRA;   // extra condition of the last AplicaFiltro
    bool NO_Insert = false;              // the user's rights: true means denied
    bool NO_Update = false;
    bool NO_Delete = false;
    db::TQuery* MainTableFiltro = nullptr;             // the query filters rewrite; MainTable unless set
    ui::TDBGrid* Grid = nullptr;                       // grid to print
    ui::TcxGridDBTableView* cxGridTV = nullptr;        // table view to print when Grid is not set
    ui::TcxGridDBBandedTableView* cxGridBandTV = nullptr;  // banded view to print when neither is set
    db::TQuery* MainTable = nullptr;                   // the listed query; set by the derived FormCreate

    // Handlers (bound by the base window; a derived window overrides and
    // calls the base one).
    virtual void FormCreate(rtl::TComponent* sender);
    virtual void FormDestroy(rtl::TComponent* sender);
    virtual void FormShow(rtl::TComponent* sender);
    virtual void FormKeyPress(rtl::TComponent* sender, char32_t& key);
    // Empty in the base: the derived window hands the row to its edit window.
    virtual void B_NovoClick(rtl::TComponent* sender);
    virtual void B_AlteraClick(rtl::TComponent* sender);
    virtual void B_ExcluiClick(rtl::TComponent* sender);
    virtual void B_FiltroClick(rtl::TComponent* sender);
    virtual void B_PrintClick(rtl::TComponent* sender);
    virtual void B_SairClick(rtl::TComponent* sender);
    // Sorts by the clicked title, ascending, then descending on a second
    // click of the same title. Raises when the server refuses the statement
    // (the query is left closed under its new text).
    virtual void OnCliqueTitulo(ui::TColumn* Column);

    void SetMaintableFiltro(db::TQuery* Query) { MainTableFiltro = Query; }
    const std::string& GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    const std::string& GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // Applies the last filter again with an extra condition, without showing
    // the filter window. A criterion the server refuses shows the filter's
    // error message and leaves the query as it was.
    void AplicaFiltro(const std::string& Condicao);
    // Refreshes the current row of MainTable from the server: pChaveUnica
    // names its key column. Writes nothing and leaves no pending update; with
    // no matching row nothing changes.
    void AtualizaValueFields(const std::string& pChaveUnica);

private:
    // Runs the filter builder on MainTableFiltro; hidden for AplicaFiltro.
    // When the filtered statement fails as the list runs it, the list runs
    // its previous statement again and the error is raised.
    void RunFilter(const std::string& extraCondition, bool hidden);
    void ReadRights();
};

// Sorts the column's data set ascending by that column (no toggling); the
// detail windows bind their grids' title clicks to it.
void OrdenaDataSetPorColuna(ui::TDBGrid* grid, ui::TColumn* Column);

// The printed listing of a list window: built from one of its grids, titled
// "Listagem " + the window's caption, built (U_Listagem.h) and previewed by
// B_PrintClick. A printer installed here replaces that (tests see what would
// be printed).
struct TListagemOrigem {
    ui::TDBGrid* Grid = nullptr;
    ui::TcxGridDBTableView* cxGridTV = nullptr;
    ui::TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    std::string Titulo;
};
using TImprimeListagem = std::function<void(const TListagemOrigem&)>;
// Installs the listing printer (an empty function removes it); returns the old one.
TImprimeListagem SetImprimeListagem(TImprimeListagem printer);

}  // namespace forms
