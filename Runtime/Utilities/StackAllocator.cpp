#include "Runtime/Utilities/StackAllocator.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LowLevelAllocator.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstdint>
#include <cstring>

namespace
{
    // Larger requests are refused rather than risking overflow in the size arithmetic.
    const size_t kMaxStackRequest = size_t(1) << 40;

    inline size_t NormalizeAlignment(size_t alignment)
    {
        size_t a = 16;
        while (a < alignment)
            a <<= 1;
        return a;
    }
    inline char* AlignUp(const char* p, size_t alignment)
    {
        uintptr_t v = reinterpret_cast<uintptr_t>(p);
        return reinterpret_cast<char*>((v + alignment - 1) & ~uintptr_t(alignment - 1));
    }
}

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name)
    , m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize)))
    , m_BlockSize(m_Block ? blockSize : 0)
    , m_LastAlloc(nullptr)
    , m_Next(m_Block)
    , m_Limit(m_BlockSize > size_t(kHead16) ? m_Block + m_BlockSize - kHead16 : m_Block)
    , m_Overflow(nullptr)
    , m_OverflowCapacity(0)
    , m_OverflowCount(0)
{
    m_ReservedBytes = m_BlockSize;
}

StackAllocator::~StackAllocator()
{
    while (m_LastAlloc != nullptr)
    {
        char* top = m_LastAlloc;
        if (!IsFreed(top))
            CountOut(SizeOf(top));
        char* slot = SlotWord(top);
        m_LastAlloc = PreviousWord(top);
        if (!IsInBlock(slot))
            ReleaseOverflow(top, slot);
    }
    LowLevelAllocator::Free(m_Overflow);
    LowLevelAllocator::Free(m_Block);
}

