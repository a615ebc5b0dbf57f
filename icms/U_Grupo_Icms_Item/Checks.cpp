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
bool Below(const db::TField& field, double limit) { return !field.IsNull() && NumberOf(field) < limit; }
bool Outside(const db::TField& field, double low, double high) {
    const double value = NumberOf(field);
    return value < low || value > high;
}
bool EmptyOrZero(const db::TField& field) { return IsEmptyText(field) || NumberOf(field) == 0; }

// An effective rate: the rate less its reduction.
double Efetiva(const db::TField& rate, const db::TField& reduction) {
    const double aliquota = NumberOf(rate);
    return aliquota - NumberOf(reduction) / 100 * aliquota;
}

}  // namespace

void TF_Grupo_Icms_Item::VerificaRegraAntesDeGravar(db::TDataSet* DataSet) {
    db::TDataSet& row = *DataSet;
    auto campo = [&row](const char* name) -> db::TField& { return *row.FieldByName(name); };
    auto falha = [this](const std::string& message, ui::TMsgDlgType type, ui::TWinControl* focus) {
        ui::MessageDlg(message, type, {ui::mbOK});
        Foca(focus);
        rtl::Abort();
    };

    // Order category, when new or changed.
    db::TField& categoria = campo("Sequencial_Categoria_Pedido");
    if (row.State() == db::TDataSetState::Insert || !(categoria.Value() == categoria.OldValue())) {
        if (!host::CategoriaPedidoAtiva(NumberOf(categoria))) {
            Foca(DBEdit1);
            rtl::Abort();
        }
    }
    verificarRed();
    // Species key of the retention.
    if (!campo("Codigo_especie").IsNull()) {
        rtl::Variant especie;
        host::BuscaValor("KELVO_FIN.ESPECIE_TITULO", "sequencial_especie_titulo", "Codigo_especie", "",
                         campo("Codigo_especie").Value(), especie);
        if (especie.IsNull()) campo("ESPECIE_RETENCAO").Clear();
        else campo("ESPECIE_RETENCAO").SetAsFloat(NumberOf(especie));
    }
    // Exempt-ICMS discount.
    db::TField& desconto = campo("ALIQUOTA_DESCONTO_ICMS_ISENTO");
    const bool descontaMarcado = dbcheckDescontaIcmsIsento->Enabled() && dbcheckDescontaIcmsIsento->Checked();
    if (descontaMarcado && NumberOf(desconto) == 0)
        falha("É necessário informar a Aliquota de Desconto do Icms Isento na Aba Geral! ", ui::mtError, nullptr);
    if (!descontaMarcado && NumberOf(desconto) > 0) {
        desconto.SetAsFloat(0);
        campo("DESCONTA_ICMS_ISENTO").SetAsFloat(0);
    }
    // Presumed-credit account.
    if (plano_contas_unificado() == 1 && utiliza_credito_presumido() == 1) VerificaContaCreditoPresumido(row);
    // Anticipated tax substitution.
    if (utiliza_ICMS_ST_antecipado() == 1) {
        db::TField& interno = campo("ICMS_INTERNO_DESTINO");
        db::TField& operacao = campo("ICMS_OPERACAO");
        if (NumberOf(interno) > 0 && NumberOf(operacao) == 0)
            falha("Na aba Substituição Tributária Antecipada, se o campo \"ICMS Interno do Destino\" estiver preenchido, o "
                  "campo \"ICMS Sobre Operação\" também deverá conter valor ! ",
                  ui::mtError, nullptr);
        if (Outside(campo("IVA"), 0, 100) || Outside(interno, 0, 100) || Outside(operacao, 0, 100))
            falha("Os Campos ICMS Interno do Destino e ICMS Sobre Operação da aba Substituição Tributária Antecipada , "
                  "devem ser preenchidos com valor entre 1 e 100 e o campo IVA entre 0 e 100! ",
                  ui::mtError, nullptr);
        if (NumberOf(campo("GERAR_TITULO_PAGAR_ICMSST_ANT")) == 1 && (NumberOf(interno) == 0 || NumberOf(operacao) == 0))
            falha("Quando marcar o campo \"Gerar Título a Pagar\" na aba Substituição Tributária Antecipada, é necessário "
                  "informar os campos: ICMS Interno do Destino e ICMS Sobre Operação! ",
                  ui::mtError, nullptr);
    }
    // Retention title.
    if (utiliza_credito_presumido() == 1 && NumberOf(campo("GERAR_TITULO_PAGAR_RETENCAO")) == 1) {
        bool completo = NumberOf(campo("ALIQUOTA_RETENCAO")) != 0;
        for (const char* name : {"EMPRESA_LOCAL_RETENCAO", "CODIGO_ESPECIE", "FORNECEDOR_RETENCAO", "CONTA", "ALIQUOTA_RETENCAO"})
            completo = completo && !campo(name).IsNull();
        if (!completo)
            falha("Quando marcar o campo \"Gerar Título a Pagar\" na aba Crédito Presumido, é necessário informar os campos: "
                  "Alíquota Retenção, Empresa Local, Espécie, Fornecedor e Conta Contábil! ",
                  ui::mtError, nullptr);
    }
    // Destination rate difference (DIFAL).
    db::TField& internaDestino = campo("ALIQUOTA_INTERNA_DEST_DIFAL");
    if (Above(internaDestino, 0)) {
        db::TField& reducaoDestino = campo("ALIQ_INT_REDUCAO_DEST_DIFAL");
        db::TField& fundoPobreza = campo("ALIQUOTA_FUNDO_POBREZA_DIFAL");
        if (Above(internaDestino, 100))
            falha("O valor do campo alíquota interna destino deve ser entre 0 e 100!", ui::mtInformation, edtAliquotaInternaDestino);
        if (Below(reducaoDestino, 0) || Above(reducaoDestino, 100))
            falha("O valor do campo alíquota interna redução destino deve ser entre 0 e 100!", ui::mtInformation,
                  edtAliquotaInternaReducaoDestino);
        if (Below(fundoPobreza, 0) || Above(fundoPobreza, 100))
            falha("O valor do campo alíquota fundo pobreza deve ser entre 0 e 100!", ui::mtInformation, edtAliquotaFundoPobreza);
        const double origem = Efetiva(campo("ALIQUOTA"), campo("REDUCAO"));
        const double destino = Efetiva(internaDestino, reducaoDestino);
        if (origem > destino)
            falha("O valor da Alíquota Interna Destino deve ser maior que o valor da Alíquota!", ui::mtInformation,
                  edtAliquotaInternaDestino);
    }
    // Simples Nacional exception.
    if (NumberOf(campo("POSSUI_EXCEC_SIMPLES_NACIONAL")) == 1) {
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
            if (campo(r.field).IsNull()) falha(r.message, ui::mtError, r.focus);
    }
    // DAE code.
    db::TField& codigoDae = campo("CODIGO_DAE");
    if (campo("TIPO_DOCUMENTO_ICMSST_ANTEC").AsString() != "D") {
        if (!IsEmptyText(codigoDae)) codigoDae.Clear();
    } else if (IsEmptyText(codigoDae)) {
        ui::MessageDlg("Para o Tipo Documento DAE o Código do DAE deve ser Informado! ", ui::mtError, {ui::mbOK});
        PageControl1->SetActivePage(TabSheet2);
        Foca(DBEdit_CODIGO_DAE);
        rtl::Abort();
    }
    db::TField& destinoRegra = campo("DESTINO");
    if (destinoRegra.AsString() != TrimmedText(destinoRegra)) destinoRegra.SetAsString(TrimmedText(destinoRegra));
    // Monophasic fuels.
    const std::string cst = campo("CODIGO_SITUACAO_TRIBUTARIA").AsString();
    if ((cst == "002" || cst == "015" || cst == "053") && EmptyOrZero(campo("ALIQUOTA")))
        falha("Atenção! O campo \"Valor ad rem ICMS\" deve ser informado.", ui::mtError, nullptr);
    if (cst == "015" && EmptyOrZero(campo("ALIQUOTA_DESTINO"))) campo("ALIQUOTA_DESTINO").SetAsFloat(0.3333);
    if (cst == "061" && EmptyOrZero(campo("ADREMICMSRET")))
        falha("Atenção! O campo \"Alíquota ad rem ICMS Retido anteriormente\" deve ser informado.", ui::mtError, nullptr);
    // Tax substitution.
    if (cst == "070" || cst == "170" || cst == "010" || cst == "110") {
        if (EmptyOrZero(campo("ALIQUOTA")))
            falha("Atenção! O campo \"Aliquota\" deve ser informado.", ui::mtError, nullptr);
        if (EmptyOrZero(campo("ICMS_INTERNO")))
            falha("Atenção! O campo \"ICMS Interno do Destino\" do grupo \"Parâmetros Substituição Tributária\" da aba "
                  "\"Geral\" deve ser informado.",
                  ui::mtError, nullptr);
    }
}

