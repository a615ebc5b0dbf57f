// One prepared engine statement of a translation, and the running of a whole
// translation. Engine failures become EDBEngineError with the Oracle text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/Variant.h"
#include "platform/sql/Translation.h"

struct sqlite3_stmt;

namespace db {

class Connection;

// The value bound to an Oracle parameter name (the name as the statement wrote it).
using ParamLookup = std::function<rtl::Variant(const std::string& name)>;

class EngineStatement {
public:
    // Prepares `statement`; `oracleSql` is only kept for error reports.
    EngineStatement(Connection& connection, const sql::EngineStatement& statement, std::string_view oracleSql);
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
    Connection& connection_;
    const sql::EngineStatement& statement_;
    std::string_view oracleSql_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs every statement of the Oracle text; a block runs as one unit (a
// failing statement undoes the ones before it). Returns the rows changed.
int ExecuteOracle(Connection& connection, std::string_view oracleSql, const ParamLookup& valueOf);

// Raises the engine's current error of the connection for that statement.
[[noreturn]] void ThrowEngineError(Connection& connection, int resultCode, std::string_view oracleSql);

}  // namespace db
