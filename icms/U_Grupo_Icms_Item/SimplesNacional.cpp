// The Simples Nacional exception and the final-consumer exception of a rule:
// their CSTs, the switching of their rate and substitution fields, and the
// Simples Nacional presumed-credit rate computed on the server.
#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/rtl/FormatSettings.h"

namespace icms {

using namespace item;

namespace {

// Both CST lookups use this statement; result column 2 is the code.
const char* const kCstLookup =
    "select descricao \"Descrição\", codigo_situacao_tributaria \"Situação Tributária\""
    " from kelvo_fis.situacao_tributaria";

void Editable(std::initializer_list<ui::TControl*> controls, bool editable) {
    for (ui::TControl* control : controls) host::HabilitaCampo(control, editable);
}

}  // namespace

// The substitution flag is fetched before the branch even though only the enabled path uses it.
// Disabling locks every Simples control and returns before deferral is touched. Enabling applies
// substitution only when the exception flag is 1 and a CST is set, and then always updates
// deferral.
void TF_Grupo_Icms_Item::HabilitaSimplesNacional(bool habilitar) {
    Editable({edtCSTSimplesNacional, edtAliquotaSimplesNacional, edtReducaoSimplesNacional, memObsSimplesNacional,
              edtRetencaoSimplesNacional, edtPresumidoSimplesNacional},
             habilitar);
    btnCSTSimplesNacional->SetEnabled(habilitar);
    const std::string cst = TrimmedText(Campo("CST_SIMPLES_NACIONAL"));
    rtl::Variant substituicao;
    host::BuscaValor("KELVO_FIS.SITUACAO_TRIBUTARIA", "SUBSTITUICAO_TRIBUTARIA", "codigo_situacao_tributaria", "",
                     Campo("CST_SIMPLES_NACIONAL").Value(), substituicao);
    if (!habilitar) {
        dbIcmsDiferidoSN->SetEnabled(false);
        pSubstituicaoTributaria->SetEnabled(false);
        Editable({edtMargemSimples, edtReducaoSimples, edtAnulacaoSimples, edtInternoSimples}, false);
        cxICMSRetidoSimples->SetEnabled(false);
        return;
    }
    if (NumberOf(Campo("POSSUI_EXCEC_SIMPLES_NACIONAL")) == 1 && !Campo("CST_SIMPLES_NACIONAL").IsNull())
        AplicaSubstituicaoSimples(substituicao, cst);
    HabilitaDiferimentoDoCst(cst, dbIcmsDiferidoSN);
}

void TF_Grupo_Icms_Item::AplicaSubstituicaoSimples(const rtl::Variant& substituicao, const std::string& cst) {
    // Only a substitution value of exactly 1 counts; Null reads as no substitution.
    const bool flag = !substituicao.IsNull() && NumberOf(substituicao) == 1;
    // CST "060" opens the substitution panel even without the flag. For example, "060" with flag 0
    // enables the panel and the retained checkbox but locks the four rate edits.
    pSubstituicaoTributaria->SetEnabled(flag || cst == "060");
    Editable({edtMargemSimples, edtReducaoSimples, edtAnulacaoSimples, edtInternoSimples}, flag);
    cxICMSRetidoSimples->SetEnabled(cst == "060");
}

void TF_Grupo_Icms_Item::ckbPossuiExcecaoSimplesNacionalClick(rtl::TComponent*) {
    // The click only acts while the Simples Nacional tab is showing.
    if (PageControl1->ActivePage() != tabSimplesNacional) return;
    HabilitaSimplesNacional(ckbPossuiExcecaoSimplesNacional->Checked());
    // After enabling, the exit handler is rerun to refresh the description and the substitution
    // controls, but only when the CST edit can take focus.
    if (ckbPossuiExcecaoSimplesNacional->Checked() && edtCSTSimplesNacional->CanFocus())
        edtCSTSimplesNacionalExit(edtCSTSimplesNacional);
}

void TF_Grupo_Icms_Item::btnCSTSimplesNacionalClick(rtl::TComponent*) {
    // This guard is needed because the F3 handler calls Click without checking whether the button
    // is enabled.
    if (!btnCSTSimplesNacional->Enabled()) return;
    const rtl::Variant cst = PesquisaGlobal(kCstLookup, 2);
    if (cst.IsNull()) return;
    ItemParaEdicao();
    Campo("CST_SIMPLES_NACIONAL").SetAsString(cst.AsString());
    edtCSTSimplesNacionalExit(edtCSTSimplesNacional);
}

void TF_Grupo_Icms_Item::edtCSTSimplesNacionalKeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3) btnCSTSimplesNacional->Click();
}

