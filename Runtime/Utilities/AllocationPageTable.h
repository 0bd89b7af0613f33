#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Records which 16-byte aligned addresses start a live block, over the whole 64-bit address
// space. Levels: address bits 63..48 pick a root from a short list (normally the single root 0),
// 47..40 one of 256 entries, 39..28 and 27..16 one of 4096 entries each, 15..4 the bit in a
// 512-byte leaf. Tables are zero-filled when first needed and kept until Clear. Contains, Insert
// and Erase need no lock: a table is installed by compare-and-swap and a bit is set or cleared by
// one atomic operation, so threads recording different blocks never lose each other's bits.
// Clear must not run concurrently with anything else. Lookups are inline: every allocation and
// free of the allocators that use the table makes one.
class AllocationPageTable
{
public:
    AllocationPageTable() : m_Roots(nullptr), m_BookKeepingBytes(0) {}
    ~AllocationPageTable() { Clear(); }

    // False when a table could not be allocated (nothing is recorded then).
    bool Insert(const void* ptr)
    {
        uint64_t mask;
        if (std::atomic<uint64_t>* word = FindWord(ptr, mask))
        {
            word->fetch_or(mask, std::memory_order_release);
            return true;
        }
        return InsertWithNewTables(ptr);
    }

    void Erase(const void* ptr)
    {
        uint64_t mask;
        if (std::atomic<uint64_t>* word = FindWord(ptr, mask))
            word->fetch_and(~mask, std::memory_order_release);
    }

    bool Contains(const void* ptr) const
    {
        // Blocks start on 16-byte boundaries; anything else is inside some block.
        if (reinterpret_cast<uintptr_t>(ptr) & 15)
            return false;
        uint64_t mask;
        std::atomic<uint64_t>* word = FindWord(ptr, mask);
        return word != nullptr && (word->load(std::memory_order_acquire) & mask) != 0;
    }

    // Clears the bit of ptr when it is set; false when it was not.
    bool TestAndErase(const void* ptr)
    {
        if (reinterpret_cast<uintptr_t>(ptr) & 15)
            return false;
        uint64_t mask;
        std::atomic<uint64_t>* word = FindWord(ptr, mask);
        return word != nullptr && (word->fetch_and(~mask, std::memory_order_acq_rel) & mask) != 0;
    }

    void Clear();

    // Bytes held by the tables.
    size_t GetBookKeepingBytes() const { return m_BookKeepingBytes.load(std::memory_order_relaxed); }

    AllocationPageTable(const AllocationPageTable&) = delete;
    AllocationPageTable& operator=(const AllocationPageTable&) = delete;

private:
    enum
    {
        kLeafBits = 12,  // address bits 15..4
        kInnerBits = 12, // 27..16 and 39..28
        kRootBits = 8,   // 47..40
        kLowShift = 4 + kLeafBits,
        kHighShift = kLowShift + kInnerBits,
        kRootShift = kHighShift + kInnerBits,
        kUpperShift = kRootShift + kRootBits,
    };

    struct Leaf
    {
        std::atomic<uint64_t> bits[(1u << kLeafBits) / 64];
    };
    struct Inner
    {
        std::atomic<void*> children[1u << kInnerBits];
    };
    struct Root
    {
        Root* next;
        uint64_t upperKey;
        std::atomic<Inner*> children[1u << kRootBits];
    };

    Root* FindRoot(uint64_t upperKey) const
    {
        Root* root = m_Roots.load(std::memory_order_acquire);
        while (root != nullptr && root->upperKey != upperKey)
            root = root->next;
        return root;
    }

    // The leaf word holding ptr's bit, and the bit; null when a table on the way is missing.
    std::atomic<uint64_t>* FindWord(const void* ptr, uint64_t& mask) const
    {
        uint64_t a = reinterpret_cast<uint64_t>(ptr);
        Root* root = FindRoot(a >> kUpperShift);
        if (root == nullptr)
            return nullptr;
        Inner* high = root->children[(a >> kRootShift) & ((1u << kRootBits) - 1)].load(std::memory_order_acquire);
        if (high == nullptr)
            return nullptr;
        Inner* low = static_cast<Inner*>(high->children[(a >> kHighShift) & ((1u << kInnerBits) - 1)].load(std::memory_order_acquire));
        if (low == nullptr)
            return nullptr;
        Leaf* leaf = static_cast<Leaf*>(low->children[(a >> kLowShift) & ((1u << kInnerBits) - 1)].load(std::memory_order_acquire));
        if (leaf == nullptr)
            return nullptr;
        mask = uint64_t(1) << ((a >> 4) & 63);
        return &leaf->bits[(a >> 10) & ((1u << (kLeafBits - 6)) - 1)];
    }

    bool InsertWithNewTables(const void* ptr);
    Root* FindOrAddRoot(uint64_t upperKey);
    template<class T, class Slot> T* FindOrAddTable(std::atomic<Slot*>& slot);

    std::atomic<Root*> m_Roots;
    std::atomic<size_t> m_BookKeepingBytes;
};
