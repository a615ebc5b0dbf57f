// The library's main unit.
#include "library/LibraryMain.h"

#include "host/Application.h"
#include "host/TDataModule_Library.h"
#include "host/U_KELVO.h"
#include "forms/C_PesquisaGlobal.h"
#include "forms/C_PesquisaGlobal2.h"
#include "forms/C_PesquisaGlobal5.h"
#include "forms/C_PesquisaGlobal5Report.h"
#include "forms/U_Erro.h"
#include "platform/ui/Forms.h"
#include "platform/db/Connection.h"
#include "platform/rtl/FormatSettings.h"

namespace library {

namespace {

// Frees an application-wide object, clearing its global first so that
// nothing reaches it while it is being freed.
template <typename T>
void FreeAndNil(T*& global) {
    T* object = global;
    global = nullptr;
    delete object;
}

// The language the host's parameters name; 1 when it is missing, not an
// integer or not one of the dispatcher's languages. The session rows are
// already deleted when this is read, so a bad setting must not fail DBSync.
int LanguageOf(const rtl::TStringList& params, int languages) {
    int64_t language = 1;
    if (!rtl::TryStrToInt64(params.Values("LANGUAGE"), language) || language < 1 || language > languages) return 1;
    return static_cast<int>(language);
}

// Creates the window into its global, owned by the application object;
// with `onlyIfMissing`, only when the global holds none.
template <typename T>
void CreateInto(T*& global, bool onlyIfMissing) {
    if (!onlyIfMissing || !global) global = ui::CreateForm<T>(host::Application());
}

// The start-up: the application-wide objects, in this order: lookups, error
// window, data module; then the date format. With `onlyIfMissing` those
// still there are kept.
void Start(bool onlyIfMissing) {
    // The grid suite's unit loader would start here; the grid stand-in needs none.
    CreateInto(forms::F_PesquisaGlobal, onlyIfMissing);
    CreateInto(forms::F_PesquisaGlobal2, onlyIfMissing);
    CreateInto(forms::F_PesquisaGlobal5, onlyIfMissing);
    CreateInto(forms::F_PesquisaGlobal5Report, onlyIfMissing);
    CreateInto(forms::F_Erro, onlyIfMissing);
    if (!onlyIfMissing || !host::DataModule_Library)
        host::DataModule_Library = new host::TDataModule_Library(host::Application());
    // Dates are shown and read day first, as the host's users write them.
    rtl::FormatSettings().shortDateFormat = "dd/mm/yyyy";
}

}  // namespace

void LibInit() { Start(false); }

void StartAgainIfReleased() {
    if (host::DataModule_Library) return;
    // The application object lives until the unload, and so does every
    // object a global still holds: only what LibExit freed is made again.
    host::CreateApplication();
    Start(true);
}

void DBSync(db::Connection* handle) {
    rtl::TApplication* application = host::Application();
    application->CreateHandle();
    // From here on an unhandled exception reaches the error window.
    forms::F_Erro->InstallExceptionHandler(*application);
    db::TDatabase* database = host::DataModule_Library->Database1;
    // The data module's own connection, if any, gives way to the host's.
    database->CloseDataSets();
    database->Close();
    database->AttachHandle(handle);
    // The host left its connection parameters in the session table: take and delete them.
    std::string lines = host::LeParametrosSessao();
    // Parameters can only be replaced while no handle is attached.
    database->DetachHandle();
    database->Params().SetText(lines);
    database->AttachHandle(handle);
    // The host's language, Portuguese when missing or outside the three we carry.
    ui::TsiLangDispatcher* dispatcher = host::DataModule_Library->siLangDispatcher_Main;
    dispatcher->SetActiveLanguage(LanguageOf(database->Params(), dispatcher->NumOfLanguages()));
}

void LibExit() {
    // F_PesquisaGlobal5Report stays with the application object until
    // unload. The error window's handler goes first, so the application
    // never calls into a freed window.
    FreeAndNil(forms::F_PesquisaGlobal);
    FreeAndNil(forms::F_PesquisaGlobal2);
    FreeAndNil(forms::F_PesquisaGlobal5);
    if (forms::F_Erro) forms::F_Erro->RemoveExceptionHandler();
    FreeAndNil(forms::F_Erro);
    FreeAndNil(host::DataModule_Library);
    // The grid suite's finalization would run here; the grid stand-in needs none.
}

}  // namespace library
