// Retention and presumed credit of a rule: the payable title's company,
// species, supplier, account and cost object with their look-ups and
// checks, the account's cost-object rule, and the presumed-credit rate.
#include <memory>

#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/rtl/FormatSettings.h"

namespace icms {

using namespace item;

namespace {

// The current company's code as integer text, ready to splice into a statement; NumberOf reads a
// Null or non-numeric code as 0, giving "0".
std::string CompanyNumber() { return rtl::IntToStr(static_cast<int64_t>(NumberOf(host::EmpresaAtual()))); }

// The leaf accounts of the current company and its branches that are
// active and visible to the financial module.
std::string AccountLookup() {
    // Computed once and spliced twice as an integer literal, because the statement reaches the
    // lookup window as plain text with no parameters.
    const std::string company = CompanyNumber();
    return "select cc.Descricao \"Descrição\", cc.conta \"Conta\"\n"
           "  from kelvo_fis.conta_contabil cc\n"
           " where cc.ativa = 1\n"
           "   and cc.visivel_financeiro = 1\n"
           "   and (cc.codigo_empresa = " + company +
           "\n        or cc.codigo_empresa in (select f.codigo_empresa from kelvo_fis.filial f"
           " where f.codigo_empresa_filial = " + company + "))\n"
           "   and kelvo_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0";
}

// Binds a code typed as text: as a number when it reads as one.
void BindCode(db::TParam& param, const std::string& text) {
    // TryStrToFloat picks the binding: "1012" binds as the float 1012, while "1.01.2" or "A10"
    // binds unchanged as text.
    double number = 0;
    if (rtl::TryStrToFloat(text, number)) param.SetAsFloat(number);
    else param.SetAsString(text);
}

}  // namespace

// Reopens Q_ContaContabil for the account and the current company, then applies the account's
// cost-object rule in one of three ways. If both flags are 1, the account fixes one cost object
// and the controls are locked. If only the cost-centre flag is non-zero, the user chooses. If the
// cost-centre flag is 0, the cost object is cleared and locked.
void TF_Grupo_Icms_Item::verifica_conta_contabil(double conta) {
    // Closing first makes the open below run with the new parameters instead of leaving the
    // previous account's row in place.
    Q_ContaContabil->Close();
    Q_ContaContabil->ParamByName("conta").SetAsFloat(conta);
    Q_ContaContabil->ParamByName("codigo_empresa").SetAsFloat(rtl::StrToFloat(host::EmpresaAtual().AsString()));
    Q_ContaContabil->Open();
    // Every write to Campo in these handlers is preceded by ItemParaEdicao.
    ItemParaEdicao();
    // A conta of 0 leaves CONTA_CONTABIL_RETENCAO as it was, for example an empty CONTA, which
    // NumberOf reads as 0.
    if (conta > 0) Campo("CONTA_CONTABIL_RETENCAO").SetAsFloat(NumberOf(Q_ContaContabil->FieldByName("codigo_conta_contabil")->Value()));
    // NumberOf reads Null flags as 0, so an account with no flags falls into the clearing branch
    // below.
    const double centroCusto = NumberOf(Q_ContaContabil->FieldByName("possui_centro_custo")->Value());
    const double objetosCusto = NumberOf(Q_ContaContabil->FieldByName("possui_objeto_custo")->Value());
    // This branch returns without setting DBEdit16's colour, unlike the other two.
    if (centroCusto == 1 && objetosCusto == 1) {
        Campo("OBJETO_CUSTO_RETENCAO").SetValue(Q_ContaContabil->FieldByName("codigo_objeto_custo")->Value());
        Campo("NOME_OBJ_CUSTO").SetValue(Q_ContaContabil->FieldByName("descricao")->Value());
        B_Objeto_Custo->SetEnabled(false);
        DBEdit16->SetEnabled(false);
        return;
    }
    // This branch covers a non-zero cost-centre flag with any object flag other than 1, such as 0
    // or 2. B_Objeto_CustoClick narrows its list when the object flag is above 1.
    if (centroCusto != 0) {
        B_Objeto_Custo->SetEnabled(true);
        DBEdit16->SetEnabled(true);
        DBEdit16->SetColor(kWindowColour);
    } else {
        // With no cost centre, the cost object and its name are emptied so no stale object stays
        // attached to the account.
        Campo("OBJETO_CUSTO_RETENCAO").Clear();
        Campo("NOME_OBJ_CUSTO").Clear();
        B_Objeto_Custo->SetEnabled(false);
        DBEdit16->SetEnabled(false);
        DBEdit16->SetColor(kMenuColour);
    }
}

// ---- look-ups

void TF_Grupo_Icms_Item::B_EmpresaLocalClick(rtl::TComponent*) {
    Foca(DBEdit12);
    const rtl::Variant empresa = PesquisaGlobal(
        "select codigo_empresa \"Código Empresa\", razao_social \"Razão Social\"\n"
        "  from kelvo_fis.empresa\n"
        " where codigo_empresa in (select p.codigo_empresa from kelvo.empresas_permitidas p)",
        1);
    // A cancelled lookup returns Null and leaves the field untouched.
    if (empresa.IsNull()) return;
    ItemParaEdicao();
    // Result column 1 is codigo_empresa, limited to companies listed in empresas_permitidas.
    Campo("EMPRESA_LOCAL_RETENCAO").SetAsString(empresa.AsString());
    // The exit handler is called directly because a field set in code does not trigger it; it
    // fills NOME_EMPRESA from the new code.
    DBEdit12Exit(DBEdit12);
}

void TF_Grupo_Icms_Item::B_EspecieClick(rtl::TComponent*) {
    Foca(DBEdit13);
    const rtl::Variant especie =
        PesquisaGlobal("select CODIGO_ESPECIE \"Código Espécie\", DESCRICAO \"Descrição\" from KELVO_FIN.ESPECIE_TITULO", 1);
    if (especie.IsNull()) return;
    ItemParaEdicao();
    Campo("CODIGO_ESPECIE").SetAsString(especie.AsString());
    DBEdit13Exit(DBEdit13);
}

void TF_Grupo_Icms_Item::B_FornecedorClick(rtl::TComponent*) {
    Foca(DBEdit14);
    const rtl::Variant fornecedor = PesquisaGlobal2(
        "select CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Nome do Fornecedor\" from Kelvo_mat.fornecedor", 1);
    if (fornecedor.IsNull()) return;
    ItemParaEdicao();
    // SetValue stores the chosen Variant as returned, without converting it to text.
    Campo("FORNECEDOR_RETENCAO").SetValue(fornecedor);
    DBEdit14Exit(DBEdit14);
}

void TF_Grupo_Icms_Item::B_ContaContabilClick(rtl::TComponent*) {
    Foca(DBEdit15);
    // Column 2 is cc.conta, the account number, not the internal id; verifica_conta_contabil maps
    // it to codigo_conta_contabil.
    const rtl::Variant conta = PesquisaGlobal2(AccountLookup(), 2);
    if (conta.IsNull()) return;
    ItemParaEdicao();
    Campo("CONTA").SetValue(conta);
    DBEdit15Exit(DBEdit15);
}

void TF_Grupo_Icms_Item::B_Objeto_CustoClick(rtl::TComponent*) {
    Foca(DBEdit16);
    // Under the unified chart, this refreshes Q_ContaContabil from the current CONTA, so the flags
    // read below match the account now in the field.
    if (plano_contas_unificado() == 1) verifica_conta_contabil(NumberOf(Campo("CONTA")));
    std::string sql;
    // Active is checked because outside the unified chart the query may never have been opened.
    if (plano_contas_unificado() == 1 && Q_ContaContabil->Active() &&
        NumberOf(Q_ContaContabil->FieldByName("possui_objeto_custo")->Value()) > 1) {
        const auto account = static_cast<int64_t>(NumberOf(Q_ContaContabil->FieldByName("codigo_conta_contabil")->Value()));
        sql = "select T.Descricao \"Descrição\", T.Codigo_Objeto_Custo \"Código\"\n"
              "  from KELVO_GER.OBJETO_CUSTO T\n"
              " where T.ATIVO = 1\n"
              "   and T.Codigo_Objeto_Custo in (select co.codigo_objeto_custo from kelvo_fis.conta_contabil_objeto_custo co"
              " where co.codigo_conta_contabil = " + rtl::IntToStr(account) + ")\n"
              " order by \"Código\"";
    } else {
        // All other cases offer every active cost object.
        sql = "select Descricao \"Descrição\", Codigo_Objeto_Custo \"Código\" from KELVO_GER.OBJETO_CUSTO where Ativo = 1";
    }
    const rtl::Variant objeto = PesquisaGlobal2(sql, 2);
    if (objeto.IsNull()) return;
    ItemParaEdicao();
    Campo("OBJETO_CUSTO_RETENCAO").SetValue(objeto);
    DBEdit16Exit(DBEdit16);
}

void TF_Grupo_Icms_Item::DBEdit12KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    // F3 opens the lookup only while the edit is enabled; DBCheckBox1Click disables these edits
    // when retention is off.
    if (key == ui::VK_F3 && DBEdit12->Enabled()) B_EmpresaLocal->Click();
}
void TF_Grupo_Icms_Item::DBEdit13KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3 && DBEdit13->Enabled()) B_Especie->Click();
}
void TF_Grupo_Icms_Item::DBEdit14KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3 && DBEdit14->Enabled()) B_Fornecedor->Click();
}
void TF_Grupo_Icms_Item::DBEdit15KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3 && DBEdit15->Enabled()) B_ContaContabil->Click();
}
void TF_Grupo_Icms_Item::DBEdit16KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3 && DBEdit16->Enabled()) B_Objeto_Custo->Click();
}

