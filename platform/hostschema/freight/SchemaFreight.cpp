// The freight-bill share of the host's schema: the road freight bills (CTRC)
// the host's freight-bill window lists, the people and rural properties they
// name, the carriers and drivers, and the receivable titles with their
// collection kinds that tell how a bill is paid.
//
// The bill keeps its own delivery address (ENDERECO_, CIDADE_, UF_DESTINATARIO),
// which may be empty; the recipient's registered address is in FRETE_PESSOA.
// SITUACAO is "P" pending, "I" printed or "C" cancelled.
#include "platform/hostschema/freight/SchemaFreight.h"

namespace hostschema {

namespace {

// Every statement is CREATE ... IF NOT EXISTS, so installing the share again keeps existing tables
// and their rows. It also leaves an older table's columns as they were. No column declares a
// foreign key, so a bill may name a person, property, carrier, driver or note that has no row, and
// readers must allow for that. RELACIONAMENTO_TITULO_RECEBER has no primary key, so one note may
// link to several titles and the same pair may repeat. The two PROPRIEDADE_RURAL flags default to
// 0, so a bill inserted without them reads as not rural. FRETE_CTRC_EMPRESA_DATA serves lookups by
// company and issue date.
constexpr std::string_view kFreightDdl = R"sql(
CREATE TABLE IF NOT EXISTS KELVO_FIS.FRETE_PESSOA (
    CODIGO_PESSOA  NUMBER PRIMARY KEY,
    NOME           VARCHAR2(60) NOT NULL,
    ENDERECO       VARCHAR2(60),
    CIDADE         VARCHAR2(40),
    UF             VARCHAR2(2),
    CPF_CNPJ       VARCHAR2(18),
    RG_INSC        VARCHAR2(20)
);

-- A rural property of a person; CNPJ is empty when the property has none.
CREATE TABLE IF NOT EXISTS KELVO_FIS.FRETE_PROPRIEDADE_RURAL (
    ID_PROPRIEDADE      NUMBER PRIMARY KEY,
    CODIGO_PESSOA       NUMBER NOT NULL,
    NOME_PROPRIEDADE    VARCHAR2(60) NOT NULL,
    CIDADE              VARCHAR2(40),
    UF                  VARCHAR2(2),
    CNPJ                VARCHAR2(18),
    INSCRICAO_PRODUTOR  VARCHAR2(20)
);

CREATE TABLE IF NOT EXISTS KELVO_FIS.FRETE_TRANSPORTADORA (
    CODIGO_TRANSPORTADORA  NUMBER PRIMARY KEY,
    RAZAO_SOCIAL           VARCHAR2(60) NOT NULL,
    ENDERECO               VARCHAR2(60),
    CIDADE                 VARCHAR2(40),
    CGC                    VARCHAR2(18),
    TELEFONE               VARCHAR2(20)
);

CREATE TABLE IF NOT EXISTS KELVO_FIS.FRETE_MOTORISTA (
    CODIGO_MOTORISTA  NUMBER PRIMARY KEY,
    NOME              VARCHAR2(60) NOT NULL,
    CNH               VARCHAR2(20),
    RG                VARCHAR2(20),
    FONE              VARCHAR2(20),
    CPF               VARCHAR2(14)
);

CREATE TABLE IF NOT EXISTS KELVO_FIS.FRETE_CTRC (
    SEQUENCIAL_CTRC                 NUMBER PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER NOT NULL,
    NUMERO_CTRC                     NUMBER NOT NULL,
    SITUACAO                        VARCHAR2(1) NOT NULL,
    CODIGO_NATUREZA_OPERACAO        VARCHAR2(6),
    DATA_EMISSAO                    DATE NOT NULL,
    CODIGO_REMETENTE                NUMBER,
    PROPRIEDADE_RURAL_REMETENTE     NUMBER DEFAULT 0,
    ID_PROPRIEDADE_REMETENTE        NUMBER,
    CODIGO_DESTINATARIO             NUMBER,
    PROPRIEDADE_RURAL_DESTINATARIO  NUMBER DEFAULT 0,
    ID_PROPRIEDADE_DESTINATARIO     NUMBER,
    ENDERECO_DESTINATARIO           VARCHAR2(60),
    CIDADE_DESTINATARIO             VARCHAR2(40),
    UF_DESTINATARIO                 VARCHAR2(2),
    CODIGO_CONSIGNATARIO            NUMBER,
    QUEMPAGA                        NUMBER,
    SEQUENCIAL_NOTA_SAIDA_FRETE     NUMBER,
    PESO_FRETE                      NUMBER,
    VALOR_SUBTOTAL                  NUMBER,
    VALOR_SEC_CAT                   NUMBER,
    VALOR_DESPESAS                  NUMBER,
    VALOR_PEDAGIO                   NUMBER,
    VALOR_OUTROS                    NUMBER,
    VALOR_TOTAL                     NUMBER,
    BASE_CALCULO                    NUMBER,
    ALIQUOTA                        NUMBER,
    VALOR_ICMS                      NUMBER,
    DESCRICAO_NATUREZA              VARCHAR2(40),
    QTDE_VOLUMES                    NUMBER,
    ESPECIE                         VARCHAR2(20),
    PESO_FATURA                     NUMBER,
    M3_LITROS                       NUMBER,
    TOTAL_FATURA                    NUMBER,
    NOTA_SAIDA_TRANSPORTADA         NUMBER,
    OBSERVACAO                      VARCHAR2(400),
    CODIGO_TRANSPORTADORA           NUMBER,
    CODIGO_MOTORISTA                NUMBER,
    PLACA                           VARCHAR2(8),
    PLACA_CARRETA                   VARCHAR2(8),
    CIDADE_PLACA                    VARCHAR2(40)
);
CREATE INDEX IF NOT EXISTS KELVO_FIS.FRETE_CTRC_EMPRESA_DATA ON FRETE_CTRC (CODIGO_EMPRESA, DATA_EMISSAO);

-- Receivable titles, their collection kinds, and the outgoing notes (the
-- bills' freight notes among them) they settle.
CREATE TABLE IF NOT EXISTS KELVO_FIN.ESPECIE_COBRANCA (
    ID_ESPECIE_COBRANCA  NUMBER PRIMARY KEY,
    TIPO                 VARCHAR2(2) NOT NULL,
    DESCRICAO            VARCHAR2(40)
);
CREATE TABLE IF NOT EXISTS KELVO_FIN.TITULO_RECEBER (
    SEQUENCIAL_TITULO_RECEBER  NUMBER PRIMARY KEY,
    ID_ESPECIE_COBRANCA        NUMBER,
    VALOR                      NUMBER
);
CREATE TABLE IF NOT EXISTS KELVO_FIN.RELACIONAMENTO_TITULO_RECEBER (
    SEQUENCIAL_TITULO_RECEBER  NUMBER NOT NULL,
    SEQUENCIAL_NOTA_SAIDA      NUMBER NOT NULL
);
)sql";

}  // namespace

// Pairs the label "Freight" with the DDL text, and the last two members are left null. Nothing in
// this file runs the DDL; whatever installs this part executes it. It is reachable from other
// files through the extern declaration in SchemaFreight.h, which is how the share gets installed
// on a server by itself.
const SchemaPart kSchemaFreight = {"Freight", kFreightDdl, nullptr, nullptr};

}  // namespace hostschema
