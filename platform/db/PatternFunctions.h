// The connection's LIKE inside a time-bounded scope: one that gives the
// engine's answers and stops at the bound's deadline (sql/PatternMatch.h).
//
// One call of the engine's own matching can run for hours over texts of a few
// MB, and the time bound of a user-built filter reaches the engine only
// between its instructions. The replacement sees the bound's deadline flag
// and ends the statement with SQLITE_INTERRUPT, which the bound reports as
// its own ("Consulta interrompida: passou de 30 segundos"); one that begins
// past the deadline does nothing else, so a row that calls it many times
// stops at its first call past the bound.
//
// The engine uses an index for `col LIKE 'abc%'` only with its own LIKE, so
// that one is in force on a connection except while a time-bounded scope
// lives (ReadOnlyScope.h), which puts the replacement in for its statements
// and the engine's back when it ends. Changing either makes the engine
// prepare every statement of the connection again before it next runs, so a
// statement prepared under one LIKE never runs under the other.
//
// GLOB has no such way back: once an application function has taken the
// place of the engine's glob() on a connection, deleting it leaves the name
// taken and the engine's own is never found again ("wrong number of
// arguments to function glob()"), and only LIKE has a PRAGMA that puts the
// engine's own in force. So the engine's GLOB, with its index use, stays in
// force for the connection's whole life, and a time-bounded scope refuses it
// instead (ReadOnlyScope.h); no statement of the system uses GLOB (it is no
// Oracle word), and a filter criterion may not.
//
// The replacement is registered as deterministic and harmless
// (SQLITE_INNOCUOUS), so that views that use LIKE work in a filter also with
// trusted_schema = OFF. The engine's own case-telling LIKE keeps the engine's
// limits there: this engine registers it as neither.
//
//   if (UseStoppableLike(raw, connection) != SQLITE_OK) ...
//   ...                                              // bounded statements
//   UseEngineLike(raw);
#pragma once

struct sqlite3;

namespace db {

class Connection;

// Puts the replacements of like(pattern, text) and like(pattern, text,
// escape) in force. Returns an SQLite result code: SQLITE_BUSY (the engine's
// "unable to delete/modify user-function due to active statements") while a
// statement of the connection is running. On a failure one of the two may be
// in force already: put the engine's back.
int UseStoppableLike(sqlite3* raw, Connection& connection);

// Puts the engine's own LIKE back, as the connections set it (capitals and
// small letters differ), by running "PRAGMA case_sensitive_like = ON": an
// authorizer must let it through. Returns an SQLite result code; SQLITE_BUSY,
// with nothing run, while a statement of the connection is running (the
// engine would then keep the replacement in force yet plan with it as with
// its own LIKE).
int UseEngineLike(sqlite3* raw);

}  // namespace db
