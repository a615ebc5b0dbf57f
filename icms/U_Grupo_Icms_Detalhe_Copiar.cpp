// The rule copy window.
#include "icms/U_Grupo_Icms_Detalhe_Copiar.h"

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "forms/C_Global_Form.h"
#include "forms/C_PesquisaGlobal.h"
#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handler.h"

namespace icms {

// The copy window in use. SpeedButton2Click in the detail window sets it for the modal show and
// clears it before freeing; the destructor clears it only when it still names the window being
// freed.
TF_Grupo_Icms_Detalhe_Copiar* F_Grupo_Icms_Detalhe_Copiar = nullptr;

namespace {

// The rate edit shows two decimal places. A stored rate with more (the ad
// rem values of fuels) is copied whole unless the user types another rate.
constexpr int kCasasAliquota = 2;

// The detail window whose current rule is the source.
TF_Grupo_Icms_Detalhe& Detalhe(rtl::TComponent* owner) {
    // The owner is preferred and the detail window global is the fallback. With neither, the copy
    // has no source rule, so this raises.
    auto* detalhe = dynamic_cast<TF_Grupo_Icms_Detalhe*>(owner);
    if (!detalhe) detalhe = F_Grupo_Icms_Detalhe;
    if (!detalhe) throw rtl::Exception("A janela de cópia precisa da janela do Grupo Icms.");
    return *detalhe;
}

// A looked-up description, empty when none.
std::string Descricao(const char* tabela, const char* coluna, const char* chave, const char* condicao,
                      const rtl::Variant& valor) {
    rtl::Variant resultado;
    host::BuscaValor(tabela, coluna, chave, condicao, valor, resultado);
    return resultado.AsString();
}

// An operation nature code as the user types it ("5,102"): the server keeps
// it as a number, so it is bound as one; anything else goes as typed.
rtl::Variant Natureza(const std::string& texto) {
    double numero = 0;
    // Text that parses, such as "5,102", is bound as a number, so the server compares it
    // numerically. Text that does not parse is bound as typed.
    if (rtl::TryStrToFloat(texto, numero)) return rtl::Variant(numero);
    return rtl::Variant(texto);
}

void SetFloatOrNull(db::TParam& param, const db::TField& field) {
    // The type is set first, so a cleared parameter still goes out as a float null.
    param.SetDataType(db::TFieldType::Float);
    // A null field gives a null parameter rather than 0.
    if (field.IsNull()) param.Clear();
    else param.SetAsFloat(field.AsFloat());
}

void SetStringOrNull(db::TParam& param, const db::TField& field) { param.SetAsString(field.AsString()); }

// The captions of the rows are 110 wide, whatever their texts.
constexpr int kLabelWidth = 110;

}  // namespace

// Built in this order: the tool bar, the source rows, the destination rows, and then the handlers,
// which need all of them.
TF_Grupo_Icms_Detalhe_Copiar::TF_Grupo_Icms_Detalhe_Copiar(rtl::TComponent* owner) : forms::TF_Single_Form(owner) {
    SetName("F_Grupo_Icms_Detalhe_Copiar");
    SetCaption("Copiar Item Grupo ICMS");
    // Wide enough for the longest tax-situation description (the monophasic
    // fuel ones) beside its code.
    SetClientSize(760, 380);
    BuildToolBar();
    BuildOrigem();
    BuildDestino();
    ConnectHandlers();
}

void TF_Grupo_Icms_Detalhe_Copiar::BuildToolBar() {
    // The copy button goes on the inherited tool bar, and Arrange lays it out.
    SpeedButton5 = ui::ControlBuilder(this, ToolBar1)
                       .SpeedButton("SpeedButton5", "&Copiar", {0, 0, 80, 26},
                                    {.flat = true, .font = forms::ButtonFont()});
    ToolBar1->Arrange();
}

// The source rule, shown from the detail window's rules.
void TF_Grupo_Icms_Detalhe_Copiar::BuildOrigem() {
    db::TDataSource* origem = nullptr;
    // The source rows bind to the detail window's rules source: the owner's if the owner is a
    // detail window, otherwise the global's. With neither, they are built unbound.
    if (auto* detalhe = dynamic_cast<TF_Grupo_Icms_Detalhe*>(Owner())) origem = detalhe->DS_Item_Grupo_Icms;
    else if (F_Grupo_Icms_Detalhe) origem = F_Grupo_Icms_Detalhe->DS_Item_Grupo_Icms;

    GroupBox1 = forms::MakeControl<ui::TGroupBox>(this, "GroupBox1", this);
    GroupBox1->SetBounds(8, 44, 744, 150);
    GroupBox1->SetCaption("Origem");
    const ui::ControlBuilder group(this, GroupBox1, origem);
    int row = 0;
    auto texto = [&group](const char* name, const char* field, int left, int top, int width) {
        auto* t = group.DBText(name, field, {left, top, width});
        t->Font() = forms::ButtonFont();
        return t;
    };
    auto origemRow = [&](const char* caption, const char* valueName, const char* valueField, const char* descName,
                         const char* descField) {
        // Rows are 21 apart starting at 18, so row 0 sits at 18, row 3 at 81 and row 5 (the rate)
        // at 123.
        const int top = 18 + 21 * row;
        // The captions are named Label1 to Label6 after the row number.
        std::string labelName = "Label" + std::to_string(row + 1);
        group.Label(labelName.c_str(), caption, {10, top, kLabelWidth});
        ui::TDBText* value = texto(valueName, valueField, 130, top, 90);
        // A row without a description name gets only a value, and the second element of its pair
        // is null.
        ui::TDBText* desc = descName ? texto(descName, descField, 226, top, 510) : nullptr;
        ++row;
        return std::make_pair(value, desc);
    };
    DBText1 = origemRow("Grupo ICMS", "DBText1", "SEQUENCIAL_ITEM_GRUPO_ICMS", nullptr, nullptr).first;
    std::tie(DBText2, DBText3) = origemRow("Destino", "DBText2", "DESTINO", "DBText3", "DESCRICAO_DESTINO");
    std::tie(DBText4, DBText5) =
        origemRow("Categoria Pedido", "DBText4", "SEQUENCIAL_CATEGORIA_PEDIDO", "DBText5", "DESCRICAO_CATEGORIA");
    std::tie(DBText6, DBText7) = origemRow("Natureza Operação", "DBText6", "CODIGO_NATUREZA_OPERACAO", "DBText7", "NOME");
    std::tie(DBText8, DBText9) = origemRow("Situação Tributária", "DBText8", "CODIGO_SITUACAO_TRIBUTARIA", "DBText9",
                                           "DESCRICAO_SITUACAO_TRIBUTARIA");
    DBText10 = origemRow("Alíquota", "DBText10", "ALIQUOTA", nullptr, nullptr).first;
    // The percent sign sits at the rate row's top, 18 + 21*5 = 123, beside its value.
    group.Label("Label7", "%", {226, 18 + 21 * 5, kLabelWidth});
}

// The new rule's keys and rate, each code with its lookup and description.
void TF_Grupo_Icms_Detalhe_Copiar::BuildDestino() {
    GroupBox2 = forms::MakeControl<ui::TGroupBox>(this, "GroupBox2", this);
    GroupBox2->SetBounds(8, 200, 744, 172);
    GroupBox2->SetCaption("Destino");
    const ui::ControlBuilder group(this, GroupBox2);
    // Each lookup button sits at x 226, next to its code edit. Each description label starts at x
    // 256 and 4 pixels below the edit's top, in line with the label captions.
    auto botao = [&group](const char* name, int top) { return group.SpeedButton(name, "...", {226, top, 23, 21}); };
    auto descricao = [&group](const char* name, int top) {
        auto* l = group.Label(name, "", {256, top + 4, 480});
        l->Font() = forms::ButtonFont();
        return l;
    };
    group.Label("Label8", "Destino", {10, 22, kLabelWidth});
    // The destination code is upper-cased as it is typed.
    Edit1 = group.Edit("Edit1", {130, 18, 90, 21});
    Edit1->SetCharCase(ui::TEditCharCase::UpperCase);
    B_Destino = botao("B_Destino", 18);
    Label14 = descricao("Label14", 18);
    group.Label("Label9", "Categoria Pedido", {10, 52, kLabelWidth});
    // The category is a whole number, shown with separators.
    nEdit2 = group.Edit<forms::TNumEdit>("nEdit2", {130, 48, 90, 21});
    nEdit2->SetDecimals(0);
    nEdit2->SetShowSeparator(true);
    B_Categoria = botao("B_Categoria", 48);
    Label15 = descricao("Label15", 48);
    group.Label("Label10", "Natureza Operação", {10, 82, kLabelWidth});
    // The nature code is a plain text edit. nEdit3KeyPress turns a typed '.' into ',', the form
    // shown in the example at Natureza.
    nEdit3 = group.Edit("nEdit3", {130, 78, 90, 21});
    nEdit3->SetCharCase(ui::TEditCharCase::UpperCase);
    B_Natureza = botao("B_Natureza", 78);
    Label16 = descricao("Label16", 78);
    group.Label("Label11", "Situação Tributária", {10, 112, kLabelWidth});
    Edit2 = group.Edit("Edit2", {130, 108, 90, 21});
    B_Situacao = botao("B_Situacao", 108);
    Label17 = descricao("Label17", 108);
    group.Label("Label12", "Alíquota", {10, 142, kLabelWidth});
    // The rate edit shows kCasasAliquota decimals; FormShow and SpeedButton5Click keep a longer
    // stored rate whole.
    nEdit5 = group.Edit<forms::TNumEdit>("nEdit5", {130, 138, 130, 21});
    nEdit5->SetDecimals(kCasasAliquota);
    nEdit5->SetShowSeparator(true);
    group.Label("Label13", "%", {266, 142, kLabelWidth});
}

void TF_Grupo_Icms_Detalhe_Copiar::ConnectHandlers() {
    Edit1->OnExit = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::Edit1Exit);
    nEdit2->OnExit = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::nEdit2Exit);
    nEdit3->OnExit = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::nEdit3Exit);
    Edit2->OnExit = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::Edit2Exit);
    nEdit3->OnKeyPress = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::nEdit3KeyPress);
    // F3 in a code edit clicks the lookup button of its row.
    auto f3 = [](ui::TSpeedButton* button) {
        return [button](rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
            if (key == ui::VK_F3) button->Click();
        };
    };
    Edit1->OnKeyDown = f3(B_Destino);
    nEdit2->OnKeyDown = f3(B_Categoria);
    nEdit3->OnKeyDown = f3(B_Natureza);
    Edit2->OnKeyDown = f3(B_Situacao);
    B_Destino->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::B_DestinoClick);
    B_Categoria->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::B_CategoriaClick);
    B_Natureza->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::B_NaturezaClick);
    B_Situacao->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::B_SituacaoClick);
    SpeedButton5->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe_Copiar::SpeedButton5Click);
}

