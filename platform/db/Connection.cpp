// The connection to one server folder, with the server-side state that the
// translated statements call into through the kelvo_* engine functions.
#include "platform/db/Connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <random>

#include "platform/db/EDBEngineError.h"
#include "platform/db/EngineStatement.h"
#include "platform/db/PasswordHash.h"
#include "platform/db/PatternFunctions.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LibraryLifetime.h"
#include "platform/sql/OracleFunctions.h"

namespace db {

namespace {

// The layer's own bookkeeping in main.db. Role passwords are kept as salted
// slow hashes (PasswordHash.h), never in the clear.
constexpr const char* kBookkeeping = R"sql(
CREATE TABLE IF NOT EXISTS main.DUAL (DUMMY VARCHAR2(1));
INSERT INTO main.DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM main.DUAL);
CREATE TABLE IF NOT EXISTS main.KELVO_SEQUENCE (NAME TEXT PRIMARY KEY, NEXT_VALUE INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS main.KELVO_ROLE (NAME TEXT PRIMARY KEY, PASSWORD_HASH TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS main.KELVO_ROLE_GRANT (ROLE TEXT NOT NULL, GRANTEE TEXT NOT NULL, PRIMARY KEY (ROLE, GRANTEE));
CREATE TABLE IF NOT EXISTS main.KELVO_COMMIT_TOKEN (SESSION INTEGER PRIMARY KEY, TOKEN INTEGER NOT NULL);
)sql";

// The open connections of the process by session: a token is asked of the
// connection that gave it while that one is open, for it alone knows the
// outcome of each of its commits. Never freed, so that a connection closed
// late in the process's exit still finds it.
struct OpenConnections {
    std::mutex mutex;
    std::unordered_map<int64_t, Connection*> bySession;
};

OpenConnections& Opened() {
    static OpenConnections* const open = new OpenConnections;
    return *open;
}

Connection* OpenConnectionOf(int64_t session) {
    OpenConnections& open = Opened();
    std::lock_guard<std::mutex> lock(open.mutex);
    const auto it = open.bySession.find(session);
    return it == open.bySession.end() ? nullptr : it->second;
}

bool IsOpen(const Connection* handle) {
    OpenConnections& open = Opened();
    std::lock_guard<std::mutex> lock(open.mutex);
    return std::any_of(open.bySession.begin(), open.bySession.end(),
                       [handle](const auto& entry) { return entry.second == handle; });
}

constexpr const char* kReadBack = "SELECT TOKEN FROM main.KELVO_COMMIT_TOKEN";

ConnectionFactory& Factory() {
    static rtl::LibraryLifetime<ConnectionFactory> factory;
    return *factory;
}

// Opens a file of the server as the engine's file layer does, through the
// open call that layer uses (it lets its system calls be replaced), so that
// what this meets is what the engine met.
int OpenAsTheEngine(const std::string& path, int flags, mode_t mode) {
    using OpenCall = int (*)(const char*, int, int);
    static sqlite3_vfs* const layer = sqlite3_vfs_find("unix");
    const sqlite3_syscall_ptr call =
        layer && layer->iVersion >= 3 && layer->xGetSystemCall ? layer->xGetSystemCall(layer, "open") : nullptr;
    return call ? reinterpret_cast<OpenCall>(call)(path.c_str(), flags, static_cast<int>(mode))
                : ::open(path.c_str(), flags, mode);
}

bool DiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

[[noreturn]] void ThrowDiskFull(const std::string& path) {
    throw EDBEngineError(SQLITE_FULL, "Não foi possível conectar: o disco está cheio (" + path + ")", "open " + path);
}

// A database file the server makes is its owner's alone: made here with that
// mode before the engine opens it (the engine gives its journals the same
// mode). The process's umask is left as it is. A full disk is told here;
// the engine would find the file missing.
void MakeOwnerOnlyFile(const std::string& path) {
    const int fd = OpenAsTheEngine(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && DiskFull(errno)) ThrowDiskFull(path);
    if (fd < 0) return;  // already there (its mode is its owner's choice), or the engine reports why
    ::fchmod(fd, 0600);
    ::close(fd);
}

// The engine opens a file that it cannot open for writing read-only, and
// says so only at the first write: "attempt to write a readonly database".
// When that is for want of room, the log-on says the disk is full; a file
// that is read-only for another reason (its mode, a read-only mount) stays
// as the engine opened it.
void CheckOpenedForWriting(sqlite3* raw, const char* schema, const std::string& path) {
    if (sqlite3_db_readonly(raw, schema) != 1) return;
    const int fd = OpenAsTheEngine(path, O_RDWR | O_CLOEXEC, 0);
    if (fd >= 0) ::close(fd);
    else if (DiskFull(errno)) ThrowDiskFull(path);
}

Connection& Self(sqlite3_context* ctx) { return *static_cast<Connection*>(sqlite3_user_data(ctx)); }

std::vector<rtl::Variant> Arguments(int argc, sqlite3_value** argv, int from) {
    std::vector<rtl::Variant> args;
    args.reserve(static_cast<size_t>(argc - from));
    for (int i = from; i < argc; ++i) args.push_back(VariantFromValue(argv[i]));
    return args;
}

// Runs a server-side action inside an engine function: its errors become the
// statement's error, with the ORA text that EDBEngineError reads back.
template <typename Action>
void Guarded(sqlite3_context* ctx, Action&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "unknown failure in a server routine", -1);
    }
}

void SysdateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    Guarded(ctx, [&] { sqlite3_result_double(ctx, Self(ctx).ServerNow()); });
}

void UserFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    const std::string& user = Self(ctx).UserName();
    sqlite3_result_text(ctx, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
}

void NextvalFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        std::string name = VariantFromValue(argv[0]).AsString();
        sqlite3_result_int64(ctx, Self(ctx).NextValue(name));
    });
}

void SetRoleFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Guarded(ctx, [&] {
        Self(ctx).SetRole(VariantFromValue(argv[0]).AsString(), VariantFromValue(argv[1]).AsString());
        sqlite3_result_null(ctx);
    });
}

void CallFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Registered for any number of arguments: the routine's name comes first.
    if (argc < 1) {
        sqlite3_result_error(ctx, "ORA-00938: not enough arguments for function", -1);
        return;
    }
    Guarded(ctx, [&] {
        std::string name = VariantFromValue(argv[0]).AsString();
        ResultFromVariant(ctx, Self(ctx).CallRoutine(name, Arguments(argc, argv, 1)));
    });
}

}  // namespace

const std::vector<std::string>& Connection::Schemas() {
    static const rtl::LibraryLifetime<std::vector<std::string>> schemas(std::vector<std::string>{
        "KELVO", "KELVO_VEN", "KELVO_FIS", "KELVO_FIN", "KELVO_MAT", "KELVO_GER", "SYS"});
    return *schemas;
}

