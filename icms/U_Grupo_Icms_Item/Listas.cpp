// The item window's three lists: the taxes added to the rule, the products
// its reference price does not apply to and its tax benefits. Each is a
// cached-update query of the window keyed by the rule, edited one row at a
// time in its own window, whose save writes the row at once.
#include <memory>
#include <string>

#include "host/Application.h"
#include "host/U_KELVO.h"
#include "icms/FieldAsInteger.h"
#include "icms/U_GrupoIcmsItemProdutoPauta.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item_BeneficioFiscal.h"
#include "icms/U_Grupo_Icms_Item_Imposto.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handler.h"

namespace icms {

using namespace item;

namespace {

// Builds an unopened query on the "Data_Base" database with cached updates, so rows edited in it
// stay in the query until the update object writes them.
db::TQuery* ListQuery(rtl::TComponent* owner, const char* name) {
    auto* query = new db::TQuery(owner);
    query->SetName(name);
    query->SetDatabaseName("Data_Base");
    query->SetCachedUpdates(true);
    return query;
}

// Attaches a new update object to the query, so the query's cached inserts, changes and deletes
// are written with the statements the caller adds to it afterwards.
db::TUpdateSQL* UpdateObject(rtl::TComponent* owner, const char* name, db::TQuery* query) {
    auto* upd = new db::TUpdateSQL(owner);
    upd->SetName(name);
    query->SetUpdateObject(upd);
    return upd;
}

// Data source through which a grid shows the given query.
db::TDataSource* Source(rtl::TComponent* owner, const char* name, db::TQuery* query) {
    auto* source = new db::TDataSource(owner);
    source->SetName(name);
    source->SetDataSet(query);
    return source;
}

// The columns a benefit's update statements write, in the insert's order.
const char* const kBenefitColumns[] = {
    "beneficio_fiscal", "uf", "aliquota_credito_presumido", "aliquota_retencao", "decreto", "codigo_ajuste",
    "id_historico_icms", "observacao", "gerar_titulo_pagar_retencao", "empresa_local_retencao", "especie_retencao",
    "fornecedor_retencao", "conta_contabil_retencao", "objeto_custo_retencao", "codigo_ajuste_apuracao",
    "codigo_empresa", "aliquota_custo_icms", "aliquota_beneficio_fiscal", "reducao_beneficio_fiscal",
    "possui_resolucao_sefaz_33"};

// Selects the action AbreBeneficio runs. Any value other than kNovo or kAltera is taken as a
// delete.
enum Operacao { kNovo, kAltera, kExclui };

}  // namespace

// Creates the three list queries, their update statements and data sources, then binds each grid
// to its source. BindListHandlers sets events on these queries, so this must run first. Each query
// reads the rows of one rule through the sequencial_item_grupo_icms parameter, typed as float.
void TF_Grupo_Icms_Item::BuildListQueries() {
    // Added taxes. A tax whose type is not (yet) known stays in the list.
    Q_Imposto = ListQuery(this, "Q_Imposto");
    Q_Imposto->SQL().Add("select ip.*, t.descricao descricao_tipo_imposto");
    Q_Imposto->SQL().Add("  from kelvo_ven.item_grupo_icms_imposto ip");
    Q_Imposto->SQL().Add("  left join kelvo_fis.tipo_imposto t on t.codigo_tipo_imposto = ip.codigo_tipo_imposto");
    Q_Imposto->SQL().Add(" where ip.sequencial_item_grupo_icms = :sequencial_item_grupo_icms");
    Q_Imposto->SQL().Add(" order by ip.ordem");
    Q_Imposto->ParamByName("sequencial_item_grupo_icms").SetDataType(db::TFieldType::Float);
    Upd_Imposto = UpdateObject(this, "Upd_Imposto", Q_Imposto);
    Upd_Imposto->InsertSQL().Add(
        "insert into kelvo_ven.item_grupo_icms_imposto (ID_ITEM_GRUPO_ICMS_IMPOSTO, SEQUENCIAL_ITEM_GRUPO_ICMS,"
        " CODIGO_TIPO_IMPOSTO, ALIQUOTA, ORDEM, FORMULA, FORMULA_DEVOLUCAO)");
    Upd_Imposto->InsertSQL().Add(
        "values (:ID_ITEM_GRUPO_ICMS_IMPOSTO, :SEQUENCIAL_ITEM_GRUPO_ICMS, :CODIGO_TIPO_IMPOSTO, :ALIQUOTA, :ORDEM,"
        " :FORMULA, :FORMULA_DEVOLUCAO)");
    Upd_Imposto->ModifySQL().Add(
        "update kelvo_ven.item_grupo_icms_imposto set CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO,"
        " ALIQUOTA = :ALIQUOTA, ORDEM = :ORDEM, FORMULA = :FORMULA, FORMULA_DEVOLUCAO = :FORMULA_DEVOLUCAO");
    // The OLD_ parameter binds the key as it was read, so the statement targets the stored row
    // even if the key field was changed in the cache.
    Upd_Imposto->ModifySQL().Add(" where ID_ITEM_GRUPO_ICMS_IMPOSTO = :OLD_ID_ITEM_GRUPO_ICMS_IMPOSTO");
    Upd_Imposto->DeleteSQL().Add("delete from kelvo_ven.item_grupo_icms_imposto");
    Upd_Imposto->DeleteSQL().Add(" where ID_ITEM_GRUPO_ICMS_IMPOSTO = :OLD_ID_ITEM_GRUPO_ICMS_IMPOSTO");
    DS_Imposto = Source(this, "DS_Imposto", Q_Imposto);

    // Products exempt from the reference price: only added and deleted.
    Q_ItemProdutosPauta = ListQuery(this, "Q_ItemProdutosPauta");
    // The inner join hides a row whose product is missing from produto. The join supplies
    // codigo_produto to the edit window, and the BeforePost handler turns the typed code back into
    // sequencial_produto.
    Q_ItemProdutosPauta->SQL().Add("select i.*, p.codigo_produto, p.descricao descricao_produto");
    Q_ItemProdutosPauta->SQL().Add("  from kelvo_ven.item_grupo_icms_produto_pauta i, kelvo_ven.produto p");
    Q_ItemProdutosPauta->SQL().Add(" where p.sequencial_produto = i.sequencial_produto");
    Q_ItemProdutosPauta->SQL().Add("   and i.sequencial_item_grupo_icms = :sequencial_item_grupo_icms");
    Q_ItemProdutosPauta->ParamByName("sequencial_item_grupo_icms").SetDataType(db::TFieldType::Float);
    // This update object has no modify statement, so rows of this list are only inserted or
    // deleted.
    UPD_ItemProdutosPauta = UpdateObject(this, "UPD_ItemProdutosPauta", Q_ItemProdutosPauta);
    UPD_ItemProdutosPauta->InsertSQL().Add(
        "insert into kelvo_ven.item_grupo_icms_produto_pauta (id_item_grupo_icms_prod_pauta,"
        " sequencial_item_grupo_icms, sequencial_produto)");
    UPD_ItemProdutosPauta->InsertSQL().Add(
        "values (:id_item_grupo_icms_prod_pauta, :sequencial_item_grupo_icms, :sequencial_produto)");
    UPD_ItemProdutosPauta->DeleteSQL().Add("delete from kelvo_ven.item_grupo_icms_produto_pauta");
    UPD_ItemProdutosPauta->DeleteSQL().Add(" where ID_ITEM_GRUPO_ICMS_PROD_PAUTA = :OLD_ID_ITEM_GRUPO_ICMS_PROD_PAUTA");
    DS_ItemProdutosPauta = Source(this, "DS_ItemProdutosPauta", Q_ItemProdutosPauta);

    // Tax benefits, by company and state.
    Qr_BeneficioFiscal = ListQuery(this, "Qr_BeneficioFiscal");
    rtl::TStringList& sql = Qr_BeneficioFiscal->SQL();
    sql.Add("select g.id_grupo_icms_beneficio_fiscal, g.sequencial_item_grupo_icms, g.codigo_empresa,");
    sql.Add("       e.razao_social, g.beneficio_fiscal, b.descricao_beneficio_fiscal,");
    sql.Add("       g.uf, g.aliquota_credito_presumido, g.aliquota_retencao,");
    // Without a state, the shown credit and retention rates come from the benefit's own rate and
    // reduction, with null read as zero. With a state they are the presumed-credit and retention
    // rates.
    sql.Add("       case when g.uf is null then nvl(g.aliquota_beneficio_fiscal, 0)");
    sql.Add("            else g.aliquota_credito_presumido end aliquota_credito_beneficio,");
    sql.Add("       case when g.uf is null then nvl(g.reducao_beneficio_fiscal, 0)");
    sql.Add("            else g.aliquota_retencao end aliquota_retencao_beneficio,");
    sql.Add("       g.aliquota_custo_icms, g.decreto,");
    // When the package finds no formula for the benefit and state, the column shows a warning text
    // instead of null.
    sql.Add("       nvl(kelvo_ven.pkg_grupo_icms_beneficiofiscal.formula_beneficio(g.beneficio_fiscal, g.uf, 'N'),");
    sql.Add("           'Fórmula para Cálculo ainda não definida! Realize a parametrização no Cadastro de Fórmulas "
            "Benefício Fiscal') formula,");
    sql.Add("       g.codigo_ajuste, g.id_historico_icms, h.descricao historico_icms,");
    sql.Add("       g.observacao, g.gerar_titulo_pagar_retencao, g.empresa_local_retencao,");
    sql.Add("       el.razao_social nome_empresa, g.especie_retencao,");
    sql.Add("       et.codigo_especie, et.descricao nome_especie, g.fornecedor_retencao,");
    sql.Add("       f.razao_social nome_fornecedor, g.conta_contabil_retencao,");
    sql.Add("       cc.descricao nome_conta_contabil, cc.conta, g.objeto_custo_retencao,");
    sql.Add("       o.descricao nome_obj_custo, g.codigo_ajuste_apuracao, g.aliquota_beneficio_fiscal,");
    sql.Add("       g.reducao_beneficio_fiscal, nvl(g.possui_resolucao_sefaz_33, 0) possui_resolucao_sefaz_33");
    sql.Add("  from kelvo_ven.grupo_icms_beneficio_fiscal g");
    // Inner join on the benefit view: a row whose benefit code is missing from the view is not
    // listed.
    sql.Add("  join kelvo_ven.v_beneficio_fiscal b on b.codigo_beneficio_fiscal = g.beneficio_fiscal");
    sql.Add("  left join kelvo_fis.empresa e on e.codigo_empresa = g.codigo_empresa");
    sql.Add("  left join kelvo_fis.historico_icms h on h.id_historico_icms = g.id_historico_icms");
    sql.Add("  left join kelvo_fis.empresa el on el.codigo_empresa = g.empresa_local_retencao");
    sql.Add("  left join kelvo_fin.especie_titulo et on et.sequencial_especie_titulo = g.especie_retencao");
    sql.Add("  left join kelvo_mat.fornecedor f on f.codigo_fornecedor = g.fornecedor_retencao");
    sql.Add("  left join kelvo_fis.conta_contabil cc on cc.codigo_conta_contabil = g.conta_contabil_retencao");
    sql.Add("  left join kelvo_ger.objeto_custo o on o.codigo_objeto_custo = g.objeto_custo_retencao");
    sql.Add(" where g.sequencial_item_grupo_icms = :sequencial_item_grupo_icms");
    sql.Add(" order by g.codigo_empresa, g.uf");
    Qr_BeneficioFiscal->ParamByName("sequencial_item_grupo_icms").SetDataType(db::TFieldType::Float);
    Upd_BeneficioFiscal = UpdateObject(this, "Upd_BeneficioFiscal", Qr_BeneficioFiscal);
    // Builds all three statement pieces from kBenefitColumns in one pass. With only the first two
    // columns, sets is "beneficio_fiscal = :beneficio_fiscal, uf = :uf", columns is ",
    // beneficio_fiscal, uf" and values is ", :beneficio_fiscal, :uf". The last two start with a
    // comma because they follow the key and item columns in the insert.
    std::string sets, columns, values;
    for (const char* column : kBenefitColumns) {
        // The separator is empty only for the first column, so the set list has no leading comma.
        const std::string sep = sets.empty() ? "" : ", ";
        sets += sep + column + " = :" + column;
        columns += std::string(", ") + column;
        values += std::string(", :") + column;
    }
    // The key and the item sequence are not in the set list, so a change never moves a benefit to
    // another rule.
    Upd_BeneficioFiscal->ModifySQL().Add("update kelvo_ven.grupo_icms_beneficio_fiscal set " + sets);
    Upd_BeneficioFiscal->ModifySQL().Add(" where id_grupo_icms_beneficio_fiscal = :OLD_id_grupo_icms_beneficio_fiscal");
    Upd_BeneficioFiscal->InsertSQL().Add(
        "insert into kelvo_ven.grupo_icms_beneficio_fiscal (id_grupo_icms_beneficio_fiscal, sequencial_item_grupo_icms" +
        columns + ")");
    Upd_BeneficioFiscal->InsertSQL().Add("values (:id_grupo_icms_beneficio_fiscal, :sequencial_item_grupo_icms" + values +
                                         ")");
    Upd_BeneficioFiscal->DeleteSQL().Add("delete from kelvo_ven.grupo_icms_beneficio_fiscal");
    Upd_BeneficioFiscal->DeleteSQL().Add(" where id_grupo_icms_beneficio_fiscal = :OLD_id_grupo_icms_beneficio_fiscal");
    DS_BeneficioFiscal = Source(this, "DS_BeneficioFiscal", Qr_BeneficioFiscal);

    // Grids are bound only after all three sources exist.
    DBGrid1->SetDataSource(DS_Imposto);
    DBGrid2->SetDataSource(DS_ItemProdutosPauta);
    View_BeneficioFiscal->SetDataSource(DS_BeneficioFiscal);
}

// Binds buttons, menu items, double-clicks and query events to their handlers. It needs the
// queries created in BuildListQueries.
void TF_Grupo_Icms_Item::BindListHandlers() {
    b_adiciona->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_adicionaClick);
    b_modifica->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_modificaClick);
    b_exclui->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_excluiClick);
    Adiciona1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::Adiciona1Click);
    Modifica1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::Modifica1Click);
    Exclui1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::Exclui1Click);
    DBGrid1->OnDblClick = ui::Handler(this, &TF_Grupo_Icms_Item::DBGrid1DblClick);
    Q_Imposto->AfterOpen = ui::Handler(this, &TF_Grupo_Icms_Item::Q_ImpostoAfterOpen);
    Q_Imposto->AfterInsert = ui::Handler(this, &TF_Grupo_Icms_Item::Q_ImpostoAfterInsert);
    b_AdicionaProduto->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_AdicionaProdutoClick);
    b_ExcluiProduto->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_ExcluiProdutoClick);
    // The product menu items call the handlers directly, not through the buttons, so they run even
    // while the buttons are disabled.
    MenuItem1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_AdicionaProdutoClick);
    MenuItem3->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::b_ExcluiProdutoClick);
    Q_ItemProdutosPauta->AfterInsert = ui::Handler(this, &TF_Grupo_Icms_Item::Q_ItemProdutosPautaAfterInsert);
    Q_ItemProdutosPauta->BeforePost = ui::Handler(this, &TF_Grupo_Icms_Item::Q_ItemProdutosPautaBeforePost);
    Spb_AdicionarBeneficioFiscal->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::Spb_AdicionarBeneficioFiscalClick);
    Spb_AtualizaBeneficioFiscal->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::Spb_AtualizaBeneficioFiscalClick);
    Spb_ExcluirBeneficioFiscal->OnClick = ui::Handler(this, &TF_Grupo_Icms_Item::Spb_ExcluirBeneficioFiscalClick);
    View_BeneficioFiscal->OnDblClick = ui::Handler(this, &TF_Grupo_Icms_Item::View_BeneficioFiscalDblClick);
    Qr_BeneficioFiscal->BeforeOpen = ui::Handler(this, &TF_Grupo_Icms_Item::Qr_BeneficioFiscalBeforeOpen);
    Qr_BeneficioFiscal->AfterOpen = ui::Handler(this, &TF_Grupo_Icms_Item::Qr_BeneficioFiscalAfterOpen);
    Qr_BeneficioFiscal->AfterInsert = ui::Handler(this, &TF_Grupo_Icms_Item::Qr_BeneficioFiscalAfterInsert);
    Qr_BeneficioFiscal->BeforePost = ui::Handler(this, &TF_Grupo_Icms_Item::Qr_BeneficioFiscalBeforePost);
}

