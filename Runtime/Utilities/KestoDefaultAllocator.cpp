/*
 * Puts a header before each user pointer, records the pointer in a page table and counts bytes,
 * overhead and blocks. Counters are split into the main thread's, one set per thread slot and a
 * shared set; the getters add them up on demand without a lock, so results are approximate while
 * other threads allocate. Erasing a pointer comes before its memory is released, since a freed
 * address can be handed out again at once.
 */
#include "Runtime/Utilities/KestoDefaultAllocator.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/AllocationHeader.h"
#include "Runtime/Utilities/LowLevelAllocator.h"
#include <cstring>

template<class LLAlloc>
KestoDefaultAllocator<LLAlloc>::KestoDefaultAllocator(const char* name)
    : BaseAllocator(name)
    , m_PeakBytes(0)
{
}

template<class LLAlloc>
KestoDefaultAllocator<LLAlloc>::~KestoDefaultAllocator()
{
    // Blocks still alive stay valid system memory; only the table goes.
    m_PageTable.Clear();
}

template<class LLAlloc>
__attribute__((noinline)) void KestoDefaultAllocator<LLAlloc>::CountOnOtherThread(size_t sizeDelta, size_t overheadDelta, int blocks)
{
    // One atomic add per counter, no lock: several threads without a slot may count at once.
    m_OtherCounters.allocated.fetch_add(sizeDelta, std::memory_order_relaxed);
    if (overheadDelta != 0)
        m_OtherCounters.extraOverhead.fetch_add(overheadDelta, std::memory_order_relaxed);
    m_OtherCounters.count.fetch_add(blocks, std::memory_order_relaxed);
}

// A failed exchange reloads peak, so the loop ends once this thread has stored its total or
// another has stored one at least as high.
template<class LLAlloc>
__attribute__((noinline)) void KestoDefaultAllocator<LLAlloc>::RaisePeak()
{
    size_t total = SumAllocated();
    size_t peak = m_PeakBytes.load(std::memory_order_relaxed);
    while (total > peak && !m_PeakBytes.compare_exchange_weak(peak, total, std::memory_order_relaxed))
    {
    }
}

// Size and alignment must be those the block was registered with, or the counters drift.
template<class LLAlloc>
void KestoDefaultAllocator<LLAlloc>::UnregisterBlock(void* user, size_t size, size_t alignment)
{
    m_PageTable.Erase(user);
    Count(size, AllocationHeader::GetOverhead(alignment), false);
}

// extraOverhead holds just the difference from kUsualOverhead per block: 10 blocks with 48 extra
// make 10 * kUsualOverhead + 48.
template<class LLAlloc>
size_t KestoDefaultAllocator<LLAlloc>::SumOverhead() const
{
    size_t extra = m_MainThreadCounters.extraOverhead.load(std::memory_order_relaxed) + m_OtherCounters.extraOverhead.load(std::memory_order_relaxed);
    for (int i = 0, used = AllocatorThreadSlotsUsed(); i < used; ++i)
        extra += m_ThreadCounters[i].extraOverhead.load(std::memory_order_relaxed);
    return size_t(GetNumberOfAllocations()) * kUsualOverhead + extra;
}

template<class LLAlloc>
size_t KestoDefaultAllocator<LLAlloc>::GetAllocatedMemorySize() const
{
    return SumAllocated();
}

template<class LLAlloc>
size_t KestoDefaultAllocator<LLAlloc>::GetBookKeepingMemorySize() const
{
    return SumOverhead() + m_PageTable.GetBookKeepingBytes();
}

template<class LLAlloc>
size_t KestoDefaultAllocator<LLAlloc>::GetAllocatorSizeTotalUsed() const
{
    return SumAllocated() + GetBookKeepingMemorySize();
}

// Leaves out the page table: with 1000 bytes allocated, 160 of overhead and 4096 of table, this is
// 1160 while the total used is 5256.
template<class LLAlloc>
size_t KestoDefaultAllocator<LLAlloc>::GetReservedMemorySize() const
{
    return SumAllocated() + SumOverhead();
}