TF_Grupo_Icms_Detalhe_Copiar::~TF_Grupo_Icms_Detalhe_Copiar() {
    // FireDestroy runs first, and the global is cleared only if it still names this window.
    FireDestroy();
    if (F_Grupo_Icms_Detalhe_Copiar == this) F_Grupo_Icms_Detalhe_Copiar = nullptr;
}

void TF_Grupo_Icms_Detalhe_Copiar::FormShow(rtl::TComponent* sender) {
    // After the base show, each destination edit starts as the source rule, so the copy differs
    // from the source only where the user changes it.
    TF_Single_Form::FormShow(sender);
    // Detalhe raises when no detail window is found, and the show stops there.
    db::TQuery& item = *Detalhe(Owner()).Q_Item_Grupo_Icms;
    auto text = [&item](const char* field) { return item.FieldByName(field)->AsString(); };
    Edit1->SetText(text("DESTINO"));
    Label14->SetCaption(text("DESCRICAO_DESTINO"));
    db::TField* categoria = item.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    // A null category shows as 0, which nEdit2Exit skips when looking up.
    nEdit2->SetValue(categoria->IsNull() ? 0 : categoria->AsFloat());
    Label15->SetCaption(text("DESCRICAO_CATEGORIA"));
    nEdit3->SetText(text("CODIGO_NATUREZA_OPERACAO"));
    Label16->SetCaption(text("NOME"));
    Edit2->SetText(text("CODIGO_SITUACAO_TRIBUTARIA"));
    Label17->SetCaption(text("DESCRICAO_SITUACAO_TRIBUTARIA"));
    db::TField* aliquota = item.FieldByName("ALIQUOTA");
    // aliquotaOrigem_ keeps the stored rate whole. aliquotaMostrada_ keeps what the edit reports
    // after it is given that rate, and SpeedButton5Click copies the stored rate as long as the
    // edit still reports that value.
    aliquotaOrigem_ = aliquota->IsNull() ? 0 : aliquota->AsFloat();
    nEdit5->SetValue(aliquotaOrigem_);
    aliquotaMostrada_ = nEdit5->Value();
}

