// The ICMS group detail window.
#include "icms/U_Grupo_Icms_Detalhe.h"

#include "icms/U_Grupo_Icms_Relatorio.h"

#include <memory>
#include <string>

#include "forms/C_EntryGrid2.h"
#include "forms/C_Global_Form.h"
#include "host/U_KELVO.h"
#include "icms/FieldAsInteger.h"
#include "icms/U_Grupo_Icms.h"
#include "icms/U_Grupo_Icms_Detalhe_Copiar.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handler.h"

namespace icms {

// The detail window shown last. FormShow sets it, and the destructor clears it only when it still
// names the window being freed, so the item and copy windows opened from here reach the right
// window while several group windows exist.
TF_Grupo_Icms_Detalhe* F_Grupo_Icms_Detalhe = nullptr;

namespace {

// How a rule column's parameter appears in the generated statements: Bare binds the parameter as
// it is, each IfNull kind wraps it in NVL with the value ValueOf shows, and UpperTrimmed stores
// the text upper-cased without surrounding spaces.
enum class ItemValue { Bare, ZeroIfNull, UIfNull, NIfNull, NineIfNull, UpperTrimmed };

// One column of ITEM_GRUPO_ICMS with its own treatment for the insert and for the update, so a
// column can default a null on insert yet be written bare on update.
struct ItemColumn {
    const char* name;
    ItemValue insertValue;
    ItemValue modifyValue;
};

// Filled from ItemGrupoIcmsColumns.def, where each ITEM_COLUMN(Name, InsertValue, ModifyValue)
// entry becomes one element. WriteItemStatements writes the key column itself before these.
constexpr ItemColumn kItemColumns[] = {
#define ITEM_COLUMN(Name, InsertValue, ModifyValue) {#Name, ItemValue::InsertValue, ItemValue::ModifyValue},
#include "icms/ItemGrupoIcmsColumns.def"
};

// Builds the SQL expression for one column's parameter. For a column X with ZeroIfNull it returns
// NVL(:X,0), and with UpperTrimmed it returns UPPER(TRIM(:X)).
std::string ValueOf(const char* column, ItemValue value) {
    const std::string param = std::string(":") + column;
    switch (value) {
        case ItemValue::Bare: return param;
        case ItemValue::ZeroIfNull: return "NVL(" + param + ",0)";
        case ItemValue::UIfNull: return "NVL(" + param + ",'U')";
        case ItemValue::NIfNull: return "NVL(" + param + ",'N')";
        case ItemValue::NineIfNull: return "NVL(" + param + ",9)";
        case ItemValue::UpperTrimmed: return "UPPER(TRIM(" + param + "))";
    }
    // Reached only for a value outside the listed enumerators, and then the plain parameter is
    // used.
    return param;
}

// Writes the insert, update and delete statements that the cached rule query applies through its
// update object. All three come from kItemColumns, so they stay in step with the column list.
void WriteItemStatements(db::TUpdateSQL& upd) {
    const size_t count = std::size(kItemColumns);
    rtl::TStringList& insert = upd.InsertSQL();
    insert.Add("INSERT INTO Kelvo_Ven.Item_Grupo_Icms (");
    insert.Add("  SEQUENCIAL_ITEM_GRUPO_ICMS,");
    // Every column but the last is followed by a comma. With three columns the list reads A, B, C,
    // with nothing after C, so the statement stays valid as entries are added.
    for (size_t i = 0; i < count; ++i)
        insert.Add(std::string("  ") + kItemColumns[i].name + (i + 1 < count ? "," : ""));
    insert.Add(") VALUES (");
    // The key is bound from the field that AfterInsert filled from the sequence.
    insert.Add("  :SEQUENCIAL_ITEM_GRUPO_ICMS,");
    for (size_t i = 0; i < count; ++i)
        insert.Add("  " + ValueOf(kItemColumns[i].name, kItemColumns[i].insertValue) + (i + 1 < count ? "," : ""));
    insert.Add(")");

    rtl::TStringList& modify = upd.ModifySQL();
    modify.Add("UPDATE Kelvo_Ven.Item_Grupo_Icms SET");
    // The update never sets the key column. The key is only matched through the OLD_ parameter
    // below, which holds the value the row had when it was read.
    for (size_t i = 0; i < count; ++i)
        modify.Add(std::string("  ") + kItemColumns[i].name + " = " +
                   ValueOf(kItemColumns[i].name, kItemColumns[i].modifyValue) + (i + 1 < count ? "," : ""));
    modify.Add(" WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = :OLD_SEQUENCIAL_ITEM_GRUPO_ICMS");

    // Deleting a cached rule matches the key as it was read, like the update.
    upd.DeleteSQL().Add("DELETE FROM Kelvo_Ven.Item_Grupo_Icms");
    upd.DeleteSQL().Add(" WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = :OLD_SEQUENCIAL_ITEM_GRUPO_ICMS");
}

// The display formats the rules query gives its numeric fields.
struct DisplayFormat {
    const char* format;
    std::initializer_list<const char*> fields;
};

// In these patterns the comma turns on thousands separators, 0 is a required digit and # an
// optional one. So ",0.00########" keeps at least two and up to ten decimals, while ",0.00" rounds
// to two.
const DisplayFormat kDisplayFormats[] = {
    {",0.00########", {"ALIQUOTA", "ADREMICMSRET", "ALIQUOTA_DESTINO"}},
    {",0.0000",
     {"REDUCAO", "REDUCAO_SUBSTITUICAO", "REDUCAO_ST_ANTECIPADO", "ICMS_DIFERIDO", "ICMS_DIFERIDO_SIMPLES_NACIONAL",
      "ICMS_DIFERIDO_CONSUMIDOR_FINAL", "ALIQUOTA_FUNDEINFRA"}},
    {",0.000", {"ANULACAO_PROPORCIONAL"}},
    {",0.00",
     {"MARGEM_LUCRO", "ICMS_INTERNO", "DESCONTO_SUFRAMA", "IVA", "ICMS_INTERNO_DESTINO", "ICMS_OPERACAO",
      "ALIQUOTA_DESCONTO_ICMS_ISENTO", "ALIQUOTA_CREDITO_PRESUMIDO_MT", "ALIQUOTA_INTERNA_DEST_DIFAL",
      "ALIQ_INT_REDUCAO_DEST_DIFAL", "ALIQUOTA_FUNDO_POBREZA_DIFAL", "ALIQUOTA_CONSUMIDOR_FINAL",
      "REDUCAO_CONSUMIDOR_FINAL", "ALIQUOTA_DESONERACAO_BENEFICIO", "ALIQUOTA_SIMPLES_NACIONAL",
      "REDUCAO_SIMPLES_NACIONAL", "RETENCAO_SIMPLES_NACIONAL", "PRESUMIDO_SIMPLES_NACIONAL", "MARGEM_LUCRO_SSN",
      "REDUCAO_SUBSTITUICAO_SSN", "ANULACAO_PROPORCIONAL_SSN", "ICMS_INTERNO_SSN", "MARGEM_LUCRO_SSC",
      "REDUCAO_SUBSTITUICAO_SSC", "ANULACAO_PROPORCIONAL_SSC", "ICMS_INTERNO_SSC"}},
};

// Defaults of a new rule, in the order they are set.
const char* const kZeroedFirst[] = {
    "Reducao", "REDUCAO_ST_ANTECIPADO", "Gera_Comissao", "Gera_Contas_Receber", "Gera_Saida_Estoque",
    "REGIME_RICMS_DECRETO_49113", "desconto_suframa", "ALIQUOTA_RETENCAO", "GERAR_TITULO_PAGAR_RETENCAO", "IVA",
    "ICMS_INTERNO_DESTINO", "ICMS_OPERACAO", "GERAR_TITULO_PAGAR_ICMSST_ANT", "DESCONTA_ICMS_ISENTO",
    "ALIQUOTA_DESCONTO_ICMS_ISENTO", "AGREGAR_IPI_ICMS", "ALIQUOTA_CREDITO_PRESUMIDO_MT",
    "ALIQUOTA_INTERNA_DEST_DIFAL", "ALIQ_INT_REDUCAO_DEST_DIFAL", "ALIQUOTA_FUNDO_POBREZA_DIFAL",
    "ALIQUOTA_DESONERACAO_BENEFICIO", "ALIQUOTA_FUNDERSUL", "GERAR_TITULO_PAGAR_FUNDERSUL",
    "CALCULA_ICMSST_RETIDO_ANT"};
// The Simples Nacional defaults, each set to 0, after TIPO_FUNDO_POBREZA_DIFAL and before
// TIPO_DOCUMENTO_ICMSST_ANTEC.
const char* const kZeroedSimples[] = {
    "POSSUI_EXCEC_SIMPLES_NACIONAL", "RETENCAO_SIMPLES_NACIONAL", "PRESUMIDO_SIMPLES_NACIONAL", "MARGEM_LUCRO_SSN",
    "REDUCAO_SUBSTITUICAO_SSN", "ANULACAO_PROPORCIONAL_SSN", "ICMS_INTERNO_SSN", "CALCULA_ICMSST_RETIDO_SSN",
    "MARGEM_LUCRO_SSC", "REDUCAO_SUBSTITUICAO_SSC", "ANULACAO_PROPORCIONAL_SSC", "ICMS_INTERNO_SSC",
    "CALCULA_ICMSST_RETIDO_SSC", "ICMS_DIFERIDO", "ICMS_DIFERIDO_SIMPLES_NACIONAL",
    "ICMS_DIFERIDO_CONSUMIDOR_FINAL"};
// The PIS/COFINS defaults, each set to 0 after TIPO_DOCUMENTO_ICMSST_ANTEC.
const char* const kZeroedPisCofins[] = {"POSSUI_EXCECAO_BASE_PIS_COFINS", "DEDUZ_ICMS_BASE_PIS",
                                        "DEDUZ_ICMS_BASE_COFINS", "DEDUZ_FECP_BASE_PIS", "DEDUZ_FECP_BASE_COFINS"};

}  // namespace

// Each Build step fills members that later steps use: BuildRuleGrid binds DS_Item_Grupo_Icms,
// which BuildRuleQuery makes. ConnectHandlers runs last because it wires buttons and menu items
// created by the steps before it.
TF_Grupo_Icms_Detalhe::TF_Grupo_Icms_Detalhe(rtl::TComponent* owner) : forms::TF_DetailGrid2(owner) {
    SetName("F_Grupo_Icms_Detalhe");
    SetCaption("Grupo Icms Detalhe");
    SetClientSize(840, 420);
    OnKeyPress = nullptr;  // Enter does not move on in this window
    BuildGroupPanel();
    BuildRuleButtons();
    BuildPrintButton();
    BuildRuleQuery();
    BuildRuleGrid();
    ConnectHandlers();
}

// The group. Its edits are bound to the list window that owns this one.
void TF_Grupo_Icms_Detalhe::BuildGroupPanel() {
    // When the owner is not a TF_Grupo_Icms, the data source stays null and the code and
    // description edits are built without it.
    auto* lista = dynamic_cast<TF_Grupo_Icms*>(Owner());
    db::TDataSource* grupo = lista ? lista->DS_Grupo_Icms : nullptr;
    Panel1 = forms::MakeControl<ui::TPanel>(this, "Panel1", this);
    Panel1->SetAlign(ui::TAlign::Top);
    Panel1->SetBounds(0, 37, 840, 56);
    // Bound through the list window's DS_Grupo_Icms, so the code and description edit that
    // window's current group row rather than a copy.
    const ui::ControlBuilder panel(this, Panel1, grupo);
    Label1 = panel.Label("Label1", "Grupo Icms", {8, 6, 60});
    DBEdit1 = panel.DBEdit("DBEdit1", "CODIGO_GRUPO_ICMS", {8, 22, 80});
    Label2 = panel.Label("Label2", "Descrição", {96, 6, 60});
    DBEdit2 = panel.DBEdit("DBEdit2", "DESCRICAO", {96, 22, 420});
}

// The rule buttons, top to bottom.
void TF_Grupo_Icms_Detalhe::BuildRuleButtons() {
    Panel2 = forms::MakeControl<ui::TPanel>(this, "Panel2", this);
    Panel2->SetAlign(ui::TAlign::Right);
    Panel2->SetBounds(748, 93, 92, 327);
    const ui::ControlBuilder panel(this, Panel2);
    b_adiciona = panel.SpeedButton("b_adiciona", "A&diciona", {6, 8, 80, 25});
    b_modifica = panel.SpeedButton("b_modifica", "M&odifica", {6, 38, 80, 25});
    b_exclui = panel.SpeedButton("b_exclui", "E&xclui", {6, 68, 80, 25});
    SpeedButton2 = panel.SpeedButton("SpeedButton2", "&Copiar", {6, 98, 80, 25});
}

// The conference report (U_Grupo_Icms_Relatorio), its button and menu items.
void TF_Grupo_Icms_Detalhe::BuildPrintButton() {
    // The report button goes on the inherited tool bar, and Arrange lays it out once it is added.
    SpeedButton1 = ui::ControlBuilder(this, ToolBar1)
                       .SpeedButton("SpeedButton1", "&Imprime", forms::kToolBarButton,
                                    forms::ToolBarButtonLook("Imprime relatório de conferência"));
    ToolBar1->Arrange();
    // Copiar1 goes on PopupMenu2, the menu BuildRuleGrid gives the rules grid; Imprime1 goes on
    // PopupMenu1 with Ctrl+P.
    Copiar1 = PopupMenu2->AddItem("Copiar1", "&Copiar");
    Imprime1 = PopupMenu1->AddItem("Imprime1", "&Imprime", ui::ShortCut('P', ui::ssCtrl));
    // Owned by this window, so it is freed with it; SpeedButton1Click forwards to it.
    Relatorio = new TGrupoIcmsRelatorio(this);
}

// The rules of the group, edited in cached updates.
void TF_Grupo_Icms_Detalhe::BuildRuleQuery() {
    Q_Item_Grupo_Icms = new db::TQuery(this);
    Q_Item_Grupo_Icms->SetName("Q_Item_Grupo_Icms");
    Q_Item_Grupo_Icms->SetDatabaseName("data_base");
    // The inner select filters by group and orders the rows; the outer SELECT * returns them as
    // they are.
    Q_Item_Grupo_Icms->SQL().Add("SELECT * FROM (");
    Q_Item_Grupo_Icms->SQL().Add("SELECT /*PRG# 4433*/ * FROM Kelvo_Ven.V_Item_Grupo_Icms");
    Q_Item_Grupo_Icms->SQL().Add(" WHERE sequencial_grupo_icms = :sequencial_grupo_icms");
    Q_Item_Grupo_Icms->SQL().Add(
        " ORDER BY destino, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, NOME");
    Q_Item_Grupo_Icms->SQL().Add(")");
    // The group key is bound as a float parameter, and BeforeOpen sets it from the group row each
    // time the query opens.
    Q_Item_Grupo_Icms->ParamByName("sequencial_grupo_icms").SetDataType(db::TFieldType::Float);
    // With cached updates a posted rule stays in the query's log until it is applied, and then the
    // statements of Upd_Item_Grupo_Icms run.
    Q_Item_Grupo_Icms->SetCachedUpdates(true);
    Upd_Item_Grupo_Icms = new db::TUpdateSQL(this);
    Upd_Item_Grupo_Icms->SetName("Upd_Item_Grupo_Icms");
    WriteItemStatements(*Upd_Item_Grupo_Icms);
    Q_Item_Grupo_Icms->SetUpdateObject(Upd_Item_Grupo_Icms);
    Q_Item_Grupo_Icms->BeforeOpen = ui::Handler(this, &TF_Grupo_Icms_Detalhe::Q_Item_Grupo_IcmsBeforeOpen);
    Q_Item_Grupo_Icms->AfterOpen = ui::Handler(this, &TF_Grupo_Icms_Detalhe::Q_Item_Grupo_IcmsAfterOpen);
    Q_Item_Grupo_Icms->AfterInsert = ui::Handler(this, &TF_Grupo_Icms_Detalhe::Q_Item_Grupo_IcmsAfterInsert);
    Q_Item_Grupo_Icms->BeforePost = ui::Handler(this, &TF_Grupo_Icms_Detalhe::Q_Item_Grupo_IcmsBeforePost);
    DS_Item_Grupo_Icms = new db::TDataSource(this);
    DS_Item_Grupo_Icms->SetName("DS_Item_Grupo_Icms");
    DS_Item_Grupo_Icms->SetDataSet(Q_Item_Grupo_Icms);
    // With AutoEdit off, typing in a bound control does not put a rule into edit.
    DS_Item_Grupo_Icms->SetAutoEdit(false);
}

void TF_Grupo_Icms_Detalhe::BuildRuleGrid() {
    DBGrid1 = forms::MakeControl<ui::TDBGrid>(this, "DBGrid1", this);
    DBGrid1->SetAlign(ui::TAlign::Client);
    DBGrid1->SetBounds(0, 93, 748, 327);
    DBGrid1->SetDataSource(DS_Item_Grupo_Icms);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetTabStop(true);
    // Editing is removed, and row select and multi-select are added. Multi-select keeps
    // SelectedRows, which SpeedButton2Click requires to hold exactly one row.
    DBGrid1->SetOptions((DBGrid1->Options() & ~ui::dgEditing) | ui::dgRowSelect | ui::dgMultiSelect);
    DBGrid1->SetPopupMenu(PopupMenu2);
    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    const Column columns[] = {{"DESTINO", "Destino", 41},
                              {"SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria Pedido", 88},
                              {"CODIGO_NATUREZA_OPERACAO", "Nat. Operação", 76},
                              {"CODIGO_SITUACAO_TRIBUTARIA", "Situação Trib.", 72},
                              {"NOME", "Nome", 271},
                              {"ALIQUOTA", "Alíquota", 87},
                              {"REDUCAO", "Redução", 54}};
    // Each column is added with its centred title.
    for (const Column& c : columns) {
        ui::TColumn& column = DBGrid1->AddColumn(c.field, c.title, c.width);
        column.Title.Alignment = ui::TAlignment::Center;
    }
}

// The menu items call the same handlers as the buttons, so Adiciona1 and b_adiciona, for example,
// take one path.
void TF_Grupo_Icms_Detalhe::ConnectHandlers() {
    b_adiciona->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::b_adicionaClick);
    b_modifica->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::b_modificaClick);
    b_exclui->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::b_excluiClick);
    SpeedButton2->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::SpeedButton2Click);
    SpeedButton1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::SpeedButton1Click);
    Adiciona1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::b_adicionaClick);
    Modifica1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::b_modificaClick);
    Exclui1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::b_excluiClick);
    Copiar1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::SpeedButton2Click);
    Imprime1->OnClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::SpeedButton1Click);
    // A double click goes through b_modifica, and a title click re-sorts the rules by that column.
    DBGrid1->OnDblClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::DBGrid1DblClick);
    DBGrid1->OnTitleClick = ui::Handler(this, &TF_Grupo_Icms_Detalhe::DBGrid1TitleClick);
}

