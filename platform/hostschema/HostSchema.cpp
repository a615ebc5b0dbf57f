// The stand-in server: schema installation, users, roles, log-on.
#include "platform/hostschema/HostSchema.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/db/EDBEngineError.h"
#include "platform/db/PasswordHash.h"
#include "platform/hostschema/EngineSql.h"
#include "platform/hostschema/SchemaPart.h"
#include "platform/rtl/FormatSettings.h"

namespace hostschema {

namespace {

constexpr int kOraInvalidLogon = 1017;
constexpr int kOraUnknownService = 12154;

// The connected user, for views that show the user's own rows.
void SessionUser(sqlite3_context* context, int, sqlite3_value**) {
    auto* connection = static_cast<db::Connection*>(sqlite3_user_data(context));
    const std::string& user = connection->UserName();
    // SQLITE_TRANSIENT has SQLite take its own copy of the name before the function returns.
    sqlite3_result_text(context, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
}

void RegisterSessionUser(db::Connection& connection) {
    // The function takes no arguments and carries the connection as its user data, so each
    // connection answers with its own user. The EMPRESAS_PERMITIDAS view calls it, so every
    // connection needs it registered before that view is read.
    sqlite3_create_function(connection.Raw(), "KELVO_SESSION_USER", 0, SQLITE_UTF8, &connection, SessionUser,
                            nullptr, nullptr);
}

// Installs the shares the server lacks, each with its marker row, as one
// transaction: a share is either fully there or not at all.
void InstallMissingParts(db::Connection& connection) {
    // The marker table records each installed share by name. It is created first so that the
    // lookup below also works on a brand-new server.
    connection.ExecuteScript("CREATE TABLE IF NOT EXISTS main.HOSTSCHEMA_PART (NAME TEXT PRIMARY KEY);");
    for (const SchemaPart* part : SchemaParts()) {
        rtl::Variant installed = QueryValue(connection.Raw(), "SELECT 1 FROM main.HOSTSCHEMA_PART WHERE NAME = ?1",
                                            {rtl::Variant(std::string(part->name))});
        // A share that has a marker row is skipped, so its DDL and install hook run once per
        // server rather than on every open.
        if (!installed.IsNull()) continue;
        connection.Begin();
        try {
            connection.ExecuteScript(part->ddl);
            if (part->install) part->install(connection);
            // The marker row is written inside the same transaction as the share's objects, so the
            // two commit or roll back together.
            ExecuteStatement(connection.Raw(), "INSERT INTO main.HOSTSCHEMA_PART (NAME) VALUES (?1)",
                             {rtl::Variant(std::string(part->name))});
            connection.Commit();
        } catch (...) {
            // The rollback runs only while a transaction is still open. The original exception is
            // then rethrown, so the failed share leaves no tables and no marker row behind.
            if (connection.InTransaction()) connection.Rollback();
            throw;
        }
    }
}

// KELVO_SESSION_USER is registered first, then each share's routines in SchemaParts order. These
// registrations live only on this connection, so every newly opened connection has to come through
// here.
void RegisterRoutines(db::Connection& connection) {
    RegisterSessionUser(connection);
    for (const SchemaPart* part : SchemaParts())
        if (part->registerRoutines) part->registerRoutines(connection);
}

// OpenServer uses this fixed order of install, then register. LogOn calls the two halves
// separately so that it can put its password check between them.
std::unique_ptr<db::Connection> Prepare(std::unique_ptr<db::Connection> connection) {
    InstallMissingParts(*connection);
    RegisterRoutines(*connection);
    return connection;
}

int64_t NextDictionaryNumber(db::Connection& connection) {
    // The new USER# is one above the highest number in use, or 1 when the dictionary is empty.
    // With numbers 1, 2 and 5 in use, the result is 6.
    return QueryValue(connection.Raw(), "SELECT COALESCE(MAX(\"USER#\"), 0) + 1 FROM SYS.\"USER$\"").AsInteger();
}

void AddDictionaryEntry(db::Connection& connection, const std::string& name, int type, const rtl::Variant& hash) {
    // The name is stored upper-cased, so "kelvo_app" and "KELVO_APP" are the same entry. The
    // UNIQUE constraint on NAME refuses a second entry with that name.
    ExecuteStatement(connection.Raw(),
                     "INSERT INTO SYS.\"USER$\" (\"USER#\", NAME, \"TYPE#\", PASSWORD) VALUES (?1, ?2, ?3, ?4)",
                     {rtl::Variant(static_cast<long long>(NextDictionaryNumber(connection))),
                      rtl::Variant(rtl::UpperCase(name)), rtl::Variant(type), hash});
}

rtl::Variant DictionaryNumber(db::Connection& connection, const std::string& name) {
    // The lookup matches the upper-cased name against users and roles alike. It yields Null when
    // there is no entry.
    return QueryValue(connection.Raw(), "SELECT \"USER#\" FROM SYS.\"USER$\" WHERE NAME = ?1",
                      {rtl::Variant(rtl::UpperCase(name))});
}

}  // namespace

std::unique_ptr<db::Connection> OpenServer(const std::string& folder, const std::string& userName) {
    // The server's folder holds the password hashes: its owner's alone.
    const std::filesystem::path path(folder);
    // Only a missing folder is created. An existing folder keeps whatever mode it already has.
    if (!std::filesystem::exists(path)) {
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        // Parent folders are created by create_directories, but the server folder itself is made
        // by mkdir with mode 0700. An EEXIST error is tolerated here.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw rtl::Exception("Cannot create the server folder " + folder);
        ::chmod(folder.c_str(), 0700);  // whatever the umask took away or left
    }
    // No password is checked here; the connection is opened as userName as given.
    return Prepare(db::Connection::Open(folder, userName));
}

std::unique_ptr<db::Connection> LogOn(const std::string& folder, const std::string& userName,
                                      const std::string& password) {
    // Both errors carry this statement text. For example, the user "kelvo_app" gives "logon
    // KELVO_APP".
    const std::string statement = "logon " + rtl::UpperCase(userName);
    // A folder without main.db counts as no server at all, so LogOn never creates a server.
    if (folder.empty() || !std::filesystem::exists(std::filesystem::path(folder) / "main.db"))
        throw db::EDBEngineError(kOraUnknownService,
                                 "ORA-12154: TNS:could not resolve the connect identifier specified (" + folder + ")",
                                 statement);
    auto connection = db::Connection::Open(folder, userName);
    // The shares are installed before the check because the SYS."USER$" table that the check reads
    // is created by one of them.
    InstallMissingParts(*connection);
    // The lookup uses the connection's UserName() rather than userName as passed in. Only TYPE# 1
    // rows match, so the name of a role cannot log on.
    rtl::Variant stored = QueryValue(connection->Raw(),
                                     "SELECT PASSWORD FROM SYS.\"USER$\" WHERE NAME = ?1 AND \"TYPE#\" = 1",
                                     {rtl::Variant(connection->UserName())});
    // An unknown user and a wrong password raise the same error.
    if (stored.IsNull() || !db::VerifyPassword(password, stored.AsString()))
        throw db::EDBEngineError(kOraInvalidLogon, "ORA-01017: invalid username/password; logon denied", statement);
    // Routines are registered only after the password has been accepted.
    RegisterRoutines(*connection);
    return connection;
}

void CreateUser(db::Connection& connection, const std::string& name, const std::string& password) {
    AddDictionaryEntry(connection, name, 1, rtl::Variant(db::HashPassword(password)));
}

void CreateRole(db::Connection& connection, const std::string& role, const std::string& password) {
    // The role is created in the layer first, then added to the dictionary as TYPE# 0 with a Null
    // password.
    connection.CreateRole(rtl::UpperCase(role), password);
    AddDictionaryEntry(connection, role, 0, rtl::Variant());
}

void GrantRole(db::Connection& connection, const std::string& role, const std::string& grantee) {
    rtl::Variant roleNumber = DictionaryNumber(connection, role);
    rtl::Variant granteeNumber = DictionaryNumber(connection, grantee);
    // Both names must already be in the dictionary. If the role is missing, the error names the
    // role; otherwise it names the grantee.
    if (roleNumber.IsNull() || granteeNumber.IsNull())
        throw db::EServerError(1917, "user or role '" + rtl::UpperCase(roleNumber.IsNull() ? role : grantee) +
                                         "' does not exist");
    connection.GrantRole(rtl::UpperCase(role), rtl::UpperCase(grantee));
    // INSERT OR IGNORE, together with the (GRANTEE#, PRIVILEGE#) key, means a repeated grant adds
    // no second row. SEQUENCE# is the row count plus one: with 3 rows present, the new row gets 4.
    ExecuteStatement(connection.Raw(),
                     "INSERT OR IGNORE INTO SYS.\"SYSAUTH$\" (\"GRANTEE#\", \"PRIVILEGE#\", \"SEQUENCE#\", \"OPTION$\") "
                     "VALUES (?1, ?2, (SELECT COUNT(*) + 1 FROM SYS.\"SYSAUTH$\"), 0)",
                     {granteeNumber, roleNumber});
}

void InstallConnectionFactory() {
    // The factory looks up parameters by name. SERVER NAME is the server folder, and USER NAME and
    // PASSWORD are passed on to LogOn as they are.
    db::SetConnectionFactory([](const rtl::TStringList& params) {
        std::string server = params.Values("SERVER NAME");
        if (server.empty())
            throw rtl::EDatabaseError("Cannot connect: the parameter SERVER NAME is empty");
        return LogOn(server, params.Values("USER NAME"), params.Values("PASSWORD"));
    });
}

}  // namespace hostschema
