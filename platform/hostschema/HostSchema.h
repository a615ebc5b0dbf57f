// The stand-in of the host's Oracle server: opening a server folder with the
// host's schema installed and its routines registered, its users and roles,
// and the connection factory through which the database component connects
// by itself.
//
//   auto conn = hostschema::OpenServer("/srv/kelvo", "KELVO_APP");  // creates when missing
//   hostschema::CreateUser(*conn, "KELVO_APP", password);
//   auto logged = hostschema::LogOn("/srv/kelvo", "kelvo_app", password);
#pragma once

#include <memory>
#include <string>

#include "platform/db/Connection.h"

namespace hostschema {

// Opens the server in `folder` as `userName` without checking a password,
// creating the folder and its files when missing. Installs every schema
// share (SchemaParts.def) that the server does not have yet and registers
// every share's routines on the connection. Raises db::EDBEngineError when a
// file cannot be opened or the schema cannot be installed.
std::unique_ptr<db::Connection> OpenServer(const std::string& folder, const std::string& userName);

// Logs on to an existing server as a user of sys.user$ with that password.
// Raises db::EDBEngineError "ORA-12154: ..." when the folder holds no server
// and "ORA-01017: invalid username/password; logon denied" for an unknown
// user or a wrong password.
std::unique_ptr<db::Connection> LogOn(const std::string& folder, const std::string& userName,
                                      const std::string& password);

// A database user (TYPE# 1 in sys.user$), its password kept as a salted hash.
void CreateUser(db::Connection& connection, const std::string& name, const std::string& password);
// A role, in the layer (for SET ROLE) and in sys.user$ (TYPE# 0).
void CreateRole(db::Connection& connection, const std::string& role, const std::string& password);
// Grants the role to a user or role, in the layer and in sys.sysauth$.
void GrantRole(db::Connection& connection, const std::string& role, const std::string& grantee);

// Installs the factory db::CreateConnection uses: it logs on to the server
// folder named by "SERVER NAME" as "USER NAME" with "PASSWORD". An empty
// "SERVER NAME" raises rtl::EDatabaseError naming the parameter.
void InstallConnectionFactory();

}  // namespace hostschema