// ---- descriptions of the typed codes

void TF_Grupo_Icms_Detalhe_Copiar::Edit1Exit(rtl::TComponent*) {
    // Each exit rewrites the description from the typed code.
    Label14->SetCaption(Descricao("kelvo_fis.regiao_uf", "descricao", "codigo_regiao_uf", "", Edit1->Text()));
}

void TF_Grupo_Icms_Detalhe_Copiar::nEdit2Exit(rtl::TComponent*) {
    // 0 is taken as no category, and the old description is left as it is.
    if (nEdit2->Value() == 0) return;
    Label15->SetCaption(Descricao("kelvo_ven.categoria_pedido", "descricao", "sequencial_categoria_pedido",
                                  "ativa = 1", nEdit2->Value()));
}

void TF_Grupo_Icms_Detalhe_Copiar::nEdit3Exit(rtl::TComponent*) {
    const std::string natureza = nEdit3->Text();
    // Empty or "0" is taken as no nature, and the description is left unchanged.
    if (natureza.empty() || natureza == "0") return;
    Label16->SetCaption(
        Descricao("kelvo_mat.natureza_operacao", "nome", "codigo_natureza_operacao", "", Natureza(natureza)));
}

void TF_Grupo_Icms_Detalhe_Copiar::Edit2Exit(rtl::TComponent*) {
    Label17->SetCaption(Descricao("kelvo_fis.situacao_tributaria", "descricao", "codigo_situacao_tributaria", "",
                                  Edit2->Text()));
}

