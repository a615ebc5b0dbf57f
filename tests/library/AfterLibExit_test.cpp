// The exports after LibExit, with the plug-in still loaded (the host keeps
// its handle) and no DBSync since: an export that could reach no database
// tells the user, in Portuguese, what happened and what to do, instead of
// the database layer's words; after a DBSync everything works again.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/hostschema/Settings.h"
#include "platform/hostwin/TF_Fretes_CTRC.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "tests/library/PluginExports.h"
#include "tests/support/TempServer.h"

namespace {

using PrintExport = void (*)(hostwin::TF_Fretes_CTRC*&);

const std::string kGone =
    "O módulo Kelvo foi encerrado pelo sistema principal e não tem mais a conexão com o banco de dados. "
    "Entre de novo no sistema principal para que ele conecte o módulo outra vez.";
const std::string kNoServer =
    "O módulo Kelvo foi encerrado pelo sistema principal e não recebeu de novo a conexão com o banco de dados; "
    "sem ela, só se conectaria ao servidor da configuração KELVO_SERVER_NAME, que está vazia. "
    "Entre de novo no sistema principal para que ele conecte o módulo outra vez.";

bool GroupWindowOpen() {
    for (ui::TForm* form : ui::Forms())
        if (form->Name() == "F_Grupo_Icms") return true;
    return false;
}

TEST(AfterLibExit, AnExportThatCanReachNoDatabaseSaysWhyInPortuguese) {
    testing_support::TempServer server;
    auto connection = server.Connect();
    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const testing_support::PluginExports exports = testing_support::ExportsOf(library);
    auto executa = reinterpret_cast<void (*)(void*, unsigned char)>(::dlsym(library, "executa_grupo_icms"));
    const PrintExport prints[] = {reinterpret_cast<PrintExport>(::dlsym(library, "ex_Impressao_Frete_CTRC_Oskelund")),
                                  reinterpret_cast<PrintExport>(::dlsym(library, "ex_impressao_frete_ctrc_durmand"))};
    ASSERT_TRUE(exports.dbSync && exports.libExit && executa && prints[0] && prints[1]);
    ui::ScriptedResponder user;
    ui::ScopedResponder scope(user);

    // The host's freight-bill window, opened while the library had the
    // host's connection, outlives LibExit.
    exports.dbSync(nullptr, connection.get(), nullptr);
    hostwin::TF_Fretes_CTRC* fretes = ui::CreateForm<hostwin::TF_Fretes_CTRC>(nullptr);
    exports.libExit();

    // Released: the print exports, which do not start the library again.
    for (PrintExport print : prints) {
        user.Answer(ui::mrOk);
        print(fretes);
    }
    // The group window's export starts it again, with the design-time
    // parameters, but the installation names no server to connect to; the
    // print exports meet the same then.
    const std::string serverSetting(hostschema::kServerName);
    ::unsetenv(serverSetting.c_str());
    user.Answer(ui::mrOk);
    executa(nullptr, false);
    EXPECT_FALSE(GroupWindowOpen());
    for (PrintExport print : prints) {
        user.Answer(ui::mrOk);
        print(fretes);
    }
    EXPECT_EQ(user.AskedTexts(), (std::vector<std::string>{kGone, kGone, kNoServer, kNoServer, kNoServer}));
    EXPECT_TRUE(user.Done());

    // A DBSync gives the library the host's connection again.
    ::setenv(serverSetting.c_str(), server.Folder().c_str(), 1);
    testing_support::LeaveSessionParameters(*connection, server, 1);
    exports.dbSync(nullptr, connection.get(), nullptr);
    executa(nullptr, false);
    EXPECT_TRUE(GroupWindowOpen());
    EXPECT_EQ(user.AskedTexts().size(), 5u) << "nothing more to tell";

    exports.libExit();
    delete fretes;
    ::dlclose(library);
    EXPECT_FALSE(testing_support::PluginLoaded());
}

}  // namespace
