// The checks before a rule row is posted, in their fixed order. The first
// one that fails shows its message, focuses its control when that control
// can take the focus, and aborts the post silently, so the user stays in the
// item window with the row still being edited. A few fields are adjusted on
// the way (the species key, a leftover exempt-ICMS discount, DAE code,
// destination, a monophasic destination percentage) and keep their values
// also when a later check fails.
#include <cmath>
#include <memory>

#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms_Item.h"
#include "icms/U_Grupo_Icms_Item/Util.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace icms {

using namespace item;

namespace {

// A Null field in the DIFAL comparisons counts as lower than any number.
bool Above(const db::TField& field, double limit) { return !field.IsNull() && NumberOf(field) > limit; }
// Below is also false for a Null field, so a Null reduction or fund rate passes the DIFAL range
// checks.
bool Below(const db::TField& field, double limit) { return !field.IsNull() && NumberOf(field) < limit; }
// Outside has no Null test of its own and works on whatever NumberOf gives. Both limits pass: 0
// and 100 are inside, while 100.5 is outside.
bool Outside(const db::TField& field, double low, double high) {
    const double value = NumberOf(field);
    return value < low || value > high;
}
// Empty text and a value of zero both count as missing.
bool EmptyOrZero(const db::TField& field) { return IsEmptyText(field) || NumberOf(field) == 0; }

// An effective rate: the rate less its reduction.
double Efetiva(const db::TField& rate, const db::TField& reduction) {
    const double aliquota = NumberOf(rate);
    // The reduction is a percentage of the rate, not points off it. For example, rate 18 with
    // reduction 50 gives 18 - 50/100*18 = 9.
    return aliquota - NumberOf(reduction) / 100 * aliquota;
}

}  // namespace

// Each check can abort the post, so this order decides which message the user sees first and which
// field adjustments have already been made. The credit-presumed account is checked only when both
// company flags equal 1, and the anticipated substitution only when its flag equals 1.
// verificarRed refuses when the tax situation's description is Null.
void TF_Grupo_Icms_Item::VerificaRegraAntesDeGravar(db::TDataSet* DataSet) {
    db::TDataSet& row = *DataSet;
    VerificaCategoriaPedido(row);
    verificarRed();
    AtualizaEspecieRetencao(row);
    VerificaDescontoIcmsIsento(row);
    if (plano_contas_unificado() == 1 && utiliza_credito_presumido() == 1) VerificaContaCreditoPresumido(row);
    if (utiliza_ICMS_ST_antecipado() == 1) VerificaSubstituicaoAntecipada(row);
    VerificaTituloRetencao(row);
    VerificaDifal(row);
    VerificaExcecaoSimplesNacional(row);
    VerificaCodigoDae(row);
    AparaDestino(row);
    VerificaCombustiveisMonofasicos(row);
    VerificaSubstituicaoTributaria(row);
}

// Shows the message with an OK button only and focuses the given control; most checks pass nullptr
// here. The abort means no code after a failing call runs, so callers need no else branch after a
// check.
void TF_Grupo_Icms_Item::FalhaNaRegra(const std::string& message, ui::TMsgDlgType type, ui::TWinControl* focus) {
    ui::MessageDlg(message, type, {ui::mbOK});
    Foca(focus);
    rtl::Abort();
}

// When new or changed, the order category must be active.
void TF_Grupo_Icms_Item::VerificaCategoriaPedido(db::TDataSet& row) {
    db::TField& categoria = *row.FieldByName("Sequencial_Categoria_Pedido");
    // A new row is always checked. An edited row is checked only when the category differs from
    // its old value, so an unchanged category that has since become inactive still posts.
    if (row.State() == db::TDataSetState::Insert || !(categoria.Value() == categoria.OldValue())) {
        if (!host::CategoriaPedidoAtiva(NumberOf(categoria))) {
            Foca(DBEdit1);
            rtl::Abort();
        }
    }
}

