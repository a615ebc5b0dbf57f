// The Fundersul tab: the rate, the "Gerar Titulo Pagar" switch and the five
// codes of the payable title with their look-ups, descriptions and checks.
#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace icms {

using namespace item;

namespace {

// How one code edit of the tab finds its description and refuses a code
// that its table does not hold.
struct FundersulCode {
    // Table searched for the description.
    const char* table;
    // What is shown as the description; it may be an expression, as for the species, whose code
    // and description are joined.
    const char* column;
    // Column compared with the edit's field value.
    const char* keyColumn;
    // False for the account and the cost object, whose keys Describe sends as text.
    bool keyAsNumber;
    // Message and dialog type used when a code is refused.
    const char* notFound;
    ui::TMsgDlgType dialog;
};

constexpr FundersulCode kEmpresa{"KELVO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", true,
                                 "Empresa não encontrada. Verifique!", ui::mtError};
constexpr FundersulCode kEspecie{"KELVO_FIN.ESPECIE_TITULO", "(CODIGO_ESPECIE||' - '||DESCRICAO)", "SEQUENCIAL_ESPECIE_TITULO",
                                 true, "Espécie não encontrada, por favor, verifique!", ui::mtWarning};
constexpr FundersulCode kFornecedor{"KELVO_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", true,
                                    "Fornecedor não encontrado. por favor, verifique!", ui::mtWarning};
constexpr FundersulCode kConta{"KELVO_FIS.CONTA_CONTABIL", "Descricao", "CONTA", false,
                               "Conta Contábil não encontrada, por favor, verifique", ui::mtWarning};
constexpr FundersulCode kObjetoCusto{"KELVO_GER.OBJETO_CUSTO", "Descricao", "CODIGO_OBJETO_CUSTO", false,
                                     "Objeto Custo não encontrado, por favor, verifique!", ui::mtWarning};

rtl::Variant Describe(const FundersulCode& code, const db::TField& field) {
    rtl::Variant key = field.Value();
    // A null key stays null; otherwise its text form replaces the raw value, so a field holding
    // 123 is looked up as "123".
    if (!code.keyAsNumber && !key.IsNull()) key = rtl::Variant(field.AsString());
    rtl::Variant description;
    host::BuscaValor(code.table, code.column, code.keyColumn, "", key, description);
    return description;
}

// Any edit not matched falls through to kObjetoCusto, the company edit included, which is why the
// company goes through VerificaEmpresaFundersul instead.
const FundersulCode& CodeOf(const TF_Grupo_Icms_Item& w, const ui::TDBEdit* edit) {
    if (edit == w.DBE_Especie) return kEspecie;
    if (edit == w.DBE_Fornecedor) return kFornecedor;
    if (edit == w.DBE_ContaContabil) return kConta;
    return kObjetoCusto;
}

}  // namespace

// Enables or greys the five codes and their buttons together. With AClearFields it also empties
// the stored codes and their descriptions, so a switched-off title keeps no codes.
void TF_Grupo_Icms_Item::HabilitaFundersul(bool AStatus, ui::TColor ACor, bool AClearFields) {
    ui::TDBEdit* edits[] = {DBE_EmpresaLocal, DBE_Especie, DBE_Fornecedor, DBE_ContaContabil, DBE_ObjetoCusto};
    ui::TControl* buttons[] = {B_EmpresaLocalFundersul, B_EspecieFundersul, B_FornecedorFundersul,
                               B_ContaContabilFundersul, B_ObjetoCustoFundersul};
    for (ui::TDBEdit* edit : edits) {
        edit->SetEnabled(AStatus);
        edit->SetColor(ACor);
    }
    for (ui::TControl* button : buttons) button->SetEnabled(AStatus);
    if (!AClearFields) return;
    // Runs ahead of the clears. Only fields that hold a value are cleared, and empty ones are left
    // untouched.
    ItemParaEdicao();
    for (const char* field : {"EMPRESA_LOCAL_FUNDERSUL", "ESPECIE_FUNDERSUL", "FORNECEDOR_FUNDERSUL", "CONTA_CONTABIL_FUNDERSUL",
                              "OBJETO_CUSTO_FUNDERSUL"})
        if (!Campo(field).IsNull()) Campo(field).Clear();
    // The description labels are not bound to data, so they are emptied by hand to match the
    // cleared codes.
    for (ui::TLabel* label : {LBL_DescEmpresa, LBL_DescEspecie, LBL_DescFornecedor, LBL_DescContaContabil, LBL_DescObjetoCusto})
        label->SetCaption("");
}

