// The metering allocator: the C library's malloc behind a header that names
// the meter a block was charged to.
#include "platform/sql/EngineMemory.h"

#include <dlfcn.h>
#include <link.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace sql {

// One meter's count. A meter is never freed: a block's header may name it
// long after its MemoryMeter ended (and its generation moved on), so used
// meters wait in a list for the next MemoryMeter.
struct Meter {
    std::atomic<uint32_t> generation{0};  // 0 while no MemoryMeter uses it
    std::atomic<int64_t> used{0};
    std::atomic<bool> passed{false};
    uint32_t lastGeneration = 0;
    Meter* nextIdle = nullptr;
    // Read and written on the owner's thread only.
    sqlite3* db = nullptr;
    int64_t bound = 0;
    int ceiling = 0;        // the connection's length limit when the bound was first passed; 0 before
    int lengthInForce = 0;  // the length limit as the meter left it
    int64_t peak = 0;
};

namespace {

// The meter of the statement running on this thread; null outside one.
thread_local Meter* current = nullptr;

std::mutex idleMutex;
Meter* idle = nullptr;

Meter* TakeMeter() {
    {
        std::lock_guard<std::mutex> lock(idleMutex);
        if (Meter* m = idle) {
            idle = m->nextIdle;
            return m;
        }
    }
    return new Meter;
}

void GiveBack(Meter* m) {
    std::lock_guard<std::mutex> lock(idleMutex);
    m->nextIdle = idle;
    idle = m;
}

// Before every block: the meter and generation it was charged to (none:
// null), and its size. Sixteen bytes, so the block keeps malloc's alignment.
struct alignas(16) Header {
    Meter* meter;
    uint32_t generation;
    uint32_t size;
};
static_assert(sizeof(Header) == 16);

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

// The engine checks its length limit before it builds a value: once past
// the bound, the limit is what is left of one value's length beyond it, so
// that nothing the engine builds carries the statement more than one value
// past its bound before the interrupt stops it; it goes back up as memory is
// freed. (Lowered before the bound, the limit would silently cut short what
// an aggregate gathers, group_concat for one, which would then run on to its
// end.) Only ever on the owner's thread, which is the connection's.
void FollowBound(Meter& m, int64_t used) {
    const int64_t past = used - m.bound;
    if (past <= 0 && m.ceiling == 0) return;  // never past the bound yet
    if (m.ceiling == 0) m.ceiling = m.lengthInForce = sqlite3_limit(m.db, SQLITE_LIMIT_LENGTH, -1);
    const int wanted = past <= 0 ? m.ceiling : static_cast<int>(std::max<int64_t>(m.ceiling - past, 1));
    if (wanted == m.lengthInForce) return;
    m.lengthInForce = wanted;
    sqlite3_limit(m.db, SQLITE_LIMIT_LENGTH, wanted);
}

// The allocation is never refused (that would be SQLITE_NOMEM): the bound is
// noted, and whoever runs the statement stops it at its next instruction
// (the read-only scope's progress handler, on this thread). Interrupting the
// connection would stop the statements other threads run on it as well.
void NotePassed(Meter& m) { m.passed.store(true, std::memory_order_relaxed); }

void Charge(Meter& m, int64_t bytes) {
    const int64_t used = m.used.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (used > m.peak) m.peak = used;
    if (used > m.bound) NotePassed(m);
    FollowBound(m, used);
}

// A free on another thread may race with its meter's end: it then credits
// nothing, or (when the meter was taken again in between) one block to the
// next user, which only lets that one take a block more.
void Credit(Meter* m, uint32_t generation, int64_t bytes) {
    if (!m || m->generation.load(std::memory_order_acquire) != generation) return;
    const int64_t used = m->used.fetch_sub(bytes, std::memory_order_relaxed) - bytes;
    if (m == current) FollowBound(*m, used);
}

void* Stamp(Header* h, int size) {
    Meter* m = current;
    h->meter = m;
    h->generation = m ? m->generation.load(std::memory_order_relaxed) : 0;
    h->size = static_cast<uint32_t>(size);
    if (m) Charge(*m, size);
    return h + 1;
}

// Blocks this allocator made on this thread: the probe of EngineMetering
// sees whether its allocation came here.
thread_local uint64_t blocksMadeHere = 0;

void* Malloc(int size) {
    ++blocksMadeHere;
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + static_cast<size_t>(size)));
    return h ? Stamp(h, size) : nullptr;
}

void Free(void* block) {
    if (!block) return;
    Header* h = HeaderOf(block);
    Credit(h->meter, h->generation, h->size);
    std::free(h);
}

