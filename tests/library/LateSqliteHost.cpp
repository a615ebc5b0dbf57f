// A host that loads SQLite itself only after the plug-in, and keeps it past
// the plug-in's unload: the SQLite it finds then is the one the plug-in's
// platform library brought in, with the platform's allocator in force. It
// links nothing of ours and not SQLite either (it reaches SQLite by dlsym),
// loads the plug-in, loads SQLite, calls LibExit, unloads the plug-in and
// goes on with SQLite:
//
//   kelvo_late_sqlite_host keep|use-keep|config
//
// keep: SQLite loaded to stay (RTLD_NODELETE) and first used after the
// unload; use-keep: loaded with a handle the host keeps, a database opened
// and used while the plug-in is loaded, used again and closed after the
// unload; config: as keep, then, after the unload, the host shuts SQLite
// down and wraps the allocator it finds in one of its own that counts the
// blocks, as a host that measures SQLite's memory does. Every host ends by
// opening, using and closing a database twice, with a shutdown between.
// Prints nothing unless something fails.
#include <dlfcn.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// SQLite's functions as the host reaches them.
struct Sqlite {
    decltype(&sqlite3_open) open = nullptr;
    decltype(&sqlite3_exec) exec = nullptr;
    decltype(&sqlite3_prepare_v2) prepare = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_column_int) columnInt = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_close) close = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_shutdown) shutdown = nullptr;
    decltype(&sqlite3_initialize) initialize = nullptr;
    int (*config)(int, ...) = nullptr;
};

template <typename F>
void Find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    if (!function) Fail(std::string("SQLite lacks ") + name);
}

Sqlite LoadSqlite(int mode) {
    void* library = ::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL | mode);
    if (!library) Fail(std::string("Cannot load SQLite: ") + ::dlerror());
    Sqlite s;
    Find(library, "sqlite3_open", s.open);
    Find(library, "sqlite3_exec", s.exec);
    Find(library, "sqlite3_prepare_v2", s.prepare);
    Find(library, "sqlite3_step", s.step);
    Find(library, "sqlite3_column_int", s.columnInt);
    Find(library, "sqlite3_finalize", s.finalize);
    Find(library, "sqlite3_close", s.close);
    Find(library, "sqlite3_errmsg", s.errmsg);
    Find(library, "sqlite3_shutdown", s.shutdown);
    Find(library, "sqlite3_initialize", s.initialize);
    Find(library, "sqlite3_config", s.config);
    return s;
}

sqlite3* OpenOwn(const Sqlite& s) {
    sqlite3* db = nullptr;
    if (s.open(":memory:", &db) != SQLITE_OK) Fail("sqlite3_open failed");
    if (s.exec(db, "CREATE TABLE own (v TEXT)", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(std::string("CREATE TABLE failed: ") + s.errmsg(db));
    return db;
}

// Stores a row and reads the rows back: each use adds one.
void UseOwn(const Sqlite& s, sqlite3* db, int expectedRows) {
    if (s.exec(db, "INSERT INTO own VALUES (hex(randomblob(1000)))", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(std::string("INSERT failed: ") + s.errmsg(db));
    sqlite3_stmt* count = nullptr;
    if (s.prepare(db, "SELECT COUNT(*) FROM own", -1, &count, nullptr) != SQLITE_OK)
        Fail(std::string("prepare failed: ") + s.errmsg(db));
    if (s.step(count) != SQLITE_ROW) Fail(std::string("step failed: ") + s.errmsg(db));
    const int rows = s.columnInt(count, 0);
    s.finalize(count);
    if (rows != expectedRows) Fail("Read " + std::to_string(rows) + " rows, not " + std::to_string(expectedRows));
}

void CloseOwn(const Sqlite& s, sqlite3* db) {
    if (s.close(db) != SQLITE_OK) Fail(std::string("sqlite3_close failed: ") + s.errmsg(db));
}

// The host's allocator around the one SQLite had, counting the blocks taken.
sqlite3_mem_methods wrapped;
long long blocksTaken = 0;
void* CountedMalloc(int size) {
    void* block = wrapped.xMalloc(size);
    if (block) ++blocksTaken;
    return block;
}
void CountedFree(void* block) { wrapped.xFree(block); }
void* CountedRealloc(void* block, int size) { return wrapped.xRealloc(block, size); }
int CountedSize(void* block) { return wrapped.xSize(block); }
int CountedRoundup(int size) { return wrapped.xRoundup(size); }
int CountedInit(void* data) { return wrapped.xInit(data); }
void CountedShutdown(void* data) { wrapped.xShutdown(data); }

void WrapTheAllocator(const Sqlite& s) {
    if (s.shutdown() != SQLITE_OK) Fail("sqlite3_shutdown failed");
    if (s.config(SQLITE_CONFIG_GETMALLOC, &wrapped) != SQLITE_OK) Fail("SQLITE_CONFIG_GETMALLOC failed");
    sqlite3_mem_methods counting{&CountedMalloc, &CountedFree,    &CountedRealloc,  &CountedSize,
                                 &CountedRoundup, &CountedInit, &CountedShutdown, wrapped.pAppData};
    if (s.config(SQLITE_CONFIG_MALLOC, &counting) != SQLITE_OK) Fail("SQLITE_CONFIG_MALLOC failed");
    if (s.initialize() != SQLITE_OK) Fail("sqlite3_initialize failed");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string how = argc == 2 ? argv[1] : "";
    if (how != "keep" && how != "use-keep" && how != "config") {
        std::fprintf(stderr, "usage: %s keep|use-keep|config\n", argv[0]);
        return 2;
    }
    void* plugin = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!plugin) Fail(std::string("Cannot load the plug-in: ") + ::dlerror());
    const Sqlite s = LoadSqlite(how == "use-keep" ? 0 : RTLD_NODELETE);
    sqlite3* kept = nullptr;
    if (how == "use-keep") {
        kept = OpenOwn(s);
        UseOwn(s, kept, 1);
    }
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(plugin, "LibExit"));
    if (!libExit) Fail("The plug-in lacks LibExit.");
    libExit();
    ::dlclose(plugin);
    if (void* still = ::dlopen(KELVO_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD)) {
        ::dlclose(still);
        Fail("The plug-in stayed loaded.");
    }
    if (kept) {
        UseOwn(s, kept, 2);
        CloseOwn(s, kept);
    }
    if (how == "config") WrapTheAllocator(s);
    for (int pass = 0; pass < 2; ++pass) {
        sqlite3* db = OpenOwn(s);
        UseOwn(s, db, 1);
        CloseOwn(s, db);
        if (s.shutdown() != SQLITE_OK) Fail("sqlite3_shutdown failed");
    }
    if (how == "config" && blocksTaken == 0) Fail("The host's allocator was never used.");
    return 0;
}