void TF_Grupo_Icms_Detalhe_Copiar::nEdit3KeyPress(rtl::TComponent*, char32_t& key) {
    if (key == U'.') key = U',';
}

// ---- lookups on the shared lookup window

namespace {

// Lists the statement's rows; the second column of the chosen row, or Null.
rtl::Variant Pesquisa(const char* sql) {
    // The lookup window is shared. Its query is closed and its text replaced on each call, so no
    // statement from an earlier lookup remains.
    forms::TF_PesquisaGlobal& pesquisa = *forms::F_PesquisaGlobal;
    pesquisa.Query->Close();
    pesquisa.Query->SQL().Clear();
    pesquisa.Query->SQL().Add(sql);
    // Each statement passed here lists the description first and the code second, so column 2
    // returns the code to put in the edit.
    pesquisa.ResultField = 2;
    pesquisa.WordSearch = false;
    return pesquisa.Open();
}

}  // namespace

void TF_Grupo_Icms_Detalhe_Copiar::B_DestinoClick(rtl::TComponent*) {
    rtl::Variant valor = Pesquisa(
        "select descricao \"Descrição\", codigo_regiao_uf \"Região UF\" from kelvo_fis.regiao_uf");
    // Null means nothing was chosen, and the edit keeps its text.
    if (valor.IsNull()) return;
    Edit1->SetText(valor.AsString());
    // Setting the text does not run the exit handler, so it is called here to refresh the
    // description.
    Edit1Exit(Edit1);
}

