// ReadOnlyScope: while it lives, the connection runs reading statements only.
//
// Some statements hold text that a user composed (a list window's filter
// criterion is the user's own SQL condition). Such a statement runs inside a
// read-only scope: the engine's authorizer allows, when a statement is
// prepared, reading tables and views and calling functions, and refuses
// everything else (writes, ATTACH/DETACH, PRAGMA, transactions and
// savepoints, schema changes, loading extensions), and the statement must be
// one SELECT with nothing after it. The layer's own server state follows the
// same rule: a sequence cannot be advanced, a role cannot be set and a server
// procedure cannot be called from inside the scope. Every refusal is an
// EDBEngineError whose message says what was refused, e.g.
// "Read-only statement: DELETE on KELVO.TESTE_GRUPO is not allowed".
//
//   {
//       db::ReadOnlyScope readOnly(connection);
//       query.Open();  // a SELECT runs; anything else is refused when prepared
//   }
//
// TQuery::SetStatementReadOnly opens a query inside such a scope. Scopes nest;
// the outermost one removes the authorizer again (also when it ends by an
// exception).
//
// A scope may also bound what the statement costs and reads (StatementLimits):
// a user-built filter must not block the window for ever, take the process's
// memory, or read a table its list does not show. A statement that passes a
// bound stops with an EDBEngineError whose message says which, e.g.
// "Consulta interrompida: passou de 30 segundos". The time bound holds also
// against one slow call per row: a watchdog (StatementWatchdog.h) raises a
// flag at the deadline, which the scope's progress handler looks at at each
// place where the engine could be interrupted; inside one long call of the Oracle functions,
// which look at the same deadline (OracleFunctions.h); and inside one long
// call of LIKE: while a time bound lives, the connection's LIKE is one that
// stops at the deadline (PatternFunctions.h), and the engine's own, which can
// use an index, comes back when the scope ends. The engine's GLOB cannot give way so, and a time
// bound refuses it. Inside a bounded scope a server routine reads only what
// the statement may read, and the engine's printf and format, whose one call
// can outlast any bound, are refused.
//
// The memory bound counts what the statement takes, and nothing else: the
// engine's allocations made on the scope's thread while it lives, and what
// the system's own functions take beside them (sql/EngineMemory.h), so the
// host's work on other threads and another filter in another window are
// left alone. At the bound the statement is interrupted, and the engine,
// whose length limit then shrinks, builds nothing that would carry it more
// than one value past the bound meanwhile. A statement stopped so
// ends with "Consulta interrompida: passou de 256 MB de memória", and never
// with a failed allocation, which would make the engine roll back the
// caller's whole transaction.
//
// The connection may be the host's, which its other threads use meanwhile
// (Connection.h): what the scope allows, refuses and bounds is what runs on
// the scope's own thread, and only that is ever stopped; the host's
// statements on its other threads are neither refused nor interrupted. The
// engine's length limit is the connection's, though: while the scope lives a
// value another thread builds there is held to the scope's bound too.
//
// A scope that cannot begin throws and leaves the connection as it was: an
// EDBEngineError when the list's statement does not prepare or when another
// statement of the connection is still running (the LIKE cannot be changed
// under it), an rtl::EDatabaseError saying "Consulta não iniciada: ..." when
// the watchdog's thread cannot start, or when a memory bound is asked and the
// engine's memory cannot be metered (sql::EngineMetering, the reason in
// parentheses), however little the statement would take.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace db {

class Connection;

struct StatementLimits {
    // When not empty, an Oracle statement: only the tables it reads may be
    // read (the list's own statement, for its filter). With it, the catalogue
    // of users, roles and grants (schema SYS, the role tables, the engine's
    // own tables) is never readable.
    std::string readableAsIn;
    // Wall time of the scope in seconds, held whatever the statement does
    // (to within one call of a function or routine); 0: unbounded.
    double seconds = 0;
    // Memory the statement may take while the scope lives, in bytes (the
    // engine's on the scope's thread and that of the system's functions);
    // 0: unbounded.
    int64_t memoryBytes = 0;
    // Longest text or blob a value may become, in bytes; 0: the engine's own bound.
    int valueBytes = 0;
};

// The bounds of a user-built filter of the list that shows `listStatement`:
// its tables only, 30 seconds, 256 MB, values up to 16 MB.
StatementLimits FilterLimits(std::string listStatement);

class ReadOnlyScope {
public:
    explicit ReadOnlyScope(Connection& connection, const StatementLimits& limits = {});
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

    struct Bounds;
    // Which bound stopped the connection's last statement (Connection::LimitBreach).
    static const std::string& Breach(const Connection& connection);
    // What the user is told of a statement that ended with this primary
    // result code inside the scope: the bound it passed (SQLITE_INTERRUPT or
    // SQLITE_TOOBIG); empty when none did.
    static std::string BreachOf(const Connection& connection, int primaryCode);
    // The flag the time bound raises at its deadline, for a function whose
    // one call may run long (null outside a scope with a time bound).
    static const std::atomic<bool>* DeadlineFlag(const Connection& connection);

private:
    static bool OnScopeThread(const Connection& connection);
    static int Authorize(void* data, int action, const char* arg1, const char* arg2, const char* database,
                         const char* trigger);
    static int CollectReads(void* data, int action, const char* table, const char* column, const char* database,
                            const char* trigger);
    static int Progress(void* data);
    void InstallBounds(const StatementLimits& limits);
    void StartWatchdog(Bounds& bounds);
    void PutEngineLikeBack();

    Connection& connection_;
    std::unique_ptr<Bounds> bounds_;  // set when this scope brought the bounds in force
};

}  // namespace db
