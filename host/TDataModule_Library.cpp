// The shared data module.
#include "host/TDataModule_Library.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "platform/db/TQuery.h"
#include "platform/hostschema/Settings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Handler.h"

namespace host {

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// The role password is pasted into SET ROLE (Oracle takes no bind variable
// there), so it must be a plain word: letters and digits only.
std::string RolePassword() {
    // Read on every connect, so a changed setting applies at the next connection without
    // rebuilding the module.
    std::string password = hostschema::ReadSetting(hostschema::kRolePassword);
    // An empty setting raises before any statement runs, so the role is never set without a
    // password.
    if (password.empty())
        throw rtl::EDatabaseError("The setting " + std::string(hostschema::kRolePassword) + " is not set");
    // Each byte goes through unsigned char so std::isalnum gets a value in its defined range; a
    // value such as "ab c" or one with a quote raises instead of reaching the statement text.
    for (unsigned char c : password)
        if (!std::isalnum(c))
            throw rtl::EDatabaseError("The setting " + std::string(hostschema::kRolePassword) +
                                      " may hold only letters and digits");
    return password;
}

void RunSetEmpresa(double codigo_empresa) {
    db::TQuery query;
    query.SetDatabaseName("Data_Base");
    query.SQL().Add("BEGIN KELVO.PKG_KELVO.SET_EMPRESA(:empresa); END;");
    query.ParamByName("empresa").SetAsFloat(codigo_empresa);
    query.ExecSQL();
}

}  // namespace

// If the link cannot be read, the error is swallowed and exe stays empty, so the result is the
// bare file name, resolved against the working directory.
std::string TranslationFilePath() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return (exe.parent_path() / "traducaodevexpress.ini").string();
}

rtl::TStringList TDataModule_Library::DesignTimeParams() {
    using hostschema::ReadSetting;
    // The DEFAULT COMPANY entry is what Database1AfterConnect reads back to choose the session's
    // company.
    return {
        "SERVER NAME=" + ReadSetting(hostschema::kServerName),
        "NET PROTOCOL=TNS",
        "OPEN MODE=READ/WRITE",
        "SCHEMA CACHE SIZE=8",
        "LANGDRIVER=BLLT1PT0",
        "SQLQRYMODE=SERVER",
        "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
        "SCHEMA CACHE TIME=-1",
        "MAX ROWS=-1",
        "BATCH COUNT=200",
        "ENABLE SCHEMA CACHE=FALSE",
        "SCHEMA CACHE DIR=",
        "ENABLE BCD=FALSE",
        "ENABLE INTEGERS=FALSE",
        "LIST SYNONYMS=NONE",
        "ROWSET SIZE=20",
        "BLOBS TO CACHE=6144",
        "BLOB SIZE=8192",
        "USER NAME=" + ReadSetting(hostschema::kUserName),
        "PASSWORD=" + ReadSetting(hostschema::kPassword),
        "DEFAULT COMPANY=1",
    };
}

TDataModule_Library::TDataModule_Library(rtl::TComponent* owner) : rtl::TComponent(owner) {
    SetName("DataModule_Library");
    Database1 = new db::TDatabase(this);
    Database1->SetName("Database1");
    Database1->SetDatabaseName("Data_Base");
    Database1->SetDriverName("ORACLE");
    // With the login prompt off, the user name and password come only from the params set on the
    // next line.
    Database1->SetLoginPrompt(false);
    Database1->Params() = DesignTimeParams();
    // The handler is bound before any connection is opened, so every connect runs the role,
    // language and company set-up.
    Database1->AfterConnect = ui::Handler(this, &TDataModule_Library::Database1AfterConnect);

    siLangDispatcher_Main = new ui::TsiLangDispatcher(this);
    siLangDispatcher_Main->SetName("siLangDispatcher_Main");

    cxLocalizer = new ui::TcxLocalizer(this);
    cxLocalizer->SetName("cxLocalizer");

    // Called last because it uses cxLocalizer, which must already exist.
    DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library() {
    BeginDestroy();
    // Queries elsewhere may still name "Data_Base": close it before it goes.
    if (Database1) Database1->Close();
}

void TDataModule_Library::DataModuleCreate(rtl::TComponent* sender) {
    (void)sender;
    std::string path = TranslationFilePath();
    std::error_code error;
    // A missing file, or one whose existence cannot be checked, leaves the localizer inactive and
    // raises nothing.
    if (!std::filesystem::exists(path, error)) return;
    cxLocalizer->LoadFromFile(path);
    cxLocalizer->SetLanguageIndex(1);
    cxLocalizer->SetActive(true);
}

void TDataModule_Library::Database1AfterConnect(db::TDatabase* database) {
    db::TQuery query;
    query.SetDatabaseName("Data_Base");

    // The password has already passed RolePassword when it is pasted here; a bad value raises
    // there, so the session gets no role and the later steps do not run.
    query.SQL().Add("SET ROLE KELVO_USER IDENTIFIED BY " + RolePassword());
    query.ExecSQL();

    // SQL() accumulates lines, so without clearing, the next block would be appended to the SET
    // ROLE text.
    query.SQL().Clear();
    query.SQL().Add("BEGIN KELVO.SET_NLS_PARAMETERS; END;");
    query.ExecSQL();

    double company = 1;
    // A missing or non-numeric value falls back to 1: "3" selects company 3, while "" or "abc"
    // selects 1.
    if (!rtl::TryStrToFloat(database->Params().Values("DEFAULT COMPANY"), company)) company = 1;
    query.SQL().Clear();
    query.SQL().Add("BEGIN KELVO.PKG_KELVO.SET_EMPRESA(:empresa); END;");
    query.ParamByName("empresa").SetAsFloat(company);
    query.ExecSQL();
}

// Each call opens its own query on "Data_Base", so it acts on the session Database1 currently
// holds.
void TDataModule_Library::SetEmpresa(double codigo_empresa) { RunSetEmpresa(codigo_empresa); }

}  // namespace host
