// The ICMS share of the stand-in server, seeded as a window test seeds it:
// every statement the ICMS windows run (quoted ones as they stand, described
// ones as we write them) prepares and runs against it, keys come from the
// sequences, the rules view carries the descriptions with typed fields, and
// the package functions answer as the windows rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/EDBEngineError.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/hostschema/icms/IcmsDemoSeed.h"
#include "platform/hostschema/icms/IcmsRoutines.h"
#include "tests/support/TempServer.h"
#include "tests/support/TempFolder.h"

namespace {

using Binds = std::vector<std::pair<std::string, rtl::Variant>>;

// 09/04/2024, inside the fuels' current periods.
constexpr double kServerToday = 45391.5;

// Checks the ICMS tables, views, sequences and package functions of the server against statements
// written as the windows send them. Each fixture builds a fresh server in its own temporary
// folder, logs on as TESTER and seeds the demo rows. It pins the server clock to kServerToday and
// attaches the connection to a TDatabase named "Data_Base", which Query, Open and Exec reach by
// name. Statements go through the query layer with named binds, and Stored reads results straight
// from the engine to confirm what was written. The window statements are data in WindowStatements,
// and each one runs in its own rolled-back transaction, so every case sees the seed as it was.
class IcmsSchemaTest : public ::testing::Test {
protected:
    // The steps run in dependency order. The folder must exist before OpenServer, seeding needs
    // the open connection, and the database is attached last so that no query reaches the server
    // before its rows are in place.
    IcmsSchemaTest() {
        temp_ = std::make_unique<testsupport::TempFolder>("kelvo-icms");
        folder_ = temp_->Path();
        connection_ = hostschema::OpenServer(folder_, "TESTER");
        hostschema::SeedIcmsDemo(*connection_);
        // The lambda always returns the same day number, so statements that filter on sysdate give
        // the same answer on any real date. For example, "ad rem per litre in force" expects 2
        // rows.
        connection_->SetServerClock([] { return kServerToday; });
        database_.SetDatabaseName("Data_Base");
        database_.AttachHandle(connection_.get());
    }
    // The handle is detached first and the connection closed next, before the folder holding the
    // server's files is removed.
    ~IcmsSchemaTest() override {
        database_.DetachHandle();
        connection_.reset();
        temp_.reset();
    }

    // Query builds a statement without running it. Each bind is matched to its parameter by name,
    // so the order of entries in Binds does not matter, and a parameter with no entry is left as
    // the query leaves it.
    std::unique_ptr<db::TQuery> Query(const std::string& sql, const Binds& binds = {}) {
        auto q = std::make_unique<db::TQuery>();
        q->SetDatabaseName("data_base");
        q->SQL().SetText(sql);
        for (const auto& [name, value] : binds) q->ParamByName(name).SetValue(value);
        return q;
    }
    // The opened query is returned, so the caller reads RecordCount and fields while it is still
    // alive.
    std::unique_ptr<db::TQuery> Open(const std::string& sql, const Binds& binds = {}) {
        auto q = Query(sql, binds);
        q->Open();
        return q;
    }
    // RowsAffected is returned so the table-driven test can compare it with the number of rows a
    // write should change.
    int Exec(const std::string& sql, const Binds& binds = {}) {
        auto q = Query(sql, binds);
        q->ExecSQL();
        return q->RowsAffected();
    }
    // Stored bypasses the query layer and its dialect and runs engine SQL on the raw handle. It
    // shows what a statement actually stored.
    rtl::Variant Stored(const std::string& engineSql) { return hostschema::QueryValue(connection_->Raw(), engineSql); }

