// ConnectionHolder: something that uses a connection it does not own.
//
// The host program owns its connection and may free it at any time, also
// while the library's windows are open on it. Whoever keeps its address
// registers here (Connection::AddHolder) and hears of its end before the
// connection lets anything go, so that nobody keeps a pointer into freed
// memory.
#pragma once

namespace db {

class Connection;

class ConnectionHolder {
public:
    // The connection is being freed: forget it. Runs inside the connection's
    // destructor (the connection still works here) and must not throw; the
    // holder is no longer registered when it runs.
    virtual void ConnectionClosing(Connection& connection) noexcept = 0;

protected:
    ~ConnectionHolder() = default;
};

}  // namespace db
