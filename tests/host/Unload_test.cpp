// The plug-in really unloads: loaded, given a connection, released and
// closed many times over, it leaves nothing of itself in the process and,
// in a build without sanitizers, no memory behind.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/db/TDatabase.h"
#include "tests/platform/hostschema/TempServer.h"

#if defined(__SANITIZE_ADDRESS__)
// KELVO_ASAN is set under AddressSanitizer, detected through GCC's macro or Clang's __has_feature.
// Under the sanitizer the resident-memory check is left out.
#define KELVO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVO_ASAN 1
#endif
#endif

namespace {

#ifndef KELVO_ASAN
// Finds the VmRSS line of /proc/self/status, in kilobytes; stol skips the spaces after the label
// and stops before " kB". Returns 0 if the line is missing.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}
#endif

// One host session: load, DBSync, LibExit, unload. False when the plug-in
// is still mapped afterwards.
bool LoadAdoptUnload(db::Connection& connection) {
    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        ADD_FAILURE() << ::dlerror();
        return false;
    }
    // The exported addresses are cast to the signatures the host calls them with.
    auto dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(::dlsym(library, "DBSync"));
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(library, "LibExit"));
    EXPECT_TRUE(dbSync && libExit);
    if (dbSync && libExit) {
        dbSync(nullptr, &connection, nullptr);
        // DBSync must register "Data_Base" in the session, and LibExit must remove it again.
        EXPECT_NE(db::Session().FindDatabase("Data_Base"), nullptr);
        libExit();
        EXPECT_EQ(db::Session().FindDatabase("Data_Base"), nullptr);
    }
    ::dlclose(library);
    // With RTLD_NOLOAD, dlopen returns a handle only if the library is still mapped, without
    // loading it. That handle adds a reference, so it is closed again.
    void* still = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (still) ::dlclose(still);
    return still == nullptr;
}

TEST(PluginUnload, LeavesNothingBehind) {
    testing_support::TempServer server;
    auto connection = server.Connect();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(LoadAdoptUnload(*connection)) << "round " << i;
#ifndef KELVO_ASAN
    // Measured only after five rounds, so growth counts just what each further round adds.
    long before = ResidentKilobytes();
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(LoadAdoptUnload(*connection)) << "round " << i;
    long growth = ResidentKilobytes() - before;
    EXPECT_LT(growth, 1024) << "kilobytes gained over 40 rounds";
#endif
}

// _ZN4host7LibInitEv is the mangled name of host::LibInit. LibExit runs before dlclose, as in a
// host session.
TEST(PluginUnload, ExportsOnlyTheEntryPoints) {
    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const char* entry : {"DBSync", "LibExit", "executa_grupo_icms", "ex_Impressao_Frete_CTRC_Oskelund",
                              "ex_impressao_frete_ctrc_durmand"})
        EXPECT_NE(::dlsym(library, entry), nullptr) << entry;
    EXPECT_EQ(::dlsym(library, "exibe_grupo_icms"), nullptr) << "only the export opens the group window";
    EXPECT_EQ(::dlsym(library, "_ZN4host7LibInitEv"), nullptr) << "host::LibInit must stay hidden";
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(library, "LibExit"));
    libExit();
    ::dlclose(library);
}

}  // namespace
