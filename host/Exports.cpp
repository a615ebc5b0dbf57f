// The plug-in's exported entry points, with C linkage and the platform's
// calling convention. Only these leave the shared object; everything else is
// hidden.
#include "host/LibraryMain.h"

#define KELVO_EXPORT extern "C" __attribute__((visibility("default")))

// The host passes three pointer-sized values; the second is its database
// handle (a db::Connection*), the others mean nothing to the library.
KELVO_EXPORT void DBSync(void* first, void* handle, void* third) {
    (void)first;
    (void)third;
    host::DBSync(static_cast<db::Connection*>(handle));
}

KELVO_EXPORT void LibExit() { host::LibExit(); }
