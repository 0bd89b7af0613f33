#pragma once

#include <cstddef>
#include <cstdint>

// Base of every allocator of the memory manager: a name, an identifier written into block
// headers, and byte counters. Counters are updated under the owning allocator's lock or by the
// owning thread.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() {}

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void* Reallocate(void* ptr, size_t size, size_t alignment) { return nullptr; }
    virtual void Deallocate(void* ptr) = 0;
    virtual bool Contains(const void* ptr) = 0;
    virtual bool IsAvailableOnCurrentThread() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_AllocatedBytes; }
    virtual size_t GetAllocatorSizeTotalUsed() const { return m_AllocatedBytes + m_BookKeepingBytes; }
    virtual size_t GetReservedMemorySize() const { return m_ReservedBytes; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakAllocatedBytes; }
    virtual void GetFreeBlockHistogram(int* bins, int binCount) {}
    virtual void GetUsedBlockHistogram(int* bins, int binCount) {}
    virtual size_t GetPtrSize(const void* ptr) const { return 0; }
    virtual const void* GetAllocationHeader(const void* ptr) const { return nullptr; }
    virtual const char* GetName() const { return m_Name; }
    virtual void AttachToCurrentThread(BaseAllocator* allocator) {}
    // Frees ptr when it is one of this allocator's blocks (Contains, then Deallocate); false,
    // with nothing done, when it is not. Allocators that can answer both with one lookup do.
    virtual bool TryDeallocate(void* ptr)
    {
        if (!Contains(ptr))
            return false;
        Deallocate(ptr);
        return true;
    }
    // Held across fork() so a child process never inherits a lock taken by another thread.
    virtual void LockForFork() {}
    virtual void UnlockAfterFork(bool inChild) {}

    virtual int GetNumberOfAllocations() const { return m_NumAllocations; }
    virtual size_t GetBookKeepingMemorySize() const { return m_BookKeepingBytes; }
    int GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }

protected:
    void RegisterAllocation(size_t size, size_t overhead)
    {
        m_AllocatedBytes += size;
        m_BookKeepingBytes += overhead;
        if (m_AllocatedBytes > m_PeakAllocatedBytes)
            m_PeakAllocatedBytes = m_AllocatedBytes;
        ++m_NumAllocations;
    }
    void RegisterDeallocation(size_t size, size_t overhead)
    {
        m_AllocatedBytes -= size;
        m_BookKeepingBytes -= overhead;
        --m_NumAllocations;
    }

    const char* m_Name;
    int m_AllocatorIdentifier;
    // Counters are size_t so they do not wrap above 4 GiB.
    size_t m_AllocatedBytes;
    size_t m_ReservedBytes;
    size_t m_BookKeepingBytes;
    size_t m_PeakAllocatedBytes;
    int m_NumAllocations;
};
