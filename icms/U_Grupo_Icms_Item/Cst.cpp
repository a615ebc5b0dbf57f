// The tax situation (CST) of a rule and what it decides: the rate and
// reduction edits, the substitution parameters, the monophasic-fuel (ad rem)
// presentation, the deferral, the exempt-ICMS discount, the anticipated
// substitution's document and the PIS/COFINS base exceptions.
#include <memory>

#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace icms {

using namespace item;

namespace {

// Enabled controls get the given colour, the window colour by default, and disabled ones get the
// button face colour.
void Switch(ui::TControl* control, bool enabled, ui::TColor enabledColour = kWindowColour) {
    control->SetEnabled(enabled);
    control->SetColor(enabled ? enabledColour : kButtonFace);
}

// Colours an edit by its state: the window colour when enabled.
void ColourByState(ui::TControl* control) { control->SetColor(control->Enabled() ? kWindowColour : kButtonFace); }

}  // namespace

void TF_Grupo_Icms_Item::b_tributariaClick(rtl::TComponent*) {
    // A Null result leaves the row untouched. Otherwise the CST is stored, and the exit handler
    // lays out the window for it.
    const rtl::Variant cst = PesquisaGlobal(
        "select descricao \"Descrição\", codigo_situacao_tributaria \"Situação Tributária\""
        " from kelvo_fis.situacao_tributaria",
        2);
    if (cst.IsNull()) return;
    ItemParaEdicao();
    Campo("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(cst.AsString());
    DBEdit3Exit(DBEdit3);
}

void TF_Grupo_Icms_Item::DBEdit3KeyDown(rtl::TComponent*, ui::TKey& key, ui::TShiftState) {
    if (key == ui::VK_F3) b_tributaria->Click();
}

void TF_Grupo_Icms_Item::DBEdit3Exit(rtl::TComponent*) {
    // The look-ups use the trimmed field, but the empty test below reads the edit's raw text.
    const std::string cst = TrimmedText(Campo("CODIGO_SITUACAO_TRIBUTARIA"));
    ItemParaEdicao();
    Campo("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(SituacaoTributaria(cst, "descricao"));
    // substituicao stays 0 for an empty CST, so controleSubstituicaoTributaria disables the
    // substitution group unless the CST is 060.
    int substituicao = 0;
    if (!DBEdit3->Text().empty()) {
        if (!SituacaoTributariaExiste(cst)) {
            Foca(DBEdit3);
            Recusa("Situação Tributária do ICMS informada não encontrada!", ui::mtError);
        }
        // The reduction edit starts disabled here, and validaReducao re-enables it unless the
        // reduction type is 0. Empty rate edits are set to 0 so the fields are not left Null.
        Switch(DBEdit6, false);
        if (DBEdit6->Text().empty()) Campo("REDUCAO").SetAsFloat(0);
        if (edtReducaoConsumidorFinal->Text().empty()) Campo("REDUCAO_CONSUMIDOR_FINAL").SetAsFloat(0);
        // This runs after the description was set, so it refuses only when the look-up gave a Null
        // description.
        verificarRed();
        // A Null flag stops the exit with the variant conversion error.
        substituicao = static_cast<int>(SituacaoTributaria(cst, "Substituicao_Tributaria").AsInteger());
        const rtl::Variant tipoTributacao = SituacaoTributaria(cst, "codigo_tipo_tributacao");
        if (!tipoTributacao.IsNull()) Campo("CODIGO_TIPO_TRIBUTACAO").SetValue(tipoTributacao);
        // validaReducao reads the taxation type that was just copied, so it must come after that
        // copy.
        validaReducao();
        HabilitaDiferimentoDoCst(cst, dbIcmsDiferidoGeral);
    } else {
        // With an empty CST, the deferral is switched off and zeroed, and the rate and reduction
        // edits are enabled again. The discount checkbox is also unchecked, its flag zeroed and
        // the box disabled.
        dbIcmsDiferidoGeral->SetEnabled(false);
        Campo("ICMS_DIFERIDO").SetAsFloat(0);
        Switch(DBEdit5, true);
        Switch(DBEdit6, true);
        dbcheckDescontaIcmsIsento->SetChecked(false);
        if (!Campo("DESCONTA_ICMS_ISENTO").IsNull()) Campo("DESCONTA_ICMS_ISENTO").SetAsFloat(0);
        Switch(dbcheckDescontaIcmsIsento, false);
        Campo("DESCRICAO_SITUACAO_TRIBUTARIA").SetAsString("");
    }
    controleSubstituicaoTributaria(substituicao, cst);
    AjustaRotulosAliquota(cst);
}

// Refuses when the description is Null. It is called both on leaving the CST edit and before a
// post.
void TF_Grupo_Icms_Item::verificarRed() {
    if (!Campo("DESCRICAO_SITUACAO_TRIBUTARIA").IsNull()) return;
    Foca(DBEdit3);
    Recusa("É necessário informar a Situação Tributária do ICMS", ui::mtError);
}

void TF_Grupo_Icms_Item::validaReducao() {
    const std::string cst = TrimmedText(Campo("CODIGO_SITUACAO_TRIBUTARIA"));
    // Taxation type 2 forces the rate to 0, disables the rate edit and enables the discount box,
    // while the reduction edit stays as DBEdit3Exit left it. For any other type, a reduction type
    // of exactly 0 zeroes the reduction. A Null or other reduction type enables the reduction edit
    // in white.
    if (NumberOf(Campo("CODIGO_TIPO_TRIBUTACAO")) == 2) {
        ItemParaEdicao();
        Campo("ALIQUOTA").SetAsFloat(0);
        Switch(DBEdit5, false);
        dbcheckDescontaIcmsIsento->SetEnabled(true);
        dbcheckDescontaIcmsIsento->SetColor(kButtonFace);
    } else {
        Switch(DBEdit5, true);
        const rtl::Variant tipoReducao = SituacaoTributaria(cst, "codigo_tipo_reducao");
        if (!tipoReducao.IsNull() && NumberOf(tipoReducao) == 0) {
            ItemParaEdicao();
            Campo("REDUCAO").SetAsFloat(0);
        } else {
            DBEdit6->SetEnabled(true);
            DBEdit6->SetColor(ui::clWhite);
        }
        const double tipo = NumberOf(tipoReducao);
        // The discount box is enabled only for reduction types 2 and 3. Any other type unchecks
        // and disables it, and zeroes the flag while the row is being edited.
        if (!tipoReducao.IsNull() && (tipo == 2 || tipo == 3)) {
            dbcheckDescontaIcmsIsento->SetEnabled(true);
            dbcheckDescontaIcmsIsento->SetColor(kButtonFace);
        } else {
            dbcheckDescontaIcmsIsento->SetChecked(false);
            if (ItemEditando() && NumberOf(Campo("DESCONTA_ICMS_ISENTO")) != 0) Campo("DESCONTA_ICMS_ISENTO").SetAsFloat(0);
            dbcheckDescontaIcmsIsento->SetEnabled(false);
            dbcheckDescontaIcmsIsento->SetColor(kButtonFace);
        }
    }
    // Last of all, the discount rate edit is brought into step with the box's final state.
    dbcheckDescontaIcmsIsentoClick(dbcheckDescontaIcmsIsento);
}

void TF_Grupo_Icms_Item::dbcheckDescontaIcmsIsentoClick(rtl::TComponent*) {
    Switch(DBEdit22, dbcheckDescontaIcmsIsento->Enabled() && dbcheckDescontaIcmsIsento->Checked());
}

void TF_Grupo_Icms_Item::controleSubstituicaoTributaria(int tipo_tributacao, const std::string& cst) {
    // The group is enabled for a substitution flag of 1 or for CST 060. Its four edits take their
    // colour from that state, and the retained-ICMS calculation is offered only for 060.
    GroupBox1->SetEnabled(tipo_tributacao == 1 || cst == "060");
    for (ui::TControl* edit : std::initializer_list<ui::TControl*>{DBEdit7, DBEdit8, DBEdit9, DBEdit10})
        edit->SetColor(GroupBox1->Enabled() ? kWindowColour : kButtonFace);
    cxCalculaICMSRetido->SetEnabled(cst == "060");
}

void TF_Grupo_Icms_Item::AjustaRotulosAliquota(const std::string& cstText) {
    // First restores the plain-rate layout. The seven monophasic controls copy Lbl_MotivoReducao's
    // visibility, which was just set to false. The ad rem layout is then applied only for a
    // monophasic CST.
    const std::string cst = rtl::Trim(cstText);
    Label5->SetCaption("Alíquota");
    Label6->SetCaption("Redução");
    Label8->SetCaption("%");
    Label8->SetLeft(311);
    // Both edits are enabled here for every CST, and the monophasic branch below narrows them
    // again.
    DBEdit5->SetEnabled(true);
    DBEdit6->SetEnabled(true);
    ColourByState(DBEdit5);
    ColourByState(DBEdit6);
    SpB_TributacaoMonofasica->SetVisible(false);
    Lbl_MotivoReducao->SetVisible(false);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{Lbl_AliquotaIcmsRetido, RdG_MotivoReducao, Edt_AliquotaIcmsRetido,
                                                                Label53, Lbl_AliquotaDestino, Label50, Edt_AliquotaDestino})
        c->SetVisible(Lbl_MotivoReducao->Visible());
    HabilitaDiferimentoDoCst(TrimmedText(Campo("CODIGO_SITUACAO_TRIBUTARIA")), dbIcmsDiferidoGeral);
    // A CST that is not monophasic stops here with the plain layout.
    if (!host::CSTMonofasico(cst)) return;
    Label5->SetCaption("Valor ad rem ICMS");
    Label6->SetCaption("Redução ad rem ICMS");
    Label8->SetCaption("Por Litro");
    Label8->SetLeft(328);
    SpB_TributacaoMonofasica->SetVisible(true);
    Lbl_MotivoReducao->SetVisible(true);
    Switch(DBEdit5, false);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{Lbl_AliquotaIcmsRetido, RdG_MotivoReducao, Edt_AliquotaIcmsRetido, Label53})
        c->SetVisible(true);
    // The reduction reason is enabled only for a reduction above 0. DBEdit6Exit keeps it in step
    // when the reduction is edited.
    RdG_MotivoReducao->SetEnabled(NumberOf(Campo("REDUCAO")) > 0);
    // Per CST: 015 opens the destination percentage and the reduction, 053 the deferral, and 061
    // the retained rate.
    Edt_AliquotaDestino->SetEnabled(cst == "015");
    dbIcmsDiferidoGeral->SetEnabled(cst == "053");
    Edt_AliquotaIcmsRetido->SetEnabled(cst == "061");
    DBEdit6->SetEnabled(cst == "015");
    ColourByState(DBEdit6);
    // CST 061 hides the ad rem search, moves the unit label back to its plain position and zeroes
    // the rate.
    if (cst == "061") {
        SpB_TributacaoMonofasica->SetVisible(false);
        Label8->SetLeft(311);
        ItemParaEdicao();
        Campo("ALIQUOTA").SetAsFloat(0);
    }
    ColourByState(Edt_AliquotaIcmsRetido);
    ColourByState(dbIcmsDiferidoGeral);
    ColourByState(Edt_AliquotaDestino);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{Lbl_AliquotaDestino, Label50, Edt_AliquotaDestino})
        c->SetVisible(true);
    // CST 015 with a zero destination percentage gets 0.3333, the same default the posting check
    // uses.
    if (cst == "015" && NumberOf(Campo("ALIQUOTA_DESTINO")) == 0) {
        ItemParaEdicao();
        Campo("ALIQUOTA_DESTINO").SetAsFloat(0.3333);
    }
}

