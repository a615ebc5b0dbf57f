// The failing file layer: every call goes to the default VFS, except that
// armed writes answer SQLITE_IOERR_WRITE (and, once the disk is gone, every
// access fails).
#include "tests/platform/db/FaultyVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

namespace dbtest {

namespace {

// Writes and truncations still allowed before Refuse starts refusing; -1 means no limit. Example:
// FailWritesAfter(2) lets two pass (2, 1, 0) and refuses the third, and every one after it.
int writesLeft = -1;  // -1: never fail
// Set by the first refused write or truncation, or by the reported folder sync failure. Only
// re-arming clears it; Heal leaves it, so Failed() still answers after healing.
bool failed = false;
bool failFolderSync = false;
bool keepFailing = false;

// The disk is gone: every access fails.
bool Gone() { return keepFailing && failed; }

struct File {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// pAppData is the default VFS as it was when Install ran, not whatever is default later.
sqlite3_vfs* Real(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

// Once the disk is gone, this refuses without touching the counter. The counter stays at 0 after
// the first refusal, so each later call is refused too until re-armed or healed.
bool Refuse() {
    if (Gone()) return true;
    if (writesLeft < 0) return false;
    if (writesLeft == 0) {
        failed = true;
        return true;
    }
    --writesLeft;
    return false;
}

int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return Gone() ? SQLITE_IOERR_READ : R(f)->pMethods->xRead(R(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return Refuse() ? SQLITE_IOERR_WRITE : R(f)->pMethods->xWrite(R(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Refuse() ? SQLITE_IOERR_TRUNCATE : R(f)->pMethods->xTruncate(R(f), size);
}
// Syncs are never counted; they fail only once the disk is gone.
int Sync(sqlite3_file* f, int flags) { return Gone() ? SQLITE_IOERR_FSYNC : R(f)->pMethods->xSync(R(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
int Lock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
int Unlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
int CheckReserved(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }

// Version 1, so SQLite reads only the members up to DeviceCharacteristics; the trailing nulls just
// fill the rest of the struct.
const sqlite3_io_methods kMethods = {1,    Close,       Read,       Write,         Truncate,    Sync,
                                     FileSize, Lock,    Unlock,     CheckReserved, FileControl, SectorSize,
                                     DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// pMethods is cleared first because SQLite calls xClose only on a file whose pMethods is set. On a
// failed open the shim stays unset, so a real file the default layer left half-open is closed here
// instead.
int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    int rc = Real(vfs)->xOpen(Real(vfs), name, file->real(), flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &kMethods;
    else if (file->real()->pMethods) file->real()->pMethods->xClose(file->real());
    return rc;
}
// s asks for a folder sync. When FailFolderSync is armed, the file really is deleted and only then
// is the sync reported as failed. The flag is cleared, so this happens once, and failed is set so
// that KeepFailing then takes the disk away.
int Delete(sqlite3_vfs* v, const char* n, int s) {
    if (Gone()) return SQLITE_IOERR_DELETE;
    int rc = Real(v)->xDelete(Real(v), n, s);
    if (rc == SQLITE_OK && s && failFolderSync) {
        failFolderSync = false;
        failed = true;
        return SQLITE_IOERR_DIR_FSYNC;
    }
    return rc;
}
int Access(sqlite3_vfs* v, const char* n, int f, int* o) { return Real(v)->xAccess(Real(v), n, f, o); }
int FullPathname(sqlite3_vfs* v, const char* n, int size, char* out) {
    return Real(v)->xFullPathname(Real(v), n, size, out);
}
void* DlOpen(sqlite3_vfs* v, const char* n) { return Real(v)->xDlOpen(Real(v), n); }
void DlError(sqlite3_vfs* v, int n, char* m) { Real(v)->xDlError(Real(v), n, m); }
void (*DlSym(sqlite3_vfs* v, void* h, const char* s))(void) { return Real(v)->xDlSym(Real(v), h, s); }
void DlClose(sqlite3_vfs* v, void* h) { Real(v)->xDlClose(Real(v), h); }
int Randomness(sqlite3_vfs* v, int n, char* out) { return Real(v)->xRandomness(Real(v), n, out); }
int Sleep(sqlite3_vfs* v, int us) { return Real(v)->xSleep(Real(v), us); }
int CurrentTime(sqlite3_vfs* v, double* t) { return Real(v)->xCurrentTime(Real(v), t); }
int GetLastError(sqlite3_vfs* v, int n, char* m) { return Real(v)->xGetLastError(Real(v), n, m); }

// The default file layer's open system call while the disk is full; the
// layer calls it as open(2) is called.
int FullDiskOpen(const char* path, int flags, int mode) {
    // Any open that can write or create counts as writing.
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
    // Creating a file that already exists still reports EEXIST, as open(2) would, rather than
    // ENOSPC.
    if (writes && (flags & O_CREAT) && (flags & O_EXCL) && ::access(path, F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (writes) {
        errno = ENOSPC;
        return -1;
    }
    // Read-only opens reach the real call.
    return ::open(path, flags, mode);
}

// Looked up by name, so FillDisk and Heal change the unix layer whether or not it is the default.
sqlite3_vfs* FileLayer() { return sqlite3_vfs_find("unix"); }

}  // namespace

// The static vfs outlives this call, as registration needs. A second Install is a no-op. Passing 0
// leaves the default unchanged, so only connections that name kName use the shim.
void FaultyVfs::Install() {
    static sqlite3_vfs vfs;
    if (sqlite3_vfs_find(kName)) return;
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    vfs = sqlite3_vfs{1,       static_cast<int>(sizeof(File)) + real->szOsFile,
                      real->mxPathname, nullptr, kName, real, Open, Delete, Access, FullPathname, DlOpen,
                      DlError, DlSym,   DlClose,  Randomness, Sleep, CurrentTime, GetLastError,
                      nullptr, nullptr, nullptr,  nullptr};
    sqlite3_vfs_register(&vfs, 0);
}

// Arming clears failed so that Failed() reports only this arming.
void FaultyVfs::FailWritesAfter(int count) {
    writesLeft = count;
    failed = false;
}

void FaultyVfs::FailFolderSync() {
    failFolderSync = true;
    failed = false;
}

void FaultyVfs::KeepFailing() { keepFailing = true; }

// The change is global: every connection on the unix layer, including those through the shim, sees
// the full disk.
void FaultyVfs::FillDisk() {
    sqlite3_vfs* layer = FileLayer();
    layer->xSetSystemCall(layer, "open", reinterpret_cast<sqlite3_syscall_ptr>(FullDiskOpen));
}

// The open call is restored only if FullDiskOpen is still installed, so an override set by others
// survives. Passing nullptr restores the layer's own open.
void FaultyVfs::Heal() {
    if (sqlite3_vfs* layer = FileLayer(); layer && layer->xGetSystemCall(layer, "open") ==
                                                     reinterpret_cast<sqlite3_syscall_ptr>(FullDiskOpen))
        layer->xSetSystemCall(layer, "open", nullptr);
    writesLeft = -1;
    failFolderSync = false;
    keepFailing = false;
}

bool FaultyVfs::Failed() { return failed; }

}  // namespace dbtest
