// The watchdog's thread: one wait, at most one interrupt.
#include "platform/db/StatementWatchdog.h"

#include <sqlite3.h>

namespace db {

namespace {

std::thread StartThread(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace

StatementWatchdog::ThreadStart StatementWatchdog::threadStart_ = StartThread;

StatementWatchdog::ThreadStart StatementWatchdog::SetThreadStart(ThreadStart start) {
    const ThreadStart previous = threadStart_;
    threadStart_ = start ? start : StartThread;
    return previous;
}

StatementWatchdog::StatementWatchdog(sqlite3* db, std::chrono::steady_clock::time_point deadline)
    : db_(db), deadline_(deadline), thread_(threadStart_([this] { Watch(); })) {}

StatementWatchdog::~StatementWatchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StatementWatchdog::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_until(lock, deadline_, [this] { return ended_; })) return;
    // Still holding the lock: the owner cannot end the watchdog, and go on to
    // other statements, while the interrupt is under way. The engine is
    // interrupted before the flag goes up, so that a call which saw the flag
    // and ends leaves its statement stopped at the next instruction (without
    // a connection the progress handler, which looks at the flag at each,
    // does the same).
    if (db_) sqlite3_interrupt(db_);
    fired_.store(true, std::memory_order_release);
}

}  // namespace db
