// TF_Grupo_Icms_Item_Imposto: edits one tax added to an ICMS rule (a row of
// kelvo_ven.item_grupo_icms_imposto): its order among the rule's taxes, the
// tax type, its rate and the sale and return formulas.
//
// The rule item window creates it with itself as owner and drives it through
// NovoRegistro, AlteraRegistro and ExcluiRegistro on its added-tax query
// Q_Imposto, which holds the rows, their key and their defaults; every
// control is bound to the item window's DS_Imposto. Only holders of the
// database role KELVO_ADMIN may edit the formulas.
#pragma once

#include "forms/C_DetailGrid2.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace icms {

class TF_Grupo_Icms_Item_Imposto : public forms::TF_DetailGrid2 {
public:
    explicit TF_Grupo_Icms_Item_Imposto(rtl::TComponent* owner);
    ~TF_Grupo_Icms_Item_Imposto() override;

    ui::TLabel* Label3;  // "Ordem"
    ui::TDBEdit* DBEdit3;  // ORDEM
    ui::TLabel* Label1;  // "Tipo Imposto"
    ui::TDBEdit* DBEdit1;  // CODIGO_TIPO_IMPOSTO
    ui::TSpeedButton* b_tipo_imposto;
    ui::TDBText* DBText4;  // DESCRICAO_TIPO_IMPOSTO
    ui::TLabel* Label2;  // "Alíquota"
    ui::TDBEdit* DBEdit2;  // ALIQUOTA
    ui::TLabel* Label4;  // "%"
    ui::TLabel* Label5;  // "Fórmula Venda"
    ui::TDBMemo* DBFormula;
    ui::TLabel* Label6;  // "Fórmula Devolução"
    ui::TDBMemo* DBFormulaDevolucao;

    void FormShow(rtl::TComponent* sender) override;
    // Leaving the type or the order edit: the tax type's description.
    void DBEdit1Exit(rtl::TComponent* sender);
    // F3 in the type or the order edit opens the type lookup.
    void DBEdit1KeyDown(rtl::TComponent* sender, ui::TKey& key, ui::TShiftState shift);
    // The output taxes of the current company's country.
    void b_tipo_impostoClick(rtl::TComponent* sender);
};

// The window while the item window that created it exists.
extern TF_Grupo_Icms_Item_Imposto* F_Grupo_Icms_Item_Imposto;

}  // namespace icms