std::unique_ptr<Connection> Connection::Open(const std::string& folder, const std::string& userName,
                                             const char* vfs) {
    const std::string mainPath = folder + "/main.db";
    MakeOwnerOnlyFile(mainPath);
    for (const std::string& schema : Schemas()) MakeOwnerOnlyFile(folder + "/" + rtl::LowerCase(schema) + ".db");
    sqlite3* raw = nullptr;
    // The host owns the connection and may use it from any of its threads
    // while the library runs statements on it: the engine serializes the
    // calls (each call of one thread waits for another's to end).
    int rc = sqlite3_open_v2(mainPath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             vfs);
    if (rc != SQLITE_OK) {
        std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close(raw);
        throw EDBEngineError(rc, message + " (" + mainPath + ")", "open " + mainPath);
    }
    std::unique_ptr<Connection> connection(new Connection(raw, folder, userName));
    CheckOpenedForWriting(raw, "main", mainPath);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 5000);
    connection->Exec("PRAGMA journal_mode = DELETE");  // commits across schemas stay atomic
    // As on the host's server: LIKE tells capitals from small letters, and a
    // double-quoted name is always a name, so one that matches no column fails
    // instead of reading as a text.
    connection->Exec("PRAGMA case_sensitive_like = ON");
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    for (const std::string& schema : Schemas()) {
        std::string path = folder + "/" + rtl::LowerCase(schema) + ".db";
        std::string sql = "ATTACH DATABASE ?1 AS \"" + schema + "\"";
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) sqlite3_bind_text(stmt, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) ThrowEngineError(*connection, rc, sql + " (" + path + ")");
        CheckOpenedForWriting(raw, schema.c_str(), path);
    }
    connection->Exec(kBookkeeping);
    // A long call of an Oracle function stops at a time bound's deadline.
    connection->functionStop_ = {[](const void* self) {
                                     return ReadOnlyScope::DeadlineFlag(*static_cast<const Connection*>(self));
                                 },
                                 connection.get()};
    rc = sql::RegisterOracleFunctions(raw, &connection->functionStop_);
    struct EngineFunctionSpec {
        const char* name;
        int args;
        void (*impl)(sqlite3_context*, int, sqlite3_value**);
    };
    const EngineFunctionSpec specs[] = {{"kelvo_sysdate", 0, SysdateFunction}, {"kelvo_user", 0, UserFunction},
                                        {"kelvo_nextval", 1, NextvalFunction}, {"kelvo_set_role", 2, SetRoleFunction},
                                        {"kelvo_call", -1, CallFunction}};
    for (const auto& function : specs)
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(raw, function.name, function.args, SQLITE_UTF8, connection.get(), function.impl,
                                            nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowEngineError(*connection, rc, "registering the Oracle functions");
    // A transaction's token is its own: whatever ends the transaction (the
    // engine rolls back by itself after some failures) lets it go.
    sqlite3_rollback_hook(
        raw, [](void* self) { static_cast<Connection*>(self)->transactionToken_ = 0; }, connection.get());
    sqlite3_commit_hook(
        raw,
        [](void* self) {
            static_cast<Connection*>(self)->transactionToken_ = 0;
            return 0;
        },
        connection.get());
    return connection;
}

Connection::Connection(sqlite3* db, std::string folder, std::string userName)
    : db_(db), folder_(std::move(folder)), userName_(rtl::UpperCase(userName)) {
    // Each connection has its own row of commit tokens, so another
    // connection's commit never overwrites what a read-back looks for. The
    // session is drawn at random from 2^62 values, so that the connections of
    // other processes on the same server have other ones but by a chance of
    // about one in 2^62 a pair; within the process no two open connections
    // share one.
    std::random_device random;
    OpenConnections& open = Opened();
    std::lock_guard<std::mutex> lock(open.mutex);
    do session_ = static_cast<int64_t>((uint64_t{random()} << 31 ^ random()) & 0x3FFFFFFFFFFFFFFFu);
    while (session_ == 0 || open.bySession.contains(session_));
    open.bySession.emplace(session_, this);
}

