/*
 * Gives SDL heap functions that count each request before passing it to the C library, and
 * provides a benchmark main that installs them first.
 */
#include "sdl_alloc_counter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "common/alloc_counter.h"

namespace {

void* SDLCALL SdlMalloc(size_t size) {
  bench::CountAllocation(size);
  return std::malloc(size);
}
void* SDLCALL SdlCalloc(size_t n, size_t size) {
  bench::CountAllocation(n * size);
  return std::calloc(n, size);
}
void* SDLCALL SdlRealloc(void* p, size_t size) {
  // Counts the full new size, not the growth: going from 100 to 150 bytes adds 150.
  bench::CountAllocation(size);
  return std::realloc(p, size);
}
void SDLCALL SdlFree(void* p) {
  std::free(p);
}

}  // namespace

void bench::InstallSdlAllocationCounter() {
  SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);
}

int bench::RunBenchmarksCountingSdl(int argc, char** argv) {
  InstallSdlAllocationCounter();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
