// The read-only scope: the engine's authorizer that lets reading through.
#include "platform/db/ReadOnlyScope.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <system_error>
#include <thread>

#include "platform/db/Connection.h"
#include "platform/db/EDBEngineError.h"
#include "platform/db/EngineStatement.h"
#include "platform/db/PatternFunctions.h"
#include "platform/db/StatementWatchdog.h"
#include "platform/sql/EngineMemory.h"
#include "platform/rtl/FormatSettings.h"

namespace db {

namespace {

const char* ActionName(int action) {
    switch (action) {
        case SQLITE_INSERT: return "INSERT";
        case SQLITE_UPDATE: return "UPDATE";
        case SQLITE_DELETE: return "DELETE";
        case SQLITE_ATTACH: return "ATTACH";
        case SQLITE_DETACH: return "DETACH";
        case SQLITE_PRAGMA: return "PRAGMA";
        case SQLITE_TRANSACTION: return "transaction control";
        case SQLITE_SAVEPOINT: return "SAVEPOINT";
        case SQLITE_ALTER_TABLE: return "ALTER TABLE";
        case SQLITE_REINDEX: return "REINDEX";
        case SQLITE_ANALYZE: return "ANALYZE";
        case SQLITE_FUNCTION: return "function";
        case SQLITE_CREATE_INDEX: case SQLITE_CREATE_TABLE: case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE: case SQLITE_CREATE_TEMP_TRIGGER: case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TRIGGER: case SQLITE_CREATE_VIEW: case SQLITE_CREATE_VTABLE: return "CREATE";
        case SQLITE_DROP_INDEX: case SQLITE_DROP_TABLE: case SQLITE_DROP_TEMP_INDEX: case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER: case SQLITE_DROP_TEMP_VIEW: case SQLITE_DROP_TRIGGER: case SQLITE_DROP_VIEW:
        case SQLITE_DROP_VTABLE: return "DROP";
        default: return "this kind of statement";
    }
}

std::string TableKey(const char* database, const char* table) {
    return rtl::UpperCase(database && *database ? database : "main") + "." + rtl::UpperCase(table ? table : "");
}

// The catalogue of users, roles and grants, and the engine's own tables.
bool IsCatalogue(const std::string& key) {
    return key.starts_with("SYS.") || key == "MAIN.KELVO_ROLE" || key == "MAIN.KELVO_ROLE_GRANT" ||
           key.find(".SQLITE_") != std::string::npos;
}

std::string TimeBreach(double seconds) {
    char text[128];
    std::snprintf(text, sizeof text, "Consulta interrompida: passou de %g segundos", seconds);
    return text;
}

// Engine functions that one call can keep busy without end, past every
// bound: the engine's printf repeats a %c once per unit of its precision
// (two thousand million times for "%.*c" with 2000000000) even after the
// value has outgrown the length bound, and no interrupt reaches it meanwhile.
bool UnboundedFunction(const char* name) {
    return sqlite3_stricmp(name, "printf") == 0 || sqlite3_stricmp(name, "format") == 0;
}

// The engine's GLOB runs a whole match in one call, out of a deadline's
// reach, and it cannot give way to a stoppable one as LIKE does
// (PatternFunctions.h): a time bound refuses it.
bool UntimedFunction(const char* name) { return sqlite3_stricmp(name, "glob") == 0; }

std::string MemoryBreach(int64_t bytes) {
    char text[128];
    std::snprintf(text, sizeof text, "Consulta interrompida: passou de %lld MB de memória",
                  static_cast<long long>(bytes >> 20));
    return text;
}

constexpr const char* kNoWatchdog =
    "Consulta não iniciada: o sistema não pôde iniciar a vigilância do tempo da consulta (recursos esgotados); "
    "tente de novo";

std::string NoMeter(sql::Metering metering) {
    return std::string("Consulta não iniciada: o sistema não pôde medir a memória da consulta (") +
           sql::MeteringReason(metering) + ")";
}

// How many virtual-machine steps pass between two checks of the bounds: the
// check comes at each place where the engine would see an interrupt (the
// bounds stop the statement there, as an interrupt of the connection would),
// and costs two flags read.
constexpr int kProgressSteps = 1;

}  // namespace

struct ReadOnlyScope::Bounds {
    const Connection* connection = nullptr;
    StatementLimits limits;
    bool restrictTables = false;
    std::set<std::string> tables;
    std::chrono::steady_clock::time_point deadline;
    int previousValueBytes = -1;
    std::unique_ptr<StatementWatchdog> watchdog;  // with a time bound
    std::unique_ptr<sql::MemoryMeter> meter;      // with a memory bound
    bool stoppableLike = false;                   // the stoppable LIKE is in force
};

StatementLimits FilterLimits(std::string listStatement) {
    StatementLimits limits;
    limits.readableAsIn = std::move(listStatement);
    limits.seconds = 30;
    limits.memoryBytes = 256LL << 20;
    limits.valueBytes = 16 << 20;
    return limits;
}

// The connection is the host's, which its other threads may use meanwhile:
// what the scope puts on it (authorizer, progress handler, the LIKE and the
// dialect's stop flag) holds only for what runs on the scope's thread.
bool ReadOnlyScope::OnScopeThread(const Connection& connection) {
    return connection.readOnlyThread_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

// Collects the tables a statement reads while it is prepared.
int ReadOnlyScope::CollectReads(void* data, int action, const char* table, const char*, const char* database,
                                const char*) {
    Bounds& bounds = *static_cast<Bounds*>(data);
    if (action == SQLITE_READ && table && OnScopeThread(*bounds.connection))
        bounds.tables.insert(TableKey(database, table));
    return SQLITE_OK;
}

// Allows what reads; records why anything else was refused.
int ReadOnlyScope::Authorize(void* data, int action, const char* arg1, const char* arg2, const char* database,
                             const char*) {
    Connection& connection = *static_cast<Connection*>(data);
    if (!OnScopeThread(connection)) return SQLITE_OK;
    switch (action) {
        case SQLITE_READ: {
            // A server routine called from the statement reads through the
            // same bounds: it cannot show a table the statement may not read.
            const Bounds* bounds = connection.readOnlyBounds_;
            if (!bounds || !bounds->restrictTables) return SQLITE_OK;
            const std::string key = TableKey(database, arg1);
            if (!IsCatalogue(key) && bounds->tables.count(key)) return SQLITE_OK;
            connection.NoteReadOnlyRefusal("reading " + key);
            return SQLITE_DENY;
        }
        case SQLITE_SELECT:
        case SQLITE_RECURSIVE: return SQLITE_OK;
        case SQLITE_FUNCTION:
            if (!arg2) return SQLITE_OK;
            if (sqlite3_stricmp(arg2, "load_extension") == 0) break;
            if (connection.readOnlyBounds_ && UnboundedFunction(arg2)) break;
            if (connection.readOnlyBounds_ && connection.readOnlyBounds_->limits.seconds > 0 && UntimedFunction(arg2))
                break;
            return SQLITE_OK;
        default: break;
    }
    const char* object = action == SQLITE_FUNCTION ? arg2 : arg1;
    std::string what = ActionName(action);
    if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && object &&
        sqlite3_strnicmp(object, "sqlite_", 7) == 0) {
        what = "changing the schema";
    } else if (object && *object) {
        what += action == SQLITE_FUNCTION || action == SQLITE_PRAGMA ? " " : " on ";
        if (database && *database && std::string(database) != "main" && std::string(database) != "temp")
            what += std::string(database) + ".";
        what += object;
    } else if (action == SQLITE_ATTACH) {
        what += " of a database";
    }
    connection.NoteReadOnlyRefusal(what);
    return SQLITE_DENY;
}

// Stops the scope's statement at a bound; the watchdog's flag tells the
// deadline. Nothing is interrupted on the connection, whose other threads'
// statements go on.
int ReadOnlyScope::Progress(void* data) {
    Connection& connection = *static_cast<Connection*>(data);
    if (!OnScopeThread(connection)) return 0;
    Bounds* bounds = connection.readOnlyBounds_;
    if (!bounds) return 0;
    const StatementLimits& limits = bounds->limits;
    if (bounds->watchdog && bounds->watchdog->Fired()) {
        connection.limitBreach_ = TimeBreach(limits.seconds);
        return 1;
    }
    if (bounds->meter && bounds->meter->Passed()) {
        connection.limitBreach_ = MemoryBreach(limits.memoryBytes);
        return 1;
    }
    return 0;
}

// Whatever can fail comes before anything is put in force on the
// connection, so that a scope that fails to begin leaves nothing behind.
void ReadOnlyScope::InstallBounds(const StatementLimits& limits) {
    // Both bounds stop whatever this thread steps while they live, so the
    // data sets still reading rows read the rest first: the bounds can only
    // ever stop the bounded statement.
    // Unmetered, no statement could be told to stay within its bound, so
    // none is begun.
    if (limits.memoryBytes > 0) {
        const sql::Metering metering = sql::EngineMetering();
        if (metering != sql::Metering::InForce) throw rtl::EDatabaseError(NoMeter(metering));
    }
    if (limits.seconds > 0 || limits.memoryBytes > 0) connection_.FinishReads();
    auto bounds = std::make_unique<Bounds>();
    bounds->connection = &connection_;
    bounds->limits = limits;
    // From here on, what the engine allocates on this thread is the
    // statement's (EngineMemory.h).
    if (limits.memoryBytes > 0)
        bounds->meter = std::make_unique<sql::MemoryMeter>(connection_.Raw(), limits.memoryBytes);
    if (!limits.readableAsIn.empty()) {
        // The tables the list's own statement reads, found by preparing it
        // (nothing runs) with an authorizer that only takes notes.
        const std::shared_ptr<const sql::Translation> kept = connection_.Dialect().TranslateShared(limits.readableAsIn);
        const sql::Translation& translation = *kept;
        bounds->restrictTables = true;
        sqlite3_set_authorizer(connection_.Raw(), CollectReads, bounds.get());
        int rc = SQLITE_OK;
        for (const sql::EngineStatement& statement : translation.statements) {
            sqlite3_stmt* stmt = nullptr;
            rc = sqlite3_prepare_v2(connection_.Raw(), statement.sql.c_str(), static_cast<int>(statement.sql.size()),
                                    &stmt, nullptr);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_OK) break;
        }
        sqlite3_set_authorizer(connection_.Raw(), Authorize, &connection_);
        if (rc != SQLITE_OK) ThrowEngineError(connection_, rc, translation);
    }
    if (limits.seconds > 0) {
        bounds->deadline = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(limits.seconds));
        StartWatchdog(*bounds);
        // The engine's LIKE runs a whole match in one call, out of the
        // deadline's reach: the bounded statements use the stoppable one.
        const EngineLock lock(connection_.Raw());
        const int rc = UseStoppableLike(connection_.Raw(), connection_);
        if (rc != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(connection_.Raw());
            const std::string message = sqlite3_errmsg(connection_.Raw());
            PutEngineLikeBack();
            throw EDBEngineError(code != SQLITE_OK ? code : rc, message, "");
        }
        bounds->stoppableLike = true;
    }
    if (limits.valueBytes > 0) bounds->previousValueBytes = sqlite3_limit(connection_.Raw(), SQLITE_LIMIT_LENGTH, limits.valueBytes);
    connection_.limitBreach_.clear();
    connection_.readOnlyBounds_ = bounds.get();
    if (limits.seconds > 0 || limits.memoryBytes > 0)
        sqlite3_progress_handler(connection_.Raw(), kProgressSteps, Progress, &connection_);
    bounds_ = std::move(bounds);
}

