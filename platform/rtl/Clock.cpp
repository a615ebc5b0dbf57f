// The settable local clock.
#include "platform/rtl/Clock.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

#include "platform/rtl/LibraryLifetime.h"

namespace rtl {

namespace {

// Supplies "now" from the system time in the local zone, unless a replacement function has been
// installed. ScopedClock installs a fixed value and, when it ends, empties the replacement.
std::function<TDateTime()>& ClockOverride() {
    static LibraryLifetime<std::function<TDateTime()>> clock;
    return *clock;
}

TDateTime SystemNow() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    time_t secs = tv.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    // The result is the day number plus the time of day as a fraction: 18:00:00 adds 0.75.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + tv.tv_usec / 1e6) / 86400.0;
}

}  // namespace

TDateTime Now() { return ClockOverride() ? ClockOverride()() : SystemNow(); }
// floor also drops the time for negative day numbers.
TDateTime Today() { return std::floor(Now()); }
void SetClock(std::function<TDateTime()> clock) { ClockOverride() = std::move(clock); }

ScopedClock::ScopedClock(TDateTime fixed) { SetClock([fixed] { return fixed; }); }
ScopedClock::~ScopedClock() { SetClock(nullptr); }

}  // namespace rtl
