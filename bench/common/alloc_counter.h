#pragma once

#include <cstddef>
#include <cstdint>

// Heap allocations made by this program so far. Linking `bench_alloc_counter` replaces every form
// of the global operator new and delete (counted, over malloc/free); other allocators a benchmark
// wants counted report through CountAllocation. Single-threaded benchmarks read the counts
// before and after the timed loop.
namespace bench {
std::uint64_t AllocationCount();
std::uint64_t AllocatedBytes();
// Counts one allocation of `size` bytes made outside operator new (SDL's malloc, say).
void CountAllocation(std::size_t size);
}  // namespace bench