namespace
{
    inline size_t HashPointer(const void* p, size_t mask)
    {
        return size_t((reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
    }
}

bool StackAllocator::OverflowGrow()
{
    size_t capacity = m_OverflowCapacity ? m_OverflowCapacity * 2 : 64;
    const char** table = static_cast<const char**>(LowLevelAllocator::Calloc(capacity, sizeof(const char*)));
    if (table == nullptr)
        return false;
    for (size_t i = 0; i < m_OverflowCapacity; ++i)
    {
        if (const char* p = m_Overflow[i])
        {
            size_t slot = HashPointer(p, capacity - 1);
            while (table[slot] != nullptr)
                slot = (slot + 1) & (capacity - 1);
            table[slot] = p;
        }
    }
    LowLevelAllocator::Free(m_Overflow);
    m_Overflow = table;
    m_OverflowCapacity = capacity;
    return true;
}

bool StackAllocator::OverflowInsert(const char* user)
{
    if ((m_OverflowCount + 1) * 2 > m_OverflowCapacity && !OverflowGrow())
        return false;
    size_t mask = m_OverflowCapacity - 1;
    size_t slot = HashPointer(user, mask);
    while (m_Overflow[slot] != nullptr)
        slot = (slot + 1) & mask;
    m_Overflow[slot] = user;
    ++m_OverflowCount;
    return true;
}

bool StackAllocator::OverflowContains(const void* user) const
{
    if (m_OverflowCount == 0)
        return false;
    size_t mask = m_OverflowCapacity - 1;
    for (size_t slot = HashPointer(user, mask); m_Overflow[slot] != nullptr; slot = (slot + 1) & mask)
        if (m_Overflow[slot] == user)
            return true;
    return false;
}

void StackAllocator::OverflowErase(const char* user)
{
    if (m_OverflowCount == 0)
        return;
    size_t mask = m_OverflowCapacity - 1;
    size_t slot = HashPointer(user, mask);
    while (m_Overflow[slot] != user)
    {
        if (m_Overflow[slot] == nullptr)
            return;
        slot = (slot + 1) & mask;
    }
    // Linear-probing removal: move later entries of the run back into the hole.
    m_Overflow[slot] = nullptr;
    --m_OverflowCount;
    for (size_t next = (slot + 1) & mask; m_Overflow[next] != nullptr; next = (next + 1) & mask)
    {
        const char* p = m_Overflow[next];
        size_t home = HashPointer(p, mask);
        // p may move to the hole when its home is not within (slot, next].
        bool movable = slot <= next ? (home <= slot || home > next) : (home <= slot && home > next);
        if (movable)
        {
            m_Overflow[slot] = p;
            m_Overflow[next] = nullptr;
            slot = next;
        }
    }
}

size_t StackAllocator::HeadSize(size_t alignment)
{
    return alignment >= size_t(kHeaderSize) ? alignment : (size_t(kHeaderSize) + alignment - 1) & ~(alignment - 1);
}

void* StackAllocator::AllocateSlow(size_t size, size_t alignment)
{
    if (size > kMaxStackRequest)
        return nullptr;
    alignment = NormalizeAlignment(alignment);
    size_t head = HeadSize(alignment);
    size_t total = head + size;

    // Once the top has overflowed, what comes next overflows too, so that everything below an
    // allocation in the block is in the block.
    bool topInBlock = m_LastAlloc == nullptr || IsInBlock(m_LastAlloc);
    char* start = AlignUp(GetTop(), alignment);
    char* blockEnd = m_Block + m_BlockSize;
    char* slot;
    if (m_Block != nullptr && topInBlock && start >= m_Block && start < blockEnd && total < size_t(blockEnd - start))
        slot = start;
    else
    {
        slot = static_cast<char*>(AllocateWithLabel(total, alignment, kMemTempOverflow, kAllocateOptionNone, "", __LINE__));
        if (slot == nullptr)
            return nullptr;
        if (!OverflowInsert(slot + head))
        {
            FreeWithLabel(slot, kMemTempOverflow);
            return nullptr;
        }
    }

    char* user = slot + head;
    Push(user, size, slot);
    return user;
}

void StackAllocator::ReleaseOverflow(char* user, char* slot)
{
    OverflowErase(user);
    FreeWithLabel(slot, kMemTempOverflow);
}

void* StackAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (size > kMaxStackRequest)
        return nullptr;
    alignment = NormalizeAlignment(alignment);
    char* user = static_cast<char*>(ptr);
    size_t old = SizeOf(user);
    bool aligned = (reinterpret_cast<uintptr_t>(user) & (alignment - 1)) == 0;
    char* blockEnd = m_Block + m_BlockSize;

    if (IsInBlock(user))
    {
        // The top allocation may grow up to the block end; the others may only shrink.
        bool fits = user == m_LastAlloc ? size < size_t(blockEnd - user) : size <= old;
        if (aligned && fits)
        {
            SizeWord(user) = (size << 1) | (SizeWord(user) & 1);
            if (user == m_LastAlloc)
                m_Next = NextStart(user, size);
            CountOut(old);
            CountIn(size);
            return user;
        }
    }

    size_t head = HeadSize(alignment);
    char* slot = SlotWord(user);
    if (IsInBlock(user) || size_t(user - slot) != head)
    {
        void* fresh = Allocate(size, alignment);
        if (fresh == nullptr)
            return nullptr;
        memcpy(fresh, user, old < size ? old : size);
        Deallocate(user);
        return fresh;
    }

    // An overflow allocation: move its slot and relink it.
    char* above = nullptr;
    if (user != m_LastAlloc)
    {
        for (char* a = m_LastAlloc; a != nullptr && !IsInBlock(a); a = PreviousWord(a))
        {
            if (PreviousWord(a) == user)
            {
                above = a;
                break;
            }
        }
        if (above == nullptr)
        {
            LogMessage("Allocation no found in temp allocation list", 0, __FILE__, __LINE__, kLogModeOutOfMemory, 0, 0);
            return nullptr;
        }
    }
    char* moved = static_cast<char*>(ReallocateWithLabel(slot, head + size, alignment, kMemTempOverflow, kAllocateOptionNone, "", __LINE__));
    if (moved == nullptr)
        return nullptr;
    char* fresh = moved + head;
    OverflowErase(user);
    OverflowInsert(fresh); // the erase left room, so this cannot fail
    SizeWord(fresh) = (size << 1) | (SizeWord(fresh) & 1);
    SlotWord(fresh) = moved;
    if (above == nullptr)
    {
        m_LastAlloc = fresh;
        m_Next = m_Limit; // still an overflow block on top
    }
    else
        PreviousWord(above) = fresh;
    CountOut(old);
    CountIn(size);
    return fresh;
}

size_t StackAllocator::GetPtrSize(const void* ptr) const
{
    return SizeOf(ptr);
}
