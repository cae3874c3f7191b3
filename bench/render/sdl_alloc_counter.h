#pragma once

// Routes SDL's malloc, calloc and realloc through the benchmarks' allocation counter
// (common/alloc_counter.h). Call first thing in main, before SDL allocates anything.
namespace bench {
void InstallSdlAllocationCounter();
}  // namespace bench
