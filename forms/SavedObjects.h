// TSavedObject and TSavedObjects: the control states an edit window keeps
// while it is view-only, to put them back on its next use.
//
// Entry 0 keeps the window's own OnShow handler; every later entry one
// button, menu item or data grid. The table grows with the window: a window
// with more than 512 such controls keeps them all (a fixed table would
// overflow).
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/Control.h"

namespace forms {

struct TSavedObject {
    rtl::TComponent* SavedObject = nullptr;  // not owned
    std::string SavedClass;                  // the class name when saved
    bool Enabled = false;                    // buttons, menu items
    bool ReadOnly = false;                   // grids
    ui::TNotifyEvent OnShow;                 // entry 0 only
    ui::TNotifyEvent OnEnter;                // not used by the edit windows
    ui::TNotifyEvent OnExit;                 // not used by the edit windows
    ui::TKeyEvent OnKeyDown;                 // not used by the edit windows
};

using TSavedObjects = std::vector<TSavedObject>;

}  // namespace forms