// Saves a rule that is still being inserted, so the list rows created next can refer to a stored
// item. It does nothing unless the item is in insert state. With thenEdit the item goes back into
// edit mode after Grava, which the benefit actions ask for.
void TF_Grupo_Icms_Item::GravaItemNovo(bool thenEdit) {
    if (Item().State() != db::TDataSetState::Insert) return;
    Item().Edit();
    Grava();
    if (thenEdit) Item().Edit();
}

// ---- added taxes

void TF_Grupo_Icms_Item::b_adicionaClick(rtl::TComponent*) {
    // Saves a new rule first, so the item sequence that Q_ImpostoAfterInsert copies refers to a
    // stored item.
    GravaItemNovo(false);
    F_Grupo_Icms_Item_Imposto->NovoRegistro(*Q_Imposto);
}

// Changing or deleting a tax is left to the tax window and does not save the rule first.
void TF_Grupo_Icms_Item::b_modificaClick(rtl::TComponent*) { F_Grupo_Icms_Item_Imposto->AlteraRegistro(*Q_Imposto); }

void TF_Grupo_Icms_Item::b_excluiClick(rtl::TComponent*) { F_Grupo_Icms_Item_Imposto->ExcluiRegistro(*Q_Imposto); }

// The menu items and the grid double-click below click their button only while it is enabled, so
// they follow the same enabling as the buttons.
void TF_Grupo_Icms_Item::Adiciona1Click(rtl::TComponent*) {
    if (b_adiciona->Enabled()) b_adiciona->Click();
}

