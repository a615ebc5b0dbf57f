// A static object of the platform library that lives as long as the library
// is loaded: built on first use, destroyed only when the library itself is
// finalized, after every library that depends on it.
//
// The library's process-wide state (the class registry, the SOAP registries,
// the list of windows, the session's databases) is reached by the plug-in's
// unload work. A host that leaves without unloading the plug-in has that work
// run by the loader's pass over the loaded libraries at exit, and exit() has
// already run the destructors of function-local statics by then: state kept
// in one would be used after it was freed. The loader finalizes a library
// only after the libraries that depend on it, at exit and at dlclose alike,
// so state kept in a LibraryLifetime outlasts every plug-in's unload in both
// orders, and is handed back when this library is unloaded.
//
// A plug-in's own objects of static storage are reached by its running code
// just the same, and a plug-in keeps them in a LibraryLifetime too: the
// plug-in's unload hands them back (DestroyObjectsOf, from its own
// finalization, which runs before the code goes), and a process that exits
// with the plug-in loaded never does.
//
// Once a plug-in has started watching for the process's exit
// (WatchForProcessExit, as it loads), nothing is handed back at the exit:
// the process's end frees it all, and the exit may come from another thread
// while one still works with that state (a window, a query). The plug-in's
// own unload work asks ProcessIsExiting() for the same reason.
//
//   Registry& TheRegistry() {
//       static rtl::LibraryLifetime<Registry> registry;
//       return *registry;
//   }
#pragma once

#include <new>
#include <utility>

// The handle of the shared object whose code refers to it: each has its own.
extern "C" void* __dso_handle __attribute__((visibility("hidden")));

namespace rtl {

// Has destroy(object) run when the platform library is finalized, or before,
// when `library` (the __dso_handle of the shared object that holds the
// object) calls DestroyObjectsOf; the last registered first. Past a fixed
// number of objects (more than the libraries have), an object is never
// destroyed: it stays until the process ends.
void DestroyAtLibraryFinalization(void (*destroy)(void*), void* object, const void* library);
// Destroys the objects registered from `library`, the last registered
// first: what a plug-in's own finalization calls when it is unloaded.
void DestroyObjectsOf(const void* library);

// Starts watching for the process's exit (the first call; later ones do
// nothing). exit() runs the handlers registered after main began before the
// loader finalizes any library, while a library's dlclose finalizes it
// first, so a plug-in calls this as it is loaded and its unload work then
// tells the two apart.
void WatchForProcessExit();
// Whether exit() has begun since WatchForProcessExit was first called.
bool ProcessIsExiting();

template <typename T>
class LibraryLifetime {
public:
    template <typename... Args>
    explicit LibraryLifetime(Args&&... args) {
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
        DestroyAtLibraryFinalization(&Destroy, storage_, &__dso_handle);
    }
    // Trivially destructible, so exit() does not destroy the object inside.
    ~LibraryLifetime() = default;
    LibraryLifetime(const LibraryLifetime&) = delete;
    LibraryLifetime& operator=(const LibraryLifetime&) = delete;

    T& operator*() { return *get(); }
    const T& operator*() const { return *get(); }
    T* operator->() { return get(); }
    const T* operator->() const { return get(); }
    T* get() { return std::launder(reinterpret_cast<T*>(storage_)); }
    const T* get() const { return std::launder(reinterpret_cast<const T*>(storage_)); }

private:
    static void Destroy(void* object) { std::launder(static_cast<T*>(object))->~T(); }

    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace rtl
