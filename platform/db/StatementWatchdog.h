// StatementWatchdog: stops what runs on a connection once a deadline passes.
//
// A statement sees the time only when something looks at the clock, and one
// slow call per row (a function building a huge value, a server routine) can
// carry it far past its deadline between two looks. The watchdog waits on a
// thread of its own and, at the deadline, raises its flag, which the long
// calls and the statement's progress handler look at (ReadOnlyScope.h). Given
// a connection, it also interrupts the engine there (sqlite3_interrupt, the
// one call the engine allows from another thread), which stops every
// statement running on that connection at its next instruction: only for a
// connection no other thread uses (a test's backstop), for the interrupt
// also stops the other threads' statements, and it stays in force until no
// statement of the connection runs. Ending the watchdog before the deadline
// stops the wait; once it has ended it interrupts nothing.
// A watchdog whose thread cannot start (the process may start no more: the
// system says EAGAIN) throws from its constructor, std::system_error as
// std::thread does, and so never exists half-made.
//
//   {
//       db::StatementWatchdog watchdog(nullptr, std::chrono::steady_clock::now() + 30s);
//       ... step the statement; its progress handler stops it once Fired() ...
//       if (watchdog.Fired()) ... the deadline stopped it ...
//   }
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace db {

class StatementWatchdog {
public:
    // How a watchdog starts its thread: std::thread itself, unless a test has
    // put in one that fails the way the system can. Returns the one it replaces.
    using ThreadStart = std::thread (*)(std::function<void()> body);
    static ThreadStart SetThreadStart(ThreadStart start);

    // Starts watching; `db`, the connection interrupted at the deadline
    // (nullptr: none), must stay open until the watchdog has ended.
    // Throws std::system_error when the thread cannot start.
    StatementWatchdog(sqlite3* db, std::chrono::steady_clock::time_point deadline);
    // Stops the wait and joins the thread; never throws.
    ~StatementWatchdog();
    StatementWatchdog(const StatementWatchdog&) = delete;
    StatementWatchdog& operator=(const StatementWatchdog&) = delete;

    // True once the deadline has passed (and the connection given, if any,
    // was interrupted).
    bool Fired() const { return fired_.load(std::memory_order_acquire); }
    // The same, for a long engine call that looks at it as it goes.
    const std::atomic<bool>& FiredFlag() const { return fired_; }

private:
    void Watch();

    static ThreadStart threadStart_;

    sqlite3* db_;
    std::chrono::steady_clock::time_point deadline_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ended_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace db