void ReadOnlyScope::StartWatchdog(Bounds& bounds) {
    try {
        bounds.watchdog = std::make_unique<StatementWatchdog>(nullptr, bounds.deadline);
    } catch (const std::system_error&) {
        // The system's own text ("Resource temporarily unavailable") says
        // nothing to the user of a list.
        throw rtl::EDatabaseError(kNoWatchdog);
    }
}

// The way back is a PRAGMA, which the scope's own authorizer refuses (and
// must go on refusing to the statements it checks).
void ReadOnlyScope::PutEngineLikeBack() {
    sqlite3_set_authorizer(connection_.Raw(), nullptr, nullptr);
    UseEngineLike(connection_.Raw());
    sqlite3_set_authorizer(connection_.Raw(), Authorize, &connection_);
}

// The watchdog only raises its flag (it runs on a thread of its own); the
// text is written here, on the connection's own thread, when it is asked for.
const std::string& ReadOnlyScope::Breach(const Connection& connection) {
    const Bounds* bounds = connection.readOnlyBounds_;
    if (connection.limitBreach_.empty() && bounds && bounds->watchdog && bounds->watchdog->Fired())
        connection.limitBreach_ = TimeBreach(bounds->limits.seconds);
    if (connection.limitBreach_.empty() && bounds && bounds->meter && bounds->meter->Passed())
        connection.limitBreach_ = MemoryBreach(bounds->limits.memoryBytes);
    return connection.limitBreach_;
}

