// The demo host program: plays the ERP. It opens (or creates and seeds) the
// embedded demo server, logs on, leaves its connection parameters in the
// session table as a host does, loads the plug-in, calls its exports in a
// host's order and tells what happened.
//
//   kelvo_host_demo --db build/demo/kelvo_demo.db --out build/demo
//
// A --db path ending in ".db" names the server folder without that ending.
// The passwords are settings (KELVO_USER_NAME, KELVO_PASSWORD,
// KELVO_ROLE_PASSWORD, or a file named by KELVO_CONFIG); when none are set the
// program makes random ones once and keeps them in <out>/kelvo_demo.conf,
// readable by its owner only.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "host/demo/DemoIcmsLists.h"
#include "host/demo/DemoPictures.h"
#include "host/demo/DemoReports.h"
#include "host/demo/DemoSlips.h"
#include "platform/db/Connection.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/hostschema/DemoSeed.h"
#include "platform/hostschema/freight/FreightDemoSeed.h"
#include "platform/hostwin/TF_Fretes_CTRC.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/User.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/hostschema/Settings.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Language.h"

#ifndef KELVO_PLUGIN_PATH
#define KELVO_PLUGIN_PATH "libkelvo.so"
#endif

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string db;
    std::string out;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name == "--db") options.db = argv[i + 1];
        else if (name == "--out") options.out = argv[i + 1];
        else return false;
    }
    return !options.db.empty() && !options.out.empty() && argc % 2 == 1;
}

std::string ServerFolder(const std::string& db) {
    fs::path path(db);
    if (path.extension() == ".db") path.replace_extension();
    return fs::absolute(path).string();
}

std::string RandomWord(size_t length) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string word;
    for (size_t i = 0; i < length; ++i) word += alphabet[pick(random)];
    return word;
}

// The settings the demo needs; made once and kept in the output folder when
// the environment does not give them.
hostschema::DemoAccounts LoadOrMakeSettings(const std::string& out, const std::string& folder) {
    using hostschema::ReadSetting;
    if (ReadSetting(hostschema::kUserName).empty() || ReadSetting(hostschema::kPassword).empty() ||
        ReadSetting(hostschema::kRolePassword).empty()) {
        std::string file = (fs::path(out) / "kelvo_demo.conf").string();
        if (!fs::exists(file)) {
            hostschema::WriteSettingsFile(file, {"KELVO_SERVER_NAME=" + folder, "KELVO_USER_NAME=DEMO",
                                                 "KELVO_PASSWORD=" + RandomWord(20),
                                                 "KELVO_ROLE_PASSWORD=" + RandomWord(29)});
            std::printf("Made new passwords for the demo server and kept them in %s.\n", file.c_str());
        }
        ::setenv(std::string(hostschema::kConfigFile).c_str(), file.c_str(), 1);
    }
    if (ReadSetting(hostschema::kServerName).empty())
        ::setenv(std::string(hostschema::kServerName).c_str(), folder.c_str(), 1);
    return {ReadSetting(hostschema::kUserName), ReadSetting(hostschema::kPassword),
            ReadSetting(hostschema::kRolePassword)};
}

std::string PluginPath() {
    std::error_code error;
    fs::path beside = fs::read_symlink("/proc/self/exe", error).parent_path() / "libkelvo.so";
    if (!error && fs::exists(beside)) return beside.string();
    return KELVO_PLUGIN_PATH;
}

int CountSessionRows() {
    db::TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("select count(*) N from kelvo.kelvo_session where name like '*BDE*%'");
    q.Open();
    return static_cast<int>(q.FieldByName("N")->AsInteger());
}

