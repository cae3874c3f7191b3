#pragma once

// Counts the test program's heap allocations while counting is on. Linking
// tests/common/allocation_counter.cpp (the `test_allocation_counter` library) replaces every form
// of the global operator new and delete (plain, array, nothrow, aligned, sized), all over
// malloc/free, so that sanitizers see matching pairs whatever form a library uses.
namespace test_support {

void StartCountingAllocations();
// Stops counting and returns the allocations since the start.
long StopCountingAllocations();

}  // namespace test_support
