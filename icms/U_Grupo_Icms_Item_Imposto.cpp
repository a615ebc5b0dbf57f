// The added-tax window.
#include "icms/U_Grupo_Icms_Item_Imposto.h"

#include "forms/C_Global_Form.h"
#include "forms/C_PesquisaGlobal.h"
#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Keys.h"

namespace icms {

using namespace item;

// Global handle to the window. The destructor clears it only when it still points at the window
// being destroyed.
TF_Grupo_Icms_Item_Imposto* F_Grupo_Icms_Item_Imposto = nullptr;

TF_Grupo_Icms_Item_Imposto::TF_Grupo_Icms_Item_Imposto(rtl::TComponent* owner) : forms::TF_DetailGrid2(owner) {
    SetName("F_Grupo_Icms_Item_Imposto");
    SetCaption("Detalhes Impostos Agregados");
    SetClientSize(520, 330);
    // An owner that is not the rule item window leaves source null, and the controls built below
    // then have no data source.
    auto* item = dynamic_cast<TF_Grupo_Icms_Item*>(owner);
    db::TDataSource* source = item ? item->DS_Imposto : nullptr;
    const ui::ControlBuilder b(this, this, source);
    // Both formula memos share this builder. Each is bound to the same source and spans the
    // window's width from x 8, 504 wide.
    auto formula = [this, source](const char* name, const char* field, int top, int height) {
        auto* memo = ui::MakeControl<ui::TDBMemo>(this, name, this);
        memo->SetDataSource(source);
        memo->SetDataField(field);
        memo->SetBounds(8, top, 504, height);
        memo->SetColor(ui::clWindow);
        memo->SetTabStop(true);
        return memo;
    };
    Label3 = b.Label("Label3", "Ordem", {8, 48, 40});
    DBEdit3 = b.DBEdit("DBEdit3", "ORDEM", {8, 63, 50});
    Label1 = b.Label("Label1", "Tipo Imposto", {70, 48, 80});
    DBEdit1 = b.DBEdit("DBEdit1", "CODIGO_TIPO_IMPOSTO", {70, 63, 60});
    b_tipo_imposto = b.LookupButton("b_tipo_imposto", {132, 62});
    DBText4 = b.DBText("DBText4", "DESCRICAO_TIPO_IMPOSTO", {160, 66, 350, 17});
    DBText4->Font() = forms::ButtonFont();
    Label2 = b.Label("Label2", "Alíquota", {8, 90, 50});
    DBEdit2 = b.DBEdit("DBEdit2", "ALIQUOTA", {8, 105, 70});
    Label4 = b.Label("Label4", "%", {82, 109, 12});
    Label5 = b.Label("Label5", "Fórmula Venda", {8, 132, 100});
    DBFormula = formula("DBFormula", "FORMULA", 147, 80);
    Label6 = b.Label("Label6", "Fórmula Devolução", {8, 232, 110});
    DBFormulaDevolucao = formula("DBFormulaDevolucao", "FORMULA_DEVOLUCAO", 247, 76);

    // The order edit uses the type edit's exit and key handlers. Leaving either edit refreshes the
    // description, and F3 in either opens the type lookup.
    auto exit = ui::Handler(this, &TF_Grupo_Icms_Item_Imposto::DBEdit1Exit);
    auto keyDown = ui::Handler(this, &TF_Grupo_Icms_Item_Imposto::DBEdit1KeyDown);
    DBEdit1->OnExit = exit;
    DBEdit1->OnKeyDown = keyDown;
    DBEdit3->OnExit = exit;
    DBEdit3->OnKeyDown = keyDown;
    b_tipo_imposto->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item_Imposto::b_tipo_impostoClick);
}

TF_Grupo_Icms_Item_Imposto::~TF_Grupo_Icms_Item_Imposto() {
    FireDestroy();
    if (F_Grupo_Icms_Item_Imposto == this) F_Grupo_Icms_Item_Imposto = nullptr;
}

void TF_Grupo_Icms_Item_Imposto::FormShow(rtl::TComponent* sender) {
    FirstTabField = DBEdit3;
    forms::TF_DetailGrid2::FormShow(sender);
    // The role is checked on every show. Without KELVO_ADMIN, both formula memos become read-only
    // and take the menu colour; with it, they are editable and take the window colour.
    const bool somenteLeitura = !host::PossuiRole("KELVO_ADMIN");
    for (ui::TDBMemo* memo : {DBFormula, DBFormulaDevolucao}) {
        memo->SetReadOnly(somenteLeitura);
        memo->SetColor(somenteLeitura ? kMenuColour : kWindowColour);
    }
}

void TF_Grupo_Icms_Item_Imposto::DBEdit1Exit(rtl::TComponent*) {
    // Only while the main table is being edited, as EditWindowCore::Editing decides. In other
    // states the description field is not written.
    if (!MainTable || !EditWindowCore::Editing(*MainTable)) return;
    rtl::Variant descricao;
    // The description is looked up in kelvo_fis.tipo_imposto by the numeric code now in the row.
    host::BuscaValor("kelvo_fis.tipo_imposto", "descricao", "codigo_tipo_imposto", "",
                     rtl::Variant(NumberOf(*MainTable->FieldByName("codigo_tipo_imposto"))), descricao);
    MainTable->FieldByName("descricao_tipo_imposto")->SetValue(descricao);
}

void TF_Grupo_Icms_Item_Imposto::DBEdit1KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    // F3 runs the lookup button's click, exactly as a mouse click would.
    if (key == ui::VK_F3) b_tipo_imposto->Click();
}

void TF_Grupo_Icms_Item_Imposto::b_tipo_impostoClick(rtl::TComponent*) {
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    // The shared lookup query is rewritten each time. It lists only output types (saida = 1) that
    // are linked to the country of the company passed as :codigo_empresa.
    db::TQuery& query = *forms::F_PesquisaGlobal->Query;
    query.SQL().Clear();
    query.SQL().Add("select t.descricao \"Nome\", t.codigo_tipo_imposto \"Código\"");
    query.SQL().Add("  from kelvo_fis.tipo_imposto t, kelvo_fis.pais_tipo_imposto pi, kelvo_fis.empresa e");
    query.SQL().Add(" where pi.id_pais = e.id_pais");
    query.SQL().Add("   and t.codigo_tipo_imposto = pi.codigo_tipo_imposto");
    query.SQL().Add("   and t.saida = 1");
    query.SQL().Add("   and e.codigo_empresa = :codigo_empresa");
    // The second column, "Código", is what Open returns, not the name.
    forms::F_PesquisaGlobal->ResultField = 2;
    forms::F_PesquisaGlobal->WordSearch = false;
    query.ParamByName("codigo_empresa").SetValue(host::EmpresaAtual());
    const rtl::Variant codigo = forms::F_PesquisaGlobal->Open();
    // A null result means nothing was chosen: the row is left untouched.
    if (codigo.IsNull()) return;
    // The row is put into edit state before the code is written. The exit handler is then called
    // directly, because writing the field does not leave the edit, and the description would
    // otherwise stay stale.
    MainTable->Edit();
    MainTable->FieldByName("codigo_tipo_imposto")->SetAsFloat(NumberOf(codigo));
    DBEdit1Exit(DBEdit1);
}

}  // namespace icms
