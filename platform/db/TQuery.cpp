// Queries: an Oracle statement run through the dialect adapter.
#include "platform/db/TQuery.h"

#include <sqlite3.h>

#include <optional>

#include "platform/db/Connection.h"
#include "platform/db/EDBEngineError.h"
#include "platform/db/EngineStatement.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/TDatabase.h"
#include "platform/rtl/FormatSettings.h"

namespace db {

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The field class of a column: by its declared type, else (an expression)
// by the first row's value, as Oracle would type it.
std::unique_ptr<TField> MakeField(TDataSet* ds, const std::string& name, int index, const std::string& declared,
                                  const rtl::Variant& first) {
    std::string type = rtl::UpperCase(declared);
    if (!type.empty()) {
        if (Contains(type, "DATE") || Contains(type, "TIME")) return std::make_unique<TDateTimeField>(ds, name, index);
        if (Contains(type, "CLOB")) return std::make_unique<TMemoField>(ds, name, index);
        if (Contains(type, "BLOB") || Contains(type, "RAW")) return std::make_unique<TBlobField>(ds, name, index);
        if (Contains(type, "CHAR") || Contains(type, "TEXT")) return std::make_unique<TStringField>(ds, name, index);
        if (Contains(type, "INT")) return std::make_unique<TIntegerField>(ds, name, index);
        return std::make_unique<TFloatField>(ds, name, index);  // NUMBER, NUMERIC, REAL, FLOAT
    }
    switch (first.Type()) {
        case rtl::VarType::Integer:
        case rtl::VarType::Float:
        case rtl::VarType::Boolean: return std::make_unique<TFloatField>(ds, name, index);
        case rtl::VarType::DateTime: return std::make_unique<TDateTimeField>(ds, name, index);
        default: return std::make_unique<TStringField>(ds, name, index);
    }
}

// The statement's current row into a stored row, texts and blobs copied
// into the store. Each column is read through its value object: one call
// into the engine per column instead of one per question (type, bytes,
// pointer). The connection runs without the engine's mutexes
// (Connection::Open), where a column's value may be read directly.
void KeepRow(sqlite3_stmt* stmt, int columns, StoredRow row, RowStore& rows) {
    for (int c = 0; c < columns; ++c) {
        sqlite3_value* value = sqlite3_column_value(stmt, c);
        const auto i = static_cast<size_t>(c);
        switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER: row.SetInteger(i, sqlite3_value_int64(value)); break;
            case SQLITE_FLOAT: row.SetFloat(i, sqlite3_value_double(value)); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const char* p = static_cast<const char*>(sqlite3_value_blob(value));
                const auto size = static_cast<size_t>(sqlite3_value_bytes(value));
                rows.SetText(row, i, std::string_view(p ? p : "", p ? size : 0));
                break;
            }
            default: break;  // a new row's cells are Null
        }
    }
}

}  // namespace

// The translation the running statement was made from (it names the
// parameters and gives the text of error reports) and the statement itself.
struct TQuery::Cursor {
    std::shared_ptr<const sql::Translation> translation;
    std::optional<EngineStatement> statement;
};

TQuery::TQuery(rtl::TComponent* owner) : TDataSet(owner) {}

TQuery::~TQuery() {
    BeginDestroy();
    EndCursor();
    if (database_) database_->RemoveDataSet(this);
    database_ = nullptr;
}

TParams& TQuery::Params() {
    std::string text = sql_.Text();
    if (!paramsRead_ || text != paramsText_) {
        TParams fresh;
        for (std::string& name : ParseParamNames(text)) fresh.Add(std::move(name));
        fresh.AssignValues(params_);
        params_ = std::move(fresh);
        paramsText_ = std::move(text);
        paramsRead_ = true;
    }
    return params_;
}

TDatabase& TQuery::ConnectDatabase() {
    TDatabase* database = Session().FindDatabase(databaseName_);
    if (!database) throw EDatabaseUsage("Database '" + databaseName_ + "' not found" +
                                        (Name().empty() ? "" : " (query " + Name() + ")"));
    if (!database->Connected()) database->Open();
    return *database;
}

void TQuery::Attach(TDatabase* database) {
    if (database_ == database) return;
    if (database_) database_->RemoveDataSet(this);
    database_ = database;
    if (database_) database_->AddDataSet(this);
}

Connection* TQuery::UpdateConnection() {
    if (database_ && database_->Handle()) return database_->Handle();
    return ConnectDatabase().Handle();
}

