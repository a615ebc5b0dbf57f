// The server routines of the library frame's share of the schema, and the
// objects it keeps in the layer (its sequence).
//
//   KELVO.PKG_KELVO.GET_EMPRESA / SET_EMPRESA(:empresa)   current company of the session
//   KELVO.PKG_KELVO.GET_NO_INSERT / _UPDATE / _DELETE      1 when KELVO.USUARIO_DIREITO denies it
//   KELVO.SET_NLS_PARAMETERS                               the session's language and formats
//   KELVO.PKG_ERRO.MENSAGEM_ERRO(text)                     the text to show the user
//   KELVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA / ZERA_INCONSISTENCIA
#pragma once

#include <string>

namespace db {
class Connection;
}

namespace hostschema {

void InstallFrameObjects(db::Connection& connection);
void RegisterFrameRoutines(db::Connection& connection);

// The user-facing text of a technical error message: the text of an
// application error (ORA-20000 to ORA-20999) up to its line end, else the
// text KELVO.MENSAGEM_ERRO holds for the first ORA code, else the message
// itself.
std::string ErrorMessageForUser(db::Connection& connection, const std::string& technical);

}  // namespace hostschema
