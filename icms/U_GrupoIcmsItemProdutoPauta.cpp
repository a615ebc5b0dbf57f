// The reference-price exception window.
#include "icms/U_GrupoIcmsItemProdutoPauta.h"

#include <string>

#include "forms/C_Global_Form.h"
#include "forms/C_PesquisaGlobal5.h"
#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Keys.h"

namespace icms {

using namespace item;

// Set only from outside this file; the destructor clears it only while it still points at this
// window, so freeing an older instance leaves a newer one registered.
TF_GrupoIcmsItemProdutoPauta* F_GrupoIcmsItemProdutoPauta = nullptr;

namespace {

// The rule's ICMS group, as the integer key the statements compare with.
long long GrupoDaRegra(rtl::TComponent* owner) {
    // The owner is tried first as the rule item window, then the global rule window; with neither,
    // or with no main table, the key is 0, which no product's group matches.
    auto* item = dynamic_cast<TF_Grupo_Icms_Item*>(owner);
    if (!item) item = F_Grupo_Icms_Item;
    if (!item || !item->MainTable) return 0;
    return static_cast<long long>(NumberOf(*item->MainTable->FieldByName("SEQUENCIAL_GRUPO_ICMS")));
}

}  // namespace

// Only a rule item window as owner gives the data controls a source (its DS_ItemProdutosPauta);
// any other owner leaves them unbound.
TF_GrupoIcmsItemProdutoPauta::TF_GrupoIcmsItemProdutoPauta(rtl::TComponent* owner) : forms::TF_DetailGrid5(owner) {
    SetName("F_GrupoIcmsItemProdutoPauta");
    SetCaption("Detalhes Produtos que não incide sobre a Pauta");
    SetClientSize(520, 110);
    auto* item = dynamic_cast<TF_Grupo_Icms_Item*>(owner);
    db::TDataSource* source = item ? item->DS_ItemProdutosPauta : nullptr;
    const ui::ControlBuilder b(this, this, source);
    Label1 = b.Label("Label1", "Produto", {8, 48, 50});
    edtProduto = b.DBEdit("edtProduto", "CODIGO_PRODUTO", {8, 63, 90});
    btnProduto = b.LookupButton("btnProduto", {100, 62});
    txtProduto = b.DBText("txtProduto", "DESCRICAO_PRODUTO", {128, 66, 384, 17});
    txtProduto->Font() = forms::ButtonFont();
    FirstTabField = edtProduto;

    // btnProduto and the F3 key in the edit take the same path, since edtProdutoKeyDown just
    // clicks the button.
    btnProduto->OnClick = ui::Handler(this, &TF_GrupoIcmsItemProdutoPauta::btnProdutoClick);
    edtProduto->OnChange = ui::Handler(this, &TF_GrupoIcmsItemProdutoPauta::edtProdutoChange);
    edtProduto->OnKeyDown = ui::Handler(this, &TF_GrupoIcmsItemProdutoPauta::edtProdutoKeyDown);
}

TF_GrupoIcmsItemProdutoPauta::~TF_GrupoIcmsItemProdutoPauta() {
    FireDestroy();
    if (F_GrupoIcmsItemProdutoPauta == this) F_GrupoIcmsItemProdutoPauta = nullptr;
}

void TF_GrupoIcmsItemProdutoPauta::btnProdutoClick(rtl::TComponent*) {
    if (edtProduto->CanFocus()) edtProduto->SetFocus();
    // The group key is written into the statement as a number, so the search lists only the rule
    // group's products, ordered by description.
    const std::string sql = "SELECT /*PRG# 8373*/ P.Descricao \"Descrição\", P.Codigo_Produto \"Código\""
                            " FROM KELVO_VEN.Produto P WHERE P.SEQUENCIAL_GRUPO_ICMS = " +
                            std::to_string(GrupoDaRegra(Owner())) + " ORDER BY P.DESCRICAO";
    const rtl::Variant codigo = forms::F_PesquisaGlobal5->Open(sql, 2, 1, 3, forms::pgWordSearch, "");
    // A cancelled search gives Null and changes nothing; the row is put in edit state only once a
    // code was picked.
    if (codigo.IsNull() || !MainTable) return;
    MainTable->Edit();
    MainTable->FieldByName("CODIGO_PRODUTO")->SetAsString(codigo.AsString());
    // Called here so the description follows the picked code at once, filled by the same
    // group-limited lookup as typing.
    edtProdutoChange(edtProduto);
}

void TF_GrupoIcmsItemProdutoPauta::edtProdutoChange(rtl::TComponent*) {
    // Does nothing while the row is only browsed or the code is empty, so scrolling through rows
    // never writes a description.
    if (!MainTable || edtProduto->Text().empty() || !EditWindowCore::Editing(*MainTable)) return;
    rtl::Variant descricao;
    host::BuscaValor("Kelvo_ven.produto", "descricao", "codigo_produto",
                     "sequencial_grupo_icms = " + std::to_string(GrupoDaRegra(Owner())),
                     rtl::Variant(edtProduto->Text()), descricao);
    // The result is written even when Null, so a code outside the group clears any description
    // left from an earlier code.
    MainTable->FieldByName("descricao_produto")->SetValue(descricao);
}

void TF_GrupoIcmsItemProdutoPauta::edtProdutoKeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3) btnProduto->Click();
}

}  // namespace icms
