/*
 * Keeps free blocks on a singly linked list that runs through the blocks themselves. Allocate pops
 * the head and calls AllocNewBubble only when the list is empty; Deallocate pushes the block back
 * on the front. m_Bubbles records each chunk so that DeallocateAll, also run by the destructor,
 * can free them. The second half holds the process-wide list of registered pools, created by the
 * start-up hook or by the first registration, whichever comes first, and destroyed with its pools
 * by the cleanup hook.
 */
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"
#include <cstdio>

namespace
{
    // A free block holds the free-list link, so blocks are at least a pointer, pointer-aligned.
    int BlockSizeFor(int requested)
    {
        // The mask works because the pointer size is a power of two. With 8-byte pointers a
        // request of 13 gives (13 + 7) & ~7 = 16, and 24 stays 24.
        const int minimum = int(sizeof(void*));
        if (requested < minimum)
            return minimum;
        return (requested + minimum - 1) & ~(minimum - 1);
    }
}

MemoryPool::MemoryPool(int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(BlockSizeFor(blockSize))
    , m_BubbleSize(bubbleSize)
    , m_BlocksPerBubble(0)
    , m_Bubbles(label)
    , m_FreeList(nullptr)
    , m_AllowGrowing(true)
    , m_Label(label)
    , m_AllocatedCount(0)
{
    // A bubble holds at least one block.
    if (m_BubbleSize < m_BlockSize)
        m_BubbleSize = m_BlockSize;
    // Rounds down: 24-byte blocks in a 16384-byte bubble give 682, and the last 16 bytes stay
    // unused.
    m_BlocksPerBubble = int(unsigned(m_BubbleSize) / unsigned(m_BlockSize));
}

MemoryPool::MemoryPool(bool, const char*, int blockSize, int bubbleSize, MemoryLabel label)
    : MemoryPool(blockSize, bubbleSize, label)
{
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void MemoryPool::AllocNewBubble()
{
    if (!m_AllowGrowing)
        return;
    char* bubble = static_cast<char*>(AllocateWithLabel(m_BubbleSize, 16, m_Label, kAllocateOptionNone, "", __LINE__));
    if (bubble == nullptr)
    {
        ErrorString("out of memory!");
        return;
    }
    // A failed push_back shows as an unchanged size. The bubble must then go back at once, since
    // DeallocateAll frees only what m_Bubbles lists.
    size_t before = m_Bubbles.size();
    m_Bubbles.push_back(bubble);
    if (m_Bubbles.size() == before)
    {
        FreeWithLabel(bubble, m_Label);
        ErrorString("out of memory!");
        return;
    }

    // Link the blocks in address order in front of the old free list.
    Block* next = m_FreeList;
    // Running from the last block to the first leaves the lowest address at the head, so a fresh
    // bubble is handed out in ascending order.
    for (int i = m_BlocksPerBubble - 1; i >= 0; --i)
    {
        Block* block = reinterpret_cast<Block*>(bubble + size_t(i) * m_BlockSize);
        block->next = next;
        next = block;
    }
    m_FreeList = next;
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > size_t(m_BlockSize))
    {
        char text[128];
        snprintf(text, sizeof(text), "requested larger amount than block size! requested: %d, blocksize: %d", int(size), m_BlockSize);
        ErrorString(text);
        return nullptr;
    }
    if (m_FreeList == nullptr)
        AllocNewBubble();
    // Still empty when growing is switched off or no bubble could be made; the allocated count
    // then stays as it was.
    if (m_FreeList == nullptr)
        return nullptr;
    Block* block = m_FreeList;
    m_FreeList = block->next;
    ++m_AllocatedCount;
    return block;
}

void MemoryPool::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    // The link overwrites the first pointer-sized bytes of the block, so its old contents do not
    // survive this call.
    Block* block = static_cast<Block*>(ptr);
    block->next = m_FreeList;
    m_FreeList = block;
    --m_AllocatedCount;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_Bubbles.clear_dealloc();
    // The free blocks lay inside the bubbles just freed, so the list has to go with them. Blocks
    // still held by callers dangle from here on, but the pool can be used again.
    m_FreeList = nullptr;
    m_AllocatedCount = 0;
}

// The static pools list

namespace
{
    typedef dynamic_array<MemoryPool*> MemoryPoolList;
    MemoryPoolList* s_StaticPools = nullptr;

    void CreateStaticPoolList()
    {
        if (s_StaticPools == nullptr)
            s_StaticPools = new (NewWithLabel(sizeof(MemoryPoolList), kMemPoolAlloc, "Runtime/Utilities/MemoryPool", __LINE__)) MemoryPoolList(kMemPoolAlloc);
    }

    void DestroyStaticPoolList()
    {
        if (s_StaticPools == nullptr)
            return;
        // The list owns its pools, so register a pool once and do not delete it elsewhere.
        // Deleting a pool also returns its bubbles.
        for (MemoryPool* pool : *s_StaticPools)
            KESTO_DELETE(pool, kMemPoolAlloc);
        KESTO_DELETE(s_StaticPools, kMemPoolAlloc);
    }

    RegisterRuntimeInitializeAndCleanup s_StaticPoolsRegistration(CreateStaticPoolList, DestroyStaticPoolList);
}

void RegisterStaticMemoryPool(MemoryPool* pool)
{
    if (pool == nullptr)
        return;
    CreateStaticPoolList(); // a pool registered before start-up still finds the list
    if (s_StaticPools != nullptr)
        s_StaticPools->push_back(pool);
}

int GetStaticMemoryPoolCount()
{
    return s_StaticPools ? int(s_StaticPools->size()) : 0;
}
