// The checks on posting a tax benefit of the rule (the item window's
// Qr_BeneficioFiscal, edited in the tax-benefit window) and the duplicate
// test they share with that window.
//
// A "CP" (presumed credit) benefit carries a company, a decree, rates and,
// where presumed credit is configured, a payable retention title; the other
// kinds carry their "Apuração e EFD" fields, except "ID", whose only rule is
// the note required by the SEFAZ resolution 33.
#include <memory>
#include <string>

#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item_BeneficioFiscal.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/db/TQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace icms {

using namespace item;

namespace {

// A check's refusal: its message (OK button), the focus on the benefit
// window's control when it can take it, and a silent abort.
template <class Control>
[[noreturn]] void Refuse(const std::string& message, ui::TMsgDlgType type,
                         Control* TF_Grupo_Icms_Item_BeneficioFiscal::*control) {
    // The message comes first, then the focus, then the abort. The focus is reached through a
    // member pointer into the tax-benefit window, so it is skipped when that window does not
    // exist, and the refusal still aborts the post.
    ui::MessageDlg(message, type, {ui::mbOK});
    if (F_Grupo_Icms_Item_BeneficioFiscal) {
        // The member pointer is read on the current benefit window; Control must convert to
        // ui::TWinControl, which lets one template serve edits, memos and look-up combos alike.
        ui::TWinControl* target = F_Grupo_Icms_Item_BeneficioFiscal->*control;
        if (target && target->CanFocus()) target->SetFocus();
    }
    // rtl::Abort raises the silent rtl::EAbort, so the caller's post stops with no further message
    // and none of the later checks run.
    rtl::Abort();
}

using W = TF_Grupo_Icms_Item_BeneficioFiscal;

// A look-up query on "Data_Base" with one parameter; freed by its owner.
std::unique_ptr<db::TQuery> Lookup(const std::string& sql) {
    // Each look-up is held by a unique_ptr, so its query is freed when the check returns and also
    // when Refuse throws out of it.
    auto query = std::make_unique<db::TQuery>();
    query->SetDatabaseName("Data_Base");
    query->SQL().Add(sql);
    return query;
}

// Missing or out-of-range fields are refused with information messages; codes that are not
// registered or not active, and duplicates, are refused with warnings.
const ui::TMsgDlgType info = ui::mtInformation, warning = ui::mtWarning;

// The benefit row's fields by name.
class BenefitRow {
public:
    // The row is held by reference and every name given must be a field of the dataset, since
    // FieldByName's result is dereferenced at once.
    explicit BenefitRow(db::TDataSet& data) : data_(data) {}
    db::TField& Field(const char* name) const { return *data_.FieldByName(name); }
    bool Empty(const char* name) const { return IsEmptyText(Field(name)); }
    double Number(const char* name) const { return NumberOf(Field(name)); }

private:
    db::TDataSet& data_;
};

// A presumed credit: its company, decree and rates.
void VerificaCreditoPresumido(const BenefitRow& row) {
    // The company is required for every presumed credit, before any rate is looked at.
    if (row.Empty("CODIGO_EMPRESA")) Refuse("O campo Empresa deve ser informado!", info, &W::DBLookupComboBox1);
    // The credit rate is checked only when the benefit has neither a retention title nor a
    // retention rate: with GERAR_TITULO_PAGAR_RETENCAO 1 the rate is not checked; with both 0, a
    // credit rate of 0 or 150 is refused and 12 passes.
    if (row.Number("GERAR_TITULO_PAGAR_RETENCAO") == 0 && row.Number("ALIQUOTA_RETENCAO") == 0) {
        if (row.Number("ALIQUOTA_CREDITO_PRESUMIDO") <= 0)
            Refuse("O valor do campo Alíquota deve ser maior que 0(zero)!", info, &W::DBEdit3);
        if (row.Number("ALIQUOTA_CREDITO_PRESUMIDO") > 100)
            Refuse("O valor do campo Alíquota não por ser maior que 100%!", info, &W::DBEdit3);
    }
    // The decree is required whatever the rates are.
    if (row.Empty("DECRETO")) Refuse("O campo Decreto deve ser informado!", info, &W::DBEdit4);
    // An empty cost rate is stored as 0, so it passes both range checks below; only negatives and
    // values above 100 are refused.
    if (row.Empty("ALIQUOTA_CUSTO_ICMS")) row.Field("ALIQUOTA_CUSTO_ICMS").SetAsFloat(0);
    if (row.Number("ALIQUOTA_CUSTO_ICMS") < 0)
        Refuse("O valor do campo Alíquota Custo ICMS deve ser maior que 0 (zero)!", info, &W::DBEdit6);
    if (row.Number("ALIQUOTA_CUSTO_ICMS") > 100)
        Refuse("O valor do campo Alíquota Custo ICMS não por ser maior que 100%!", info, &W::DBEdit6);
}

// The payable retention title: its rate, and each of its codes given and
// registered (the cost object only when given).
void VerificaTituloPagarRetencao(const BenefitRow& row) {
    // The retention rate must lie in (0, 100]: 0 is refused, 100 passes, 100.5 is refused.
    if (row.Number("ALIQUOTA_RETENCAO") <= 0)
        Refuse("O valor do campo Alíquota Retenção deve ser maior que zero(0)!", info, &W::DBEdit17);
    if (row.Number("ALIQUOTA_RETENCAO") > 100)
        Refuse("O valor do campo Alíquota Retenção não por ser maior que 100%!", info, &W::DBEdit17);

    // Each code of the title follows the same pattern: it is required, then looked up, and when it
    // is not found its description in the row is cleared before the refusal so no stale name stays
    // on screen.
    if (row.Empty("EMPRESA_LOCAL_RETENCAO")) Refuse("O campo Empresa Local deve ser informado!", info, &W::DBEdit12);
    auto empresa = Lookup("select codigo_empresa, razao_social from kelvo_fis.empresa where codigo_empresa = :codigo_empresa");
    // The company code is bound as a number, while the kind and the account below are bound as
    // text.
    empresa->ParamByName("codigo_empresa").SetAsFloat(row.Number("EMPRESA_LOCAL_RETENCAO"));
    empresa->Open();
    if (empresa->IsEmpty()) {
        row.Field("NOME_EMPRESA").Clear();
        Refuse("Empresa Local não cadastrada.", warning, &W::DBEdit12);
    }

    if (row.Empty("CODIGO_ESPECIE")) Refuse("O campo Espécie deve ser informado!", info, &W::DBEdit13);
    auto especie = Lookup(
        "select codigo_especie, descricao, sequencial_especie_titulo from kelvo_fin.especie_titulo"
        " where codigo_especie = :codigo_especie");
    especie->ParamByName("codigo_especie").SetAsString(row.Field("CODIGO_ESPECIE").AsString());
    especie->Open();
    if (especie->IsEmpty()) {
        row.Field("NOME_ESPECIE").Clear();
        // Besides the name, ESPECIE_RETENCAO is cleared too when the kind code is not found.
        row.Field("ESPECIE_RETENCAO").Clear();
        Refuse("Espécie não cadastrada.", warning, &W::DBEdit13);
    }

    if (row.Empty("FORNECEDOR_RETENCAO")) Refuse("O campo Fornecedor deve ser informado!", info, &W::DBEdit14);
    auto fornecedor = Lookup(
        "select codigo_fornecedor, razao_social from kelvo_mat.fornecedor where codigo_fornecedor = :codigo_fornecedor");
    fornecedor->ParamByName("codigo_fornecedor").SetAsFloat(row.Number("FORNECEDOR_RETENCAO"));
    fornecedor->Open();
    if (fornecedor->IsEmpty()) {
        row.Field("NOME_FORNECEDOR").Clear();
        Refuse("Fornecedor não cadastrado.", warning, &W::DBEdit14);
    }

    if (row.Empty("CONTA")) Refuse("O campo Conta Contábil deve ser informado!", info, &W::DBEdit15);
    // An account that is not found reads as inactive (0), so it is refused as "Conta Desativada"
    // rather than as not registered; being active is checked before being visible to finance.
    auto conta = Lookup("select ativa, visivel_financeiro from kelvo_fis.conta_contabil where conta = :conta");
    conta->ParamByName("conta").SetAsString(row.Field("CONTA").AsString());
    conta->Open();
    const double ativa = conta->IsEmpty() ? 0 : NumberOf(conta->FieldByName("ativa")->Value());
    const double visivel = conta->IsEmpty() ? 0 : NumberOf(conta->FieldByName("visivel_financeiro")->Value());
    if (ativa == 0) Refuse("Conta Desativada!!", warning, &W::DBEdit15);
    if (visivel == 0) Refuse("Conta não permitida para Financeiro!!", warning, &W::DBEdit15);

    // The cost object is optional: an empty code skips both look-ups, and a given code must be
    // found before its Ativo flag is read.
    if (!row.Empty("OBJETO_CUSTO_RETENCAO")) {
        auto objeto = Lookup(
            "select Ativo, Descricao from Kelvo_Ger.Objeto_Custo where Codigo_Objeto_Custo = :codigo_objeto_custo");
        objeto->ParamByName("codigo_objeto_custo").SetAsString(row.Field("OBJETO_CUSTO_RETENCAO").AsString());
        objeto->Open();
        if (objeto->IsEmpty()) Refuse("Objeto de Custo não cadastrado!", warning, &W::DBEdit16);
        if (NumberOf(objeto->FieldByName("Ativo")->Value()) == 0)
            Refuse("Objeto de Custo não está Ativo!", warning, &W::DBEdit16);
    }
}

// "ID": the note the SEFAZ resolution 33 requires.
void VerificaResolucaoSefaz33(const BenefitRow& row) {
    // The note is required only when the resolution flag is exactly 1; any other value passes with
    // or without a note.
    if (row.Number("POSSUI_RESOLUCAO_SEFAZ_33") == 1 && row.Empty("OBSERVACAO"))
        Refuse("O campo Observação da Apuração e EFD deve ser informado!", info, &W::DBM_Observacao);
}

// The "Apuração e EFD" fields of the kinds other than "CP" and "ID".
void VerificaApuracaoEfd(const BenefitRow& row) {
    // The four fields are checked in screen order and the first empty one stops the post, so at
    // most one message appears per attempt.
    if (row.Empty("CODIGO_AJUSTE"))
        Refuse("O campo Código Ajuste Doc. Fiscal da Apuração e EFD deve ser informado!", info, &W::DBEdit1);
    if (row.Empty("CODIGO_AJUSTE_APURACAO"))
        Refuse("O campo Código Ajuste Apuração ICMS da Apuração e EFD deve ser informado!", info, &W::DBEdit5);
    if (row.Empty("ID_HISTORICO_ICMS"))
        Refuse("O campo Histórico da Apuração e EFD deve ser informado!", info, &W::DBEdit2);
    if (row.Empty("OBSERVACAO"))
        Refuse("O campo Observação da Apuração e EFD deve ser informado!", info, &W::DBM_Observacao);
}

// The kind is registered; its description goes into the row.
void ConfereBeneficioCadastrado(const BenefitRow& row) {
    // Runs for every kind after its own checks, so the kind code is also confirmed for "ID" and
    // for the Apuração kinds.
    auto beneficio = Lookup(
        "select codigo_beneficio_fiscal, descricao_beneficio_fiscal from kelvo_ven.v_beneficio_fiscal"
        " where codigo_beneficio_fiscal = :codigo_beneficio_fiscal");
    beneficio->ParamByName("codigo_beneficio_fiscal").SetAsString(row.Field("BENEFICIO_FISCAL").AsString());
    beneficio->Open();
    if (beneficio->IsEmpty()) {
        row.Field("DESCRICAO_BENEFICIO_FISCAL").Clear();
        Refuse("Benefício Fiscal não cadastrado.", warning, &W::DBLookupComboBox1);
    }
    // The description is copied into the row only after a match; the duplicate message below falls
    // back on it when the benefit window is gone.
    row.Field("DESCRICAO_BENEFICIO_FISCAL").SetValue(beneficio->FieldByName("descricao_beneficio_fiscal")->Value());
}

// A history, when given, is registered; its description goes into the row.
void ConfereHistoricoIcms(const BenefitRow& row) {
    // A history is optional here; for kinds other than "CP" and "ID" its presence was already
    // required by VerificaApuracaoEfd.
    if (row.Empty("ID_HISTORICO_ICMS")) return;
    auto historico = Lookup(
        "select id_historico_icms, descricao, codigo_subitem, descricao_fundamentacao_legal"
        " from kelvo_fis.historico_icms where id_historico_icms = :id_historico_icms");
    historico->ParamByName("id_historico_icms").SetAsFloat(row.Number("ID_HISTORICO_ICMS"));
    historico->Open();
    if (historico->IsEmpty()) {
        row.Field("HISTORICO_ICMS").Clear();
        Refuse("Histórico não cadastrado.", warning, &W::DBEdit2);
    }
    row.Field("HISTORICO_ICMS").SetValue(historico->FieldByName("DESCRICAO")->Value());
}

}  // namespace

