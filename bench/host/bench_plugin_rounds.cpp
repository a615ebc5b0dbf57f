// The plug-in loaded, used and unloaded many times in one host process, as
// the demo does once: after a warm-up, the heap in use, the resident memory,
// the open descriptors and the mappings must stay flat. Each round loads the
// plug-in, adopts the host's session (DBSync), prints two freight bills
// through both print exports, opens the ICMS group window without waiting,
// calls LibExit and unloads the plug-in, which must then be gone.
//
//   bench_plugin_rounds [rounds]     (1000 by default)
//
// Prints the figures after the warm-up and at the end; exits 1 when a
// descriptor or a mapping is left over, or the heap grew by more than
// 64 KB, and 0 otherwise. The figures mean something only without the
// sanitizers: AddressSanitizer keeps freed memory in quarantine and maps
// shadow memory as it goes.
#include <dlfcn.h>
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/db/Connection.h"
#include "platform/dotmatrix/DotMatrixPrinter.h"
#include "platform/hostschema/DemoSeed.h"
#include "platform/hostschema/HostSchema.h"
#include "platform/hostschema/Settings.h"
#include "platform/hostschema/freight/FreightDemoSeed.h"
#include "platform/hostwin/TF_Fretes_CTRC.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"

namespace {

namespace fs = std::filesystem;

struct Figures {
    long heapBytes = 0;       // malloc's bytes in use
    long residentKb = 0;      // VmRSS
    long descriptors = 0;     // entries of /proc/self/fd
    long mappings = 0;        // lines of /proc/self/maps
};

Figures Measure() {
    Figures f;
    f.heapBytes = static_cast<long>(mallinfo2().uordblks);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) f.residentKb = std::stol(line.substr(6));
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++f.descriptors;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) ++f.mappings;
    return f;
}

void Print(const char* when, const Figures& f) {
    std::printf("  %-22s heap in use %9ld bytes, resident %7ld KB, %3ld descriptors, %4ld mappings\n", when,
                f.heapBytes, f.residentKb, f.descriptors, f.mappings);
}

// A fresh demo server in a temporary folder, removed at the end.
class Server {
public:
    Server() {
        std::string pattern = (fs::temp_directory_path() / "kelvo-rounds-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder " + pattern);
        folder_ = pattern;
        const hostschema::DemoAccounts accounts{"BENCH", "bench-password", "ROLE4BENCH0123456789ABCDEFGHIJ"};
        {
            auto setup = hostschema::OpenServer(folder_, accounts.userName);
            hostschema::SeedDemo(*setup, accounts);
            setup->Begin();
            hostschema::SeedFreightDemo(*setup);
            setup->Commit();
        }
        ::unsetenv(std::string(hostschema::kConfigFile).c_str());
        ::setenv(std::string(hostschema::kServerName).c_str(), folder_.c_str(), 1);
        ::setenv(std::string(hostschema::kUserName).c_str(), accounts.userName.c_str(), 1);
        ::setenv(std::string(hostschema::kPassword).c_str(), accounts.password.c_str(), 1);
        ::setenv(std::string(hostschema::kRolePassword).c_str(), accounts.rolePassword.c_str(), 1);
        hostschema::InstallConnectionFactory();
        host_ = hostschema::LogOn(folder_, accounts.userName, accounts.password);
    }
    ~Server() {
        host_.reset();
        db::SetConnectionFactory(nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    db::Connection& Host() { return *host_; }

private:
    std::string folder_;
    std::unique_ptr<db::Connection> host_;
};

// The host's freight-bill window over the plug-in's database, listing the
// demo's bills; each print job prints two of them into a count of pages.
std::unique_ptr<hostwin::TF_Fretes_CTRC> BillsWindow(int& pages) {
    std::unique_ptr<hostwin::TF_Fretes_CTRC> bills(ui::CreateForm<hostwin::TF_Fretes_CTRC>(nullptr));
    bills->DBLookupComboBox1->SetKeyValue(1);
    bills->cbImpressos->SetChecked(true);
    bills->AdrockDateTimeEdit1->SetDate(rtl::EncodeDate(2024, 3, 1));
    bills->AdrockDateTimeEdit2->SetDate(rtl::EncodeDate(2024, 4, 30));
    bills->AtualizaFretes();
    bills->RDprint1->SetPreviewHandler([&pages](dotmatrix::DotMatrixPrinter& printer) { pages += printer.PageCount(); });
    return bills;
}

// One host session with the plug-in, as the demo's: false when something
// failed or the plug-in stayed loaded.
bool Round(Server& server, int& pages) {
    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "Cannot load the plug-in: %s\n", ::dlerror());
        return false;
    }
    using PrintExport = void (*)(hostwin::TF_Fretes_CTRC*&);
    auto dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(::dlsym(library, "DBSync"));
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(library, "LibExit"));
    auto executa = reinterpret_cast<void (*)(void*, unsigned char)>(::dlsym(library, "executa_grupo_icms"));
    auto oskelund = reinterpret_cast<PrintExport>(::dlsym(library, "ex_Impressao_Frete_CTRC_Oskelund"));
    auto durmand = reinterpret_cast<PrintExport>(::dlsym(library, "ex_impressao_frete_ctrc_durmand"));
    bool ok = dbSync && libExit && executa && oskelund && durmand;
    if (ok) {
        dbSync(nullptr, &server.Host(), nullptr);
        {
            auto bills = BillsWindow(pages);
            hostwin::TF_Fretes_CTRC* window = bills.get();
            for (PrintExport print : {oskelund, durmand}) {
                // Printing re-reads the list, which clears the selection.
                bills->DBGrid1->ClickRow(0, ui::ssCtrl);
                bills->DBGrid1->ClickRow(3, ui::ssCtrl);
                print(window);
            }
        }
        executa(nullptr, false);
        libExit();
    } else {
        std::fprintf(stderr, "The plug-in lacks one of its exports.\n");
    }
    ::dlclose(library);
    void* still = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (still) {
        ::dlclose(still);
        std::fprintf(stderr, "The plug-in stayed loaded.\n");
        return false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
    constexpr int kWarmUp = 10;
    if (rounds <= kWarmUp) {
        std::fprintf(stderr, "usage: %s [rounds > %d]\n", argv[0], kWarmUp);
        return 2;
    }
    try {
        Server server;
        int pages = 0;

        std::printf("Plug-in load, use and unload, %d rounds after %d to warm up:\n", rounds - kWarmUp, kWarmUp);
        for (int i = 0; i < kWarmUp; ++i)
            if (!Round(server, pages)) return 1;
        const Figures before = Measure();
        Print("after the warm-up:", before);
        const auto start = std::chrono::steady_clock::now();
        for (int i = kWarmUp; i < rounds; ++i)
            if (!Round(server, pages)) {
                std::fprintf(stderr, "Round %d failed.\n", i);
                return 1;
            }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const Figures after = Measure();
        Print("at the end:", after);
        std::printf("  %.2f ms a round; %d freight-bill pages printed in all\n", seconds * 1000 / (rounds - kWarmUp),
                    pages);
        const long heapGrowth = after.heapBytes - before.heapBytes;
        const bool flat = after.descriptors == before.descriptors && after.mappings == before.mappings &&
                          heapGrowth <= 64 * 1024;
        std::printf("  heap %+ld bytes, resident %+ld KB, descriptors %+ld, mappings %+ld: %s\n", heapGrowth,
                    after.residentKb - before.residentKb, after.descriptors - before.descriptors,
                    after.mappings - before.mappings, flat ? "flat" : "NOT FLAT");
        return flat ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The rounds failed: %s\n", error.what());
        return 1;
    }
}