void TF_Grupo_Icms_Item::Modifica1Click(rtl::TComponent*) {
    if (b_modifica->Enabled()) b_modifica->Click();
}

void TF_Grupo_Icms_Item::Exclui1Click(rtl::TComponent*) {
    if (b_exclui->Enabled()) b_exclui->Click();
}

void TF_Grupo_Icms_Item::DBGrid1DblClick(rtl::TComponent*) {
    if (b_modifica->Enabled()) b_modifica->Click();
}

// Runs on every open. ",0.00" shows thousands separators and two decimals, e.g. 1234.5 as
// 1,234.50.
void TF_Grupo_Icms_Item::Q_ImpostoAfterOpen(db::TDataSet* DataSet) {
    DataSet->FieldByName("ALIQUOTA")->SetDisplayFormat(",0.00");
}

// Fills a new tax row with the next sequence value as its id, the rule's item sequence, a zero
// rate and the next order.
void TF_Grupo_Icms_Item::Q_ImpostoAfterInsert(db::TDataSet* DataSet) {
    DataSet->FieldByName("ID_ITEM_GRUPO_ICMS_IMPOSTO")
        ->SetValue(rtl::Variant(host::ProximoSequencial("kelvo_ven.sq_item_grupo_icms_imposto")));
    const rtl::Variant item = Campo("SEQUENCIAL_ITEM_GRUPO_ICMS").Value();
    DataSet->FieldByName("SEQUENCIAL_ITEM_GRUPO_ICMS")->SetValue(item);
    DataSet->FieldByName("ALIQUOTA")->SetAsFloat(0);
    // The stored taxes only: a row not yet applied does not count.
    auto ordem = std::make_unique<db::TQuery>();
    ordem->SetDatabaseName("Data_Base");
    // With no stored taxes, max is null and nvl turns it into 0, so the first order is 1. Stored
    // orders 1 and 3 give 4.
    ordem->SQL().Add("select (nvl(max(i.ordem),0) + 1)  ordem from kelvo_ven.item_grupo_icms_imposto i");
    ordem->SQL().Add(" where i.sequencial_item_grupo_icms = :sequencial_item_grupo_icms ");
    ordem->ParamByName("sequencial_item_grupo_icms").SetAsFloat(NumberOf(item));
    // The order query is freed by unique_ptr when the handler returns, also when Open throws.
    ordem->Open();
    DataSet->FieldByName("ORDEM")->SetValue(ordem->FieldByName("ordem")->Value());
}

