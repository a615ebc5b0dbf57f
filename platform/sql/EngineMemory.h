// EngineMemory: the engine's allocator, which meters what one bounded
// statement takes, and the charges of the system's own functions beside it.
//
// A user-built filter may take at most so many MB, and only its own: the
// host's work on other threads, and a second filter in another window, must
// never feel it. The engine has no memory bound of its own per connection (its
// heap limit is the whole process's), and a statement one of whose
// allocations fails ends with SQLITE_NOMEM, which rolls back the caller's
// whole transaction even when the statement only reads. So the bound never
// fails an allocation: the engine allocates through this allocator, which
// charges every allocation made on the thread of a running meter to that
// meter; past the bound it notes the bound as passed (Passed, which the
// statement's own progress handler looks at to stop it with
// SQLITE_INTERRUPT; the connection is not interrupted, for that would stop
// the statements other threads run on it too) and lowers the connection's
// length limit so that the engine, which checks that limit before it builds
// a value, refuses with SQLITE_TOOBIG anything that would carry the
// statement more than one value's length past the bound before it stops.
// Neither of these ends a reading statement's transaction.
//
// Each block carries a header that names the meter it was charged to, with
// the meter's generation, so that its free credits that meter from whatever
// thread it comes, and a block that outlives its meter (a page of the
// engine's cache) is credited to nothing.
//
// The allocator must be in force before the engine starts: the platform
// library installs it when it is loaded, and only into an engine that was
// loaded with it or after it, which is never unloaded before it. An engine
// the host program had loaded before (a host that links SQLite itself)
// would outlive this library when the host unloads the plug-in, and call
// into code that is gone: there the allocator is never installed. Nor can
// it be where the engine was started before, and a host may replace it
// with its own after a sqlite3_shutdown. EngineMetering() tells which holds
// now, so that a bounded statement is refused rather than run unmetered.
//
//   {
//       sql::MemoryMeter meter(raw, 256 << 20);   // this thread, from now on
//       ... step the statement ...
//       ... its progress handler stops it once meter.Passed() ...
//       if (meter.Passed()) ... "passou de 256 MB de memória" ...
//   }
//
// What the system's own functions allocate beside the engine's values (a
// copy of an argument, a search table, the text being built) is charged to
// the same meter before it is taken (MemoryCharge); a charge that would pass
// the bound is refused, and the function answers with an error that is not
// SQLITE_NOMEM.
#pragma once

#include <cstddef>
#include <cstdint>

struct sqlite3;

namespace sql {

// Puts the metering allocator in force for the engine (the first call does;
// the library makes it when it is loaded): true when it was installed, false
// for good when the engine had been loaded before this library or started.
bool InstallEngineAllocator();

// Whether the engine's allocations are metered now, and why not.
enum class Metering {
    InForce,
    EngineLoadedFirst,  // the host's own SQLite, loaded before this library
    EngineStarted,      // the engine had started before this library was loaded
    Replaced,           // the host put an allocator of its own in place of the meter
};
// Probes the engine with one allocation of a few bytes (it starts the engine
// when it has not started), so it tells a replacement made after a
// sqlite3_shutdown too.
Metering EngineMetering();
// Why the engine cannot be metered, in the user's words (empty for InForce).
const char* MeteringReason(Metering metering);

struct Meter;

// Meters the engine's allocations on the thread that makes it, and the
// charges made there, until it is destroyed (on that same thread). Meters
// nest: an inner one meters until it ends, and the outer one again after.
class MemoryMeter {
public:
    // `db`: the connection whose length limit is lowered past the bound;
    // `bound`: bytes. The limit in force when
    // the bound is first passed is the highest it is put back to, and the one
    // the connection has again when the meter ends.
    MemoryMeter(sqlite3* db, int64_t bound);
    ~MemoryMeter();
    MemoryMeter(const MemoryMeter&) = delete;
    MemoryMeter& operator=(const MemoryMeter&) = delete;

    // True once the memory charged passed the bound, or a charge was refused.
    bool Passed() const;
    // Bytes charged now, and the most charged at any time.
    int64_t Used() const;
    int64_t Peak() const;

private:
    Meter* meter_;
    Meter* previous_;
};

// Memory a function takes outside the engine, charged to the meter running
// on this thread while the object lives (with no meter there, everything
// is granted and nothing counted).
class MemoryCharge {
public:
    MemoryCharge() = default;
    ~MemoryCharge();
    MemoryCharge(const MemoryCharge&) = delete;
    MemoryCharge& operator=(const MemoryCharge&) = delete;

    // Adds `bytes` to the charge; false, with nothing added and the bound
    // noted as passed, when they would pass the meter's bound.
    bool Add(size_t bytes);

private:
    Meter* meter_ = nullptr;
    uint32_t generation_ = 0;
    int64_t bytes_ = 0;
};

}  // namespace sql
