// The print exports: the host's argument passed on unchanged, inside the
// exports' guard (host/ExportGuard.h): an error is shown, never thrown into
// the host. After LibExit, until a DBSync, they tell the user when the
// library could reach no database (host/LibraryRelease.h).
#include "freight_print/Exports.h"

#include "freight_print/Impressao_Frete_CTRC.h"
#include "host/ExportGuard.h"
#include "host/LibraryRelease.h"

extern "C" __attribute__((visibility("default"))) void ex_Impressao_Frete_CTRC_Oskelund(
    hostwin::TF_Fretes_CTRC*& window) {
    host::RunExport([&window] {
        host::CheckReachableAfterRelease();
        freight_print::Impressao_Frete_CTRC_Oskelund(window);
    });
}

extern "C" __attribute__((visibility("default"))) void ex_impressao_frete_ctrc_durmand(
    hostwin::TF_Fretes_CTRC*& window) {
    host::RunExport([&window] {
        host::CheckReachableAfterRelease();
        freight_print::Impressao_Frete_CTRC_Durmand(window);
    });
}