    std::unique_ptr<testsupport::TempFolder> temp_;
    std::string folder_;
    std::unique_ptr<db::Connection> connection_;
    db::TDatabase database_;
};

// N and T build numeric and text Variants for Binds. T goes through std::string so the Variant
// holds text.
rtl::Variant N(double v) { return rtl::Variant(v); }
rtl::Variant T(const char* v) { return rtl::Variant(std::string(v)); }

// -1 can never be a row count, so it cannot clash with a read that expects rows.
constexpr int kExec = -1;

// One statement of the windows with its binds and the result to expect. A read compares rows with
// RecordCount, and a write, marked by kExec, compares changed with RowsAffected.
struct StatementCase {
    const char* name;
    std::string sql;
    Binds binds;
    // A value of 0 is a real expectation: the read must prepare, run and return nothing.
    int rows;         // rows the statement reads; kExec for a statement that writes
    int changed = 0;  // rows a kExec statement changes
};

// The columns the rules' insert and modify statements carry, in their order.
const char* const kRuleColumns[] = {
    "DESTINO", "SEQUENCIAL_GRUPO_ICMS", "CODIGO_NATUREZA_OPERACAO", "SEQUENCIAL_CATEGORIA_PEDIDO",
    "CODIGO_SITUACAO_TRIBUTARIA", "ALIQUOTA", "REDUCAO", "OBSERVACAO", "GERA_COMISSAO", "GERA_CONTAS_RECEBER",
    "GERA_SAIDA_ESTOQUE", "MARGEM_LUCRO", "REDUCAO_SUBSTITUICAO", "ICMS_INTERNO", "ANULACAO_PROPORCIONAL",
    "REGIME_RICMS_DECRETO_49113", "DESCONTO_SUFRAMA", "EMPRESA_LOCAL_RETENCAO", "ESPECIE_RETENCAO",
    "GERAR_TITULO_PAGAR_RETENCAO", "FORNECEDOR_RETENCAO", "OBJETO_CUSTO_RETENCAO", "ALIQUOTA_CREDITO_PRESUMIDO",
    "ALIQUOTA_RETENCAO", "CONTA_CONTABIL_RETENCAO", "IVA", "ICMS_INTERNO_DESTINO", "ICMS_OPERACAO",
    "GERAR_TITULO_PAGAR_ICMSST_ANT", "DESCONTA_ICMS_ISENTO", "ALIQUOTA_DESCONTO_ICMS_ISENTO", "AGREGAR_IPI_ICMS",
    "REDUCAO_ST_ANTECIPADO", "IVA_INCISO", "ALIQUOTA_CREDITO_PRESUMIDO_MT", "ALIQUOTA_INTERNA_DEST_DIFAL",
    "ALIQ_INT_REDUCAO_DEST_DIFAL", "TIPO_FUNDO_POBREZA_DIFAL", "ALIQUOTA_FUNDO_POBREZA_DIFAL",
    "ALIQUOTA_CONSUMIDOR_FINAL", "REDUCAO_CONSUMIDOR_FINAL", "OBSERVACAO_CONSUMIDOR_FINAL",
    "ALIQUOTA_DESONERACAO_BENEFICIO", "ALIQUOTA_FUNDERSUL", "GERAR_TITULO_PAGAR_FUNDERSUL", "EMPRESA_LOCAL_FUNDERSUL",
    "ESPECIE_FUNDERSUL", "FORNECEDOR_FUNDERSUL", "CONTA_CONTABIL_FUNDERSUL", "OBJETO_CUSTO_FUNDERSUL",
    "CALCULA_ICMSST_RETIDO_ANT", "POSSUI_EXCEC_SIMPLES_NACIONAL", "CST_SIMPLES_NACIONAL", "ALIQUOTA_SIMPLES_NACIONAL",
    "REDUCAO_SIMPLES_NACIONAL", "OBSERVACAO_SIMPLES_NACIONAL", "CST_CONSUMIDOR_FINAL", "RETENCAO_SIMPLES_NACIONAL",
    "PRESUMIDO_SIMPLES_NACIONAL", "MARGEM_LUCRO_SSN", "REDUCAO_SUBSTITUICAO_SSN", "ANULACAO_PROPORCIONAL_SSN",
    "ICMS_INTERNO_SSN", "CALCULA_ICMSST_RETIDO_SSN", "MARGEM_LUCRO_SSC", "REDUCAO_SUBSTITUICAO_SSC",
    "ANULACAO_PROPORCIONAL_SSC", "ICMS_INTERNO_SSC", "CALCULA_ICMSST_RETIDO_SSC", "ICMS_DIFERIDO",
    "ICMS_DIFERIDO_SIMPLES_NACIONAL", "ICMS_DIFERIDO_CONSUMIDOR_FINAL", "TIPO_DOCUMENTO_ICMSST_ANTEC", "CODIGO_DAE",
    "OPERACAO_ST_DIEF", "OPERACAO_ST_DIEF_SEM", "POSSUI_EXCECAO_BASE_PIS_COFINS", "DEDUZ_ICMS_BASE_PIS",
    "DEDUZ_ICMS_BASE_COFINS", "DEDUZ_FECP_BASE_PIS", "DEDUZ_FECP_BASE_COFINS", "FORMA_DIFAL_NAO_CONTRIBUINTE",
    "FORMA_DIFAL_CONSUMIDOR_FINAL", "ALIQUOTA_FUNDEINFRA", "NAO_UTILIZAR_PAUTA_ICMS", "NAO_UTILIZAR_PAUTA_ICMS_ST",
    "MOTREDADREM", "ADREMICMSRETEN", "ADREMICMSRET", "ALIQUOTA_DESTINO",
};

// The insert of the rules' update statements, with the key first.
std::string RuleInsert() {
    // RuleInsert puts the key column and its parameter first, then one column and one parameter
    // per entry of kRuleColumns, in order. DESTINO is trimmed and upper-cased on the way in, so a
    // bound " go " is stored as "GO". MARGEM_LUCRO and ICMS_INTERNO fall back to 0 when bound
    // null, and every other column takes its parameter as bound.
    std::string columns = "SEQUENCIAL_ITEM_GRUPO_ICMS", values = ":SEQUENCIAL_ITEM_GRUPO_ICMS";
    for (const char* c : kRuleColumns) {
        std::string column = c;
        columns += ", " + column;
        if (column == "DESTINO") values += ", upper(trim(:DESTINO))";
        else if (column == "MARGEM_LUCRO" || column == "ICMS_INTERNO") values += ", nvl(:" + column + ", 0)";
        else values += ", :" + column;
    }
    // The column list and the values list always have the same length, one more than kRuleColumns.
    return "insert into Kelvo_Ven.Item_Grupo_Icms (" + columns + ") values (" + values + ")";
}

// RuleModify sets every column of kRuleColumns from the parameter of the same name and picks the
// row by OLD_SEQUENCIAL_ITEM_GRUPO_ICMS, so the key itself never changes. Only
// FORMA_DIFAL_NAO_CONTRIBUINTE, which falls back to 'U', and MOTREDADREM, which falls back to 9,
// get defaults. Unlike the insert, the modify does not trim DESTINO or default MARGEM_LUCRO and
// ICMS_INTERNO.
std::string RuleModify() {
    std::string sets;
    for (const char* c : kRuleColumns) {
        std::string column = c;
        // The separator goes before every entry except the first, so the list has no leading or
        // trailing comma.
        if (!sets.empty()) sets += ", ";
        if (column == "FORMA_DIFAL_NAO_CONTRIBUINTE") sets += column + " = nvl(:" + column + ", 'U')";
        else if (column == "MOTREDADREM") sets += column + " = nvl(:" + column + ", 9)";
        else sets += column + " = :" + column;
    }
    // The leading space before "where" keeps it apart from the last assignment.
    return "update Kelvo_Ven.Item_Grupo_Icms set " + sets +
           " where SEQUENCIAL_ITEM_GRUPO_ICMS = :OLD_SEQUENCIAL_ITEM_GRUPO_ICMS";
}

// The accounts a retention or Fundersul account may be: active, visible to
// the financial module, of the company or lent to it, leaves only.
const char* const kPostingAccounts =
    "select cc.descricao \"Descrição\", cc.conta \"Conta\" from kelvo_fis.conta_contabil cc "
    "where cc.ativa = 1 and cc.visivel_financeiro = 1 "
    "and (cc.codigo_empresa = 1 or cc.codigo_empresa in "
    "(select f.codigo_empresa from kelvo_fis.filial f where f.codigo_empresa_filial = 1)) "
    "and kelvo_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0 order by cc.conta";

// For one account number in the company or a company it lends to, the statement counts the
// account's cost objects. It gives the code of the single one only when there is exactly one: with
// two or none, "having count(*) = 1" leaves the subquery empty and the code null. The left join
// then adds that object's description, or null. The same :codigo_empresa is bound in two places.
const char* const kAccountWithCostObject =
    "select x.conta, x.possui_centro_custo, x.possui_objeto_custo, x.codigo_objeto_custo, x.codigo_conta_contabil, "
    "o.descricao from (select c.conta, c.possui_centro_custo, c.codigo_conta_contabil, "
    "(select count(*) from kelvo_fis.conta_contabil_objeto_custo co "
    "where co.codigo_conta_contabil = c.codigo_conta_contabil) possui_objeto_custo, "
    "(select max(co.codigo_objeto_custo) from kelvo_fis.conta_contabil_objeto_custo co "
    "where co.codigo_conta_contabil = c.codigo_conta_contabil having count(*) = 1) codigo_objeto_custo "
    "from kelvo_fis.conta_contabil c where c.conta = :conta and (c.codigo_empresa = :codigo_empresa "
    "or c.codigo_empresa in (select f.codigo_empresa from kelvo_fis.filial f "
    "where f.codigo_empresa_filial = :codigo_empresa))) x "
    "left join kelvo_ger.objeto_custo o on o.codigo_objeto_custo = x.codigo_objeto_custo";

// Lists the benefits of one rule with the name behind each code. When uf is null, the credit and
// retention columns come from aliquota_beneficio_fiscal and reducao_beneficio_fiscal, each 0 when
// null, instead of the per-state columns. The formula falls back to a fixed sentence when
// formula_beneficio gives null. The inner join on v_beneficio_fiscal drops benefits whose kind is
// not in that view, and every other join is a left join, so a missing code gives a null name
// instead of losing the row.
const char* const kBenefits =
    "select g.id_grupo_icms_beneficio_fiscal, g.sequencial_item_grupo_icms, g.codigo_empresa, e.razao_social, "
    "g.beneficio_fiscal, b.descricao_beneficio_fiscal, g.uf, g.aliquota_credito_presumido, g.aliquota_retencao, "
    "case when g.uf is null then nvl(g.aliquota_beneficio_fiscal, 0) else g.aliquota_credito_presumido end "
    "aliquota_credito_beneficio, "
    "case when g.uf is null then nvl(g.reducao_beneficio_fiscal, 0) else g.aliquota_retencao end "
    "aliquota_retencao_beneficio, g.aliquota_custo_icms, g.decreto, "
    "nvl(kelvo_ven.pkg_grupo_icms_beneficiofiscal.formula_beneficio(g.beneficio_fiscal, g.uf, 'N'), "
    "'Fórmula para Cálculo ainda não definida! Realize a parametrização no Cadastro de Fórmulas Benefício Fiscal') "
    "formula, g.codigo_ajuste, g.id_historico_icms, h.descricao historico_icms, g.observacao, "
    "g.gerar_titulo_pagar_retencao, g.empresa_local_retencao, el.razao_social nome_empresa, g.especie_retencao, "
    "et.codigo_especie, et.descricao nome_especie, g.fornecedor_retencao, f.razao_social nome_fornecedor, "
    "g.conta_contabil_retencao, cc.descricao nome_conta_contabil, cc.conta, g.objeto_custo_retencao, "
    "o.descricao nome_obj_custo, g.codigo_ajuste_apuracao, g.aliquota_beneficio_fiscal, g.reducao_beneficio_fiscal, "
    "nvl(g.possui_resolucao_sefaz_33, 0) possui_resolucao_sefaz_33 "
    "from kelvo_ven.grupo_icms_beneficio_fiscal g "
    "inner join kelvo_ven.v_beneficio_fiscal b on b.codigo_beneficio_fiscal = g.beneficio_fiscal "
    "left join kelvo_fis.empresa e on e.codigo_empresa = g.codigo_empresa "
    "left join kelvo_fis.historico_icms h on h.id_historico_icms = g.id_historico_icms "
    "left join kelvo_fis.empresa el on el.codigo_empresa = g.empresa_local_retencao "
    "left join kelvo_fin.especie_titulo et on et.sequencial_especie_titulo = g.especie_retencao "
    "left join kelvo_mat.fornecedor f on f.codigo_fornecedor = g.fornecedor_retencao "
    "left join kelvo_fis.conta_contabil cc on cc.codigo_conta_contabil = g.conta_contabil_retencao "
    "left join kelvo_ger.objeto_custo o on o.codigo_objeto_custo = g.objeto_custo_retencao "
    "where g.sequencial_item_grupo_icms = :sequencial_item_grupo_icms order by g.codigo_empresa, g.uf";

// The insert and the modify share this list in the same order. The benefit's id and its rule are
// not in it, so a modify never moves a benefit to another rule.
const char* const kBenefitColumns[] = {
    "beneficio_fiscal", "uf", "aliquota_credito_presumido", "aliquota_retencao", "decreto", "codigo_ajuste",
    "id_historico_icms", "observacao", "gerar_titulo_pagar_retencao", "empresa_local_retencao", "especie_retencao",
    "fornecedor_retencao", "conta_contabil_retencao", "objeto_custo_retencao", "codigo_ajuste_apuracao",
    "codigo_empresa", "aliquota_custo_icms", "aliquota_beneficio_fiscal", "reducao_beneficio_fiscal",
    "possui_resolucao_sefaz_33",
};

// Unlike the rule insert, the benefit insert binds every column as given, with no defaults or
// trimming.
std::string BenefitInsert() {
    std::string columns = "id_grupo_icms_beneficio_fiscal, sequencial_item_grupo_icms";
    std::string values = ":id_grupo_icms_beneficio_fiscal, :sequencial_item_grupo_icms";
    for (const char* c : kBenefitColumns) {
        columns += std::string(", ") + c;
        values += std::string(", :") + c;
    }
    return "insert into kelvo_ven.grupo_icms_beneficio_fiscal (" + columns + ") values (" + values + ")";
}

// The empty-separator test puts a comma before every assignment except the first. The row is
// picked by OLD_id_grupo_icms_beneficio_fiscal.
std::string BenefitModify() {
    std::string sets;
    for (const char* c : kBenefitColumns) sets += std::string(sets.empty() ? "" : ", ") + c + " = :" + c;
    return "update kelvo_ven.grupo_icms_beneficio_fiscal set " + sets +
           " where id_grupo_icms_beneficio_fiscal = :OLD_id_grupo_icms_beneficio_fiscal";
}

// Every expected count comes from the demo seed: 3 groups, 5 rules in group 1, 30 destinations, 16
// tax situations and so on. Each write expects one changed row. A case that binds fewer parameters
// than its statement names, such as "rule modify" with four, leaves the rest as the query leaves
// them.
std::vector<StatementCase> WindowStatements() {
    // Some worked results. "presumed credit" gives (12 - round(12 * (0 / 100), 2)) - 3 = 9 on the
    // one dual row. "product of the group check" finds nothing for product 2001 in group 1.
    // "active category name" finds no row for category 2 under ativa = 1, although "category
    // check" reads category 4.
    return {
        // Group list and its group row.
        {"group list", "SELECT * FROM (SELECT * FROM Kelvo_Ven.V_Grupo_Icms ORDER BY codigo_grupo_icms)", {}, 3},
        {"group code check", "select 1 existe from kelvo_ven.grupo_icms g where g.codigo_grupo_icms = :codigo_grupo_icms",
         {{"codigo_grupo_icms", N(10)}}, 1},
        {"group insert", "insert into Kelvo_Ven.Grupo_Icms (CODIGO_GRUPO_ICMS, DESCRICAO) values (:CODIGO_GRUPO_ICMS, :DESCRICAO)",
         {{"CODIGO_GRUPO_ICMS", N(40)}, {"DESCRICAO", T("Laticínios")}}, kExec, 1},
        {"group modify", "update Kelvo_Ven.Grupo_Icms set CODIGO_GRUPO_ICMS = :CODIGO_GRUPO_ICMS, DESCRICAO = :DESCRICAO "
         "where SEQUENCIAL_GRUPO_ICMS = :OLD_SEQUENCIAL_GRUPO_ICMS",
         {{"CODIGO_GRUPO_ICMS", N(11)}, {"DESCRICAO", T("Carnes")}, {"OLD_SEQUENCIAL_GRUPO_ICMS", N(1)}}, kExec, 1},
        {"group delete", "delete from Kelvo_Ven.Grupo_Icms where SEQUENCIAL_GRUPO_ICMS = :OLD_SEQUENCIAL_GRUPO_ICMS",
         {{"OLD_SEQUENCIAL_GRUPO_ICMS", N(2)}}, kExec, 1},

        // Group detail: rules, their keys, inserts, changes and deletes.
        {"rules of a group", "SELECT * FROM (SELECT /*PRG# 4433*/ * FROM Kelvo_Ven.V_Item_Grupo_Icms "
         "WHERE sequencial_grupo_icms = :sequencial_grupo_icms ORDER BY destino, SEQUENCIAL_CATEGORIA_PEDIDO, "
         "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, NOME)", {{"sequencial_grupo_icms", N(1)}}, 5},
        {"rule key", "SELECT kelvo_ven.sq_item_grupo_icms.NEXTVAL SEQUENCIAL FROM DUAL", {}, 1},
        {"rule insert", RuleInsert(),
         {{"SEQUENCIAL_ITEM_GRUPO_ICMS", N(1000)}, {"DESTINO", T(" go ")}, {"SEQUENCIAL_GRUPO_ICMS", N(1)},
          {"CODIGO_NATUREZA_OPERACAO", N(6.102)}, {"SEQUENCIAL_CATEGORIA_PEDIDO", N(1)},
          {"CODIGO_SITUACAO_TRIBUTARIA", T("000")}, {"ALIQUOTA", N(12)}}, kExec, 1},
        {"rule modify", RuleModify(), {{"OLD_SEQUENCIAL_ITEM_GRUPO_ICMS", N(1)}, {"DESTINO", T("DE")},
          {"SEQUENCIAL_GRUPO_ICMS", N(1)}, {"ALIQUOTA", N(12.5)}}, kExec, 1},
        {"rule delete", "delete from kelvo_ven.item_grupo_icms where sequencial_item_grupo_icms = :sequencial_item_grupo_icms",
         {{"sequencial_item_grupo_icms", N(5)}}, kExec, 1},

        // Rule copy window.
        {"destination lookup", "select descricao \"Descrição\", codigo_regiao_uf \"Região UF\" from kelvo_fis.regiao_uf",
         {}, 30},
        {"destination name", "SELECT descricao FROM kelvo_fis.regiao_uf WHERE codigo_regiao_uf = :1", {{"1", T("MS")}}, 1},
        {"active categories", "select descricao \"Descrição\", sequencial_categoria_pedido \"Categoria Pedido\" "
         "from kelvo_ven.categoria_pedido where ativa = 1", {}, 3},
        {"nature lookup", "select nome \"Descrição\", codigo_natureza_operacao \"Natureza Operação\" "
         "from kelvo_mat.natureza_operacao", {}, 11},
        {"nature name", "SELECT nome FROM kelvo_mat.natureza_operacao WHERE codigo_natureza_operacao = :1",
         {{"1", N(5.102)}}, 1},
        {"tax situation lookup", "select descricao \"Descrição\", codigo_situacao_tributaria \"Situação Tributária\" "
         "from kelvo_fis.situacao_tributaria", {}, 16},
        {"copy target check", "select /*PRG# 7629*/ 1 from KELVO_VEN.ITEM_GRUPO_ICMS where SEQUENCIAL_GRUPO_ICMS = "
         ":SEQUENCIAL_GRUPO_ICMS and SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO and DESTINO = :DESTINO",
         {{"SEQUENCIAL_GRUPO_ICMS", N(1)}, {"SEQUENCIAL_CATEGORIA_PEDIDO", N(1)}, {"DESTINO", T("MT")}}, 1},
        {"copy insert", "insert /*PRG# 7629*/ into Kelvo_Ven.Item_Grupo_Icms (SEQUENCIAL_ITEM_GRUPO_ICMS, DESTINO, "
         "SEQUENCIAL_GRUPO_ICMS, CODIGO_NATUREZA_OPERACAO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_SITUACAO_TRIBUTARIA, "
         "ALIQUOTA, REDUCAO, OBSERVACAO, GERA_COMISSAO, GERA_CONTAS_RECEBER, GERA_SAIDA_ESTOQUE, MARGEM_LUCRO, "
         "REDUCAO_SUBSTITUICAO, ICMS_INTERNO, ANULACAO_PROPORCIONAL, IVA_INCISO, REGIME_RICMS_DECRETO_49113, "
         "ALIQUOTA_CONSUMIDOR_FINAL, REDUCAO_CONSUMIDOR_FINAL, OBSERVACAO_CONSUMIDOR_FINAL) values "
         "(KELVO_VEN.SQ_ITEM_GRUPO_ICMS.NEXTVAL, :DESTINO, :SEQUENCIAL_GRUPO_ICMS, :CODIGO_NATUREZA_OPERACAO, "
         ":SEQUENCIAL_CATEGORIA_PEDIDO, :CODIGO_SITUACAO_TRIBUTARIA, :ALIQUOTA, :REDUCAO, :OBSERVACAO, :GERA_COMISSAO, "
         ":GERA_CONTAS_RECEBER, :GERA_SAIDA_ESTOQUE, nvl(:MARGEM_LUCRO, 0), nvl(:REDUCAO_SUBSTITUICAO, 0), "
         "nvl(:ICMS_INTERNO, 0), nvl(:ANULACAO_PROPORCIONAL, 0), :IVA_INCISO, :REGIME_RICMS_DECRETO_49113, "
         ":ALIQUOTA_CONSUMIDOR_FINAL, :REDUCAO_CONSUMIDOR_FINAL, :OBSERVACAO_CONSUMIDOR_FINAL)",
         {{"DESTINO", T("PR")}, {"SEQUENCIAL_GRUPO_ICMS", N(1)}, {"CODIGO_NATUREZA_OPERACAO", N(6.102)},
          {"SEQUENCIAL_CATEGORIA_PEDIDO", N(1)}, {"CODIGO_SITUACAO_TRIBUTARIA", T("000")}, {"ALIQUOTA", N(12)}},
         kExec, 1},

        // Added-tax window and the added-tax list.
        {"tax type name", "SELECT descricao FROM kelvo_fis.tipo_imposto WHERE codigo_tipo_imposto = :1", {{"1", N(5)}}, 1},
        {"output taxes of the company's country", "select t.descricao \"Nome\", t.codigo_tipo_imposto \"Código\" "
         "from kelvo_fis.tipo_imposto t, kelvo_fis.pais_tipo_imposto pi, kelvo_fis.empresa e "
         "where pi.id_pais = e.id_pais and t.codigo_tipo_imposto = pi.codigo_tipo_imposto and t.saida = 1 "
         "and e.codigo_empresa = :codigo_empresa", {{"codigo_empresa", N(1)}}, 6},
        {"added taxes", "select ip.*, t.descricao descricao_tipo_imposto from kelvo_ven.item_grupo_icms_imposto ip "
         "inner join kelvo_fis.tipo_imposto t on t.codigo_tipo_imposto = ip.codigo_tipo_imposto "
         "where ip.sequencial_item_grupo_icms = :sequencial_item_grupo_icms order by ip.ordem",
         {{"sequencial_item_grupo_icms", N(3)}}, 2},
        {"added tax key", "SELECT kelvo_ven.sq_item_grupo_icms_imposto.NEXTVAL SEQUENCIAL FROM DUAL", {}, 1},
        {"next order", "select (nvl(max(i.ordem),0) + 1)  ordem from kelvo_ven.item_grupo_icms_imposto i"
         " where i.sequencial_item_grupo_icms = :sequencial_item_grupo_icms ", {{"sequencial_item_grupo_icms", N(3)}}, 1},
        {"added tax insert", "insert into kelvo_ven.item_grupo_icms_imposto (ID_ITEM_GRUPO_ICMS_IMPOSTO, "
         "SEQUENCIAL_ITEM_GRUPO_ICMS, CODIGO_TIPO_IMPOSTO, ALIQUOTA, ORDEM, FORMULA, FORMULA_DEVOLUCAO) values "
         "(:ID_ITEM_GRUPO_ICMS_IMPOSTO, :SEQUENCIAL_ITEM_GRUPO_ICMS, :CODIGO_TIPO_IMPOSTO, :ALIQUOTA, :ORDEM, :FORMULA, "
         ":FORMULA_DEVOLUCAO)", {{"ID_ITEM_GRUPO_ICMS_IMPOSTO", N(1000)}, {"SEQUENCIAL_ITEM_GRUPO_ICMS", N(3)},
          {"CODIGO_TIPO_IMPOSTO", N(3)}, {"ALIQUOTA", N(1.65)}, {"ORDEM", N(3)}}, kExec, 1},
        {"added tax modify", "update kelvo_ven.item_grupo_icms_imposto set CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO, "
         "ALIQUOTA = :ALIQUOTA, ORDEM = :ORDEM, FORMULA = :FORMULA, FORMULA_DEVOLUCAO = :FORMULA_DEVOLUCAO "
         "where ID_ITEM_GRUPO_ICMS_IMPOSTO = :OLD_ID_ITEM_GRUPO_ICMS_IMPOSTO", {{"CODIGO_TIPO_IMPOSTO", N(5)},
          {"ALIQUOTA", N(2)}, {"ORDEM", N(1)}, {"OLD_ID_ITEM_GRUPO_ICMS_IMPOSTO", N(1)}}, kExec, 1},
        {"added tax delete", "delete from kelvo_ven.item_grupo_icms_imposto "
         "where ID_ITEM_GRUPO_ICMS_IMPOSTO = :OLD_ID_ITEM_GRUPO_ICMS_IMPOSTO",
         {{"OLD_ID_ITEM_GRUPO_ICMS_IMPOSTO", N(2)}}, kExec, 1},

        // Price-list exceptions.
        {"products of the group", "SELECT /*PRG# 8373*/ Descricao \"Descrição\", Codigo_Produto \"Código\" "
         "FROM KELVO_VEN.Produto P WHERE P.SEQUENCIAL_GRUPO_ICMS = 1 ORDER BY P.DESCRICAO", {}, 3},
        {"product name in the group", "SELECT descricao FROM Kelvo_ven.produto WHERE codigo_produto = :1 "
         "AND (sequencial_grupo_icms = 1)", {{"1", T("1002")}}, 1},
        {"price-list exceptions", "select i.*, p.codigo_produto, p.descricao descricao_produto "
         "from kelvo_ven.item_grupo_icms_produto_pauta i inner join kelvo_ven.produto p "
         "on p.sequencial_produto = i.sequencial_produto where i.sequencial_item_grupo_icms = :sequencial_item_grupo_icms",
         {{"sequencial_item_grupo_icms", N(1)}}, 1},
        {"product of the group check", "select p.sequencial_produto from kelvo_ven.produto p "
         "where p.sequencial_grupo_icms = :sequencial_grupo_icms and p.codigo_produto = :codigo_produto",
         {{"sequencial_grupo_icms", N(1)}, {"codigo_produto", T("2001")}}, 0},
        {"price-list key", "SELECT kelvo_ven.sq_item_grupo_icms_prod_pauta.NEXTVAL SEQUENCIAL FROM DUAL", {}, 1},
        {"price-list insert", "insert into kelvo_ven.item_grupo_icms_produto_pauta (id_item_grupo_icms_prod_pauta, "
         "sequencial_item_grupo_icms, sequencial_produto) values (:id_item_grupo_icms_prod_pauta, "
         ":sequencial_item_grupo_icms, :sequencial_produto)", {{"id_item_grupo_icms_prod_pauta", N(1000)},
          {"sequencial_item_grupo_icms", N(1)}, {"sequencial_produto", N(1)}}, kExec, 1},
        {"price-list delete", "delete from kelvo_ven.item_grupo_icms_produto_pauta "
         "where ID_ITEM_GRUPO_ICMS_PROD_PAUTA = :OLD_ID_ITEM_GRUPO_ICMS_PROD_PAUTA",
         {{"OLD_ID_ITEM_GRUPO_ICMS_PROD_PAUTA", N(1)}}, kExec, 1},

        // Tax benefits: list, kinds, formula, look-ups, checks, writes.
        {"benefits of a rule", kBenefits, {{"sequencial_item_grupo_icms", N(1)}}, 3},
        {"benefit kinds", "select codigo_beneficio_fiscal, descricao_beneficio_fiscal from kelvo_ven.v_beneficio_fiscal "
         "order by codigo_beneficio_fiscal", {}, 3},
        {"benefit formula", "select kelvo_ven.pkg_grupo_icms_beneficiofiscal.formula_beneficio(:beneficio_fiscal, :uf) "
         "formula from kelvo.dual", {{"beneficio_fiscal", T("CP")}, {"uf", T("MS")}}, 1},
        {"permitted companies", "select codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" "
         "from kelvo_fis.empresa where codigo_empresa in (select codigo_empresa from kelvo.empresas_permitidas) "
         "order by razao_social", {}, 2},
        {"species lookup", "select codigo_especie \"Código Espécie\", descricao \"Descrição\" from kelvo_fin.especie_titulo "
         "order by descricao", {}, 4},
        {"supplier lookup", "select codigo_fornecedor \"Código\", razao_social \"Nome do Fornecedor\" "
         "from kelvo_mat.fornecedor order by razao_social", {}, 3},
        {"posting accounts", kPostingAccounts, {}, 4},
        {"active cost objects", "select descricao \"Descrição\", codigo_objeto_custo \"Código\" from kelvo_ger.objeto_custo "
         "where ativo = 1 order by descricao", {}, 3},
        {"cost objects of an account", "select T.Descricao \"Descrição\", T.Codigo_Objeto_Custo \"Código\" "
         "from KELVO_GER.OBJETO_CUSTO T where T.ATIVO = 1 and T.CODIGO_OBJETO_CUSTO in (select co.codigo_objeto_custo "
         "from kelvo_fis.conta_contabil_objeto_custo co where co.codigo_conta_contabil = :codigo_conta_contabil) "
         "order by 2", {{"codigo_conta_contabil", N(15)}}, 2},
        {"ICMS history lookup", "select id_historico_icms \"Código Histórico\", descricao \"Descrição\", "
         "decode(tipo, 'E', 'Dedução', 'D', 'Débito', 'Crédito') \"Tipo\", "
         "decode(nvl(estorno, 0), 1, 'Sim', 'Não') \"Estorno\", codigo_subitem \"Código SubItem\", "
         "descricao_fundamentacao_legal \"Fundamentação Legal\" from kelvo_fis.historico_icms order by descricao", {}, 3},
        {"note variables", "select CAMPO \"Campo\", SIGNIFICADO \"Significado\" from "
         "TABLE(KELVO_VEN.PKG_GRUPO_ICMS_BENEFICIOFISCAL.PPL_VARIAVEIS_DADOS_INF_EFD) "
         "where BENEFICIO_FISCAL = :beneficio_fiscal", {{"beneficio_fiscal", T("CP")}}, 3},
        {"company of a benefit", "select codigo_empresa, razao_social, uf from kelvo_fis.empresa "
         "where codigo_empresa = :codigo_empresa", {{"codigo_empresa", N(2)}}, 1},
        {"species of a benefit", "select codigo_especie, descricao, sequencial_especie_titulo from kelvo_fin.especie_titulo "
         "where codigo_especie = :codigo_especie", {{"codigo_especie", T("DAE")}}, 1},
        {"supplier of a benefit", "select codigo_fornecedor, razao_social from kelvo_mat.fornecedor "
         "where codigo_fornecedor = :codigo_fornecedor", {{"codigo_fornecedor", N(2)}}, 1},
        {"ICMS history of a benefit", "select id_historico_icms, descricao, codigo_subitem, descricao_fundamentacao_legal "
         "from kelvo_fis.historico_icms where id_historico_icms = :id_historico_icms", {{"id_historico_icms", N(1)}}, 1},
        {"cost object state", "select Ativo, Descricao from Kelvo_Ger.Objeto_Custo where Codigo_Objeto_Custo = :1",
         {{"1", T("104")}}, 1},
        {"account state", "select ativa, visivel_financeiro from kelvo_fis.conta_contabil where conta = :conta",
         {{"conta", T("210501")}}, 2},
        {"account with its cost object", kAccountWithCostObject, {{"conta", N(210502)}, {"codigo_empresa", N(1)}}, 1},
        {"presumed credit", "select (:aliquota_icms - round(:aliquota_icms * (nvl(:aliquota_reducao, 0) / 100), 2)) - "
         ":aliquota_retencao aliquota_presumido from dual", {{"aliquota_icms", N(12)}, {"aliquota_reducao", N(0)},
          {"aliquota_retencao", N(3)}}, 1},
        {"earlier notes", "select observacao from kelvo_ven.grupo_icms_beneficio_fiscal "
         "where beneficio_fiscal = :beneficio_fiscal and id_grupo_icms_beneficio_fiscal <> :id_grupo_icms_beneficio_fiscal "
         "and observacao is not null group by observacao order by observacao",
         {{"beneficio_fiscal", T("CP")}, {"id_grupo_icms_beneficio_fiscal", N(1)}}, 1},
        {"same benefit on the rule", "select count(*) qtde from kelvo_ven.grupo_icms_beneficio_fiscal "
         "where beneficio_fiscal = :beneficio_fiscal and id_grupo_icms_beneficio_fiscal <> :id_grupo_icms_beneficio_fiscal "
         "and sequencial_item_grupo_icms = :sequencial_item_grupo_icms and uf = :uf and codigo_empresa = :codigo_empresa",
         {{"beneficio_fiscal", T("CP")}, {"id_grupo_icms_beneficio_fiscal", N(0)}, {"sequencial_item_grupo_icms", N(1)},
          {"uf", T("MS")}, {"codigo_empresa", N(1)}}, 1},
        {"benefit kind check", "select codigo_beneficio_fiscal, descricao_beneficio_fiscal from kelvo_ven.v_beneficio_fiscal "
         "where codigo_beneficio_fiscal = :codigo_beneficio_fiscal", {{"codigo_beneficio_fiscal", T("ID")}}, 1},
        {"benefit key", "SELECT KELVO_VEN.SQ_GRUPO_ICMS_BENEFICIO_FISCAL.NEXTVAL SEQUENCIAL FROM DUAL", {}, 1},
        {"benefit insert", BenefitInsert(), {{"id_grupo_icms_beneficio_fiscal", N(1000)},
          {"sequencial_item_grupo_icms", N(2)}, {"beneficio_fiscal", T("CP")}, {"uf", T("MT")},
          {"codigo_empresa", N(2)}, {"aliquota_credito_presumido", N(3)}}, kExec, 1},
        {"benefit modify", BenefitModify(), {{"beneficio_fiscal", T("CP")}, {"uf", T("MS")},
          {"OLD_id_grupo_icms_beneficio_fiscal", N(1)}}, kExec, 1},
        {"benefit delete", "delete from kelvo_ven.grupo_icms_beneficio_fiscal "
         "where id_grupo_icms_beneficio_fiscal = :OLD_id_grupo_icms_beneficio_fiscal",
         {{"OLD_id_grupo_icms_beneficio_fiscal", N(3)}}, kExec, 1},

        // Rule checks before saving.
        {"species key", "SELECT sequencial_especie_titulo FROM KELVO_FIN.ESPECIE_TITULO WHERE Codigo_especie = :1",
         {{"1", T("GNRE")}}, 1},
        {"cost object allowed for the account", "SELECT /*PRG# 4049*/ O.CODIGO_OBJETO_CUSTO \"Objeto Custo\", "
         "O.DESCRICAO \"Descrição\" FROM KELVO_GER.OBJETO_CUSTO O INNER JOIN kelvo_fis.conta_contabil_objeto_custo co "
         "ON co.codigo_objeto_custo = O.CODIGO_OBJETO_CUSTO WHERE O.ATIVO = 1 "
         "AND co.codigo_conta_contabil = :codigo_conta_contabil AND O.CODIGO_OBJETO_CUSTO = :codigo_objeto_custo",
         {{"codigo_conta_contabil", N(14)}, {"codigo_objeto_custo", N(102)}}, 1},
        {"presumed-credit account", "SELECT /*PRG# 4049*/ CC.CONTA FROM KELVO_FIS.CONTA_CONTABIL CC WHERE CC.ATIVA = 1 "
         "AND CC.VISIVEL_FINANCEIRO = 1 AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN "
         "(SELECT F.CODIGO_EMPRESA FROM KELVO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)) "
         "AND KELVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0 AND CC.CONTA = :CONTA",
         {{"CODIGO_EMPRESA", N(1)}, {"CONTA", N(310101)}}, 1},

        // Conference report.
        {"conference report", "SELECT /*PRG# 4433*/ GI.SEQUENCIAL_GRUPO_ICMS, GI.CODIGO_GRUPO_ICMS, "
         "GI.DESCRICAO DESC_GRUPO_ICMS, IGI.DESTINO, "
         "TO_CHAR(CP.SEQUENCIAL_CATEGORIA_PEDIDO, '99999999') || ' - ' || CP.DESCRICAO DESC_CATEGORIA, "
         "CP.SEQUENCIAL_CATEGORIA_PEDIDO, IGI.CODIGO_NATUREZA_OPERACAO, "
         "TO_CHAR(IGI.CODIGO_SITUACAO_TRIBUTARIA, '99999000') || ' - ' || ST.DESCRICAO DESC_SITUACAO_TRIBUTARIA, "
         "IGI.CODIGO_SITUACAO_TRIBUTARIA, IGI.ALIQUOTA, IGI.REDUCAO, IGI.GERA_COMISSAO, IGI.GERA_CONTAS_RECEBER, "
         "IGI.GERA_SAIDA_ESTOQUE, SUBSTR(IGI.OBSERVACAO, 1, 255) OBSERVACAO, IGI.SEQUENCIAL_ITEM_GRUPO_ICMS "
         "FROM KELVO_VEN.GRUPO_ICMS GI "
         "INNER JOIN KELVO_VEN.ITEM_GRUPO_ICMS IGI ON IGI.SEQUENCIAL_GRUPO_ICMS = GI.SEQUENCIAL_GRUPO_ICMS "
         "INNER JOIN KELVO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = IGI.SEQUENCIAL_CATEGORIA_PEDIDO "
         "INNER JOIN KELVO_FIS.SITUACAO_TRIBUTARIA ST ON ST.CODIGO_SITUACAO_TRIBUTARIA = IGI.CODIGO_SITUACAO_TRIBUTARIA "
         "WHERE GI.SEQUENCIAL_GRUPO_ICMS = :SEQUENCIAL_GRUPO_ICMS "
         "ORDER BY GI.CODIGO_GRUPO_ICMS, IGI.DESTINO, CP.SEQUENCIAL_CATEGORIA_PEDIDO, IGI.CODIGO_NATUREZA_OPERACAO",
         {{"SEQUENCIAL_GRUPO_ICMS", N(1)}}, 5},

        // Shared functions the ICMS windows call with their codes.
        {"category check", " Select Ativa \n   from kelvo_ven.categoria_pedido \n"
         "  where sequencial_categoria_pedido = :sequencial_categoria_pedido", {{"sequencial_categoria_pedido", N(4)}}, 1},
        {"monophasic tax situation", "select st.tributacao_monofasica \n  from kelvo_fis.situacao_tributaria st \n"
         " where nvl(st.tributacao_monofasica,0) = 1 \n   and st.codigo_situacao_tributaria   = :codigo_situacao_tributaria",
         {{"codigo_situacao_tributaria", T("053")}}, 1},
        {"deferral of a tax situation", "SELECT diferimento FROM Kelvo_fis.Situacao_Tributaria "
         "WHERE codigo_situacao_tributaria = :1", {{"1", T("051")}}, 1},
        {"line of business", "SELECT RAMO_ATIVIDADE FROM KELVO_FIS.EMPRESA \n WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ",
         {{"CODIGO_EMPRESA", N(2)}}, 1},
        {"setting of the rule windows", "SELECT utiliza_fundersul FROM KELVO.CONFIG_KELVO", {}, 1},

        // Rule item window: set-up, header, tax situation, tabs.
        {"country setting", "select codigo_pais_empresa from kelvo.config_kelvo", {}, 1},
        {"country of the company", "SELECT p.codigo_pais FROM kelvo_fis.empresa e, kelvo_fis.pais p "
         "WHERE e.codigo_empresa = :1 AND (p.id_pais = e.id_pais)", {{"1", N(1)}}, 1},
        {"reduction type", "SELECT codigo_tipo_reducao FROM Kelvo_fis.situacao_tributaria "
         "WHERE codigo_situacao_tributaria = :1", {{"1", T("020")}}, 1},
        {"substitution flag", "SELECT SUBSTITUICAO_TRIBUTARIA FROM Kelvo_fis.Situacao_Tributaria "
         "WHERE codigo_situacao_tributaria = :1", {{"1", T("060")}}, 1},
        {"taxation type", "SELECT codigo_tipo_tributacao FROM Kelvo_fis.Situacao_Tributaria "
         "WHERE codigo_situacao_tributaria = :1", {{"1", T("040")}}, 1},
        {"destination lookup of the item", "select descricao \"Descrição\", UPPER(TRIM(codigo_regiao_uf)) \"Região UF\" "
         "from kelvo_fis.regiao_uf", {}, 30},
        {"destination name of the item", "SELECT descricao FROM Kelvo_fis.Regiao_UF "
         "WHERE UPPER(TRIM(codigo_regiao_uf)) = :1", {{"1", T("DE")}}, 1},
        {"active category name", "SELECT descricao FROM Kelvo_ven.Categoria_Pedido WHERE sequencial_categoria_pedido = :1 "
         "AND (ativa = 1)", {{"1", N(2)}}, 0},
        {"outgoing DIEF nature", "SELECT * FROM KELVO_MAT.NATUREZA_OPERACAO NP WHERE NP.OPERACAO = 'S' "
         "AND NP.TIPO_NATUREZA = 'DE' AND NP.CODIGO_NATUREZA_OPERACAO = :CODIGO_NP", {{"CODIGO_NP", N(5.102)}}, 1},
        {"DIEF list with tax substitution", "SELECT NULL CODIGO, NULL DESCRICAO, NULL DESCRITIVO FROM KELVO.DUAL "
         "UNION ALL SELECT V.CODIGO, V.DESCRICAO, V.CODIGO || ' - ' || V.DESCRICAO DESCRITIVO "
         "FROM KELVO_FIS.V_OP_ST_DIEF_SAIDA V WHERE V.CODIGO = 1", {}, 2},
        {"DIEF list without tax substitution", "SELECT NULL CODIGO, NULL DESCRICAO, NULL DESCRITIVO FROM DUAL "
         "UNION ALL SELECT V.CODIGO, V.DESCRICAO, V.CODIGO || ' - ' || V.DESCRICAO DESCRITIVO "
         "FROM KELVO_FIS.V_OP_ST_DIEF_SAIDA V WHERE V.CODIGO IN (2, 3, 4)", {}, 4},
        {"ad rem per litre in force", "select c.adrem_icms \"Valor ad rem ICMS por litro\" "
         "from kelvo_fis.combustiveis_trib_monofasic c "
         "where trunc(sysdate) between trunc(nvl(c.inicio_vigencia, sysdate)) and trunc(nvl(c.fim_vigencia, sysdate))"
         "and c.unidade_tributavel = 'L' group by c.adrem_icms", {}, 2},
        {"company's PIS and COFINS deductions", "select nvl(deduz_icms_pis,0) deduz_icms_pis, "
         "nvl(deduz_icms_cofins,0) deduz_icms_cofins, nvl(deduz_fecp_base_cofins,0) deduz_fecp_base_cofins, "
         "nvl(deduz_fecp_base_pis,0) deduz_fecp_base_pis from kelvo_fis.empresa where codigo_empresa = :codigo_empresa",
         {{"codigo_empresa", N(3)}}, 1},
        {"final-consumer substitution flag", "SELECT S.SUBSTITUICAO_TRIBUTARIA FROM KELVO_FIS.SITUACAO_TRIBUTARIA S "
         "WHERE S.CODIGO_SITUACAO_TRIBUTARIA = :CODIGO_SITUACAO_TRIBUTARIA", {{"CODIGO_SITUACAO_TRIBUTARIA", T("010")}}, 1},
        {"retention company name", "SELECT RAZAO_SOCIAL FROM Kelvo_fis.empresa WHERE CODIGO_EMPRESA = :1",
         {{"1", N(1)}}, 1},
        {"retention species name", "SELECT DESCRICAO FROM  KELVO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :1",
         {{"1", T("BOL")}}, 1},
        {"retention supplier name", "SELECT RAZAO_SOCIAL FROM  KELVO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1",
         {{"1", N(3)}}, 1},
        {"Fundersul species label", "SELECT (CODIGO_ESPECIE||' - '||DESCRICAO) FROM KELVO_FIN.ESPECIE_TITULO "
         "WHERE SEQUENCIAL_ESPECIE_TITULO = :1", {{"1", N(1)}}, 1},
        {"Fundersul species lookup", "SELECT SEQUENCIAL_ESPECIE_TITULO \"Cód\", (CODIGO_ESPECIE||' - '||DESCRICAO) "
         "\"Descrição\", CODIGO_ESPECIE \"Código\" FROM KELVO_FIN.ESPECIE_TITULO", {}, 4},
        {"Fundersul company lookup", "SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_EMPRESA \"Código\" "
         "FROM KELVO_FIS.EMPRESA", {}, 3},
        {"Fundersul account name", "SELECT Descricao FROM KELVO_FIS.CONTA_CONTABIL WHERE CONTA = :1",
         {{"1", T("210503")}}, 1},
        {"Fundersul cost object name", "SELECT Descricao FROM KELVO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :1",
         {{"1", T("103")}}, 1},
    };
}

// A text past its column's declared width is refused as the host's server
// refuses it, through the layer and the engine alike, on insert and on
// update; the width counts characters, not bytes.
TEST_F(IcmsSchemaTest, AValuePastItsColumnsWidthIsRefused) {
    // Builds a text of 30 ASCII letters and 30 two-byte UTF-8 sequences: 60 characters but 90
    // bytes. It fits a width of 60 only if the width counts characters.
    const std::string fits = std::string(30, 'a') + [] {
        std::string accents;
        for (int i = 0; i < 30; ++i) accents += "\xC3\xA7";
        return accents;
    }();
    // 73 single-byte characters, 13 past the width of 60 that the message reports.
    const std::string tooLong(73, 'x');
    EXPECT_EQ(Exec("insert into kelvo_ven.grupo_icms (sequencial_grupo_icms, codigo_grupo_icms, descricao) "
                   "values (901, 901, :d)",
                   {{"d", rtl::Variant(fits)}}),
              1);
    // The whole text is compared: the code, the quoted schema, table and column in upper case, and
    // the actual and maximum lengths.
    const char* expected =
        "ORA-12899: value too large for column \"KELVO_VEN\".\"GRUPO_ICMS\".\"DESCRICAO\" (actual: 73, maximum: 60)";
    // The same refusal must come from an insert of a new row and from an update of the row that
    // fits.
    for (const char* statement : {
             "insert into kelvo_ven.grupo_icms (sequencial_grupo_icms, codigo_grupo_icms, descricao) "
             "values (902, 902, :d)",
             "update kelvo_ven.grupo_icms set descricao = :d where sequencial_grupo_icms = 901",
         }) {
        // SCOPED_TRACE names the statement in any failure inside the loop.
        SCOPED_TRACE(statement);
        try {
            // Reaching the next line means the value was stored, which fails the case.
            Exec(statement, {{"d", rtl::Variant(tooLong)}});
            ADD_FAILURE() << "stored";
        } catch (const db::EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), 12899);
            EXPECT_STREQ(e.what(), expected);
        }
    }
    // A direct engine update with a positional ?1 parameter must throw as well, so the width rule
    // holds below the query layer too. Only std::exception is required here, not the code or text.
    EXPECT_THROW(hostschema::ExecuteStatement(connection_->Raw(),
                                              "UPDATE KELVO_VEN.GRUPO_ICMS SET DESCRICAO = ?1 WHERE CODIGO_GRUPO_ICMS = 901",
                                              {rtl::Variant(tooLong + "y")}),
                 std::exception);
    // The row still holds the text that fits, so none of the three refused writes changed it.
    EXPECT_EQ(Stored("SELECT DESCRICAO FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 901").AsString(), fits);
}

