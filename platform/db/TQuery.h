// TQuery: a data set filled by an Oracle statement on the database named by
// DatabaseName (matched without case among the TDatabase objects of the
// session, "Data_Base" == "data_base").
//
// The statement is the text of SQL (its lines joined with line breaks). Its
// parameters (":name", ":1") are read from the text whenever it changes;
// parameters whose names survive keep their values and types.
//
//   TQuery q;  q.SetDatabaseName("data_base");
//   q.SQL().Add("select nome from kelvo_fis.empresa where codigo_empresa = :empresa");
//   q.ParamByName("empresa").SetAsFloat(1);  q.Open();
//   std::string nome = q.FieldByName("NOME")->AsString();
//
// Opening connects the database by itself when it is neither connected nor
// attached (TDatabase.h). Inside a transaction, Open reads the first row only;
// the others come from the statement as the data set reaches them (Next,
// Locate; Last, RecordCount and Append read all), so the statement runs while
// the query is open. Before a write, a schema change or transaction control
// through the layer on the same connection the query reads the rest
// (RowReader, Connection.h), so the result stays as it was at Open and a
// commit or rollback cannot cut it; when that read fails (a row whose value
// does not convert), the query ends with the rows it has and raises the
// error at its next read, and the write or commit goes on. Outside a transaction every row is read at
// Open: a running statement would hold the files' read lock and keep other
// connections from committing while the query stays open. A statement that
// writes, or one run in a read-only scope (whose bounds hold only during
// Open), is read whole at Open too. The rows are kept as compact cells (RowStore.h); once all are read, the
// prepared statement goes back to the connection's cache (StatementCache.h), to
// be reset and rebound by the next Open of the same text. Another Open of the
// same text while this one still reads prepares a statement of its own.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TParam.h"
#include "platform/rtl/StringList.h"

namespace db {

class TDatabase;

class TQuery : public TDataSet, private RowReader {
public:
    explicit TQuery(rtl::TComponent* owner = nullptr);
    ~TQuery() override;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name) { databaseName_ = std::move(name); }
    // The database this query runs on while open (nullptr when closed).
    TDatabase* Database() const { return database_; }

    rtl::TStringList& SQL() { return sql_; }
    const rtl::TStringList& SQL() const { return sql_; }
    // The statement text: the lines of SQL joined with a line break after each.
    std::string Text() const { return sql_.Text(); }

    TParams& Params();
    int ParamCount() { return Params().Count(); }
    TParam& ParamByName(std::string_view name) { return Params().ParamByName(name); }

    // With this on, the statement runs inside a read-only scope
    // (ReadOnlyScope.h): Open and ExecSQL refuse anything but reading, for a
    // statement that holds text a user composed. Off by default.
    bool StatementReadOnly() const { return statementReadOnly_; }
    void SetStatementReadOnly(bool on) { statementReadOnly_ = on; }
    // Bounds of the read-only scope (tables, time, memory); none by default.
    void SetStatementLimits(const StatementLimits& limits) { statementLimits_ = limits; }

    // Runs the statement without a result set (DML, anonymous blocks, SET ROLE).
    void ExecSQL();
    // Rows changed by the last ExecSQL.
    int RowsAffected() const { return rowsAffected_; }

    Connection* UpdateConnection() override;

protected:
    void DoOpen() override;
    void DoClose() override;
    bool FetchRecord() override;

private:
    struct Cursor;
    void FetchRest() override;
    // Lets the running statement go (back to the cache) and stops reading.
    void EndCursor();
    // Resolves DatabaseName, connecting the database when needed.
    TDatabase& ConnectDatabase();
    void Attach(TDatabase* database);
    friend class TDatabase;  // detaches closed queries

    std::string databaseName_;
    rtl::TStringList sql_;
    TParams params_;
    std::string paramsText_;  // the text params_ was read from
    bool paramsRead_ = false;
    TDatabase* database_ = nullptr;
    int rowsAffected_ = 0;
    bool statementReadOnly_ = false;
    StatementLimits statementLimits_;
    std::unique_ptr<Cursor> cursor_;       // the statement still giving rows
    std::exception_ptr deferredError_;     // a read for another statement failed; the next read raises it
    Connection* cursorConnection_ = nullptr;  // where this is a reader while cursor_ lives
};

}  // namespace db
