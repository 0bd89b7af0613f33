#pragma once

#include <atomic>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/AllocationHeader.h"
#include "Runtime/Utilities/AllocationPageTable.h"
#include "Runtime/Utilities/AllocatorThreadSlot.h"
#include "Runtime/Utilities/BaseAllocator.h"

// One system block per allocation, each carrying an AllocationHeader; a page table answers
// Contains in constant time. Thread-safe without a lock on the main thread: the page table is
// lock-free, and the main thread, which makes nearly all of the engine's allocations, keeps its
// own counters. Other threads count in a slot of their own (AllocatorThreadSlot.h) the same way;
// one without a slot shares counters moved by atomic adds. The totals are the sums of all.
// LLAlloc is the system-heap policy (LowLevelAllocator).
template<class LLAlloc>
class KestoDefaultAllocator : public BaseAllocator
{
public:
    explicit KestoDefaultAllocator(const char* name);
    ~KestoDefaultAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    size_t GetPtrSize(const void* ptr) const override;
    const void* GetAllocationHeader(const void* ptr) const override { return ptr; }

    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;
    int GetNumberOfAllocations() const override;

    // Allocate and TryDeallocate, inline for the memory manager, which calls them directly for
    // the labels this allocator serves.
    __attribute__((always_inline)) void* AllocateBlock(size_t size, size_t alignment)
    {
        // The usual alignment gets its own copy, with the header's numbers worked out.
        if (__builtin_expect(alignment <= 16, 1))
            return AllocateAligned(size, 16);
        return AllocateLargerAlignment(size, alignment);
    }
    __attribute__((always_inline)) bool TryDeallocateBlock(void* ptr)
    {
        // One lookup answers and clears.
        if (!m_PageTable.TestAndErase(ptr))
            return false;
        ReleaseBlock(ptr);
        return true;
    }

    void LockForFork() override { m_Mutex.Lock(); }
    void UnlockAfterFork(bool inChild) override { if (inChild) m_Mutex.ResetInForkedChild(); else m_Mutex.Unlock(); }

private:
    void* AllocateLargerAlignment(size_t size, size_t alignment);
    __attribute__((always_inline)) void* AllocateAligned(size_t size, size_t alignment)
    {
        size_t total = AllocationHeader::GetRequiredSize(size, alignment);
        if (total == 0)
            return nullptr;
        void* block = LLAlloc::Malloc(total);
        if (block == nullptr)
            return nullptr;
        void* user = AllocationHeader::Set(block, size, alignment, m_AllocatorIdentifier);
        if (!RegisterBlock(user, size, alignment))
        {
            LLAlloc::Free(block);
            return nullptr;
        }
        return user;
    }

    // Counters of one writer at a time. Every block is charged size + overhead reserved bytes,
    // so reserved bytes are allocated + overhead. The overhead of the usual alignment is counted
    // by the blocks; only larger alignments add what they cost beyond it. A block freed by
    // another thread than the one that allocated it makes one side's values wrap below zero;
    // the sums stay right.
    struct alignas(64) Counters
    {
        std::atomic<size_t> allocated{ 0 };
        std::atomic<size_t> extraOverhead{ 0 };
        std::atomic<int> count{ 0 };

        __attribute__((always_inline)) void Add(size_t size, size_t extra, int blocks)
        {
            allocated.store(allocated.load(std::memory_order_relaxed) + size, std::memory_order_relaxed);
            if (extra != 0)
                extraOverhead.store(extraOverhead.load(std::memory_order_relaxed) + extra, std::memory_order_relaxed);
            count.store(count.load(std::memory_order_relaxed) + blocks, std::memory_order_relaxed);
        }
    };
    static const size_t kUsualOverhead = 16 + 11;

    __attribute__((always_inline)) bool RegisterBlock(void* user, size_t size, size_t alignment)
    {
        if (!m_PageTable.Insert(user))
            return false;
        Count(size, AllocationHeader::GetOverhead(alignment), true);
        return true;
    }
    void UnregisterBlock(void* user, size_t size, size_t alignment);
    // The page-table record is already clear.
    __attribute__((always_inline)) void ReleaseBlock(void* ptr)
    {
        // The header word and the tag are read once.
        uint32_t word = AllocationHeader::HeaderWord(ptr);
        size_t alignment = AllocationHeader::GetAlignment(ptr);
        unsigned char* user = static_cast<unsigned char*>(ptr);
        size_t padding = (word & 1) ? AllocationHeader::Load32(user - 12) : 0;
        Count(word >> 1, AllocationHeader::GetOverhead(alignment), false);
        LLAlloc::Free(user - AllocationHeader::kHeaderSize - padding);
    }
    __attribute__((always_inline)) void Count(size_t size, size_t overhead, bool add)
    {
        size_t extra = overhead - kUsualOverhead;
        size_t sizeDelta = add ? size : 0 - size;
        size_t overheadDelta = add ? extra : 0 - extra;
        int blocks = add ? 1 : -1;
        if (Thread::CurrentThreadIsMainThread())
            m_MainThreadCounters.Add(sizeDelta, overheadDelta, blocks);
        else
        {
            // A loading thread allocates every object it reads: no atomic add per block.
            const int slot = AllocatorThreadSlot();
            if (__builtin_expect(slot >= 0, 1))
                m_ThreadCounters[slot].Add(sizeDelta, overheadDelta, blocks);
            else
                CountOnOtherThread(sizeDelta, overheadDelta, blocks);
        }
        if (add && __builtin_expect(SumAllocated() > m_PeakBytes.load(std::memory_order_relaxed), 0))
            RaisePeak();
    }
    void CountOnOtherThread(size_t sizeDelta, size_t overheadDelta, int blocks);
    void RaisePeak();
    size_t SumAllocated() const
    {
        size_t sum = m_MainThreadCounters.allocated.load(std::memory_order_relaxed) + m_OtherCounters.allocated.load(std::memory_order_relaxed);
        for (int i = 0, used = AllocatorThreadSlotsUsed(); i < used; ++i)
            sum += m_ThreadCounters[i].allocated.load(std::memory_order_relaxed);
        return sum;
    }
    size_t SumOverhead() const;

    AllocationPageTable m_PageTable;
    Counters m_MainThreadCounters; // written by the main thread only
    Counters m_OtherCounters;      // moved by atomic adds from threads without a slot
    Counters m_ThreadCounters[kAllocatorThreadSlots]; // each written by its slot's thread only
    std::atomic<size_t> m_PeakBytes;
    Mutex m_Mutex;
};
