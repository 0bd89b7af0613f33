#include "Runtime/Utilities/AllocatorThreadSlot.h"

thread_local constinit int t_AllocatorThreadSlot = -2;
constinit std::atomic<int> g_AllocatorThreadSlotsUsed{ 0 };

namespace
{
constinit std::atomic<bool> s_SlotTaken[kAllocatorThreadSlots] = {};

// Gives the slot back at the thread's exit. Counts made later on the thread go to the shared
// counters.
struct SlotRelease
{
    bool held = false;
    ~SlotRelease()
    {
        const int slot = t_AllocatorThreadSlot;
        t_AllocatorThreadSlot = -1;
        // The next owner reads the slot's counters after this thread's last plain stores.
        if (held && slot >= 0)
            s_SlotTaken[slot].store(false, std::memory_order_release);
    }
};
thread_local SlotRelease t_SlotRelease;
} // namespace

int AllocatorThreadSlotSlow()
{
    for (int i = 0; i < kAllocatorThreadSlots; ++i)
    {
        bool expected = false;
        if (s_SlotTaken[i].load(std::memory_order_relaxed) || !s_SlotTaken[i].compare_exchange_strong(expected, true, std::memory_order_acquire))
            continue;
        int used = g_AllocatorThreadSlotsUsed.load(std::memory_order_relaxed);
        while (used <= i && !g_AllocatorThreadSlotsUsed.compare_exchange_weak(used, i + 1, std::memory_order_relaxed))
        {
        }
        // Set before the release object is made: whatever that allocates counts in the slot.
        t_AllocatorThreadSlot = i;
        t_SlotRelease.held = true;
        return i;
    }
    t_AllocatorThreadSlot = -1;
    return -1;
}