// FireDestroy runs before the global is cleared. The global is cleared only if it still names this
// window, so freeing an older window leaves a newer one reachable.
TF_Grupo_Icms_Detalhe::~TF_Grupo_Icms_Detalhe() {
    FireDestroy();
    if (F_Grupo_Icms_Detalhe == this) F_Grupo_Icms_Detalhe = nullptr;
}

// The field is looked up only while the query is open. A closed query, or a name the query lacks,
// gives an empty string.
std::string TF_Grupo_Icms_Detalhe::FormatoExibicao(std::string_view fieldName) const {
    db::TField* field = Q_Item_Grupo_Icms->Active() ? Q_Item_Grupo_Icms->FindField(fieldName) : nullptr;
    return field ? field->DisplayFormat() : std::string();
}

// ---- handlers

void TF_Grupo_Icms_Detalhe::FormShow(rtl::TComponent* sender) {
    // The windows opened from here reach their detail window through the
    // global: while several group windows are open it must name this one.
    F_Grupo_Icms_Detalhe = this;
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(sender);
    // Close then Open makes BeforeOpen run again, so the rules shown belong to the group that is
    // current at this show even if the query was left open from an earlier one.
    Q_Item_Grupo_Icms->Close();
    Q_Item_Grupo_Icms->Open();
    // The settings are read on each show, so a change made between shows is picked up; each is
    // narrowed to int.
    plano_contas_unificado = static_cast<int>(host::ValorConfiguracao("plano_contas_unificado").AsInteger());
    utiliza_credito_presumido = static_cast<int>(host::ValorConfiguracao("utiliza_credito_presumido").AsInteger());
    utiliza_ICMS_ST_antecipado = static_cast<int>(host::ValorConfiguracao("UTILIZA_ICMS_ST_ANTECIPADO").AsInteger());
}

