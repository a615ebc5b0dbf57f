// The library frame's share of the host's schema: the configuration table,
// the companies and the companies a user may choose, tax situations and
// order categories, the accounting inconsistencies, the
// users' rights, the error texts, the one-row DUAL of KELVO and the data
// dictionary tables the role check reads. The session table is a share of
// its own (SchemaSession.cpp).
//
// Users and roles live in sys.user$ (TYPE# 1 a user, 0 a role) with grants
// in sys.sysauth$, as on the real server; a user's password is kept only as
// a salted hash (platform/db/PasswordHash.h).
#include "platform/hostschema/FrameRoutines.h"
#include "platform/hostschema/SchemaPart.h"

namespace hostschema {

namespace {

constexpr std::string_view kFrameDdl = R"sql(
CREATE TABLE IF NOT EXISTS KELVO.DUAL (DUMMY TEXT);
INSERT INTO KELVO.DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM KELVO.DUAL);

-- One row, one column per setting.
CREATE TABLE IF NOT EXISTS KELVO.CONFIG_KELVO (
    UTILIZA_FUNDERSUL           INTEGER,
    PLANO_CONTAS_UNIFICADO      INTEGER,
    UTILIZA_CREDITO_PRESUMIDO   INTEGER,
    UTILIZA_ICMS_ST_ANTECIPADO  INTEGER,
    CODIGO_PAIS_EMPRESA         INTEGER
);

CREATE TABLE IF NOT EXISTS KELVO_FIS.EMPRESA (
    CODIGO_EMPRESA  INTEGER PRIMARY KEY,
    RAZAO_SOCIAL    TEXT NOT NULL,
    NOME_FANTASIA   TEXT,
    CNPJ            TEXT,
    UF              TEXT,
    ID_PAIS         INTEGER,
    RAMO_ATIVIDADE  TEXT,
    LOGOTIPO        BLOB,
    ATIVA           INTEGER NOT NULL DEFAULT 1,
    -- What the company deducts from the PIS and COFINS bases (1 deducts);
    -- an ICMS rule with a base exception starts from these.
    DEDUZ_ICMS_PIS          INTEGER,
    DEDUZ_ICMS_COFINS       INTEGER,
    DEDUZ_FECP_BASE_PIS     INTEGER,
    DEDUZ_FECP_BASE_COFINS  INTEGER
);

-- Which companies each user may choose; EMPRESAS_PERMITIDAS shows the
-- connected user's.
CREATE TABLE IF NOT EXISTS KELVO.USUARIO_EMPRESA (
    USUARIO         TEXT NOT NULL,
    CODIGO_EMPRESA  INTEGER NOT NULL,
    PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);
CREATE VIEW IF NOT EXISTS KELVO.EMPRESAS_PERMITIDAS AS
    SELECT CODIGO_EMPRESA FROM USUARIO_EMPRESA WHERE USUARIO = KELVO_SESSION_USER();

-- Rights denied to a user (1 denies); no row allows everything.
CREATE TABLE IF NOT EXISTS KELVO.USUARIO_DIREITO (
    USUARIO    TEXT PRIMARY KEY,
    NO_INSERT  INTEGER,
    NO_UPDATE  INTEGER,
    NO_DELETE  INTEGER
);

-- The texts the error package shows for server error codes.
CREATE TABLE IF NOT EXISTS KELVO.MENSAGEM_ERRO (
    CODIGO_ERRO  TEXT PRIMARY KEY,
    MENSAGEM     TEXT NOT NULL
);
INSERT OR IGNORE INTO KELVO.MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES
    ('ORA-00001', 'Registro já cadastrado.'),
    ('ORA-01400', 'Campo obrigatório não informado.'),
    ('ORA-02291', 'Registro relacionado não cadastrado.'),
    ('ORA-02292', 'Registro possui dependentes e não pode ser excluído.'),
    ('ORA-01031', 'Usuário sem privilégio para esta operação.');

CREATE TABLE IF NOT EXISTS KELVO_FIS.SITUACAO_TRIBUTARIA (
    CODIGO_SITUACAO_TRIBUTARIA  TEXT PRIMARY KEY,
    DESCRICAO                   TEXT,
    DIFERIMENTO                 INTEGER,
    TRIBUTACAO_MONOFASICA       INTEGER,
    CODIGO_TIPO_REDUCAO         INTEGER,
    SUBSTITUICAO_TRIBUTARIA     INTEGER,
    -- Type of taxation an ICMS rule copies: 0 taxed, 1 with tax substitution,
    -- 2 exempt or not taxed, 3 deferred, 4 monophasic fuel, 5 substitution
    -- charged before.
    CODIGO_TIPO_TRIBUTACAO      INTEGER
);

CREATE TABLE IF NOT EXISTS KELVO_VEN.CATEGORIA_PEDIDO (
    SEQUENCIAL_CATEGORIA_PEDIDO  INTEGER PRIMARY KEY,
    DESCRICAO                    TEXT,
    ATIVA                        INTEGER
);

-- What the online accounting check found and has not yet recorded
-- (grava_inconsistencia moves it into INCONSISTENCIA_CONTABILIZACAO).
CREATE TABLE IF NOT EXISTS KELVO_FIS.INCONSISTENCIA_PENDENTE (
    CODIGO_EMPRESA  INTEGER,
    DATA            DATE,
    CHAVE           INTEGER,
    ESPECIE         TEXT,
    DOCUMENTO       TEXT,
    DESCRICAO_ERRO  TEXT
);
CREATE TABLE IF NOT EXISTS KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO (
    CODIGO_EMPRESA  INTEGER,
    DATA            DATE,
    CHAVE           INTEGER,
    ESPECIE         TEXT,
    DOCUMENTO       TEXT,
    DESCRICAO_ERRO  TEXT
);

CREATE TABLE IF NOT EXISTS SYS."USER$" (
    "USER#"   INTEGER PRIMARY KEY,
    NAME      TEXT NOT NULL UNIQUE,
    "TYPE#"   INTEGER NOT NULL,
    PASSWORD  TEXT
);
CREATE TABLE IF NOT EXISTS SYS."SYSAUTH$" (
    "GRANTEE#"    INTEGER NOT NULL,
    "PRIVILEGE#"  INTEGER NOT NULL,
    "SEQUENCE#"   INTEGER,
    "OPTION$"     INTEGER,
    PRIMARY KEY ("GRANTEE#", "PRIVILEGE#")
);
)sql";

}  // namespace

extern const SchemaPart kSchemaFrame;
const SchemaPart kSchemaFrame = {"Frame", kFrameDdl, InstallFrameObjects, RegisterFrameRoutines};

}  // namespace hostschema
