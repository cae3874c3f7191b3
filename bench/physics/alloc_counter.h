#pragma once

#include <cstddef>

// Heap allocations made through operator new since the program started (the benchmark
// replaces the global operator new to count them).
std::size_t AllocationCount();