// Checked: the codes become editable in the window colour and keep their values. Unchecked: they
// are greyed in the menu colour and cleared along with their descriptions.
void TF_Grupo_Icms_Item::DBCHK_GeraTituloPagarClick(rtl::TComponent*) {
    if (DBCHK_GeraTituloPagar->Checked()) HabilitaFundersul(true, kWindowColour, false);
    else HabilitaFundersul(false, kMenuColour, true);
}

void TF_Grupo_Icms_Item::TBS_FundersulShow(rtl::TComponent*) {
    // Fills and checks the descriptions before the colouring. Outside setup, a code the tables
    // lack shows its message as soon as the tab opens.
    ForcaOnExit();
    // With the switch off, gives the codes the menu colour, as HabilitaFundersul does on
    // unchecking.
    if (!DBCHK_GeraTituloPagar->Checked())
        for (ui::TDBEdit* edit : {DBE_EmpresaLocal, DBE_Especie, DBE_Fornecedor, DBE_ContaContabil, DBE_ObjetoCusto})
            edit->SetColor(kMenuColour);
}

// While the window is being set up the tab is not showing: the descriptions
// are filled, and a code that no longer exists only leaves its description
// empty; its message comes when the user opens the tab or leaves the field.
void TF_Grupo_Icms_Item::ForcaOnExit() {
    // Checks the five codes in tab order. avisa is false only while settingUp_ is set.
    const bool avisa = !settingUp_;
    VerificaEmpresaFundersul(avisa);
    VerificaCodigoFundersul(DBE_Especie, LBL_DescEspecie, avisa);
    VerificaCodigoFundersul(DBE_Fornecedor, LBL_DescFornecedor, avisa);
    VerificaCodigoFundersul(DBE_ContaContabil, LBL_DescContaContabil, avisa);
    VerificaCodigoFundersul(DBE_ObjetoCusto, LBL_DescObjetoCusto, avisa);
}

void TF_Grupo_Icms_Item::VerificaEmpresaFundersul(bool avisa) {
    // Only an empty text skips the check; text made of spaces still goes to the look-up. The
    // description is left alone here, because the change handler clears it once the edit empties.
    if (DBE_EmpresaLocal->Text().empty()) return;
    const rtl::Variant description = Describe(kEmpresa, Campo("EMPRESA_LOCAL_FUNDERSUL"));
    // A company that is found shows its name, and the check ends.
    if (!description.IsNull()) {
        LBL_DescEmpresa->SetCaption(description.AsString());
        return;
    }
    // Silent mode: a company that is not found only loses its description.
    if (!avisa) {
        LBL_DescEmpresa->SetCaption("");
        return;
    }
    // Otherwise Recusa gets kEmpresa's message with its error dialog type.
    Recusa(kEmpresa.notFound, kEmpresa.dialog);
}

void TF_Grupo_Icms_Item::VerificaCodigoFundersul(ui::TDBEdit* edit, ui::TLabel* label, bool avisa) {
    const FundersulCode& code = CodeOf(*this, edit);
    // The look-up runs on the raw text, but the refusal depends on the trimmed text. Example: "  "
    // is looked up and finds nothing. The message is skipped because trimmed is empty, and the
    // last step clears the label.
    const std::string trimmed = rtl::Trim(edit->Text());
    rtl::Variant description;
    if (!edit->Text().empty()) description = Describe(code, *edit->Field());
    if (!description.IsNull()) {
        label->SetCaption(description.AsString());
    } else if (!trimmed.empty()) {
        label->SetCaption("");
        if (!avisa) return;
        ui::MessageDlg(code.notFound, code.dialog, {ui::mbOK});
        Foca(edit);
        rtl::Abort();
    }
    // Clears the label for blank or space-only text, whatever the look-up returned.
    if (trimmed.empty()) label->SetCaption("");
}

