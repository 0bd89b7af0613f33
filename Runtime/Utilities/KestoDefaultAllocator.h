#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/AllocationPageTable.h"
#include "Runtime/Utilities/BaseAllocator.h"

// One system block per allocation, each carrying an AllocationHeader; a page table answers
// Contains in constant time. Thread-safe: a mutex guards counters and the page table, the
// system heap calls are made outside it. LLAlloc is the system-heap policy (LowLevelAllocator).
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
    size_t GetPtrSize(const void* ptr) const override;
    const void* GetAllocationHeader(const void* ptr) const override { return ptr; }
    void LockForFork() override { m_Mutex.Lock(); }
    void UnlockAfterFork(bool inChild) override { if (inChild) m_Mutex.ResetInForkedChild(); else m_Mutex.Unlock(); }

private:
    bool RegisterBlock(void* user, size_t size, size_t alignment);
    void UnregisterBlock(void* user, size_t size, size_t alignment);

    AllocationPageTable m_PageTable;
    Mutex m_Mutex;
};
