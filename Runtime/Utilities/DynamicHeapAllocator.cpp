/*
 * Serves requests from two rings of TLSF pools, chosen by size, and falls back to single system
 * blocks kept in a linked list. AllocateLocked tries existing pools, then a new pool, then a
 * system block, and puts a header before the user pointer. DeallocateLocked recovers the block
 * start from that header and finds the owner by address. The functions ending in Locked take no
 * lock themselves, so their callers hold it for the whole operation.
 */
#include "Runtime/Utilities/DynamicHeapAllocator.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/AllocationHeader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LowLevelAllocator.h"
#include "Runtime/Utilities/Tlsf.h"
#include <cstring>

namespace
{
    // Rounds to the next second-level boundary of the TLSF mapping so the search is exact.
    size_t RoundToTlsfClass(size_t total)
    {
        // Below 32 the shift by log2 - 5 would be negative, and zero has no defined leading-zero
        // count.
        if (total <= 32)
            return total;
        // Each power of two is divided into 32 steps: for 1000 bytes log2 is 9 and the step is 16,
        // so the result is 1008.
        int log2 = 63 - __builtin_clzll(total);
        size_t step = size_t(1) << (log2 - 5);
        return (total + step - 1) & ~(step - 1);
    }

    // Carries the caller's array and the wanted block kind through the untyped user pointer of the
    // pool walk.
    struct HistogramData
    {
        int* bins;
        int count;
        bool used;
    };

    void AddToHistogram(void*, size_t size, bool used, void* user)
    {
        HistogramData* data = static_cast<HistogramData*>(user);
        if (used != data->used || size == 0)
            return;
        // Bins are powers of two and the last one collects everything larger: a 1000-byte block
        // belongs in bin 9, but with 8 bins it is counted in bin 7.
        int bin = 63 - __builtin_clzll(size);
        data->bins[bin < data->count - 1 ? bin : data->count - 1]++;
    }

    // Does nothing for each block; CheckIntegrity passes it only to have the pool walked.
    void CountBlock(void*, size_t, bool, void*) {}
}

template<class LLAlloc>
DynamicHeapAllocator<LLAlloc>::DynamicHeapAllocator(size_t poolSize, size_t splitThreshold, bool useLocking, const char* name)
    : BaseAllocator(name)
    , m_SplitThreshold(splitThreshold)
    , m_UseLocking(useLocking)
    , m_PoolSize(poolSize)
    , m_LargeAllocations(nullptr)
{
}

// Returns all memory to the system, including blocks still in use, so no pointer from this
// allocator may be used afterwards.
template<class LLAlloc>
DynamicHeapAllocator<LLAlloc>::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    for (PoolList* list : { &m_SmallPools, &m_LargePools })
    {
        while (list->head != nullptr)
        {
            PoolElement* pool = list->head;
            Unlink(*list, pool);
            LLAlloc::Free(pool->memory);
            LLAlloc::Free(pool);
        }
    }
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* large = m_LargeAllocations;
        m_LargeAllocations = large->next;
        LLAlloc::Free(large->memory);
        LLAlloc::Free(large);
    }
}

// The caller must name the ring that really holds the pool, because its head may have to change. A
// pool that is its own neighbour is the last one, which leaves the ring empty.
template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Unlink(PoolList& list, PoolElement* pool)
{
    if (pool->next == pool)
        list.head = nullptr;
    else
    {
        pool->prev->next = pool->next;
        pool->next->prev = pool->prev;
        if (list.head == pool)
            list.head = pool->next;
    }
    pool->next = pool->prev = pool;
}

// Inserts the pool between the tail and the old head, then makes it the head. The pool must not be
// linked in a ring at this point.
template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::PushFront(PoolList& list, PoolElement* pool)
{
    if (list.head == nullptr)
        pool->next = pool->prev = pool;
    else
    {
        pool->next = list.head;
        pool->prev = list.head->prev;
        list.head->prev->next = pool;
        list.head->prev = pool;
    }
    list.head = pool;
}

// A pool does not record its ring, so the small ring is searched and anything not found there is
// taken to be in the large one. The pool must therefore still be linked when this is called.
template<class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::PoolList& DynamicHeapAllocator<LLAlloc>::ListOf(PoolElement* pool)
{
    PoolElement* p = m_SmallPools.head;
    if (p != nullptr)
    {
        do
        {
            if (p == pool)
                return m_SmallPools;
            p = p->next;
        } while (p != m_SmallPools.head);
    }
    return m_LargePools;
}

