#pragma once

#include "Runtime/Utilities/BaseAllocator.h"

// Serves one thread's temporary memory from a fixed block in stack order, without a lock.
// Each allocation U carries three words below it: the size shifted left by one (bit 0 set once
// freed), the previous allocation's user pointer and the start of its slot. A freed allocation
// that is not on top only gets marked; it is popped once everything above it is gone. Requests
// that do not fit in the block overflow to the label TempOverflow.
class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    size_t GetPtrSize(const void* ptr) const override;
    const void* GetAllocationHeader(const void* ptr) const override { return ptr; }

    // The first byte above the topmost allocation (the block start when empty).
    const char* GetTop() const;
    const char* GetBlock() const { return m_Block; }
    size_t GetBlockSize() const { return m_BlockSize; }
    bool IsInBlock(const void* ptr) const { return ptr >= m_Block && ptr < m_Block + m_BlockSize; }

    enum { kHeaderWords = 3, kHeaderSize = kHeaderWords * sizeof(void*) };

private:
    static size_t HeadSize(size_t alignment);
    static size_t& SizeWord(const void* user);
    static char*& PreviousWord(const void* user);
    static char*& SlotWord(const void* user);
    static bool IsFreed(const void* user) { return SizeWord(user) & 1; }
    static size_t SizeOf(const void* user) { return SizeWord(user) >> 1; }
    void PopTop();

    // The user pointers of live overflow allocations, in an open-addressing set, so Contains is
    // constant time however many allocations overflowed.
    bool OverflowInsert(const char* user);
    void OverflowErase(const char* user);
    bool OverflowContains(const void* user) const;
    bool OverflowGrow();

    char* m_Block;
    size_t m_BlockSize;
    char* m_LastAlloc;
    const char** m_Overflow;
    size_t m_OverflowCapacity;
    size_t m_OverflowCount;
};