// ---- price-list products

void TF_Grupo_Icms_Item::b_AdicionaProdutoClick(rtl::TComponent*) {
    GravaItemNovo(false);
    F_GrupoIcmsItemProdutoPauta->NovoRegistro(*Q_ItemProdutosPauta);
}

// Deleting a product goes straight to the product window without saving the rule first.
void TF_Grupo_Icms_Item::b_ExcluiProdutoClick(rtl::TComponent*) {
    F_GrupoIcmsItemProdutoPauta->ExcluiRegistro(*Q_ItemProdutosPauta, true, 0);
}

// A new product row gets its id from the sequence and the rule's item sequence. Its product is
// only resolved in Q_ItemProdutosPautaBeforePost.
void TF_Grupo_Icms_Item::Q_ItemProdutosPautaAfterInsert(db::TDataSet* DataSet) {
    DataSet->FieldByName("ID_ITEM_GRUPO_ICMS_PROD_PAUTA")
        ->SetValue(rtl::Variant(host::ProximoSequencial("kelvo_ven.sq_item_grupo_icms_prod_pauta")));
    DataSet->FieldByName("SEQUENCIAL_ITEM_GRUPO_ICMS")->SetValue(Campo("SEQUENCIAL_ITEM_GRUPO_ICMS").Value());
}

