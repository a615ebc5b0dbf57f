// The connection to one server: the host's "database handle".
//
// A server is a folder: main.db holds DUAL and the layer's own bookkeeping
// (sequences, roles, grants); every Oracle schema of the system is a database
// file of its own attached under the schema's name (KELVO, KELVO_VEN,
// KELVO_FIS, KELVO_FIN, KELVO_MAT, KELVO_GER, SYS), so "KELVO_VEN.GRUPO_ICMS"
// works as written. The rollback journal is kept (not WAL): a transaction that
// writes to several schemas commits or rolls back as one.
//
// The connection owns the sqlite3 handle and the dialect adapter, and keeps
// the server-side state the translated statements call into: the server clock
// (SYSDATE), the user (USER), sequences (NEXTVAL), roles (SET ROLE) and the
// server routines. The host program creates one and passes its address to
// DBSync; TDatabase attaches to it without owning it. The host may go on
// using the engine's handle (Raw) from its other threads meanwhile: the
// engine serializes the calls, and the library's bounds stop only the
// library's own statements (ReadOnlyScope.h). The layer's own objects
// (this class, queries, databases) are used from one thread.
//
//   auto conn = db::Connection::Open("/srv/kelvo", "scott");
//   conn->CreateSequence("KELVO.SEQ_GRUPO_ICMS");
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/db/CommitToken.h"
#include "platform/db/ConnectionHolder.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/StatementCache.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"
#include "platform/sql/OracleDialect.h"
#include "platform/sql/OracleFunctions.h"
#include "platform/sql/ServerRoutine.h"

struct sqlite3;

namespace db {

class Connection;

// A data set that reads its rows from a statement of the connection as they
// are reached (TQuery) and so keeps that statement running while it is open.
// A write, a schema change or transaction control on the same connection can
// disturb a running statement (the rows it has yet to give may change under
// it, or the engine may abort it), so before any of these every reader
// fetches the rest of its rows (Connection::FinishReads).
class RowReader {
public:
    // Reads the remaining rows and ends the statement. It never throws: a
    // reader's failure is its own (it keeps it for its next read), not that
    // of the statement it reads for.
    virtual void FetchRest() = 0;
    // True while the reader steps its statement.
    bool Stepping() const { return stepping_; }

protected:
    ~RowReader() = default;
    bool stepping_ = false;
};

// Implementation of a server routine. May throw EServerError.
using EngineFunction = std::function<rtl::Variant(Connection&, const std::vector<rtl::Variant>& args)>;

class Connection {
public:
    // The schemas attached to every connection, in attach order.
    static const std::vector<std::string>& Schemas();

    // Opens (creating when missing) main.db and every schema file in the
    // folder, which must exist. `vfs` names an SQLite VFS (nullptr: the
    // default). Throws EDBEngineError when a file cannot be opened.
    static std::unique_ptr<Connection> Open(const std::string& folder, const std::string& userName,
                                            const char* vfs = nullptr);
    ~Connection();
    // Raises EConnectionNotOpen when `handle` is not a connection open now
    // (the host freed it already); a null handle passes.
    static void CheckOpen(const Connection* handle);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Raw() const { return db_; }
    const std::string& Folder() const { return folder_; }
    // Upper-cased user name; what USER returns.
    const std::string& UserName() const { return userName_; }

    // Runs plain SQLite SQL (DDL and seed of the schema stand-in), all of it.
    void ExecuteScript(std::string_view engineSql);

    // Transactions. Begin fails when one is active; Commit and Rollback fail
    // when none is. A failed Commit leaves no transaction open.
    void Begin();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    // Runs the engine statement that ends the outermost transaction (COMMIT,
    // or RELEASE of the outermost savepoint). Returns when the work is
    // stored, also when the engine reported a failure after its commit point;
    // raises EDBEngineError when nothing was stored, and ECommitUnconfirmed
    // when what was stored cannot be read back; either way no transaction is
    // left open.
    void EndTransaction(const std::string& engineSql);
    // The token the current transaction leaves in the bookkeeping when it
    // commits; none (false) outside a transaction. Cached updates note it
    // when they apply, to ask CommitStored about it after a failed save.
    CommitToken TransactionToken();
    // True when the transaction of that token was stored after all, though
    // its commit raised ECommitUnconfirmed; false when it was not, or when
    // its commit's outcome was known at the time. Raises ECommitUnconfirmed
    // again while the bookkeeping still cannot be read. A token of another
    // connection (a data set that applied there is now attached here) is
    // that connection's to settle while it is open; once it is closed, its
    // row in the bookkeeping tells, and when the row cannot tell either
    // (that connection committed again after the token) this raises
    // ECommitUnconfirmed too.
    bool CommitStored(const CommitToken& token);

    // The dialect adapter of this connection (routines registered here).
    sql::OracleDialect& Dialect() { return dialect_; }

    // Server clock: days since 30/12/1899. Default: rtl::Now().
    void SetServerClock(std::function<double()> clock);
    double ServerNow() const;

    // Sequences of the server: "SCHEMA.SEQ" or "SEQ" (any case).
    void CreateSequence(const std::string& qualifiedName, int64_t start = 1);
    // Next value; EServerError 2289 "sequence does not exist" when missing.
    int64_t NextValue(const std::string& qualifiedName);

    // Roles: SET ROLE checks the grant and the password (ORA-01924, ORA-01979).
    void CreateRole(const std::string& role, const std::string& password);
    void GrantRole(const std::string& role, const std::string& user);
    void SetRole(const std::string& role, const std::string& password);
    bool RoleEnabled(const std::string& role) const;

