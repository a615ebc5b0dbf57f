// The demo server's contents: its user and roles, a few companies in
// different states, tax situations, order categories, settings, the ICMS
// groups with their look-ups (icms/IcmsDemoSeed.h), and the session rows a
// host leaves before it calls DBSync.
//
// The passwords come from the settings (Settings.h); nothing secret is part
// of the program.
#pragma once

#include <string>

#include "platform/rtl/StringList.h"

namespace db {
class Connection;
}

namespace hostschema {

struct DemoAccounts {
    std::string userName;      // KELVO_USER_NAME
    std::string password;      // KELVO_PASSWORD
    std::string rolePassword;  // KELVO_ROLE_PASSWORD
};

// The companies, settings, tax situations and order categories, on a server
// that has none. Issues no transaction of its own.
void SeedFrameDemo(db::Connection& connection);

// Fills a freshly created server (one transaction). Raises when the server
// already holds the demo user.
void SeedDemo(db::Connection& connection, const DemoAccounts& accounts);

// Writes the host's connection parameters as session rows: each line
// "NAME=value" becomes a row named "*BDE*NAME" with the value, numbered in
// the lines' order from the session sequence; the rows are the
// connection's own (KELVO.KELVO_SESSION holds each logon's rows), so the
// host passes that connection to DBSync. Issues no commit.
void WriteSessionParameters(db::Connection& connection, const rtl::TStringList& lines);

}  // namespace hostschema