void TF_Grupo_Icms_Detalhe_Copiar::B_CategoriaClick(rtl::TComponent*) {
    nEdit2->SetFocus();
    rtl::Variant valor = Pesquisa(
        "select descricao \"Descrição\", sequencial_categoria_pedido \"Categoria Pedido\" "
        "from kelvo_ven.categoria_pedido where ativa = 1");
    if (valor.IsNull()) return;
    // The category edit holds a number, so the chosen code is set as a float.
    nEdit2->SetValue(valor.AsFloat());
    nEdit2Exit(nEdit2);
}

void TF_Grupo_Icms_Detalhe_Copiar::B_NaturezaClick(rtl::TComponent*) {
    rtl::Variant valor = Pesquisa(
        "select nome \"Descrição\", codigo_natureza_operacao \"Natureza Operação\" from kelvo_mat.natureza_operacao");
    if (valor.IsNull()) return;
    nEdit3->SetText(valor.AsString());
    nEdit3Exit(nEdit3);
}

void TF_Grupo_Icms_Detalhe_Copiar::B_SituacaoClick(rtl::TComponent*) {
    rtl::Variant valor = Pesquisa(
        "select descricao \"Descrição\", codigo_situacao_tributaria \"Situação Tributária\" "
        "from kelvo_fis.situacao_tributaria");
    if (valor.IsNull()) return;
    Edit2->SetText(valor.AsString());
    Edit2Exit(Edit2);
}

// ---- the copy