void TF_Grupo_Icms_Item::DBEdit6Exit(rtl::TComponent*) { RdG_MotivoReducao->SetEnabled(NumberOf(Campo("REDUCAO")) > 0); }

void TF_Grupo_Icms_Item::SpB_TributacaoMonofasicaClick(rtl::TComponent*) {
    // Lists each distinct per-litre ad rem value valid today, where a Null start or end date
    // counts as today. The chosen value goes into ALIQUOTA.
    const rtl::Variant adRem = PesquisaGlobal(
        "select c.adrem_icms \"Valor ad rem ICMS por litro\"\n"
        "  from kelvo_fis.combustiveis_trib_monofasic c\n"
        " where trunc(sysdate) between trunc(nvl(c.inicio_vigencia, sysdate)) and trunc(nvl(c.fim_vigencia, sysdate))\n"
        "   and c.unidade_tributavel = 'L' \n"
        " group by c.adrem_icms",
        1);
    if (adRem.IsNull()) return;
    ItemParaEdicao();
    Campo("ALIQUOTA").SetValue(adRem);
}

// ---- anticipated substitution

void TF_Grupo_Icms_Item::HabilitaCodigoDAE() {
    // Index 0 disables the DAE edit and, while editing, clears a stored code. Any other index
    // enables it. On posting, the code is required or cleared by TIPO_DOCUMENTO_ICMSST_ANTEC being
    // "D".
    if (cxDBRG_TipoDocumentoIcmsstAntec->ItemIndex() == 0) {
        Switch(DBEdit_CODIGO_DAE, false);
        if (ItemEditando() && !Campo("CODIGO_DAE").IsNull()) Campo("CODIGO_DAE").Clear();
    } else {
        Switch(DBEdit_CODIGO_DAE, true);
    }
}

