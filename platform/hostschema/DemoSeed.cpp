// The demo server's contents.
#include "platform/hostschema/DemoSeed.h"

#include "platform/db/Connection.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/hostschema/icms/IcmsDemoSeed.h"
#include "platform/rtl/FormatSettings.h"

namespace hostschema {

namespace {

// The rows assume empty tables. Company 3 is inactive, with NULL deduction flags, and order
// category 2 is inactive. The codes in the last two columns of the tax situations follow the
// legend in the script's own SQL comments.
constexpr std::string_view kDemoRows = R"sql(
INSERT INTO KELVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, UF, ID_PAIS, RAMO_ATIVIDADE, ATIVA,
                               DEDUZ_ICMS_PIS, DEDUZ_ICMS_COFINS, DEDUZ_FECP_BASE_PIS, DEDUZ_FECP_BASE_COFINS) VALUES
    (1, 'Kelvo Distribuidora de Alimentos Ltda', 'Kelvo Distribuidora', '11.222.333/0001-81', 'MS', 1, 'DIST', 1, 1, 1, 0, 0),
    (2, 'Frigorífico Pantanal S.A.', 'Frigorífico Pantanal', '22.333.444/0001-90', 'MT', 1, 'FRIG', 1, 1, 1, 1, 1),
    (3, 'Comércio São João Ltda', 'São João', '33.444.555/0001-02', 'SP', 1, 'VARE', 0, NULL, NULL, NULL, NULL);

INSERT INTO KELVO.CONFIG_KELVO (UTILIZA_FUNDERSUL, PLANO_CONTAS_UNIFICADO, UTILIZA_CREDITO_PRESUMIDO,
                                UTILIZA_ICMS_ST_ANTECIPADO, CODIGO_PAIS_EMPRESA)
    VALUES (1, 0, 1, 0, 55);

-- CODIGO_TIPO_TRIBUTACAO: 0 taxed, 1 with tax substitution, 2 exempt or not
-- taxed, 3 deferred, 4 monophasic fuel, 5 substitution charged before.
-- CODIGO_TIPO_REDUCAO: 0 no reduction, 1 reduced base, 2 and 3 exempt parts
-- that may be discounted. The 1xx to 9xx codes are Simples Nacional ones.
INSERT INTO KELVO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, DIFERIMENTO, TRIBUTACAO_MONOFASICA,
                                           CODIGO_TIPO_REDUCAO, SUBSTITUICAO_TRIBUTARIA, CODIGO_TIPO_TRIBUTACAO) VALUES
    ('000', 'Tributada integralmente', 0, 0, 0, 0, 0),
    ('010', 'Tributada e com cobrança do ICMS por substituição tributária', 0, 0, 0, 1, 1),
    ('020', 'Com redução de base de cálculo', 0, 0, 1, 0, 0),
    ('040', 'Isenta', 0, 0, 2, 0, 2),
    ('041', 'Não tributada', 0, 0, 3, 0, 2),
    ('051', 'Diferimento', 1, 0, 0, 0, 3),
    ('060', 'ICMS cobrado anteriormente por substituição tributária', 0, 0, 0, 1, 5),
    ('070', 'Com redução de base de cálculo e cobrança do ICMS por substituição tributária', 0, 0, 1, 1, 1),
    ('090', 'Outras', 0, 0, 1, 0, 0),
    ('002', 'Tributação monofásica própria sobre combustíveis', 0, 1, 0, 0, 4),
    ('015', 'Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis', 0, 1, 1, 0, 4),
    ('053', 'Tributação monofásica sobre combustíveis com recolhimento diferido', 1, 1, 0, 0, 4),
    ('061', 'Tributação monofásica sobre combustíveis cobrada anteriormente', 0, 1, 0, 0, 4),
    ('101', 'Tributada pelo Simples Nacional com permissão de crédito', 0, 0, 0, 0, 0),
    ('500', 'ICMS cobrado anteriormente por substituição tributária ou por antecipação', 0, 0, 0, 1, 5),
    ('900', 'Outros (Simples Nacional)', 0, 0, 1, 0, 0);

INSERT INTO KELVO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES
    (1, 'Venda', 1),
    (2, 'Bonificação', 0),
    (3, 'Transferência', 1),
    (4, 'Venda a consumidor final', 1);
)sql";

}  // namespace

// SeedDemo calls this inside its transaction, so a failure in the script is rolled back together
// with the accounts and links.
void SeedFrameDemo(db::Connection& connection) { connection.ExecuteScript(kDemoRows); }

void SeedDemo(db::Connection& connection, const DemoAccounts& accounts) {
    // The name is upper-cased once, so the created user, both grants and the USUARIO_EMPRESA rows
    // all carry the same spelling. For example, "demo" becomes "DEMO".
    const std::string user = rtl::UpperCase(accounts.userName);
    // All the writes below run before the single Commit, so none of them is committed when an
    // earlier step throws.
    connection.Begin();
    try {
        SeedFrameDemo(connection);
        SeedIcmsRows(connection);
        CreateUser(connection, user, accounts.password);
        // Both roles share one password and are created before they are granted to the user.
        CreateRole(connection, "KELVO_USER", accounts.rolePassword);
        CreateRole(connection, "KELVO_ADMIN", accounts.rolePassword);
        GrantRole(connection, "KELVO_USER", user);
        GrantRole(connection, "KELVO_ADMIN", user);
        // The user is linked only to companies 1 and 2, the active ones in the script. Company 3
        // gets no USUARIO_EMPRESA row.
        for (int company : {1, 2})
            ExecuteStatement(connection.Raw(), "INSERT INTO KELVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?1, ?2)",
                             {rtl::Variant(user), rtl::Variant(company)});
        connection.Commit();
    } catch (...) {
        // Rollback is called only while a transaction is still open. The original exception is
        // then rethrown unchanged, whether it came from the script, an account step or Commit.
        if (connection.InTransaction()) connection.Rollback();
        throw;
    }
}

void WriteSessionParameters(db::Connection& connection, const rtl::TStringList& lines) {
    // An empty list writes nothing. Names(i) and ValueFromIndex(i) split line i at its '=', so
    // "Server=host" gives the row "*BDE*Server" with C_VALUE "host".
    for (int i = 0; i < lines.Count(); ++i) {
        ExecuteStatement(connection.Raw(), "INSERT INTO KELVO.KELVO_SESSION (NAME, N_VALUE, C_VALUE) VALUES (?1, ?2, ?3)",
                         {rtl::Variant("*BDE*" + lines.Names(i)),
                          rtl::Variant(static_cast<long long>(connection.NextValue("KELVO.SEQ_KELVO_SESSION"))),
                          rtl::Variant(lines.ValueFromIndex(i))});
    }
}

}  // namespace hostschema