// Refuses the post when no product code is typed or the code is not in the rule's ICMS group. Each
// refusal shows a message, then Abort ends the post by exception. Otherwise it stores the found
// product's sequence in the row.
void TF_Grupo_Icms_Item::Q_ItemProdutosPautaBeforePost(db::TDataSet* DataSet) {
    const char* const kCaption = ".:: Advertência ::.";
    db::TField& codigo = *DataSet->FieldByName("CODIGO_PRODUTO");
    if (codigo.IsNull()) {
        ui::MessageBox("Por favor informe um produto!", kCaption, ui::MB_ICONERROR);
        rtl::Abort();
    }
    auto produto = std::make_unique<db::TQuery>();
    produto->SetDatabaseName("Data_Base");
    produto->SQL().Add("select p.sequencial_produto from kelvo_ven.produto p");
    produto->SQL().Add(" where p.sequencial_grupo_icms = :sequencial_grupo_icms");
    produto->SQL().Add("   and p.codigo_produto = :codigo_produto");
    // The group comes from the rule's SEQUENCIAL_GRUPO_ICMS, so a product of another group is not
    // found and the post is refused.
    produto->ParamByName("sequencial_grupo_icms").SetAsFloat(NumberOf(Campo("SEQUENCIAL_GRUPO_ICMS")));
    produto->ParamByName("codigo_produto").SetAsString(codigo.AsString());
    produto->Open();
    if (produto->IsEmpty()) {
        ui::MessageBox("O produto informado não pertence a este Grupo de Icms!", kCaption, ui::MB_ICONERROR);
        rtl::Abort();
    }
    // If several products match, the value of the first row read is used.
    DataSet->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(produto->FieldByName("sequencial_produto")->Value());
}

