#pragma once

#include "Runtime/Utilities/AllocationPageTable.h"
#include "Runtime/Utilities/BaseAllocator.h"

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

private:
    bool Track(void* ptr);

    AllocationPageTable m_PageTable;
};
