// The user's rights on the window being opened, as the server's session
// package tells them: True in a field means denied.
#pragma once

namespace forms {

struct TUserRights {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Asks the server on a fresh query bound to "Data_Base". A right is denied
// when its value is 1; a value that is no number grants it, as a missing
// right does, after a warning that names the right.
TUserRights ReadUserRights();

}  // namespace forms
