// PeakResident: the most resident memory the test process held since the
// object was made, for a test that holds a bound on the whole process.
//
// Making one resets the kernel's peak (writing 5 to /proc/self/clear_refs);
// Bytes() reads it back (VmHWM in /proc/self/status). Under AddressSanitizer
// the figure is mostly the sanitizer's own (kSanitized says so).
//
//   const testsupport::PeakResident peak;
//   ... run what must stay small ...
//   if (!testsupport::kSanitized) EXPECT_LT(peak.Bytes(), int64_t{512} << 20);
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "tests/support/Sanitized.h"

namespace testsupport {

class PeakResident {
public:
    PeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

    // The peak in bytes since the object was made; 0 when it cannot be read.
    int64_t Bytes() const {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6)) * 1024;
        return 0;
    }
};

}  // namespace testsupport
