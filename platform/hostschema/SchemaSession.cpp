// The session table of the host's schema, KELVO.KELVO_SESSION (NAME,
// N_VALUE, C_VALUE), kept per logon as the host's server keeps it: each
// logon sees, changes and deletes only the rows it wrote itself, so that one
// logon's DBSync never adopts or deletes the connection parameters another
// logon left for its own.
//
// The rows live in KELVO.KELVO_SESSION_ROW with the session that wrote them;
// KELVO.KELVO_SESSION is a view of the connection's own rows, and its
// triggers write, change and delete through it. KELVO_SESSION_ID() gives the
// connection's session (db::Connection::SessionNumber), registered on every
// connection of the server.
#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/SchemaPart.h"

namespace hostschema {

namespace {

constexpr std::string_view kRowsDdl = R"sql(
CREATE TABLE IF NOT EXISTS KELVO.KELVO_SESSION_ROW (
    SESSION_ID  INTEGER NOT NULL,
    NAME        TEXT NOT NULL,
    N_VALUE     NUMERIC,
    C_VALUE     TEXT
);
CREATE INDEX IF NOT EXISTS KELVO.KELVO_SESSION_ROW_VALUES ON KELVO_SESSION_ROW (SESSION_ID, NAME, N_VALUE, C_VALUE);
)sql";

// A row of the view is its session's row with the same values: two rows
// alike are one and the same to whoever reads the view. The triggers find
// that row by all its values, through the index on them: found by the
// session alone, deleting a logon's n rows (DBSync's) took n times n steps.
constexpr std::string_view kViewDdl = R"sql(
CREATE VIEW IF NOT EXISTS KELVO.KELVO_SESSION AS
    SELECT NAME, N_VALUE, C_VALUE FROM KELVO_SESSION_ROW WHERE SESSION_ID = KELVO_SESSION_ID();
CREATE TRIGGER IF NOT EXISTS KELVO.KELVO_SESSION_INSERT INSTEAD OF INSERT ON KELVO_SESSION BEGIN
    INSERT INTO KELVO_SESSION_ROW (SESSION_ID, NAME, N_VALUE, C_VALUE)
        VALUES (KELVO_SESSION_ID(), NEW.NAME, NEW.N_VALUE, NEW.C_VALUE);
END;
CREATE TRIGGER IF NOT EXISTS KELVO.KELVO_SESSION_UPDATE INSTEAD OF UPDATE ON KELVO_SESSION BEGIN
    UPDATE KELVO_SESSION_ROW SET NAME = NEW.NAME, N_VALUE = NEW.N_VALUE, C_VALUE = NEW.C_VALUE
        WHERE SESSION_ID = KELVO_SESSION_ID() AND NAME IS OLD.NAME AND N_VALUE IS OLD.N_VALUE
          AND C_VALUE IS OLD.C_VALUE;
END;
CREATE TRIGGER IF NOT EXISTS KELVO.KELVO_SESSION_DELETE INSTEAD OF DELETE ON KELVO_SESSION BEGIN
    DELETE FROM KELVO_SESSION_ROW
        WHERE SESSION_ID = KELVO_SESSION_ID() AND NAME IS OLD.NAME AND N_VALUE IS OLD.N_VALUE
          AND C_VALUE IS OLD.C_VALUE;
END;
)sql";

void InstallSessionView(db::Connection& connection) {
    // A server made before the table was kept per logon has it as a plain
    // table that every logon shared; its rows belong to no logon and go.
    const rtl::Variant kind =
        QueryValue(connection.Raw(), "SELECT type FROM KELVO.sqlite_master WHERE name = 'KELVO_SESSION'");
    if (!kind.IsNull() && kind.AsString() == "table") connection.ExecuteScript("DROP TABLE KELVO.KELVO_SESSION;");
    connection.ExecuteScript(kViewDdl);
}

void CurrentSession(sqlite3_context* context, int, sqlite3_value**) {
    auto* connection = static_cast<db::Connection*>(sqlite3_user_data(context));
    sqlite3_result_int64(context, connection->SessionNumber());
}

void RegisterSessionId(db::Connection& connection) {
    sqlite3_create_function(connection.Raw(), "KELVO_SESSION_ID", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, &connection,
                            CurrentSession, nullptr, nullptr);
}

}  // namespace

extern const SchemaPart kSchemaSession;
const SchemaPart kSchemaSession = {"Session", kRowsDdl, InstallSessionView, RegisterSessionId};

}  // namespace hostschema
