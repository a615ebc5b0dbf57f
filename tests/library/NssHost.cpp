// A host that never calls SQLite itself but starts NSS after loading the
// plug-in: NSS keeps its key database in SQLite (inside libsoftokn3, which it
// loads when it starts), so it uses the SQLite the plug-in's platform library
// brought in, with the platform's allocator in force, and keeps it past the
// plug-in's unload. It loads the plug-in, starts NSS on a fresh database in
// the folder it is given, calls LibExit, unloads the plug-in, then sets the
// key database's password (written through SQLite) and shuts NSS down:
//
//   kelvo_nss_host FOLDER
//
// Prints nothing unless something fails.
#include <dlfcn.h>
#include <nss.h>
#include <pk11pub.h>

#include <cstdio>
#include <string>

namespace {

int Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    void* plugin = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!plugin) return Fail(std::string("Cannot load the plug-in: ") + ::dlerror());
    const std::string database = std::string("sql:") + argv[1];
    if (NSS_InitReadWrite(database.c_str()) != SECSuccess) return Fail("NSS did not start on " + database);
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(plugin, "LibExit"));
    if (!libExit) return Fail("The plug-in lacks LibExit.");
    libExit();
    ::dlclose(plugin);
    if (void* still = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD)) {
        ::dlclose(still);
        return Fail("The plug-in stayed loaded.");
    }
    PK11SlotInfo* slot = PK11_GetInternalKeySlot();
    if (!slot) return Fail("NSS has no key slot");
    const bool fresh = PK11_NeedUserInit(slot);
    const SECStatus set = fresh ? PK11_InitPin(slot, "", "kelvo-test") : SECSuccess;
    PK11_FreeSlot(slot);
    if (!fresh) return Fail("The key database was not fresh");
    if (set != SECSuccess) return Fail("PK11_InitPin failed");
    if (NSS_Shutdown() != SECSuccess) return Fail("NSS_Shutdown failed");
    return 0;
}
