// The demo server's ICMS rows. Dates are day counts since 30/12/1899 (45292
// is 01/01/2024). Operation natures are codes with decimals, as the host keeps
// them (5.102 is shown as 5,102).
#include "platform/hostschema/icms/IcmsDemoSeed.h"

#include <string_view>

#include "platform/db/Connection.h"
#include "platform/hostschema/DemoSeed.h"
#include "platform/hostschema/EngineSql.h"

namespace hostschema {

namespace {

// The lookup rows form small structures that the ICMS code reads. REGIAO_UF mixes the groups DE,
// FE and EX with the state codes, so it matches both TIPO_NATUREZA and a rule's DESTINO such as
// 'MT'. Accounts 10 → 11 → 12 form a chain with 13 to 17 as leaves under 12, so POSSUI_FILHOS
// gives 1 for 12 and 0 for 14. Fuel 1 ends on day 45291 and fuel 2 starts on 45292, so the two
// periods meet without overlapping. FORMULA_BENEFICIO_FISCAL has CP only for MS and MT, so
// FORMULA_BENEFICIO finds nothing for CP with SP. For ID with a null state, it finds the stateless
// ID formula.
constexpr std::string_view kLookupRows = R"sql(
INSERT INTO KELVO_FIS.REGIAO_UF (CODIGO_REGIAO_UF, DESCRICAO) VALUES
    ('DE', 'Dentro do Estado'), ('FE', 'Fora do Estado'), ('EX', 'Exterior'),
    ('AC', 'Acre'), ('AL', 'Alagoas'), ('AM', 'Amazonas'), ('AP', 'Amapá'), ('BA', 'Bahia'), ('CE', 'Ceará'),
    ('DF', 'Distrito Federal'), ('ES', 'Espírito Santo'), ('GO', 'Goiás'), ('MA', 'Maranhão'),
    ('MG', 'Minas Gerais'), ('MS', 'Mato Grosso do Sul'), ('MT', 'Mato Grosso'), ('PA', 'Pará'),
    ('PB', 'Paraíba'), ('PE', 'Pernambuco'), ('PI', 'Piauí'), ('PR', 'Paraná'), ('RJ', 'Rio de Janeiro'),
    ('RN', 'Rio Grande do Norte'), ('RO', 'Rondônia'), ('RR', 'Roraima'), ('RS', 'Rio Grande do Sul'),
    ('SC', 'Santa Catarina'), ('SE', 'Sergipe'), ('SP', 'São Paulo'), ('TO', 'Tocantins');

INSERT INTO KELVO_FIS.PAIS (ID_PAIS, CODIGO_PAIS, NOME) VALUES
    (1, '55', 'Brasil'),
    (2, '5860', 'Paraguai');

-- Saídas of Brazil and Paraguay; import ICMS is no output tax.
INSERT INTO KELVO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, SAIDA) VALUES
    (1, 'ICMS', 1), (2, 'IPI', 1), (3, 'PIS', 1), (4, 'COFINS', 1), (5, 'FCP - Fundo de Combate à Pobreza', 1),
    (6, 'ICMS ST', 1), (7, 'ICMS Importação', 0), (8, 'IVA', 1);
INSERT INTO KELVO_FIS.PAIS_TIPO_IMPOSTO (ID_PAIS, CODIGO_TIPO_IMPOSTO) VALUES
    (1, 1), (1, 2), (1, 3), (1, 4), (1, 5), (1, 6), (1, 7), (2, 8);

-- Company 3 shares its accounts with company 1.
INSERT INTO KELVO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (3, 1);

-- Company 1's liabilities: synthetic accounts 2, 21 and 2105 above the leaves
-- that take postings (one inactive, one hidden from the financial module);
-- company 2 uses the number 210501 as well; company 3 lends one account.
INSERT INTO KELVO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, CODIGO_CONTA_CONTABIL_PAI,
                                      ATIVA, VISIVEL_FINANCEIRO, POSSUI_CENTRO_CUSTO) VALUES
    (10, 1, 2, 'Passivo', NULL, 1, 1, 0),
    (11, 1, 21, 'Passivo circulante', 10, 1, 1, 0),
    (12, 1, 2105, 'Impostos a recolher', 11, 1, 1, 0),
    (13, 1, 210501, 'ICMS a recolher', 12, 1, 1, 0),
    (14, 1, 210502, 'ICMS retido a recolher', 12, 1, 1, 1),
    (15, 1, 210503, 'Fundersul a recolher', 12, 1, 1, 1),
    (16, 1, 210504, 'ICMS ST antecipado a recolher', 12, 0, 1, 0),
    (17, 1, 210505, 'Crédito presumido de ICMS', 12, 1, 0, 0),
    (20, 2, 210501, 'ICMS a recolher', NULL, 1, 1, 0),
    (30, 3, 310101, 'Despesas com ICMS', NULL, 1, 1, 0);

