// The library frame's server routines.
#include "platform/hostschema/FrameRoutines.h"

#include <cctype>
#include <cmath>

#include "platform/db/Connection.h"
#include "platform/db/EDBEngineError.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/ServerSession.h"

namespace hostschema {

namespace {

using Args = std::vector<rtl::Variant>;

void Function(db::Connection& c, const char* name, int args, db::EngineFunction impl) {
    // The minimum and maximum argument counts are both `args`. Function and Procedure differ only
    // in the last field of the descriptor.
    c.RegisterRoutine({name, args, args, false}, std::move(impl));
}

void Procedure(db::Connection& c, const char* name, int args, db::EngineFunction impl) {
    c.RegisterRoutine({name, args, args, true}, std::move(impl));
}

// A company code as the package keeps it: an integer when it is whole.
rtl::Variant CompanyCode(const rtl::Variant& value) {
    if (value.IsNull()) return value;
    double code = value.AsFloat();
    // A whole value such as 3.0 is stored as the integer 3, and 3.5 stays a float. A whole code
    // therefore reads back from GET_EMPRESA as an integer.
    if (std::floor(code) == code) return rtl::Variant(static_cast<long long>(code));
    return rtl::Variant(code);
}

rtl::Variant DeniedRight(db::Connection& c, const char* column) {
    // The column name is spliced into the SQL text, not bound, and the three callers pass fixed
    // names. A user with no row gets Null.
    return QueryValue(c.Raw(), std::string("SELECT ") + column + " FROM KELVO.USUARIO_DIREITO WHERE USUARIO = ?1",
                      {rtl::Variant(c.UserName())});
}

// "ORA-" followed by five digits, at or after `from`; npos when none.
size_t FindOraCode(const std::string& text, size_t from = 0) {
    // A match not followed by five digits is skipped, and the search resumes one character later.
    // "ORA-ORA-00942" therefore still finds the code at offset 4.
    for (size_t at = text.find("ORA-", from); at != std::string::npos; at = text.find("ORA-", at + 1)) {
        // "ORA-" plus five digits is nine characters, so a match too near the end of the text is
        // rejected before any digit is read.
        bool digits = at + 9 <= text.size();
        for (size_t i = at + 4; digits && i < at + 9; ++i) digits = std::isdigit(static_cast<unsigned char>(text[i]));
        if (digits) return at;
    }
    return std::string::npos;
}

}  // namespace

std::string ErrorMessageForUser(db::Connection& connection, const std::string& technical) {
    size_t at = FindOraCode(technical);
    if (at == std::string::npos) return technical;
    std::string code = technical.substr(at, 9);
    // The five characters after "ORA-" were checked as digits, so stoi gets a number: "ORA-20001"
    // gives 20001.
    int number = std::stoi(code.substr(4));
    if (number >= 20000 && number <= 20999) {
        size_t start = at + 9;
        // Example: "ORA-20001: Limit exceeded\nORA-06512 ..." returns "Limit exceeded". One colon
        // and any following spaces are skipped, and the text ends at the first line break.
        if (start < technical.size() && technical[start] == ':') ++start;
        while (start < technical.size() && technical[start] == ' ') ++start;
        size_t end = technical.find_first_of("\r\n", start);
        return technical.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    // Any other code is looked up in its nine-character form, such as "ORA-00001". When no row
    // matches, the technical message is returned whole.
    rtl::Variant text = QueryValue(connection.Raw(), "SELECT MENSAGEM FROM KELVO.MENSAGEM_ERRO WHERE CODIGO_ERRO = ?1",
                                   {rtl::Variant(code)});
    return text.IsNull() ? technical : text.AsString();
}

void InstallFrameObjects(db::Connection& connection) {
    // Numbers the session rows a host writes, so that they keep their order.
    connection.CreateSequence("KELVO.SEQ_KELVO_SESSION");
}

void RegisterFrameRoutines(db::Connection& c) {
    Function(c, "KELVO.PKG_KELVO.GET_EMPRESA", 0, [](db::Connection& conn, const Args&) {
        // Returns what SET_EMPRESA last stored in the session object reached through this
        // connection.
        return Session(conn).empresa;
    });
    Procedure(c, "KELVO.PKG_KELVO.SET_EMPRESA", 1, [](db::Connection& conn, const Args& args) {
        Session(conn).empresa = CompanyCode(args[0]);
        return rtl::Variant();
    });
    Function(c, "KELVO.PKG_KELVO.GET_NO_INSERT", 0, [](db::Connection& conn, const Args&) {
        return DeniedRight(conn, "NO_INSERT");
    });
    Function(c, "KELVO.PKG_KELVO.GET_NO_UPDATE", 0, [](db::Connection& conn, const Args&) {
        return DeniedRight(conn, "NO_UPDATE");
    });
    Function(c, "KELVO.PKG_KELVO.GET_NO_DELETE", 0, [](db::Connection& conn, const Args&) {
        return DeniedRight(conn, "NO_DELETE");
    });
    Procedure(c, "KELVO.SET_NLS_PARAMETERS", 0, [](db::Connection& conn, const Args&) {
        ServerSession& session = Session(conn);
        session.nlsSet = true;
        session.nlsLanguage = "BRAZILIAN PORTUGUESE";
        session.nlsDateFormat = "DD/MM/YYYY";
        // The values are fixed and take no arguments. ",." sets a decimal comma and a thousands
        // point, as in 1.234,56.
        session.nlsNumericCharacters = ",.";
        return rtl::Variant();
    });
    Function(c, "KELVO.PKG_ERRO.MENSAGEM_ERRO", 1, [](db::Connection& conn, const Args& args) {
        // A Null argument gives Null, not an empty string.
        if (args[0].IsNull()) return rtl::Variant();
        return rtl::Variant(ErrorMessageForUser(conn, args[0].AsString()));
    });
    Procedure(c, "KELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, [](db::Connection& conn, const Args&) {
        // Every pending row is copied before the pending table is emptied. If the insert throws,
        // the delete does not run and the pending rows stay.
        ExecuteStatement(conn.Raw(),
                         "INSERT INTO KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                         "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                         "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                         "FROM KELVO_FIS.INCONSISTENCIA_PENDENTE");
        ExecuteStatement(conn.Raw(), "DELETE FROM KELVO_FIS.INCONSISTENCIA_PENDENTE");
        return rtl::Variant();
    });
    Procedure(c, "KELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, [](db::Connection& conn, const Args&) {
        // Clears every recorded inconsistency for every company. The pending table is left
        // untouched.
        ExecuteStatement(conn.Raw(), "DELETE FROM KELVO_FIS.INCONSISTENCIA_CONTABILIZACAO");
        return rtl::Variant();
    });
}

}  // namespace hostschema
