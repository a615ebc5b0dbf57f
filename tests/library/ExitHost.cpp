// A host that leaves with the plug-in still loaded, as many hosts do: it
// loads the plug-in, drives as much of it as its arguments ask and returns
// from main without dlclose, so that the plug-in's unload work runs from the
// process's exit. The exit tests run it as a child and read its exit status
// and standard error.
//
//   kelvo_exit_host [dbsync] [window] [text] [libexit] [exit-in-window] [exit-from-worker=MS]
//
// dbsync: DBSync with a fresh test server's connection, whose session table
// holds connection parameters and a language (Spanish) as a host leaves them;
// window: the ICMS group window opened without waiting (needs dbsync), left
// open; text: a report text laid out, so that Pango's fonts and the kept
// layouts are there for the exit and the unload to let go; libexit: LibExit
// before main returns; exit-in-window (needs dbsync, and comes last): the
// group window opened modally, its user reading the group list's query over
// and over, while a second thread calls exit() once the user is at it, so
// that the exit runs while the main thread is still inside the plug-in;
// exit-from-worker=MS (needs dbsync, and comes last): the main thread opens
// the group window modally and closes it, then reads a query on the data
// module's database, over and over, while a second thread calls exit() MS
// milliseconds after the first opening began, wherever the main thread is
// then.
// Prints nothing unless something fails.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/db/TQuery.h"
#include "platform/hostschema/DemoSeed.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "tests/support/TempServer.h"

namespace {

struct Steps {
    bool dbSync = false;
    bool window = false;
    bool text = false;
    bool libExit = false;
    bool exitInWindow = false;
    int exitFromWorkerMs = -1;  // none
};

// The user of the modal group window: reads the list's query through again
// and again, letting the window's messages run after each reading, until
// the process ends under it. Each reading counts a turn.
class ReadUntilTheProcessEnds : public ui::Responder {
public:
    // Turns after which the exit has surely ended the process: past them
    // the host gives up (status 3).
    static constexpr int kMostTurns = 20000;

    std::atomic<int> turns{0};

    ui::DialogAnswer Answer(const ui::DialogRequest& request) override {
        std::fprintf(stderr, "Unexpected %s\n", request.Describe().c_str());
        std::_Exit(1);
    }
    void RunModal(ui::TForm& form) override {
        auto* query = dynamic_cast<db::TQuery*>(form.FindComponent("Q_Grupo_Icms"));
        if (!query) {
            std::fprintf(stderr, "The group window has no Q_Grupo_Icms.\n");
            std::_Exit(1);
        }
        for (int turn = 0; turn < kMostTurns; ++turn) {
            query->Close();
            query->Open();
            while (!query->Eof()) query->Next();
            ui::ProcessMessages();
            turns.fetch_add(1);
        }
        std::fprintf(stderr, "The exit did not end the process.\n");
        std::_Exit(3);
    }
};

// The user of the modal group window in the worker's case: reads the list's
// query once, lets the window's messages run and closes it.
class OpenAndClose : public ui::Responder {
public:
    ui::DialogAnswer Answer(const ui::DialogRequest& request) override {
        std::fprintf(stderr, "Unexpected %s\n", request.Describe().c_str());
        std::_Exit(1);
    }
    void RunModal(ui::TForm& form) override {
        if (auto* query = dynamic_cast<db::TQuery*>(form.FindComponent("Q_Grupo_Icms")))
            while (!query->Eof()) query->Next();
        ui::ProcessMessages();
        form.SetModalResult(ui::mrCancel);
    }
};

// The main thread's work while the worker waits to call exit(): turns of
// the modal group window and a query of the data module's database; past
// kMostTurns the host gives up (status 3).
[[noreturn]] void WorkUntilTheWorkerExits(void (*executa)(void*, unsigned char), int exitAfterMs) {
    static OpenAndClose* const user = new OpenAndClose();
    ui::SetResponder(user);
    static db::TQuery* const query = new db::TQuery();
    query->SetDatabaseName("Data_Base");
    query->SQL().SetText("select * from kelvo_ven.v_grupo_icms order by codigo_grupo_icms");
    std::thread([exitAfterMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(exitAfterMs));
        std::exit(0);
    }).detach();
    for (int turn = 0; turn < ReadUntilTheProcessEnds::kMostTurns; ++turn) {
        executa(nullptr, true);
        query->Close();
        query->Open();
        while (!query->Eof()) query->Next();
    }
    std::fprintf(stderr, "The exit did not end the process.\n");
    std::_Exit(3);
}