// Each case runs in its own transaction that is always rolled back, so "group delete" or "rule
// delete" cannot change the counts of later cases. Catching per case lets one failing statement
// report its name and the loop go on, with Rollback still run.
TEST_F(IcmsSchemaTest, EveryStatementOfTheWindowsRuns) {
    for (const StatementCase& c : WindowStatements()) {
        connection_->Begin();
        try {
            if (c.rows == kExec) {
                // RowsAffected must match changed, so a write that silently reaches no row fails.
                EXPECT_EQ(Exec(c.sql, c.binds), c.changed) << "case '" << c.name << "'";
            } else {
                // RecordCount is compared with the count the seed gives for these binds.
                EXPECT_EQ(Open(c.sql, c.binds)->RecordCount(), c.rows) << "case '" << c.name << "'";
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << "case '" << c.name << "': " << e.what();
        }
        connection_->Rollback();
    }
}

// Without a key the insert takes the sequence's next value, 1000 for the first and 1001 for the
// second. These are read back from the engine, not from the layer.
TEST_F(IcmsSchemaTest, GroupInsertedWithoutKeyTakesTheNextSequenceValue) {
    Exec("insert into Kelvo_Ven.Grupo_Icms (CODIGO_GRUPO_ICMS, DESCRICAO) values (40, 'Laticínios')");
    Exec("insert into Kelvo_Ven.Grupo_Icms (CODIGO_GRUPO_ICMS, DESCRICAO) values (50, 'Bebidas')");
    EXPECT_EQ(Stored("SELECT SEQUENCIAL_GRUPO_ICMS FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 40").AsInteger(),
              1000);
    EXPECT_EQ(Stored("SELECT SEQUENCIAL_GRUPO_ICMS FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 50").AsInteger(),
              1001);
    // A key the statement gives is kept.
    Exec("insert into Kelvo_Ven.Grupo_Icms (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS) values (77, 60)");
    // When the statement gives a key, here 77, the stored row keeps it.
    EXPECT_EQ(Stored("SELECT SEQUENCIAL_GRUPO_ICMS FROM KELVO_VEN.GRUPO_ICMS WHERE CODIGO_GRUPO_ICMS = 60").AsInteger(), 77);
}

// The rules view joins a name to each code of a rule. Rule 1 reads its nature, destination,
// category and tax situation by name, and its tax situation code stays the text "020" with its
// leading zero.
TEST_F(IcmsSchemaTest, RulesViewNamesEveryCodeWithTypedFields) {
    auto q = Open("select * from Kelvo_Ven.V_Item_Grupo_Icms where sequencial_item_grupo_icms = 1");
    ASSERT_EQ(q->RecordCount(), 1);
    struct Expected {
        const char* field;
        std::string text;
    } cases[] = {
        {"NOME", "Venda de mercadoria adquirida de terceiros"},
        {"DESCRICAO_DESTINO", "Dentro do Estado"},
        {"DESCRICAO_CATEGORIA", "Venda"},
        {"DESCRICAO_SITUACAO_TRIBUTARIA", "Com redução de base de cálculo"},
        {"CODIGO_SITUACAO_TRIBUTARIA", "020"},
        {"TIPO_FUNDO_POBREZA_DIFAL", "G"},
    };
    // The field name follows each mismatch.
    for (const auto& c : cases) EXPECT_EQ(q->FieldByName(c.field)->AsString(), c.text) << c.field;
    // The nature code reads as a float, so 5.102 keeps its decimals.
    EXPECT_DOUBLE_EQ(q->FieldByName("CODIGO_NATUREZA_OPERACAO")->AsFloat(), 5.102);
    EXPECT_DOUBLE_EQ(q->FieldByName("REDUCAO")->AsFloat(), 41.667);
    // MOTREDADREM reads as 9 for rule 1.
    EXPECT_EQ(q->FieldByName("MOTREDADREM")->AsInteger(), 9);

    // A rule with a retention title: the codes behind its keys. Fields are
    // typed by their columns, so an empty first row does not make texts of them.
    Exec("update kelvo_ven.item_grupo_icms set empresa_local_retencao = 2, especie_retencao = 1, "
         "fornecedor_retencao = 1, conta_contabil_retencao = 14, objeto_custo_retencao = 102, "
         "cst_simples_nacional = '101', cst_consumidor_final = '060' where sequencial_item_grupo_icms = 2");
    // Ordering by key puts rule 1 first. Locate then moves to rule 2, whose retention keys the
    // update above has just set.
    q = Open("select * from (select * from Kelvo_Ven.V_Item_Grupo_Icms where sequencial_grupo_icms = 1 "
             "order by sequencial_item_grupo_icms) X");
    // ASSERT stops the test when rule 2 is missing, since the reads below would otherwise read
    // whichever row is current.
    ASSERT_TRUE(q->Locate("SEQUENCIAL_ITEM_GRUPO_ICMS", rtl::Variant(2)));
    EXPECT_EQ(q->FieldByName("NOME_EMPRESA")->AsString(), "Frigorífico Pantanal S.A.");
    EXPECT_EQ(q->FieldByName("CODIGO_ESPECIE")->AsString(), "DAE");
    EXPECT_EQ(q->FieldByName("NOME_ESPECIE")->AsString(), "Documento de arrecadação estadual");
    EXPECT_EQ(q->FieldByName("NOME_FORNECEDOR")->AsString(), "Secretaria de Estado de Fazenda de Mato Grosso do Sul");
    // CONTA is compared as an integer although its type is Float, which works because 210502 is
    // whole.
    EXPECT_EQ(q->FieldByName("CONTA")->AsInteger(), 210502);
    EXPECT_EQ(q->FieldByName("NOME_CONTA_CONTABIL")->AsString(), "ICMS retido a recolher");
    EXPECT_EQ(q->FieldByName("NOME_OBJ_CUSTO")->AsString(), "Comercial");
    EXPECT_EQ(q->FieldByName("DESCRICAO_CST_SIMPLES_NACIONAL")->AsString(),
              "Tributada pelo Simples Nacional com permissão de crédito");
    EXPECT_EQ(q->FieldByName("DESCRICAO_CST_CONSUMIDOR_FINAL")->AsString(),
              "ICMS cobrado anteriormente por substituição tributária");
    // Rule 2's tax situation gives a taxation type of 0, read as Integer.
    EXPECT_EQ(q->FieldByName("CODIGO_TIPO_TRIBUTACAO")->AsInteger(), 0);
    // These types follow the columns even though rule 1, read first, has these fields null.
    EXPECT_EQ(q->FieldByName("CONTA")->DataType(), db::TFieldType::Float);
    EXPECT_EQ(q->FieldByName("CODIGO_TIPO_TRIBUTACAO")->DataType(), db::TFieldType::Integer);
    EXPECT_EQ(q->FieldByName("NOME_EMPRESA")->DataType(), db::TFieldType::String);
}

// Deleting rule 1 removes its benefits but not the price-list or added-tax rows of other rules: 1
// and 5 remain.
TEST_F(IcmsSchemaTest, DeletingARuleOrGroupDeletesWhatHangsOffIt) {
    Exec("delete from kelvo_ven.item_grupo_icms where sequencial_item_grupo_icms = 1");
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 1")
                  .AsInteger(), 0);
    // The fuel rule 8 keeps its own list rows.
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.ITEM_GRUPO_ICMS_PRODUTO_PAUTA").AsInteger(), 1);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO").AsInteger(), 5);

    // The delete without FROM goes through the dialect. Removing group 1 removes its remaining
    // rules and their added taxes: of 9 rules, the 5 of group 1 are gone, leaving 4, and 2
    // added-tax rows go with them, leaving 3.
    Exec("delete Kelvo_Ven.Grupo_Icms where SEQUENCIAL_GRUPO_ICMS = 1");
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.ITEM_GRUPO_ICMS WHERE SEQUENCIAL_GRUPO_ICMS = 1").AsInteger(), 0);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO").AsInteger(), 3);  // rules 7 and 8
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM KELVO_VEN.ITEM_GRUPO_ICMS").AsInteger(), 4);
}

