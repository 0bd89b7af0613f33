#include "Runtime/Utilities/AllocationPageTable.h"
#include "Runtime/Utilities/LowLevelAllocator.h"

namespace
{
    const int kLeafBits = 12;   // address bits 15..4
    const int kInnerBits = 12;  // 27..16 and 39..28
    const int kRootBits = 8;    // 47..40
    const uint64_t kLeafMask = (1u << kLeafBits) - 1;
    const uint64_t kInnerMask = (1u << kInnerBits) - 1;
    const uint64_t kRootMask = (1u << kRootBits) - 1;

    inline uint64_t Granule(const void* ptr) { return reinterpret_cast<uint64_t>(ptr) >> 4; }
}

struct AllocationPageTable::Leaf
{
    uint32_t count;
    uint64_t bits[(1u << kLeafBits) / 64];
};

struct AllocationPageTable::Inner
{
    uint32_t count;
    void* children[1u << kInnerBits];
};

struct AllocationPageTable::Root
{
    Root* next;
    uint64_t upperKey;
    uint32_t count;
    Inner* children[1u << kRootBits];
};

AllocationPageTable::Root* AllocationPageTable::FindRoot(uint64_t upperKey) const
{
    for (Root* root = m_Roots; root != nullptr; root = root->next)
        if (root->upperKey == upperKey)
            return root;
    return nullptr;
}

bool AllocationPageTable::Contains(const void* ptr) const
{
    // Blocks start on 16-byte boundaries; anything else is inside some block.
    if (reinterpret_cast<uintptr_t>(ptr) & 15)
        return false;
    uint64_t g = Granule(ptr);
    const Root* root = FindRoot(g >> (kLeafBits + 2 * kInnerBits + kRootBits));
    if (root == nullptr)
        return false;
    const Inner* high = root->children[(g >> (kLeafBits + 2 * kInnerBits)) & kRootMask];
    if (high == nullptr)
        return false;
    const Inner* low = static_cast<const Inner*>(high->children[(g >> (kLeafBits + kInnerBits)) & kInnerMask]);
    if (low == nullptr)
        return false;
    const Leaf* leaf = static_cast<const Leaf*>(low->children[(g >> kLeafBits) & kInnerMask]);
    if (leaf == nullptr)
        return false;
    uint64_t bit = g & kLeafMask;
    return (leaf->bits[bit >> 6] >> (bit & 63)) & 1;
}

bool AllocationPageTable::Insert(const void* ptr)
{
    uint64_t g = Granule(ptr);
    uint64_t upperKey = g >> (kLeafBits + 2 * kInnerBits + kRootBits);
    Root* root = FindRoot(upperKey);
    bool newRoot = false;
    if (root == nullptr)
    {
        root = static_cast<Root*>(LowLevelAllocator::Calloc(1, sizeof(Root)));
        if (root == nullptr)
            return false;
        root->upperKey = upperKey;
        newRoot = true;
    }
    Inner*& highSlot = root->children[(g >> (kLeafBits + 2 * kInnerBits)) & kRootMask];
    Inner* high = highSlot;
    bool newHigh = high == nullptr;
    if (newHigh && (high = static_cast<Inner*>(LowLevelAllocator::Calloc(1, sizeof(Inner)))) == nullptr)
    {
        if (newRoot)
            LowLevelAllocator::Free(root);
        return false;
    }
    void*& lowSlot = high->children[(g >> (kLeafBits + kInnerBits)) & kInnerMask];
    Inner* low = static_cast<Inner*>(lowSlot);
    bool newLow = low == nullptr;
    if (newLow && (low = static_cast<Inner*>(LowLevelAllocator::Calloc(1, sizeof(Inner)))) == nullptr)
    {
        if (newHigh)
            LowLevelAllocator::Free(high);
        if (newRoot)
            LowLevelAllocator::Free(root);
        return false;
    }
    void*& leafSlot = low->children[(g >> kLeafBits) & kInnerMask];
    Leaf* leaf = static_cast<Leaf*>(leafSlot);
    bool newLeaf = leaf == nullptr;
    if (newLeaf && (leaf = static_cast<Leaf*>(LowLevelAllocator::Calloc(1, sizeof(Leaf)))) == nullptr)
    {
        if (newLow)
            LowLevelAllocator::Free(low);
        if (newHigh)
            LowLevelAllocator::Free(high);
        if (newRoot)
            LowLevelAllocator::Free(root);
        return false;
    }

    uint64_t bit = g & kLeafMask;
    uint64_t mask = uint64_t(1) << (bit & 63);
    if (leaf->bits[bit >> 6] & mask)
        return true; // already recorded
    leaf->bits[bit >> 6] |= mask;

    if (newRoot)
    {
        root->next = m_Roots;
        m_Roots = root;
        m_BookKeepingBytes += sizeof(Root);
    }
    if (newHigh)
    {
        highSlot = high;
        m_BookKeepingBytes += sizeof(Inner);
    }
    if (newLow)
    {
        lowSlot = low;
        m_BookKeepingBytes += sizeof(Inner);
    }
    if (newLeaf)
    {
        leafSlot = leaf;
        m_BookKeepingBytes += sizeof(Leaf);
    }
    // Every level counts the live entries below it.
    leaf->count++;
    low->count++;
    high->count++;
    root->count++;
    return true;
}