// ---- exits

void TF_Grupo_Icms_Item::DBEdit12Exit(rtl::TComponent*) {
    rtl::Variant nome;
    host::BuscaValor("Kelvo_fis.empresa", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Campo("EMPRESA_LOCAL_RETENCAO").Value(), nome);
    ItemParaEdicao();
    Campo("NOME_EMPRESA").SetValue(nome);
}

void TF_Grupo_Icms_Item::DBEdit13Exit(rtl::TComponent*) {
    rtl::Variant nome;
    host::BuscaValor(" KELVO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE", "", Campo("CODIGO_ESPECIE").Value(), nome);
    ItemParaEdicao();
    Campo("NOME_ESPECIE").SetValue(nome);
}

void TF_Grupo_Icms_Item::DBEdit14Exit(rtl::TComponent*) {
    rtl::Variant nome;
    host::BuscaValor(" KELVO_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", "", Campo("FORNECEDOR_RETENCAO").Value(),
                     nome);
    ItemParaEdicao();
    Campo("NOME_FORNECEDOR").SetValue(nome);
}

void TF_Grupo_Icms_Item::DBEdit15Exit(rtl::TComponent*) {
    // The check goes by the edit's typed text, not the field. A blank or all-space entry returns
    // here, so an empty account skips the active and financial checks.
    const std::string texto = rtl::Trim(DBEdit15->Text());
    if (texto.empty()) return;
    if (plano_contas_unificado() == 1) verifica_conta_contabil(NumberOf(Campo("CONTA")));
    rtl::Variant nome;
    host::BuscaValor("KELVO_FIS.CONTA_CONTABIL", "Descricao", "CONTA", "", Campo("CONTA").Value(), nome);
    ItemParaEdicao();
    Campo("NOME_CONTA_CONTABIL").SetAsString(nome.AsString());
    // The unique_ptr frees the query on every exit, including the exception thrown by rtl::Abort.
    auto query = std::make_unique<db::TQuery>();
    query->SetDatabaseName("Data_Base");
    query->SQL().Add("select ativa, visivel_financeiro from kelvo_fis.conta_contabil where conta = :conta");
    // The typed text is bound through BindCode, so a numeric account code is compared as a number.
    BindCode(query->ParamByName("conta"), texto);
    query->Open();
    const bool found = !query->IsEmpty();
    // An account that is not found gets the same "deactivated" warning as one with ativa = 0.
    if (!found || NumberOf(query->FieldByName("ativa")->Value()) == 0) {
        ui::MessageDlg("Conta Desativada!!", ui::mtWarning, {ui::mbOK});
        Foca(DBEdit15);
        // Abort ends the handler here, so the financial-visibility check only runs for an
        // existing, active account.
        rtl::Abort();
    }
    if (NumberOf(query->FieldByName("visivel_financeiro")->Value()) == 0) {
        ui::MessageDlg("Conta não permitida para Financeiro!!", ui::mtWarning, {ui::mbOK});
        Foca(DBEdit15);
        rtl::Abort();
    }
}

