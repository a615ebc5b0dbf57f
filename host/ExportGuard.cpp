// The exports' guard.
#include "host/ExportGuard.h"

#include <exception>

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

}  // namespace

void RunExport(const std::function<void()>& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        Show(error);
    } catch (...) {
        Show(rtl::Exception("Erro desconhecido no módulo."));
    }
}

}  // namespace host
