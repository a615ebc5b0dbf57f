// The plug-in's exported entry points, with C linkage and the platform's
// calling convention. Only these leave the shared object; everything else is
// hidden. DBSync and executa_grupo_icms first start the library again when
// LibExit has released it while it stayed loaded (library::StartAgainIfReleased);
// until a DBSync follows, the others say so when they could reach no
// database (host/LibraryRelease.h).
// Each runs inside host::RunExport: an error is shown to the user there and
// the export returns, for no exception may reach the host.
#include "host/Application.h"
#include "host/ExportGuard.h"
#include "host/LibraryRelease.h"
#include "library/LibraryMain.h"
#include "host/U_KELVO.h"
#include "icms/U_Grupo_Icms.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#define KELVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// How far apart the server's and this computer's clocks may be for the
// group window to open modally: three hours, the limit itself included.
constexpr double kDiferencaMaximaRelogios = 0.125;

// Shows the group window that executa_grupo_icms created. Both clocks are
// read in either mode. Modal: the window is shown only when the clocks agree
// (otherwise the warning alone) and is freed afterwards in both cases. Not
// modal: the window is shown without waiting and stays alive. Either way a
// window that fails to show is freed and the error goes on.
void exibe_grupo_icms(icms::TF_Grupo_Icms* Form, bool Modal) {
    try {
        const rtl::TDateTime servidor = host::DataServidor();
        const rtl::TDateTime local = rtl::Now();
        if (!Modal) {
            Form->ShowForm();
            return;
        }
        if (local < servidor - kDiferencaMaximaRelogios || local > servidor + kDiferencaMaximaRelogios)
            ui::MessageDlg("Data/hora do servidor é muito diferente do computador local.", ui::mtWarning, {ui::mbOK});
        else
            Form->ShowModal();
    } catch (...) {
        // A window that failed to show (its rights could not be read, say)
        // is not left open in a half-made state.
        Form->Free();
        throw;
    }
    Form->Free();
}

}  // namespace

// The host passes three pointer-sized values; the second is its database
// handle (a db::Connection*), the others mean nothing to the library.
KELVO_EXPORT void DBSync(void* first, void* handle, void* third) {
    (void)first;
    (void)third;
    host::RunExport([handle] {
        library::StartAgainIfReleased();
        library::DBSync(static_cast<db::Connection*>(handle));
    });
}

KELVO_EXPORT void LibExit() { host::RunExport([] { library::LibExit(); }); }

// Opens the ICMS group window; the first argument means nothing to the
// library, the second (one byte) asks for a modal window. The byte is the
// host's Boolean, whose true is any value but 0, so it is taken as a byte:
// a C++ bool may only hold 0 or 1.
KELVO_EXPORT void executa_grupo_icms(void* first, unsigned char modalByte) {
    (void)first;
    const bool modal = modalByte != 0;
    host::RunExport([modal] {
        library::StartAgainIfReleased();
        host::CheckReachableAfterRelease();
        icms::F_Grupo_Icms = ui::CreateForm<icms::TF_Grupo_Icms>(host::Application());
        exibe_grupo_icms(icms::F_Grupo_Icms, modal);
    });
}
