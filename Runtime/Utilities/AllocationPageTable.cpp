/*
 * Records the start addresses of allocations in a tree: a linked list of roots by the upper
 * address bits, then two levels of inner tables, then leaves with one entry per 16 bytes. Tables
 * are made on demand and published with compare-exchange, so inserting threads need no lock. A
 * published table stays in place until Clear frees the whole tree.
 */
#include "Runtime/Utilities/AllocationPageTable.h"
#include "Runtime/Utilities/LowLevelAllocator.h"
#include <type_traits>

namespace
{
    template<class T>
    T* NewTable()
    {
        // Zero bytes are valid empty atomics.
        return static_cast<T*>(LowLevelAllocator::Calloc(1, sizeof(T)));
    }
}

AllocationPageTable::Root* AllocationPageTable::FindOrAddRoot(uint64_t upperKey)
{
    for (;;)
    {
        Root* head = m_Roots.load(std::memory_order_acquire);
        for (Root* root = head; root != nullptr; root = root->next)
            if (root->upperKey == upperKey)
                return root;
        Root* fresh = NewTable<Root>();
        if (fresh == nullptr)
            return nullptr;
        // Both fields are filled in before the exchange makes the root visible to other threads.
        fresh->upperKey = upperKey;
        fresh->next = head;
        // Succeeds only if the head is still the one searched above. Otherwise the search starts
        // again, so no key gets two roots.
        if (m_Roots.compare_exchange_strong(head, fresh, std::memory_order_acq_rel))
        {
            m_BookKeepingBytes.fetch_add(sizeof(Root), std::memory_order_relaxed);
            return fresh;
        }
        // Another thread added a root meanwhile; it may be the one wanted.
        LowLevelAllocator::Free(fresh);
    }
}

// Creates nothing: null at any level means that no table covers this address yet. The acquire
// loads pair with the exchange that published each table, so its contents are visible.
AllocationPageTable::Leaf* AllocationPageTable::FindLeaf(uint64_t a) const
{
    Root* root = FindRoot(a >> kUpperShift);
    if (root == nullptr)
        return nullptr;
    Inner* high = root->children[(a >> kRootShift) & ((1u << kRootBits) - 1)].load(std::memory_order_acquire);
    if (high == nullptr)
        return nullptr;
    Inner* low = static_cast<Inner*>(high->children[(a >> kHighShift) & ((1u << kInnerBits) - 1)].load(std::memory_order_acquire));
    if (low == nullptr)
        return nullptr;
    return static_cast<Leaf*>(low->children[(a >> kLowShift) & ((1u << kInnerBits) - 1)].load(std::memory_order_acquire));
}

// Slot is the declared type of the entry, T the table to put there. They differ in inner tables,
// whose entries are void pointers because they lead to either inner tables or leaves.
template<class T, class Slot>
T* AllocationPageTable::FindOrAddTable(std::atomic<Slot*>& slot, uint64_t key)
{
    Slot* table = slot.load(std::memory_order_acquire);
    if (table != nullptr)
        return static_cast<T*>(table);
    T* fresh = NewTable<T>();
    if (fresh == nullptr)
        return nullptr;
    if constexpr (std::is_same_v<T, Leaf>)
        fresh->key = key;
    // On failure the exchange puts the other thread's table into the local pointer; this thread
    // then frees its own and returns that one. The strong form matters: a spurious failure would
    // leave the pointer null, which callers take for lack of memory.
    if (slot.compare_exchange_strong(table, fresh, std::memory_order_acq_rel))
    {
        m_BookKeepingBytes.fetch_add(sizeof(T), std::memory_order_relaxed);
        return fresh;
    }
    LowLevelAllocator::Free(fresh);
    return static_cast<T*>(table);
}

// Returns false when a table cannot be allocated. Tables added on the way down stay linked and
// counted, and a later insert uses them.
bool AllocationPageTable::InsertWithNewTables(const void* ptr)
{
    uint64_t a = reinterpret_cast<uint64_t>(ptr);
    Root* root = FindOrAddRoot(a >> kUpperShift);
    if (root == nullptr)
        return false;
    Inner* high = FindOrAddTable<Inner>(root->children[(a >> kRootShift) & ((1u << kRootBits) - 1)], 0);
    if (high == nullptr)
        return false;
    Inner* low = FindOrAddTable<Inner>(high->children[(a >> kHighShift) & ((1u << kInnerBits) - 1)], 0);
    if (low == nullptr)
        return false;
    Leaf* leaf = FindOrAddTable<Leaf>(low->children[(a >> kLowShift) & ((1u << kInnerBits) - 1)], a >> kLowShift);
    if (leaf == nullptr)
        return false;
    // Addresses within the same 16 bytes share an entry: 0x40 and 0x48 both shift to 4.
    leaf->starts[(a >> 4) & ((1u << kLeafBits) - 1)].store(1, std::memory_order_release);
    return true;
}

// No other thread may use the table meanwhile, since readers hold plain pointers into the memory
// freed here.
void AllocationPageTable::Clear()
{
    // The cache points at leaves that are about to be freed.
    for (std::atomic<Leaf*>& cached : m_LeafCache)
        cached.store(nullptr, std::memory_order_relaxed);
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
                // Freed from the bottom up, because each table holds the pointers to the ones
                // below it.
                for (std::atomic<void*>& leaf : low->children)
                    LowLevelAllocator::Free(leaf.load(std::memory_order_relaxed));
                LowLevelAllocator::Free(low);
            }
            LowLevelAllocator::Free(high);
        }
        LowLevelAllocator::Free(root);
        root = next;
    }
    m_BookKeepingBytes.store(0, std::memory_order_relaxed);
}