std::string ReadOnlyScope::BreachOf(const Connection& connection, int primaryCode) {
    if (primaryCode != SQLITE_INTERRUPT && primaryCode != SQLITE_TOOBIG) return "";
    const std::string& noted = Breach(connection);
    if (!noted.empty()) return noted;
    if (primaryCode == SQLITE_TOOBIG) return "Consulta interrompida: um valor passou do tamanho permitido";
    return "";
}

const std::atomic<bool>* ReadOnlyScope::DeadlineFlag(const Connection& connection) {
    if (!OnScopeThread(connection)) return nullptr;
    const Bounds* bounds = connection.readOnlyBounds_;
    return bounds && bounds->watchdog ? &bounds->watchdog->FiredFlag() : nullptr;
}

ReadOnlyScope::ReadOnlyScope(Connection& connection, const StatementLimits& limits) : connection_(connection) {
    if (connection_.readOnlyDepth_++ == 0) {
        connection_.readOnlyRefusal_.clear();
        connection_.readOnlyThread_.store(std::this_thread::get_id(), std::memory_order_release);
        sqlite3_set_authorizer(connection_.Raw(), Authorize, &connection_);
    }
    const bool bounded =
        !limits.readableAsIn.empty() || limits.seconds > 0 || limits.memoryBytes > 0 || limits.valueBytes > 0;
    if (bounded && !connection_.readOnlyBounds_) {
        try {
            InstallBounds(limits);
        } catch (...) {
            // No destructor runs for a scope that failed to begin.
            if (--connection_.readOnlyDepth_ == 0) {
                sqlite3_set_authorizer(connection_.Raw(), nullptr, nullptr);
                connection_.readOnlyRefusal_.clear();
                connection_.readOnlyThread_.store(std::thread::id(), std::memory_order_release);
            }
            throw;
        }
    }
}

ReadOnlyScope::~ReadOnlyScope() {
    if (bounds_) {
        bounds_->watchdog.reset();  // nothing is interrupted once the scope is over
        sqlite3_progress_handler(connection_.Raw(), 0, nullptr, nullptr);
        bounds_->meter.reset();  // puts back the length limit it lowered
        if (bounds_->previousValueBytes >= 0)
            sqlite3_limit(connection_.Raw(), SQLITE_LIMIT_LENGTH, bounds_->previousValueBytes);
        connection_.readOnlyBounds_ = nullptr;
        // Only a statement that outlives the scope (none of the layer's do)
        // keeps the engine's LIKE out: the stoppable one then answers alike,
        // without a stop, and the next bounded scope tries again.
        if (bounds_->stoppableLike) PutEngineLikeBack();
        bounds_.reset();
    }
    if (--connection_.readOnlyDepth_ == 0) {
        sqlite3_set_authorizer(connection_.Raw(), nullptr, nullptr);
        connection_.readOnlyRefusal_.clear();
        connection_.readOnlyThread_.store(std::thread::id(), std::memory_order_release);
    }
}

}  // namespace db
