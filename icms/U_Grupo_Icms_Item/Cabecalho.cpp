// The item window's header look-ups (operation nature, destination, order
// category), the DIFAL tab and the DIEF tab.
#include <memory>

#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/rtl/FormatSettings.h"

namespace icms {

using namespace item;

// Picks an operation nature through the global search. A Null result leaves the row untouched.
// Otherwise the code is stored, and the edit's exit handler runs at once so the name and the DIEF
// tab follow the new code.
void TF_Grupo_Icms_Item::B_PesquisaClick(rtl::TComponent*) {
    const rtl::Variant codigo = PesquisaGlobal(
        "select nome \"Descrição\", codigo_natureza_operacao \"Natureza Operação\" from kelvo_mat.natureza_operacao", 2);
    if (codigo.IsNull()) return;
    ItemParaEdicao();
    Campo("CODIGO_NATUREZA_OPERACAO").SetAsFloat(NumberOf(codigo));
    DBEdit2Exit(DBEdit2);
}

// F3 in the code edit opens the same search as the button.
void TF_Grupo_Icms_Item::DBEdit2KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3) B_Pesquisa->Click();
}

void TF_Grupo_Icms_Item::DBEdit2Exit(rtl::TComponent*) {
    // An empty edit clears the name and returns before the DIEF test, so the DIEF tab keeps
    // whatever visibility it already had.
    if (DBEdit2->Text().empty()) {
        Campo("NOME").SetAsString("");
        return;
    }
    rtl::Variant nome;
    host::BuscaValor("Kelvo_mat.Natureza_operacao", "nome", "codigo_natureza_operacao", "",
                     Campo("CODIGO_NATUREZA_OPERACAO").Value(), nome);
    Campo("NOME").SetValue(nome);
    // The DIEF tab is recomputed only when the look-up found a name. An unknown code leaves NOME
    // Null and the tab as it was.
    if (!nome.IsNull()) tabDief->SetTabVisible(NaturezaDief(NumberOf(Campo("CODIGO_NATUREZA_OPERACAO"))));
}

// Returns true only when the code names a nature with OPERACAO 'S' and TIPO_NATUREZA 'DE'. Only in
// that case are both DIEF queries opened, and only if they are closed, so the tab has data when it
// becomes visible. For example, a code whose nature has OPERACAO 'E' gives false and leaves the
// queries alone.
bool TF_Grupo_Icms_Item::NaturezaDief(double codigo) {
    auto query = std::make_unique<db::TQuery>();
    query->SetDatabaseName("Data_Base");
    query->SQL().Add("SELECT NP.*");
    query->SQL().Add("  FROM KELVO_MAT.NATUREZA_OPERACAO NP");
    query->SQL().Add(" WHERE NP.OPERACAO = 'S'");
    query->SQL().Add("   AND NP.TIPO_NATUREZA = 'DE'");
    query->SQL().Add("   AND NP.CODIGO_NATUREZA_OPERACAO = :CODIGO_NP");
    query->ParamByName("CODIGO_NP").SetAsFloat(codigo);
    query->Open();
    if (query->IsEmpty()) return false;
    if (!Q_DiefCom->Active()) Q_DiefCom->Open();
    if (!Q_DiefSem->Active()) Q_DiefSem->Open();
    return true;
}

void TF_Grupo_Icms_Item::b_destinoClick(rtl::TComponent*) {
    // The focus moves to the destination edit before the search, so it lands there even when the
    // search returns Null.
    Foca(DBEdit4);
    const rtl::Variant destino = PesquisaGlobal(
        "select descricao \"Descrição\", UPPER(TRIM(codigo_regiao_uf)) \"Região UF\" from kelvo_fis.regiao_uf", 2);
    if (destino.IsNull()) return;
    ItemParaEdicao();
    // The search already upper-cased and trimmed the region code, so it is stored as it comes.
    Campo("DESTINO").SetAsString(destino.AsString());
    DBEdit4Exit(DBEdit4);
}