// Leaving a code edit always warns, unlike ForcaOnExit during setup.
void TF_Grupo_Icms_Item::DBE_EmpresaLocalExit(rtl::TComponent*) { VerificaEmpresaFundersul(true); }
void TF_Grupo_Icms_Item::DBE_EspecieExit(rtl::TComponent*) { VerificaCodigoFundersul(DBE_Especie, LBL_DescEspecie, true); }
void TF_Grupo_Icms_Item::DBE_FornecedorExit(rtl::TComponent*) {
    VerificaCodigoFundersul(DBE_Fornecedor, LBL_DescFornecedor, true);
}
void TF_Grupo_Icms_Item::DBE_ContaContabilExit(rtl::TComponent*) {
    VerificaCodigoFundersul(DBE_ContaContabil, LBL_DescContaContabil, true);
}
void TF_Grupo_Icms_Item::DBE_ObjetoCustoExit(rtl::TComponent*) {
    VerificaCodigoFundersul(DBE_ObjetoCusto, LBL_DescObjetoCusto, true);
}

// Typing clears a description only when the edit becomes blank. A changed code keeps its old
// description until the edit is left.
void TF_Grupo_Icms_Item::DBE_EmpresaLocalChange(rtl::TComponent*) {
    if (rtl::Trim(DBE_EmpresaLocal->Text()).empty()) LBL_DescEmpresa->SetCaption("");
}
void TF_Grupo_Icms_Item::DBE_EspecieChange(rtl::TComponent*) {
    if (rtl::Trim(DBE_Especie->Text()).empty()) LBL_DescEspecie->SetCaption("");
}
void TF_Grupo_Icms_Item::DBE_FornecedorChange(rtl::TComponent*) {
    if (rtl::Trim(DBE_Fornecedor->Text()).empty()) LBL_DescFornecedor->SetCaption("");
}
void TF_Grupo_Icms_Item::DBE_ContaContabilChange(rtl::TComponent*) {
    if (rtl::Trim(DBE_ContaContabil->Text()).empty()) LBL_DescContaContabil->SetCaption("");
}
void TF_Grupo_Icms_Item::DBE_ObjetoCustoChange(rtl::TComponent*) {
    if (rtl::Trim(DBE_ObjetoCusto->Text()).empty()) LBL_DescObjetoCusto->SetCaption("");
}

// An empty rate is no negative rate: it passes, so that saving (which runs
// the focused edit's exit handler) is not blocked by a conversion error.
void TF_Grupo_Icms_Item::DBE_AliquotaExit(rtl::TComponent*) {
    // An empty or non-numeric rate stops here with the conversion error.
    if (rtl::StrToFloat(DBE_Aliquota->Text()) < 0) {
        // A negative rate, such as -2, brings up the error, returns focus to the rate edit and
        // aborts.
        ui::MessageDlg("A Porcentagem da Aliquota não pode ser negativa. Verifique!", ui::mtError, {ui::mbOK});
        Foca(DBE_Aliquota);
        rtl::Abort();
    }
}

// ---- look-ups

namespace {

// Writes the look-up's chosen value into the field, then runs the edit's exit handler. The
// description is then filled and checked just as when the user leaves the edit.
void WriteAndExit(TF_Grupo_Icms_Item& w, const char* field, const rtl::Variant& value, bool asNumber,
                  void (TF_Grupo_Icms_Item::*exitHandler)(rtl::TComponent*), rtl::TComponent* edit) {
    // When the look-up gives no value, the row is left untouched and the check is skipped.
    if (value.IsNull()) return;
    db::TField& target = *w.MainTable->FieldByName(field);
    // Edit is entered only from Browse, so an insert or edit already in progress is kept as it is.
    if (w.MainTable->State() == db::TDataSetState::Browse) w.MainTable->Edit();
    // Numeric fields receive NumberOf(value) as a float; the others receive its text.
    if (asNumber) target.SetAsFloat(NumberOf(value));
    else target.SetAsString(value.AsString());
    (w.*exitHandler)(edit);
}

}  // namespace