Connection::~Connection() {
    // Those who keep this connection forget it first, while it still works.
    while (!holders_.empty()) {
        ConnectionHolder* holder = holders_.back();
        holders_.pop_back();
        holder->ConnectionClosing(*this);
    }
    {
        OpenConnections& open = Opened();
        std::lock_guard<std::mutex> lock(open.mutex);
        open.bySession.erase(session_);
    }
    // A data set still open on this connection reads the rest of its rows
    // now and lets its statement go, so it holds nothing of the connection
    // afterwards; every other running statement of the layer is finalized or
    // given back by its owner before this, and close_v2 copes with a straggler.
    while (!readers_.empty()) {
        RowReader* reader = readers_.back();
        try {
            reader->FetchRest();
        } catch (...) {
            // The reader ended its statement; a destructor never throws.
        }
        std::erase(readers_, reader);
    }
    statements_.Clear();
    // The row of commit tokens goes with the connection, unless a commit of
    // it ever went unconfirmed: a data set that applied in that commit may
    // be retried on another connection, which then reads the row
    // (CommitStored). Without waiting: another connection's lock only
    // leaves the row behind.
    if (tokenCount_ > 0 && !hadUnconfirmed_ && !InTransaction()) {
        sqlite3_busy_timeout(db_, 0);
        const std::string forget = "DELETE FROM main.KELVO_COMMIT_TOKEN WHERE SESSION = " + std::to_string(session_);
        sqlite3_exec(db_, forget.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db_);
}

void Connection::CheckOpen(const Connection* handle) {
    // Only the address is compared: a freed connection is never read.
    if (handle && !IsOpen(handle)) throw EConnectionNotOpen();
}

void Connection::AddReader(RowReader* reader) {
    if (std::find(readers_.begin(), readers_.end(), reader) == readers_.end()) readers_.push_back(reader);
}

void Connection::RemoveReader(RowReader* reader) { std::erase(readers_, reader); }

void Connection::AddHolder(ConnectionHolder* holder) {
    if (std::find(holders_.begin(), holders_.end(), holder) == holders_.end()) holders_.push_back(holder);
}

void Connection::RemoveHolder(ConnectionHolder* holder) { std::erase(holders_, holder); }

void Connection::FinishReads() {
    if (readers_.empty()) return;
    // A reader leaves the list once it has read everything.
    const std::vector<RowReader*> readers = readers_;
    for (RowReader* reader : readers)
        if (std::find(readers_.begin(), readers_.end(), reader) != readers_.end() && !reader->Stepping())
            reader->FetchRest();
}

void Connection::Exec(const char* engineSql) {
    FinishReads();
    const EngineLock lock(db_);
    char* error = nullptr;
    int rc = sqlite3_exec(db_, engineSql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw EDBEngineError(sqlite3_extended_errcode(db_), message, engineSql);
    }
}

void Connection::ExecuteScript(std::string_view engineSql) { Exec(std::string(engineSql).c_str()); }

bool Connection::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

void Connection::Begin() {
    if (InTransaction()) throw EDatabaseUsage("A transaction is already active");
    Exec("BEGIN");
}

void Connection::Commit() {
    if (!InTransaction()) throw EDatabaseUsage("No transaction is active");
    EndTransaction("COMMIT");
}

// A commit can fail after its commit point (the folder sync after the last
// journal is gone): the rows are stored although the engine reports an error.
// So a writing transaction leaves its token in this connection's row of
// main.KELVO_COMMIT_TOKEN, and after a failure, once the transaction is
// rolled back, the row tells what happened: the token stored means the
// commit happened and is no failure to the caller; another means nothing
// was. When the row cannot be read either, nobody can tell: the commit
// raises ECommitUnconfirmed and the token waits to be read back
// (CommitStored), so that a retry of the save does not store it twice.
void Connection::EndTransaction(const std::string& engineSql) {
    FinishReads();
    const bool writes = sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_WRITE;
    const int64_t token = writes ? TransactionToken().count : 0;
    if (writes) MarkCommit(token, engineSql);
    const EngineLock lock(db_);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, engineSql.c_str(), nullptr, nullptr, &error);
    transactionToken_ = 0;
    if (rc == SQLITE_OK) return;
    const std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    const int code = sqlite3_extended_errcode(db_);
    // What was stored shows once the transaction is over (the engine may keep
    // a released savepoint's transaction open after such a failure).
    if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (writes) {
        const std::optional<bool> stored = ReadBackToken(token);
        if (stored == true) return;
        if (!stored) {
            unconfirmedToken_ = token;
            hadUnconfirmed_ = true;
            throw ECommitUnconfirmed(code, message, engineSql);
        }
    }
    throw EDBEngineError(code, message, engineSql);
}

