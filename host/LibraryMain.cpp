// The library's main unit.
#include "host/LibraryMain.h"

#include "host/Application.h"
#include "host/TDataModule_Library.h"
#include "host/U_KELVO.h"
#include "platform/db/Connection.h"
#include "platform/rtl/FormatSettings.h"

namespace host {

namespace {

// Frees an application-wide object, clearing its global first so that
// nothing reaches it while it is being freed.
template <typename T>
void FreeAndNil(T*& global) {
    T* object = global;
    global = nullptr;
    delete object;
}

int LanguageOf(const rtl::TStringList& params) {
    int64_t language = 1;
    if (!rtl::TryStrToInt64(params.Values("LANGUAGE"), language)) language = 1;
    return static_cast<int>(language);
}

}  // namespace

void LibInit() {
    // 1. The grid suite's unit loader starts here once the grid suite exists.
    // 2. The application-wide objects, in this order. The lookup windows
    //    (F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
    //    F_PesquisaGlobal5Report) and the error window (F_Erro) are created
    //    here, before the data module, as their units join the library.
    DataModule_Library = new TDataModule_Library(Application());
    // 3.
    rtl::FormatSettings().shortDateFormat = "dd/mm/yyyy";
}

void DBSync(db::Connection* handle) {
    rtl::TApplication* application = Application();
    // 1.
    application->CreateHandle();
    // 2. The error window's translator is installed here once the error
    //    window (F_Erro) joins the library; until then unhandled exceptions
    //    keep the default display.
    db::TDatabase* database = DataModule_Library->Database1;
    // 3.
    database->CloseDataSets();
    database->Close();
    // 4.
    database->AttachHandle(handle);
    // 5.
    std::string lines = LeParametrosSessao();
    // 6.
    database->DetachHandle();
    // 7.
    database->Params().SetText(lines);
    // 8.
    database->AttachHandle(handle);
    // 9.
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(LanguageOf(database->Params()));
}

void LibExit() {
    // 1. F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5 and F_Erro are
    //    freed here, in this order, before the data module, as their units
    //    join the library; F_PesquisaGlobal5Report stays with the application
    //    object until unload.
    FreeAndNil(DataModule_Library);
    // 2. The grid suite's finalization runs here once the grid suite exists.
}

}  // namespace host
