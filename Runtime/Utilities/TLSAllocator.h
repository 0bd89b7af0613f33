#pragma once

#include "Runtime/Utilities/BaseAllocator.h"

class StackAllocator;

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
    StackAllocator* GetCurrentAllocator() const;
    // Clears the calling thread's entry and returns what it held.
    StackAllocator* DetachFromCurrentThread();

    // The calling thread's slot array; created zero-filled on first need.
    static bool EnsureSlotArray();
    static bool HasSlotArray();
    static void ReleaseSlotArray();

private:
    int m_SlotIndex;
};
