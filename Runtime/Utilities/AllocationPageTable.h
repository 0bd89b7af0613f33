#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Records which 16-byte aligned addresses start a live block, over the whole 64-bit address
// space. Levels: address bits 63..48 pick a root from a short list (normally the single root 0),
// 47..40 one of 256 entries, 39..28 and 27..16 one of 4096 entries each, 15..4 the byte in a
// leaf of 4096 bytes, one byte per granule. Tables are zero-filled when first needed and kept
// until Clear. Contains, Insert and Erase need no lock and no locked instruction: a table is
// installed by compare-and-swap, and a granule's byte is written by a plain store. Only the
// thread that allocates or frees a block writes its byte, and the system heap orders a block's
// free before any reuse of its memory, so the writes to one byte never race, and threads recording
// neighbouring blocks never touch each other's bytes. Clear must not run concurrently with
// anything else. Lookups are inline: every allocation and free of the allocators that use the
// table makes one.
class AllocationPageTable
{
public:
    AllocationPageTable() : m_Roots(nullptr), m_BookKeepingBytes(0) {}
    ~AllocationPageTable() { Clear(); }

    // False when a table could not be allocated (nothing is recorded then).
    bool Insert(const void* ptr)
    {
        if (std::atomic<uint8_t>* start = FindStart(ptr))
        {
            start->store(1, std::memory_order_release);
            return true;
        }
        return InsertWithNewTables(ptr);
    }

    void Erase(const void* ptr)
    {
        if (std::atomic<uint8_t>* start = FindStart(ptr))
            start->store(0, std::memory_order_release);
    }

    bool Contains(const void* ptr) const
    {
        // Blocks start on 16-byte boundaries; anything else is inside some block.
        if (reinterpret_cast<uintptr_t>(ptr) & 15)
            return false;
        std::atomic<uint8_t>* start = FindStart(ptr);
        return start != nullptr && start->load(std::memory_order_acquire) != 0;
    }

    // Clears the record of ptr when it is set; false when it was not. The freeing thread is
    // the only writer of a live block's byte, so the test and the store need not be one step.
    bool TestAndErase(const void* ptr)
    {
        if (reinterpret_cast<uintptr_t>(ptr) & 15)
            return false;
        std::atomic<uint8_t>* start = FindStart(ptr);
        if (start == nullptr || start->load(std::memory_order_acquire) == 0)
            return false;
        start->store(0, std::memory_order_release);
        return true;
    }

    void Clear();

    // Bytes held by the tables.
    size_t GetBookKeepingBytes() const { return m_BookKeepingBytes.load(std::memory_order_relaxed); }

    AllocationPageTable(const AllocationPageTable&) = delete;
    AllocationPageTable& operator=(const AllocationPageTable&) = delete;

private:
    enum
    {
        kLeafBits = 12,  // address bits 15..4, one byte each
        kInnerBits = 12, // 27..16 and 39..28
        kRootBits = 8,   // 47..40
        kLowShift = 4 + kLeafBits,
        kHighShift = kLowShift + kInnerBits,
        kRootShift = kHighShift + kInnerBits,
        kUpperShift = kRootShift + kRootBits,
        kLeafCacheSize = 64,
    };

    struct Leaf
    {
        uint64_t key; // address >> kLowShift of the range it covers; set before it is published
        std::atomic<uint8_t> starts[1u << kLeafBits];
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

    // The byte of ptr's granule; null when a table on the way is missing. The leaves met last
    // are remembered by their 64 KiB range, so a lookup near recent ones takes two loads instead
    // of a walk down four levels.
    std::atomic<uint8_t>* FindStart(const void* ptr) const
    {
        uint64_t a = reinterpret_cast<uint64_t>(ptr);
        uint64_t key = a >> kLowShift;
        std::atomic<Leaf*>& cached = m_LeafCache[key & (kLeafCacheSize - 1)];
        Leaf* leaf = cached.load(std::memory_order_acquire);
        if (__builtin_expect(leaf == nullptr || leaf->key != key, 0))
        {
            leaf = FindLeaf(a);
            if (leaf == nullptr)
                return nullptr;
            cached.store(leaf, std::memory_order_release);
        }
        return &leaf->starts[(a >> 4) & ((1u << kLeafBits) - 1)];
    }

    Leaf* FindLeaf(uint64_t address) const;
    bool InsertWithNewTables(const void* ptr);
    Root* FindOrAddRoot(uint64_t upperKey);
    template<class T, class Slot> T* FindOrAddTable(std::atomic<Slot*>& slot, uint64_t key);

    std::atomic<Root*> m_Roots;
    std::atomic<size_t> m_BookKeepingBytes;
    mutable std::atomic<Leaf*> m_LeafCache[kLeafCacheSize] = {};
};
