#pragma once

#include <cstdint>
#include "Runtime/Utilities/BaseAllocator.h"

// Serves one thread's temporary memory from a fixed block in stack order, without a lock.
// Each allocation U carries three words below it: the size shifted left by one (bit 0 set once
// freed), the previous allocation's user pointer and the start of its slot. A freed allocation
// that is not on top only gets marked; it is popped once everything above it is gone. Requests
// that do not fit in the block overflow to the label TempOverflow.
// The common cases (16-byte alignment with room in the block, freeing the top) are inline.
class StackAllocator final : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    // The common case of Allocate, inline: 16-byte alignment (or less) and room in the block.
    // Null when the request needs the full path.
    void* TryAllocateInBlock(size_t size, size_t alignment)
    {
        char* start = m_Next;
        if (alignment > 16 || size >= size_t(m_Limit - start))
            return nullptr;
        char* user = start + kHead16;
        SizeWord(user) = size << 1;
        PreviousWord(user) = m_LastAlloc;
        SlotWord(user) = start;
        m_LastAlloc = user;
        // user + size < m_Limit + kHead16, the block end, which is 16-byte aligned.
        char* next = AlignUp16(user + size);
        m_Next = next < m_Limit ? next : m_Limit;
        CountIn(size);
        return user;
    }

    // The common case of Deallocate: a live allocation inside the block. False (nothing done)
    // when the pointer needs the full path.
    bool TryDeallocateInBlock(void* ptr)
    {
        char* user = static_cast<char*>(ptr);
        if (m_LastAlloc == nullptr || !IsInBlock(user))
            return false;
        size_t word = SizeWord(user);
        if (!(word & 1))
        {
            CountOut(word >> 1);
            SizeWord(user) = word | 1;
        }
        if (user != m_LastAlloc)
            return true; // below the top: only marked
        // Everything below an allocation in the block is in the block too (once the top has
        // overflowed, every later allocation overflows until it is popped), so popping it and
        // the freed ones under it frees no overflow slot.
        char* last = PreviousWord(user);
        while (last != nullptr && IsFreed(last))
            last = PreviousWord(last);
        m_LastAlloc = last;
        m_Next = last ? AlignUp16(last + SizeOf(last)) : m_Block;
        return true;
    }

    void* Allocate(size_t size, size_t alignment) override
    {
        if (void* user = TryAllocateInBlock(size, alignment))
            return user;
        return AllocateSlow(size, alignment);
    }

    void Deallocate(void* ptr) override
    {
        char* user = static_cast<char*>(ptr);
        if (user == nullptr)
            return;
        size_t word = SizeWord(user);
        if (!(word & 1))
        {
            CountOut(word >> 1);
            SizeWord(user) = word | 1;
        }
        // A freed allocation below the top is only marked.
        if (user == m_LastAlloc)
            PopFreed();
    }

    bool Contains(const void* ptr) override
    {
        if (m_LastAlloc == nullptr)
            return false;
        return IsInBlock(ptr) || OverflowContains(ptr);
    }

    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    size_t GetPtrSize(const void* ptr) const override;
    const void* GetAllocationHeader(const void* ptr) const override { return ptr; }

    // The first byte above the topmost allocation (the block start when empty).
    const char* GetTop() const { return m_LastAlloc ? m_LastAlloc + SizeOf(m_LastAlloc) : m_Block; }
    // Every allocation is charged its header.
    size_t GetBookKeepingMemorySize() const override { return size_t(m_NumAllocations) * kHeaderSize; }
    size_t GetAllocatorSizeTotalUsed() const override { return m_AllocatedBytes + GetBookKeepingMemorySize(); }
    const char* GetBlock() const { return m_Block; }
    size_t GetBlockSize() const { return m_BlockSize; }
    bool IsInBlock(const void* ptr) const
    {
        return reinterpret_cast<uintptr_t>(ptr) - reinterpret_cast<uintptr_t>(m_Block) < m_BlockSize;
    }

    enum { kHeaderWords = 3, kHeaderSize = kHeaderWords * sizeof(void*) };

private:
    // The header rounded up to 16 bytes: where the data starts in a 16-byte aligned slot.
    enum { kHead16 = (kHeaderSize + 15) & ~15 };

    static size_t HeadSize(size_t alignment);
    static size_t& SizeWord(const void* user)
    {
        return *reinterpret_cast<size_t*>(const_cast<char*>(static_cast<const char*>(user)) - 3 * sizeof(void*));
    }
    static char*& PreviousWord(const void* user)
    {
        return *reinterpret_cast<char**>(const_cast<char*>(static_cast<const char*>(user)) - 2 * sizeof(void*));
    }
    static char*& SlotWord(const void* user)
    {
        return *reinterpret_cast<char**>(const_cast<char*>(static_cast<const char*>(user)) - sizeof(void*));
    }
    static char* AlignUp16(const char* p)
    {
        return reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + 15) & ~uintptr_t(15));
    }
    static bool IsFreed(const void* user) { return SizeWord(user) & 1; }
    static size_t SizeOf(const void* user) { return SizeWord(user) >> 1; }

    void CountIn(size_t size)
    {
        m_AllocatedBytes += size;
        if (m_AllocatedBytes > m_PeakAllocatedBytes)
            m_PeakAllocatedBytes = m_AllocatedBytes;
        ++m_NumAllocations;
    }
    void CountOut(size_t size)
    {
        m_AllocatedBytes -= size;
        --m_NumAllocations;
    }

    // Where the next 16-byte aligned allocation may start above the allocation user (with size
    // bytes); the limit when user is not in the block, so that what comes next overflows too.
    char* NextStart(const char* user, size_t size) const
    {
        char* next = AlignUp16(user + size);
        return IsInBlock(user) && next < m_Limit ? next : m_Limit;
    }

    // Makes user (with size bytes, in the slot starting at slot) the top allocation.
    void Push(char* user, size_t size, char* slot)
    {
        SizeWord(user) = size << 1;
        PreviousWord(user) = m_LastAlloc;
        SlotWord(user) = slot;
        m_LastAlloc = user;
        m_Next = NextStart(user, size);
        CountIn(size);
    }

    // Pops the top allocation, which is freed, and every freed allocation below it.
    void PopFreed()
    {
        do
        {
            char* top = m_LastAlloc;
            char* slot = SlotWord(top);
            m_LastAlloc = PreviousWord(top);
            if (!IsInBlock(slot))
                ReleaseOverflow(top, slot);
        } while (m_LastAlloc != nullptr && IsFreed(m_LastAlloc));
        m_Next = m_LastAlloc ? NextStart(m_LastAlloc, SizeOf(m_LastAlloc)) : m_Block;
    }

    void* AllocateSlow(size_t size, size_t alignment);
    void ReleaseOverflow(char* user, char* slot);

    // The user pointers of live overflow allocations, in an open-addressing set, so Contains is
    // constant time however many allocations overflowed.
    bool OverflowInsert(const char* user);
    void OverflowErase(const char* user);
    bool OverflowContains(const void* user) const;
    bool OverflowGrow();

    char* m_Block;
    size_t m_BlockSize;
    char* m_LastAlloc;
    // In-block allocations start at m_Next (16-byte aligned) and their data ends before m_Limit
    // (the block end less a 16-byte aligned header): a request fits when size < m_Limit - m_Next.
    // m_Next is m_Limit when the top allocation overflowed, so that the next one does too.
    char* m_Next;
    char* m_Limit;
    const char** m_Overflow;
    size_t m_OverflowCapacity;
    size_t m_OverflowCount;
};
