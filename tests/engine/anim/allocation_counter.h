#pragma once

// Counts the test program's heap allocations while counting is on (global operator new is
// replaced in allocation_counter.cpp).
namespace anim_test {

void StartCountingAllocations();
// Stops counting and returns the allocations since the start.
long StopCountingAllocations();

}  // namespace anim_test
