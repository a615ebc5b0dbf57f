// The tax-benefit window.
#include "icms/U_Grupo_Icms_Item_BeneficioFiscal.h"

#include <memory>
#include <string>
#include <utility>

#include "forms/C_Global_Form.h"
#include "forms/C_PesquisaGlobal5.h"
#include "host/Application.h"
#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Detalhe.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Keys.h"

namespace icms {

using namespace item;

// The single live instance of this window; the destructor resets it to null only while it still
// points at the instance being destroyed.
TF_Grupo_Icms_Item_BeneficioFiscal* F_Grupo_Icms_Item_BeneficioFiscal = nullptr;

namespace {

// Every access to the benefit row goes through here, so any row read or write throws this
// exception when the item window is not open.
TF_Grupo_Icms_Item& ItemWindow() {
    if (!F_Grupo_Icms_Item) throw rtl::Exception("A janela de benefício fiscal precisa da janela do Item Grupo Icms.");
    return *F_Grupo_Icms_Item;
}

// The query is owned by the returned pointer and freed when the caller's scope ends; it is never
// owned by the form.
std::unique_ptr<db::TQuery> NewQuery() {
    auto query = std::make_unique<db::TQuery>();
    query->SetDatabaseName("Data_Base");
    return query;
}

// A key of the database as the integer the statements compare with.
std::string Key(double value) { return std::to_string(static_cast<long long>(value)); }

// A text between apostrophes, an apostrophe in it doubled.
std::string Quoted(const std::string& text) {
    // For example O'Brien becomes 'O''Brien', which keeps the text a single literal when it is
    // spliced into a statement.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Lists only companies found in kelvo.empresas_permitidas; column 1 holds the code that the
// company lookups take as their result.
std::string Empresas() {
    return "select codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" from kelvo_fis.empresa"
           " where codigo_empresa in (select codigo_empresa from kelvo.empresas_permitidas) order by razao_social";
}

}  // namespace

using Self = TF_Grupo_Icms_Item_BeneficioFiscal;

// The window's building blocks. Every data control is bound to the item
// window's benefit source; labels are numbered in their order of creation
// and, unless given a width, keep the one the window has always given them:
// seven pixels a character and four more, a little wider than their texts.
class TF_Grupo_Icms_Item_BeneficioFiscal::Builder {
public:
    // The source may be null when the item window is absent, and the data controls are then left
    // unbound.
    Builder(Self* form, db::TDataSource* source) : form_(form), source_(source) {}

    // Each call makes a fresh ControlBuilder that places controls on the given parent and binds
    // them to the benefit source.
    ui::ControlBuilder In(ui::TWinControl* parent) const { return ui::ControlBuilder(form_, parent, source_); }