void TF_Grupo_Icms_Item::AtualizaEspecieRetencao(db::TDataSet& row) {
    db::TField& codigo = *row.FieldByName("Codigo_especie");
    // A Null species code leaves ESPECIE_RETENCAO as it is. A code that matches no species clears
    // it, and a matching one stores that species' sequential key.
    if (codigo.IsNull()) return;
    rtl::Variant especie;
    host::BuscaValor("KELVO_FIN.ESPECIE_TITULO", "sequencial_especie_titulo", "Codigo_especie", "", codigo.Value(),
                     especie);
    if (especie.IsNull()) row.FieldByName("ESPECIE_RETENCAO")->Clear();
    else row.FieldByName("ESPECIE_RETENCAO")->SetAsFloat(NumberOf(especie));
}

// A discount needs its rate; a rate left without the discount is cleared.
void TF_Grupo_Icms_Item::VerificaDescontoIcmsIsento(db::TDataSet& row) {
    db::TField& desconto = *row.FieldByName("ALIQUOTA_DESCONTO_ICMS_ISENTO");
    // The checkbox counts only when it is both enabled and checked. A disabled box, even if
    // checked, counts as unmarked, and its leftover discount and flag are zeroed.
    const bool descontaMarcado = dbcheckDescontaIcmsIsento->Enabled() && dbcheckDescontaIcmsIsento->Checked();
    if (descontaMarcado && NumberOf(desconto) == 0)
        FalhaNaRegra("É necessário informar a Aliquota de Desconto do Icms Isento na Aba Geral! ", ui::mtError, nullptr);
    if (!descontaMarcado && NumberOf(desconto) > 0) {
        desconto.SetAsFloat(0);
        row.FieldByName("DESCONTA_ICMS_ISENTO")->SetAsFloat(0);
    }
}

void TF_Grupo_Icms_Item::VerificaSubstituicaoAntecipada(db::TDataSet& row) {
    db::TField& interno = *row.FieldByName("ICMS_INTERNO_DESTINO");
    db::TField& operacao = *row.FieldByName("ICMS_OPERACAO");
    // The order is: a missing operation rate first, then the ranges, then the title flag. This way
    // the first message names the most specific problem.
    if (NumberOf(interno) > 0 && NumberOf(operacao) == 0)
        FalhaNaRegra("Na aba Substituição Tributária Antecipada, se o campo \"ICMS Interno do Destino\" estiver "
                     "preenchido, o campo \"ICMS Sobre Operação\" também deverá conter valor ! ",
                     ui::mtError, nullptr);
    // IVA and both rates must each lie from 0 to 100 inclusive.
    if (Outside(*row.FieldByName("IVA"), 0, 100) || Outside(interno, 0, 100) || Outside(operacao, 0, 100))
        FalhaNaRegra("Os Campos ICMS Interno do Destino e ICMS Sobre Operação da aba Substituição Tributária "
                     "Antecipada , devem ser preenchidos com valor entre 1 e 100 e o campo IVA entre 0 e 100! ",
                     ui::mtError, nullptr);
    if (NumberOf(*row.FieldByName("GERAR_TITULO_PAGAR_ICMSST_ANT")) == 1 &&
        (NumberOf(interno) == 0 || NumberOf(operacao) == 0))
        FalhaNaRegra("Quando marcar o campo \"Gerar Título a Pagar\" na aba Substituição Tributária Antecipada, é "
                     "necessário informar os campos: ICMS Interno do Destino e ICMS Sobre Operação! ",
                     ui::mtError, nullptr);
}

