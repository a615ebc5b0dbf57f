// The library's main unit.
#include "library/LibraryMain.h"

#include <string>
#include <vector>

#include "host/Application.h"
#include "host/LibraryRelease.h"
#include "host/TDataModule_Library.h"
#include "host/U_KELVO.h"
#include "forms/C_PesquisaGlobal.h"
#include "forms/C_PesquisaGlobal2.h"
#include "forms/C_PesquisaGlobal5.h"
#include "forms/C_PesquisaGlobal5Report.h"
#include "forms/U_Erro.h"
#include "platform/ui/Forms.h"
#include "platform/db/Connection.h"
#include "platform/db/KeptDataSets.h"
#include "platform/db/TQuery.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TypedTexts.h"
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

// Tells the user what the open windows could not keep across a DBSync, so
// that nothing typed is lost without a word.
void TellNotKept(const std::vector<std::string>& notKept) {
    if (notKept.empty()) return;
    std::string text =
        "O sistema principal renovou a conexão com o banco de dados e não foi possível manter nas janelas abertas:";
    for (const std::string& line : notKept) text += "\n" + line;
    ui::MessageDlg(text, ui::mtWarning, {ui::mbOK});
}

// Frees every window the application object still owns but `kept`: those
// the library's users opened and left open (a group window shown without
// waiting, and what it made). One window's end may take others with it, so
// each is looked for afresh.
void FreeWindowsBut(const ui::TForm* kept) {
    rtl::TApplication* application = host::Application();
    if (!application) return;
    for (;;) {
        ui::TForm* window = nullptr;
        for (int i = application->ComponentCount(); i-- > 0 && !window;) {
            auto* form = dynamic_cast<ui::TForm*>(application->Components(i));
            if (form && form != kept) window = form;
        }
        if (!window) return;
        delete window;
    }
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
    // A handle the host freed already is refused before the windows' data
    // sets are closed: they stay as they are, on the connection they had.
    db::Connection::CheckOpen(handle);
    db::TDatabase* database = host::DataModule_Library->Database1;
    // Windows may be open on the data sets about to be closed (a DBSync
    // after the first): what they show and edit is opened again afterwards,
    // on the host's connection, what the user typed included.
    std::vector<std::string> notKept = ui::WriteTypedTexts(
        [database](const db::TDataSet& dataSet) {
            const auto* query = dynamic_cast<const db::TQuery*>(&dataSet);
            return query && query->Database() == database;
        });
    db::KeptDataSets kept(*database);
    // The data module's own connection, if any, gives way to the host's.
    database->CloseDataSets();
    database->Close();
    database->AttachHandle(handle);
    host::NoteAdopted();
    // The host left its connection parameters in the session table: take and delete them.
    rtl::TStringList lines = host::LeParametrosSessao();
    // Parameters can only be replaced while no handle is attached.
    database->DetachHandle();
    database->Params() = std::move(lines);
    database->AttachHandle(handle);
    // The host's language, Portuguese when missing or outside the three we carry.
    ui::TsiLangDispatcher* dispatcher = host::DataModule_Library->siLangDispatcher_Main;
    dispatcher->SetActiveLanguage(LanguageOf(database->Params(), dispatcher->NumOfLanguages()));
    for (std::string& line : kept.Restore()) notKept.push_back(std::move(line));
    TellNotKept(notKept);
}

void LibExit() {
    // F_PesquisaGlobal5Report stays with the application object until
    // unload; every other window goes now, so that a library that stays
    // loaded keeps nothing of the session that ended: those left open go
    // after the shared ones, while the data module their data sets read
    // from is still there. The error window's handler goes before the error
    // window, so the application never calls into a freed window.
    FreeAndNil(forms::F_PesquisaGlobal);
    FreeAndNil(forms::F_PesquisaGlobal2);
    FreeAndNil(forms::F_PesquisaGlobal5);
    if (forms::F_Erro) forms::F_Erro->RemoveExceptionHandler();
    FreeAndNil(forms::F_Erro);
    FreeWindowsBut(forms::F_PesquisaGlobal5Report);
    FreeAndNil(host::DataModule_Library);
    host::NoteReleased();
    // The grid suite's finalization would run here; the grid stand-in needs none.
}

}  // namespace library
