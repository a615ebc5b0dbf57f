// Running translated statements on the engine.
#include "platform/db/EngineStatement.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/db/Connection.h"
#include "platform/db/EDBEngineError.h"

namespace db {

// An error text "ORA-nnnnn: ..." raised by a server routine carries its number.
namespace {

[[noreturn]] void ThrowEngineError(Connection& connection, int resultCode, std::string_view oracleSql,
                                   const std::vector<std::string>& secrets) {
    const EngineLock lock(connection.Raw());
    std::string message = sqlite3_errmsg(connection.Raw());
    int code = sqlite3_extended_errcode(connection.Raw());
    if (code == SQLITE_OK) code = resultCode;
    if (message.starts_with("ORA-") && message.size() > 4) code = std::atoi(message.c_str() + 4);
    // A bounded read-only scope stopped it: say which bound, not "interrupted".
    if (connection.ReadOnly()) {
        const std::string breach = ReadOnlyScope::BreachOf(connection, code & 0xff);
        if (!breach.empty()) message = breach;
    }
    throw EDBEngineError(code, message, std::string(oracleSql), secrets);
}

}  // namespace

EngineLock::EngineLock(sqlite3* db) : db_(db) { sqlite3_mutex_enter(sqlite3_db_mutex(db_)); }

EngineLock::~EngineLock() { sqlite3_mutex_leave(sqlite3_db_mutex(db_)); }

void ThrowEngineError(Connection& connection, int resultCode, std::string_view oracleSql) {
    ThrowEngineError(connection, resultCode, oracleSql, {});
}

void ThrowEngineError(Connection& connection, int resultCode, const sql::Translation& translation) {
    ThrowEngineError(connection, resultCode, translation.shownText, translation.secrets);
}

EngineStatement::EngineStatement(Connection& connection, const sql::EngineStatement& statement,
                                 const sql::Translation& translation)
    : connection_(connection), statement_(statement), translation_(translation) {
    // A read-only scope checks a statement while it is prepared (its
    // authorizer), so inside one every statement is prepared afresh and
    // never kept.
    cached_ = !connection.ReadOnly();
    if (cached_) {
        stmt_ = connection.Statements().Take(statement.sql);
        if (stmt_) {
            FinishReadsBeforeWrite();
            return;
        }
    }
    const char* tail = nullptr;
    if (connection.ReadOnly()) connection.NoteReadOnlyRefusal("");
    {
        const EngineLock lock(connection.Raw());
        int rc = sqlite3_prepare_v3(connection.Raw(), statement.sql.data(), static_cast<int>(statement.sql.size()),
                                    cached_ ? SQLITE_PREPARE_PERSISTENT : 0, &stmt_, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            // The authorizer said what it refused; the engine's own text is only "not authorized".
            if (connection.ReadOnly() && !connection.ReadOnlyRefusal().empty())
                throw EDBEngineError(SQLITE_AUTH,
                                     "Read-only statement: " + connection.ReadOnlyRefusal() + " is not allowed",
                                     translation.shownText);
            ThrowEngineError(connection, rc, translation);
        }
    }
    if (connection.ReadOnly()) CheckReadOnly(tail, statement.sql.data() + statement.sql.size());
    FinishReadsBeforeWrite();
}

// A statement that writes (or changes the schema) runs only once the data
// sets still reading from this connection have all their rows.
void EngineStatement::FinishReadsBeforeWrite() {
    if (!stmt_ || !connection_.HasReaders() || sqlite3_stmt_readonly(stmt_)) return;
    try {
        connection_.FinishReads();
    } catch (...) {
        if (cached_) connection_.Statements().Give(sqlite3_sql(stmt_), stmt_);
        else sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw;
    }
}

// In read-only mode the statement must read only, and nothing may follow it
// (the engine would otherwise ignore the rest silently).
void EngineStatement::CheckReadOnly(const char* tail, const char* end) {
    const char* refused = nullptr;
    if (stmt_ && !sqlite3_stmt_readonly(stmt_)) refused = "a statement that writes";
    if (!refused && tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        int rc = sqlite3_prepare_v3(connection_.Raw(), tail, static_cast<int>(end - tail), 0, &next, nullptr);
        if (rc != SQLITE_OK || next) refused = "a second statement";
        sqlite3_finalize(next);
    }
    if (!refused) return;
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw EDBEngineError(SQLITE_AUTH, std::string("Read-only statement: ") + refused + " is not allowed",
                         translation_.shownText);
}

EngineStatement::~EngineStatement() {
    // Kept under the text the engine prepared (the translation it came from
    // may be gone by now); a text with a second statement after the first
    // is kept under its first alone and so is never found again.
    if (cached_ && stmt_)
        connection_.Statements().Give(sqlite3_sql(stmt_), stmt_);
    else
        sqlite3_finalize(stmt_);
}

void EngineStatement::Bind(const ParamLookup& valueOf) {
    // Nothing may stay bound to the values kept from a bind before.
    if (!bound_.empty()) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        bound_.clear();
    }
    for (size_t i = 0; i < statement_.params.size(); ++i) {
        const BoundParam& value = bound_.emplace_back(valueOf(statement_.params[i]));
        const int index = static_cast<int>(i + 1);
        int rc = value ? BindVariant(stmt_, index, *value) : sqlite3_bind_null(stmt_, index);
        if (rc != SQLITE_OK) ThrowEngineError(connection_, rc, translation_);
    }
}