void AllocationPageTable::Erase(const void* ptr)
{
    uint64_t g = Granule(ptr);
    uint64_t upperKey = g >> (kLeafBits + 2 * kInnerBits + kRootBits);
    Root** rootLink = &m_Roots;
    while (*rootLink != nullptr && (*rootLink)->upperKey != upperKey)
        rootLink = &(*rootLink)->next;
    Root* root = *rootLink;
    if (root == nullptr)
        return;
    Inner*& highSlot = root->children[(g >> (kLeafBits + 2 * kInnerBits)) & kRootMask];
    Inner* high = highSlot;
    if (high == nullptr)
        return;
    void*& lowSlot = high->children[(g >> (kLeafBits + kInnerBits)) & kInnerMask];
    Inner* low = static_cast<Inner*>(lowSlot);
    if (low == nullptr)
        return;
    void*& leafSlot = low->children[(g >> kLeafBits) & kInnerMask];
    Leaf* leaf = static_cast<Leaf*>(leafSlot);
    if (leaf == nullptr)
        return;
    uint64_t bit = g & kLeafMask;
    uint64_t mask = uint64_t(1) << (bit & 63);
    if (!(leaf->bits[bit >> 6] & mask))
        return;
    leaf->bits[bit >> 6] &= ~mask;

    if (--leaf->count == 0)
    {
        LowLevelAllocator::Free(leaf);
        leafSlot = nullptr;
        m_BookKeepingBytes -= sizeof(Leaf);
    }
    if (--low->count == 0)
    {
        LowLevelAllocator::Free(low);
        lowSlot = nullptr;
        m_BookKeepingBytes -= sizeof(Inner);
    }
    if (--high->count == 0)
    {
        LowLevelAllocator::Free(high);
        highSlot = nullptr;
        m_BookKeepingBytes -= sizeof(Inner);
    }
    if (--root->count == 0)
    {
        *rootLink = root->next;
        LowLevelAllocator::Free(root);
        m_BookKeepingBytes -= sizeof(Root);
    }
}

void AllocationPageTable::Clear()
{
    while (m_Roots != nullptr)
    {
        Root* root = m_Roots;
        m_Roots = root->next;
        for (Inner* high : root->children)
        {
            if (high == nullptr)
                continue;
            for (void* lowPointer : high->children)
            {
                Inner* low = static_cast<Inner*>(lowPointer);
                if (low == nullptr)
                    continue;
                for (void* leaf : low->children)
                    LowLevelAllocator::Free(leaf);
                LowLevelAllocator::Free(low);
            }
            LowLevelAllocator::Free(high);
        }
        LowLevelAllocator::Free(root);
    }
    m_BookKeepingBytes = 0;
}
