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
// meter; past the bound it notes the bound as passed, interrupts the
// connection (SQLITE_INTERRUPT) and lowers the connection's length limit so
// that the engine, which checks that limit before it builds a value, refuses
// with SQLITE_TOOBIG anything that would carry the statement more than one
// value's length past the bound before it stops. Neither of these ends a
// reading statement's transaction.
//
// Each block carries a header that names the meter it was charged to, with
// the meter's generation, so that its free credits that meter from whatever
// thread it comes, and a block that outlives its meter (a page of the
// engine's cache) is credited to nothing.
//
// The allocator must be in force before the engine starts: the platform
// library installs it when it is loaded. Where the engine was started
// before (a program that used SQLite before it loaded the library), it
// cannot be, and InstallEngineAllocator() says so.
//
//   {
//       sql::MemoryMeter meter(raw, 256 << 20);   // this thread, from now on
//       ... step the statement ...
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
// the library makes it when it is loaded): true when it is in force, false
// for good when the engine had started before.
bool InstallEngineAllocator();

struct Meter;

// Meters the engine's allocations on the thread that makes it, and the
// charges made there, until it is destroyed (on that same thread). Meters
// nest: an inner one meters until it ends, and the outer one again after.
class MemoryMeter {
public:
    // `db`: the connection which is interrupted at the bound and whose
    // length limit is lowered past it; `bound`: bytes. The limit in force when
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
