#pragma once

#include <cstdint>

// Heap allocations made by this program so far: C++ operator new (replaced globally in
// alloc_counter.cpp) and SDL's own mallocs (through SDL_SetMemoryFunctions, installed by
// InstallSdlAllocationCounter before SDL allocates anything). Single-threaded benchmarks read
// them before and after the timed loop.
namespace bench {
std::uint64_t AllocationCount();
std::uint64_t AllocatedBytes();
// Routes SDL's malloc, calloc and realloc through the counter. Call first thing in main.
void InstallSdlAllocationCounter();
}  // namespace bench