// Looks through both rings for the pool whose memory covers the address, so the cost grows with
// the number of pools. Null means that the address belongs to no pool, as with a large allocation.
template<class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::PoolElement* DynamicHeapAllocator<LLAlloc>::FindPool(const void* block) const
{
    for (const PoolList* list : { &m_SmallPools, &m_LargePools })
    {
        PoolElement* p = list->head;
        if (p == nullptr)
            continue;
        do
        {
            if (p->Contains(block))
                return p;
            p = p->next;
        } while (p != list->head);
    }
    return nullptr;
}

template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::TryPools(PoolList& list, size_t total, size_t size, PoolElement** from)
{
    PoolElement* first = list.head;
    if (first == nullptr)
        return nullptr;
    if (void* block = tlsf::Malloc(first->tlsf, total))
    {
        *from = first;
        return block;
    }
    // Requests of a quarter pool or more get only the one try at the front pool. With 1 MiB pools,
    // 256 KiB is the first size that does not search the others.
    if (size >= m_PoolSize / 4)
        return nullptr;
    for (PoolElement* p = first->next; p != first; p = p->next)
    {
        if (void* block = tlsf::Malloc(p->tlsf, total))
        {
            // Moving the pool to the front lets the next request start where space was last found.
            // It also rewrites p->next, so the loop must end here.
            Unlink(list, p);
            PushFront(list, p);
            *from = p;
            return block;
        }
    }
    return nullptr;
}

template<class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::PoolElement* DynamicHeapAllocator<LLAlloc>::CreatePool(PoolList& list, size_t size)
{
    size_t d = m_PoolSize;
    void* memory = nullptr;
    // Each refusal by the system halves the attempt while it stays above twice the request. With 1
    // MiB pools and a 200 KiB request, 1 MiB and 512 KiB are tried, but 256 KiB is not.
    while (d > 2 * size && d >= tlsf::MinimumPoolSize())
    {
        memory = LLAlloc::Malloc(d);
        if (memory != nullptr)
            break;
        d /= 2;
    }
    if (memory == nullptr)
        return nullptr;
    PoolElement* pool = static_cast<PoolElement*>(LLAlloc::Malloc(sizeof(PoolElement)));
    void* control = pool ? tlsf::CreateWithPool(memory, d) : nullptr;
    if (control == nullptr)
    {
        LLAlloc::Free(pool);
        LLAlloc::Free(memory);
        return nullptr;
    }
    pool->tlsf = control;
    pool->memory = static_cast<char*>(memory);
    pool->size = d;
    pool->allocationCount = 0;
    pool->allocatedBytes = 0;
    m_ReservedBytes += d;
    m_BookKeepingBytes += sizeof(PoolElement);
    PushFront(list, pool);
    return pool;
}

template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateLocked(size_t size, size_t alignment)
{
    alignment = AllocationHeader::NormalizeAlignment(alignment);
    size_t total = AllocationHeader::GetRequiredSize(size, alignment);
    // A required size of zero marks a request that cannot be served.
    if (total == 0)
        return nullptr;
    total = RoundToTlsfClass(total);

    // The ring is chosen by the rounded total with its header, whereas the quarter-pool limits
    // compare the size the caller asked for.
    PoolList& list = total < m_SplitThreshold ? m_SmallPools : m_LargePools;
    PoolElement* pool = nullptr;
    void* block = nullptr;
    if (total < tlsf::MaximumAllocationSize())
    {
        block = TryPools(list, total, size, &pool);
        if (block == nullptr && size < m_PoolSize / 4)
        {
            pool = CreatePool(list, size);
            if (pool != nullptr)
                block = tlsf::Malloc(pool->tlsf, total);
            // From here on, a null pool means that the block must come from the system.
            if (block == nullptr)
                pool = nullptr;
        }
    }

    LargeAllocation* large = nullptr;
    if (block == nullptr)
    {
        block = LLAlloc::Malloc(total);
        large = block ? static_cast<LargeAllocation*>(LLAlloc::Malloc(sizeof(LargeAllocation))) : nullptr;
        // A large block needs its list record as well; if the record cannot be allocated, the
        // request fails before any counter has changed.
        if (large == nullptr)
        {
            LLAlloc::Free(block);
            PrintConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
            return nullptr;
        }
        large->memory = block;
        large->size = size;
        large->next = m_LargeAllocations;
        m_LargeAllocations = large;
        // The caller's size is counted here, not the rounded total; the record stores the same
        // value so that freeing subtracts exactly what was added.
        m_ReservedBytes += size;
        m_BookKeepingBytes += sizeof(LargeAllocation);
    }

    void* user = AllocationHeader::Set(block, size, alignment, m_AllocatorIdentifier);
    RegisterAllocation(size, AllocationHeader::GetOverhead(alignment));
    // The user pointer exists only once the header is written, so the large record receives it
    // here for Contains to compare against.
    if (pool != nullptr)
    {
        pool->allocationCount++;
        pool->allocatedBytes += size;
    }
    else
        large->user = user;
    return user;
}