void TF_Grupo_Icms_Item::VerificaContaCreditoPresumido(db::TDataSet& row) {
    auto falha = [](const std::string& message) {
        ui::MessageDlg(message, ui::mtError, {ui::mbOK});
        rtl::Abort();
    };
    db::TField& conta = *row.FieldByName("CONTA");
    db::TField& objetoCusto = *row.FieldByName("OBJETO_CUSTO_RETENCAO");
    verifica_conta_contabil(NumberOf(conta));
    if (NumberOf(Q_ContaContabil->FieldByName("possui_centro_custo")->Value()) == 1 && objetoCusto.IsNull())
        falha("É necessário informar o Objeto de Custo na Aba Crédito Presumido! ");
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
        objeto.SetDataType(db::TFieldType::Float);
        if (!objetoCusto.IsNull()) objeto.SetValue(objetoCusto.Value());
        query->Open();
        if (query->IsEmpty())
            falha("Objeto de Custo Crédito Presumido não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    }
    // The account's own cost object is left as it is: verifica_conta_contabil
    // has already cleared the rule's cost object for an account without a cost
    // centre, and nothing reads the look-up query again.
    if (!conta.IsNull()) {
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
        query->ParamByName("CODIGO_EMPRESA").SetAsFloat(NumberOf(host::EmpresaAtual()));
        query->Open();
        if (query->IsEmpty())
            falha("Conta Contábil Crédito Presumido inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                  "É necessário configurá-la no cadastro de Plano de Contas! ");
    }
}

}  // namespace icms