void Connection::MarkCommit(int64_t token, const std::string& engineSql) {
    auto fail = [&](int code, const std::string& message) {
        if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        transactionToken_ = 0;
        throw EDBEngineError(code, message, engineSql);
    };
    // The row still holds what an unconfirmed commit left (or not): read it
    // before it changes.
    if (unconfirmedToken_ != 0) {
        const std::optional<bool> stored = ReadBackToken(unconfirmedToken_);
        if (!stored) fail(readBackCode_, "não foi possível confirmar a gravação anterior: " + readBackError_);
        if (*stored) storedAfterAll_.insert(unconfirmedToken_);
        unconfirmedToken_ = 0;
    }
    const EngineLock lock(db_);
    sqlite3_stmt* stmt = nullptr;
    const char* mark = "INSERT OR REPLACE INTO main.KELVO_COMMIT_TOKEN (SESSION, TOKEN) VALUES (?1, ?2)";
    int rc = sqlite3_prepare_v2(db_, mark, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(stmt, 1, session_);
        sqlite3_bind_int64(stmt, 2, token);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

std::optional<bool> Connection::ReadBackToken(int64_t token) {
    const std::optional<int64_t> stored = StoredCount(session_);
    if (!stored) return std::nullopt;
    return *stored == token;
}

std::optional<int64_t> Connection::StoredCount(int64_t session) {
    const EngineLock lock(db_);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT TOKEN FROM main.KELVO_COMMIT_TOKEN WHERE SESSION = ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(stmt, 1, session);
        rc = sqlite3_step(stmt);
    }
    std::optional<int64_t> stored;
    if (rc == SQLITE_ROW) stored = sqlite3_column_int64(stmt, 0);
    else if (rc == SQLITE_DONE) stored = 0;
    else {
        readBackCode_ = sqlite3_extended_errcode(db_);
        readBackError_ = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    return stored;
}

CommitToken Connection::TransactionToken() {
    if (!InTransaction()) return {};
    if (transactionToken_ == 0) transactionToken_ = ++tokenCount_;
    return {session_, transactionToken_.load()};
}

bool Connection::CommitStored(const CommitToken& token) {
    if (!token) return false;
    if (token.session != session_) {
        if (Connection* issuer = OpenConnectionOf(token.session)) return issuer->CommitStored(token);
        return ClosedSessionCommitStored(token);
    }
    if (storedAfterAll_.count(token.count)) return true;
    if (token.count != unconfirmedToken_) return false;
    const std::optional<bool> stored = ReadBackToken(token.count);
    if (!stored) throw ECommitUnconfirmed(readBackCode_, readBackError_, kReadBack);
    unconfirmedToken_ = 0;
    if (*stored) storedAfterAll_.insert(token.count);
    return *stored;
}

// The counts of a session only grow, and a closed connection's row stays
// when a commit of it ever went unconfirmed (see the destructor). So the row
// holds the token's count when that commit stored it, and a smaller count
// when it did not. No row at all: the connection stored nothing on this
// server, or all its commits were confirmed, and a data set that still
// holds one of their tokens applied in a commit that failed or was rolled
// back for all to see (which is what the connection itself would have
// answered). A larger count: the connection committed again after the
// token and settled it then, which only it knew.
bool Connection::ClosedSessionCommitStored(const CommitToken& token) {
    const std::optional<int64_t> stored = StoredCount(token.session);
    if (!stored) throw ECommitUnconfirmed(readBackCode_, readBackError_, kReadBack);
    if (*stored == token.count) return true;
    if (*stored < token.count) return false;
    throw ECommitUnconfirmed(SQLITE_ERROR,
                             "a gravação anterior foi feita em outra conexão, já fechada, e não há como saber se foi "
                             "guardada",
                             kReadBack);
}

void Connection::Rollback() {
    if (!InTransaction()) throw EDatabaseUsage("No transaction is active");
    Exec("ROLLBACK");  // Exec lets the readers finish first
}

void Connection::SetServerClock(std::function<double()> clock) { serverClock_ = std::move(clock); }

double Connection::ServerNow() const { return serverClock_ ? serverClock_() : rtl::Now(); }

void Connection::CreateSequence(const std::string& qualifiedName, int64_t start) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "INSERT OR REPLACE INTO main.KELVO_SEQUENCE (NAME, NEXT_VALUE) VALUES (?1, ?2)";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    std::string name = rtl::UpperCase(rtl::Trim(qualifiedName));
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 2, start);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) ThrowEngineError(*this, rc, sql);
}

void Connection::CheckWritable(const std::string& what) const {
    if (ReadOnly()) throw EDatabaseUsage("Read-only statement: " + what + " is not allowed");
}

int64_t Connection::NextValue(const std::string& qualifiedName) {
    const std::string name = rtl::UpperCase(rtl::Trim(qualifiedName));
    CheckWritable("taking the next value of sequence " + name);
    FinishReads();
    const char* sql = "UPDATE main.KELVO_SEQUENCE SET NEXT_VALUE = NEXT_VALUE + 1 WHERE NAME = ?1 RETURNING NEXT_VALUE - 1";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) ThrowEngineError(*this, rc, sql);
    sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(stmt);
    const bool found = rc == SQLITE_ROW;
    const int64_t value = found ? sqlite3_column_int64(stmt, 0) : 0;
    if (found) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) ThrowEngineError(*this, rc, sql);
    if (!found) throw EServerError(2289, "sequence does not exist");
    return value;
}

