/*
 * Builds and tears down the node pool and the open list a path search works on, and holds the
 * pool's slower lookups. Nodes live in one array and are numbered by a single counter, whether
 * GetHashedNode here or GetNodeAt in the header makes them. A node is reached either through a
 * bucket chain of 16-bit indexes or through a direct entry that packs a generation with the node's
 * index. Clear starts a new search by dropping both routes at once.
 */
#include "Runtime/NavMesh/Library/SearchNodePool.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include <cstring>
#include <new>

dtSearchNodePool* dtSearchNodePool::Create(int maxNodes, int hashSize)
{
    // Bucket masks with hashSize - 1, which reaches every bucket only for a power of two: 24 & 23
    // is 16, so 24 is refused.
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
    // Bytes of 0xFF make each 16-bit element 0xFFFF, the end mark, so all chains start empty.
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
    dtFree(pool->m_Direct);
    dtFree(pool->m_DirectRanges);
    // The pool was built by placement new, so its destructor is called by hand before the memory
    // goes back.
    pool->~dtSearchNodePool();
    dtFree(pool);
}

// Also returns true when no table is made, and the pool then uses the hash alone. Call it between
// searches: new entries are empty, so a node already made through the hash would be missed by
// FindNode.
bool dtSearchNodePool::IndexPolygonsOf(const dtTiledMesh& mesh)
{
    dtFree(m_Direct);
    dtFree(m_DirectRanges);
    m_Direct = nullptr;
    m_DirectRanges = nullptr;
    // With a count of 0 DirectEntry returns null for any handle, so the early returns below leave
    // a working pool.
    m_DirectTileCount = 0;
    m_DirectEntryCount = 0;
    const uint32_t polyBits = mesh.GetPolyBits(), tileBits = mesh.GetTileBits();
    if (polyBits + tileBits >= 32)
        return true;
    // Ranges up to the highest tile index in use, entries for the polygons of the tiles present.
    // Calls visit(tile index, polygon count) for each tile present.
    auto forEachTile = [&mesh](auto&& visit) {
        for (int slot = 0; slot < mesh.GetTileCapacity(); ++slot)
        {
            const dtTile* tile = mesh.GetTile(slot);
            if (tile->header == nullptr)
                continue;
            uint32_t salt, index, polygon;
            mesh.DecodePolyHandle(mesh.FirstPolyHandleOfTile(tile), salt, index, polygon);
            visit(index, uint32_t(tile->header->polygonCount));
        }
    };
    uint32_t tileCount = 0;
    uint64_t entries = 0;
    // Tiles 0 and 3 with 6 and 4 polygons give 4 ranges and 10 entries; the ranges of tiles 1 and
    // 2 stay at count 0.
    forEachTile([&](uint32_t index, uint32_t polygons) {
        tileCount = dtMax(tileCount, index + 1);
        entries += polygons;
    });
    if (tileCount == 0 || entries >= 0xFFFFFFFFu)
        return true;
    m_DirectRanges = dtAllocateArray<DirectRange>(tileCount);
    // The spare entry keeps the address of an empty last range inside the array.
    m_Direct = dtAllocateArray<uint32_t>(size_t(entries) + 1);
    if (m_DirectRanges == nullptr || m_Direct == nullptr)
    {
        dtFree(m_Direct);
        dtFree(m_DirectRanges);
        m_Direct = nullptr;
        m_DirectRanges = nullptr;
        return false;
    }
    std::memset(m_DirectRanges, 0, sizeof(DirectRange) * tileCount);
    std::memset(m_Direct, 0, sizeof(uint32_t) * (size_t(entries) + 1));
    uint32_t first = 0;
    forEachTile([&](uint32_t index, uint32_t polygons) {
        m_DirectRanges[index] = DirectRange { first, polygons };
        first += polygons;
    });
    m_PolyBits = polyBits;
    m_PolyMask = (1u << polyBits) - 1;
    m_TileMask = (1u << tileBits) - 1;
    m_DirectTileCount = tileCount;
    m_DirectEntryCount = size_t(entries);
    // The entries start empty for the next search.
    m_Generation = 1;
    return true;
}

void dtSearchNodePool::Clear()
{
    std::memset(m_First, 0xFF, sizeof(uint16_t) * size_t(m_HashSize));
    m_NodeCount = 0;
    if (m_Direct == nullptr)
        return;
    // Raising the generation empties the direct entries without touching them. It must fit in 16
    // bits, so on reaching 0x10000 the entries are wiped to generation 0, which is never current,
    // and counting restarts at 1.
    if (++m_Generation > 0xFFFF)
    {
        std::memset(m_Direct, 0, sizeof(uint32_t) * m_DirectEntryCount);
        m_Generation = 1;
    }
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

// Nodes made through a direct entry are on no chain, so FindNode has to check the entry first.
dtSearchNode* dtSearchNodePool::FindHashedNode(dtPolyHandle id) const
{
    for (uint16_t i = m_First[Bucket(id)]; i != 0xFFFF; i = m_Next[i])
        if (m_Nodes[i].id == id)
            return &m_Nodes[i];
    return nullptr;
}

dtSearchNode* dtSearchNodePool::GetHashedNode(dtPolyHandle id)
{
    const uint32_t bucket = Bucket(id);
    for (uint16_t i = m_First[bucket]; i != 0xFFFF; i = m_Next[i])
        if (m_Nodes[i].id == id)
            return &m_Nodes[i];
    // Tested after the chain walk, so a full pool still returns the nodes it has.
    if (m_NodeCount >= m_MaxNodes)
        return nullptr;
    const uint16_t index = uint16_t(m_NodeCount++);
    // The new node becomes the chain's head: with 3 at the head, node 7 gets m_Next[7] = 3, then
    // m_First = 7.
    m_Next[index] = m_First[bucket];
    m_First[bucket] = index;
    return InitNode(index, id);
}

dtSearchHeap* dtSearchHeap::Create(int capacity)
{
    if (capacity < 1)
        return nullptr;
    void* memory = dtAllocate(sizeof(dtSearchHeap));
    if (memory == nullptr)
        return nullptr;
    dtSearchHeap* heap = new (memory) dtSearchHeap();
    // Push refuses only once m_Size exceeds m_Capacity, so with capacity 8 a ninth entry can land
    // in m_Heap[8].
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

// Call this after lowering node->total, since the heap orders by its own copy. The entry only
// moves up, so a raised total would break the order. The search is linear, and a node not in the
// heap is ignored.
void dtSearchHeap::Modify(dtSearchNode* node)
{
    for (int i = 0; i < m_Size; ++i)
        if (m_Heap[i].node == node)
        {
            BubbleUp(size_t(i), Entry { node->total, node });
            return;
        }
}