template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Allocate(size_t size, size_t alignment)
{
    Lock();
    void* user = AllocateLocked(size, alignment);
    Unlock();
    return user;
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::DeallocateLocked(void* ptr)
{
    // All three values come from the header in front of ptr, so they must be read before the block
    // is released.
    size_t size = AllocationHeader::GetSize(ptr);
    size_t alignment = AllocationHeader::GetAlignment(ptr);
    void* block = AllocationHeader::GetBlockStart(ptr);

    if (PoolElement* pool = FindPool(block))
    {
        RegisterDeallocation(size, AllocationHeader::GetOverhead(alignment));
        pool->allocationCount--;
        pool->allocatedBytes -= size;
        tlsf::Free(pool->tlsf, block);
        // The last block leaving a pool gives the whole pool back at once. ListOf and Unlink have
        // to run before the element is freed, since they follow its links.
        if (pool->allocationCount == 0)
        {
            Unlink(ListOf(pool), pool);
            LLAlloc::Free(pool->memory);
            m_ReservedBytes -= pool->size;
            m_BookKeepingBytes -= sizeof(PoolElement);
            LLAlloc::Free(pool);
        }
        return;
    }

    // Walking the address of each link lets the first record and later ones be removed by the same
    // assignment.
    LargeAllocation** link = &m_LargeAllocations;
    while (*link != nullptr && (*link)->memory != block)
        link = &(*link)->next;
    // An unknown pointer is only logged, and the counters stay as they were.
    if (*link == nullptr)
    {
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return;
    }
    RegisterDeallocation(size, AllocationHeader::GetOverhead(alignment));
    LargeAllocation* large = *link;
    *link = large->next;
    m_ReservedBytes -= large->size;
    m_BookKeepingBytes -= sizeof(LargeAllocation);
    LLAlloc::Free(large->memory);
    LLAlloc::Free(large);
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    Lock();
    DeallocateLocked(ptr);
    Unlock();
}

// Resizes inside the owning pool when it can, and otherwise allocates, copies and frees. When this
// returns null for a non-null ptr, the old block is untouched and still belongs to the caller.
template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    size_t newAlignment = AllocationHeader::NormalizeAlignment(alignment);
    size_t total = AllocationHeader::GetRequiredSize(size, newAlignment);
    if (total == 0)
        return nullptr;
    total = RoundToTlsfClass(total);

    Lock();
    size_t oldSize = AllocationHeader::GetSize(ptr);
    size_t oldAlignment = AllocationHeader::GetAlignment(ptr);
    size_t oldPadding = AllocationHeader::GetPaddingOf(ptr);
    void* block = AllocationHeader::GetBlockStart(ptr);
    // Only the smaller of both sizes is preserved, so shrinking never copies past the new end.
    size_t kept = oldSize < size ? oldSize : size;

    PoolElement* pool = FindPool(block);
    // TLSF keeps the bytes at the block start; the data starts after the old padding.
    size_t needed = oldPadding + AllocationHeader::kHeaderSize + kept;
    if (pool != nullptr && total < tlsf::MaximumAllocationSize())
    {
        void* moved = tlsf::Realloc(pool->tlsf, block, total > needed ? total : needed);
        if (moved != nullptr)
        {
            // A move may have landed in the same pool only; the counts stay with it.
            RegisterDeallocation(oldSize, AllocationHeader::GetOverhead(oldAlignment));
            // The old size is taken off before the new one is added, so the peak counts the block
            // once.
            pool->allocatedBytes -= oldSize;
            unsigned char* base = static_cast<unsigned char*>(moved);
            size_t newPadding = AllocationHeader::GetPadding(moved, newAlignment);
            // Padding depends on the block's address and alignment, so it may differ after the
            // resize. Old and new data ranges can overlap, which is why this is a memmove.
            if (newPadding != oldPadding)
                memmove(base + newPadding + AllocationHeader::kHeaderSize, base + oldPadding + AllocationHeader::kHeaderSize, kept);
            // The header is written after the data has moved; with a larger padding it could
            // otherwise overwrite the first bytes to be kept.
            void* user = AllocationHeader::Set(moved, size, newAlignment, m_AllocatorIdentifier);
            RegisterAllocation(size, AllocationHeader::GetOverhead(newAlignment));
            pool->allocatedBytes += size;
            Unlock();
            return user;
        }
    }

    // The lock is already held, so the Locked versions are used here. Both blocks are counted for
    // a moment: growing 100 bytes to 200 this way can raise the peak by 200.
    void* user = AllocateLocked(size, alignment);
    if (user != nullptr)
    {
        memcpy(user, ptr, kept);
        DeallocateLocked(ptr);
    }
    Unlock();
    return user;
}

