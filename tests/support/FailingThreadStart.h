// FailingThreadStart: while one lives, every time bound's watchdog fails to
// start its thread, as when the process may start no more threads.
//
//   { testsupport::FailingThreadStart failing;  ... run a bounded statement ... }
#pragma once

#include <functional>
#include <system_error>
#include <thread>

#include "platform/db/StatementWatchdog.h"

namespace testsupport {

class FailingThreadStart {
public:
    FailingThreadStart() : previous_(db::StatementWatchdog::SetThreadStart(Fail)) {}
    ~FailingThreadStart() { db::StatementWatchdog::SetThreadStart(previous_); }
    FailingThreadStart(const FailingThreadStart&) = delete;
    FailingThreadStart& operator=(const FailingThreadStart&) = delete;

private:
    static std::thread Fail(std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    db::StatementWatchdog::ThreadStart previous_;
};

}  // namespace testsupport
