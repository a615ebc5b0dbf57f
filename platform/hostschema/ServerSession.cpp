// Per-connection server state.
#include "platform/hostschema/ServerSession.h"

#include "platform/db/Connection.h"

namespace hostschema {

ServerSession& Session(db::Connection& connection) {
    std::any& slot = connection.SessionData();
    // A slot that is empty, or that holds another type, is replaced with a fresh ServerSession,
    // and its old content is dropped.
    if (!slot.has_value() || slot.type() != typeid(ServerSession)) slot = ServerSession{};
    return std::any_cast<ServerSession&>(slot);
}

}  // namespace hostschema