INSERT INTO KELVO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES
    (101, 'Administrativo', 1), (102, 'Comercial', 1), (103, 'Logística', 1), (104, 'Industrial (encerrado)', 0);
INSERT INTO KELVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES
    (14, 102), (15, 101), (15, 103);

INSERT INTO KELVO_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, CODIGO_SUBITEM,
                                      DESCRICAO_FUNDAMENTACAO_LEGAL) VALUES
    (1, 'Crédito presumido de ICMS', 'C', 0, '2.1', 'Decreto nº 12.056/2006, art. 1º'),
    (2, 'Estorno de débito de ICMS', 'E', 1, '2.2', 'RICMS, art. 85'),
    (3, 'Débito do diferencial de alíquotas', 'D', NULL, '1.1', 'Emenda Constitucional nº 87/2015');

INSERT INTO KELVO_FIS.COMBUSTIVEIS_TRIB_MONOFASIC (ID_COMBUSTIVEL, DESCRICAO, UNIDADE_TRIBUTAVEL, ADREM_ICMS,
                                                   INICIO_VIGENCIA, FIM_VIGENCIA) VALUES
    (1, 'Gasolina e etanol anidro', 'L', 1.22, 45078, 45291),
    (2, 'Gasolina e etanol anidro', 'L', 1.3721, 45292, NULL),
    (3, 'Óleo diesel e biodiesel', 'L', 1.0635, 45078, NULL),
    (4, 'Gás liquefeito de petróleo', 'KG', 1.2571, 45078, NULL);

INSERT INTO KELVO_FIS.OPERACAO_ST_DIEF (CODIGO, DESCRICAO, OPERACAO) VALUES
    (1, 'Saída com ICMS ST destacado na nota fiscal', 'S'),
    (2, 'Saída de mercadoria com ICMS ST retido anteriormente', 'S'),
    (3, 'Saída de mercadoria com ICMS ST recolhido por antecipação', 'S'),
    (4, 'Saída isenta ou não tributada de mercadoria sujeita a ICMS ST', 'S'),
    (5, 'Entrada com ICMS ST retido pelo remetente', 'E');

INSERT INTO KELVO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, OPERACAO, TIPO_NATUREZA) VALUES
    (1.102, 'Compra para comercialização', 'E', 'DE'),
    (2.102, 'Compra para comercialização (fora do estado)', 'E', 'FE'),
    (5.101, 'Venda de produção do estabelecimento', 'S', 'DE'),
    (5.102, 'Venda de mercadoria adquirida de terceiros', 'S', 'DE'),
    (5.152, 'Transferência de mercadoria adquirida de terceiros', 'S', 'DE'),
    (5.405, 'Venda de mercadoria com ICMS ST retido anteriormente', 'S', 'DE'),
    (5.910, 'Remessa em bonificação', 'S', 'DE'),
    (6.101, 'Venda de produção do estabelecimento (fora do estado)', 'S', 'FE'),
    (6.102, 'Venda de mercadoria adquirida de terceiros (fora do estado)', 'S', 'FE'),
    (6.404, 'Venda de mercadoria com ICMS ST já retido (fora do estado)', 'S', 'FE'),
    (7.101, 'Venda de produção do estabelecimento ao exterior', 'S', 'EX');