void TF_Grupo_Icms_Detalhe_Copiar::SpeedButton5Click(rtl::TComponent*) {
    TF_Grupo_Icms_Detalhe& detalhe = Detalhe(Owner());
    db::TQuery& origem = *detalhe.Q_Item_Grupo_Icms;
    // When CategoriaPedidoAtiva refuses the category, focus goes to its edit and Abort ends the
    // click silently, before anything is checked or inserted.
    if (!host::CategoriaPedidoAtiva(nEdit2->Value())) {
        nEdit2->SetFocus();
        rtl::Abort();
    }
    // The copy keeps the source rule's group, so it lands in the group the detail window shows.
    db::TField& grupo = *origem.FieldByName("SEQUENCIAL_GRUPO_ICMS");
    {
        // A rule with the same group, category and destination counts as existing, whatever its
        // nature, situation or rate. The user is told and nothing is inserted.
        auto existe = std::make_unique<db::TQuery>();
        existe->SetDatabaseName("data_base");
        existe->SQL().Add("SELECT /*PRG# 7629*/ 1 FROM KELVO_VEN.ITEM_GRUPO_ICMS");
        existe->SQL().Add(" WHERE SEQUENCIAL_GRUPO_ICMS = :SEQUENCIAL_GRUPO_ICMS");
        existe->SQL().Add("   AND SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO");
        existe->SQL().Add("   AND DESTINO = :DESTINO");
        SetFloatOrNull(existe->ParamByName("SEQUENCIAL_GRUPO_ICMS"), grupo);
        existe->ParamByName("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(nEdit2->Value());
        existe->ParamByName("DESTINO").SetAsString(Edit1->Text());
        existe->Open();
        if (!existe->IsEmpty()) {
            ui::MessageDlg("Item Grupo ICMS já existe! Por favor, verifique!", ui::mtInformation, {ui::mbOK});
            return;
        }
    }

    // The new key comes from the server's sequence inside the insert itself.
    auto insere = std::make_unique<db::TQuery>();
    insere->SetDatabaseName("data_base");
    insere->SQL().Add("INSERT /*PRG# 7629*/ INTO Kelvo_Ven.Item_Grupo_Icms (");
    insere->SQL().Add("  SEQUENCIAL_ITEM_GRUPO_ICMS, DESTINO, SEQUENCIAL_GRUPO_ICMS, CODIGO_NATUREZA_OPERACAO,");
    insere->SQL().Add("  SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO, OBSERVACAO,");
    insere->SQL().Add("  GERA_COMISSAO, GERA_CONTAS_RECEBER, GERA_SAIDA_ESTOQUE, MARGEM_LUCRO, REDUCAO_SUBSTITUICAO,");
    insere->SQL().Add("  ICMS_INTERNO, ANULACAO_PROPORCIONAL, IVA_INCISO, REGIME_RICMS_DECRETO_49113,");
    insere->SQL().Add("  ALIQUOTA_CONSUMIDOR_FINAL, REDUCAO_CONSUMIDOR_FINAL, OBSERVACAO_CONSUMIDOR_FINAL)");
    insere->SQL().Add("VALUES (KELVO_VEN.SQ_ITEM_GRUPO_ICMS.NEXTVAL, :DESTINO, :SEQUENCIAL_GRUPO_ICMS,");
    insere->SQL().Add("  :CODIGO_NATUREZA_OPERACAO, :SEQUENCIAL_CATEGORIA_PEDIDO, :CODIGO_SITUACAO_TRIBUTARIA,");
    insere->SQL().Add("  :ALIQUOTA, :REDUCAO, :OBSERVACAO, :GERA_COMISSAO, :GERA_CONTAS_RECEBER, :GERA_SAIDA_ESTOQUE,");
    insere->SQL().Add("  :MARGEM_LUCRO, :REDUCAO_SUBSTITUICAO, :ICMS_INTERNO, :ANULACAO_PROPORCIONAL, :IVA_INCISO,");
    insere->SQL().Add("  :REGIME_RICMS_DECRETO_49113, :ALIQUOTA_CONSUMIDOR_FINAL, :REDUCAO_CONSUMIDOR_FINAL,");
    insere->SQL().Add("  :OBSERVACAO_CONSUMIDOR_FINAL)");
    // param names a parameter of the insert, and source names the field of the same name in the
    // source rule.
    auto param = [&insere](const char* name) -> db::TParam& { return insere->ParamByName(name); };
    auto source = [&origem](const char* name) -> const db::TField& { return *origem.FieldByName(name); };
    param("DESTINO").SetAsString(Edit1->Text());
    SetFloatOrNull(param("SEQUENCIAL_GRUPO_ICMS"), grupo);
    // The nature code goes through Natureza, as in nEdit3Exit, so a code that parses is stored as
    // a number.
    param("CODIGO_NATUREZA_OPERACAO").SetValue(Natureza(nEdit3->Text()));
    param("SEQUENCIAL_CATEGORIA_PEDIDO").SetAsFloat(nEdit2->Value());
    param("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(Edit2->Text());
    // Example: a stored 1.2345 in an edit that reports 1.23 binds 1.2345 while the edit still
    // reports 1.23; typing 1.5 binds 1.5.
    param("ALIQUOTA").SetAsFloat(nEdit5->Value() == aliquotaMostrada_ ? aliquotaOrigem_ : nEdit5->Value());
    // These take the source's value, with a null staying null.
    for (const char* name : {"REDUCAO", "GERA_COMISSAO", "GERA_CONTAS_RECEBER", "GERA_SAIDA_ESTOQUE",
                             "REGIME_RICMS_DECRETO_49113", "ALIQUOTA_CONSUMIDOR_FINAL", "REDUCAO_CONSUMIDOR_FINAL"})
        SetFloatOrNull(param(name), source(name));
    // These four take 0 when the source is null.
    for (const char* name : {"MARGEM_LUCRO", "REDUCAO_SUBSTITUICAO", "ICMS_INTERNO", "ANULACAO_PROPORCIONAL"})
        param(name).SetAsFloat(source(name).IsNull() ? 0 : source(name).AsFloat());
    for (const char* name : {"OBSERVACAO", "IVA_INCISO", "OBSERVACAO_CONSUMIDOR_FINAL"})
        SetStringOrNull(param(name), source(name));

    // The rules are read again whether or not the insert went through.
    auto releia = [&origem] {
        origem.Close();
        origem.Open();
    };
    // If the insert fails, the rules are read again and the error goes on with the window still
    // open. If it succeeds, the window closes first and the detail window's rules are read again
    // to show the copy.
    try {
        insere->ExecSQL();
    } catch (...) {
        releia();
        throw;
    }
    // Closing ends the modal show that SpeedButton2Click started.
    Close();
    releia();
}

}  // namespace icms