void Connection::CreateRole(const std::string& role, const std::string& password) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "INSERT OR REPLACE INTO main.KELVO_ROLE (NAME, PASSWORD_HASH) VALUES (?1, ?2)";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    std::string name = rtl::UpperCase(role);
    std::string hash = HashPassword(password);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) ThrowEngineError(*this, rc, sql);
}

void Connection::GrantRole(const std::string& role, const std::string& user) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "INSERT OR IGNORE INTO main.KELVO_ROLE_GRANT (ROLE, GRANTEE) VALUES (?1, ?2)";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    std::string r = rtl::UpperCase(role), u = rtl::UpperCase(user);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, r.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, u.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) ThrowEngineError(*this, rc, sql);
}

void Connection::SetRole(const std::string& role, const std::string& password) {
    const std::string name = rtl::UpperCase(role);
    CheckWritable("SET ROLE " + name);
    const char* sql =
        "SELECT r.PASSWORD_HASH, EXISTS (SELECT 1 FROM main.KELVO_ROLE_GRANT g WHERE g.ROLE = r.NAME AND g.GRANTEE = ?2) "
        "FROM main.KELVO_ROLE r WHERE r.NAME = ?1";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) ThrowEngineError(*this, rc, sql);
    sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, userName_.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(stmt);
    std::string stored;
    bool granted = false;
    if (rc == SQLITE_ROW) {
        const unsigned char* p = sqlite3_column_text(stmt, 0);
        stored = p ? reinterpret_cast<const char*>(p) : "";
        granted = sqlite3_column_int(stmt, 1) != 0;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ThrowEngineError(*this, rc, sql);
    if (rc == SQLITE_DONE || !granted) throw EServerError(1924, "role '" + name + "' not granted or does not exist");
    if (!VerifyPassword(password, stored))
        throw EServerError(1979, "missing or invalid password for role '" + name + "'");
    enabledRoles_.insert(name);
}

bool Connection::RoleEnabled(const std::string& role) const { return enabledRoles_.count(rtl::UpperCase(role)) > 0; }

void Connection::RegisterRoutine(const sql::ServerRoutine& routine, EngineFunction impl) {
    sql::ServerRoutine info = routine;
    info.name = rtl::UpperCase(info.name);
    routines_[info.name] = std::move(impl);
    if (info.procedure) procedures_.insert(info.name);
    else procedures_.erase(info.name);
    dialect_.RegisterRoutine(info);
}

rtl::Variant Connection::CallRoutine(const std::string& name, const std::vector<rtl::Variant>& args) {
    const std::string upper = rtl::UpperCase(name);
    if (procedures_.count(upper)) CheckWritable("calling procedure " + upper);
    // A routine may write through the engine directly (never in read-only
    // mode, whose authorizer refuses the routine's writes too).
    if (!ReadOnly()) FinishReads();
    auto it = routines_.find(upper);
    if (it == routines_.end() || !it->second)
        throw EServerError(6550, "PLS-00201: identifier '" + name + "' must be declared");
    struct Running {
        int& depth;
        explicit Running(int& d) : depth(d) { ++depth; }
        ~Running() { --depth; }
    } running(routineDepth_);
    if (!ReadOnly()) return it->second(*this, args);
    return CallReadOnly(it->second, args);
}

// Inside a read-only scope the routine's own statements meet the scope's
// authorizer: a refusal there fails the routine, and the caller is told what
// was refused rather than the engine's bare "not authorized".
rtl::Variant Connection::CallReadOnly(const EngineFunction& routine, const std::vector<rtl::Variant>& args) {
    readOnlyRefusal_.clear();
    try {
        return routine(*this, args);
    } catch (const std::exception&) {
        if (!readOnlyRefusal_.empty()) CheckWritable(readOnlyRefusal_);
        throw;
    }
}

void SetConnectionFactory(ConnectionFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<Connection> CreateConnection(const rtl::TStringList& params) {
    if (!Factory())
        throw EDatabaseUsage("Cannot connect: no connection factory is installed for server '" +
                             params.Values("SERVER NAME") + "'");
    std::unique_ptr<Connection> connection = Factory()(params);
    if (!connection) throw EDatabaseUsage("Cannot connect to server '" + params.Values("SERVER NAME") + "'");
    return connection;
}

}  // namespace db
