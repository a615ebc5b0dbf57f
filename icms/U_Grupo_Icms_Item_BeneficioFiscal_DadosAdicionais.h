// TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais: lists the distinct EFD
// notes already written on other benefits of the same kind, so that the user
// can reuse one in the tax-benefit window: the chosen note replaces the
// benefit's note.
//
// The tax-benefit window creates it (owner: the application), sets the two
// parameters of Qr_Formulas (the kind and the benefit being edited, which is
// left out), opens it, shows the window modally and releases it.
#pragma once

#include "forms/C_Form.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/ui/CxGrid.h"

namespace icms {

class TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais : public forms::TF_Single_Form {
public:
    explicit TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais(rtl::TComponent* owner);
    ~TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais() override;

    ui::TSpeedButton* B_Grava;  // "&Retornar Observação para o Valor Selecionado"
    db::TQuery* Qr_Formulas;
    db::TDataSource* DS_Formula;
    ui::TcxGrid* Grid_Formula;
    ui::TcxGridDBTableView* View_Formula;
    ui::TcxGridDBColumn* View_FormulaOBSERVACAO;

    // The current note replaces the benefit window's note; the window closes.
    // With no note listed, nothing changes and the window stays open.
    void B_GravaClick(rtl::TComponent* sender);
};

extern TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais* F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais;

}  // namespace icms