bool EngineStatement::Step() {
    const EngineLock lock(connection_.Raw());
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    ThrowEngineError(connection_, rc, translation_);
}

int EngineStatement::ColumnCount() const { return sqlite3_column_count(stmt_); }

std::string EngineStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

std::string EngineStatement::DeclaredType(int column) const {
    const char* type = sqlite3_column_decltype(stmt_, column);
    return type ? type : "";
}

rtl::Variant EngineStatement::Column(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER: return rtl::Variant(static_cast<long long>(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT: return rtl::Variant(sqlite3_column_double(stmt_, column));
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
            return rtl::Variant(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, column))));
        }
        default: return rtl::Variant();
    }
}

int ExecuteOracle(Connection& connection, std::string_view oracleSql, const ParamLookup& valueOf) {
    const std::shared_ptr<const sql::Translation> kept = connection.Dialect().TranslateShared(oracleSql);
    const sql::Translation& translation = *kept;
    auto run = [&](const sql::EngineStatement& s) {
        EngineStatement statement(connection, s, translation);
        statement.Bind(valueOf);
        while (statement.Step()) {
        }
        return sqlite3_changes(connection.Raw());
    };
    if (translation.statements.size() == 1 && !translation.block) return run(translation.statements[0]);
    // A block succeeds or fails as one statement, as on the server.
    SavepointScope unit(connection);
    int changes = 0;
    for (const auto& s : translation.statements) changes += run(s);
    unit.Release();
    return changes;
}

SavepointScope::SavepointScope(Connection& connection)
    : connection_(connection), outermost_((connection.FinishReads(), !connection.InTransaction())) {
    static unsigned counter = 0;
    name_ = "kelvo_unit_" + std::to_string(++counter);
    std::string sql = "SAVEPOINT " + name_;
    char* error = nullptr;
    int rc = sqlite3_exec(connection.Raw(), sql.c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK) ThrowEngineError(connection, rc, sql);
}

void SavepointScope::Release() {
    std::string sql = "RELEASE " + name_;
    if (outermost_) {
        // Releasing it commits: the connection finds out what a failure means.
        connection_.EndTransaction(sql);
        done_ = true;
        return;
    }
    int rc = sqlite3_exec(connection_.Raw(), sql.c_str(), nullptr, nullptr, nullptr);
    // On failure the destructor rolls the unit back.
    if (rc != SQLITE_OK) ThrowEngineError(connection_, rc, "COMMIT");
    done_ = true;
}

SavepointScope::~SavepointScope() {
    if (done_) return;
    sqlite3* db = connection_.Raw();
    // The engine may have rolled back on its own (a full disk, an I/O error):
    // then nothing is left to undo.
    if (sqlite3_get_autocommit(db)) return;
    try {
        connection_.FinishReads();
    } catch (...) {
        // The reader that failed has ended its statement; the unit is undone all the same.
    }
    std::string sql = "ROLLBACK TO " + name_ + "; RELEASE " + name_;
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

rtl::Variant VariantFromValue(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: return rtl::Variant(static_cast<long long>(sqlite3_value_int64(value)));
        case SQLITE_FLOAT: return rtl::Variant(sqlite3_value_double(value));
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_value_blob(value));
            return rtl::Variant(std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(value))));
        }
        default: return rtl::Variant();
    }
}

void ResultFromVariant(sqlite3_context* context, const rtl::Variant& value) {
    switch (value.Type()) {
        case rtl::VarType::Null: sqlite3_result_null(context); break;
        case rtl::VarType::Integer: sqlite3_result_int64(context, value.AsInteger()); break;
        case rtl::VarType::Boolean: sqlite3_result_int(context, value.AsBoolean() ? 1 : 0); break;
        case rtl::VarType::Float:
        case rtl::VarType::DateTime: sqlite3_result_double(context, value.AsFloat()); break;
        case rtl::VarType::Text: {
            const std::string& text = *value.TextIf();
            if (text.empty()) sqlite3_result_null(context);
            else sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
    }
}

int BindVariant(sqlite3_stmt* stmt, int index, const rtl::Variant& value) {
    switch (value.Type()) {
        case rtl::VarType::Null: return sqlite3_bind_null(stmt, index);
        case rtl::VarType::Integer: return sqlite3_bind_int64(stmt, index, value.AsInteger());
        case rtl::VarType::Boolean: return sqlite3_bind_int(stmt, index, value.AsBoolean() ? 1 : 0);
        case rtl::VarType::Float:
        case rtl::VarType::DateTime: return sqlite3_bind_double(stmt, index, value.AsFloat());
        case rtl::VarType::Text: {
            // Bound with its length, a text is copied again by the engine each
            // time a function reads it (to end it with a NUL), once a call:
            // one that has no NUL of its own is bound as ending at its NUL, so
            // the engine reads it where it stands. One that has is bound with
            // its length, whole.
            const std::string& text = *value.TextIf();
            const bool ends = std::memchr(text.data(), 0, text.size()) == nullptr;
            if (ends && text.size() <= static_cast<size_t>(INT_MAX))
                return sqlite3_bind_text(stmt, index, text.c_str(), -1, SQLITE_STATIC);
            return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    return sqlite3_bind_null(stmt, index);
}

}  // namespace db
