// TDataModule_Library: the library's one shared data module.
//
// It holds the database component through which every query of the system
// reaches the server (Database1, known to queries as "Data_Base"), the
// language dispatcher the translated windows follow, and the grid suite's
// localizer. One instance, DataModule_Library, lives from LibInit to LibExit.
//
// The connection settings (server, user, password) and the application
// role's password are settings (platform/hostschema/Settings.h), read when
// the module is created and when the database connects by itself.
#pragma once

#include <string>

#include "platform/db/TDatabase.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Language.h"

namespace host {

class TDataModule_Library : public rtl::TComponent {
public:
    // Creates the components and runs DataModuleCreate.
    explicit TDataModule_Library(rtl::TComponent* owner);
    ~TDataModule_Library() override;

    db::TDatabase* Database1 = nullptr;
    ui::TsiLangDispatcher* siLangDispatcher_Main = nullptr;
    ui::TcxLocalizer* cxLocalizer = nullptr;

    // Loads the grid suite's translation file when it lies beside the host's
    // executable. A file that exists but cannot be read raises.
    void DataModuleCreate(rtl::TComponent* sender);
    // Runs only when Database1 connects by itself: enables the application
    // role, runs the server's language set-up and makes the company of the
    // parameter "DEFAULT COMPANY" (1 when absent or not a number) current.
    void Database1AfterConnect(db::TDatabase* database);
    // Makes the company current in the server session.
    void SetEmpresa(double codigo_empresa);

    // The design-time parameter list of Database1, with the connection
    // settings filled in from the installation's settings.
    static rtl::TStringList DesignTimeParams();
};

// The shared instance (created by LibInit, freed by LibExit).
extern TDataModule_Library* DataModule_Library;

// "traducaodevexpress.ini" in the folder of the process's executable.
std::string TranslationFilePath();

}  // namespace host