// Counts the stored benefits of the same rule and kind, leaving out the row's own id, so saving an
// existing benefit again does not match itself. For example, a stored "CP" with id 5 for company 1
// and UF "MS" makes a new "CP" for company 1 and "MS" count 1 (true), while company 2 counts 0;
// any other kind matches whatever its company or state.
bool TF_Grupo_Icms_Item::Fn_VerificaBeneficioFiscal(double P_SequencialItemGrupoIcms, double P_IdGrupoIcmsBeneficioFiscal,
                                                    double P_CodigoEmpresa, const std::string& P_BeneficioFiscal,
                                                    const std::string& P_UF) {
    auto q = Lookup("select count(*) qtde from kelvo_ven.grupo_icms_beneficio_fiscal g");
    q->SQL().Add(" where g.beneficio_fiscal = :beneficio_fiscal");
    q->SQL().Add("   and g.id_grupo_icms_beneficio_fiscal <> :id_grupo_icms_beneficio_fiscal");
    q->SQL().Add("   and g.sequencial_item_grupo_icms = :sequencial_item_grupo_icms");
    // The comparison is exact, so callers pass the trimmed kind; the same flag adds the clauses
    // and binds their parameters, keeping the SQL text and the parameters in step.
    const bool cp = P_BeneficioFiscal == "CP";
    if (cp) {
        q->SQL().Add("   and g.uf = :uf");
        q->SQL().Add("   and g.codigo_empresa = :codigo_empresa");
    }
    q->ParamByName("beneficio_fiscal").SetAsString(P_BeneficioFiscal);
    q->ParamByName("id_grupo_icms_beneficio_fiscal").SetAsFloat(P_IdGrupoIcmsBeneficioFiscal);
    q->ParamByName("sequencial_item_grupo_icms").SetAsFloat(P_SequencialItemGrupoIcms);
    if (cp) {
        q->ParamByName("uf").SetAsString(P_UF);
        q->ParamByName("codigo_empresa").SetAsFloat(P_CodigoEmpresa);
    }
    // count(*) always yields one row, so qtde can be read without testing for an empty result.
    q->Open();
    return NumberOf(q->FieldByName("qtde")->Value()) > 0;
}

