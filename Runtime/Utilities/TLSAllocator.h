#pragma once

#include "Runtime/Utilities/BaseAllocator.h"
#include "Runtime/Utilities/StackAllocator.h"

namespace TLSAllocatorSlots
{
    // The calling thread's slot array (null until its first temporary-memory set-up).
    extern constinit thread_local BaseAllocator** t_SlotArray;
}

// Forwards every call to the calling thread's own StackAllocator, found in the thread's slot
// array of kSlotCount allocator pointers. No lock: each thread sees only its own array.
class TLSAllocator final : public BaseAllocator
{
public:
    enum { kSlotCount = 10 };

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool IsAvailableOnCurrentThread() const override;
    bool CheckIntegrity() override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetPtrSize(const void* ptr) const override;
    const void* GetAllocationHeader(const void* ptr) const override;
    void AttachToCurrentThread(BaseAllocator* allocator) override;

    // The calling thread's stack allocator, or null.
    StackAllocator* GetCurrentAllocator() const
    {
        BaseAllocator** slots = TLSAllocatorSlots::t_SlotArray;
        if (slots == nullptr || m_SlotIndex < 0)
            return nullptr;
        return static_cast<StackAllocator*>(slots[m_SlotIndex]);
    }
    // Clears the calling thread's entry and returns what it held.
    StackAllocator* DetachFromCurrentThread();

    // The calling thread's slot array; created zero-filled on first need.
    static bool EnsureSlotArray();
    static bool HasSlotArray();
    static void ReleaseSlotArray();

private:
    int m_SlotIndex;
};