// ---- tax benefits

void TF_Grupo_Icms_Item::AbreBeneficio(int operacao) {
    // Each action creates a fresh benefit window and runs it on the list. The list is then
    // reopened, so computed columns such as the formula are read again, and the window is freed.
    // This cleanup also runs when the action throws, and the exception is then rethrown.
    F_Grupo_Icms_Item_BeneficioFiscal = ui::CreateForm<TF_Grupo_Icms_Item_BeneficioFiscal>(host::Application());
    // Clears the shared window pointer before freeing the window, so a second call finds null and
    // frees nothing.
    auto release = [] {
        TF_Grupo_Icms_Item_BeneficioFiscal* window = F_Grupo_Icms_Item_BeneficioFiscal;
        F_Grupo_Icms_Item_BeneficioFiscal = nullptr;
        if (window) window->Free();
    };
    auto reopen = [this] {
        Qr_BeneficioFiscal->Close();
        Qr_BeneficioFiscal->Open();
    };
    // The change releases the window before the list is read again, the
    // others after.
    try {
        if (operacao == kNovo) F_Grupo_Icms_Item_BeneficioFiscal->NovoRegistro(*Qr_BeneficioFiscal);
        else if (operacao == kAltera) F_Grupo_Icms_Item_BeneficioFiscal->AlteraRegistro(*Qr_BeneficioFiscal);
        else F_Grupo_Icms_Item_BeneficioFiscal->ExcluiRegistro(*Qr_BeneficioFiscal);
    } catch (...) {
        // On failure the same release and reopen order as on success is kept before the exception
        // goes on.
        if (operacao == kAltera) release();
        reopen();
        release();
        throw;
    }
    // For kAltera the window is already freed, so the release after the reopen finds a null
    // pointer and does nothing.
    if (operacao == kAltera) release();
    reopen();
    release();
}