void TF_Grupo_Icms_Item::DBEdit16Exit(rtl::TComponent*) {
    // The name is looked up only when something is typed; the active check below goes by the
    // field's value instead.
    if (!rtl::Trim(DBEdit16->Text()).empty()) {
        rtl::Variant nome;
        host::BuscaValor("KELVO_GER.OBJETO_CUSTO", "Descricao", "CODIGO_OBJETO_CUSTO", "",
                         Campo("OBJETO_CUSTO_RETENCAO").Value(), nome);
        ItemParaEdicao();
        Campo("NOME_OBJ_CUSTO").SetAsString(nome.AsString());
    }
    // An empty code returns before the active check, so no cost object is always accepted.
    const std::string codigo = TrimmedText(Campo("OBJETO_CUSTO_RETENCAO"));
    if (codigo.empty()) return;
    rtl::Variant ativo;
    host::BuscaValor("Kelvo_Ger.Objeto_Custo", "Ativo", "Codigo_Objeto_Custo", "", Campo("OBJETO_CUSTO_RETENCAO").Value(), ativo);
    // A code that is not found leaves ativo Null, which reads 0, so an unknown code is refused as
    // inactive too.
    if (NumberOf(ativo) == 0) {
        ui::MessageDlg("Objeto de Custo não está Ativo!!", ui::mtWarning, {ui::mbOK});
        Foca(DBEdit16);
        rtl::Abort();
    }
}