void TF_Grupo_Icms_Detalhe::Q_Item_Grupo_IcmsBeforeOpen(db::TDataSet*) {
    // The group of the list window this window belongs to; the global names
    // the window created last, which is the same one unless several are open.
    auto* lista = dynamic_cast<TF_Grupo_Icms*>(Owner());
    // The owner is checked first. The global names the list window created last, so it is only the
    // fallback when the owner is not a list window.
    if (!lista) lista = F_Grupo_Icms;
    // With no list window at all the key is 0; a group with no key also gives 0, which is the
    // value GravaGrupoSemChave tests. The query then opens for group 0.
    int64_t grupo = lista ? AsIntegerOrZero(*lista->Q_Grupo_Icms->FieldByName("Sequencial_Grupo_Icms")) : 0;
    Q_Item_Grupo_Icms->ParamByName("Sequencial_Grupo_icms").SetAsInteger(grupo);
}

// Runs on every open. FindField skips names the view does not return, so a format only reaches
// fields that are present.
void TF_Grupo_Icms_Detalhe::Q_Item_Grupo_IcmsAfterOpen(db::TDataSet* DataSet) {
    for (const DisplayFormat& format : kDisplayFormats)
        for (const char* name : format.fields)
            if (db::TField* field = DataSet->FindField(name)) field->SetDisplayFormat(format.format);
}

