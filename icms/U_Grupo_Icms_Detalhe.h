// TF_Grupo_Icms_Detalhe: edits one ICMS tax group (its code and description)
// and lists its rules, one row of KELVO_VEN.ITEM_GRUPO_ICMS per destination,
// order category, operation nature and tax situation.
//
// The group list window (TF_Grupo_Icms) creates this window once and drives
// it through the edit base's NovoRegistro, AlteraRegistro and ExcluiRegistro
// on its group query, so MainTable is the list window's Q_Grupo_Icms and the
// group edits are bound to its DS_Grupo_Icms. From here the user adds and
// changes rules in the rule item window (TF_Grupo_Icms_Item, which edits the
// current row of Q_Item_Grupo_Icms in place and saves it through the edit
// base), deletes rules straight on the server and copies a rule in the rule
// copy window (TF_Grupo_Icms_Detalhe_Copiar).
//
// A rule is only ever attached to the group the window shows: a group typed
// in and never saved is saved first and found again on the server before the
// item window opens; when it cannot be told apart from another group (its
// code is empty or repeated) nothing is opened.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "forms/C_DetailGrid2.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUpdateSQL.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace icms {

class TF_Grupo_Icms_Detalhe : public forms::TF_DetailGrid2 {
public:
    explicit TF_Grupo_Icms_Detalhe(rtl::TComponent* owner);
    ~TF_Grupo_Icms_Detalhe() override;

    // The group: code and description, bound to the list window's DS_Grupo_Icms.
    ui::TPanel* Panel1;
    ui::TLabel* Label1;
    ui::TDBEdit* DBEdit1;  // CODIGO_GRUPO_ICMS
    ui::TLabel* Label2;
    ui::TDBEdit* DBEdit2;  // DESCRICAO
    // The rule buttons on the right and the report button on the tool bar.
    ui::TPanel* Panel2;
    ui::TSpeedButton* b_adiciona;
    ui::TSpeedButton* b_modifica;
    ui::TSpeedButton* b_exclui;
    ui::TSpeedButton* SpeedButton2;  // "&Copiar"
    ui::TSpeedButton* SpeedButton1;  // "&Imprime"
    ui::TMenuItem* Copiar1;          // rules grid's menu (PopupMenu2)
    ui::TMenuItem* Imprime1;         // window menu (PopupMenu1), Ctrl+P
    // The conference report SpeedButton1 prints (owned by the window).
    class TGrupoIcmsRelatorio* Relatorio;
    // The rules.
    ui::TDBGrid* DBGrid1;
    db::TQuery* Q_Item_Grupo_Icms;
    db::TDataSource* DS_Item_Grupo_Icms;
    db::TUpdateSQL* Upd_Item_Grupo_Icms;

    // Configuration read at every show (1 means on); the item window and the
    // rule checks read them.
    int plano_contas_unificado = 0;
    int utiliza_credito_presumido = 0;
    int utiliza_ICMS_ST_antecipado = 0;

    // The display format the rules query gave a numeric field when it last
    // opened (",0.00########" for ALIQUOTA...); empty for other fields or
    // while the query is closed.
    std::string FormatoExibicao(std::string_view fieldName) const;

    // Handlers.
    void FormShow(rtl::TComponent* sender) override;
    virtual void Q_Item_Grupo_IcmsBeforeOpen(db::TDataSet* DataSet);
    virtual void Q_Item_Grupo_IcmsAfterOpen(db::TDataSet* DataSet);
    virtual void Q_Item_Grupo_IcmsAfterInsert(db::TDataSet* DataSet);
    // The rule checks before a rule row is posted. They read and focus the
    // item window's controls, so the item window runs them while it is open.
    virtual void Q_Item_Grupo_IcmsBeforePost(db::TDataSet* DataSet);
    virtual void b_adicionaClick(rtl::TComponent* sender);
    virtual void b_modificaClick(rtl::TComponent* sender);
    virtual void b_excluiClick(rtl::TComponent* sender);
    virtual void DBGrid1DblClick(rtl::TComponent* sender);
    virtual void DBGrid1TitleClick(ui::TColumn* Column);
    virtual void SpeedButton2Click(rtl::TComponent* sender);
    virtual void SpeedButton1Click(rtl::TComponent* sender);

private:
    // The construction, in the design's component order.
    void BuildGroupPanel();
    void BuildRuleButtons();
    void BuildPrintButton();
    void BuildRuleQuery();
    void BuildRuleGrid();
    void ConnectHandlers();

    // Saves a group that has no server key yet and makes its saved row
    // current again, in edit state. Raises when the saved group cannot be
    // found again by its code alone.
    void GravaGrupoSemChave();
    // Opens the item window on the current rule (or a new one) and frees it.
    void AbreItem(bool novo);
};

// The window the list window created (nullptr before and after).
extern TF_Grupo_Icms_Detalhe* F_Grupo_Icms_Detalhe;

}  // namespace icms