void TF_Grupo_Icms_Item::VerificaTituloRetencao(db::TDataSet& row) {
    // The check applies only when credit presumed is in use and the title flag is exactly 1.
    if (utiliza_credito_presumido() != 1 || NumberOf(*row.FieldByName("GERAR_TITULO_PAGAR_RETENCAO")) != 1) return;
    // The rate must be non-zero, and all five fields must be non-Null. Once completo turns false
    // it stays false, so a rate of 0 fails even though it is filled.
    bool completo = NumberOf(*row.FieldByName("ALIQUOTA_RETENCAO")) != 0;
    for (const char* name : {"EMPRESA_LOCAL_RETENCAO", "CODIGO_ESPECIE", "FORNECEDOR_RETENCAO", "CONTA", "ALIQUOTA_RETENCAO"})
        completo = completo && !row.FieldByName(name)->IsNull();
    if (!completo)
        FalhaNaRegra("Quando marcar o campo \"Gerar Título a Pagar\" na aba Crédito Presumido, é necessário informar "
                     "os campos: Alíquota Retenção, Empresa Local, Espécie, Fornecedor e Conta Contábil! ",
                     ui::mtError, nullptr);
}

// The destination rate difference, once a destination rate is given.
void TF_Grupo_Icms_Item::VerificaDifal(db::TDataSet& row) {
    db::TField& internaDestino = *row.FieldByName("ALIQUOTA_INTERNA_DEST_DIFAL");
    // A Null or non-positive destination rate skips every DIFAL check. This covers the zeroed
    // rates that usaDifal leaves for destination "DE".
    if (!Above(internaDestino, 0)) return;
    db::TField& reducaoDestino = *row.FieldByName("ALIQ_INT_REDUCAO_DEST_DIFAL");
    db::TField& fundoPobreza = *row.FieldByName("ALIQUOTA_FUNDO_POBREZA_DIFAL");
    if (Above(internaDestino, 100))
        FalhaNaRegra("O valor do campo alíquota interna destino deve ser entre 0 e 100!", ui::mtInformation,
                     edtAliquotaInternaDestino);
    if (Below(reducaoDestino, 0) || Above(reducaoDestino, 100))
        FalhaNaRegra("O valor do campo alíquota interna redução destino deve ser entre 0 e 100!", ui::mtInformation,
                     edtAliquotaInternaReducaoDestino);
    if (Below(fundoPobreza, 0) || Above(fundoPobreza, 100))
        FalhaNaRegra("O valor do campo alíquota fundo pobreza deve ser entre 0 e 100!", ui::mtInformation,
                     edtAliquotaFundoPobreza);
    // Both sides are effective rates. For example, an origin of 12 with no reduction gives 12, and
    // a destination of 18 with 50 reduction gives 9. Since 12 > 9, the post fails. Equal effective
    // rates pass.
    const double origem = Efetiva(*row.FieldByName("ALIQUOTA"), *row.FieldByName("REDUCAO"));
    const double destino = Efetiva(internaDestino, reducaoDestino);
    if (origem > destino)
        FalhaNaRegra("O valor da Alíquota Interna Destino deve ser maior que o valor da Alíquota!", ui::mtInformation,
                     edtAliquotaInternaDestino);
}

// An exception to the Simples Nacional needs every field of its tab.
void TF_Grupo_Icms_Item::VerificaExcecaoSimplesNacional(db::TDataSet& row) {
    // The check runs only when the flag is exactly 1. The fields are tested in table order, and
    // the first Null one fails, so the user sees one message at a time.
    if (NumberOf(*row.FieldByName("POSSUI_EXCEC_SIMPLES_NACIONAL")) != 1) return;
    const struct {
        const char* field;
        const char* message;
        ui::TWinControl* focus;
    } required[] = {
        {"ALIQUOTA_SIMPLES_NACIONAL", "Informar o Alíquota referente a Aba Simples Nacional ! ", edtAliquotaSimplesNacional},
        {"REDUCAO_SIMPLES_NACIONAL", "Informar o Redução referente a Aba Simples Nacional ! ", edtReducaoSimplesNacional},
        {"OBSERVACAO_SIMPLES_NACIONAL", "Informar o Observação referente a Aba Simples Nacional ! ", memObsSimplesNacional},
        {"RETENCAO_SIMPLES_NACIONAL", "Informar a Retenção de Crédito Presumido referente a Aba Simples Nacional ! ",
         edtRetencaoSimplesNacional},
        {"PRESUMIDO_SIMPLES_NACIONAL", "Informar o Crédito Presumido referente a Aba Simples Nacional ! ",
         edtPresumidoSimplesNacional},
    };
    for (const auto& r : required)
        if (row.FieldByName(r.field)->IsNull()) FalhaNaRegra(r.message, ui::mtError, r.focus);
}

