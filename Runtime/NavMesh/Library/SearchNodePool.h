#pragma once

#include "Runtime/NavMesh/Library/NavMeshTypes.h"
#include <cstddef>

enum : uint32_t
{
    NAV_NODE_PARENT_MASK = 0x3FFFFFFFu,
    NAV_NODE_OPEN = 0x40000000u,
    NAV_NODE_CLOSED = 0x80000000u,
};

struct dtSearchNode
{
    float pos[3];
    float cost;
    float total;
    // The estimate to the goal, set when the search first reaches the node.
    float heuristic;
    uint32_t parentAndFlags;
    dtPolyHandle id;

    uint32_t Parent() const { return parentAndFlags & NAV_NODE_PARENT_MASK; }
    void SetParent(uint32_t index) { parentAndFlags = (parentAndFlags & ~NAV_NODE_PARENT_MASK) | (index & NAV_NODE_PARENT_MASK); }
    bool IsOpen() const { return (parentAndFlags & NAV_NODE_OPEN) != 0; }
    bool IsClosed() const { return (parentAndFlags & NAV_NODE_CLOSED) != 0; }
};

class dtTiledMesh;

// Search nodes handed out from a fixed array and found again by polygon handle. Node indexes are
// 16 bits with 0xFFFF as the end mark, so a pool holds fewer than 65535 nodes.
//
// Nodes are found through a hash of the handle. A pool may also keep a direct table with one
// entry per polygon of a mesh's tiles (as they were when the table was made): a handle of such a
// polygon finds its node there, unless the entry already holds the polygon under another salt.
// Either way a handle always finds the node made for it, and nodes are made in call order.
class dtSearchNodePool
{
public:
    // Null when a size is out of range or memory runs out.
    static dtSearchNodePool* Create(int maxNodes, int hashSize);
    static void Destroy(dtSearchNodePool* pool);
    // The direct table for the polygons of the mesh's tiles; false when memory runs out (the
    // pool then works through the hash alone).
    bool IndexPolygonsOf(const dtTiledMesh& mesh);

    void Clear();
    dtSearchNode* FindNode(dtPolyHandle id) const
    {
        const uint32_t* entry = DirectEntry(id);
        if (entry != nullptr)
        {
            if ((*entry >> 16) != m_Generation)
                return nullptr;
            dtSearchNode* node = &m_Nodes[*entry & 0xFFFF];
            if (node->id == id)
                return node;
        }
        return FindHashedNode(id);
    }
    dtSearchNode* GetNode(dtPolyHandle id)
    {
        uint32_t* entry = DirectEntry(id);
        return entry != nullptr ? GetNodeAt(*entry, id) : GetHashedNode(id);
    }
    // The direct entries of the polygons of a handle's tile (count of them; null when none):
    // GetNodeAt(entries[i], handle of polygon i) is GetNode(that handle).
    uint32_t* DirectEntriesOfTile(dtPolyHandle id, uint32_t& count) const
    {
        const uint32_t tile = (id >> m_PolyBits) & m_TileMask;
        count = 0;
        if (tile >= m_DirectTileCount)
            return nullptr;
        count = m_DirectRanges[tile].count;
        return &m_Direct[m_DirectRanges[tile].first];
    }
    dtSearchNode* GetNodeAt(uint32_t& entry, dtPolyHandle id)
    {
        if ((entry >> 16) != m_Generation)
        {
            if (m_NodeCount >= m_MaxNodes)
                return nullptr;
            const uint32_t index = uint32_t(m_NodeCount++);
            entry = (m_Generation << 16) | index;
            return InitNode(index, id);
        }
        dtSearchNode* node = &m_Nodes[entry & 0xFFFF];
        return node->id == id ? node : GetHashedNode(id);
    }
    uint32_t NodeIndexOf(const dtSearchNode* node) const { return node != nullptr ? uint32_t(node - m_Nodes) + 1 : 0; }
    dtSearchNode* NodeAtIndex(uint32_t index) const { return index != 0 ? &m_Nodes[index - 1] : nullptr; }
    int GetNodeCount() const { return m_NodeCount; }
    int GetMaxNodes() const { return m_MaxNodes; }

private:
    dtSearchNodePool() = default;
    uint32_t Bucket(dtPolyHandle id) const;
    dtSearchNode* FindHashedNode(dtPolyHandle id) const;
    dtSearchNode* GetHashedNode(dtPolyHandle id);
    dtSearchNode* InitNode(uint32_t index, dtPolyHandle id)
    {
        dtSearchNode& node = m_Nodes[index];
        node.cost = 0.0f;
        node.total = 0.0f;
        node.heuristic = 0.0f;
        node.parentAndFlags = 0;
        node.id = id;
        return &node;
    }
    // The direct entry of a handle's polygon, null when the table has none for it.
    uint32_t* DirectEntry(dtPolyHandle id) const
    {
        const uint32_t tile = (id >> m_PolyBits) & m_TileMask;
        if (tile >= m_DirectTileCount)
            return nullptr;
        const uint32_t polygon = id & m_PolyMask;
        const DirectRange& range = m_DirectRanges[tile];
        return polygon < range.count ? &m_Direct[range.first + polygon] : nullptr;
    }

