// The library's main unit.
#include "host/LibraryMain.h"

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

// The language the host's parameters name; 1 when it is missing, not an
// integer or not one of the dispatcher's languages. The session rows are
// already deleted when this is read, so a bad setting must not fail DBSync.
int LanguageOf(const rtl::TStringList& params, int languages) {
    int64_t language = 1;
    if (!rtl::TryStrToInt64(params.Values("LANGUAGE"), language) || language < 1 || language > languages) return 1;
    return static_cast<int>(language);
}

}  // namespace

void LibInit() {
    // 1. The grid suite's unit loader starts here once the grid suite exists.
    // 2. The application-wide objects, in this order.
    forms::F_PesquisaGlobal = ui::CreateForm<forms::TF_PesquisaGlobal>(Application());
    forms::F_PesquisaGlobal2 = ui::CreateForm<forms::TF_PesquisaGlobal2>(Application());
    forms::F_PesquisaGlobal5 = ui::CreateForm<forms::TF_PesquisaGlobal5>(Application());
    forms::F_PesquisaGlobal5Report = ui::CreateForm<forms::TF_PesquisaGlobal5Report>(Application());
    forms::F_Erro = ui::CreateForm<forms::TF_Erro>(Application());
    DataModule_Library = new TDataModule_Library(Application());
    // 3.
    rtl::FormatSettings().shortDateFormat = "dd/mm/yyyy";
}

void DBSync(db::Connection* handle) {
    rtl::TApplication* application = Application();
    // 1.
    application->CreateHandle();
    // 2.
    forms::F_Erro->InstallExceptionHandler(*application);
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
    ui::TsiLangDispatcher* dispatcher = DataModule_Library->siLangDispatcher_Main;
    dispatcher->SetActiveLanguage(LanguageOf(database->Params(), dispatcher->NumOfLanguages()));
}

void LibExit() {
    // 1. F_PesquisaGlobal5Report stays with the application object until
    //    unload. The error window's handler goes first, so the application
    //    never calls into a freed window.
    FreeAndNil(forms::F_PesquisaGlobal);
    FreeAndNil(forms::F_PesquisaGlobal2);
    FreeAndNil(forms::F_PesquisaGlobal5);
    if (forms::F_Erro) forms::F_Erro->RemoveExceptionHandler();
    FreeAndNil(forms::F_Erro);
    FreeAndNil(DataModule_Library);
    // 2. The grid suite's finalization runs here once the grid suite exists.
}

}  // namespace host