// The DAE code belongs to the document type "D" only: required there,
// cleared for any other.
void TF_Grupo_Icms_Item::VerificaCodigoDae(db::TDataSet& row) {
    db::TField& codigoDae = *row.FieldByName("CODIGO_DAE");
    // For type "D" this check does not go through FalhaNaRegra. It first switches to TabSheet2, so
    // the DAE edit it then focuses is on the page being shown.
    if (row.FieldByName("TIPO_DOCUMENTO_ICMSST_ANTEC")->AsString() != "D") {
        // Any other type clears a filled code. The cleared value stays even if a later check
        // aborts the post.
        if (!IsEmptyText(codigoDae)) codigoDae.Clear();
    } else if (IsEmptyText(codigoDae)) {
        ui::MessageDlg("Para o Tipo Documento DAE o Código do DAE deve ser Informado! ", ui::mtError, {ui::mbOK});
        PageControl1->SetActivePage(TabSheet2);
        Foca(DBEdit_CODIGO_DAE);
        rtl::Abort();
    }
}

void TF_Grupo_Icms_Item::AparaDestino(db::TDataSet& row) {
    db::TField& destinoRegra = *row.FieldByName("DESTINO");
    // The field is written only when trimming changes its text, so an already trimmed destination
    // is not modified.
    if (destinoRegra.AsString() != TrimmedText(destinoRegra)) destinoRegra.SetAsString(TrimmedText(destinoRegra));
}

void TF_Grupo_Icms_Item::VerificaCombustiveisMonofasicos(db::TDataSet& row) {
    const std::string cst = row.FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->AsString();
    // For CST 002, 015 and 053, ALIQUOTA is the field shown as "Valor ad rem ICMS" and must be
    // filled. For 015 an empty destination percentage gets 0.3333, the same default
    // AjustaRotulosAliquota sets on screen, and this one is kept even if a later check fails.
    if ((cst == "002" || cst == "015" || cst == "053") && EmptyOrZero(*row.FieldByName("ALIQUOTA")))
        FalhaNaRegra("Atenção! O campo \"Valor ad rem ICMS\" deve ser informado.", ui::mtError, nullptr);
    if (cst == "015" && EmptyOrZero(*row.FieldByName("ALIQUOTA_DESTINO")))
        row.FieldByName("ALIQUOTA_DESTINO")->SetAsFloat(0.3333);
    // CST 061 instead needs the retained ad rem rate.
    if (cst == "061" && EmptyOrZero(*row.FieldByName("ADREMICMSRET")))
        FalhaNaRegra("Atenção! O campo \"Alíquota ad rem ICMS Retido anteriormente\" deve ser informado.", ui::mtError,
                     nullptr);
}

void TF_Grupo_Icms_Item::VerificaSubstituicaoTributaria(db::TDataSet& row) {
    const std::string cst = row.FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->AsString();
    // Only CSTs 070, 170, 010 and 110 are checked. The rate is tested before the internal
    // destination ICMS.
    if (cst != "070" && cst != "170" && cst != "010" && cst != "110") return;
    if (EmptyOrZero(*row.FieldByName("ALIQUOTA")))
        FalhaNaRegra("Atenção! O campo \"Aliquota\" deve ser informado.", ui::mtError, nullptr);
    if (EmptyOrZero(*row.FieldByName("ICMS_INTERNO")))
        FalhaNaRegra("Atenção! O campo \"ICMS Interno do Destino\" do grupo \"Parâmetros Substituição Tributária\" da "
                     "aba \"Geral\" deve ser informado.",
                     ui::mtError, nullptr);
}