// What the plug-in adopted, read through its own database "Data_Base",
// which queries of this process find by name.
void ReportAdoption(db::Connection& host) {
    db::TDatabase* database = db::Session().FindDatabase("Data_Base");
    if (!database) {
        std::printf("The plug-in has no database \"Data_Base\".\n");
        return;
    }
    std::printf("The plug-in's database \"Data_Base\" is %s.\n",
                database->Handle() == &host ? "attached to this host's connection"
                                            : "NOT attached to this host's connection");
    const rtl::TStringList& params = database->Params();
    std::printf("It adopted %d connection parameter(s) from the session table:\n", params.Count());
    for (int i = 0; i < params.Count(); ++i) {
        std::string name = params.Names(i);
        bool secret = rtl::SameText(name, "PASSWORD");
        std::printf("  %s = %s\n", name.c_str(), secret ? "(hidden)" : params.ValueFromIndex(i).c_str());
    }
    // The dispatcher is the toolkit's class, shared with this program.
    rtl::TComponent* module = database->Owner();
    auto* dispatcher =
        module ? dynamic_cast<ui::TsiLangDispatcher*>(module->FindComponent("siLangDispatcher_Main")) : nullptr;
    if (dispatcher)
        std::printf("Active language of the plug-in's windows: %d, %s.\n", dispatcher->ActiveLanguage(),
                    dispatcher->Language().c_str());
    else
        std::printf("The plug-in's language dispatcher was not found.\n");

    std::printf("Session rows with \"*BDE*\" names left for this host: %d (the plug-in deleted them in the "
                "host's open transaction).\n",
                CountSessionRows());

    db::TQuery company;
    company.SetDatabaseName("Data_Base");
    company.SQL().Add("select KELVO.PKG_KELVO.Get_Empresa EMPRESA from dual");
    company.Open();
    rtl::Variant code = company.FieldByName("EMPRESA")->Value();
    db::TQuery name;
    name.SetDatabaseName("Data_Base");
    name.SQL().Add("select RAZAO_SOCIAL from KELVO_FIS.EMPRESA where CODIGO_EMPRESA = :empresa");
    name.ParamByName("empresa").SetValue(code);
    name.Open();
    std::printf("Current company of the session: %s (%s).\n", code.IsNull() ? "none" : code.AsString().c_str(),
                name.IsEmpty() ? "unknown" : name.Fields(0)->AsString().c_str());

    db::TQuery clock;
    clock.SetDatabaseName("Data_Base");
    clock.SQL().Add("SELECT SYSDATE \"Data\" FROM DUAL");
    clock.Open();
    double server = clock.FieldByName("Data")->AsDateTime();
    double local = rtl::Now();
    std::printf("Server clock: %s; this computer: %s (%.1f minutes apart).\n",
                rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", server).c_str(),
                rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", local).c_str(), (local - server) * 24 * 60);
}

// Plays the user of the host's freight-bill window: lists company 1's bills of
// March and April 2024, ticks two of them and prints them in both layouts.
// Each job's ESC/P stream and the character grid of each page are written
// beside the demo database, with a picture of the window.
void PrintFreightBills(void* library, const std::string& out) {
    using PrintExport = void (*)(hostwin::TF_Fretes_CTRC*&);
    struct Layout { const char* exportName; const char* fileName; } layouts[] = {
        {"ex_Impressao_Frete_CTRC_Oskelund", "frete_oskelund"}, {"ex_impressao_frete_ctrc_durmand", "frete_durmand"}};

    std::unique_ptr<hostwin::TF_Fretes_CTRC> owned(ui::CreateForm<hostwin::TF_Fretes_CTRC>(nullptr));
    hostwin::TF_Fretes_CTRC* window = owned.get();
    window->DBLookupComboBox1->SetKeyValue(1);
    window->cbImpressos->SetChecked(true);
    window->AdrockDateTimeEdit1->SetDate(rtl::EncodeDate(2024, 3, 1));
    window->AdrockDateTimeEdit2->SetDate(rtl::EncodeDate(2024, 4, 30));
    window->AtualizaFretes();
    // Printing re-reads the list, which clears the selection: tick before each job.
    auto tickTwoBills = [window] {
        window->DBGrid1->ClickRow(3, ui::ssCtrl);
        window->DBGrid1->ClickRow(0, ui::ssCtrl);
    };
    std::printf("The freight-bill window lists %d bills; each job prints the 2 ticked ones.\n",
                window->Q_Fretes->RecordCount());

    for (const Layout& layout : layouts) {
        auto print = reinterpret_cast<PrintExport>(::dlsym(library, layout.exportName));
        if (!print) throw rtl::Exception(std::string("The plug-in lacks ") + layout.exportName + ".");
        const fs::path base = fs::path(out) / layout.fileName;
        int pages = 0;
        window->RDprint1->SetPreviewHandler([&](dotmatrix::DotMatrixPrinter& printer) {
            pages = printer.PageCount();
            std::FILE* escp = std::fopen((base.string() + ".escp").c_str(), "wb");
            if (!escp) throw rtl::Exception("Cannot write " + base.string() + ".escp");
            const std::string stream = printer.EscpStream();
            std::fwrite(stream.data(), 1, stream.size(), escp);
            std::fclose(escp);
            for (int page = 1; page <= printer.PageCount(); ++page) {
                std::FILE* grid = std::fopen((base.string() + "_page" + std::to_string(page) + ".txt").c_str(), "w");
                if (!grid) throw rtl::Exception("Cannot write the page preview of " + base.string());
                const std::string text = printer.PageGridOf(page).ToText();
                std::fwrite(text.data(), 1, text.size(), grid);
                std::fclose(grid);
            }
        });
        tickTwoBills();
        demo::SavePicture(*window, (fs::path(out) / "F_Fretes_CTRC.png").string());
        print(window);
        std::printf("Printed them with %s: %d page(s), stream in %s.escp, page previews beside it.\n",
                    layout.exportName, pages, base.string().c_str());
    }
}

// The last window of that name, or nullptr.
ui::TForm* FindWindow(const std::string& name) {
    ui::TForm* found = nullptr;
    for (ui::TForm* form : ui::Forms())
        if (form->Name() == name) found = form;
    return found;
}

template <class T>
T& Part(ui::TForm& window, const char* name) {
    auto* part = dynamic_cast<T*>(window.FindComponent(name));
    if (!part) throw rtl::Exception(window.Name() + " has no " + name + ".");
    return *part;
}

// Plays the user of the ICMS tax groups: the host opens the group window
// without waiting, as its menu does, and leaves it open; the user opens the
// fuel group, opens its first rule, then the rule copy window and, in it,
// the destination lookup, and cancels everything. A picture of each window
// is kept beside the demo database.
void ShowIcmsGroups(void* library, const std::string& out) {
    auto executa = reinterpret_cast<void (*)(void*, unsigned char)>(::dlsym(library, "executa_grupo_icms"));
    if (!executa) throw rtl::Exception("The plug-in lacks executa_grupo_icms.");
    executa(nullptr, false);
    ui::TForm* list = FindWindow("F_Grupo_Icms");
    if (!list || !list->Showing()) throw rtl::Exception("executa_grupo_icms showed no group window.");
    auto picture = [&out](ui::TForm& window) {
        return demo::SavePicture(window, (fs::path(out) / (window.Name() + ".png")).string());
    };
    auto& groups = Part<ui::TDBGrid>(*list, "DBGrid1");
    std::printf("executa_grupo_icms opened the group window without waiting: %d groups, picture in %s.\n",
                groups.RowCount(), picture(*list).c_str());

    ui::ScriptedResponder user;
    ui::ScopedResponder scope(user);
    int lookupRows = 0;
    std::string lookupPicture;
    user.Play([&](ui::TForm& detail) {
        auto& rules = Part<ui::TDBGrid>(detail, "DBGrid1");
        std::printf("The group \"%s\" has %d rules; picture in %s.\n", groups.CellText(groups.CurrentRow(), 1).c_str(),
                    rules.RowCount(), picture(detail).c_str());
        rules.ClickRow(0);
        user.Play([&](ui::TForm& item) {
            std::printf("Its first rule opens in the rule window; picture in %s.\n", picture(item).c_str());
            demo::ShowIcmsRuleLists(item, out, user);
            ui::user::Press(item, ui::VK_ESCAPE);
        });
        ui::user::Click(Part<ui::TControl>(detail, "b_modifica"));
        user.Play([&](ui::TForm& copy) {
            user.Play([&](ui::TForm& lookup) {
                lookupRows = Part<ui::TDBGrid>(lookup, "DBGrid1").RowCount();
                lookupPicture = picture(lookup);
                ui::user::Click(Part<ui::TControl>(lookup, "B_Cancela"));
            });
            ui::user::Click(Part<ui::TControl>(copy, "B_Destino"));
            picture(copy);
            ui::user::Press(copy, ui::VK_ESCAPE);
        });
        ui::user::Click(Part<ui::TControl>(detail, "SpeedButton2"));
        // The copy changes nothing in the group, so closing asks nothing.
        ui::user::Press(detail, ui::VK_ESCAPE);
    });
    groups.ClickRow(groups.RowCount() - 1);
    ui::user::Click(Part<ui::TControl>(*list, "B_Altera"));
    if (!user.Done()) throw rtl::Exception("The group windows did not open as played.");
    std::printf("The rule copy window's destination lookup listed %d destinations; picture in %s.\n", lookupRows,
                lookupPicture.c_str());
    std::printf("The group window stays open until the plug-in is unloaded.\n");
}

int Run(const Options& options) {
    fs::create_directories(options.out);
    const std::string folder = ServerFolder(options.db);
    hostschema::DemoAccounts accounts = LoadOrMakeSettings(options.out, folder);

    bool existed = fs::exists(fs::path(folder) / "main.db");
    {
        auto setup = hostschema::OpenServer(folder, accounts.userName);
        if (!existed) {
            hostschema::SeedDemo(*setup, accounts);
            setup->Begin();
            hostschema::SeedFreightDemo(*setup);
            setup->Commit();
            std::printf("Created the demo server in %s with three companies, tax situations and order categories.\n",
                        folder.c_str());
        } else {
            std::printf("Opened the demo server in %s.\n", folder.c_str());
        }
    }
    hostschema::InstallConnectionFactory();

    // Log on as the ERP does, enable the application role, choose the
    // company and leave the connection parameters for the library.
    auto host = hostschema::LogOn(folder, accounts.userName, accounts.password);
    host->SetRole("KELVO_USER", accounts.rolePassword);
    host->CallRoutine("KELVO.PKG_KELVO.SET_EMPRESA", {rtl::Variant(2)});
    host->Begin();
    hostschema::WriteSessionParameters(*host, {"SERVER NAME=" + folder, "USER NAME=" + accounts.userName,
                                               "LANGUAGE=2", "DEFAULT COMPANY=2"});
    std::printf("Logged on as %s, chose company 2 and left 4 connection parameters in the session table.\n",
                host->UserName().c_str());

    const std::string plugin = PluginPath();
    void* library = ::dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "Cannot load the plug-in %s: %s\n", plugin.c_str(), ::dlerror());
        return 1;
    }
    std::printf("Loaded the plug-in %s.\n", plugin.c_str());
    auto dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(::dlsym(library, "DBSync"));
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(library, "LibExit"));
    if (!dbSync || !libExit) {
        std::fprintf(stderr, "The plug-in lacks DBSync or LibExit.\n");
        ::dlclose(library);
        return 1;
    }

    dbSync(nullptr, host.get(), nullptr);
    std::printf("Called DBSync with this host's connection.\n");
    ReportAdoption(*host);
    PrintFreightBills(library, options.out);
    ShowIcmsGroups(library, options.out);
    demo::WriteDemoReports(options.out);

    host->Commit();
    std::printf("Committed the host's transaction.\n");

    libExit();
    std::printf("Called LibExit.\n");
    ::dlclose(library);
    bool gone = ::dlopen(plugin.c_str(), RTLD_NOW | RTLD_NOLOAD) == nullptr;
    // The slips run the slip engine in this program, once the plug-in is gone.
    demo::WriteSlips(options.out);
    std::printf("Unloaded the plug-in: %s.\n", gone ? "it is gone from the process" : "it is STILL loaded");
    return gone ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s --db <server folder or file.db> --out <folder>\n", argv[0]);
        return 2;
    }
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The demo failed: %s\n", error.what());
        return 1;
    }
}
