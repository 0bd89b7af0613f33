/*
 * Declares a heap that picks a pool ring by comparing the rounded request with the split
 * threshold, and records blocks taken straight from the system in a separate list. Freeing and
 * resizing depend on the header before each user pointer, while pool membership is decided by
 * address range.
 */
#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/BaseAllocator.h"

// A heap of TLSF pools plus a list of large blocks. Blocks carry an AllocationHeader. Pools are
// made on demand and returned to the system as soon as they are empty. With locking on, every
// operation holds the mutex.
template<class LLAlloc>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    DynamicHeapAllocator(size_t poolSize, size_t splitThreshold, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool CheckIntegrity() override;
    void GetFreeBlockHistogram(int* bins, int binCount) override;
    void GetUsedBlockHistogram(int* bins, int binCount) override;
    size_t GetPtrSize(const void* ptr) const override;
    const void* GetAllocationHeader(const void* ptr) const override { return ptr; }
    // The mutex is taken here even when locking is off, and UnlockAfterFork must follow in both
    // processes: the child resets it, the parent releases it.
    void LockForFork() override { m_Mutex.Lock(); }
    void UnlockAfterFork(bool inChild) override { if (inChild) m_Mutex.ResetInForkedChild(); else m_Mutex.Unlock(); }

    int GetPoolCount() const;
    int GetLargeAllocationCount() const;

private:
    struct PoolElement
    {
        PoolElement* prev;
        PoolElement* next;
        void* tlsf;
        char* memory;
        size_t size;
        // Reaching zero on a free is what releases the pool.
        int allocationCount;
        size_t allocatedBytes;
        // The end address is excluded, so adjoining pools never both claim it.
        bool Contains(const void* p) const { return p >= memory && p < memory + size; }
    };
    struct PoolList
    {
        PoolElement* head = nullptr; // circular, most recently successful first
    };
    struct LargeAllocation
    {
        LargeAllocation* next;
        // The start of the system block, needed to free it; user lies behind the header.
        void* memory;
        void* user;
        size_t size;
    };

    // With locking off this does nothing, and callers must keep threads apart themselves.
    void Lock() const { if (m_UseLocking) m_Mutex.Lock(); }
    void Unlock() const { if (m_UseLocking) m_Mutex.Unlock(); }
    void* AllocateLocked(size_t size, size_t alignment);
    void DeallocateLocked(void* ptr);
    void* TryPools(PoolList& list, size_t total, size_t size, PoolElement** from);
    PoolElement* CreatePool(PoolList& list, size_t size);
    PoolElement* FindPool(const void* block) const;
    void Unlink(PoolList& list, PoolElement* pool);
    void PushFront(PoolList& list, PoolElement* pool);
    PoolList& ListOf(PoolElement* pool);

    size_t m_SplitThreshold;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    // Mutable so that the const counting methods can lock it.
    mutable Mutex m_Mutex;
    bool m_UseLocking;
    // The first size tried for a new pool; a quarter of it is the limit for creating one.
    size_t m_PoolSize;
    LargeAllocation* m_LargeAllocations;
};
