// ThreadCpuTime: the processor time the calling thread has used, for a test
// that holds code to a time bound.
//
// A statement's wall time stretches with whatever else the machine runs; the
// processor time its own thread spends does not: what runs past a deadline
// is work the code chose to do, and that is what a bound's test must see.
// The watchdog of a time bound waits on a thread of its own, so its wait is
// not counted.
//
//   const testsupport::ThreadCpuTime cpu;
//   ... run the bounded statement ...
//   EXPECT_LT(cpu.Seconds(), bound + slack);
#pragma once

#include <time.h>

namespace testsupport {

class ThreadCpuTime {
public:
    ThreadCpuTime() : start_(Now()) {}

    // Seconds of processor time the thread used since the object was made.
    double Seconds() const { return Now() - start_; }

    static double Now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

private:
    double start_;
};

}  // namespace testsupport
