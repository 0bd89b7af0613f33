#pragma once

#include "Runtime/Utilities/AllocationPageTable.h"
#include "Runtime/Utilities/BaseAllocator.h"
#include <cstdlib>

// Serves the global operators new and delete straight from the system heap, without a header
// or counters. A page table of the blocks it handed out answers Contains, so asking about any
// pointer (the memory manager's owner search does) is safe. No lock: the table is lock-free.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    IphoneNewLabelAllocator();
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    // The usable size of the system block, so a block moved to another label keeps its bytes.
    size_t GetPtrSize(const void* ptr) const override;

    // Allocate and TryDeallocate, inline for the memory manager, which calls them directly for
    // the label NewDelete.
    __attribute__((always_inline)) void* AllocateBlock(size_t size, size_t alignment)
    {
        if (alignment > 16)
            return Allocate(size, alignment); // posix_memalign
        // glibc's malloc returns 16-byte aligned blocks on 64-bit systems.
        void* ptr = malloc(size);
        if (ptr == nullptr)
            return nullptr;
        if (!m_PageTable.Insert(ptr))
        {
            free(ptr);
            return nullptr;
        }
        return ptr;
    }
    __attribute__((always_inline)) bool TryDeallocateBlock(void* ptr)
    {
        // One lookup answers and clears.
        if (!m_PageTable.TestAndErase(ptr))
            return false;
        free(ptr);
        return true;
    }

private:
    bool Track(void* ptr);

    AllocationPageTable m_PageTable;
};