    // Every panel is made 640 wide, but its alignment sets its real width; the height matters only
    // for top and bottom panels.
    ui::TPanel* Panel(const char* name, ui::TAlign align, int height) {
        auto* p = forms::MakeControl<ui::TPanel>(form_, name, form_);
        p->SetAlign(align);
        p->SetBounds(0, 0, 640, height);
        p->SetBevelOuter(ui::TBevelCut::None);
        return p;
    }
    ui::TLabel* Label(const char* caption, ui::TWinControl* parent, ui::Bounds at) {
        // A zero width means none was given, so "Empresa" (7 characters) gets 7*7+4 = 53 pixels
        // and "UF" gets 18.
        if (at.width == 0) at.width = 7 * rtl::utf8::Length(caption) + 4;
        // Names run Label1, Label2, and so on, in call order across every panel, so reordering
        // Build calls renames the labels.
        return In(parent).Label(("Label" + std::to_string(++labels_)).c_str(), caption, at);
    }
    template <class Control>
    Control* Bind(const char* name, const char* field, ui::TWinControl* parent, int left, int top, int width,
                  int height) {
        auto* control = new Control(form_);
        control->SetName(name);
        control->SetParent(parent);
        control->SetDataSource(source_);
        control->SetDataField(field);
        control->SetBounds(left, top, width, height);
        return control;
    }
    ui::TDBEdit* Edit(const char* name, const char* field, ui::TWinControl* parent, int left, int top, int width) {
        return In(parent).DBEdit(name, field, {left, top, width});
    }
    ui::TDBText* Text(const char* name, const char* field, ui::TWinControl* parent, int left, int top, int width) {
        // Read-only name displays share one height of 17 and the button font.
        auto* t = In(parent).DBText(name, field, {left, top, width, 17});
        t->Font() = forms::ButtonFont();
        return t;
    }

private:
    Self* form_;
    db::TDataSource* source_;
    int labels_ = 0;
};

namespace {

// The retention group's lookups: a code edit, its button and the name it
// looks up, one row each.
struct RetencaoLookup {
    // Label text shown to the left of the row.
    const char* caption;
    const char* edit;
    const char* field;
    const char* button;
    const char* textName;
    const char* textField;
    // Pointers to the form's members let the loop store the edit and button it creates into the
    // named fields that the handlers use.
    ui::TDBEdit* Self::*editMember;
    ui::TSpeedButton* Self::*buttonMember;
};

// Row order is screen order: BuildGeraTituloPanel puts row n at top 42+23n, so the five rows sit
// at 42, 65, 88, 111 and 134 inside a group box 162 high.
constexpr RetencaoLookup kRetencaoLookups[] = {
    {"Empresa Local", "DBEdit12", "EMPRESA_LOCAL_RETENCAO", "B_EmpresaLocal", "DBText_NomeEmpresa", "NOME_EMPRESA",
     &Self::DBEdit12, &Self::B_EmpresaLocal},
    {"Espécie", "DBEdit13", "CODIGO_ESPECIE", "B_Especie", "DBText_NomeEspecie", "NOME_ESPECIE", &Self::DBEdit13,
     &Self::B_Especie},
    {"Fornecedor", "DBEdit14", "FORNECEDOR_RETENCAO", "B_Fornecedor", "DBText_NomeFornecedor", "NOME_FORNECEDOR",
     &Self::DBEdit14, &Self::B_Fornecedor},
    {"Conta Contábil", "DBEdit15", "CONTA", "B_ContaContabil", "DBText_NomeContaContabil", "NOME_CONTA_CONTABIL",
     &Self::DBEdit15, &Self::B_ContaContabil},
    {"Objeto Custo", "DBEdit16", "OBJETO_CUSTO_RETENCAO", "B_Objeto_Custo", "DBText_NomeObjCusto", "NOME_OBJ_CUSTO",
     &Self::DBEdit16, &Self::B_Objeto_Custo},
};

}  // namespace

TF_Grupo_Icms_Item_BeneficioFiscal::TF_Grupo_Icms_Item_BeneficioFiscal(rtl::TComponent* owner)
    : forms::TF_DetailGrid2(owner) {
    SetName("F_Grupo_Icms_Item_BeneficioFiscal");
    SetCaption("Detalhes Benefício Fiscal");
    SetClientSize(700, 600);
    // Reads the global item window directly rather than through ItemWindow, so building does not
    // throw when that window is missing.
    Builder b(this, F_Grupo_Icms_Item ? F_Grupo_Icms_Item->DS_BeneficioFiscal : nullptr);
    // Top panels, in order, then the two bottom panels from the bottom up.
    BuildBeneficioPanel(b);
    BuildEmpresaPanel(b);
    BuildAliquotaPanel(b);
    BuildDecretoPanel(b);
    BuildResolucaoPanel(b);
    BuildApuracaoEFDPanel(b);
    BuildGeraTituloPanel(b);
    // Must come after BuildBeneficioPanel, because it attaches the list source to the combo box
    // made there.
    BuildQueries();
    // Runs last, since every control it wires must already exist.
    ConnectHandlers();
}

void TF_Grupo_Icms_Item_BeneficioFiscal::BuildBeneficioPanel(Builder& b) {
    Pnl_BeneficioFiscal = b.Panel("Pnl_BeneficioFiscal", ui::TAlign::Top, 40);
    b.Label("Benefício Fiscal", Pnl_BeneficioFiscal, {8, 4});
    DBLookupComboBox1 =
        b.Bind<ui::TDBLookupComboBox>("DBLookupComboBox1", "BENEFICIO_FISCAL", Pnl_BeneficioFiscal, 8, 19, 300, 21);
    DBLookupComboBox1->SetTabStop(true);
    DBLookupComboBox1->SetKeyField("CODIGO_BENEFICIO_FISCAL");
    DBLookupComboBox1->SetListField("DESCRICAO_BENEFICIO_FISCAL");
}

void TF_Grupo_Icms_Item_BeneficioFiscal::BuildEmpresaPanel(Builder& b) {
    Pnl_Empresa = b.Panel("Pnl_Empresa", ui::TAlign::Top, 40);
    b.Label("Empresa", Pnl_Empresa, {8, 4});
    Edit_CodigoEmpresa = b.Edit("Edit_CodigoEmpresa", "CODIGO_EMPRESA", Pnl_Empresa, 8, 19, 60);
    // Clicking this button runs the company search; F3 in the code edit does the same.
    SpB_Empresa = b.In(Pnl_Empresa).LookupButton("SpB_Empresa", {70, 18});
    DBText_RazaoSocial = b.Text("DBText_RazaoSocial", "RAZAO_SOCIAL", Pnl_Empresa, 98, 22, 400);
    b.Label("UF", Pnl_Empresa, {540, 4});
    DBText_UF = b.Text("DBText_UF", "UF", Pnl_Empresa, 540, 22, 40);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::BuildAliquotaPanel(Builder& b) {
    Pnl_Aliquota = b.Panel("Pnl_Aliquota", ui::TAlign::Top, 40);
    b.Label("Alíquota", Pnl_Aliquota, {8, 4});
    DBEdit3 = b.Edit("DBEdit3", "ALIQUOTA_CREDITO_PRESUMIDO", Pnl_Aliquota, 8, 19, 70);
    b.Label("%", Pnl_Aliquota, {82, 23});
}

void TF_Grupo_Icms_Item_BeneficioFiscal::BuildDecretoPanel(Builder& b) {
    Pnl_Descreto = b.Panel("Pnl_Descreto", ui::TAlign::Top, 110);
    b.Label("Decreto", Pnl_Descreto, {8, 4});
    DBEdit4 = b.Edit("DBEdit4", "DECRETO", Pnl_Descreto, 8, 19, 300);
    b.Label("Alíquota Custo ICMS", Pnl_Descreto, {320, 4});
    DBEdit6 = b.Edit("DBEdit6", "ALIQUOTA_CUSTO_ICMS", Pnl_Descreto, 320, 19, 60);
    // This label is given a width of 310, because the default of 7 pixels a character would make
    // its long text far too wide.
    b.Label("%   (Utilizado para cálculo do Valor do Custo ICMS para o DRV)", Pnl_Descreto, {384, 23, 310});
    b.Label("Fórmula para Cálculo", Pnl_Descreto, {8, 44});
    DBMemo2 = b.Bind<ui::TDBMemo>("DBMemo2", "FORMULA", Pnl_Descreto, 8, 59, 680, 46);
    // Read-only because the formula is filled only by Edit_CodigoEmpresaExit from the database
    // function.
    DBMemo2->SetReadOnly(true);
    DBMemo2->SetColor(kMenuColour);
    DBMemo2->SetTabStop(false);
}

// Hidden until the kind "ID" is chosen.
void TF_Grupo_Icms_Item_BeneficioFiscal::BuildResolucaoPanel(Builder& b) {
    // The height starts at zero so the hidden panel takes no room; AjustaLayoutBeneficio gives it
    // 95 when the kind is "ID".
    Pnl_PossuiResolucao = b.Panel("Pnl_PossuiResolucao", ui::TAlign::Top, 0);
    CkB_PossuiResolucao = b.Bind<ui::TDBCheckBox>("CkB_PossuiResolucao", "POSSUI_RESOLUCAO_SEFAZ_33",
                                                  Pnl_PossuiResolucao, 8, 8, 260, 17);
    CkB_PossuiResolucao->SetCaption("Possui Resolução SEFAZ nº 33");
    // The field stores the text "1" or "0" rather than a boolean.
    CkB_PossuiResolucao->ValueChecked = "1";
    CkB_PossuiResolucao->ValueUnchecked = "0";
    b.Label("Alíquota", Pnl_PossuiResolucao, {8, 34});
    DBEdit8 = b.Edit("DBEdit8", "ALIQUOTA_BENEFICIO_FISCAL", Pnl_PossuiResolucao, 8, 49, 70);
    b.Label("%", Pnl_PossuiResolucao, {82, 53});
    b.Label("Redução", Pnl_PossuiResolucao, {110, 34});
    Edit_ReducaoBeneficioFiscal =
        b.Edit("Edit_ReducaoBeneficioFiscal", "REDUCAO_BENEFICIO_FISCAL", Pnl_PossuiResolucao, 110, 49, 70);
    // The reduction cannot be typed; only CkB_PossuiResolucaoClick fills it, by copying from the
    // rule or setting 0.
    Edit_ReducaoBeneficioFiscal->SetEnabled(false);
    b.Label("%", Pnl_PossuiResolucao, {184, 53});
    Pnl_PossuiResolucao->SetVisible(false);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::BuildApuracaoEFDPanel(Builder& b) {
    // Created before Pnl_GeraTitulo, so it takes the lowest place and the retention panel stacks
    // above it.
    Pnl_ApuracaoEFD = b.Panel("Pnl_ApuracaoEFD", ui::TAlign::Bottom, 184);
    GroupBox_ApuracaoEFD = forms::MakeControl<ui::TGroupBox>(this, "GroupBox_ApuracaoEFD", Pnl_ApuracaoEFD);
    GroupBox_ApuracaoEFD->SetCaption("Apuração e EFD");
    GroupBox_ApuracaoEFD->SetBounds(4, 2, 690, 178);
    b.Label("Código Ajuste Doc. Fiscal", GroupBox_ApuracaoEFD, {8, 16});
    DBEdit1 = b.Edit("DBEdit1", "CODIGO_AJUSTE", GroupBox_ApuracaoEFD, 8, 31, 120);
    b.Label("Código Ajuste Apuração ICMS", GroupBox_ApuracaoEFD, {200, 16});
    DBEdit5 = b.Edit("DBEdit5", "CODIGO_AJUSTE_APURACAO", GroupBox_ApuracaoEFD, 200, 31, 120);
    b.Label("Histórico", GroupBox_ApuracaoEFD, {8, 56});
    DBEdit2 = b.Edit("DBEdit2", "ID_HISTORICO_ICMS", GroupBox_ApuracaoEFD, 8, 71, 60);
    B_HistoricoEFD = b.In(GroupBox_ApuracaoEFD).LookupButton("B_HistoricoEFD", {70, 70});
    // The returned pointer is discarded because no handler refers to this display.
    b.Text("DBText_HistoricoIcms", "HISTORICO_ICMS", GroupBox_ApuracaoEFD, 98, 74, 520);
    b.Label("Observação", GroupBox_ApuracaoEFD, {8, 96});
    DBM_Observacao = b.Bind<ui::TDBMemo>("DBM_Observacao", "OBSERVACAO", GroupBox_ApuracaoEFD, 8, 111, 640, 60);
    DBM_Observacao->SetColor(ui::clWindow);
    DBM_Observacao->SetScrollBars(ui::TScrollStyle::Vertical);
    DBM_Observacao->SetTabStop(true);
    // The note's F3 key and this button both open the search for substitution variables.
    B_AdicionaVariavelDados = b.In(GroupBox_ApuracaoEFD).LookupButton("B_AdicionaVariavelDados", {656, 111});
    B_AdicionaVariavelDados->SetHint("Campos de Substituição (F3)");
    B_AdicionaVariavelDados->SetShowHint(true);
    B_SubstituirVariavelDados = b.In(GroupBox_ApuracaoEFD).LookupButton("B_SubstituirVariavelDados", {656, 137});
    B_SubstituirVariavelDados->SetHint("Incluir Observações Anteriores");
    B_SubstituirVariavelDados->SetShowHint(true);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::BuildGeraTituloPanel(Builder& b) {
    Pnl_GeraTitulo = b.Panel("Pnl_GeraTitulo", ui::TAlign::Bottom, 166);
    GroupBox_GeraTitulo = forms::MakeControl<ui::TGroupBox>(this, "GroupBox_GeraTitulo", Pnl_GeraTitulo);
    GroupBox_GeraTitulo->SetBounds(4, 2, 690, 162);
    // The group's caption is the check box itself.
    DBCheckBox1 =
        b.Bind<ui::TDBCheckBox>("DBCheckBox1", "GERAR_TITULO_PAGAR_RETENCAO", GroupBox_GeraTitulo, 8, 0, 170, 15);
    DBCheckBox1->SetCaption("Gera Título Pagar Retenção");
    DBCheckBox1->ValueChecked = "1";
    DBCheckBox1->ValueUnchecked = "0";
    b.Label("Alíquota Retenção", GroupBox_GeraTitulo, {8, 20});
    DBEdit17 = b.Edit("DBEdit17", "ALIQUOTA_RETENCAO", GroupBox_GeraTitulo, 140, 17, 60);
    b.Label("%", GroupBox_GeraTitulo, {204, 21});
    int top = 42;
    // Fills the five retention rows from the table, 23 pixels apart; the label sits 3 pixels lower
    // so its text lines up with the edit.
    for (const RetencaoLookup& row : kRetencaoLookups) {
        b.Label(row.caption, GroupBox_GeraTitulo, {8, top + 3});
        this->*row.editMember = b.Edit(row.edit, row.field, GroupBox_GeraTitulo, 140, top, 80);
        // The button sits 1 pixel above the edit so that their borders line up.
        this->*row.buttonMember = b.In(GroupBox_GeraTitulo).LookupButton(row.button, {222, top - 1});
        b.Text(row.textName, row.textField, GroupBox_GeraTitulo, 250, top + 3, 430);
        top += 23;
    }
    // Species codes are text keys matched exactly by DBEdit13Exit, so the edit turns typed letters
    // to upper case.
    DBEdit13->SetCharCase(ui::TEditCharCase::UpperCase);
}

// The benefit kinds the combo box lists.
void TF_Grupo_Icms_Item_BeneficioFiscal::BuildQueries() {
    // Owned by the form; FormShow closes and reopens it each time so the combo box lists the
    // current kinds.
    Qr_V_BeneficioFiscal = new db::TQuery(this);
    Qr_V_BeneficioFiscal->SetName("Qr_V_BeneficioFiscal");
    Qr_V_BeneficioFiscal->SetDatabaseName("Data_Base");
    Qr_V_BeneficioFiscal->SQL().Add(
        "select codigo_beneficio_fiscal, descricao_beneficio_fiscal from kelvo_ven.v_beneficio_fiscal"
        " order by codigo_beneficio_fiscal");
    DS_V_BeneficioFiscal = new db::TDataSource(this);
    DS_V_BeneficioFiscal->SetName("DS_V_BeneficioFiscal");
    DS_V_BeneficioFiscal->SetDataSet(Qr_V_BeneficioFiscal);
    DBLookupComboBox1->SetListSource(DS_V_BeneficioFiscal);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::ConnectHandlers() {
    DBLookupComboBox1->OnCloseUp = ui::Handler(this, &Self::DBLookupComboBox1CloseUp);
    CkB_PossuiResolucao->OnClick = ui::Handler(this, &Self::CkB_PossuiResolucaoClick);
    DBCheckBox1->OnClick = ui::Handler(this, &Self::DBCheckBox1Click);
    SpB_Empresa->OnClick = ui::Handler(this, &Self::SpB_EmpresaClick);
    B_EmpresaLocal->OnClick = ui::Handler(this, &Self::B_EmpresaLocalClick);
    B_Especie->OnClick = ui::Handler(this, &Self::B_EspecieClick);
    B_Fornecedor->OnClick = ui::Handler(this, &Self::B_FornecedorClick);
    B_ContaContabil->OnClick = ui::Handler(this, &Self::B_ContaContabilClick);
    B_Objeto_Custo->OnClick = ui::Handler(this, &Self::B_Objeto_CustoClick);
    B_HistoricoEFD->OnClick = ui::Handler(this, &Self::B_HistoricoEFDClick);
    B_AdicionaVariavelDados->OnClick = ui::Handler(this, &Self::B_AdicionaVariavelDadosClick);
    B_SubstituirVariavelDados->OnClick = ui::Handler(this, &Self::B_SubstituirVariavelDadosClick);
    Edit_CodigoEmpresa->OnExit = ui::Handler(this, &Self::Edit_CodigoEmpresaExit);
    // Each exit handler looks up the name that goes with the typed code and refuses unknown codes.
    DBEdit12->OnExit = ui::Handler(this, &Self::DBEdit12Exit);
    DBEdit13->OnExit = ui::Handler(this, &Self::DBEdit13Exit);
    DBEdit14->OnExit = ui::Handler(this, &Self::DBEdit14Exit);
    DBEdit15->OnExit = ui::Handler(this, &Self::DBEdit15Exit);
    DBEdit16->OnExit = ui::Handler(this, &Self::DBEdit16Exit);
    DBEdit17->OnExit = ui::Handler(this, &Self::DBEdit17Exit);
    DBEdit2->OnExit = ui::Handler(this, &Self::DBEdit2Exit);
    // F3 in an enabled code edit clicks its button; in the note, always.
    auto f3 = [](ui::TWinControl* edit, ui::TSpeedButton* target, bool always) {
        edit->OnKeyDown = [edit, target, always](rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
            if (key == ui::VK_F3 && (always || edit->Enabled())) target->Click();
        };
    };
    f3(Edit_CodigoEmpresa, SpB_Empresa, false);
    // Uses the member pointers from the table, so each retention edit gets its own button.
    for (const RetencaoLookup& row : kRetencaoLookups) f3(this->*row.editMember, this->*row.buttonMember, false);
    f3(DBEdit2, B_HistoricoEFD, false);
    f3(DBM_Observacao, B_AdicionaVariavelDados, true);
}

TF_Grupo_Icms_Item_BeneficioFiscal::~TF_Grupo_Icms_Item_BeneficioFiscal() {
    // FireDestroy runs before the global is cleared.
    FireDestroy();
    if (F_Grupo_Icms_Item_BeneficioFiscal == this) F_Grupo_Icms_Item_BeneficioFiscal = nullptr;
}

// ---- the benefit row

db::TDataSet& TF_Grupo_Icms_Item_BeneficioFiscal::Beneficio() const { return *ItemWindow().Qr_BeneficioFiscal; }

// Throws through ItemWindow when the item window is closed; the field name must exist in
// Qr_BeneficioFiscal.
db::TField& TF_Grupo_Icms_Item_BeneficioFiscal::Campo(const char* name) const {
    return *Beneficio().FieldByName(name);
}

// Handlers check this first, because writing to a field of a data set that is not being edited
// would fail.
bool TF_Grupo_Icms_Item_BeneficioFiscal::Editando() const { return EditWindowCore::Editing(Beneficio()); }

void TF_Grupo_Icms_Item_BeneficioFiscal::Escreve(const char* name, const rtl::Variant& value) {
    // Puts the row into edit mode only when needed, so repeated writes keep the same pending edit.
    if (!Editando()) Beneficio().Edit();
    Campo(name).SetValue(value);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::RecusaCampo(const std::string& message,
                                                     std::initializer_list<const char*> clear, ui::TWinControl* edit) {
    // Warns the user, sets each listed field to null, and returns focus to the offending edit when
    // it can take focus.
    ui::MessageDlg(message, ui::mtWarning, {ui::mbOK});
    for (const char* name : clear) Escreve(name, rtl::Variant());
    if (edit && edit->CanFocus()) edit->SetFocus();
    // Ends with rtl::Abort, so the handler that called this does not go on to read fields of the
    // empty query.
    rtl::Abort();
}

// ---- private operations

void TF_Grupo_Icms_Item_BeneficioFiscal::AjustaLayoutBeneficio(const std::string& beneficio) {
    // The comparison needs the exact text "ID"; callers pass a trimmed value for that reason.
    const bool id = beneficio == "ID";
    Pnl_PossuiResolucao->SetVisible(id);
    // With "ID" the window shows only the kind, the resolution panel and the EFD group, and its
    // height drops from 638 to 400.
    Pnl_PossuiResolucao->SetHeight(id ? 95 : 0);
    for (ui::TPanel* panel : {Pnl_GeraTitulo, Pnl_Descreto, Pnl_Aliquota, Pnl_Empresa}) panel->SetVisible(!id);
    SetHeight(id ? 400 : 638);
    Pnl_ApuracaoEFD->SetVisible(true);
}

// Asks the database package for the formula text for a benefit kind and a state; the result comes
// back trimmed.
std::string TF_Grupo_Icms_Item_BeneficioFiscal::FormulaBeneficio(const std::string& beneficio, const std::string& uf) {
    auto q = NewQuery();
    q->SQL().Add("select kelvo_ven.pkg_grupo_icms_beneficiofiscal.formula_beneficio(:beneficio_fiscal, :uf) formula");
    // The call must go through a select, so it reads from the one-row dual table.
    q->SQL().Add("  from kelvo.dual");
    q->ParamByName("beneficio_fiscal").SetAsString(beneficio);
    q->ParamByName("uf").SetAsString(uf);
    q->Open();
    return rtl::Trim(q->FieldByName("formula")->AsString());
}

void TF_Grupo_Icms_Item_BeneficioFiscal::HabilitaRetencao(bool on) {
    DBEdit17->SetEnabled(on);
    // The five code edits then copy DBEdit17's colour, so all six switch between window colour and
    // button face together.
    DBEdit17->SetColor(on ? kWindowColour : kButtonFace);
    for (ui::TDBEdit* edit : {DBEdit12, DBEdit13, DBEdit14, DBEdit15, DBEdit16}) {
        edit->SetEnabled(on);
        edit->SetColor(DBEdit17->Color());
    }
    for (ui::TSpeedButton* button : {B_EmpresaLocal, B_Especie, B_Fornecedor, B_ContaContabil, B_Objeto_Custo})
        button->SetEnabled(on);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::BuscaContaContabil(double conta) {
    // Edit mode starts before the lookup, since every branch below writes to the row.
    if (!Editando()) Beneficio().Edit();
    auto q = NewQuery();
    q->SQL().Add("select c.conta, c.possui_centro_custo, c.codigo_conta_contabil,");
    // possui_objeto_custo is the number of cost objects linked to the account: 0, 1 or more.
    q->SQL().Add("       (select count(*) from kelvo_fis.conta_contabil_objeto_custo x");
    q->SQL().Add("         where x.codigo_conta_contabil = c.codigo_conta_contabil) possui_objeto_custo,");
    q->SQL().Add("       oc.codigo_objeto_custo, o.descricao");
    q->SQL().Add("  from kelvo_fis.conta_contabil c");
    // The having clause keeps an object only when it is the account's sole one, so
    // codigo_objeto_custo is null whenever the count is not 1.
    q->SQL().Add("  left join (select y.codigo_conta_contabil, max(y.codigo_objeto_custo) codigo_objeto_custo");
    q->SQL().Add("               from kelvo_fis.conta_contabil_objeto_custo y group by y.codigo_conta_contabil");
    q->SQL().Add("             having count(*) = 1) oc on oc.codigo_conta_contabil = c.codigo_conta_contabil");
    q->SQL().Add("  left join kelvo_ger.objeto_custo o on o.codigo_objeto_custo = oc.codigo_objeto_custo");
    q->SQL().Add(" where c.conta = :conta");
    // Matches the account either under the current company or under a company that has the current
    // one registered as a branch.
    q->SQL().Add("   and (c.codigo_empresa = :codigo_empresa or c.codigo_empresa in");
    q->SQL().Add("        (select f.codigo_empresa from kelvo_fis.filial f where f.codigo_empresa_filial = :codigo_empresa))");
    q->ParamByName("conta").SetAsFloat(conta);
    q->ParamByName("codigo_empresa").SetAsFloat(NumberOf(host::EmpresaAtual()));
    q->Open();
    // Enables or disables the cost object edit and its button; a null colour leaves the edit's
    // colour unchanged.
    auto objeto = [this](bool enabled, ui::TColor* colour) {
        B_Objeto_Custo->SetEnabled(enabled);
        DBEdit16->SetEnabled(enabled);
        if (colour) DBEdit16->SetColor(*colour);
    };
    ui::TColor menu = kMenuColour, window = kWindowColour;
    // No such account for this company: the cost object is cleared and locked.
    if (q->IsEmpty()) {
        Escreve("OBJETO_CUSTO_RETENCAO", rtl::Variant());
        Escreve("NOME_OBJ_CUSTO", rtl::Variant());
        objeto(false, &menu);
        return;
    }
    // Kept in a member so that B_Objeto_CustoClick can limit its list when the count is above 1.
    V_PossuiObjetoCusto = static_cast<int>(NumberOf(q->FieldByName("possui_objeto_custo")->Value()));
    if (conta > 0) Escreve("CONTA_CONTABIL_RETENCAO", q->FieldByName("CODIGO_CONTA_CONTABIL")->Value());
    const double centroCusto = NumberOf(q->FieldByName("possui_centro_custo")->Value());
    // A cost-centre account with exactly one object gets that object filled in and locked. With 3
    // objects and possui_centro_custo 1 the edit is enabled instead, and the search later lists
    // only those 3.
    if (centroCusto == 1 && V_PossuiObjetoCusto == 1) {
        Escreve("OBJETO_CUSTO_RETENCAO", q->FieldByName("codigo_objeto_custo")->Value());
        Escreve("NOME_OBJ_CUSTO", q->FieldByName("descricao")->Value());
        objeto(false, nullptr);
    } else if (centroCusto != 0) {
        objeto(true, &window);
    } else {
        Escreve("OBJETO_CUSTO_RETENCAO", rtl::Variant());
        Escreve("NOME_OBJ_CUSTO", rtl::Variant());
        objeto(false, &menu);
    }
}

// ---- handlers

void TF_Grupo_Icms_Item_BeneficioFiscal::MostraValorDoCampo(ui::TDBCheckBox& box) {
    // Showing a row must not change it: the click handlers write into the
    // row (the resolution box copies the rule's rate and reduction), so they
    // are kept out while the box takes the row's value.
    ui::TNotifyEvent click = std::move(box.OnClick);
    box.OnClick = nullptr;
    // Sets the box's checked state from the bound field's value.
    box.SetChecked(box.FieldChecked());
    box.OnClick = std::move(click);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::FormShow(rtl::TComponent* sender) {
    Qr_V_BeneficioFiscal->Close();
    // Reopened on every show so that kinds added while the window was closed appear in the list.
    Qr_V_BeneficioFiscal->Open();
    // Set before the inherited FormShow runs, which may move focus to this control.
    FirstTabField = DBLookupComboBox1;
    forms::TF_DetailGrid2::FormShow(sender);
    // Reset so a count left from the previous row does not limit the cost object list.
    V_PossuiObjetoCusto = 0;
    V_PlanoContasUnificado = static_cast<int>(host::ValorConfiguracao("plano_contas_unificado").AsInteger());
    MostraValorDoCampo(*CkB_PossuiResolucao);
    MostraValorDoCampo(*DBCheckBox1);
    // Retention controls follow the stored flag, where 1 means on; any other value, null included,
    // leaves them disabled.
    HabilitaRetencao(NumberOf(Campo("GERAR_TITULO_PAGAR_RETENCAO")) == 1);
    // A row in Edit state, as opposed to a new one, keeps its kind and company: the combo box, the
    // company edit and its button are disabled.
    const bool existente = Beneficio().State() == db::TDataSetState::Edit;
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{DBLookupComboBox1, Edit_CodigoEmpresa, SpB_Empresa})
        control->SetEnabled(!existente);
    // Only with the unified chart setting and a stored account id does showing the row refresh the
    // cost object state from the account.
    if (existente && F_Grupo_Icms_Detalhe && F_Grupo_Icms_Detalhe->plano_contas_unificado == 1 &&
        NumberOf(Campo("CONTA_CONTABIL_RETENCAO")) > 0)
        BuscaContaContabil(NumberOf(Campo("CONTA")));
    AjustaLayoutBeneficio(TrimmedText(Campo("BENEFICIO_FISCAL")));
    // The reduction edit is never enabled by this code, so under the code shown it keeps the
    // button-face colour.
    Edit_ReducaoBeneficioFiscal->SetColor(Edit_ReducaoBeneficioFiscal->Enabled() ? kWindowColour : kButtonFace);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::DBLookupComboBox1CloseUp(rtl::TComponent*) {
    if (!Editando()) Beneficio().Edit();
    // Stores the chosen kind's description in the row alongside the code the combo box wrote.
    Campo("DESCRICAO_BENEFICIO_FISCAL").SetAsString(DBLookupComboBox1->Text());
    AjustaLayoutBeneficio(TrimmedText(Campo("BENEFICIO_FISCAL")));
}

void TF_Grupo_Icms_Item_BeneficioFiscal::CkB_PossuiResolucaoClick(rtl::TComponent*) {
    // Clicks while the row is not in edit mode change nothing, so an earlier copy of the rule's
    // values is not overwritten.
    if (!Editando()) return;
    db::TDataSet& regra = *ItemWindow().MainTable;
    if (CkB_PossuiResolucao->Checked()) {
        // A rate already typed is kept, but the reduction is always replaced with the rule's
        // value; for example, if the rule has 18 and 10 and the rate field holds 12, the result is
        // 12 and 10.
        if (IsEmptyText(Campo("ALIQUOTA_BENEFICIO_FISCAL")))
            Campo("ALIQUOTA_BENEFICIO_FISCAL").SetValue(regra.FieldByName("ALIQUOTA")->Value());
        Campo("REDUCAO_BENEFICIO_FISCAL").SetValue(regra.FieldByName("REDUCAO")->Value());
    } else {
        Campo("REDUCAO_BENEFICIO_FISCAL").SetAsFloat(0);
    }
}

void TF_Grupo_Icms_Item_BeneficioFiscal::DBCheckBox1Click(rtl::TComponent*) {
    // The controls follow the box first; the fields are cleared only when it is unchecked and the
    // row is in edit mode.
    HabilitaRetencao(DBCheckBox1->Checked());
    if (DBCheckBox1->Checked() || !Editando()) return;
    Campo("ALIQUOTA_RETENCAO").SetAsFloat(0);
    // Clears every retention code, name and hidden id, so a row that does not generate a payable
    // title carries none of them.
    for (const char* name : {"EMPRESA_LOCAL_RETENCAO", "NOME_EMPRESA", "ESPECIE_RETENCAO", "CODIGO_ESPECIE",
                             "NOME_ESPECIE", "FORNECEDOR_RETENCAO", "NOME_FORNECEDOR", "CONTA",
                             "NOME_CONTA_CONTABIL", "OBJETO_CUSTO_RETENCAO", "NOME_OBJ_CUSTO",
                             "CONTA_CONTABIL_RETENCAO"})
        Campo(name).Clear();
}

// ---- lookups

void TF_Grupo_Icms_Item_BeneficioFiscal::Pesquisa(ui::TWinControl* edit, const char* field, bool asText,
                                                 const std::string& sql, int resultField,
                                                 void (TF_Grupo_Icms_Item_BeneficioFiscal::*exit)(rtl::TComponent*)) {
    // Focus moves to the edit first, so that when the search closes, focus is back on the field
    // being filled.
    if (edit->CanFocus()) edit->SetFocus();
    const rtl::Variant value = forms::F_PesquisaGlobal5->Open(sql, resultField, 2, 3, forms::pgWordSearch, "");
    // A null result means the search was cancelled, and the row is left as it was.
    if (value.IsNull()) return;
    // Company, species and history codes are stored as text; supplier, account and cost object
    // codes keep the variant returned.
    Escreve(field, asText ? rtl::Variant(value.AsString()) : value);
    (this->*exit)(edit);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::SpB_EmpresaClick(rtl::TComponent*) {
    Pesquisa(Edit_CodigoEmpresa, "CODIGO_EMPRESA", true, Empresas(), 1,
             &TF_Grupo_Icms_Item_BeneficioFiscal::Edit_CodigoEmpresaExit);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::B_EmpresaLocalClick(rtl::TComponent*) {
    // Uses the same company list as the header company, but writes into the retention company
    // field.
    Pesquisa(DBEdit12, "EMPRESA_LOCAL_RETENCAO", true, Empresas(), 1, &TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit12Exit);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::B_EspecieClick(rtl::TComponent*) {
    Pesquisa(DBEdit13, "CODIGO_ESPECIE", true,
             "select codigo_especie \"Código Espécie\", descricao \"Descrição\" from kelvo_fin.especie_titulo"
             " order by descricao",
             1, &TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit13Exit);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::B_FornecedorClick(rtl::TComponent*) {
    Pesquisa(DBEdit14, "FORNECEDOR_RETENCAO", false,
             "select codigo_fornecedor \"Código\", razao_social \"Nome do Fornecedor\" from kelvo_mat.fornecedor"
             " order by razao_social",
             1, &TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit14Exit);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::B_ContaContabilClick(rtl::TComponent*) {
    const std::string empresa = Key(NumberOf(host::EmpresaAtual()));
    // The result is column 2, the account number, because the description is listed first so that
    // the search shows it first.
    Pesquisa(DBEdit15, "CONTA", false,
             "select c.descricao \"Descrição\", c.conta \"Conta\" from kelvo_fis.conta_contabil c"
             " where c.ativa = 1 and c.visivel_financeiro = 1"
             " and (c.codigo_empresa = " + empresa +
                 " or c.codigo_empresa in (select f.codigo_empresa from kelvo_fis.filial f"
                 " where f.codigo_empresa_filial = " + empresa + "))"
                 " and kelvo_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 0 order by c.conta",
             2, &TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit15Exit);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::B_Objeto_CustoClick(rtl::TComponent*) {
    // Refreshes V_PossuiObjetoCusto from the current account before the list is built.
    if (V_PlanoContasUnificado == 1) BuscaContaContabil(NumberOf(Campo("CONTA")));
    std::string sql = "select o.descricao \"Descrição\", o.codigo_objeto_custo \"Código\" from kelvo_ger.objeto_custo o"
                      " where o.ativo = 1";
    // With 3 objects linked to the account, only those 3 are offered; with 0 or 1, every active
    // object is listed.
    if (V_PlanoContasUnificado == 1 && V_PossuiObjetoCusto > 1)
        sql += " and o.codigo_objeto_custo in (select co.codigo_objeto_custo from kelvo_fis.conta_contabil_objeto_custo co"
               " where co.codigo_conta_contabil = " + Key(NumberOf(Campo("CONTA_CONTABIL_RETENCAO"))) + ")";
    sql += " order by o.descricao";
    Pesquisa(DBEdit16, "OBJETO_CUSTO_RETENCAO", false, sql, 2, &TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit16Exit);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::B_HistoricoEFDClick(rtl::TComponent*) {
    Pesquisa(DBEdit2, "ID_HISTORICO_ICMS", true,
             "select h.id_historico_icms \"Código Histórico\", h.descricao \"Descrição\","
             " case h.tipo when 'E' then 'Dedução' when 'D' then 'Débito' else 'Crédito' end \"Tipo\","
             " case when nvl(h.estorno, 0) = 1 then 'Sim' else 'Não' end \"Estorno\","
             " h.codigo_subitem \"Código SubItem\", h.descricao_fundamentacao_legal \"Fundamentação Legal\""
             " from kelvo_fis.historico_icms h order by h.descricao",
             1, &TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit2Exit);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::B_AdicionaVariavelDadosClick(rtl::TComponent*) {
    if (DBM_Observacao->CanFocus()) DBM_Observacao->SetFocus();
    const std::string sql =
        "select v.CAMPO \"Campo\", v.SIGNIFICADO \"Significado\""
        " from table(KELVO_VEN.PKG_GRUPO_ICMS_BENEFICIOFISCAL.PPL_VARIAVEIS_DADOS_INF_EFD) v"
        " where v.BENEFICIO_FISCAL = " + Quoted(Campo("BENEFICIO_FISCAL").AsString());
    const rtl::Variant value = forms::F_PesquisaGlobal5->Open(sql, 1, 2, 3, forms::pgWordSearch, "");
    if (value.IsNull()) return;
    // At the caret, over the selection, in the note as it stands.
    const std::string before = DBM_Observacao->Text();
    // Positions count characters, and the text is cut with the UTF-8 helpers so that accented
    // letters count as one. For example, in "abc def" with the caret at 4 and nothing selected,
    // inserting "[X]" gives "abc [X]def" and moves the caret to 7.
    const int start = DBM_Observacao->SelStart(), length = DBM_Observacao->SelLength();
    const std::string inserted = value.AsString();
    const std::string after = rtl::utf8::Sub(before, 0, start) + inserted +
                              rtl::utf8::Sub(before, start + length, rtl::utf8::Length(before));
    // Flushes what was typed in the memo into the field before the whole new text replaces it.
    DBM_Observacao->UpdateRecord();
    Escreve("OBSERVACAO", rtl::Variant(after));
    DBM_Observacao->SetSelStart(start + rtl::utf8::Length(inserted));
}

void TF_Grupo_Icms_Item_BeneficioFiscal::B_SubstituirVariavelDadosClick(rtl::TComponent*) {
    // The window is kept in its global while it is shown; release clears the global before freeing
    // it, on both the normal path and the error path.
    F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais =
        ui::CreateForm<TF_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais>(host::Application());
    auto release = [] {
        auto* window = F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais;
        F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais = nullptr;
        if (window) window->Free();
    };
    try {
        db::TQuery& formulas = *F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais->Qr_Formulas;
        formulas.Close();
        // The formulas are read for this row's kind and its id.
        formulas.ParamByName("beneficio_fiscal").SetAsString(Campo("BENEFICIO_FISCAL").AsString());
        formulas.ParamByName("id_grupo_icms_beneficio_fiscal")
            .SetAsFloat(NumberOf(Campo("ID_GRUPO_ICMS_BENEFICIO_FISCAL")));
        formulas.Open();
        F_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais->ShowModal();
    } catch (...) {
        release();
        throw;
    }
    release();
}

// ---- exit handlers

void TF_Grupo_Icms_Item_BeneficioFiscal::Edit_CodigoEmpresaExit(rtl::TComponent*) {
    // Only handled while the row is in edit mode, which FormShow leaves disabled for existing
    // rows.
    if (!Editando()) return;
    if (IsEmptyText(Campo("CODIGO_EMPRESA"))) {
        // An empty code clears the name, the state and the formula, all of which depend on it.
        for (const char* name : {"RAZAO_SOCIAL", "UF", "FORMULA"}) Campo(name).Clear();
        return;
    }
    auto q = NewQuery();
    q->SQL().Add("select codigo_empresa, razao_social, uf from kelvo_fis.empresa where codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa").SetAsFloat(NumberOf(Campo("CODIGO_EMPRESA")));
    q->Open();
    if (q->IsEmpty()) RecusaCampo("Empresa não cadastrada.", {"RAZAO_SOCIAL", "UF", "FORMULA"}, Edit_CodigoEmpresa);
    Campo("RAZAO_SOCIAL").SetValue(q->FieldByName("razao_social")->Value());
    Campo("UF").SetValue(q->FieldByName("uf")->Value());
    const std::string kind = TrimmedText(Campo("BENEFICIO_FISCAL"));
    const std::string uf = Campo("UF").AsString();
    // The formula depends on both the kind and the company's state, so it is rebuilt each time the
    // company changes.
    Campo("FORMULA").SetAsString(FormulaBeneficio(kind, uf));
    // A true result means a benefit of this kind already exists for this company and state; the
    // user is warned, but the value is kept.
    if (ItemWindow().Fn_VerificaBeneficioFiscal(NumberOf(Campo("SEQUENCIAL_ITEM_GRUPO_ICMS")),
                                                NumberOf(Campo("ID_GRUPO_ICMS_BENEFICIO_FISCAL")),
                                                NumberOf(Campo("CODIGO_EMPRESA")), kind, uf)) {
        // A double-quote character, used to wrap each name in the message.
        const std::string q2 = "\"";
        ui::MessageDlg("Atenção! Para o Grupo Icms " + q2 + ItemWindow().MainTable->FieldByName("NOME")->AsString() + q2 +
                           ", já existe Benefício Fiscal do " + q2 + DBLookupComboBox1->Text() + q2 +
                           " cadastado para Empresa " + q2 + Campo("RAZAO_SOCIAL").AsString() + q2 + " e UF " + q2 +
                           uf + q2 + ".",
                       ui::mtWarning, {ui::mbOK});
    }
}

void TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit12Exit(rtl::TComponent*) {
    if (!Editando()) return;
    if (IsEmptyText(Campo("EMPRESA_LOCAL_RETENCAO"))) {
        Campo("NOME_EMPRESA").Clear();
        return;
    }
    auto q = NewQuery();
    q->SQL().Add("select codigo_empresa, razao_social from kelvo_fis.empresa where codigo_empresa = :codigo_empresa");
    q->ParamByName("codigo_empresa").SetAsFloat(NumberOf(Campo("EMPRESA_LOCAL_RETENCAO")));
    q->Open();
    if (q->IsEmpty()) RecusaCampo("Empresa Local não cadastrada.", {"NOME_EMPRESA"}, DBEdit12);
    Campo("NOME_EMPRESA").SetValue(q->FieldByName("RAZAO_SOCIAL")->Value());
}

void TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit13Exit(rtl::TComponent*) {
    if (!Editando()) return;
    if (IsEmptyText(Campo("CODIGO_ESPECIE"))) {
        Campo("NOME_ESPECIE").Clear();
        // ESPECIE_RETENCAO holds the species' sequential id, so it is cleared together with the
        // code.
        Campo("ESPECIE_RETENCAO").Clear();
        return;
    }
    auto q = NewQuery();
    q->SQL().Add(
        "select codigo_especie, descricao, sequencial_especie_titulo from kelvo_fin.especie_titulo"
        " where codigo_especie = :codigo_especie");
    q->ParamByName("codigo_especie").SetAsString(Campo("CODIGO_ESPECIE").AsString());
    q->Open();
    if (q->IsEmpty()) RecusaCampo("Espécie não cadastrada.", {"NOME_ESPECIE", "ESPECIE_RETENCAO"}, DBEdit13);
    Campo("NOME_ESPECIE").SetValue(q->FieldByName("DESCRICAO")->Value());
    // The row keeps both the typed code and the species' sequential id.
    Campo("ESPECIE_RETENCAO").SetValue(q->FieldByName("SEQUENCIAL_ESPECIE_TITULO")->Value());
}

void TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit14Exit(rtl::TComponent*) {
    if (!Editando()) return;
    if (IsEmptyText(Campo("FORNECEDOR_RETENCAO"))) {
        Campo("NOME_FORNECEDOR").Clear();
        return;
    }
    auto q = NewQuery();
    q->SQL().Add(
        "select codigo_fornecedor, razao_social from kelvo_mat.fornecedor where codigo_fornecedor = :codigo_fornecedor");
    q->ParamByName("codigo_fornecedor").SetAsFloat(NumberOf(Campo("FORNECEDOR_RETENCAO")));
    q->Open();
    if (q->IsEmpty()) RecusaCampo("Fornecedor não cadastrado.", {"NOME_FORNECEDOR"}, DBEdit14);
    Campo("NOME_FORNECEDOR").SetValue(q->FieldByName("RAZAO_SOCIAL")->Value());
}

void TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit2Exit(rtl::TComponent*) {
    if (!Editando()) return;
    if (IsEmptyText(Campo("ID_HISTORICO_ICMS"))) {
        // A code that is only blank is set to null along with its name.
        Campo("ID_HISTORICO_ICMS").Clear();
        Campo("HISTORICO_ICMS").Clear();
        return;
    }
    auto q = NewQuery();
    q->SQL().Add(
        "select id_historico_icms, descricao, codigo_subitem, descricao_fundamentacao_legal from kelvo_fis.historico_icms"
        " where id_historico_icms = :id_historico_icms");
    q->ParamByName("id_historico_icms").SetAsFloat(NumberOf(Campo("ID_HISTORICO_ICMS")));
    q->Open();
    if (q->IsEmpty()) RecusaCampo("Histórico não cadastrado.", {"HISTORICO_ICMS"}, DBEdit2);
    Campo("HISTORICO_ICMS").SetValue(q->FieldByName("DESCRICAO")->Value());
}

void TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit16Exit(rtl::TComponent*) {
    // Unlike the other exit handlers, this one does not check edit mode; Escreve starts editing
    // when needed.
    if (IsEmptyText(Campo("OBJETO_CUSTO_RETENCAO"))) return;
    auto q = NewQuery();
    q->SQL().Add("select Ativo, Descricao from Kelvo_Ger.Objeto_Custo where Codigo_Objeto_Custo = :codigo_objeto_custo");
    q->ParamByName("codigo_objeto_custo").SetAsString(Campo("OBJETO_CUSTO_RETENCAO").AsString());
    q->Open();
    if (q->IsEmpty()) RecusaCampo("Objeto de Custo não cadastrado!", {"NOME_OBJ_CUSTO"}, DBEdit16);
    // An object that exists but has Ativo 0 is also refused, so only active objects can be kept.
    if (NumberOf(q->FieldByName("Ativo")->Value()) == 0)
        RecusaCampo("Objeto de Custo não está Ativo!", {"NOME_OBJ_CUSTO"}, DBEdit16);
    Escreve("NOME_OBJ_CUSTO", q->FieldByName("Descricao")->Value());
}

void TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit15Exit(rtl::TComponent*) {
    // Reads the edit's text rather than the field, so the check uses exactly what the user typed.
    const std::string conta = rtl::Trim(DBEdit15->Text());
    if (conta.empty()) return;
    if (V_PlanoContasUnificado == 1) BuscaContaContabil(NumberOf(Campo("CONTA")));
    rtl::Variant descricao;
    host::BuscaValor("KELVO_FIS.CONTA_CONTABIL", "Descricao", "CONTA", "", rtl::Variant(conta), descricao);
    Escreve("NOME_CONTA_CONTABIL", descricao);
    auto q = NewQuery();
    q->SQL().Add("select ativa, visivel_financeiro from kelvo_fis.conta_contabil where conta = :conta");
    q->ParamByName("conta").SetAsString(conta);
    q->Open();
    // An account with no row reads as inactive and gets the "Desativada" refusal first.
    const double ativa = q->IsEmpty() ? 0 : NumberOf(q->FieldByName("ativa")->Value());
    const double visivel = q->IsEmpty() ? 0 : NumberOf(q->FieldByName("visivel_financeiro")->Value());
    if (ativa == 0) RecusaCampo("Conta Desativada!!", {"NOME_CONTA_CONTABIL"}, DBEdit15);
    if (visivel == 0) RecusaCampo("Conta não permitida para Financeiro!!", {"NOME_CONTA_CONTABIL"}, DBEdit15);
}

void TF_Grupo_Icms_Item_BeneficioFiscal::DBEdit17Exit(rtl::TComponent*) {
    db::TDataSet& regra = *ItemWindow().MainTable;
    // The rule's ICMS rate drives the calculation below; a rule rate of zero or less means no
    // presumed-credit rate is calculated.
    const double aliquota = NumberOf(*regra.FieldByName("ALIQUOTA"));
    // A presumed rate greater than zero is left alone. Otherwise, with a rule rate of 18, a
    // reduction of 10 and retention of 2, the result is 18 - round(1.8, 2) - 2 = 14.2.
    if (Editando() && NumberOf(Campo("ALIQUOTA_CREDITO_PRESUMIDO")) <= 0 && aliquota > 0) {
        auto q = NewQuery();
        q->SQL().Add(
            "select (:aliquota_icms - round(:aliquota_icms * (nvl(:aliquota_reducao, 0) / 100), 2)) - :aliquota_retencao"
            " aliquota_presumido from DUAL");
        q->ParamByName("aliquota_icms").SetAsFloat(aliquota);
        // The parameter is given a type before anything is assigned, so it still binds as null
        // when the rule has no reduction, and nvl then treats that as 0.
        q->ParamByName("aliquota_reducao").SetDataType(db::TFieldType::Float);
        if (!regra.FieldByName("REDUCAO")->IsNull())
            q->ParamByName("aliquota_reducao").SetAsFloat(regra.FieldByName("REDUCAO")->AsFloat());
        q->ParamByName("aliquota_retencao").SetAsFloat(NumberOf(Campo("ALIQUOTA_RETENCAO")));
        q->Open();
        if (!q->IsEmpty()) Campo("ALIQUOTA_CREDITO_PRESUMIDO").SetValue(q->FieldByName("aliquota_presumido")->Value());
    }
    // A negative result, for example when retention is above the reduced rate, is raised to 0; a
    // null rate is left null.
    if (!Campo("ALIQUOTA_CREDITO_PRESUMIDO").IsNull() && Campo("ALIQUOTA_CREDITO_PRESUMIDO").AsFloat() < 0)
        Escreve("ALIQUOTA_CREDITO_PRESUMIDO", rtl::Variant(0.0));
}

}  // namespace icms