void TF_Grupo_Icms_Item::edtCSTSimplesNacionalExit(rtl::TComponent*) {
    const std::string cst = TrimmedText(Campo("CST_SIMPLES_NACIONAL"));
    if (!cst.empty()) {
        if (ItemEditando()) Campo("DESCRICAO_CST_SIMPLES_NACIONAL").SetValue(SituacaoTributaria(cst, "descricao"));
    } else if (ItemEditando() && !Campo("CST_SIMPLES_NACIONAL").IsNull()) {
        Campo("CST_SIMPLES_NACIONAL").Clear();
    }
    // This test uses the raw edit text, whereas cst was trimmed from the field.
    if (!edtCSTSimplesNacional->Text().empty()) {
        if (!SituacaoTributariaExiste(cst)) {
            // If the edit cannot take focus, the handler returns silently without refusing.
            // Otherwise Recusa aborts, so the lines below it run only for a known CST.
            if (!edtCSTSimplesNacional->CanFocus()) return;
            edtCSTSimplesNacional->SetFocus();
            Recusa("Situação Tributária do ICMS informada não encontrada!", ui::mtError);
        }
        // An empty reduction is stored as 0, and only while editing.
        if (edtReducaoSimplesNacional->Text().empty() && ItemEditando()) Campo("REDUCAO_SIMPLES_NACIONAL").SetAsFloat(0);
        AplicaSubstituicaoSimples(SituacaoTributaria(cst, "SUBSTITUICAO_TRIBUTARIA"), cst);
        HabilitaDiferimentoDoCst(cst, dbIcmsDiferidoSN);
        return;
    }
    // With no CST but the exception on, the CST and reduction edits are reopened, the description
    // is blanked, and deferral is switched off and zeroed.
    if (NumberOf(Campo("POSSUI_EXCEC_SIMPLES_NACIONAL")) == 1) {
        for (ui::TControl* edit : std::initializer_list<ui::TControl*>{edtCSTSimplesNacional, edtReducaoSimplesNacional}) {
            edit->SetEnabled(true);
            edit->SetColor(kWindowColour);
        }
        if (ItemEditando()) Campo("DESCRICAO_CST_SIMPLES_NACIONAL").SetAsString("");
        dbIcmsDiferidoSN->SetEnabled(false);
        if (ItemEditando()) Campo("ICMS_DIFERIDO_SIMPLES_NACIONAL").SetAsFloat(0);
    }
}

void TF_Grupo_Icms_Item::edtRetencaoSimplesNacionalExit(rtl::TComponent*) {
    // The rate is computed only while editing and when ALIQUOTA is above 0. It also requires that
    // ALIQUOTA_CREDITO_PRESUMIDO is Null or the Simples retention is not positive.
    if (ItemEditando() &&
        (Campo("ALIQUOTA_CREDITO_PRESUMIDO").IsNull() || NumberOf(Campo("RETENCAO_SIMPLES_NACIONAL")) <= 0) &&
        NumberOf(Campo("ALIQUOTA")) > 0) {
        double presumido = 0;
        if (CalculaPresumido(NumberOf(Campo("ALIQUOTA")), Campo("REDUCAO").Value(), Campo("RETENCAO_SIMPLES_NACIONAL").Value(),
                             presumido))
            Campo("PRESUMIDO_SIMPLES_NACIONAL").SetAsFloat(presumido);
    }
    // A negative result is clamped to 0; Null is kept.
    if (!Campo("PRESUMIDO_SIMPLES_NACIONAL").IsNull() && NumberOf(Campo("PRESUMIDO_SIMPLES_NACIONAL")) < 0)
        Campo("PRESUMIDO_SIMPLES_NACIONAL").SetAsFloat(0);
}

