// What runs when the operating system loads and unloads the plug-in: the
// units' initializations in link order, then LibInit; at unload the units'
// finalizations, then the plug-in's application object is freed with what
// it still owns (F_PesquisaGlobal5Report among them).
#include "host/Application.h"
#include "host/LibraryMain.h"

namespace {

// The units' initializations, in link order. Each subsystem that registers
// something at load adds its call here (bank classes and their API field
// tables, SOAP interfaces and data contracts).
void InitializeUnits() {
}

// Their finalizations, in the reverse order.
void FinalizeUnits() {
}

__attribute__((constructor)) void LibraryLoad() {
    // Nothing may escape into the loader: a failure is reported and the
    // plug-in stays loaded without its shared objects.
    try {
        host::CreateApplication();
        InitializeUnits();
        host::LibInit();
    } catch (const std::exception& error) {
        rtl::TApplication::ShowException(error);
    }
}

__attribute__((destructor)) void LibraryUnload() {
    try {
        FinalizeUnits();
    } catch (const std::exception& error) {
        rtl::TApplication::ShowException(error);
    }
    host::FreeApplication();
}

}  // namespace
