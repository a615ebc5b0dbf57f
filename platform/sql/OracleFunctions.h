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
//
// Over values of many MB one call can still take a while (a search in 16 MB
// for a text of 8 MB, trimming 16 MB by a set of as many), longer than a
// statement's time bound may be passed by: the engine sees its interrupt
// only between rows. So the searching and trimming functions look at a stop
// flag as they go, every call looks at it before it begins, and a call that
// sees it up ends with SQLITE_INTERRUPT.
#pragma once

#include <atomic>

struct sqlite3;

namespace sql {

// Where the functions find the flag that stops them: read(owner), asked at
// each call; null (or no read) while nothing may stop them.
struct StopFlag {
    const std::atomic<bool>* (*read)(const void* owner) = nullptr;
    const void* owner = nullptr;
};

// Registers every function on the connection. Returns an SQLite result code.
// `stop`, when given, must outlive the connection.
int RegisterOracleFunctions(sqlite3* db, const StopFlag* stop = nullptr);

}  // namespace sql
