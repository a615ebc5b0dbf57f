// The engine's LIKE and GLOB, replaced on a connection by ones that give the
// same answers and stop at a time bound's deadline (sql/PatternMatch.h).
//
// One call of the engine's own matching can run for hours over texts of a few
// MB, and the time bound of a user-built filter reaches the engine only
// between its instructions. The replacements see the bound's deadline flag
// and end the statement with SQLITE_INTERRUPT, which the bound reports as
// its own ("Consulta interrompida: passou de 30 segundos").
#pragma once

struct sqlite3;

namespace db {

class Connection;

// Registers like(pattern, text), like(pattern, text, escape) and
// glob(pattern, text). Returns an SQLite result code.
int RegisterPatternFunctions(sqlite3* raw, Connection& connection);

}  // namespace db
