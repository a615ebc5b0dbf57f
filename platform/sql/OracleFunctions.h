// The Oracle functions the system's statements use, registered as SQLite
// functions on a connection: NVL, NVL2, DECODE, TRUNC, TO_DATE, TO_CHAR,
// TO_NUMBER, SUBSTR, INSTR, LPAD, RPAD, ROUND, GREATEST, LEAST, UPPER, LOWER,
// INITCAP and the others of OracleFunctions.def, and the helper kelvo_concat
// behind the translated ||.
//
// They follow Oracle's meaning where it differs from SQLite's: an empty text is
// Null (a function that would return '' returns Null), SUBSTR counts position 0
// as 1, ROUND rounds half away from zero, UPPER and LOWER fold every letter
// (CaseMapping.h), not A to Z alone. Dates are REAL day counts since
// 30/12/1899. Each one's cost is a few passes over its arguments.
#pragma once

struct sqlite3;

namespace sql {

// Registers every function on the connection. Returns an SQLite result code.
int RegisterOracleFunctions(sqlite3* db);

}  // namespace sql
