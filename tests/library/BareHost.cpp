// A host that links nothing of ours, only the loader's library and the C++
// run time, as a host program written against the exports alone would:
// loading the plug-in brings the platform library and its dependencies in,
// and unloading it takes the plug-in out again while the platform library
// stays for the rest of the process, so whatever the plug-in's code leaves
// on the heap at unload is lost for good each time. It loads the plug-in,
// calls LibExit and unloads it, first a few times to settle, then ROUNDS
// times, and prints how many bytes the heap holds more after those rounds
// than before them:
//
//   kelvo_bare_host ROUNDS      prints "grew N"
//
// The bytes are counted exactly: this program stands in for the C library's
// allocation functions and counts what they hold. The platform's own
// dependencies stay with it (pixman, whose load-time initializer keeps a few
// kilobytes at every load of its own, is loaded once).
//
// Under AddressSanitizer, which owns the allocation functions, the C
// library's list of exit handlers takes a block every few rounds for any
// instrumented library with static destructors that is loaded and unloaded,
// so a count would measure that: the program prints "grew unmeasured"
// there, and the sanitizer's leak check at exit reports whatever the
// unloaded libraries left behind, out of every reach once they are gone.
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/Sanitized.h"

#ifndef KELVO_ASAN
// The C library's allocation functions, counting the usable bytes of every
// block they hand out and take back. Every library of the process, the C++
// run time's operator new among them, reaches these.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {
long long heapBytes = 0;
void* Counted(void* block) {
    if (block) heapBytes += static_cast<long long>(malloc_usable_size(block));
    return block;
}
long long HeapBytesInUse() { return heapBytes; }
}  // namespace

extern "C" {
void* malloc(size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return Counted(__libc_calloc(count, size)); }
void free(void* block) {
    if (block) heapBytes -= static_cast<long long>(malloc_usable_size(block));
    __libc_free(block);
}
void* realloc(void* block, size_t size) {
    const long long held = block ? static_cast<long long>(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved || size == 0) {
        heapBytes -= held;
        Counted(moved);
    }
    return moved;
}
void* memalign(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** block, size_t alignment, size_t size) {
    *block = Counted(__libc_memalign(alignment, size));
    return *block ? 0 : ENOMEM;
}
void* valloc(size_t size) { return Counted(__libc_memalign(4096, size)); }
}
#endif

namespace {

constexpr int kSettlingRounds = 5;

int HoldsPlatform(dl_phdr_info* info, size_t, void*) {
    return std::strcmp(info->dlpi_name, KELVO_PLATFORM_PATH) == 0 ? 1 : 0;
}

// One round: load, LibExit, unload; false (and why, on standard error)
// when the plug-in cannot be loaded or stays, or the platform library goes.
bool Round(const std::string& plugin) {
    void* library = ::dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "Cannot load the plug-in: %s\n", ::dlerror());
        return false;
    }
    auto libExit = reinterpret_cast<void (*)()>(::dlsym(library, "LibExit"));
    if (!libExit) {
        std::fprintf(stderr, "The plug-in lacks LibExit.\n");
        return false;
    }
    libExit();
    ::dlclose(library);
    if (void* still = ::dlopen(plugin.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        ::dlclose(still);
        std::fprintf(stderr, "The plug-in stayed loaded.\n");
        return false;
    }
    if (::dl_iterate_phdr(&HoldsPlatform, nullptr) == 0) {
        std::fprintf(stderr, "The platform library was unloaded with the plug-in.\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc == 2 ? std::atoi(argv[1]) : 0;
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: %s ROUNDS\n", argv[0]);
        return 2;
    }
    const std::string plugin = KELVO_PLUGIN_PATH;
    for (int i = 0; i < kSettlingRounds; ++i)
        if (!Round(plugin)) return 1;
#ifdef KELVO_ASAN
    for (int i = 0; i < rounds; ++i)
        if (!Round(plugin)) return 1;
    std::printf("grew unmeasured\n");
#else
    const long long before = HeapBytesInUse();
    for (int i = 0; i < rounds; ++i)
        if (!Round(plugin)) return 1;
    std::printf("grew %lld\n", HeapBytesInUse() - before);
#endif
    return 0;
}
