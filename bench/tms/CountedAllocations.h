// Heap allocations made so far in this process, counted by the replacement
// of the global operator new in CountedAllocations.cpp, which every
// registration benchmark links (C code's malloc is not counted).
#pragma once

#include <cstddef>

namespace benchtms {

struct Allocated {
    std::size_t count = 0, bytes = 0;
};

Allocated AllocatedSoFar();

}  // namespace benchtms
