// The declared widths of the host's text columns, held as the host's server
// holds them: a value of more characters than its column's VARCHAR2(n)
// declares is refused, with the server's own error:
//
//   ORA-12899: value too large for column "KELVO_VEN"."GRUPO_ICMS"."DESCRICAO" (actual: 73, maximum: 60)
//
// The engine keeps whatever it is given, so each table with such columns
// gets two triggers, made from the declared types (db::DeclaredTextWidth)
// when the share is installed: before an insert, and before an update of
// those columns. They call KELVO_VALUE_TOO_LARGE, registered on every
// connection of the server, which raises the error. This share comes after
// every share with tables (SchemaParts.def), so it finds all of them.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/FieldType.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/SchemaPart.h"
#include "platform/rtl/Exceptions.h"

namespace hostschema {

namespace {

struct WidthColumn {
    std::string name;
    int width;
};

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Each text column of the table with a declared width.
std::vector<WidthColumn> WidthColumns(db::Connection& connection, const std::string& schema, const std::string& table) {
    std::vector<WidthColumn> columns;
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT name, type FROM " + schema + ".pragma_table_info(?1)";
    if (sqlite3_prepare_v2(connection.Raw(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw rtl::Exception("Cannot read the columns of " + schema + "." + table + ": " +
                             sqlite3_errmsg(connection.Raw()));
    }
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const int width = db::DeclaredTextWidth(type ? type : "");
        if (name && width > 0) columns.push_back({name, width});
    }
    sqlite3_finalize(stmt);
    return columns;
}

std::vector<std::string> Tables(db::Connection& connection, const std::string& schema) {
    std::vector<std::string> tables;
    sqlite3_stmt* stmt = nullptr;
    const std::string sql =
        "SELECT name FROM " + schema + ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name";
    if (sqlite3_prepare_v2(connection.Raw(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw rtl::Exception("Cannot read the tables of " + schema + ": " + sqlite3_errmsg(connection.Raw()));
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return tables;
}

// SELECT CASE WHEN length(NEW."A") > 3 THEN KELVO_VALUE_TOO_LARGE('"S"."T"."A"', length(NEW."A"), 3) ... END;
std::string WidthCheck(const std::string& schema, const std::string& table, const std::vector<WidthColumn>& columns) {
    std::string check = "SELECT CASE";
    for (const WidthColumn& column : columns) {
        const std::string value = "length(NEW." + Quoted(column.name) + ")";
        const std::string named = "'" + Quoted(schema) + "." + Quoted(table) + "." + Quoted(column.name) + "'";
        check += " WHEN " + value + " > " + std::to_string(column.width) + " THEN KELVO_VALUE_TOO_LARGE(" + named +
                 ", " + value + ", " + std::to_string(column.width) + ")";
    }
    return check + " END;";
}

void InstallWidthChecks(db::Connection& connection) {
    for (const std::string& schema : db::Connection::Schemas()) {
        for (const std::string& table : Tables(connection, schema)) {
            const std::vector<WidthColumn> columns = WidthColumns(connection, schema, table);
            if (columns.empty()) continue;
            std::string names;
            for (const WidthColumn& column : columns) names += (names.empty() ? "" : ", ") + Quoted(column.name);
            const std::string check = WidthCheck(schema, table, columns);
            connection.ExecuteScript("CREATE TRIGGER IF NOT EXISTS " + schema + "." + Quoted(table + "_WIDTH_INSERT") +
                                     " BEFORE INSERT ON " + Quoted(table) + " BEGIN " + check + " END;" +
                                     "CREATE TRIGGER IF NOT EXISTS " + schema + "." + Quoted(table + "_WIDTH_UPDATE") +
                                     " BEFORE UPDATE OF " + names + " ON " + Quoted(table) + " BEGIN " + check + " END;");
        }
    }
}

// KELVO_VALUE_TOO_LARGE(column, actual, maximum): fails with ORA-12899.
void ValueTooLarge(sqlite3_context* context, int, sqlite3_value** args) {
    const auto* column = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const std::string message = "ORA-12899: value too large for column " + std::string(column ? column : "") +
                                " (actual: " + std::to_string(sqlite3_value_int64(args[1])) +
                                ", maximum: " + std::to_string(sqlite3_value_int64(args[2])) + ")";
    sqlite3_result_error(context, message.c_str(), static_cast<int>(message.size()));
}

void RegisterValueTooLarge(db::Connection& connection) {
    sqlite3_create_function(connection.Raw(), "KELVO_VALUE_TOO_LARGE", 3, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
                            ValueTooLarge, nullptr, nullptr);
}

}  // namespace

extern const SchemaPart kSchemaWidthChecks;
const SchemaPart kSchemaWidthChecks = {"WidthChecks", "", InstallWidthChecks, RegisterValueTooLarge};

}  // namespace hostschema