// Fills a new rule before the item window shows it: a key from kelvo_ven.sq_item_grupo_icms, the
// current group's key, then the defaults in the order of the lists above, with the type and form
// fields set to their letter codes and MOTREDADREM set to 9.
void TF_Grupo_Icms_Detalhe::Q_Item_Grupo_IcmsAfterInsert(db::TDataSet* DataSet) {
    auto set = [DataSet](const char* field, const rtl::Variant& value) { DataSet->FieldByName(field)->SetValue(value); };
    set("sequencial_item_grupo_icms", host::ProximoSequencial("kelvo_ven.sq_item_grupo_icms"));
    // The group key comes from MainTable, which b_adicionaClick has given a key through
    // GravaGrupoSemChave.
    const int64_t grupo = AsIntegerOrZero(*MainTable->FieldByName("Sequencial_Grupo_Icms"));
    set("Sequencial_Grupo_icms", static_cast<long long>(grupo));
    for (const char* field : kZeroedFirst) set(field, 0);
    set("TIPO_FUNDO_POBREZA_DIFAL", "G");
    for (const char* field : kZeroedSimples) set(field, 0);
    set("TIPO_DOCUMENTO_ICMSST_ANTEC", "G");
    for (const char* field : kZeroedPisCofins) set(field, 0);
    set("FORMA_DIFAL_NAO_CONTRIBUINTE", "U");
    set("FORMA_DIFAL_CONSUMIDOR_FINAL", "N");
    set("ALIQUOTA_FUNDEINFRA", 0);
    set("MOTREDADREM", 9);
    set("ADREMICMSRET", 0);
    set("ALIQUOTA_DESTINO", 0);
    set("NAO_UTILIZAR_PAUTA_ICMS", 0);
    set("NAO_UTILIZAR_PAUTA_ICMS_ST", 0);
}