    struct DirectRange
    {
        uint32_t first;
        uint32_t count;
    };

    dtSearchNode* m_Nodes = nullptr;
    uint16_t* m_First = nullptr;
    uint16_t* m_Next = nullptr;
    int m_MaxNodes = 0;
    int m_HashSize = 0;
    int m_NodeCount = 0;
    // Direct entries: the generation of the search that made the node (high 16 bits; entries of
    // other generations are empty) and the node's index.
    uint32_t* m_Direct = nullptr;
    DirectRange* m_DirectRanges = nullptr;
    uint32_t m_DirectTileCount = 0;
    size_t m_DirectEntryCount = 0;
    uint32_t m_Generation = 1;
    uint32_t m_PolyBits = 0;
    uint32_t m_PolyMask = 0;
    uint32_t m_TileMask = 0;
};

// The open list: a binary min-heap on the nodes' totals. Each entry keeps its node's total beside
// the pointer (taken at Push and Modify), so ordering reads no node. The searches push and pop
// once per expanded polygon, so those stay inline.
class dtSearchHeap
{
public:
    static dtSearchHeap* Create(int capacity);
    static void Destroy(dtSearchHeap* heap);

    void Clear() { m_Size = 0; }
    bool Empty() const { return m_Size == 0; }
    dtSearchNode* Top() const { return m_Heap[0].node; }
    void Push(dtSearchNode* node)
    {
        // The heap holds every node of the pool at most once, so it never outgrows the pool.
        if (m_Size > m_Capacity)
            return;
        m_Size++;
        BubbleUp(size_t(m_Size - 1), Entry { node->total, node });
    }
    dtSearchNode* Pop()
    {
        dtSearchNode* top = m_Heap[0].node;
        m_Size--;
        TrickleDown(0, m_Heap[m_Size]);
        return top;
    }
    void Modify(dtSearchNode* node);
    int GetSize() const { return m_Size; }

private:
    dtSearchHeap() = default;
    struct Entry
    {
        float total;
        dtSearchNode* node;
    };
    void BubbleUp(size_t i, Entry entry)
    {
        while (i > 0)
        {
            const size_t parent = (i - 1) >> 1;
            if (!(m_Heap[parent].total > entry.total))
                break;
            m_Heap[i] = m_Heap[parent];
            i = parent;
        }
        m_Heap[i] = entry;
    }
    void TrickleDown(size_t i, Entry entry)
    {
        // Down the smaller child (the right one only when strictly smaller), then a last left
        // child without a right one.
        Entry* const heap = m_Heap;
        const size_t size = size_t(m_Size);
        Entry* hole = heap + i;
        size_t child = i * 2 + 1;
        while (child + 1 < size)
        {
            const Entry* pair = heap + child;
            const size_t right = size_t(pair[0].total > pair[1].total);
            child += right;
            *hole = pair[right];
            hole = heap + child;
            child = child * 2 + 1;
        }
        if (child < size)
        {
            *hole = heap[child];
            hole = heap + child;
        }
        BubbleUp(size_t(hole - heap), entry);
    }

    Entry* m_Heap = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};
