#pragma once

#include "Runtime/Utilities/MemoryLabels.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/dynamic_array.h"

// Hands out fixed-size blocks from large chunks ("bubbles") and takes them back in constant time,
// without a per-block header. Bubbles are returned only by DeallocateAll or destruction.
// Used by one thread at a time.
class MemoryPool
{
public:
    MemoryPool(int blockSize, int bubbleSize, MemoryLabel label = kMemPoolAlloc);
    // The name and the thread-check flag are accepted for callers' convenience and not kept.
    MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize, MemoryLabel label = kMemPoolAlloc);
    ~MemoryPool();

    // Null (with an error) when size exceeds the block size, or when no bubble can be made.
    void* Allocate(size_t size);
    void* AllocateBlock() { return Allocate(m_BlockSize); }
    // Null is ignored. Whether the block belongs to the pool is not checked.
    void Deallocate(void* block);
    void DeallocateAll();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    int GetBubbleCount() const { return int(m_Bubbles.size()); }
    int GetAllocatedCount() const { return m_AllocatedCount; }
    void SetAllowGrowing(bool allow) { m_AllowGrowing = allow; }

    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

private:
    struct Block
    {
        Block* next;
    };

    void AllocNewBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    Block* m_FreeList;
    bool m_AllowGrowing;
    MemoryLabel m_Label;
    int m_AllocatedCount;
};

// Pools that live for the whole process; engine cleanup destroys them (they must have been
// made with KESTO_NEW under the label PoolAlloc).
void RegisterStaticMemoryPool(MemoryPool* pool);
int GetStaticMemoryPoolCount();

// Node storage for containers of single nodes (the delayed-call queue, the GUI's layout list):
// single nodes from one process-wide pool per node type, "mempoolalloc", growing in bubbles of
// 32768 bytes; anything larger from the pool's label.
template<class T>
class StaticPoolAllocator
{
public:
    typedef T value_type;
    StaticPoolAllocator() = default;
    template<class U>
    StaticPoolAllocator(const StaticPoolAllocator<U>&) {}

    T* allocate(size_t n)
    {
        if (n == 1)
            return static_cast<T*>(GetPool().Allocate(sizeof(T)));
        return static_cast<T*>(KESTO_MALLOC(kMemPoolAlloc, n * sizeof(T)));
    }
    void deallocate(T* p, size_t n)
    {
        if (n == 1)
            GetPool().Deallocate(p);
        else
            KESTO_FREE(kMemPoolAlloc, p);
    }
    template<class U>
    bool operator==(const StaticPoolAllocator<U>&) const { return true; }
    template<class U>
    bool operator!=(const StaticPoolAllocator<U>&) const { return false; }

private:
    static MemoryPool& GetPool()
    {
        static MemoryPool* pool = []() {
            MemoryPool* created = KESTO_NEW(MemoryPool, kMemPoolAlloc)(false, "mempoolalloc", int(sizeof(T)), 32768, kMemPoolAlloc);
            RegisterStaticMemoryPool(created);
            return created;
        }();
        return *pool;
    }
};
