#pragma once

#include "Runtime/NavMesh/Library/NavMeshTypes.h"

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

// Search nodes handed out from a fixed array and found again by polygon handle. Node indexes are
// 16 bits with 0xFFFF as the end mark, so a pool holds fewer than 65535 nodes.
class dtSearchNodePool
{
public:
    // Null when a size is out of range or memory runs out.
    static dtSearchNodePool* Create(int maxNodes, int hashSize);
    static void Destroy(dtSearchNodePool* pool);

    void Clear();
    dtSearchNode* FindNode(dtPolyHandle id) const;
    dtSearchNode* GetNode(dtPolyHandle id);
    uint32_t NodeIndexOf(const dtSearchNode* node) const { return node != nullptr ? uint32_t(node - m_Nodes) + 1 : 0; }
    dtSearchNode* NodeAtIndex(uint32_t index) const { return index != 0 ? &m_Nodes[index - 1] : nullptr; }
    int GetNodeCount() const { return m_NodeCount; }
    int GetMaxNodes() const { return m_MaxNodes; }

private:
    dtSearchNodePool() = default;
    uint32_t Bucket(dtPolyHandle id) const;

    dtSearchNode* m_Nodes = nullptr;
    uint16_t* m_First = nullptr;
    uint16_t* m_Next = nullptr;
    int m_MaxNodes = 0;
    int m_HashSize = 0;
    int m_NodeCount = 0;
};

// The open list: a binary min-heap on the nodes' totals. Each entry keeps its node's total beside
// the pointer (taken at Push and Modify), so ordering reads no node.
class dtSearchHeap
{
public:
    static dtSearchHeap* Create(int capacity);
    static void Destroy(dtSearchHeap* heap);

    void Clear() { m_Size = 0; }
    bool Empty() const { return m_Size == 0; }
    dtSearchNode* Top() const { return m_Heap[0].node; }
    void Push(dtSearchNode* node);
    dtSearchNode* Pop();
    void Modify(dtSearchNode* node);
    int GetSize() const { return m_Size; }

private:
    dtSearchHeap() = default;
    struct Entry
    {
        float total;
        dtSearchNode* node;
    };
    void BubbleUp(int i, Entry entry);
    void TrickleDown(int i, Entry entry);

    Entry* m_Heap = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};
