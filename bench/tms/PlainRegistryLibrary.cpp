// The plain counterpart of a unit's first registration: a shared library
// that, as it is loaded, registers 1,000 entries (a type name, its XML name,
// its namespace and a kind, as a registry of wire types holds them) into a
// hash table of its own, the way a plug-in written without any registration
// layer would. The registration benchmarks time the first dlopen of it in a
// fresh process beside the first registration of our units.
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace {

struct Entry {
    const char* name;
    const char* xmlName;
    const char* ns;
    int kind;
};

// Entries "Type0" to "Type999", each name a literal of its own.
#define PLAIN_ENTRY(n) {"Type" #n, "Type" #n "Xml", "urn:plain-registry:ns" #n, n % 4},
#define PLAIN_ENTRIES_10(p)                                                                                \
    PLAIN_ENTRY(p##0) PLAIN_ENTRY(p##1) PLAIN_ENTRY(p##2) PLAIN_ENTRY(p##3) PLAIN_ENTRY(p##4) PLAIN_ENTRY(p##5) \
        PLAIN_ENTRY(p##6) PLAIN_ENTRY(p##7) PLAIN_ENTRY(p##8) PLAIN_ENTRY(p##9)
#define PLAIN_ENTRIES_100(p)                                                                              \
    PLAIN_ENTRIES_10(p##0) PLAIN_ENTRIES_10(p##1) PLAIN_ENTRIES_10(p##2) PLAIN_ENTRIES_10(p##3)           \
        PLAIN_ENTRIES_10(p##4) PLAIN_ENTRIES_10(p##5) PLAIN_ENTRIES_10(p##6) PLAIN_ENTRIES_10(p##7)       \
            PLAIN_ENTRIES_10(p##8) PLAIN_ENTRIES_10(p##9)

const Entry kEntries[] = {
    PLAIN_ENTRY(0) PLAIN_ENTRY(1) PLAIN_ENTRY(2) PLAIN_ENTRY(3) PLAIN_ENTRY(4)
    PLAIN_ENTRY(5) PLAIN_ENTRY(6) PLAIN_ENTRY(7) PLAIN_ENTRY(8) PLAIN_ENTRY(9)
    PLAIN_ENTRIES_10(1) PLAIN_ENTRIES_10(2) PLAIN_ENTRIES_10(3) PLAIN_ENTRIES_10(4) PLAIN_ENTRIES_10(5)
    PLAIN_ENTRIES_10(6) PLAIN_ENTRIES_10(7) PLAIN_ENTRIES_10(8) PLAIN_ENTRIES_10(9)
    PLAIN_ENTRIES_100(1) PLAIN_ENTRIES_100(2) PLAIN_ENTRIES_100(3) PLAIN_ENTRIES_100(4) PLAIN_ENTRIES_100(5)
    PLAIN_ENTRIES_100(6) PLAIN_ENTRIES_100(7) PLAIN_ENTRIES_100(8) PLAIN_ENTRIES_100(9)
};
static_assert(sizeof kEntries / sizeof kEntries[0] == 1000);

std::unordered_map<std::string_view, const Entry*>& Registry() {
    static std::unordered_map<std::string_view, const Entry*> registry;
    return registry;
}

// Runs as the library is loaded.
const bool registered = [] {
    for (const Entry& entry : kEntries) Registry().emplace(entry.name, &entry);
    return true;
}();

}  // namespace

// How many entries the library registered (the benchmark checks 1,000).
extern "C" std::size_t PlainRegistryEntries() { return registered ? Registry().size() : 0; }
