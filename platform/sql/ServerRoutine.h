// Description of a server routine (a package function or procedure of the
// host's schema) as the dialect adapter needs it to recognise a call.
#pragma once

#include <string>

namespace sql {

struct ServerRoutine {
    // Upper-cased dotted Oracle name, e.g. "KELVO.PKG_KELVO.GET_EMPRESA".
    std::string name;
    int minArgs = 0;
    int maxArgs = 0;
    // A procedure may only be called as a statement of an anonymous block; a
    // function only inside expressions (without parentheses when it takes no
    // arguments, as Oracle allows).
    bool procedure = false;
};

}  // namespace sql
