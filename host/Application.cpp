// The plug-in's application object.
#include "host/Application.h"

namespace host {

namespace {
rtl::TApplication* application = nullptr;
}

rtl::TApplication* Application() { return application; }

void CreateApplication() {
    if (!application) application = new rtl::TApplication();
}

void FreeApplication() {
    // Deleting a null pointer does nothing, so a second call is harmless; clearing the pointer
    // makes Application() return nullptr afterwards.
    delete application;
    application = nullptr;
}

}  // namespace host
