// The library's main unit: the application-wide objects, the start-up at
// load (LibInit), the adoption of the host's session (DBSync) and the
// release before unload (LibExit). The C exports (Exports.cpp) call these.
#pragma once

namespace db {
class Connection;
}

namespace library {

// Creates the application-wide windows and the data module (owned by the
// application object) and sets the short date format. No database work.
void LibInit();

// Adopts the host's connection, the connection parameters it left in the
// session table and its language, in this order:
//  1. the application object's window handle;  2. the error window's
//  translator as the handler of unhandled exceptions;  3. Database1's data
//  sets and Database1 closed;  4. attached to the host's handle;  5. the
//  session rows read and deleted;  6. detached;  7. their lines as the whole
//  parameter list;  8. attached again;  9. "LANGUAGE" (1 when missing, not
//  an integer or outside the three languages carried) made the active language.
// Windows open on Database1's data sets (a DBSync after the first) keep
// them: before step 3 what the user typed goes into the fields and each open
// data set is noted (db::KeptDataSets); after step 9 they are opened again
// on the host's connection, on their records, an edit taken up with what was
// typed, and a warning lists what could not be kept.
// A handle that is no open connection (one the host freed already) is
// refused after step 2, with db::EConnectionNotOpen, and nothing is closed.
// Catches nothing and commits nothing: the deletion belongs to the host's
// transaction.
void DBSync(db::Connection* handle);

// Frees the lookup windows, the error window (each global cleared first),
// every other window the application object owns but the multi-select
// lookup (F_PesquisaGlobal5Report, which lives until the unload) and the
// data module; then finalizes the grid suite.
void LibExit();

// What the exports DBSync and executa_grupo_icms do first: after LibExit
// (or a start-up at load that failed), while the library stays loaded, as
// it does when a host holds it through a second handle or loads it to
// stay, starts it again as LibInit did at load, making only the objects
// that are missing (the multi-select lookup lives until unload). Does
// nothing while the data module is there.
void StartAgainIfReleased();

}  // namespace library