// formula_beneficio answers by the pairing of kind and state. Kind CP has one formula for MS and
// another for MT, and kind ID has one only without a state. Every other pairing in the list gives
// null.
TEST_F(IcmsSchemaTest, BenefitFormulaByKindAndState) {
    const std::string sql =
        "select kelvo_ven.pkg_grupo_icms_beneficiofiscal.formula_beneficio(:beneficio_fiscal, :uf) formula from kelvo.dual";
    struct Case {
        const char* kind;
        const char* uf;
        const char* formula;  // nullptr: none defined
    } cases[] = {
        {"CP", "MS", "(BASE_ICMS * ALIQUOTA_CREDITO_PRESUMIDO / 100) - VALOR_RETENCAO"},
        {"CP", "MT", "BASE_ICMS * ALIQUOTA_CREDITO_PRESUMIDO / 100"},
        {"CP", "SP", nullptr},
        {"CP", "", nullptr},
        {"ID", "", "VALOR_ICMS_SEM_REDUCAO - VALOR_ICMS"},
        {"ID", "MS", nullptr},
        {"", "MS", nullptr},
    };
    // Each case opens its own query with both parameters bound as text.
    for (const auto& c : cases) {
        auto q = Open(sql, {{"beneficio_fiscal", T(c.kind)}, {"uf", T(c.uf)}});
        rtl::Variant formula = q->FieldByName("FORMULA")->Value();
        // A nullptr formula in a case means the result must be null, not an empty text.
        if (c.formula) EXPECT_EQ(formula.AsString(), c.formula) << c.kind << "/" << c.uf;
        else EXPECT_TRUE(formula.IsNull()) << c.kind << "/" << c.uf;
    }
    // The list passes a third text; it reads the same formula.
    auto q = Open("select kelvo_ven.pkg_grupo_icms_beneficiofiscal.formula_beneficio('CP', 'MT', 'N') f from dual");
    // The three-argument call with 'N', the form kBenefits uses, returns the same text as the
    // two-argument call for CP and MT.
    EXPECT_EQ(q->Fields(0)->AsString(), "BASE_ICMS * ALIQUOTA_CREDITO_PRESUMIDO / 100");
}