// Within a pool any address in its memory matches, but a large allocation matches only by the
// exact user pointer it was handed out with.
template<class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::Contains(const void* ptr)
{
    bool lock = m_UseLocking || !Thread::CurrentThreadIsMainThread();
    if (lock)
        m_Mutex.Lock();
    bool found = FindPool(ptr) != nullptr;
    for (LargeAllocation* large = m_LargeAllocations; !found && large != nullptr; large = large->next)
        found = large->user == ptr;
    if (lock)
        m_Mutex.Unlock();
    return found;
}

// Holds the mutex even when locking is off, and goes on after a failed pool so that each one is
// checked. Large allocations are not examined.
template<class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::CheckIntegrity()
{
    Mutex::AutoLock lock(m_Mutex);
    bool ok = true;
    for (PoolList* list : { &m_SmallPools, &m_LargePools })
    {
        PoolElement* p = list->head;
        if (p == nullptr)
            continue;
        do
        {
            if (tlsf::Check(p->tlsf) != 0)
                ok = false;
            tlsf::WalkPool(p->tlsf, CountBlock, nullptr);
            p = p->next;
        } while (p != list->head);
    }
    return ok;
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::GetFreeBlockHistogram(int* bins, int binCount)
{
    if (bins == nullptr || binCount <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    // The array is cleared first, so the result holds just this call's counts.
    memset(bins, 0, sizeof(int) * binCount);
    HistogramData data = { bins, binCount, false };
    for (PoolList* list : { &m_SmallPools, &m_LargePools })
    {
        PoolElement* p = list->head;
        if (p == nullptr)
            continue;
        do
        {
            tlsf::WalkPool(p->tlsf, AddToHistogram, &data);
            p = p->next;
        } while (p != list->head);
    }
}

// Only blocks inside pools are visited; large allocations do not appear in the bins.
template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::GetUsedBlockHistogram(int* bins, int binCount)
{
    if (bins == nullptr || binCount <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    HistogramData data = { bins, binCount, true };
    for (PoolList* list : { &m_SmallPools, &m_LargePools })
    {
        PoolElement* p = list->head;
        if (p == nullptr)
            continue;
        do
        {
            tlsf::WalkPool(p->tlsf, AddToHistogram, &data);
            p = p->next;
        } while (p != list->head);
    }
}

// Reads the header without a lock, so ptr must be a live block with a header.
template<class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::GetPtrSize(const void* ptr) const
{
    return AllocationHeader::GetSize(ptr);
}

template<class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetPoolCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (const PoolList* list : { &m_SmallPools, &m_LargePools })
    {
        PoolElement* p = list->head;
        if (p == nullptr)
            continue;
        // The ring has no null end, so the walk stops when it is back at the head.
        do
        {
            ++count;
            p = p->next;
        } while (p != list->head);
    }
    return count;
}

template<class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetLargeAllocationCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
        ++count;
    return count;
}

// The member bodies are visible only here, so another low-level allocator type needs its own
// instantiation line.
template class DynamicHeapAllocator<LowLevelAllocator>;
