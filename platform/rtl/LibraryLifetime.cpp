// The objects destroyed when the platform library is finalized.
#include "platform/rtl/LibraryLifetime.h"

#include <atomic>
#include <cstddef>

// The C++ run time's registration of a handler that runs at exit() or when
// the library of `library` (its handle) is unloaded, whichever comes first.
extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* library);
extern "C" void* __dso_handle __attribute__((visibility("hidden")));

namespace rtl {

namespace {

struct Registered {
    void (*destroy)(void*);
    void* object;
};

// Plain, constant-initialized storage: nothing here is destroyed by exit()
// either. The count is atomic so that two statics first used at once on two
// threads take two places.
constexpr std::size_t kCapacity = 32;
constinit Registered registered[kCapacity] = {};
constinit std::atomic<std::size_t> registeredCount{0};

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
    std::size_t count = registeredCount.exchange(0);
    if (count > kCapacity) count = kCapacity;
    while (count > 0) {
        --count;
        Registered& entry = registered[count];
        if (entry.destroy) entry.destroy(entry.object);
        entry = {};
    }
}

}  // namespace

void DestroyAtLibraryFinalization(void (*destroy)(void*), void* object) {
    const std::size_t slot = registeredCount.fetch_add(1);
    if (slot < kCapacity) registered[slot] = {destroy, object};
}

void WatchForProcessExit() {
    if (!watching.exchange(true)) __cxa_atexit(&NoteProcessExit, nullptr, &__dso_handle);
}

bool ProcessIsExiting() { return exiting; }

}  // namespace rtl
