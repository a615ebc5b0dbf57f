// Plain engine statements of the schema stand-in.
#include "platform/hostschema/EngineSql.h"

#include <sqlite3.h>

#include "platform/db/EDBEngineError.h"

namespace hostschema {

namespace {

// Every engine failure is reported under this single code. It lies in the 20000 to 20999 range,
// whose text ErrorMessageForUser returns as it stands.
constexpr int kInternalError = 20999;

// Owns one prepared statement for its whole life. Copying is deleted so that the handle is
// finalized exactly once.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        // sqlite3_prepare_v2 leaves stmt_ null on failure. Because the constructor then throws,
        // the destructor does not run.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(const std::vector<rtl::Variant>& binds) {
        for (size_t i = 0; i < binds.size(); ++i) {
            // SQLite parameters are 1-based, so binds[0] fills ?1.
            int at = static_cast<int>(i + 1);
            const rtl::Variant& v = binds[i];
            int rc = SQLITE_OK;
            switch (v.Type()) {
                case rtl::VarType::Null: rc = sqlite3_bind_null(stmt_, at); break;
                case rtl::VarType::Integer:
                // Booleans are bound through AsInteger and dates through AsFloat, so a query reads
                // them back as plain numbers, not as their own Variant types.
                case rtl::VarType::Boolean: rc = sqlite3_bind_int64(stmt_, at, v.AsInteger()); break;
                case rtl::VarType::Float:
                case rtl::VarType::DateTime: rc = sqlite3_bind_double(stmt_, at, v.AsFloat()); break;
                case rtl::VarType::Text: {
                    std::string text = v.AsString();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `text`
                    // is destroyed at the end of this case.
                    rc = sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                    break;
                }
            }
            if (rc != SQLITE_OK) Fail();
        }
    }

    // True while a row is available.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        // SQLITE_DONE ends the rows. Any other code, such as SQLITE_BUSY or a constraint failure,
        // throws.
        if (rc != SQLITE_DONE) Fail();
        return false;
    }

    rtl::Variant Column(int index) const {
        switch (sqlite3_column_type(stmt_, index)) {
            case SQLITE_INTEGER: return rtl::Variant(static_cast<long long>(sqlite3_column_int64(stmt_, index)));
            case SQLITE_FLOAT: return rtl::Variant(sqlite3_column_double(stmt_, index));
            case SQLITE_NULL: return rtl::Variant();
            default: {
                // The text is fetched before its byte count, the order SQLite needs for the count
                // to match the returned text. Blobs also reach this default branch and are read as
                // text of that length.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
                return rtl::Variant(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, index))));
            }
        }
    }

private:
    [[noreturn]] void Fail() { throw db::EServerError(kInternalError, sqlite3_errmsg(db_)); }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

rtl::Variant QueryValue(sqlite3* db, const std::string& sql, const std::vector<rtl::Variant>& binds) {
    Statement statement(db, sql);
    statement.Bind(binds);
    // Only the first row is read. Any later rows are dropped when the statement is finalized.
    if (!statement.Step()) return rtl::Variant();
    return statement.Column(0);
}

void ExecuteStatement(sqlite3* db, const std::string& sql, const std::vector<rtl::Variant>& binds) {
    Statement statement(db, sql);
    statement.Bind(binds);
    // Stepping until SQLITE_DONE also drains any rows the statement yields, discarding them.
    while (statement.Step()) {
    }
}

}  // namespace hostschema
