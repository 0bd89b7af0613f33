/*
 * Takes blocks from the system heap and records each pointer in a page table, which answers
 * ownership questions. A block is handed out only once recorded; if that fails it is freed and
 * null returned. On release the record goes first, because the heap may give a freed address to
 * another thread at once and a late erase would remove that thread's record.
 */
#include "Runtime/Utilities/IphoneNewLabelAllocator.h"
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
    // glibc's malloc returns 16-byte aligned blocks on 64-bit systems.
    const size_t kSystemAlignment = 16;

    void* SystemAllocate(size_t size, size_t alignment)
    {
        if (alignment <= kSystemAlignment)
            return malloc(size);
        void* ptr = nullptr;
        return posix_memalign(&ptr, alignment, size) == 0 ? ptr : nullptr;
    }
}

IphoneNewLabelAllocator::IphoneNewLabelAllocator()
    : BaseAllocator("IOS new_delete")
{
}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator()
{
    m_PageTable.Clear();
}

bool IphoneNewLabelAllocator::Track(void* ptr)
{
    return m_PageTable.Insert(ptr);
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    // AllocateBlock calls back here for alignments above 16 alone, so the two do not recurse.
    if (alignment <= kSystemAlignment)
        return AllocateBlock(size, alignment);
    void* ptr = SystemAllocate(size, alignment);
    if (ptr == nullptr)
        return nullptr;
    if (!Track(ptr))
    {
        free(ptr);
        return nullptr;
    }
    return ptr;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (alignment > kSystemAlignment)
    {
        // realloc cannot keep a larger alignment: move the block by hand.
        void* fresh = Allocate(size, alignment);
        if (fresh == nullptr)
            return nullptr;
        // No requested size is stored, so the usable size bounds the copy; the new size caps it
        // when shrinking.
        size_t old = malloc_usable_size(ptr);
        memcpy(fresh, ptr, old < size ? old : size);
        Deallocate(ptr);
        return fresh;
    }
    m_PageTable.Erase(ptr);
    // realloc with size 0 may free the block and return null, which would look like a failure.
    void* fresh = realloc(ptr, size ? size : 1);
    if (fresh == nullptr)
    {
        Track(ptr); // the old block stays valid
        return nullptr;
    }
    if (!Track(fresh))
    {
        free(fresh);
        return nullptr;
    }
    return fresh;
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    m_PageTable.Erase(ptr);
    free(ptr);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr)
{
    return TryDeallocateBlock(ptr);
}

bool IphoneNewLabelAllocator::Contains(const void* ptr)
{
    // Its tables are never freed while it lives.
    return m_PageTable.Contains(ptr);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* ptr) const
{
    return ptr ? malloc_usable_size(const_cast<void*>(ptr)) : 0;
}