// The chosen company is stored as a number, then checked by VerificaEmpresaFundersul.
void TF_Grupo_Icms_Item::B_EmpresaLocalFundersulClick(rtl::TComponent*) {
    WriteAndExit(*this, "EMPRESA_LOCAL_FUNDERSUL",
                 PesquisaGlobal2("SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_EMPRESA \"Código\" FROM KELVO_FIS.EMPRESA", 2),
                 true, &TF_Grupo_Icms_Item::DBE_EmpresaLocalExit, DBE_EmpresaLocal);
}

void TF_Grupo_Icms_Item::B_EspecieFundersulClick(rtl::TComponent*) {
    WriteAndExit(*this, "ESPECIE_FUNDERSUL",
                 PesquisaGlobal2("SELECT SEQUENCIAL_ESPECIE_TITULO \"Cód\", (CODIGO_ESPECIE||' - '||DESCRICAO) \"Descrição\","
                                 " CODIGO_ESPECIE \"Código\" FROM KELVO_FIN.ESPECIE_TITULO",
                                 1),
                 false, &TF_Grupo_Icms_Item::DBE_EspecieExit, DBE_Especie);
}

void TF_Grupo_Icms_Item::B_FornecedorFundersulClick(rtl::TComponent*) {
    WriteAndExit(*this, "FORNECEDOR_FUNDERSUL",
                 PesquisaGlobal2("SELECT CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Nome do Fornecedor\" FROM KELVO_MAT.FORNECEDOR", 1),
                 true, &TF_Grupo_Icms_Item::DBE_FornecedorExit, DBE_Fornecedor);
}

void TF_Grupo_Icms_Item::B_ContaContabilFundersulClick(rtl::TComponent*) {
    // The current company as whole-number text: 3.0 gives "3". It is spliced into the query twice.
    const std::string company = rtl::IntToStr(static_cast<int64_t>(NumberOf(host::EmpresaAtual())));
    // Offers only active accounts visible to finance that have no child accounts (POSSUI_FILHOS =
    // 0). Each must belong to this company or to a company listed in FILIAL under it.
    WriteAndExit(*this, "CONTA_CONTABIL_FUNDERSUL",
                 PesquisaGlobal2("SELECT CC.DESCRICAO \"Descrição\", CC.CONTA \"Conta\"\n"
                                 "  FROM KELVO_FIS.CONTA_CONTABIL CC\n"
                                 " WHERE CC.ATIVA = 1\n"
                                 "   AND CC.VISIVEL_FINANCEIRO = 1\n"
                                 "   AND (CC.CODIGO_EMPRESA = " + company +
                                     "\n        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KELVO_FIS.FILIAL F"
                                     " WHERE F.CODIGO_EMPRESA_FILIAL = " + company + "))\n"
                                 "   AND KELVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0",
                                 2),
                 true, &TF_Grupo_Icms_Item::DBE_ContaContabilExit, DBE_ContaContabil);
}

// Only active cost objects are offered. The code is stored as a number and then checked as text
// through kObjetoCusto.
void TF_Grupo_Icms_Item::B_ObjetoCustoFundersulClick(rtl::TComponent*) {
    WriteAndExit(*this, "OBJETO_CUSTO_FUNDERSUL",
                 PesquisaGlobal2("SELECT Descricao \"Descrição\", Codigo_Objeto_Custo \"Código\" FROM KELVO_GER.OBJETO_CUSTO"
                                 " WHERE Ativo = 1",
                                 2),
                 true, &TF_Grupo_Icms_Item::DBE_ObjetoCustoExit, DBE_ObjetoCusto);
}

}  // namespace icms
