// The objects destroyed when the platform library is finalized.
#include "platform/rtl/LibraryLifetime.h"

#include <atomic>
#include <cstddef>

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

// Runs from the loader's finalization of this library, which comes after
// that of every library linked against it (the plug-in among them).
__attribute__((destructor)) void DestroyLibraryStatics() {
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

}  // namespace rtl
