// Per-connection server state.
#include "platform/hostschema/ServerSession.h"

#include <random>

#include "platform/db/Connection.h"

namespace hostschema {

ServerSession& Session(db::Connection& connection) {
    std::any& slot = connection.SessionData();
    if (!slot.has_value() || slot.type() != typeid(ServerSession)) slot = ServerSession{};
    return std::any_cast<ServerSession&>(slot);
}

int64_t SessionId(db::Connection& connection) {
    ServerSession& session = Session(connection);
    if (session.id == 0) {
        std::random_device random;
        do session.id = static_cast<int64_t>((uint64_t{random()} << 31 ^ random()) & 0x3FFFFFFFFFFFFFFFu);
        while (session.id == 0);
    }
    return session.id;
}

}  // namespace hostschema
