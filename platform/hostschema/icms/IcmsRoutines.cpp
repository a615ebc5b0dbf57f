// The ICMS share's sequences, rules view and package functions.
#include "platform/hostschema/icms/IcmsRoutines.h"

#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/hostschema/EngineSql.h"

namespace hostschema {

const std::string_view kItemViewEngineName = "temp.\"KELVO_VEN.V_ITEM_GRUPO_ICMS\"";

namespace {

using Args = std::vector<rtl::Variant>;

constexpr const char* kSequences[] = {
    "KELVO_VEN.SQ_GRUPO_ICMS",
    "KELVO_VEN.SQ_ITEM_GRUPO_ICMS",
    "KELVO_VEN.SQ_ITEM_GRUPO_ICMS_IMPOSTO",
    "KELVO_VEN.SQ_ITEM_GRUPO_ICMS_PROD_PAUTA",
    "KELVO_VEN.SQ_GRUPO_ICMS_BENEFICIO_FISCAL",
};
constexpr int64_t kFirstKey = 1000;

// A rule with what its codes mean. The descriptions of the destination, the
// category and the tax situations come from their tables whatever their state
// (the item window itself shows only active categories); the account number
// and the species code stand beside the keys the rule stores.
constexpr std::string_view kItemView = R"sql(
CREATE TEMP VIEW IF NOT EXISTS "KELVO_VEN.V_ITEM_GRUPO_ICMS" AS
SELECT I.*,
       N.NOME,
       R.DESCRICAO  AS DESCRICAO_DESTINO,
       C.DESCRICAO  AS DESCRICAO_CATEGORIA,
       S.DESCRICAO  AS DESCRICAO_SITUACAO_TRIBUTARIA,
       S.CODIGO_TIPO_TRIBUTACAO,
       SN.DESCRICAO AS DESCRICAO_CST_SIMPLES_NACIONAL,
       CF.DESCRICAO AS DESCRICAO_CST_CONSUMIDOR_FINAL,
       E.RAZAO_SOCIAL AS NOME_EMPRESA,
       ET.CODIGO_ESPECIE,
       ET.DESCRICAO AS NOME_ESPECIE,
       F.RAZAO_SOCIAL AS NOME_FORNECEDOR,
       CC.CONTA,
       CC.DESCRICAO AS NOME_CONTA_CONTABIL,
       O.DESCRICAO  AS NOME_OBJ_CUSTO
  FROM KELVO_VEN.ITEM_GRUPO_ICMS I
  LEFT JOIN KELVO_MAT.NATUREZA_OPERACAO N ON N.CODIGO_NATUREZA_OPERACAO = I.CODIGO_NATUREZA_OPERACAO
  LEFT JOIN KELVO_FIS.REGIAO_UF R ON R.CODIGO_REGIAO_UF = UPPER(TRIM(I.DESTINO))
  LEFT JOIN KELVO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = I.SEQUENCIAL_CATEGORIA_PEDIDO
  LEFT JOIN KELVO_FIS.SITUACAO_TRIBUTARIA S ON S.CODIGO_SITUACAO_TRIBUTARIA = I.CODIGO_SITUACAO_TRIBUTARIA
  LEFT JOIN KELVO_FIS.SITUACAO_TRIBUTARIA SN ON SN.CODIGO_SITUACAO_TRIBUTARIA = I.CST_SIMPLES_NACIONAL
  LEFT JOIN KELVO_FIS.SITUACAO_TRIBUTARIA CF ON CF.CODIGO_SITUACAO_TRIBUTARIA = I.CST_CONSUMIDOR_FINAL
  LEFT JOIN KELVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = I.EMPRESA_LOCAL_RETENCAO
  LEFT JOIN KELVO_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = I.ESPECIE_RETENCAO
  LEFT JOIN KELVO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = I.FORNECEDOR_RETENCAO
  LEFT JOIN KELVO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = I.CONTA_CONTABIL_RETENCAO
  LEFT JOIN KELVO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = I.OBJETO_CUSTO_RETENCAO;
)sql";

constexpr const char* kNoteVariables = "KELVO_VEN.PKG_GRUPO_ICMS_BENEFICIOFISCAL.PPL_VARIAVEIS_DADOS_INF_EFD";
constexpr const char* kNoteVariablesRelation =
    "(SELECT BENEFICIO_FISCAL, CAMPO, SIGNIFICADO FROM KELVO_VEN.VARIAVEL_BENEFICIO_FISCAL)";

// The formula of the kind for the state (a benefit without a state: the
// kind's formula without one). The list's third argument asks for the same
// text.
rtl::Variant BenefitFormula(db::Connection& c, const Args& args) {
    if (args[0].IsNull()) return rtl::Variant();
    return QueryValue(c.Raw(),
                      "SELECT FORMULA FROM KELVO_VEN.FORMULA_BENEFICIO_FISCAL "
                      "WHERE BENEFICIO_FISCAL = ?1 AND (UF = ?2 OR (UF IS NULL AND ?2 IS NULL))",
                      {args[0], args[1]});
}

rtl::Variant HasSubAccounts(db::Connection& c, const Args& args) {
    if (args[0].IsNull()) return rtl::Variant(0);
    rtl::Variant child = QueryValue(c.Raw(), "SELECT 1 FROM KELVO_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL_PAI = ?1",
                                    {args[0]});
    return rtl::Variant(child.IsNull() ? 0 : 1);
}

}  // namespace

void InstallIcmsObjects(db::Connection& connection) {
    for (const char* sequence : kSequences) connection.CreateSequence(sequence, kFirstKey);
}

void RegisterIcmsRoutines(db::Connection& c) {
    c.ExecuteScript(kItemView);
    c.Dialect().MapRelation("KELVO_VEN.V_ITEM_GRUPO_ICMS", std::string(kItemViewEngineName));
    c.Dialect().MapRelation(kNoteVariables, kNoteVariablesRelation, true);
    c.RegisterRoutine({"KELVO_VEN.PKG_GRUPO_ICMS_BENEFICIOFISCAL.FORMULA_BENEFICIO", 2, 3, false}, BenefitFormula);
    c.RegisterRoutine({"KELVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", 1, 1, false}, HasSubAccounts);
}

}  // namespace hostschema