void TF_Grupo_Icms_Item::DBEdit4KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3) b_destino->Click();
}

void TF_Grupo_Icms_Item::DBEdit4Exit(rtl::TComponent*) {
    rtl::Variant descricao;
    // The field's trimmed text is matched against the upper-cased, trimmed region code. A
    // destination with no match gets a Null description.
    host::BuscaValor("Kelvo_fis.Regiao_UF", "descricao", "UPPER(TRIM(codigo_regiao_uf))", "",
                     rtl::Variant(TrimmedText(Campo("DESTINO"))), descricao);
    Campo("DESCRICAO_DESTINO").SetValue(descricao);
    // The DIFAL decision runs on every exit, also for an empty or unknown destination, and either
    // of those shows the DIFAL tab.
    usaDifal();
}

void TF_Grupo_Icms_Item::b_categoriaClick(rtl::TComponent*) {
    // The focus goes to the category edit before the search, as for the destination.
    Foca(DBEdit1);
    const rtl::Variant categoria = PesquisaGlobal(
        "select descricao \"Descrição\", sequencial_categoria_pedido \"Categoria Pedido\" from kelvo_ven.categoria_pedido"
        " where ativa = 1",
        2);
    if (categoria.IsNull()) return;
    ItemParaEdicao();
    Campo("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(NumberOf(categoria));
    DBEdit1Exit(DBEdit1);
}

void TF_Grupo_Icms_Item::DBEdit1KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3) b_categoria->Click();
}

void TF_Grupo_Icms_Item::DBEdit1Exit(rtl::TComponent*) {
    rtl::Variant descricao;
    // The description look-up keeps the ativa = 1 filter, so the code of an inactive category gets
    // a Null description.
    host::BuscaValor("Kelvo_ven.Categoria_Pedido", "descricao", "sequencial_categoria_pedido", "ativa = 1",
                     Campo("SEQUENCIAL_CATEGORIA_PEDIDO").Value(), descricao);
    Campo("DESCRICAO_CATEGORIA").SetValue(descricao);
}

void TF_Grupo_Icms_Item::usaDifal() {
    // Destination "DE" hides the DIFAL tab, puts the row in edit, zeroes the three DIFAL rates and
    // resets the fund type to "G". Any other destination, including an empty one, shows the tab
    // and re-applies the fund choice to its controls.
    if (TrimmedText(Campo("DESTINO")) == "DE") {
        tbsDIFAL->SetTabVisible(false);
        ItemParaEdicao();
        Campo("ALIQUOTA_INTERNA_DEST_DIFAL").SetAsFloat(0);
        Campo("ALIQ_INT_REDUCAO_DEST_DIFAL").SetAsFloat(0);
        Campo("ALIQUOTA_FUNDO_POBREZA_DIFAL").SetAsFloat(0);
        Campo("TIPO_FUNDO_POBREZA_DIFAL").SetAsString("G");
        // The active page moves to the general tab, since the DIFAL tab that was just hidden may
        // have been the one on screen.
        PageControl1->SetActivePage(TabGeral);
        return;
    }
    tbsDIFAL->SetTabVisible(true);
    rdgAliqFundoPobrezaClick(rdgAliqFundoPobreza);
}

void TF_Grupo_Icms_Item::rdgAliqFundoPobrezaClick(rtl::TComponent*) {
    // Index 0 shows the fund rate edit and its label. Any other index hides them and, only while
    // the row is being edited, clears a rate that holds a value, so a hidden rate is not posted.
    const bool geral = rdgAliqFundoPobreza->ItemIndex() == 0;
    edtAliquotaFundoPobreza->SetVisible(geral);
    lblPercAliquotaFundoPobreza->SetVisible(geral);
    if (!geral && ItemEditando() && !Campo("ALIQUOTA_FUNDO_POBREZA_DIFAL").IsNull())
        Campo("ALIQUOTA_FUNDO_POBREZA_DIFAL").Clear();
}

}  // namespace icms
