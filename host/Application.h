// The plug-in's own application object: it owns the application-wide
// windows and the data module, and routes the plug-in's unhandled
// exceptions. It lives from load to unload (LibraryLoad.cpp); the host
// program has an application object of its own.
#pragma once

#include "platform/rtl/Application.h"

namespace host {

// The application object; nullptr before CreateApplication and after FreeApplication.
rtl::TApplication* Application();

// Creates it (once; a second call keeps the first object).
void CreateApplication();
// Frees it with everything it still owns.
void FreeApplication();

}  // namespace host