// The server query computes the rate. It returns false when there is no row or the result is Null,
// and in that case presumido is left unchanged.
bool TF_Grupo_Icms_Item::CalculaPresumido(double aliquota, const rtl::Variant& reducao, const rtl::Variant& retencao,
                                          double& presumido) {
    Q_CalculaPresumido->Close();
    Q_CalculaPresumido->ParamByName("aliquota_icms").SetAsFloat(aliquota);
    auto bind = [this](const char* name, const rtl::Variant& value) {
        db::TParam& param = Q_CalculaPresumido->ParamByName(name);
        // The type is set before Clear, so a Null reduction or retention still binds as a typed
        // float parameter.
        param.SetDataType(db::TFieldType::Float);
        if (value.IsNull()) param.Clear();
        else param.SetAsFloat(NumberOf(value));
    };
    bind("aliquota_reducao", reducao);
    bind("aliquota_retencao", retencao);
    Q_CalculaPresumido->Open();
    if (Q_CalculaPresumido->IsEmpty()) return false;
    db::TField* result = Q_CalculaPresumido->FieldByName("aliquota_presumido");
    if (result->IsNull()) return false;
    presumido = result->AsFloat();
    return true;
}

// ---- final consumer

void TF_Grupo_Icms_Item::ConsumidorFinalMostrado() {
    ui::TControl* edits[] = {edtMargemC, edtReducaoC, edtAnulacaoC, edtICMSInternoC};
    // With no CST, the substitution controls are only greyed and disabled, and no values are
    // zeroed.
    if (Campo("CST_CONSUMIDOR_FINAL").IsNull()) {
        pSubstituicaoTributariaC->SetEnabled(false);
        for (ui::TControl* edit : edits) edit->SetColor(kButtonFace);
        cxICMSRetidoC->SetEnabled(false);
        return;
    }
    const std::string cst = TrimmedText(Campo("CST_CONSUMIDOR_FINAL"));
    Q_SituacaoTributaria->Close();
    // The query's BeforeOpen handler binds the trimmed CST; a CST not found counts as substitution
    // 0.
    Q_SituacaoTributaria->Open();
    const double substituicao =
        Q_SituacaoTributaria->IsEmpty() ? 0 : NumberOf(Q_SituacaoTributaria->FieldByName("SUBSTITUICAO_TRIBUTARIA")->Value());
    pSubstituicaoTributariaC->SetEnabled(substituicao == 1 || cst == "060");
    // Without substitution, the four edits are locked and greyed and their stored rates reset to
    // 0, so no leftover margin or reduction stays on the rule.
    if (substituicao != 1) {
        for (ui::TControl* edit : edits) {
            host::HabilitaCampo(edit, false);
            edit->SetColor(kButtonFace);
        }
        ItemParaEdicao();
        for (const char* field : {"MARGEM_LUCRO_SSC", "REDUCAO_SUBSTITUICAO_SSC", "ANULACAO_PROPORCIONAL_SSC", "ICMS_INTERNO_SSC"})
            Campo(field).SetAsFloat(0);
    } else {
        for (ui::TControl* edit : edits) {
            host::HabilitaCampo(edit, true);
            edit->SetColor(kWindowColour);
        }
    }
    cxICMSRetidoC->SetEnabled(cst == "060");
    // Any CST other than "060" also resets the retained-ST calculation flag to 0.
    if (cst != "060") {
        ItemParaEdicao();
        Campo("CALCULA_ICMSST_RETIDO_SSC").SetAsFloat(0);
    }
}

