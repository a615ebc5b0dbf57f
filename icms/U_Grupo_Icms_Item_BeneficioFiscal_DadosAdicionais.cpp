// The benefit text window.
#include "icms/U_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais.h"

#include "forms/C_Global_Form.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item_BeneficioFiscal.h"
#include "platform/ui/Handler.h"

namespace icms {

// Global handle to the window. The destructor clears it only when it still points at the window
// being destroyed, so it never dangles after release.
TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais* F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais = nullptr;

TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais::TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais(
    rtl::TComponent* owner)
    : forms::TF_Single_Form(owner) {
    SetName("F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais");
    SetCaption("Detalhes Benefício Fiscal Observações Anteriores");
    SetClientSize(700, 400);
    B_Grava = ui::ControlBuilder(this, ToolBar1)
                  .SpeedButton("B_Grava", "&Retornar Observação para o Valor Selecionado", {0, 0, 280, 26},
                               forms::ToolBarButtonLook("Gravar e fechar a tela"));
    ToolBar1->Arrange();

    Qr_Formulas = new db::TQuery(this);
    Qr_Formulas->SetName("Qr_Formulas");
    Qr_Formulas->SetDatabaseName("Data_Base");
    // Other rows' notes are listed, never the benefit's own row (the id parameter). Nulls are
    // excluded, and the group by lists each note text once, sorted. For example, other benefits of
    // the kind with notes "A", "A" and "B" give two rows.
    Qr_Formulas->SQL().Add("select g.observacao from kelvo_ven.grupo_icms_beneficio_fiscal g");
    Qr_Formulas->SQL().Add(" where g.observacao is not null");
    Qr_Formulas->SQL().Add("   and g.beneficio_fiscal = :beneficio_fiscal");
    Qr_Formulas->SQL().Add("   and g.id_grupo_icms_beneficio_fiscal <> :id_grupo_icms_beneficio_fiscal");
    Qr_Formulas->SQL().Add(" group by g.observacao order by g.observacao");
    DS_Formula = new db::TDataSource(this);
    DS_Formula->SetName("DS_Formula");
    DS_Formula->SetDataSet(Qr_Formulas);

    Grid_Formula = forms::MakeControl<ui::TcxGrid>(this, "Grid_Formula", this);
    Grid_Formula->SetAlign(ui::TAlign::Client);
    Grid_Formula->SetBounds(0, 37, 700, 363);
    View_Formula = new ui::TcxGridDBTableView(this);
    View_Formula->SetName("View_Formula");
    View_Formula->SetDataSource(DS_Formula);
    // The grid is only for choosing, so it cannot add or remove rows of the query.
    View_Formula->Inserting = false;
    View_Formula->Deleting = false;
    View_Formula->Grouping = false;
    View_Formula->ShowGroupByBox = false;
    View_FormulaOBSERVACAO = View_Formula->CreateColumn("View_FormulaOBSERVACAO", "OBSERVACAO", "Observação EFD");
    View_FormulaOBSERVACAO->HeaderAlignment = ui::TAlignment::Center;
    View_FormulaOBSERVACAO->Kind = ui::TcxColumnKind::Memo;
    View_FormulaOBSERVACAO->PopupMemoWidth = 660;
    View_FormulaOBSERVACAO->PopupMemoVerticalScroll = true;
    View_FormulaOBSERVACAO->Width = 680;
    Grid_Formula->SetActiveView(View_Formula);

    B_Grava->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais::B_GravaClick);
}

TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais::~TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais() {
    FireDestroy();
    if (F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais == this) F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais = nullptr;
}

void TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais::B_GravaClick(rtl::TComponent*) {
    // With a closed query or no rows this returns before Close, so the window stays open and no
    // note is written.
    if (!Qr_Formulas->Active() || Qr_Formulas->IsEmpty()) return;
    const std::string nota = Qr_Formulas->FieldByName("OBSERVACAO")->AsString();
    // The note is written through both windows: the benefit window's memo and the item window's
    // Qr_BeneficioFiscal. Without either one, the window just closes and nothing changes.
    if (F_Grupo_Icms_Item_BeneficioFiscal && F_Grupo_Icms_Item) {
        // Whatever the note memo was typing goes into the row first, then the
        // chosen note replaces it as a whole.
        F_Grupo_Icms_Item_BeneficioFiscal->DBM_Observacao->UpdateRecord();
        db::TDataSet& beneficio = *F_Grupo_Icms_Item->Qr_BeneficioFiscal;
        // A row that is already in Insert or Edit state keeps that state. Any other state gets
        // Edit, so the write below is accepted.
        if (beneficio.State() != db::TDataSetState::Edit && beneficio.State() != db::TDataSetState::Insert)
            beneficio.Edit();
        beneficio.FieldByName("OBSERVACAO")->SetAsString(nota);
    }
    // Reached whether or not the note was written.
    Close();
}

}  // namespace icms
