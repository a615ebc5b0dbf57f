// The local clock. Everything that reads "now" on this side of the connection
// (the workstation's time, due dates computed from today, processing dates of
// bank files) reads it here, so that tests can pin it.
#pragma once

#include <functional>

#include "platform/rtl/DateTime.h"

namespace rtl {

TDateTime Now();
TDateTime Today();  // Now() without the time of day

// Replaces the clock; an empty function restores the system clock.
void SetClock(std::function<TDateTime()> clock);

// Pins the clock for the lifetime of the object (tests).
class ScopedClock {
public:
    explicit ScopedClock(TDateTime fixed);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace rtl