void* Realloc(void* block, int size) {
    if (!block) return Malloc(size);
    const Header old = *HeaderOf(block);
    auto* h = static_cast<Header*>(std::realloc(HeaderOf(block), sizeof(Header) + static_cast<size_t>(size)));
    if (!h) return nullptr;  // the old block stands as it was
    Credit(old.meter, old.generation, old.size);
    return Stamp(h, size);
}

int Size(void* block) { return block ? static_cast<int>(HeaderOf(block)->size) : 0; }
int Roundup(int size) { return (size + 7) & ~7; }
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

const link_map* LoadedObjectOf(const void* address) {
    Dl_info info;
    link_map* object = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP)) return nullptr;
    return object;
}

// Whether the engine's shared object comes before this library's in the
// loader's list, which is the order of loading: the host's own SQLite,
// which stays when the plug-in, and this library with it, is unloaded. One
// loaded with this library, as its dependency, comes after it and goes
// only after it. (A host that loads SQLite itself after the plug-in and
// keeps it past the plug-in's unload is not told apart.)
bool EngineLoadedFirst() {
    const link_map* ours = LoadedObjectOf(reinterpret_cast<const void*>(&LoadedObjectOf));
    const link_map* engine = LoadedObjectOf(reinterpret_cast<const void*>(&sqlite3_config));
    if (!ours || !engine || ours == engine) return false;
    for (const link_map* later = ours->l_next; later; later = later->l_next)
        if (later == engine) return false;
    return true;
}

Metering Install() {
    if (EngineLoadedFirst()) return Metering::EngineLoadedFirst;
    sqlite3_mem_methods methods{Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK ? Metering::InForce : Metering::EngineStarted;
}

Metering Installation() {
    static const Metering installation = Install();
    return installation;
}

// In force before anything of the library can start the engine.
[[maybe_unused]] const Metering installedAtLoad = Installation();

}  // namespace

bool InstallEngineAllocator() { return Installation() == Metering::InForce; }

Metering EngineMetering() {
    const Metering installation = Installation();
    if (installation != Metering::InForce) return installation;
    const uint64_t before = blocksMadeHere;
    void* probe = sqlite3_malloc(8);
    const bool metered = probe && blocksMadeHere != before;
    sqlite3_free(probe);
    return metered ? Metering::InForce : Metering::Replaced;
}

const char* MeteringReason(Metering metering) {
    switch (metering) {
        case Metering::InForce: return "";
        case Metering::EngineLoadedFirst: return "o programa carregou o seu próprio SQLite antes da biblioteca";
        case Metering::EngineStarted: return "o SQLite foi iniciado antes da biblioteca";
        case Metering::Replaced: return "o programa trocou o alocador de memória do SQLite";
    }
    return "";
}

MemoryMeter::MemoryMeter(sqlite3* db, int64_t bound) : meter_(TakeMeter()), previous_(current) {
    Meter& m = *meter_;
    m.db = db;
    m.bound = bound;
    m.ceiling = 0;
    m.lengthInForce = 0;
    m.peak = 0;
    m.used.store(0, std::memory_order_relaxed);
    m.passed.store(false, std::memory_order_relaxed);
    if (++m.lastGeneration == 0) ++m.lastGeneration;
    m.generation.store(m.lastGeneration, std::memory_order_release);
    current = meter_;
}

MemoryMeter::~MemoryMeter() {
    Meter& m = *meter_;
    current = previous_;
    m.generation.store(0, std::memory_order_release);
    if (m.ceiling != 0 && m.lengthInForce != m.ceiling) sqlite3_limit(m.db, SQLITE_LIMIT_LENGTH, m.ceiling);
    GiveBack(meter_);
}

bool MemoryMeter::Passed() const { return meter_->passed.load(std::memory_order_relaxed); }
int64_t MemoryMeter::Used() const { return meter_->used.load(std::memory_order_relaxed); }
int64_t MemoryMeter::Peak() const { return meter_->peak; }

bool MemoryCharge::Add(size_t bytes) {
    if (!meter_) {
        meter_ = current;
        if (!meter_) return true;
        generation_ = meter_->generation.load(std::memory_order_relaxed);
    }
    Meter& m = *meter_;
    if (m.generation.load(std::memory_order_relaxed) != generation_) return true;  // its meter has ended
    const int64_t left = m.bound - m.used.load(std::memory_order_relaxed);
    if (left <= 0 || bytes > static_cast<uint64_t>(left)) {
        NotePassed(m);
        return false;
    }
    bytes_ += static_cast<int64_t>(bytes);
    Charge(m, static_cast<int64_t>(bytes));
    return true;
}

MemoryCharge::~MemoryCharge() {
    if (bytes_ > 0) Credit(meter_, generation_, bytes_);
}

}  // namespace sql
