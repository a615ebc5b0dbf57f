// A host that leaves with the plug-in still loaded, as many hosts do: it
// loads the plug-in, drives as much of it as its arguments ask and returns
// from main without dlclose, so that the plug-in's unload work runs from the
// process's exit. The exit tests run it as a child and read its exit status
// and standard error.
//
//   kelvo_exit_host [dbsync] [window] [text] [libexit]
//
// dbsync: DBSync with a fresh test server's connection, whose session table
// holds connection parameters and a language (Spanish) as a host leaves them;
// window: the ICMS group window opened without waiting (needs dbsync), left
// open; text: a report text laid out, so that Pango's fonts and the kept
// layouts are there for the exit and the unload to let go; libexit: LibExit
// before main returns. Prints nothing unless something fails.
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/hostschema/DemoSeed.h"
#include "platform/reports/TextLayout.h"
#include "tests/platform/hostschema/TempServer.h"

namespace {

struct Steps {
    bool dbSync = false;
    bool window = false;
    bool text = false;
    bool libExit = false;
};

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
        else
            return false;
    }
    return !steps.window || steps.dbSync;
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
        auto executa = Export<void (*)(void*, bool)>(library, "executa_grupo_icms");
        if (!executa) return 1;
        executa(nullptr, false);
    }
    if (steps.text) {
        const reports::TReportFont font{"Arial", 8, 0x000000, true};
        if (!(reports::TextWidth(reports::MeasuringContext(), "Total do grupo", font) > 0)) {
            std::fprintf(stderr, "The text measured no width.\n");
            return 1;
        }
    }
    if (steps.libExit) {
        auto libExit = Export<void (*)()>(library, "LibExit");
        if (!libExit) return 1;
        libExit();
    }
    // No dlclose: the plug-in stays loaded into the process's exit.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Steps steps;
    if (!ParseSteps(argc, argv, steps)) {
        std::fprintf(stderr, "usage: %s [dbsync] [window] [text] [libexit] (window needs dbsync)\n", argv[0]);
        return 2;
    }
    try {
        return Run(steps);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The host failed: %s\n", error.what());
        return 1;
    }
}
