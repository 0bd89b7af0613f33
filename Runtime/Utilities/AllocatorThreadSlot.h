#pragma once

#include <atomic>

// Small indices for the threads other than the main one, so that an allocator can give each of
// them counters of its own (one writer each, no atomic add). A thread takes the first free slot
// on its first call and gives it back when it exits; a thread that finds every slot taken, or
// that calls while it exits, gets -1. One slot numbering serves every allocator.
enum { kAllocatorThreadSlots = 16 };

int AllocatorThreadSlotSlow();

extern thread_local constinit int t_AllocatorThreadSlot; // -2 until the first call
// One more than the highest slot ever taken: sums need only look at the slots below.
extern constinit std::atomic<int> g_AllocatorThreadSlotsUsed;

inline int AllocatorThreadSlot()
{
    const int slot = t_AllocatorThreadSlot;
    return slot != -2 ? slot : AllocatorThreadSlotSlow();
}

inline int AllocatorThreadSlotsUsed()
{
    return g_AllocatorThreadSlotsUsed.load(std::memory_order_relaxed);
}
