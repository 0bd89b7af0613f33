#pragma once

// Counts the heap allocations (malloc and its relatives, which the engine's operator new uses)
// that the calling thread makes while a counter lives. Not available under AddressSanitizer,
// which owns malloc itself.
bool IsAllocationCountingAvailable();

class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();
    long Count() const;
};