void TQuery::DoOpen() {
    TDatabase& database = ConnectDatabase();
    Connection& connection = *database.Handle();
    std::optional<ReadOnlyScope> readOnly;
    if (statementReadOnly_) readOnly.emplace(connection, statementLimits_);
    const std::string text = Text();
    TParams& params = Params();
    auto cursor = std::make_unique<Cursor>();
    cursor->translation = connection.Dialect().TranslateShared(text);
    const sql::Translation& translation = *cursor->translation;
    if (translation.block || translation.statements.size() != 1)
        throw EDatabaseUsage("Open needs a statement that returns rows; run blocks with ExecSQL: " + translation.shownText);
    EngineStatement& statement =
        cursor->statement.emplace(connection, translation.statements[0], translation);
    statement.Bind([&](const std::string& name) {
        const TParam* p = params.FindParam(name);
        return p ? p->BoundValue() : BoundParam();
    });
    if (statement.ColumnCount() == 0)
        throw EDatabaseUsage("The statement returns no result set: " + translation.shownText);
    bool row = statement.Step();
    // A statement kept from an earlier open is prepared again by its first
    // step when a table changed since (a "*" may now give more columns), so
    // the columns are read after it.
    const int columns = statement.ColumnCount();
    for (int c = 0; c < columns; ++c) {
        std::string name = statement.ColumnName(c);
        bool kept = false;
        for (const auto& k : translation.caseKeptNames) kept = kept || k == name;
        if (!kept) name = rtl::UpperCase(name);
        // Repeated names get a suffix, as the class library does.
        std::string unique = name;
        for (int n = 1; FindField(unique); ++n) unique = name + "_" + std::to_string(n);
        const std::string declared = statement.DeclaredType(c);
        std::unique_ptr<TField> field = MakeField(this, unique, c, declared, row ? statement.Column(c) : rtl::Variant());
        if (field->DataType() == TFieldType::String) field->SetSize(DeclaredTextWidth(declared));
        AddField(std::move(field));
    }
    RowStore& rows = Rows();
    auto keep = [&] { KeepRow(statement.Raw(), columns, AppendFetchedRecord(), rows); };
    if (row) keep();
    // The rest is read now when reading it later could go wrong: a running
    // statement outside a transaction holds the files' read lock, which keeps
    // every other connection from committing for as long as the query stays
    // open (inside a transaction the lock is held until its end anyway, and
    // the end lets the query read the rest first); rows read later would run
    // outside the read-only scope's bounds; and a statement that writes must
    // have done all its work when Open returns.
    if (row && (!connection.InTransaction() || readOnly || !sqlite3_stmt_readonly(statement.Raw()))) {
        while (statement.Step()) keep();
        row = false;
    }
    if (row) {
        connection.AddReader(this);
        cursorConnection_ = &connection;
        cursor_ = std::move(cursor);
    }
    Attach(&database);
}

bool TQuery::FetchRecord() {
    if (deferredError_) {
        // The read that failed on another statement's behalf: this is its
        // next read, so the error is reported now, once.
        std::exception_ptr error = std::move(deferredError_);
        deferredError_ = nullptr;
        std::rethrow_exception(error);
    }
    if (!cursor_) return false;
    EngineStatement& statement = *cursor_->statement;
    // Whatever fails here (the step, or keeping the row) ends the statement,
    // so a reader never stays listed on its connection after an error.
    try {
        stepping_ = true;
        const bool row = statement.Step();
        stepping_ = false;
        if (!row) {
            EndCursor();
            return false;
        }
        KeepRow(statement.Raw(), FieldCount(), AppendFetchedRecord(), Rows());
        return true;
    } catch (...) {
        stepping_ = false;
        EndCursor();  // the error already holds its own copy of the text
        throw;
    }
}

// Called on behalf of another statement (a write, a commit) that must not
// fail for this query's rows: a failure ends this query's reading and waits
// for its next read.
void TQuery::FetchRest() {
    try {
        FetchAll();
    } catch (...) {
        deferredError_ = std::current_exception();
    }
}

void TQuery::EndCursor() {
    if (cursorConnection_) cursorConnection_->RemoveReader(this);
    cursorConnection_ = nullptr;
    cursor_.reset();
}

void TQuery::DoClose() {
    EndCursor();
    deferredError_ = nullptr;
    Attach(nullptr);
}

void TQuery::ExecSQL() {
    TDatabase& database = ConnectDatabase();
    TParams& params = Params();
    std::optional<ReadOnlyScope> readOnly;
    if (statementReadOnly_) readOnly.emplace(*database.Handle(), statementLimits_);
    rowsAffected_ = ExecuteOracle(*database.Handle(), Text(), [&](const std::string& name) {
        const TParam* p = params.FindParam(name);
        return p ? p->BoundValue() : BoundParam();
    });
}

}  // namespace db
