// The demo server's freight bills. Dates are day counts since 30/12/1899
// (45352 is 01/03/2024).
#include "platform/hostschema/freight/FreightDemoSeed.h"

#include <string_view>

#include "platform/db/Connection.h"

namespace hostschema {

namespace {

// Each bill keeps VALOR_ICMS = BASE_CALCULO × ALIQUOTA / 100. Bill 1 gives 1850 × 12 / 100 = 222,
// and bill 2 gives 980.4 × 7 / 100 = 68.628, stored as 68.63. Payment runs from the bill's
// SEQUENCIAL_NOTA_SAIDA_FRETE through RELACIONAMENTO_TITULO_RECEBER to the title's collection
// kind: 5001 → title 100 → kind 2 'BL', 5004 → title 101 → kind 1 'AV', and 5003 → title 102,
// whose kind is NULL; 5002 has no link row. A rural flag of 1 is paired with a property owned by
// that same party: on bill 2, sender 3 uses property 10 of person 3. Bill 1's note mixes CR LF and
// bare LF line breaks, and bill 3's note is padded with blanks.
constexpr std::string_view kFreightDemoRows = R"sql(
INSERT INTO KELVO_FIS.FRETE_PESSOA (CODIGO_PESSOA, NOME, ENDERECO, CIDADE, UF, CPF_CNPJ, RG_INSC) VALUES
    (1, 'Agropecuária Três Lagoas Ltda', 'Rodovia BR-262, km 12', 'Três Lagoas', 'MS', '12.345.678/0001-90', '28.123.456-7'),
    (2, 'Frigorífico Pantanal S.A.', 'Av. Industrial, 1500', 'Cuiabá', 'MT', '22.333.444/0001-90', '13.111.222-3'),
    (3, 'João Batista da Silva', 'Rua das Flores, 45', 'Campo Grande', 'MS', '123.456.789-09', '28.555.666-1'),
    (4, 'Comércio de Carnes Paulista Ltda', 'Rua Augusta, 900', 'São Paulo', 'SP', '44.555.666/0001-77', '110.222.333.444');

INSERT INTO KELVO_FIS.FRETE_PROPRIEDADE_RURAL (ID_PROPRIEDADE, CODIGO_PESSOA, NOME_PROPRIEDADE, CIDADE, UF, CNPJ,
                                               INSCRICAO_PRODUTOR) VALUES
    (10, 3, 'Fazenda Santa Rita', 'Aquidauana', 'MS', NULL, '28.777.888-0'),
    (11, 1, 'Fazenda Boa Esperança', 'Ribas do Rio Pardo', 'MS', '12.345.678/0002-71', '28.999.000-5');

INSERT INTO KELVO_FIS.FRETE_TRANSPORTADORA (CODIGO_TRANSPORTADORA, RAZAO_SOCIAL, ENDERECO, CIDADE, CGC, TELEFONE) VALUES
    (1, 'Transportes Rápido Oeste Ltda', 'Av. Duque de Caxias, 3000', 'Campo Grande', '55.666.777/0001-88', '(67) 3321-4455');

INSERT INTO KELVO_FIS.FRETE_MOTORISTA (CODIGO_MOTORISTA, NOME, CNH, RG, FONE, CPF) VALUES
    (1, 'Antônio Carlos Pereira', '01234567890', '1.234.567 SSP/MS', '(67) 99988-7766', '987.654.321-00');

INSERT INTO KELVO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES
    (1, 'AV', 'À vista'),
    (2, 'BL', 'Boleto bancário');
INSERT INTO KELVO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, ID_ESPECIE_COBRANCA, VALOR) VALUES
    (100, 2, 1850.00),
    (101, 1, 980.40),
    (102, NULL, 300.00);
INSERT INTO KELVO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES
    (100, 5001),
    (101, 5004),
    (102, 5003);

-- 1: plain sender and recipient, paid by bank slip.
-- 2: sender on a rural property, recipient with a delivery address but no delivery city, no title.
-- 3: already printed; its only title has no collection kind.
-- 4: recipient on a rural property with the bill's address and state, paid in cash.
-- 5: cancelled.  6: another company.
INSERT INTO KELVO_FIS.FRETE_CTRC (SEQUENCIAL_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, SITUACAO, CODIGO_NATUREZA_OPERACAO,
    DATA_EMISSAO, CODIGO_REMETENTE, PROPRIEDADE_RURAL_REMETENTE, ID_PROPRIEDADE_REMETENTE, CODIGO_DESTINATARIO,
    PROPRIEDADE_RURAL_DESTINATARIO, ID_PROPRIEDADE_DESTINATARIO, ENDERECO_DESTINATARIO, CIDADE_DESTINATARIO,
    UF_DESTINATARIO, CODIGO_CONSIGNATARIO, QUEMPAGA, SEQUENCIAL_NOTA_SAIDA_FRETE, PESO_FRETE, VALOR_SUBTOTAL,
    VALOR_SEC_CAT, VALOR_DESPESAS, VALOR_PEDAGIO, VALOR_OUTROS, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, VALOR_ICMS,
    DESCRICAO_NATUREZA, QTDE_VOLUMES, ESPECIE, PESO_FATURA, M3_LITROS, TOTAL_FATURA, NOTA_SAIDA_TRANSPORTADA,
    OBSERVACAO, CODIGO_TRANSPORTADORA, CODIGO_MOTORISTA, PLACA, PLACA_CARRETA, CIDADE_PLACA) VALUES
    (1, 1, 1234, 'P', '5353', 45356, 1, 0, NULL, 4, 0, NULL, NULL, NULL, NULL, 2, 0, 5001,
     12500, 1650, 15, 120, 38.5, 26.5, 1850, 1850, 12, 222,
     'Carne bovina resfriada', 24, 'Caixas', 12480.5, 32.5, 45890.75, 88123,
     'Entregar até as 18h.' || char(13) || char(10) || 'Ligar antes' || char(10) || 'Doca 3', 1, 1, 'HTR-4521', 'HTR-4522', 'Campo Grande'),
    (2, 1, 1235, 'P', '5352', 45363, 3, 1, 10, 2, 0, NULL, 'Rua do Porto, 77', NULL, NULL, 4, 1, 5002,
     8000, 900, NULL, 50, 12, 18.4, 980.4, 980.4, 7, 68.63,
     'Bovinos vivos', 40, 'Cabeças', 18000, NULL, 64000, 1021,
     NULL, 1, 1, 'QWE-1020', NULL, 'Aquidauana'),
    (3, 1, 1236, 'I', '5353', 45352, 2, 0, NULL, 1, 0, NULL, NULL, NULL, NULL, NULL, 1, 5003,
     3000, 300, 5, 0, 0, 0, 300, 300, 12, 36,
     'Miúdos congelados', 10, 'Caixas', 2950, 8.2, 9870, 88200,
     '  Frágil  ', 1, 1, 'HTR-4521', NULL, 'Campo Grande'),
    (4, 1, 1237, 'P', '6353', 45384, 4, 0, NULL, 1, 1, 11, 'Estrada Vicinal 3, lote 8', NULL, 'MS', 2, 3, 5004,
     5400, 760, 8, 20, 22, 0, 830, 830, 12, 99.6,
     'Ração animal', 120, 'Sacos', 6000, NULL, 21000, 501,
     'Descarga com pá carregadeira', 1, 1, 'MNB-3030', 'MNB-3031', 'Três Lagoas'),
    (5, 1, 1238, 'C', '5353', 45360, 1, 0, NULL, 4, 0, NULL, NULL, 'Osasco', 'SP', 2, 0, 5005,
     100, 50, 0, 0, 0, 0, 50, 50, 12, 6,
     'Embalagens', 1, 'Fardo', 90, 1.1, 200, 88300,
     'Cancelado a pedido do cliente', 1, 1, 'HTR-4521', NULL, 'Campo Grande'),
    (6, 2, 77, 'P', '5353', 45356, 2, 0, NULL, 4, 0, NULL, NULL, NULL, NULL, 2, 0, 6001,
     9000, 1200, 10, 60, 0, 0, 1270, 1270, 12, 152.4,
     'Carne suína', 30, 'Caixas', 9000, 20, 38000, 7001,
     NULL, 1, 1, 'HTR-4521', NULL, 'Campo Grande');
)sql";

}  // namespace

// Sends the whole text as one script, so the statements run in the order written: people,
// properties, carriers, drivers, collection kinds, titles and their note links, and the bills
// last. The freight tables of kSchemaFreight must already be on the server. Every key is a fixed
// literal, so a second call on the same server runs into FRETE_PESSOA's primary key at its first
// insert. DATA_EMISSAO is given as a day count: bill 1's 45356 is four days after 45352, which is
// 05/03/2024. Bill 6 belongs to company 2, so a list filtered on company 1 shows bills 1 to 5.
void SeedFreightDemo(db::Connection& connection) { connection.ExecuteScript(kFreightDemoRows); }

}  // namespace hostschema
