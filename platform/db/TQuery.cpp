// Queries: an Oracle statement run through the dialect adapter.
#include "platform/db/TQuery.h"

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

}  // namespace

TQuery::TQuery(rtl::TComponent* owner) : TDataSet(owner) {}

TQuery::~TQuery() {
    BeginDestroy();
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
    const sql::Translation& translation = connection.Dialect().Translate(text);
    if (translation.block || translation.statements.size() != 1)
        throw EDatabaseUsage("Open needs a statement that returns rows; run blocks with ExecSQL: " + translation.shownText);
    EngineStatement statement(connection, translation.statements[0], translation.shownText);
    statement.Bind([&](const std::string& name) {
        const TParam* p = params.FindParam(name);
        return p ? p->BoundValue() : rtl::Variant();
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
        AddField(MakeField(this, unique, c, statement.DeclaredType(c), row ? statement.Column(c) : rtl::Variant()));
    }
    RowStore& rows = Rows();
    while (row) {
        Cell* cells = AppendFetchedRecord();
        for (int c = 0; c < columns; ++c) statement.ReadColumn(c, cells[c], rows);
        row = statement.Step();
    }
    Attach(&database);
}

void TQuery::DoClose() { Attach(nullptr); }

void TQuery::ExecSQL() {
    TDatabase& database = ConnectDatabase();
    TParams& params = Params();
    std::optional<ReadOnlyScope> readOnly;
    if (statementReadOnly_) readOnly.emplace(*database.Handle(), statementLimits_);
    rowsAffected_ = ExecuteOracle(*database.Handle(), Text(), [&](const std::string& name) {
        const TParam* p = params.FindParam(name);
        return p ? p->BoundValue() : rtl::Variant();
    });
}

}  // namespace db
