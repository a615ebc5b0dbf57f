// ServerSession: what the server remembers for one connection (the package
// state of an Oracle session): the current company and the language set-up.
// It lives in the connection's session slot, so a fresh connection starts
// with no company chosen and no set-up run.
#pragma once

#include <string>

#include "platform/rtl/Variant.h"

namespace db {
class Connection;
}

namespace hostschema {

struct ServerSession {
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

}  // namespace hostschema
