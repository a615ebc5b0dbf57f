// What runs when the operating system loads and unloads the plug-in: the
// units' initializations in link order, then LibInit; at unload the units'
// finalizations, then the plug-in's application object is freed with what
// it still owns (F_PesquisaGlobal5Report among them).
//
// A host that exits without unloading the plug-in has the unload run by the
// loader's exit pass, after exit() has destroyed every function-local static
// and global object with a destructor, the plug-in's own among them, and
// possibly from another thread than the one inside the plug-in's windows.
// Then nothing is handed back (rtl::ProcessIsExiting): the process's end
// frees it all, and the windows, the registries and the databases stay as
// they are for whatever thread is still working with them. For the same
// reason every object of static storage of the plug-in that its running code
// reaches is kept in an rtl::LibraryLifetime, which exit() does not destroy,
// and is handed back here when the plug-in is unloaded.
#include "host/Application.h"
#include "library/LibraryMain.h"
#include "boleto/Initialization.h"
#include "boleto/files/blApiFieldMap.h"
#include "platform/rtl/LibraryLifetime.h"
#include "platform/soap/Registries.h"
#include "platform/text/TextLayout.h"
#include "services/Units.h"
#include "tms/cargo/WSCargas.h"
#include "tms/fiscal/FiscalUnits.h"

namespace {

// The units' initializations, in link order. Each subsystem that registers
// something at load adds its call here (bank classes and their API field
// tables, SOAP interfaces and data contracts).
void InitializeUnits() {
    boleto::InitializeUnits();
    boleto::InitializeApiFieldMap();
    services::InitializeUnits();
    tms::cargo::Initialize_WSCargas();
    tms::fiscal::Initialize_WSNFe();
    tms::fiscal::Initialize_WSCTe();
    tms::fiscal::Initialize_WSMDFe();
}

// Their finalizations, in the reverse order.
void FinalizeUnits() {
    tms::fiscal::Finalize_WSMDFe();
    tms::fiscal::Finalize_WSCTe();
    tms::fiscal::Finalize_WSNFe();
    tms::cargo::Finalize_WSCargas();
    services::FinalizeUnits();
    boleto::FinalizeApiFieldMap();
    boleto::FinalizeUnits();
    // The SOAP registries live in the platform library, which outlives the
    // plug-in and which the host program shares: nothing may keep pointing
    // into the unloaded code, and what the host registered stays. Nor may
    // the text layouts the plug-in's reports and slips made stay behind.
    soap::ForgetRegistrationsOf(reinterpret_cast<const void*>(&FinalizeUnits));
    text::ReleaseTextLayouts();
}

__attribute__((constructor)) void LibraryLoad() {
    rtl::WatchForProcessExit();
    // Nothing may escape into the loader: a failure is reported and the
    // plug-in stays loaded without its shared objects.
    try {
        host::CreateApplication();
        InitializeUnits();
        library::LibInit();
    } catch (const std::exception& error) {
        rtl::TApplication::ShowException(error);
    }
}

__attribute__((destructor)) void LibraryUnload() {
    if (rtl::ProcessIsExiting()) return;
    try {
        FinalizeUnits();
    } catch (const std::exception& error) {
        rtl::TApplication::ShowException(error);
    }
    host::FreeApplication();
    // Last: the objects of static storage the code above may still reach.
    rtl::DestroyObjectsOf(&__dso_handle);
}

}  // namespace
