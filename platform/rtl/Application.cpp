// The application object.
#include "platform/rtl/Application.h"

#include <cstdio>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LibraryLifetime.h"

namespace rtl {

namespace {

// Routes exceptions that reach the top of an event either to the application's handler or to a
// default display shared by every application object. The default display lives in a
// LibraryLifetime holder and falls back to standard error while it is empty. Window handles come
// from a counter shared by every application object.
std::function<void(const std::string&)>& DefaultDisplay() {
    static LibraryLifetime<std::function<void(const std::string&)>> display;
    return *display;
}

unsigned long NextHandle() {
    static unsigned long next = 0x10000;
    // Handles step by 4 from 0x10000, so the first one issued is 0x10004.
    return next += 4;
}

}  // namespace

TApplication::~TApplication() {
    // Owned windows may route exceptions while being freed; stop that first.
    onException_ = nullptr;
    // Marks the object as being destroyed before any owned component is freed, so their handlers
    // can check Destroying.
    BeginDestroy();
    DestroyComponents();
}

void TApplication::CreateHandle() {
    if (!handle_) handle_ = NextHandle();
}

void TApplication::SetDefaultExceptionDisplay(std::function<void(const std::string&)> display) {
    DefaultDisplay() = std::move(display);
}

void TApplication::ShowException(const std::exception& error) {
    if (DefaultDisplay()) {
        DefaultDisplay()(error.what());
    } else {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

void TApplication::HandleException(TComponent* sender, const std::exception& error) {
    if (dynamic_cast<const EAbort*>(&error)) return;
    if (onException_) {
        try {
            // A handler that throws is swallowed, and the original error then goes to the default
            // display.
            onException_(sender, error);
            return;
        } catch (const std::exception& secondary) {
            (void)secondary;
        } catch (...) {
        }
    }
    try {
        ShowException(error);
    } catch (...) {
    }
}

void TApplication::HandleCurrentException(TComponent* sender) {
    try {
        // Rethrowing the active exception sorts it by type; a throw with no active exception calls
        // std::terminate.
        throw;
    } catch (const std::exception& e) {
        HandleException(sender, e);
    } catch (...) {
        HandleException(sender, Exception("Unknown exception"));
    }
}

}  // namespace rtl
