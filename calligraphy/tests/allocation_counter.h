// Counts the test program's heap allocations (operator new replaced program-wide) while a watch
// is open, so that a test can show a path allocates nothing.
#ifndef CALLIGRAPHY_TESTS_ALLOCATION_COUNTER_H
#define CALLIGRAPHY_TESTS_ALLOCATION_COUNTER_H

void StartCountingAllocations();
// Stops counting and returns the allocations since the start.
int StopCountingAllocations();

#endif  // CALLIGRAPHY_TESTS_ALLOCATION_COUNTER_H
