// A host that links SQLite itself, and only SQLite and the loader's library
// beside the C++ run time, which is loaded before the plug-in as in any C++
// host: it loads the plug-in (which brings the platform library, whose
// SQLite is then this program's, loaded before it, so that the platform
// never puts its allocator into it), calls LibExit, unloads it (the
// platform library stays) and goes on with its own SQLite. The SQLite test runs it as a child, once
// for each time the host uses its own database:
//
//   kelvo_sqlite_host WHEN
//
// never: only after the unload; before: a database opened before the load,
// used while the plug-in is loaded and after its unload, then closed; during:
// opened while it is loaded, used and closed after the unload. Every host
// ends by opening, using and closing a database, shutting SQLite down and
// doing it all once more. Prints nothing unless something fails.
#include <dlfcn.h>
#include <link.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, sqlite3* db) {
    std::fprintf(stderr, "%s failed: %s\n", what, db ? sqlite3_errmsg(db) : "no database");
    std::exit(1);
}

sqlite3* OpenOwn() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) Fail("sqlite3_open", db);
    if (sqlite3_exec(db, "CREATE TABLE own (v TEXT)", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("CREATE TABLE", db);
    return db;
}

// Stores a row and reads the rows back: each use adds one.
void UseOwn(sqlite3* db, int expectedRows) {
    if (sqlite3_exec(db, "INSERT INTO own VALUES (hex(randomblob(1000)))", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("INSERT", db);
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM own", -1, &count, nullptr) != SQLITE_OK) Fail("prepare", db);
    if (sqlite3_step(count) != SQLITE_ROW) Fail("step", db);
    const int rows = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    if (rows != expectedRows) {
        std::fprintf(stderr, "Read %d rows, not %d.\n", rows, expectedRows);
        std::exit(1);
    }
}

void CloseOwn(sqlite3* db) {
    if (sqlite3_close(db) != SQLITE_OK) Fail("sqlite3_close", db);
}

int HoldsPlatform(dl_phdr_info* info, size_t, void*) {
    return std::strcmp(info->dlpi_name, KELVO_PLATFORM_PATH) == 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string when = argc == 2 ? argv[1] : "";
    if (when != "never" && when != "before" && when != "during") {
        std::fprintf(stderr, "usage: %s never|before|during\n", argv[0]);
        return 2;
    }
    sqlite3* kept = nullptr;
    if (when == "before") {
        kept = OpenOwn();
        UseOwn(kept, 1);
    }
    void* library = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "Cannot load the plug-in: %s\n", ::dlerror());
        return 1;
    }
    int used = kept ? 1 : 0;
    if (when == "during") kept = OpenOwn();
    if (kept) UseOwn(kept, ++used);
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(library, "LibExit"));
    if (!libExit) {
        std::fprintf(stderr, "The plug-in lacks LibExit.\n");
        return 1;
    }
    libExit();
    ::dlclose(library);
    // The platform library stays for the rest of the process.
    if (::dl_iterate_phdr(&HoldsPlatform, nullptr) == 0) {
        std::fprintf(stderr, "The platform library was unloaded with the plug-in.\n");
        return 1;
    }
    if (kept) {
        UseOwn(kept, ++used);
        CloseOwn(kept);
    }
    for (int pass = 0; pass < 2; ++pass) {
        sqlite3* db = OpenOwn();
        UseOwn(db, 1);
        CloseOwn(db);
        if (sqlite3_shutdown() != SQLITE_OK) Fail("sqlite3_shutdown", nullptr);
    }
    return 0;
}