template<class LLAlloc>
size_t KestoDefaultAllocator<LLAlloc>::GetPeakAllocatedMemorySize() const
{
    return m_PeakBytes.load(std::memory_order_relaxed);
}

template<class LLAlloc>
int KestoDefaultAllocator<LLAlloc>::GetNumberOfAllocations() const
{
    int count = m_MainThreadCounters.count.load(std::memory_order_relaxed) + m_OtherCounters.count.load(std::memory_order_relaxed);
    for (int i = 0, used = AllocatorThreadSlotsUsed(); i < used; ++i)
        count += m_ThreadCounters[i].count.load(std::memory_order_relaxed);
    return count;
}

template<class LLAlloc>
__attribute__((noinline)) void* KestoDefaultAllocator<LLAlloc>::AllocateLargerAlignment(size_t size, size_t alignment)
{
    return AllocateAligned(size, AllocationHeader::NormalizeAlignment(alignment));
}

template<class LLAlloc>
void* KestoDefaultAllocator<LLAlloc>::Allocate(size_t size, size_t alignment)
{
    return AllocateBlock(size, alignment);
}

template<class LLAlloc>
void* KestoDefaultAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    alignment = AllocationHeader::NormalizeAlignment(alignment);
    size_t total = AllocationHeader::GetRequiredSize(size, alignment);
    // Returns before anything is touched, so ptr stays registered and valid.
    if (total == 0)
        return nullptr;

    size_t oldSize = AllocationHeader::GetSize(ptr);
    size_t oldAlignment = AllocationHeader::GetAlignment(ptr);
    size_t oldPadding = AllocationHeader::GetPaddingOf(ptr);
    void* oldBlock = AllocationHeader::GetBlockStart(ptr);
    UnregisterBlock(ptr, oldSize, oldAlignment);

    // The kept bytes sit at the old offset until they are moved, so the block must reach them.
    size_t kept = oldSize < size ? oldSize : size;
    // Without this, going from padding 48 to a smaller one could make the block up to 48 bytes too
    // short for the kept bytes.
    size_t needed = oldPadding + AllocationHeader::kHeaderSize + kept;
    void* block = LLAlloc::Realloc(oldBlock, total > needed ? total : needed);
    if (block == nullptr)
    {
        // The old block still exists, so it goes back into the table and counters.
        RegisterBlock(ptr, oldSize, oldAlignment);
        return nullptr;
    }

    unsigned char* base = static_cast<unsigned char*>(block);
    // Padding depends on the block's address, so it can change even at the same alignment. The
    // move must precede Set, which writes the new header where kept bytes may still lie.
    size_t newPadding = AllocationHeader::GetPadding(block, alignment);
    if (newPadding != oldPadding)
        memmove(base + newPadding + AllocationHeader::kHeaderSize, base + oldPadding + AllocationHeader::kHeaderSize, kept);
    void* user = AllocationHeader::Set(block, size, alignment, m_AllocatorIdentifier);
    if (!RegisterBlock(user, size, alignment))
    {
        LLAlloc::Free(block);
        return nullptr;
    }
    return user;
}

template<class LLAlloc>
void KestoDefaultAllocator<LLAlloc>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    m_PageTable.Erase(ptr);
    ReleaseBlock(ptr);
}

template<class LLAlloc>
bool KestoDefaultAllocator<LLAlloc>::TryDeallocate(void* ptr)
{
    return TryDeallocateBlock(ptr);
}

template<class LLAlloc>
bool KestoDefaultAllocator<LLAlloc>::Contains(const void* ptr)
{
    // Its tables are never freed while it lives.
    return m_PageTable.Contains(ptr);
}

// Gives the size the caller asked for, read from the header, so ptr must be a live block that has
// one.
template<class LLAlloc>
size_t KestoDefaultAllocator<LLAlloc>::GetPtrSize(const void* ptr) const
{
    return AllocationHeader::GetSize(ptr);
}

// The member definitions live in this source file, so a further LLAlloc needs its own line here.
template class KestoDefaultAllocator<LowLevelAllocator>;