void TF_Grupo_Icms_Item::Qr_BeneficioFiscalBeforePost(db::TDataSet* DataSet) {
    const BenefitRow row(*DataSet);
    if (row.Empty("BENEFICIO_FISCAL"))
        Refuse("O campo Benefício Fiscal deve ser informado!", info, &W::DBLookupComboBox1);
    // The kind is trimmed so that a padded "CP" or "ID" still picks its own branch and the right
    // duplicate test.
    const std::string kind = TrimmedText(row.Field("BENEFICIO_FISCAL"));

    if (kind == "CP") {
        VerificaCreditoPresumido(row);
        // The title checks run only when presumed credit is configured (flag 1) and the benefit
        // asks for a title (flag 1).
        if (utiliza_credito_presumido() == 1 && row.Number("GERAR_TITULO_PAGAR_RETENCAO") == 1)
            VerificaTituloPagarRetencao(row);
    } else if (kind == "ID") {
        VerificaResolucaoSefaz33(row);
    } else {
        VerificaApuracaoEfd(row);
    }
    // The registry look-ups follow the kind checks, so a field left empty is reported before an
    // unregistered code.
    ConfereBeneficioCadastrado(row);
    ConfereHistoricoIcms(row);

    // The same kind twice for the rule (for "CP": for its company and state).
    if (Fn_VerificaBeneficioFiscal(row.Number("SEQUENCIAL_ITEM_GRUPO_ICMS"), row.Number("ID_GRUPO_ICMS_BENEFICIO_FISCAL"),
                                   row.Number("CODIGO_EMPRESA"), kind, TrimmedText(row.Field("UF")))) {
        // A double quote is used to wrap each name in the message.
        const std::string q = "\"";
        // The kind's text is taken from the benefit window's combo when that window exists, and
        // otherwise from the description stored by ConfereBeneficioCadastrado.
        const std::string shown = F_Grupo_Icms_Item_BeneficioFiscal
                                      ? F_Grupo_Icms_Item_BeneficioFiscal->DBLookupComboBox1->Text()
                                      : row.Field("DESCRICAO_BENEFICIO_FISCAL").AsString();
        // NOME comes from the edited rule row, not from the benefit, so the message names the rule
        // that already has this kind.
        std::string text = "Atenção! Para o Grupo Icms " + q + Campo("NOME").AsString() + q +
                           ", já existe Benefício Fiscal do " + q + shown + q;
        // Only "CP" duplicates depend on the company and UF, so only their message names them.
        if (kind == "CP")
            text += " cadastado para Empresa " + q + row.Field("RAZAO_SOCIAL").AsString() + q + " e UF " + q +
                    row.Field("UF").AsString() + q + ".";
        else
            text += " cadastado.";
        // The duplicate is refused with a warning and the focus goes to the history edit of the
        // benefit window.
        Refuse(text, warning, &W::DBEdit2);
    }
}

}  // namespace icms
