// One subsystem's share of the host's Oracle schema: its tables as DDL text,
// the objects the database layer keeps for it (sequences), and its server
// routines.
//
// Each subsystem writes its share in a file of its own (SchemaFrame.cpp for
// the library frame) and names it in SchemaParts.def; opening a server
// installs every share and registers every routine on the connection.
#pragma once

#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace hostschema {

struct SchemaPart {
    std::string_view name;
    // Plain engine SQL, safe to run on every open (CREATE ... IF NOT EXISTS,
    // INSERT OR IGNORE of the rows every installation has).
    std::string_view ddl;
    // Creates what the layer keeps outside tables (sequences); runs after the
    // DDL, on every open, and must skip what exists. May be null.
    void (*install)(db::Connection& connection);
    // Registers the share's server routines on a connection. May be null.
    void (*registerRoutines)(db::Connection& connection);
};

// Every share, in the order of SchemaParts.def.
const std::vector<const SchemaPart*>& SchemaParts();

}  // namespace hostschema
