// The read-only scope: the engine's authorizer that lets reading through.
#include "platform/db/ReadOnlyScope.h"

#include <sqlite3.h>

#include <string>

#include "platform/db/Connection.h"

namespace db {

namespace {

const char* ActionName(int action) {
    switch (action) {
        case SQLITE_INSERT: return "INSERT";
        case SQLITE_UPDATE: return "UPDATE";
        case SQLITE_DELETE: return "DELETE";
        case SQLITE_ATTACH: return "ATTACH";
        case SQLITE_DETACH: return "DETACH";
        case SQLITE_PRAGMA: return "PRAGMA";
        case SQLITE_TRANSACTION: return "transaction control";
        case SQLITE_SAVEPOINT: return "SAVEPOINT";
        case SQLITE_ALTER_TABLE: return "ALTER TABLE";
        case SQLITE_REINDEX: return "REINDEX";
        case SQLITE_ANALYZE: return "ANALYZE";
        case SQLITE_FUNCTION: return "function";
        case SQLITE_CREATE_INDEX: case SQLITE_CREATE_TABLE: case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE: case SQLITE_CREATE_TEMP_TRIGGER: case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TRIGGER: case SQLITE_CREATE_VIEW: case SQLITE_CREATE_VTABLE: return "CREATE";
        case SQLITE_DROP_INDEX: case SQLITE_DROP_TABLE: case SQLITE_DROP_TEMP_INDEX: case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER: case SQLITE_DROP_TEMP_VIEW: case SQLITE_DROP_TRIGGER: case SQLITE_DROP_VIEW:
        case SQLITE_DROP_VTABLE: return "DROP";
        default: return "this kind of statement";
    }
}

// Allows what reads; records why anything else was refused.
int Authorize(void* data, int action, const char* arg1, const char* arg2, const char* database, const char*) {
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_RECURSIVE: return SQLITE_OK;
        case SQLITE_FUNCTION:
            if (!arg2 || sqlite3_stricmp(arg2, "load_extension") != 0) return SQLITE_OK;
            break;
        default: break;
    }
    const char* object = action == SQLITE_FUNCTION ? arg2 : arg1;
    std::string what = ActionName(action);
    if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && object &&
        sqlite3_strnicmp(object, "sqlite_", 7) == 0) {
        what = "changing the schema";
    } else if (object && *object) {
        what += action == SQLITE_FUNCTION || action == SQLITE_PRAGMA ? " " : " on ";
        if (database && *database && std::string(database) != "main" && std::string(database) != "temp")
            what += std::string(database) + ".";
        what += object;
    } else if (action == SQLITE_ATTACH) {
        what += " of a database";
    }
    static_cast<Connection*>(data)->NoteReadOnlyRefusal(what);
    return SQLITE_DENY;
}

}  // namespace

ReadOnlyScope::ReadOnlyScope(Connection& connection) : connection_(connection) {
    if (connection_.readOnlyDepth_++ == 0) {
        connection_.readOnlyRefusal_.clear();
        sqlite3_set_authorizer(connection_.Raw(), Authorize, &connection_);
    }
}

ReadOnlyScope::~ReadOnlyScope() {
    if (--connection_.readOnlyDepth_ == 0) {
        sqlite3_set_authorizer(connection_.Raw(), nullptr, nullptr);
        connection_.readOnlyRefusal_.clear();
    }
}

}  // namespace db
