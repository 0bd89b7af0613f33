#include "Runtime/Utilities/KestoDefaultAllocator.h"
#include "Runtime/Utilities/AllocationHeader.h"
#include "Runtime/Utilities/LowLevelAllocator.h"
#include <cstring>

template<class LLAlloc>
KestoDefaultAllocator<LLAlloc>::KestoDefaultAllocator(const char* name)
    : BaseAllocator(name)
{
}

template<class LLAlloc>
KestoDefaultAllocator<LLAlloc>::~KestoDefaultAllocator()
{
    // Blocks still alive stay valid system memory; only the table goes.
    Mutex::AutoLock lock(m_Mutex);
    m_PageTable.Clear();
}

template<class LLAlloc>
bool KestoDefaultAllocator<LLAlloc>::RegisterBlock(void* user, size_t size, size_t alignment)
{
    Mutex::AutoLock lock(m_Mutex);
    size_t tableBefore = m_PageTable.GetBookKeepingBytes();
    if (!m_PageTable.Insert(user))
        return false;
    size_t overhead = AllocationHeader::GetOverhead(alignment);
    RegisterAllocation(size, overhead);
    m_BookKeepingBytes += m_PageTable.GetBookKeepingBytes() - tableBefore;
    m_ReservedBytes += size + overhead;
    return true;
}

template<class LLAlloc>
void KestoDefaultAllocator<LLAlloc>::UnregisterBlock(void* user, size_t size, size_t alignment)
{
    size_t overhead = AllocationHeader::GetOverhead(alignment);
    size_t tableBefore = m_PageTable.GetBookKeepingBytes();
    m_PageTable.Erase(user);
    m_BookKeepingBytes -= tableBefore - m_PageTable.GetBookKeepingBytes();
    RegisterDeallocation(size, overhead);
    m_ReservedBytes -= size + overhead;
}

template<class LLAlloc>
void* KestoDefaultAllocator<LLAlloc>::Allocate(size_t size, size_t alignment)
{
    alignment = AllocationHeader::NormalizeAlignment(alignment);
    size_t total = AllocationHeader::GetRequiredSize(size, alignment);
    if (total == 0)
        return nullptr;
    void* block = LLAlloc::Malloc(total);
    if (block == nullptr)
        return nullptr;
    void* user = AllocationHeader::Set(block, size, alignment, m_AllocatorIdentifier);
    if (!RegisterBlock(user, size, alignment))
    {
        LLAlloc::Free(block);
        return nullptr;
    }
    return user;
}

template<class LLAlloc>
void* KestoDefaultAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    alignment = AllocationHeader::NormalizeAlignment(alignment);
    size_t total = AllocationHeader::GetRequiredSize(size, alignment);
    if (total == 0)
        return nullptr;

    size_t oldSize = AllocationHeader::GetSize(ptr);
    size_t oldAlignment = AllocationHeader::GetAlignment(ptr);
    size_t oldPadding = AllocationHeader::GetPaddingOf(ptr);
    void* oldBlock = AllocationHeader::GetBlockStart(ptr);
    {
        Mutex::AutoLock lock(m_Mutex);
        UnregisterBlock(ptr, oldSize, oldAlignment);
    }

    // The kept bytes sit at the old offset until they are moved, so the block must reach them.
    size_t kept = oldSize < size ? oldSize : size;
    size_t needed = oldPadding + AllocationHeader::kHeaderSize + kept;
    void* block = LLAlloc::Realloc(oldBlock, total > needed ? total : needed);
    if (block == nullptr)
    {
        RegisterBlock(ptr, oldSize, oldAlignment);
        return nullptr;
    }

    unsigned char* base = static_cast<unsigned char*>(block);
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
    size_t size = AllocationHeader::GetSize(ptr);
    size_t alignment = AllocationHeader::GetAlignment(ptr);
    void* block = AllocationHeader::GetBlockStart(ptr);
    {
        Mutex::AutoLock lock(m_Mutex);
        UnregisterBlock(ptr, size, alignment);
    }
    LLAlloc::Free(block);
}

template<class LLAlloc>
bool KestoDefaultAllocator<LLAlloc>::Contains(const void* ptr)
{
    // The table is read without the lock: its tables are never freed while it lives.
    return m_PageTable.Contains(ptr);
}

template<class LLAlloc>
size_t KestoDefaultAllocator<LLAlloc>::GetPtrSize(const void* ptr) const
{
    return AllocationHeader::GetSize(ptr);
}

template class KestoDefaultAllocator<LowLevelAllocator>;