// The code is bound as the text it is stored as: a number would not match
// "060" on the engine, which compares a text column with a number as texts.
void TF_Grupo_Icms_Item::Q_SituacaoTributariaBeforeOpen(db::TDataSet*) {
    Q_SituacaoTributaria->ParamByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(TrimmedText(Campo("CST_CONSUMIDOR_FINAL")));
}

void TF_Grupo_Icms_Item::btn_CST_CONSUMIDOR_FINALClick(rtl::TComponent*) {
    if (!btn_CST_CONSUMIDOR_FINAL->Enabled()) return;
    const rtl::Variant cst = PesquisaGlobal(kCstLookup, 2);
    if (cst.IsNull()) return;
    ItemParaEdicao();
    Campo("CST_CONSUMIDOR_FINAL").SetAsString(cst.AsString());
    edt_CST_CONSUMIDOR_FINALExit(edt_CST_CONSUMIDOR_FINAL);
}

void TF_Grupo_Icms_Item::edt_CST_CONSUMIDOR_FINALKeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3) btn_CST_CONSUMIDOR_FINAL->Click();
}

void TF_Grupo_Icms_Item::edt_CST_CONSUMIDOR_FINALExit(rtl::TComponent*) {
    const std::string cst = TrimmedText(Campo("CST_CONSUMIDOR_FINAL"));
    ui::TControl* edits[] = {edtMargemC, edtReducaoC, edtAnulacaoC, edtICMSInternoC};
    // Unlike the Simples handler, this one calls ItemParaEdicao unconditionally and writes the
    // description without checking ItemEditando.
    ItemParaEdicao();
    if (!cst.empty()) Campo("DESCRICAO_CST_CONSUMIDOR_FINAL").SetValue(SituacaoTributaria(cst, "descricao"));
    else if (!Campo("CST_CONSUMIDOR_FINAL").IsNull()) Campo("CST_CONSUMIDOR_FINAL").Clear();
    if (!edt_CST_CONSUMIDOR_FINAL->Text().empty()) {
        if (!SituacaoTributariaExiste(cst)) {
            if (!edt_CST_CONSUMIDOR_FINAL->CanFocus()) return;
            edt_CST_CONSUMIDOR_FINAL->SetFocus();
            Recusa("Situação Tributária do ICMS informada não encontrada!", ui::mtError);
        }
        // An empty reduction is stored as 0 once the CST is known.
        if (edtReducaoConsumidorFinal->Text().empty()) Campo("REDUCAO_CONSUMIDOR_FINAL").SetAsFloat(0);
        const rtl::Variant substituicao = SituacaoTributaria(cst, "SUBSTITUICAO_TRIBUTARIA");
        const bool flag = !substituicao.IsNull() && NumberOf(substituicao) == 1;
        pSubstituicaoTributariaC->SetEnabled(flag || cst == "060");
        for (ui::TControl* edit : edits) {
            host::HabilitaCampo(edit, flag);
            edit->SetColor(flag ? kWindowColour : kButtonFace);
        }
        cxICMSRetidoC->SetEnabled(cst == "060");
        HabilitaDiferimentoDoCst(cst, dbIcmsDiferidoCF);
        return;
    }
    // With the edit empty, the description is blanked and every substitution control is switched
    // off; deferral is not touched on this path.
    Campo("DESCRICAO_CST_CONSUMIDOR_FINAL").SetAsString("");
    pSubstituicaoTributariaC->SetEnabled(false);
    for (ui::TControl* edit : edits) {
        host::HabilitaCampo(edit, false);
        edit->SetColor(kButtonFace);
    }
    cxICMSRetidoC->SetEnabled(false);
}

}  // namespace icms
