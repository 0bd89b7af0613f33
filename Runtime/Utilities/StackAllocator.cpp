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
{
    m_ReservedBytes = m_BlockSize;
}

StackAllocator::~StackAllocator()
{
    while (m_LastAlloc != nullptr)
        Pop();
    LowLevelAllocator::Free(m_Block);
}

size_t StackAllocator::HeadSize(size_t alignment)
{
    return alignment >= size_t(kHeaderSize) ? alignment : (size_t(kHeaderSize) + alignment - 1) & ~(alignment - 1);
}

size_t& StackAllocator::SizeWord(const void* user)
{
    return *reinterpret_cast<size_t*>(const_cast<char*>(static_cast<const char*>(user)) - 3 * sizeof(void*));
}

char*& StackAllocator::PreviousWord(const void* user)
{
    return *reinterpret_cast<char**>(const_cast<char*>(static_cast<const char*>(user)) - 2 * sizeof(void*));
}

char*& StackAllocator::SlotWord(const void* user)
{
    return *reinterpret_cast<char**>(const_cast<char*>(static_cast<const char*>(user)) - sizeof(void*));
}

const char* StackAllocator::GetTop() const
{
    return m_LastAlloc ? m_LastAlloc + SizeOf(m_LastAlloc) : m_Block;
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    if (size > kMaxStackRequest)
        return nullptr;
    alignment = NormalizeAlignment(alignment);
    size_t head = HeadSize(alignment);
    size_t total = head + size;

    char* start = AlignUp(GetTop(), alignment);
    char* blockEnd = m_Block + m_BlockSize;
    char* slot;
    if (m_Block != nullptr && start >= m_Block && start < blockEnd && total < size_t(blockEnd - start))
        slot = start;
    else
    {
        slot = static_cast<char*>(AllocateWithLabel(total, alignment, kMemTempOverflow, kAllocateOptionNone, "", __LINE__));
        if (slot == nullptr)
            return nullptr;
    }

    char* user = slot + head;
    SizeWord(user) = size << 1;
    PreviousWord(user) = m_LastAlloc;
    SlotWord(user) = slot;
    m_LastAlloc = user;
    RegisterAllocation(size, kHeaderSize);
    return user;
}

void StackAllocator::Pop()
{
    char* top = m_LastAlloc;
    if (!IsFreed(top))
        RegisterDeallocation(SizeOf(top), kHeaderSize);
    m_LastAlloc = PreviousWord(top);
    char* slot = SlotWord(top);
    if (!IsInBlock(slot))
        FreeWithLabel(slot, kMemTempOverflow);
}

void StackAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    char* user = static_cast<char*>(ptr);
    if (!IsFreed(user))
    {
        RegisterDeallocation(SizeOf(user), kHeaderSize);
        SizeWord(user) |= 1;
    }
    if (user != m_LastAlloc)
        return;
    // Pop this one and every freed allocation below it.
    while (m_LastAlloc != nullptr && IsFreed(m_LastAlloc))
    {
        char* top = m_LastAlloc;
        m_LastAlloc = PreviousWord(top);
        char* slot = SlotWord(top);
        if (!IsInBlock(slot))
            FreeWithLabel(slot, kMemTempOverflow);
    }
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
            RegisterDeallocation(old, kHeaderSize);
            RegisterAllocation(size, kHeaderSize);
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
    SizeWord(fresh) = (size << 1) | (SizeWord(fresh) & 1);
    SlotWord(fresh) = moved;
    if (above == nullptr)
        m_LastAlloc = fresh;
    else
        PreviousWord(above) = fresh;
    RegisterDeallocation(old, kHeaderSize);
    RegisterAllocation(size, kHeaderSize);
    return fresh;
}

bool StackAllocator::Contains(const void* ptr)
{
    if (m_LastAlloc == nullptr)
        return false;
    if (IsInBlock(ptr))
        return true;
    // Overflow allocations always lie above the last one inside the block.
    for (char* a = m_LastAlloc; a != nullptr && !IsInBlock(a); a = PreviousWord(a))
        if (a == ptr)
            return true;
    return false;
}

size_t StackAllocator::GetPtrSize(const void* ptr) const
{
    return SizeOf(ptr);
}
