// One prepared engine statement of a translation, and the running of a whole
// translation. Engine failures become EDBEngineError with the Oracle text.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/sql/Translation.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace db {

class Connection;

// The value bound to an Oracle parameter name (the name as the statement wrote
// it); null binds Null. The statement keeps it while it runs and binds a text
// where it stands, so it must not change meanwhile (TParam's values never do).
using BoundParam = std::shared_ptr<const rtl::Variant>;
using ParamLookup = std::function<BoundParam(const std::string& name)>;

class EngineStatement {
public:
    // Prepares `statement`, one of `translation`'s, or takes the
    // connection's idle one of the same text (StatementCache.h), which goes
    // back there when this ends; `translation` is only kept for error
    // reports (its shown text and passwords). Both must outlive this.
    EngineStatement(Connection& connection, const sql::EngineStatement& statement,
                    const sql::Translation& translation);
    ~EngineStatement();
    EngineStatement(const EngineStatement&) = delete;
    EngineStatement& operator=(const EngineStatement&) = delete;

    void Bind(const ParamLookup& valueOf);
    // Advances; true while a row is available.
    bool Step();
    int ColumnCount() const;
    std::string ColumnName(int column) const;
    // Declared type of a table column, empty for an expression.
    std::string DeclaredType(int column) const;
    rtl::Variant Column(int column) const;
    sqlite3_stmt* Raw() const { return stmt_; }

private:
    void CheckReadOnly(const char* tail, const char* end);
    void FinishReadsBeforeWrite();

    Connection& connection_;
    const sql::EngineStatement& statement_;
    const sql::Translation& translation_;
    sqlite3_stmt* stmt_ = nullptr;
    bool cached_ = false;  // given back to the connection's cache when done
    // What the parameters are bound to: the engine reads the texts where
    // they stand until the statement is reset and unbound or finalized.
    std::vector<BoundParam> bound_;
};

// Runs every statement of the Oracle text; a block runs as one unit (a
// failing statement undoes the ones before it). Returns the rows changed.
int ExecuteOracle(Connection& connection, std::string_view oracleSql, const ParamLookup& valueOf);

// A savepoint that rolls back unless released: a unit of statements that
// leaves the tables as they were when any of it fails. Never throws from its
// destructor.
class SavepointScope {
public:
    explicit SavepointScope(Connection& connection);
    ~SavepointScope();
    SavepointScope(const SavepointScope&) = delete;
    SavepointScope& operator=(const SavepointScope&) = delete;
    // Keeps the work (commits it when no transaction is open around it).
    void Release();

private:
    Connection& connection_;
    std::string name_;
    bool outermost_;  // no transaction around it: releasing it commits
    bool done_ = false;
};

// Conversions between variants and the engine's values. Texts bind as they
// are (the caller turns '' into Null where Oracle would), dates as day counts,
// Booleans as 1 and 0. A text is bound where it stands, not copied: `value`
// must stay as it is until the statement is reset and unbound, bound anew at
// `index` or finalized.
rtl::Variant VariantFromValue(sqlite3_value* value);
void ResultFromVariant(sqlite3_context* context, const rtl::Variant& value);
int BindVariant(sqlite3_stmt* stmt, int index, const rtl::Variant& value);

// Holds the connection's engine mutex while it lives, so that no other
// thread's call comes between an engine call and the reading of the error it
// left (the engine keeps one error a connection, and another thread's failure
// frees the text of the one before). The mutex is recursive; a connection
// opened without one (SQLITE_OPEN_NOMUTEX) locks nothing.
class EngineLock {
public:
    explicit EngineLock(sqlite3* db);
    ~EngineLock();
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

private:
    sqlite3* db_;
};

// Raises the engine's current error of the connection for that statement.
[[noreturn]] void ThrowEngineError(Connection& connection, int resultCode, std::string_view oracleSql);
// The same for a translated statement: its engine message is masked with the
// passwords its shown text no longer holds.
[[noreturn]] void ThrowEngineError(Connection& connection, int resultCode, const sql::Translation& translation);

}  // namespace db