void TF_Grupo_Icms_Item::cxDBRG_TipoDocumentoIcmsstAntecClick(rtl::TComponent*) { HabilitaCodigoDAE(); }

void TF_Grupo_Icms_Item::DBEdit20Exit(rtl::TComponent*) {
    // Only while editing: a Null or non-positive operation rate takes ALIQUOTA when that rate is
    // above 0. For example, with ALIQUOTA 17 and ICMS_OPERACAO Null, the operation rate becomes
    // 17. A positive operation rate is never overwritten.
    if (!ItemEditando()) return;
    db::TField& operacao = Campo("ICMS_OPERACAO");
    if ((operacao.IsNull() || NumberOf(operacao) <= 0) && NumberOf(Campo("ALIQUOTA")) > 0)
        operacao.SetValue(Campo("ALIQUOTA").Value());
}

// ---- PIS/COFINS base exceptions

void TF_Grupo_Icms_Item::DBCB_POSSUI_EXCECAO_BASE_PIS_COFINSClick(rtl::TComponent*) {
    ui::TControl* boxes[] = {DBCB_DEDUZ_ICMS_BASE_PIS, DBCB_DEDUZ_ICMS_BASE_COFINS, DBCB_DEDUZ_FECP_BASE_PIS,
                             DBCB_DEDUZ_FECP_BASE_COFINS};
    // When the exception box is enabled and checked, the four deduction boxes are enabled and
    // filled with the company defaults. Otherwise the fields are zeroed while editing, whether
    // they were Null or non-zero, and the boxes are disabled.
    if (DBCB_POSSUI_EXCECAO_BASE_PIS_COFINS->Enabled() && DBCB_POSSUI_EXCECAO_BASE_PIS_COFINS->Checked()) {
        for (ui::TControl* box : boxes) box->SetEnabled(true);
        pr_HabilitaExcecaoBaseCalculoPisCofins();
        return;
    }
    if (ItemEditando()) {
        for (const char* field : {"DEDUZ_ICMS_BASE_PIS", "DEDUZ_ICMS_BASE_COFINS", "DEDUZ_FECP_BASE_PIS", "DEDUZ_FECP_BASE_COFINS"})
            if (NumberOf(Campo(field)) != 0 || Campo(field).IsNull()) Campo(field).SetAsFloat(0);
    }
    for (ui::TControl* box : boxes) box->SetEnabled(false);
}

