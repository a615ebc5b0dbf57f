// The objects destroyed when the platform library is finalized.
#include "platform/rtl/LibraryLifetime.h"

#include <atomic>
#include <cstddef>

// The C++ run time's registration of a handler that runs at exit() or when
// the library of `library` (its handle) is unloaded, whichever comes first.
extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* library);

namespace rtl {

namespace {

struct Registered {
    void (*destroy)(void*);
    void* object;
    const void* library;
};

// Plain, constant-initialized storage: nothing here is destroyed by exit()
// either. A lock (a flag, which needs no destruction) guards it, as two
// statics may be first used at once on two threads.
constexpr std::size_t kCapacity = 128;
constinit Registered registered[kCapacity] = {};
constinit std::size_t registeredCount = 0;
constinit std::atomic_flag busy = ATOMIC_FLAG_INIT;

class Locked {
public:
    Locked() {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Locked() { busy.clear(std::memory_order_release); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// Takes out the last entry registered from `library` (any, when null); an
// empty entry when there is none.
Registered TakeLast(const void* library) {
    Locked locked;
    for (std::size_t i = registeredCount; i > 0; --i) {
        if (library && registered[i - 1].library != library) continue;
        const Registered entry = registered[i - 1];
        for (std::size_t j = i; j < registeredCount; ++j) registered[j - 1] = registered[j];
        registered[--registeredCount] = {};
        return entry;
    }
    return {};
}

// Each destroyed outside the lock: a destructor may use another such object.
void DestroyEvery(const void* library) {
    for (Registered entry = TakeLast(library); entry.destroy; entry = TakeLast(library)) entry.destroy(entry.object);
}

constinit std::atomic<bool> watching{false};
constinit std::atomic<bool> exiting{false};

// Registered with this library's handle: exit() runs it before the loader
// finalizes anything; this library's dlclose runs it only after its own
// finalization below, when nothing asks any more.
void NoteProcessExit(void*) { exiting = true; }

// Runs from the loader's finalization of this library, which comes after
// that of every library linked against it (the plug-in among them).
__attribute__((destructor)) void DestroyLibraryStatics() {
    if (exiting) return;
    DestroyEvery(nullptr);
}

}  // namespace

void DestroyAtLibraryFinalization(void (*destroy)(void*), void* object, const void* library) {
    Locked locked;
    if (registeredCount < kCapacity) registered[registeredCount++] = {destroy, object, library};
}

void DestroyObjectsOf(const void* library) {
    if (library) DestroyEvery(library);
}

void WatchForProcessExit() {
    if (!watching.exchange(true)) __cxa_atexit(&NoteProcessExit, nullptr, &__dso_handle);
}

bool ProcessIsExiting() { return exiting; }

}  // namespace rtl