// possui_filhos gives 1 for accounts 10 and 12 and 0 for 13 and 30. It gives 0 for the unknown 999
// and for a null bind, so an unknown account passes the leaf test in kPostingAccounts and the
// presumed-credit check.
TEST_F(IcmsSchemaTest, SubAccountTest) {
    const std::string sql = "select kelvo_fis.pkg_conta_contabil.possui_filhos(:codigo) f from dual";
    struct Case {
        rtl::Variant account;
        int expected;
    } cases[] = {{N(10), 1}, {N(12), 1}, {N(13), 0}, {N(30), 0}, {N(999), 0}, {rtl::Variant(), 0}};
    // The message prints the bound account, so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(Open(sql, {{"codigo", c.account}})->Fields(0)->AsInteger(), c.expected) << c.account.AsString();
}

// The function is called here with empty parentheses and in the window statement without them, and
// both read as a table through table(). Ordered by campo, [MOTIVO] comes first of the two
// variables for kind ID.
TEST_F(IcmsSchemaTest, NoteVariablesReadAsATable) {
    auto q = Open("select v.campo, v.significado from table(KELVO_VEN.PKG_GRUPO_ICMS_BENEFICIOFISCAL."
                  "PPL_VARIAVEIS_DADOS_INF_EFD()) v where v.beneficio_fiscal = 'ID' order by v.campo");
    // The checks below read the first row, the one ordering by campo puts first.
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName("CAMPO")->AsString(), "[MOTIVO]");
    EXPECT_EQ(q->FieldByName("SIGNIFICADO")->AsString(), "Motivo da desoneração");
}

