// The guard every export of the plug-in runs inside: no exception leaves the
// plug-in into the host program, which cannot catch one of ours.
//
// An error of the export's body is shown to the user and the export returns:
// through the application's handler of unhandled exceptions (the error
// window, once DBSync installed it), else in an error message box. An abort
// (rtl::Abort) is dropped silently, as in an event.
//
// The exports share the library's state (its one database and data module,
// the windows, the session rows DBSync takes): a host that calls them from
// two threads at once has them run one after the other, each to its end,
// a modal window included. An export called from inside another one on the
// same thread (from a window it shows) runs at once.
//
//   KELVO_EXPORT void LibExit() { host::RunExport([] { library::LibExit(); }); }
#pragma once

#include <functional>

namespace host {

void RunExport(const std::function<void()>& body) noexcept;

}  // namespace host
