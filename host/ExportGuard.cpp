// The exports' guard.
#include "host/ExportGuard.h"

#include <exception>
#include <mutex>

#include "host/Application.h"
#include "platform/rtl/Application.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace host {

namespace {

void Show(const std::exception& error) noexcept {
    rtl::TApplication* application = Application();
    if (application && application->OnException()) {
        application->HandleException(nullptr, error);  // never throws
        return;
    }
    if (dynamic_cast<const rtl::EAbort*>(&error)) return;
    try {
        ui::MessageDlg(error.what(), ui::mtError, {ui::mbOK});
    } catch (...) {
        // Nobody can be asked (no responder): the default display at least.
        try {
            rtl::TApplication::ShowException(error);
        } catch (...) {
        }
    }
}

// Held by the export running now; recursive, for an export called from a
// window another export shows. Its destructor does nothing, so an exit while
// an export runs on another thread is no concern of it.
std::recursive_mutex exportRunning;

}  // namespace

void RunExport(const std::function<void()>& body) noexcept {
    const std::lock_guard<std::recursive_mutex> oneAtATime(exportRunning);
    try {
        body();
    } catch (const std::exception& error) {
        Show(error);
    } catch (...) {
        Show(rtl::Exception("Erro desconhecido no módulo."));
    }
}

}  // namespace host
