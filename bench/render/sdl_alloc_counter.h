#pragma once

// Routes SDL's malloc, calloc and realloc through the benchmarks' allocation counter
// (common/alloc_counter.h). Call first thing in main, before SDL allocates anything.
namespace bench {
void InstallSdlAllocationCounter();
// A benchmark program's whole main: installs the counter, then runs the benchmarks asked for.
int RunBenchmarksCountingSdl(int argc, char** argv);
}  // namespace bench