// A second connection, under another user, counts the view's 9 rows through kItemViewEngineName.
// The rules view is therefore stored in the shared server files and not made per connection.
TEST_F(IcmsSchemaTest, RulesViewReachesEveryConnection) {
    auto second = hostschema::OpenServer(folder_, "OTHER");
    EXPECT_EQ(hostschema::QueryValue(second->Raw(), "SELECT COUNT(*) FROM " + std::string(hostschema::kItemViewEngineName))
                  .AsInteger(), 9);
}

// A TempServer already holds the ICMS rows without SeedIcmsDemo being called here: 3 groups, 9
// rules and one inactive category.
TEST(IcmsDemo, TheDemoServerHoldsTheIcmsRows) {
    testing_support::TempServer server;
    auto connection = server.Connect();
    EXPECT_EQ(hostschema::QueryValue(connection->Raw(), "SELECT COUNT(*) FROM KELVO_VEN.GRUPO_ICMS").AsInteger(), 3);
    EXPECT_EQ(hostschema::QueryValue(connection->Raw(), "SELECT COUNT(*) FROM KELVO_VEN.ITEM_GRUPO_ICMS").AsInteger(), 9);
    EXPECT_EQ(hostschema::QueryValue(connection->Raw(),
                                     "SELECT COUNT(*) FROM KELVO_VEN.CATEGORIA_PEDIDO WHERE ATIVA = 0").AsInteger(), 1);
}

}  // namespace
