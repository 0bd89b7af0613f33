#include "Runtime/NavMesh/Library/SearchNodePool.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include <cstring>
#include <new>

dtSearchNodePool* dtSearchNodePool::Create(int maxNodes, int hashSize)
{
    if (maxNodes < 1 || maxNodes >= 0xFFFF || hashSize < 1 || (hashSize & (hashSize - 1)) != 0)
        return nullptr;
    void* memory = dtAllocate(sizeof(dtSearchNodePool));
    if (memory == nullptr)
        return nullptr;
    dtSearchNodePool* pool = new (memory) dtSearchNodePool();
    pool->m_Nodes = dtAllocateArray<dtSearchNode>(size_t(maxNodes));
    pool->m_First = dtAllocateArray<uint16_t>(size_t(hashSize));
    pool->m_Next = dtAllocateArray<uint16_t>(size_t(maxNodes));
    if (pool->m_Nodes == nullptr || pool->m_First == nullptr || pool->m_Next == nullptr)
    {
        Destroy(pool);
        return nullptr;
    }
    pool->m_MaxNodes = maxNodes;
    pool->m_HashSize = hashSize;
    std::memset(pool->m_Nodes, 0, sizeof(dtSearchNode) * size_t(maxNodes));
    std::memset(pool->m_First, 0xFF, sizeof(uint16_t) * size_t(hashSize));
    std::memset(pool->m_Next, 0xFF, sizeof(uint16_t) * size_t(maxNodes));
    return pool;
}

void dtSearchNodePool::Destroy(dtSearchNodePool* pool)
{
    if (pool == nullptr)
        return;
    dtFree(pool->m_Nodes);
    dtFree(pool->m_First);
    dtFree(pool->m_Next);
    pool->~dtSearchNodePool();
    dtFree(pool);
}

void dtSearchNodePool::Clear()
{
    std::memset(m_First, 0xFF, sizeof(uint16_t) * size_t(m_HashSize));
    m_NodeCount = 0;
}

uint32_t dtSearchNodePool::Bucket(dtPolyHandle id) const
{
    uint32_t h = id;
    h += ~(h << 15);
    h ^= (h >> 10);
    h += (h << 3);
    h ^= (h >> 6);
    h += ~(h << 11);
    h ^= (h >> 16);
    return h & uint32_t(m_HashSize - 1);
}

dtSearchNode* dtSearchNodePool::FindNode(dtPolyHandle id) const
{
    for (uint16_t i = m_First[Bucket(id)]; i != 0xFFFF; i = m_Next[i])
        if (m_Nodes[i].id == id)
            return &m_Nodes[i];
    return nullptr;
}

dtSearchNode* dtSearchNodePool::GetNode(dtPolyHandle id)
{
    const uint32_t bucket = Bucket(id);
    for (uint16_t i = m_First[bucket]; i != 0xFFFF; i = m_Next[i])
        if (m_Nodes[i].id == id)
            return &m_Nodes[i];
    if (m_NodeCount >= m_MaxNodes)
        return nullptr;
    const uint16_t index = uint16_t(m_NodeCount++);
    dtSearchNode& node = m_Nodes[index];
    node.cost = 0.0f;
    node.total = 0.0f;
    node.heuristic = 0.0f;
    node.parentAndFlags = 0;
    node.id = id;
    m_Next[index] = m_First[bucket];
    m_First[bucket] = index;
    return &node;
}

dtSearchHeap* dtSearchHeap::Create(int capacity)
{
    if (capacity < 1)
        return nullptr;
    void* memory = dtAllocate(sizeof(dtSearchHeap));
    if (memory == nullptr)
        return nullptr;
    dtSearchHeap* heap = new (memory) dtSearchHeap();
    heap->m_Heap = dtAllocateArray<Entry>(size_t(capacity) + 1);
    if (heap->m_Heap == nullptr)
    {
        Destroy(heap);
        return nullptr;
    }
    heap->m_Capacity = capacity;
    return heap;
}

void dtSearchHeap::Destroy(dtSearchHeap* heap)
{
    if (heap == nullptr)
        return;
    dtFree(heap->m_Heap);
    heap->~dtSearchHeap();
    dtFree(heap);
}

void dtSearchHeap::BubbleUp(int i, Entry entry)
{
    int parent = (i - 1) / 2;
    while (i > 0 && m_Heap[parent].total > entry.total)
    {
        m_Heap[i] = m_Heap[parent];
        i = parent;
        parent = (i - 1) / 2;
    }
    m_Heap[i] = entry;
}

void dtSearchHeap::TrickleDown(int i, Entry entry)
{
    int child = i * 2 + 1;
    while (child < m_Size)
    {
        if (child + 1 < m_Size && m_Heap[child].total > m_Heap[child + 1].total)
            child++;
        m_Heap[i] = m_Heap[child];
        i = child;
        child = i * 2 + 1;
    }
    BubbleUp(i, entry);
}

void dtSearchHeap::Push(dtSearchNode* node)
{
    // The heap holds every node of the pool at most once, so it never outgrows the pool.
    if (m_Size > m_Capacity)
        return;
    m_Size++;
    BubbleUp(m_Size - 1, Entry { node->total, node });
}

dtSearchNode* dtSearchHeap::Pop()
{
    dtSearchNode* top = m_Heap[0].node;
    m_Size--;
    TrickleDown(0, m_Heap[m_Size]);
    return top;
}

void dtSearchHeap::Modify(dtSearchNode* node)
{
    for (int i = 0; i < m_Size; ++i)
        if (m_Heap[i].node == node)
        {
            BubbleUp(i, Entry { node->total, node });
            return;
        }
}