void TF_Grupo_Icms_Detalhe::Q_Item_Grupo_IcmsBeforePost(db::TDataSet* DataSet) {
    // F_Grupo_Icms_Item is set by AbreItem only while the item window is open. With no item
    // window, the rule is posted without these checks.
    if (F_Grupo_Icms_Item) F_Grupo_Icms_Item->VerificaRegraAntesDeGravar(DataSet);
}

// A group that already has a key is left alone; only a group whose key is 0 is saved.
void TF_Grupo_Icms_Detalhe::GravaGrupoSemChave() {
    if (AsIntegerOrZero(*MainTable->FieldByName("sequencial_grupo_icms")) != 0) return;
    Grava();
    // The cached row shows no key until the query is read again; the code,
    // as saved, is all that tells the group apart. It must be this group's
    // alone on the server, or a rule would be attached to another group.
    const rtl::Variant codigo = MainTable->FieldByName("codigo_grupo_icms")->Value();
    // Reopening the group query reads the saved row with the key the server gave it.
    MainTable->Close();
    MainTable->Open();
    // Starts false, so an empty code also ends in the error below.
    bool unico = false;
    if (!codigo.IsNull()) {
        auto conta = std::make_unique<db::TQuery>();
        conta->SetDatabaseName("data_base");
        conta->SQL().Add("select count(*) n from kelvo_ven.grupo_icms where codigo_grupo_icms = :codigo_grupo_icms");
        // The code is bound as an integer, so both the count and Locate compare it as a number.
        conta->ParamByName("codigo_grupo_icms").SetAsInteger(codigo.AsInteger());
        conta->Open();
        // Example: a saved code 15 that only this group has gives n = 1, and Locate makes that row
        // current. If another group also has 15, n = 2 and nothing is opened.
        unico = conta->FieldByName("n")->AsInteger() == 1 &&
                MainTable->Locate("codigo_grupo_icms", rtl::Variant(static_cast<long long>(codigo.AsInteger())));
    }
    // The window is closed before raising, so the user reopens the group from the list to go on,
    // as the message says.
    if (!unico) {
        Close();
        throw rtl::Exception("O Grupo Icms foi gravado, mas o código \"" + codigo.AsString() +
                             "\" não o identifica (vazio, repetido ou fora da lista). Abra o grupo novamente "
                             "para incluir itens.");
    }
    // Puts the found row back into edit, as the group was before the save, so the code and
    // description edits stay live.
    MainTable->Edit();
}

