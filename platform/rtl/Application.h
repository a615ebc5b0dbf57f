// TApplication: the application object that owns the application-wide
// windows and data modules and routes unhandled exceptions.
//
// The host program and the plug-in each have their own application object, as
// a host program and a library loaded into it each keep their own: the
// plug-in's lives from load to unload and frees what it still owns then.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/rtl/Component.h"

namespace rtl {

class TApplication : public TComponent {
public:
    using ExceptionHandler = std::function<void(TComponent* sender, const std::exception& error)>;

    TApplication() = default;
    ~TApplication() override;

    // The window handle the class library needs before windows can be parented.
    void CreateHandle();
    bool HandleAllocated() const { return handle_ != 0; }
    unsigned long Handle() const { return handle_; }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // The handler of unhandled exceptions; empty means the default display.
    const ExceptionHandler& OnException() const { return onException_; }
    void SetOnException(ExceptionHandler handler) { onException_ = std::move(handler); }

    // Routes an exception that reached the top of an event: an EAbort is
    // dropped silently; others go to OnException, else to the default display.
    // Never throws: a handler that fails falls back to the default display.
    void HandleException(TComponent* sender, const std::exception& error);
    // Same, for the exception being handled (call inside a catch block).
    void HandleCurrentException(TComponent* sender);

    // The default display of an unhandled exception (the toolkit installs its
    // error dialog here; until then the text goes to standard error).
    static void SetDefaultExceptionDisplay(std::function<void(const std::string& message)> display);
    static void ShowException(const std::exception& error);

private:
    unsigned long handle_ = 0;
    std::string title_;
    ExceptionHandler onException_;
};

}  // namespace rtl