void TF_Grupo_Icms_Item::Spb_AdicionarBeneficioFiscalClick(rtl::TComponent*) {
    // Saves a new rule and keeps it in edit mode before the benefit window uses its item sequence.
    GravaItemNovo(true);
    AbreBeneficio(kNovo);
}

void TF_Grupo_Icms_Item::Spb_AtualizaBeneficioFiscalClick(rtl::TComponent*) {
    GravaItemNovo(true);
    AbreBeneficio(kAltera);
}

// Deleting a benefit does not save the rule first.
void TF_Grupo_Icms_Item::Spb_ExcluirBeneficioFiscalClick(rtl::TComponent*) { AbreBeneficio(kExclui); }

void TF_Grupo_Icms_Item::View_BeneficioFiscalDblClick(rtl::TComponent*) {
    if (Spb_AtualizaBeneficioFiscal->Enabled()) Spb_AtualizaBeneficioFiscal->Click();
}

// Sets the rule's item sequence before every open, including the reopen in AbreBeneficio, so the
// list always shows the current rule's benefits.
void TF_Grupo_Icms_Item::Qr_BeneficioFiscalBeforeOpen(db::TDataSet*) {
    Qr_BeneficioFiscal->ParamByName("sequencial_item_grupo_icms")
        .SetAsFloat(NumberOf(Campo("SEQUENCIAL_ITEM_GRUPO_ICMS")));
}

// The stored rates show two decimals, while the computed benefit columns show three, e.g. 4.5 as
// 4.500. Because this runs after every open, deleting the last benefit disables the change and
// delete buttons, and adding one enables them.
void TF_Grupo_Icms_Item::Qr_BeneficioFiscalAfterOpen(db::TDataSet* DataSet) {
    for (const char* name : {"ALIQUOTA_CREDITO_PRESUMIDO", "ALIQUOTA_RETENCAO", "ALIQUOTA_CUSTO_ICMS"})
        DataSet->FieldByName(name)->SetDisplayFormat(",0.00");
    for (const char* name : {"ALIQUOTA_CREDITO_BENEFICIO", "ALIQUOTA_RETENCAO_BENEFICIO"})
        DataSet->FieldByName(name)->SetDisplayFormat(",0.000");
    const bool temBeneficio = !DataSet->IsEmpty();
    Spb_AtualizaBeneficioFiscal->SetEnabled(temBeneficio);
    Spb_ExcluirBeneficioFiscal->SetEnabled(temBeneficio);
}

// Fills a new benefit with the next sequence value as its id, the rule's item sequence, zeros for
// the listed rate, flag and resolution fields, and "CP" as the benefit code.
void TF_Grupo_Icms_Item::Qr_BeneficioFiscalAfterInsert(db::TDataSet* DataSet) {
    auto set = [DataSet](const char* field, const rtl::Variant& value) { DataSet->FieldByName(field)->SetValue(value); };
    set("ID_GRUPO_ICMS_BENEFICIO_FISCAL", host::ProximoSequencial("KELVO_VEN.SQ_GRUPO_ICMS_BENEFICIO_FISCAL"));
    set("SEQUENCIAL_ITEM_GRUPO_ICMS", Campo("SEQUENCIAL_ITEM_GRUPO_ICMS").Value());
    for (const char* field : {"ALIQUOTA_CREDITO_PRESUMIDO", "ALIQUOTA_RETENCAO", "GERAR_TITULO_PAGAR_RETENCAO",
                              "ALIQUOTA_CUSTO_ICMS", "POSSUI_RESOLUCAO_SEFAZ_33"})
        set(field, 0);
    set("BENEFICIO_FISCAL", "CP");
}

}  // namespace icms