void TF_Grupo_Icms_Item::pr_HabilitaExcecaoBaseCalculoPisCofins() {
    // Runs only while editing. nvl turns a Null company flag into 0, and a missing company row
    // leaves the four fields as they were.
    if (!ItemEditando()) return;
    auto query = std::make_unique<db::TQuery>();
    query->SetDatabaseName("Data_Base");
    query->SQL().Add("select nvl(deduz_icms_pis,0) deduz_icms_pis, nvl(deduz_icms_cofins,0) deduz_icms_cofins,");
    query->SQL().Add("       nvl(deduz_fecp_base_cofins,0) deduz_fecp_base_cofins, nvl(deduz_fecp_base_pis,0) deduz_fecp_base_pis");
    query->SQL().Add("  from kelvo_fis.empresa");
    query->SQL().Add(" where codigo_empresa = :codigo_empresa");
    query->ParamByName("codigo_empresa").SetAsFloat(NumberOf(host::EmpresaAtual()));
    query->Open();
    if (query->IsEmpty()) return;
    const std::pair<const char*, const char*> copies[] = {{"deduz_icms_pis", "DEDUZ_ICMS_BASE_PIS"},
                                                          {"deduz_fecp_base_pis", "DEDUZ_FECP_BASE_PIS"},
                                                          {"deduz_icms_cofins", "DEDUZ_ICMS_BASE_COFINS"},
                                                          {"deduz_fecp_base_cofins", "DEDUZ_FECP_BASE_COFINS"}};
    // Each company column is copied as an integer into the rule field paired with it above.
    for (const auto& [from, to] : copies) Campo(to).SetAsInteger(IntegerOf(query->FieldByName(from)->Value()));
}

}  // namespace icms