// The global is set before the item window runs, because Q_Item_Grupo_IcmsBeforePost reaches the
// item window's checks only through it.
void TF_Grupo_Icms_Detalhe::AbreItem(bool novo) {
    F_Grupo_Icms_Item = ui::CreateForm<TF_Grupo_Icms_Item>(this);
    // Clears the global before freeing the window, on both the normal path and the error path.
    auto release = [] {
        TF_Grupo_Icms_Item* item = F_Grupo_Icms_Item;
        F_Grupo_Icms_Item = nullptr;
        item->Free();
    };
    try {
        // When the rules query is already in edit or insert, Adiciona reopens that pending row
        // instead of inserting another.
        if (novo && !Editing(*Q_Item_Grupo_Icms))
            F_Grupo_Icms_Item->NovoRegistro(*Q_Item_Grupo_Icms);
        else
            F_Grupo_Icms_Item->AlteraRegistro(*Q_Item_Grupo_Icms);
    } catch (...) {
        release();
        throw;
    }
    release();
}

void TF_Grupo_Icms_Detalhe::b_adicionaClick(rtl::TComponent*) {
    // The group is saved first if it has no key, so the group key that AfterInsert gives the new
    // rule is not 0.
    GravaGrupoSemChave();
    AbreItem(true);
}

