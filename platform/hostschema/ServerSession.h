// ServerSession: what the server remembers for one connection (the package
// state of an Oracle session): the current company and the language set-up.
// It lives in the connection's session slot, so a fresh connection starts
// with no company chosen and no set-up run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Variant.h"

namespace db {
class Connection;
}

namespace hostschema {

struct ServerSession {
    // The logon's number among the server's sessions (SessionId); 0 until
    // first asked for.
    int64_t id = 0;
    // KELVO.PKG_KELVO's current company: Null until SET_EMPRESA runs.
    rtl::Variant empresa;
    // Set by KELVO.SET_NLS_PARAMETERS.
    bool nlsSet = false;
    std::string nlsLanguage;
    std::string nlsDateFormat;
    std::string nlsNumericCharacters;
};

// The connection's session state, created empty on first use.
ServerSession& Session(db::Connection& connection);

// The connection's session number, which the server's per-session rows
// carry (KELVO.KELVO_SESSION): drawn at random from 2^62 values the first
// time it is asked for, so that two logons, of this process or another,
// share one by a chance of about one in 2^62; it stays the connection's
// until it closes.
int64_t SessionId(db::Connection& connection);

}  // namespace hostschema
