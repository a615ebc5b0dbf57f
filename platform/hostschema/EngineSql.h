// Plain engine statements that the server's own routines and the schema
// stand-in run on a connection's SQLite handle, bypassing the dialect.
//
//   QueryValue(db, "SELECT MENSAGEM FROM KELVO.MENSAGEM_ERRO WHERE CODIGO_ERRO = ?1", {code})
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Variant.h"

struct sqlite3;

namespace hostschema {

// First column of the first row, or Null when there is no row. Raises
// db::EServerError (ORA-06502 style, code 20999) with the engine's message
// when the statement fails.
rtl::Variant QueryValue(sqlite3* db, const std::string& sql, const std::vector<rtl::Variant>& binds = {});

// Runs one statement to its end (no rows expected).
void ExecuteStatement(sqlite3* db, const std::string& sql, const std::vector<rtl::Variant>& binds = {});

}  // namespace hostschema
