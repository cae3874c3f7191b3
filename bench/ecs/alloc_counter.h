#pragma once

#include <cstdint>

// Heap allocations made by this program so far (global operator new replaced in
// alloc_counter.cpp). Single-threaded benchmarks read it before and after the timed loop.
namespace bench {
std::uint64_t AllocationCount();
}  // namespace bench