void TF_Grupo_Icms_Detalhe::b_modificaClick(rtl::TComponent*) {
    GravaGrupoSemChave();
    // The parameter is reset to the group key, which GravaGrupoSemChave may just have assigned, so
    // the next open of the rules reads this group.
    Q_Item_Grupo_Icms->ParamByName("sequencial_grupo_icms")
        .SetAsInteger(AsIntegerOrZero(*MainTable->FieldByName("sequencial_grupo_icms")));
    AbreItem(false);
}

void TF_Grupo_Icms_Detalhe::b_excluiClick(rtl::TComponent*) {
    // Any answer but Yes cancels.
    if (ui::MessageDlg("Deseja excluir registro?", ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes) return;
    // The delete runs on the server at once, outside the cached-update log, and the rules are then
    // read again to show the result.
    auto exclui = std::make_unique<db::TQuery>();
    exclui->SetDatabaseName("data_base");
    exclui->SQL().Add("delete from kelvo_ven.item_grupo_icms");
    exclui->SQL().Add(" where sequencial_item_grupo_icms = :sequencial_item_grupo_icms");
    exclui->ParamByName("sequencial_item_grupo_icms")
        .SetAsInteger(AsIntegerOrZero(*Q_Item_Grupo_Icms->FieldByName("sequencial_item_grupo_icms")));
    exclui->ExecSQL();
    Q_Item_Grupo_Icms->Close();
    Q_Item_Grupo_Icms->Open();
}

// Goes through the button, so a double click takes the same path as Modifica.
void TF_Grupo_Icms_Detalhe::DBGrid1DblClick(rtl::TComponent*) { b_modifica->Click(); }

void TF_Grupo_Icms_Detalhe::DBGrid1TitleClick(ui::TColumn* Column) { forms::OrdenaDataSetPorColuna(DBGrid1, Column); }

void TF_Grupo_Icms_Detalhe::SpeedButton2Click(rtl::TComponent*) {
    // Copying needs exactly one selected row; none and several both give the message.
    if (DBGrid1->SelectedRows().size() != 1) {
        ui::MessageDlg("Selecione um registro!!!", ui::mtInformation, {ui::mbOK});
        return;
    }
    // Follows the pattern of AbreItem: the global names the copy window while it is shown modally,
    // and it is cleared before the window is freed, on both paths.
    F_Grupo_Icms_Detalhe_Copiar = ui::CreateForm<TF_Grupo_Icms_Detalhe_Copiar>(this);
    auto release = [] {
        TF_Grupo_Icms_Detalhe_Copiar* copiar = F_Grupo_Icms_Detalhe_Copiar;
        F_Grupo_Icms_Detalhe_Copiar = nullptr;
        copiar->Free();
    };
    try {
        F_Grupo_Icms_Detalhe_Copiar->ShowModal();
    } catch (...) {
        release();
        throw;
    }
    release();
}

// The report object does the printing.
void TF_Grupo_Icms_Detalhe::SpeedButton1Click(rtl::TComponent* sender) { Relatorio->SpeedButton1Click(sender); }

}  // namespace icms
