#include "Runtime/Utilities/AllocationPageTable.h"
#include "Runtime/Utilities/LowLevelAllocator.h"

namespace
{
    const int kLeafBits = 12;   // address bits 15..4
    const int kInnerBits = 12;  // 27..16 and 39..28
    const int kRootBits = 8;    // 47..40
    const int kLowShift = kLeafBits;
    const int kHighShift = kLeafBits + kInnerBits;
    const int kRootShift = kLeafBits + 2 * kInnerBits;
    const int kUpperShift = kRootShift + kRootBits;
    const uint64_t kLeafMask = (1u << kLeafBits) - 1;
    const uint64_t kInnerMask = (1u << kInnerBits) - 1;
    const uint64_t kRootMask = (1u << kRootBits) - 1;

    inline uint64_t Granule(const void* ptr) { return reinterpret_cast<uint64_t>(ptr) >> 4; }

    template<class T>
    T* NewTable()
    {
        // Zero bytes are valid empty atomics.
        return static_cast<T*>(LowLevelAllocator::Calloc(1, sizeof(T)));
    }
}

struct AllocationPageTable::Leaf
{
    std::atomic<uint64_t> bits[(1u << kLeafBits) / 64];
};

struct AllocationPageTable::Inner
{
    std::atomic<void*> children[1u << kInnerBits];
};

struct AllocationPageTable::Root
{
    Root* next;
    uint64_t upperKey;
    std::atomic<Inner*> children[1u << kRootBits];
};

AllocationPageTable::Root* AllocationPageTable::FindRoot(uint64_t upperKey) const
{
    for (Root* root = m_Roots.load(std::memory_order_acquire); root != nullptr; root = root->next)
        if (root->upperKey == upperKey)
            return root;
    return nullptr;
}

std::atomic<uint64_t>* AllocationPageTable::FindWord(const void* ptr, uint64_t* mask) const
{
    uint64_t g = Granule(ptr);
    Root* root = FindRoot(g >> kUpperShift);
    if (root == nullptr)
        return nullptr;
    Inner* high = root->children[(g >> kRootShift) & kRootMask].load(std::memory_order_acquire);
    if (high == nullptr)
        return nullptr;
    Inner* low = static_cast<Inner*>(high->children[(g >> kHighShift) & kInnerMask].load(std::memory_order_acquire));
    if (low == nullptr)
        return nullptr;
    Leaf* leaf = static_cast<Leaf*>(low->children[(g >> kLowShift) & kInnerMask].load(std::memory_order_acquire));
    if (leaf == nullptr)
        return nullptr;
    uint64_t bit = g & kLeafMask;
    *mask = uint64_t(1) << (bit & 63);
    return &leaf->bits[bit >> 6];
}

bool AllocationPageTable::Contains(const void* ptr) const
{
    // Blocks start on 16-byte boundaries; anything else is inside some block.
    if (reinterpret_cast<uintptr_t>(ptr) & 15)
        return false;
    uint64_t mask;
    std::atomic<uint64_t>* word = FindWord(ptr, &mask);
    return word != nullptr && (word->load(std::memory_order_acquire) & mask) != 0;
}

bool AllocationPageTable::Insert(const void* ptr)
{
    uint64_t g = Granule(ptr);
    uint64_t upperKey = g >> kUpperShift;
    Root* root = FindRoot(upperKey);
    if (root == nullptr)
    {
        root = NewTable<Root>();
        if (root == nullptr)
            return false;
        root->upperKey = upperKey;
        root->next = m_Roots.load(std::memory_order_relaxed);
        m_Roots.store(root, std::memory_order_release);
        m_BookKeepingBytes += sizeof(Root);
    }
    std::atomic<Inner*>& highSlot = root->children[(g >> kRootShift) & kRootMask];
    Inner* high = highSlot.load(std::memory_order_relaxed);
    if (high == nullptr)
    {
        if ((high = NewTable<Inner>()) == nullptr)
            return false;
        highSlot.store(high, std::memory_order_release);
        m_BookKeepingBytes += sizeof(Inner);
    }
    std::atomic<void*>& lowSlot = high->children[(g >> kHighShift) & kInnerMask];
    Inner* low = static_cast<Inner*>(lowSlot.load(std::memory_order_relaxed));
    if (low == nullptr)
    {
        if ((low = NewTable<Inner>()) == nullptr)
            return false;
        lowSlot.store(low, std::memory_order_release);
        m_BookKeepingBytes += sizeof(Inner);
    }
    std::atomic<void*>& leafSlot = low->children[(g >> kLowShift) & kInnerMask];
    Leaf* leaf = static_cast<Leaf*>(leafSlot.load(std::memory_order_relaxed));
    if (leaf == nullptr)
    {
        if ((leaf = NewTable<Leaf>()) == nullptr)
            return false;
        leafSlot.store(leaf, std::memory_order_release);
        m_BookKeepingBytes += sizeof(Leaf);
    }
    uint64_t bit = g & kLeafMask;
    leaf->bits[bit >> 6].fetch_or(uint64_t(1) << (bit & 63), std::memory_order_release);
    return true;
}

void AllocationPageTable::Erase(const void* ptr)
{
    uint64_t mask;
    if (std::atomic<uint64_t>* word = FindWord(ptr, &mask))
        word->fetch_and(~mask, std::memory_order_release);
}

void AllocationPageTable::Clear()
{
    Root* root = m_Roots.exchange(nullptr, std::memory_order_acq_rel);
    while (root != nullptr)
    {
        Root* next = root->next;
        for (std::atomic<Inner*>& highSlot : root->children)
        {
            Inner* high = highSlot.load(std::memory_order_relaxed);
            if (high == nullptr)
                continue;
            for (std::atomic<void*>& lowSlot : high->children)
            {
                Inner* low = static_cast<Inner*>(lowSlot.load(std::memory_order_relaxed));
                if (low == nullptr)
                    continue;
                for (std::atomic<void*>& leaf : low->children)
                    LowLevelAllocator::Free(leaf.load(std::memory_order_relaxed));
                LowLevelAllocator::Free(low);
            }
            LowLevelAllocator::Free(high);
        }
        LowLevelAllocator::Free(root);
        root = next;
    }
    m_BookKeepingBytes = 0;
}