bool ParseSteps(int argc, char** argv, Steps& steps) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "dbsync")
            steps.dbSync = true;
        else if (word == "window")
            steps.window = true;
        else if (word == "text")
            steps.text = true;
        else if (word == "libexit")
            steps.libExit = true;
        else if (word == "exit-in-window")
            steps.exitInWindow = true;
        else if (word.rfind("exit-from-worker=", 0) == 0)
            steps.exitFromWorkerMs = std::atoi(argv[i] + word.find('=') + 1);
        else
            return false;
    }
    return (!steps.window && !steps.exitInWindow && steps.exitFromWorkerMs < 0) || steps.dbSync;
}

template <typename Function>
Function Export(void* library, const char* name) {
    auto entry = reinterpret_cast<Function>(::dlsym(library, name));
    if (!entry) std::fprintf(stderr, "The plug-in lacks %s.\n", name);
    return entry;
}

int Run(const Steps& steps) {
    // The server and the host's connection are this function's: they are
    // gone before the process's exit runs the plug-in's unload, as a host's
    // would be.
    std::optional<testing_support::TempServer> server;
    std::unique_ptr<db::Connection> connection;
    if (steps.dbSync) {
        server.emplace();
        connection = server->Connect();
        hostschema::WriteSessionParameters(*connection, {"SERVER NAME=" + server->Folder(),
                                                         std::string("USER NAME=") + server->kUser, "LANGUAGE=2"});
    }

    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "Cannot load the plug-in: %s\n", ::dlerror());
        return 1;
    }
    if (steps.dbSync) {
        auto dbSync = Export<void (*)(void*, void*, void*)>(library, "DBSync");
        if (!dbSync) return 1;
        dbSync(nullptr, connection.get(), nullptr);
    }
    if (steps.window) {
        auto executa = Export<void (*)(void*, unsigned char)>(library, "executa_grupo_icms");
        if (!executa) return 1;
        executa(nullptr, false);
    }
    if (steps.text) {
        const text::TReportFont font{"Arial", 8, 0x000000, true};
        if (!(text::TextWidth(text::MeasuringContext(), "Total do grupo", font) > 0)) {
            std::fprintf(stderr, "The text measured no width.\n");
            return 1;
        }
    }
    if (steps.libExit) {
        auto libExit = Export<void (*)()>(library, "LibExit");
        if (!libExit) return 1;
        libExit();
    }
    if (steps.exitInWindow) {
        auto executa = Export<void (*)(void*, unsigned char)>(library, "executa_grupo_icms");
        if (!executa) return 1;
        // Never destroyed: exit() must find nothing of the user's to destroy
        // under the main thread.
        static ReadUntilTheProcessEnds* const user = new ReadUntilTheProcessEnds();
        ui::SetResponder(user);
        std::thread([] {
            while (user->turns.load() < 3) std::this_thread::yield();
            std::exit(0);
        }).detach();
        executa(nullptr, true);
        std::fprintf(stderr, "The modal group window ended before the exit.\n");
        std::_Exit(1);
    }
    if (steps.exitFromWorkerMs >= 0) {
        auto executa = Export<void (*)(void*, unsigned char)>(library, "executa_grupo_icms");
        if (!executa) return 1;
        WorkUntilTheWorkerExits(executa, steps.exitFromWorkerMs);
    }
    // No dlclose: the plug-in stays loaded into the process's exit.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Steps steps;
    if (!ParseSteps(argc, argv, steps)) {
        std::fprintf(stderr,
                     "usage: %s [dbsync] [window] [text] [libexit] [exit-in-window] [exit-from-worker=MS] (window "
                     "and the exits need dbsync)\n",
                     argv[0]);
        return 2;
    }
    try {
        return Run(steps);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The host failed: %s\n", error.what());
        return 1;
    }
}