void TF_Grupo_Icms_Item::VerificaContaCreditoPresumido(db::TDataSet& row) {
    db::TField& conta = *row.FieldByName("CONTA");
    db::TField& objetoCusto = *row.FieldByName("OBJETO_CUSTO_RETENCAO");
    // The two flags below are read from Q_ContaContabil after verifica_conta_contabil has run for
    // the rule's account. A cost-centre flag of 1 with a Null cost object fails.
    verifica_conta_contabil(NumberOf(conta));
    if (NumberOf(Q_ContaContabil->FieldByName("possui_centro_custo")->Value()) == 1 && objetoCusto.IsNull())
        FalhaNaRegra("É necessário informar o Objeto de Custo na Aba Crédito Presumido! ", ui::mtError, nullptr);
    // An account with cost objects requires the rule's cost object to be active and listed for
    // that account. A Null cost object leaves the parameter unassigned, so the equality matches no
    // row and the post fails.
    if (NumberOf(Q_ContaContabil->FieldByName("possui_objeto_custo")->Value()) >= 1) {
        auto query = std::make_unique<db::TQuery>();
        query->SetDatabaseName("Data_Base");
        query->SQL().Add("SELECT /*PRG# 4049*/ O.CODIGO_OBJETO_CUSTO \"Objeto Custo\", O.DESCRICAO \"Descrição\"");
        query->SQL().Add("  FROM KELVO_GER.OBJETO_CUSTO O");
        query->SQL().Add(" WHERE O.ATIVO = 1");
        query->SQL().Add("   AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO");
        query->SQL().Add("                                   FROM KELVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO");
        query->SQL().Add("                                  WHERE CO.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil)");
        query->SQL().Add("   AND O.CODIGO_OBJETO_CUSTO = :codigo_objeto_custo");
        query->ParamByName("codigo_conta_contabil").SetAsFloat(NumberOf(Q_ContaContabil->FieldByName("codigo_conta_contabil")->Value()));
        db::TParam& objeto = query->ParamByName("codigo_objeto_custo");
        // The type is set explicitly so the parameter is typed even when no value is assigned
        // below.
        objeto.SetDataType(db::TFieldType::Float);
        if (!objetoCusto.IsNull()) objeto.SetValue(objetoCusto.Value());
        query->Open();
        if (query->IsEmpty())
            FalhaNaRegra("Objeto de Custo Crédito Presumido não permitido para esta Conta Contábil! Verificar Tabela de "
                         "Rateio! ",
                         ui::mtError, nullptr);
    }
    // The account's own cost object is left as it is: verifica_conta_contabil
    // has already cleared the rule's cost object for an account without a cost
    // centre, and nothing reads the look-up query again.
    if (!conta.IsNull()) {
        // A non-Null account must be active, visible to the financial module and without child
        // accounts. It must also belong to the current company, or to a company that lists the
        // current company as its branch.
        auto query = std::make_unique<db::TQuery>();
        query->SetDatabaseName("Data_Base");
        query->SQL().Add("SELECT /*PRG# 4049*/ CC.CONTA");
        query->SQL().Add("  FROM KELVO_FIS.CONTA_CONTABIL CC");
        query->SQL().Add(" WHERE CC.ATIVA = 1");
        query->SQL().Add("   AND CC.VISIVEL_FINANCEIRO = 1");
        query->SQL().Add("   AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA");
        query->SQL().Add("        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KELVO_FIS.FILIAL F");
        query->SQL().Add("                                  WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))");
        query->SQL().Add("   AND KELVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0");
        query->SQL().Add("   AND CC.CONTA = :CONTA");
        query->ParamByName("CONTA").SetValue(conta.Value());
        // Both uses of :CODIGO_EMPRESA in the SQL take this one binding.
        query->ParamByName("CODIGO_EMPRESA").SetAsFloat(NumberOf(host::EmpresaAtual()));
        query->Open();
        if (query->IsEmpty())
            FalhaNaRegra("Conta Contábil Crédito Presumido inválida, não pertencente á empresa ou não visível no Módulo "
                         "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ",
                         ui::mtError, nullptr);
    }
}

}  // namespace icms