void TF_Grupo_Icms_Item::DBEdit17Exit(rtl::TComponent*) {
    db::TField& presumido = Campo("ALIQUOTA_CREDITO_PRESUMIDO");
    // The rate is only filled while editing, when the current presumed rate is not positive and
    // ALIQUOTA is above 0; a rate already above 0 is kept.
    if (ItemEditando() && NumberOf(presumido) <= 0 && NumberOf(Campo("ALIQUOTA")) > 0) {
        double valor = 0;
        // If CalculaPresumido returns false (no row or a Null result), the field keeps its value.
        if (CalculaPresumido(NumberOf(Campo("ALIQUOTA")), Campo("REDUCAO").Value(), Campo("ALIQUOTA_RETENCAO").Value(), valor))
            presumido.SetAsFloat(valor);
    }
    // A negative rate is clamped to 0, for example -1.5 becomes 0; Null is left as Null.
    if (!presumido.IsNull() && NumberOf(presumido) < 0) presumido.SetAsFloat(0);
}

void TF_Grupo_Icms_Item::DBCheckBox1Click(rtl::TComponent*) {
    ui::TControl* edits[] = {DBEdit12, DBEdit13, DBEdit14, DBEdit15, DBEdit16};
    ui::TControl* buttons[] = {B_EmpresaLocal, B_Especie, B_Fornecedor, B_ContaContabil, B_Objeto_Custo};
    const bool checked = DBCheckBox1->Checked();
    // Unchecking retention first empties every retention field, skipping those already Null,
    // before the controls are locked.
    if (!checked) {
        ItemParaEdicao();
        for (const char* field : {"EMPRESA_LOCAL_RETENCAO", "NOME_EMPRESA", "ESPECIE_RETENCAO", "CODIGO_ESPECIE", "NOME_ESPECIE",
                                  "FORNECEDOR_RETENCAO", "NOME_FORNECEDOR", "CONTA", "NOME_CONTA_CONTABIL",
                                  "OBJETO_CUSTO_RETENCAO", "NOME_OBJ_CUSTO", "CONTA_CONTABIL_RETENCAO"})
            if (!Campo(field).IsNull()) Campo(field).Clear();
    }
    // Each edit is enabled and coloured by the same state: white when checked, menu colour when
    // not.
    for (ui::TControl* edit : edits) {
        edit->SetEnabled(checked);
        edit->SetColor(checked ? kWindowColour : kMenuColour);
    }
    for (ui::TControl* button : buttons) button->SetEnabled(checked);
}

}  // namespace icms