    // Server routines by upper-cased dotted name.
    void RegisterRoutine(const sql::ServerRoutine& routine, EngineFunction impl);
    // Calls a registered routine; EServerError 6550 when unknown.
    rtl::Variant CallRoutine(const std::string& name, const std::vector<rtl::Variant>& args);

    // Free slot for per-connection server state of the schema stand-in.
    std::any& SessionData() { return sessionData_; }
    // The connection's session on the server: drawn at random from 2^62
    // values when it opens, unlike any other open connection's of the
    // process and another process's but by a chance of about one in 2^62.
    // Its rows of the server's bookkeeping (commit tokens, the host's
    // session rows) carry it.
    int64_t SessionNumber() const { return session_; }

    // Read-only mode, on while a ReadOnlyScope (ReadOnlyScope.h) lives.
    bool ReadOnly() const { return readOnlyDepth_ > 0; }
    // What the engine refused last in read-only mode ("DELETE on KELVO.T");
    // empty when nothing was. The scope's authorizer notes it.
    const std::string& ReadOnlyRefusal() const { return readOnlyRefusal_; }
    void NoteReadOnlyRefusal(std::string what) { readOnlyRefusal_ = std::move(what); }
    // Which bound of a bounded read-only scope stopped the last statement
    // ("Consulta interrompida: ..."); empty when none did.
    const std::string& LimitBreach() const { return ReadOnlyScope::Breach(*this); }

    // The prepared statements kept for reuse (StatementCache.h).
    StatementCache& Statements() { return statements_; }

    // The data sets still reading rows from a statement of this connection.
    void AddReader(RowReader* reader);
    void RemoveReader(RowReader* reader);
    // Every reader fetches the rest of its rows (see RowReader); a reader
    // that is stepping its statement now (a server routine called from that
    // very statement writes) is left alone.
    void FinishReads();
    bool HasReaders() const { return !readers_.empty(); }

    // Those who keep this connection without owning it (ConnectionHolder.h);
    // each hears of its end once, first thing when it is freed.
    void AddHolder(ConnectionHolder* holder);
    void RemoveHolder(ConnectionHolder* holder);

private:
    friend class ReadOnlyScope;
    // Raises EDatabaseUsage naming `what` when in read-only mode.
    void CheckWritable(const std::string& what) const;
    rtl::Variant CallReadOnly(const EngineFunction& routine, const std::vector<rtl::Variant>& args);
    Connection(sqlite3* db, std::string folder, std::string userName);
    void Exec(const char* engineSql);
    // Leaves `token` as this connection's row of the bookkeeping, inside the
    // transaction about to commit, once an unconfirmed earlier commit is
    // settled (the row is about to change); rolls back and raises on failure.
    void MarkCommit(int64_t token, const std::string& engineSql);
    // Reads this connection's row back: true when it holds `token`; false
    // when not; nullopt when it cannot be read (the reason in readBackError_).
    std::optional<bool> ReadBackToken(int64_t token);
    // The count a session's row holds: 0 when it has none; nullopt when it
    // cannot be read (the reason in readBackError_).
    std::optional<int64_t> StoredCount(int64_t session);
    // CommitStored for a token of a connection closed since.
    bool ClosedSessionCommitStored(const CommitToken& token);

    sqlite3* db_;
    std::string folder_;
    std::string userName_;
    sql::OracleDialect dialect_;
    std::function<double()> serverClock_;
    std::set<std::string> enabledRoles_;
    std::unordered_map<std::string, EngineFunction> routines_;
    std::set<std::string> procedures_;
    int readOnlyDepth_ = 0;
    // The thread the outermost read-only scope runs on; none outside one.
    std::atomic<std::thread::id> readOnlyThread_{};
    std::string readOnlyRefusal_;
    ReadOnlyScope::Bounds* readOnlyBounds_ = nullptr;  // owned by the scope that set them
    mutable std::string limitBreach_;  // ReadOnlyScope::Breach writes what the watchdog found
    int routineDepth_ = 0;  // server routines running now
    int64_t session_ = 0;            // this connection's row of main.KELVO_COMMIT_TOKEN
    int64_t tokenCount_ = 0;         // counts of tokens handed out
    // Of the current transaction; 0 before one is asked for. The engine's
    // hooks clear it on whichever thread ends the transaction.
    std::atomic<int64_t> transactionToken_{0};
    int64_t unconfirmedToken_ = 0;   // the commit whose outcome is yet to be read back
    bool hadUnconfirmed_ = false;    // a commit of this connection raised ECommitUnconfirmed
    std::set<int64_t> storedAfterAll_;  // unconfirmed commits found stored since
    int readBackCode_ = 0;
    std::string readBackError_;
    std::any sessionData_;
    StatementCache statements_;
    std::vector<RowReader*> readers_;
    std::vector<ConnectionHolder*> holders_;
    // Where the Oracle functions find the time bound's deadline flag.
    sql::StopFlag functionStop_;
};

// How a TDatabase connects by itself: a factory installed by the schema
// stand-in opens the server named by the parameter "SERVER NAME" as "USER
// NAME" (checking "PASSWORD"). An empty function uninstalls it.
using ConnectionFactory = std::function<std::unique_ptr<Connection>(const rtl::TStringList& params)>;
void SetConnectionFactory(ConnectionFactory factory);
// Throws EDatabaseUsage when no factory is installed.
std::unique_ptr<Connection> CreateConnection(const rtl::TStringList& params);

}  // namespace db