INSERT INTO KELVO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CNPJ) VALUES
    (1, 'Secretaria de Estado de Fazenda de Mato Grosso do Sul', '02.935.843/0001-05'),
    (2, 'Fundo de Desenvolvimento do Sistema Rodoviário de MS', '15.412.257/0001-28'),
    (3, 'Secretaria de Estado de Fazenda de Mato Grosso', '03.507.415/0001-44');

INSERT INTO KELVO_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) VALUES
    (1, 'DAE', 'Documento de arrecadação estadual'),
    (2, 'GNRE', 'Guia nacional de recolhimento de tributos estaduais'),
    (3, 'BOL', 'Boleto bancário'),
    (4, 'DP', 'Duplicata');

INSERT INTO KELVO_VEN.BENEFICIO_FISCAL (CODIGO_BENEFICIO_FISCAL, DESCRICAO_BENEFICIO_FISCAL) VALUES
    ('CP', 'Crédito Presumido'),
    ('ID', 'ICMS Desonerado'),
    ('RB', 'Redução de Base de Cálculo');
INSERT INTO KELVO_VEN.FORMULA_BENEFICIO_FISCAL (BENEFICIO_FISCAL, UF, FORMULA) VALUES
    ('CP', 'MS', '(BASE_ICMS * ALIQUOTA_CREDITO_PRESUMIDO / 100) - VALOR_RETENCAO'),
    ('CP', 'MT', 'BASE_ICMS * ALIQUOTA_CREDITO_PRESUMIDO / 100'),
    ('ID', NULL, 'VALOR_ICMS_SEM_REDUCAO - VALOR_ICMS');
INSERT INTO KELVO_VEN.VARIAVEL_BENEFICIO_FISCAL (BENEFICIO_FISCAL, CAMPO, SIGNIFICADO) VALUES
    ('CP', '[VALOR_CREDITO]', 'Valor do crédito presumido do documento'),
    ('CP', '[ALIQUOTA]', 'Alíquota do crédito presumido'),
    ('CP', '[DECRETO]', 'Decreto que concede o benefício'),
    ('ID', '[VALOR_DESONERADO]', 'Valor do ICMS desonerado do item'),
    ('ID', '[MOTIVO]', 'Motivo da desoneração');
)sql";

// Three groups; their rules, with the values the detail window gives a new
// rule set afterwards where a rule leaves them empty.
constexpr std::string_view kGroupRows = R"sql(
INSERT INTO KELVO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) VALUES
    (1, 10, 'Carnes bovinas resfriadas'),
    (2, 20, 'Embutidos e industrializados'),
    (3, 30, 'Combustíveis');

INSERT INTO KELVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_GRUPO_ICMS) VALUES
    (1, '1001', 'Picanha bovina resfriada (kg)', 1),
    (2, '1002', 'Alcatra bovina resfriada (kg)', 1),
    (3, '1003', 'Costela bovina resfriada (kg)', 1),
    (4, '2001', 'Salsicha tipo hot dog (5 kg)', 2),
    (5, '2002', 'Linguiça toscana (1 kg)', 2),
    (6, '3001', 'Óleo diesel S10 (litro)', 3);

INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, DESTINO,
    SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO, OBSERVACAO,
    GERA_COMISSAO, GERA_CONTAS_RECEBER, GERA_SAIDA_ESTOQUE, MARGEM_LUCRO, ICMS_INTERNO, ICMS_DIFERIDO,
    ALIQUOTA_INTERNA_DEST_DIFAL, ALIQUOTA_FUNDO_POBREZA_DIFAL, ALIQUOTA_CREDITO_PRESUMIDO, OPERACAO_ST_DIEF,
    POSSUI_EXCEC_SIMPLES_NACIONAL, CST_SIMPLES_NACIONAL, ALIQUOTA_SIMPLES_NACIONAL, REDUCAO_SIMPLES_NACIONAL,
    OBSERVACAO_SIMPLES_NACIONAL, RETENCAO_SIMPLES_NACIONAL, PRESUMIDO_SIMPLES_NACIONAL, CST_CONSUMIDOR_FINAL,
    ALIQUOTA_CONSUMIDOR_FINAL, REDUCAO_CONSUMIDOR_FINAL, ALIQUOTA_DESTINO, ADREMICMSRET) VALUES
    (1, 1, 'DE', 1, 5.102, '020', 12, 41.667, 'Base de cálculo reduzida: carga tributária de 7%.',
     1, 1, 1, NULL, NULL, NULL, 0, 0, 7, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (2, 1, 'MT', 1, 6.102, '000', 12, 0, NULL,
     1, 1, 1, NULL, NULL, NULL, 17, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, '000', 17, 0, NULL, NULL),
    (3, 1, 'SP', 1, 6.102, '000', 12, 0, NULL,
     1, 1, 1, NULL, NULL, NULL, 18, 2, NULL, NULL, 1, '101', 7, 0, 'Cliente optante pelo Simples Nacional.', 3, 4,
     NULL, NULL, NULL, NULL, NULL),
    (4, 1, 'DE', 3, 5.152, '051', 12, 0, 'ICMS diferido nas transferências.',
     0, 0, 1, NULL, NULL, 100, 0, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (5, 1, 'DE', 2, 5.910, '040', 0, 0, 'Bonificação isenta.',
     0, 0, 1, NULL, NULL, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (6, 2, 'DE', 1, 5.405, '060', 17, 0, NULL,
     1, 1, 1, 40, 17, NULL, 0, 0, NULL, 2, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (7, 2, 'FE', 1, 6.404, '010', 12, 0, NULL,
     1, 1, 1, 35, 18, NULL, 18, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (8, 3, 'DE', 1, 5.102, '015', 1.3721, 0, 'ICMS monofásico ad rem por litro.',
     1, 1, 1, NULL, NULL, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0.3333, NULL),
    (9, 3, 'DE', 4, 5.102, '061', 0, 0, NULL,
     1, 1, 1, NULL, NULL, NULL, 0, 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1.0635);

UPDATE KELVO_VEN.ITEM_GRUPO_ICMS SET
    MARGEM_LUCRO = COALESCE(MARGEM_LUCRO, 0), REDUCAO_SUBSTITUICAO = COALESCE(REDUCAO_SUBSTITUICAO, 0),
    ICMS_INTERNO = COALESCE(ICMS_INTERNO, 0), ANULACAO_PROPORCIONAL = COALESCE(ANULACAO_PROPORCIONAL, 0),
    REDUCAO_ST_ANTECIPADO = 0, REGIME_RICMS_DECRETO_49113 = 0, DESCONTO_SUFRAMA = 0, ALIQUOTA_RETENCAO = 0,
    GERAR_TITULO_PAGAR_RETENCAO = 0, IVA = 0, ICMS_INTERNO_DESTINO = 0, ICMS_OPERACAO = 0,
    GERAR_TITULO_PAGAR_ICMSST_ANT = 0, DESCONTA_ICMS_ISENTO = 0, ALIQUOTA_DESCONTO_ICMS_ISENTO = 0,
    AGREGAR_IPI_ICMS = 0, ALIQUOTA_CREDITO_PRESUMIDO_MT = 0, ALIQ_INT_REDUCAO_DEST_DIFAL = 0,
    ALIQUOTA_DESONERACAO_BENEFICIO = 0, ALIQUOTA_FUNDERSUL = 0, GERAR_TITULO_PAGAR_FUNDERSUL = 0,
    CALCULA_ICMSST_RETIDO_ANT = 0, TIPO_FUNDO_POBREZA_DIFAL = 'G',
    RETENCAO_SIMPLES_NACIONAL = COALESCE(RETENCAO_SIMPLES_NACIONAL, 0),
    PRESUMIDO_SIMPLES_NACIONAL = COALESCE(PRESUMIDO_SIMPLES_NACIONAL, 0),
    MARGEM_LUCRO_SSN = 0, REDUCAO_SUBSTITUICAO_SSN = 0, ANULACAO_PROPORCIONAL_SSN = 0, ICMS_INTERNO_SSN = 0,
    CALCULA_ICMSST_RETIDO_SSN = 0, MARGEM_LUCRO_SSC = 0, REDUCAO_SUBSTITUICAO_SSC = 0, ANULACAO_PROPORCIONAL_SSC = 0,
    ICMS_INTERNO_SSC = 0, CALCULA_ICMSST_RETIDO_SSC = 0, ICMS_DIFERIDO = COALESCE(ICMS_DIFERIDO, 0),
    ICMS_DIFERIDO_SIMPLES_NACIONAL = 0, ICMS_DIFERIDO_CONSUMIDOR_FINAL = 0, TIPO_DOCUMENTO_ICMSST_ANTEC = 'G',
    POSSUI_EXCECAO_BASE_PIS_COFINS = 0, DEDUZ_ICMS_BASE_PIS = 0, DEDUZ_ICMS_BASE_COFINS = 0, DEDUZ_FECP_BASE_PIS = 0,
    DEDUZ_FECP_BASE_COFINS = 0, FORMA_DIFAL_NAO_CONTRIBUINTE = 'U', FORMA_DIFAL_CONSUMIDOR_FINAL = 'N',
    ALIQUOTA_FUNDEINFRA = 0, MOTREDADREM = 9, ADREMICMSRET = COALESCE(ADREMICMSRET, 0),
    ALIQUOTA_DESTINO = COALESCE(ALIQUOTA_DESTINO, 0), NAO_UTILIZAR_PAUTA_ICMS = 0, NAO_UTILIZAR_PAUTA_ICMS_ST = 0
WHERE SEQUENCIAL_ITEM_GRUPO_ICMS < 1000;

-- The interstate beef sale adds the poverty fund and IPI; the beef rule
-- within the state keeps the reference price off the sirloin.
INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO (ID_ITEM_GRUPO_ICMS_IMPOSTO, SEQUENCIAL_ITEM_GRUPO_ICMS,
                                               CODIGO_TIPO_IMPOSTO, ALIQUOTA, ORDEM, FORMULA, FORMULA_DEVOLUCAO) VALUES
    (1, 3, 5, 2, 1, 'BASE_ICMS * ALIQUOTA / 100', 'BASE_ICMS_DEVOLVIDA * ALIQUOTA / 100'),
    (2, 3, 2, 5, 2, 'VALOR_PRODUTOS * ALIQUOTA / 100', NULL),
    (3, 7, 6, 18, 1, '(BASE_ST * ALIQUOTA / 100) - VALOR_ICMS', NULL);
INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS_PRODUTO_PAUTA (ID_ITEM_GRUPO_ICMS_PROD_PAUTA, SEQUENCIAL_ITEM_GRUPO_ICMS,
                                                     SEQUENCIAL_PRODUTO) VALUES
    (1, 1, 2);

-- Presumed credit of company 1 in MS (with a retention title) and of
-- company 2 in MT on the beef rule within the state; a relief under the
-- SEFAZ resolution without a company.
INSERT INTO KELVO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL (ID_GRUPO_ICMS_BENEFICIO_FISCAL, SEQUENCIAL_ITEM_GRUPO_ICMS,
    CODIGO_EMPRESA, BENEFICIO_FISCAL, UF, ALIQUOTA_CREDITO_PRESUMIDO, ALIQUOTA_RETENCAO, DECRETO, CODIGO_AJUSTE,
    ID_HISTORICO_ICMS, OBSERVACAO, GERAR_TITULO_PAGAR_RETENCAO, EMPRESA_LOCAL_RETENCAO, ESPECIE_RETENCAO,
    FORNECEDOR_RETENCAO, CONTA_CONTABIL_RETENCAO, OBJETO_CUSTO_RETENCAO, CODIGO_AJUSTE_APURACAO, ALIQUOTA_CUSTO_ICMS,
    ALIQUOTA_BENEFICIO_FISCAL, REDUCAO_BENEFICIO_FISCAL, POSSUI_RESOLUCAO_SEFAZ_33) VALUES
    (1, 1, 1, 'CP', 'MS', 6, 1, 'Decreto nº 12.056/2006', 'MS10000001', 1,
     'Crédito presumido de [ALIQUOTA]% conforme [DECRETO].', 1, 1, 1, 1, 14, 102, 'MS020001', 3.5, NULL, NULL, 0),
    (2, 1, 2, 'CP', 'MT', 3, 0, 'Decreto nº 231/2015', 'MT10000002', 1,
     'Crédito presumido de [ALIQUOTA]% conforme [DECRETO].', 0, NULL, NULL, NULL, NULL, NULL, 'MT020002', 0, NULL,
     NULL, 0),
    (3, 1, NULL, 'ID', NULL, 0, 0, NULL, NULL, 2, 'ICMS desonerado: [VALOR_DESONERADO].', 0, NULL, NULL, NULL, NULL,
     NULL, NULL, 0, 12, 41.667, 1);

-- The first fuel rule carries one of each list: two added taxes, the diesel
-- outside the reference price and a benefit of each kind.
INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS_IMPOSTO (ID_ITEM_GRUPO_ICMS_IMPOSTO, SEQUENCIAL_ITEM_GRUPO_ICMS,
                                               CODIGO_TIPO_IMPOSTO, ALIQUOTA, ORDEM, FORMULA, FORMULA_DEVOLUCAO) VALUES
    (4, 8, 5, 2, 1, 'BASE_ICMS * ALIQUOTA / 100', 'BASE_ICMS_DEVOLVIDA * ALIQUOTA / 100'),
    (5, 8, 6, 12, 2, 'QUANTIDADE * ADREM_ICMS', NULL);
INSERT INTO KELVO_VEN.ITEM_GRUPO_ICMS_PRODUTO_PAUTA (ID_ITEM_GRUPO_ICMS_PROD_PAUTA, SEQUENCIAL_ITEM_GRUPO_ICMS,
                                                     SEQUENCIAL_PRODUTO) VALUES
    (2, 8, 6);
INSERT INTO KELVO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL (ID_GRUPO_ICMS_BENEFICIO_FISCAL, SEQUENCIAL_ITEM_GRUPO_ICMS,
    CODIGO_EMPRESA, BENEFICIO_FISCAL, UF, ALIQUOTA_CREDITO_PRESUMIDO, ALIQUOTA_RETENCAO, DECRETO, CODIGO_AJUSTE,
    ID_HISTORICO_ICMS, OBSERVACAO, GERAR_TITULO_PAGAR_RETENCAO, EMPRESA_LOCAL_RETENCAO, ESPECIE_RETENCAO,
    FORNECEDOR_RETENCAO, CONTA_CONTABIL_RETENCAO, OBJETO_CUSTO_RETENCAO, CODIGO_AJUSTE_APURACAO, ALIQUOTA_CUSTO_ICMS,
    ALIQUOTA_BENEFICIO_FISCAL, REDUCAO_BENEFICIO_FISCAL, POSSUI_RESOLUCAO_SEFAZ_33) VALUES
    (4, 8, 2, 'CP', 'MT', 4, 0, 'Decreto nº 231/2015', 'MT10000004', 1,
     'Crédito presumido de [ALIQUOTA]% conforme [DECRETO].', 0, NULL, NULL, NULL, NULL, NULL, 'MT020004', 1.5, NULL,
     NULL, 0),
    (5, 8, NULL, 'ID', NULL, 0, 0, NULL, NULL, 2, 'Diesel com ICMS desonerado: [VALOR_DESONERADO].', 0, NULL, NULL,
     NULL, NULL, NULL, NULL, 0, 1.3721, 0, 1),
    (6, 8, NULL, 'RB', NULL, 0, 0, NULL, 'MS10000006', 3, 'Base reduzida: [MOTIVO].', 0, NULL, NULL, NULL, NULL, NULL,
     'MS020006', 0, NULL, NULL, 0);
)sql";

}  // namespace

// Runs the two scripts in turn on whatever transaction the caller holds. If the group script
// throws, the lookup rows are already in, and removing them is left to the caller. SeedIcmsDemo's
// rollback does exactly that.
void SeedIcmsRows(db::Connection& connection) {
    // This script must run first because the group rows name keys that only it inserts. These are
    // nature 5.102, tax types 2, 5 and 6, account 14, cost object 102, supplier 1, species 1 and
    // history codes 1 to 3.
    connection.ExecuteScript(kLookupRows);
    // Besides its inserts, the group script has an UPDATE that fills every rule keyed below 1000,
    // so rules created later from the sequences are not touched. COALESCE keeps what an insert
    // set: rule 6 keeps MARGEM_LUCRO 40, while rule 1's NULL becomes 0. Columns written as plain
    // constants, such as IVA = 0 or TIPO_FUNDO_POBREZA_DIFAL = 'G', are overwritten on every such
    // rule. Rule 1's REDUCAO of 41.667 on a rate of 12 leaves 12 × (1 − 0.41667) ≈ 7, the load its
    // OBSERVACAO states. Rule 8's rate of 1.3721 equals fuel 2's ADREM_ICMS.
    connection.ExecuteScript(kGroupRows);
}

// Seeds in dependency order between one Begin and one Commit: frame rows first, then ICMS rows,
// then the user's company choices. On any exception the work is rolled back and the exception
// passes on. Begin sits outside the try, so if Begin itself throws, the catch is not entered and
// there is nothing to roll back.
void SeedIcmsDemo(db::Connection& connection) {
    // Every statement of the three steps below runs on this connection after Begin. Commit
    // therefore publishes them together, and Rollback drops them together.
    connection.Begin();
    // The catch (...) below takes every exception type, not only rtl::Exception, so a failure of
    // any kind reaches the rollback.
    try {
        // The frame rows come first because the ICMS rules name order categories 1 to 4 and tax
        // situations such as '020', '060' and '101'. The frame's demo seeding provides those.
        SeedFrameDemo(connection);
        // Adds the lookups and the three groups on this same transaction. SeedIcmsRows opens no
        // transaction of its own, so a failure inside it is undone here together with the frame
        // rows.
        SeedIcmsRows(connection);
        // Inserts one USUARIO_EMPRESA row for each of companies 1 and 2, for the connection's
        // user. The name and the code are bound as parameters ?1 and ?2, so the name needs no
        // quoting. Company 3 gets no row, since it appears only as sharing accounts with company 1
        // through FILIAL.
        for (int company : {1, 2})
            ExecuteStatement(connection.Raw(), "INSERT INTO KELVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?1, ?2)",
                             {rtl::Variant(connection.UserName()), rtl::Variant(company)});
        // Reached only when all three steps returned without throwing. A throw from Commit itself
        // also lands in the catch below.
        connection.Commit();
    } catch (...) {
        // Rolls back only while the connection still reports an open transaction, so Rollback is
        // never called on one that has already ended. The rows of all three steps are dropped
        // together.
        if (connection.InTransaction()) connection.Rollback();
        // Rethrows the original exception object unchanged, so the caller sees the failure of the
        // step that raised it.
        throw;
    }
}

}  // namespace hostschema
