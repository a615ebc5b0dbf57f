// StatementWatchdog: stops what runs on a connection once a deadline passes.
//
// The engine's progress callback only runs between its instructions, every so
// many of them, so one slow call per row (a function building a huge value,
// a server routine) can carry a statement far past its deadline. The watchdog
// waits on a thread of its own and, at the deadline, interrupts the engine
// (sqlite3_interrupt, the one call the engine allows from another thread),
// which stops the statement at its next instruction. Ending the watchdog
// before the deadline stops the wait; once it has ended it interrupts nothing.
//
//   {
//       db::StatementWatchdog watchdog(raw, std::chrono::steady_clock::now() + 30s);
//       ... step the statement; SQLITE_INTERRUPT once 30 s are over ...
//       if (watchdog.Fired()) ... the deadline stopped it ...
//   }
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace db {

class StatementWatchdog {
public:
    // Starts watching; `db` must stay open until the watchdog has ended.
    StatementWatchdog(sqlite3* db, std::chrono::steady_clock::time_point deadline);
    // Stops the wait and joins the thread; never throws.
    ~StatementWatchdog();
    StatementWatchdog(const StatementWatchdog&) = delete;
    StatementWatchdog& operator=(const StatementWatchdog&) = delete;

    // True once the deadline has passed and the engine was interrupted.
    bool Fired() const { return fired_.load(std::memory_order_acquire); }
    // The same, for a long engine call that looks at it as it goes.
    const std::atomic<bool>& FiredFlag() const { return fired_; }

private:
    void Watch();

    sqlite3* db_;
    std::chrono::steady_clock::time_point deadline_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ended_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace db
