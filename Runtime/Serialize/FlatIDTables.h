#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include "Runtime/Utilities/MemoryManager.h"

// Open-addressed tables keyed by a 32-bit ID (instance ID or local ID in a file): no allocation
// per entry, and the slot array is labelled serialization memory. A slot carries its state
// (empty, used, erased), so any ID, even one read from a damaged file, can be stored, and a zeroed
// array is an empty table. Erased slots are reused by later entries and dropped when the table is
// rebuilt; a table that drains empty starts over.
//
// IDs come in runs (a file's local IDs count up by 1, instance IDs by 2), and a load walks them in
// order, so the hash keeps neighbours in neighbouring slots: the step is divided out and the high
// bits are folded into the low ones the table indexes by. Probing steps by 1, 2, 3 ... slots, so a
// search that starts inside a long run of used slots leaves it quickly.
enum
{
    kLocalIDStepShift = 0,    // local IDs in a file: 1, 2, 3 ...
    kInstanceIDStepShift = 1, // instance IDs: even, 2 apart
};

template<int StepShift>
struct FlatIDHash
{
    size_t operator()(int32_t key) const
    {
        const uint32_t x = uint32_t(key) >> StepShift;
        return size_t(x ^ (x >> 16));
    }
};

enum { kEmptySlot = 0, kUsedSlot = 1, kErasedSlot = 2 };

template<class Entry, int StepShift>
class FlatIDTable
{
public:
    typedef Entry value_type;

    template<class T>
    class Iterator
    {
    public:
        Iterator() = default;
        Iterator(T* at, T* end) : m_At(at), m_End(end) { Skip(); }
        T& operator*() const { return *m_At; }
        T* operator->() const { return m_At; }
        Iterator& operator++()
        {
            ++m_At;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_At == other.m_At; }
        bool operator!=(const Iterator& other) const { return m_At != other.m_At; }
        operator Iterator<const T>() const { return Iterator<const T>(m_At, m_End); }

    private:
        void Skip()
        {
            while (m_At != m_End && m_At->used != kUsedSlot)
                ++m_At;
        }
        T* m_At = nullptr;
        T* m_End = nullptr;
    };
    typedef Iterator<Entry> iterator;
    typedef Iterator<const Entry> const_iterator;

    FlatIDTable() = default;
    ~FlatIDTable() { Free(); }
    FlatIDTable(const FlatIDTable& other) { CopyFrom(other); }
    FlatIDTable(FlatIDTable&& other) noexcept { Steal(other); }
    FlatIDTable& operator=(const FlatIDTable& other)
    {
        if (this != &other)
        {
            Free();
            CopyFrom(other);
        }
        return *this;
    }
    FlatIDTable& operator=(FlatIDTable&& other) noexcept
    {
        if (this != &other)
        {
            Free();
            Steal(other);
        }
        return *this;
    }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t bucket_count() const { return m_Capacity; }

    iterator begin() { return iterator(m_Slots, m_Slots + m_Capacity); }
    iterator end() { return iterator(m_Slots + m_Capacity, m_Slots + m_Capacity); }
    const_iterator begin() const { return const_iterator(m_Slots, m_Slots + m_Capacity); }
    const_iterator end() const { return const_iterator(m_Slots + m_Capacity, m_Slots + m_Capacity); }

    iterator find(int32_t key)
    {
        Entry* found = Find(key);
        return found != nullptr ? iterator(found, m_Slots + m_Capacity) : end();
    }
    const_iterator find(int32_t key) const
    {
        const Entry* found = const_cast<FlatIDTable*>(this)->Find(key);
        return found != nullptr ? const_iterator(found, m_Slots + m_Capacity) : end();
    }
    size_t count(int32_t key) const { return const_cast<FlatIDTable*>(this)->Find(key) != nullptr ? 1 : 0; }
    iterator IteratorTo(Entry* entry) { return iterator(entry, m_Slots + m_Capacity); }

    // The entry of key, or null.
    Entry* Find(int32_t key)
    {
        if (m_Size == 0)
            return nullptr;
        for (size_t i = Home(key), step = 1;; i = (i + step++) & m_Mask)
        {
            Entry& slot = m_Slots[i];
            if (slot.first == key && slot.used == kUsedSlot)
                return &slot;
            if (slot.used == kEmptySlot)
                return nullptr;
        }
    }

    // The entry of key; a new one (value-initialised apart from the key) when added is set. Null
    // when the table is full and cannot grow.
    Entry* FindOrAdd(int32_t key, bool& added)
    {
        added = false;
        // Without room to grow, a table that would be left without an empty slot (where every
        // search ends) refuses the entry.
        if ((m_Size + m_Erased + 1) * 2 > m_Capacity && !Grow(m_Size + 1) && m_Size + m_Erased + 2 > m_Capacity)
            return nullptr;
        Entry* reuse = nullptr;
        for (size_t i = Home(key), step = 1;; i = (i + step++) & m_Mask)
        {
            Entry& slot = m_Slots[i];
            if (slot.used == kUsedSlot)
            {
                if (slot.first == key)
                    return &slot;
                continue;
            }
            if (slot.used == kErasedSlot)
            {
                if (reuse == nullptr)
                    reuse = &slot;
                continue;
            }
            if (reuse != nullptr)
                --m_Erased;
            else
                reuse = &slot;
            *reuse = Entry();
            reuse->first = key;
            reuse->used = kUsedSlot;
            ++m_Size;
            added = true;
            return reuse;
        }
    }

    size_t erase(int32_t key)
    {
        Entry* found = Find(key);
        if (found == nullptr)
            return 0;
        EraseSlot(size_t(found - m_Slots));
        return 1;
    }
    void erase(iterator at)
    {
        if (at != end())
            EraseSlot(size_t(&*at - m_Slots));
    }

    // Room for count entries in all, so that a batch grows the table once.
    void resize(size_t count)
    {
        if (count * 2 > m_Capacity)
            Grow(count);
    }

    void clear() { Free(); }

private:
    enum { kMinimumCapacity = 16 };

    size_t Home(int32_t key) const { return FlatIDHash<StepShift>()(key) & m_Mask; }

    // Rehashes into the smallest power of two that holds count entries at most half full.
    bool Grow(size_t count)
    {
        if (count < m_Size + 1)
            count = m_Size + 1;
        size_t capacity = kMinimumCapacity;
        while (capacity < count * 2)
        {
            if (capacity > (SIZE_MAX / sizeof(Entry)) / 2)
                return false;
            capacity *= 2;
        }
        return Rehash(capacity);
    }

    bool Rehash(size_t capacity)
    {
        Entry* slots = static_cast<Entry*>(AllocateWithLabel(capacity * sizeof(Entry), alignof(Entry) > 16 ? alignof(Entry) : 16,
            kMemSerialization, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        if (slots == nullptr)
            return false;
        memset(static_cast<void*>(slots), 0, capacity * sizeof(Entry));
        Entry* old = m_Slots;
        const size_t oldCapacity = m_Capacity;
        m_Slots = slots;
        m_Capacity = capacity;
        m_Mask = capacity - 1;
        for (size_t i = 0; i < oldCapacity; ++i)
        {
            if (old[i].used != kUsedSlot)
                continue;
            size_t at = Home(old[i].first);
            for (size_t step = 1; m_Slots[at].used != kEmptySlot; ++step)
                at = (at + step) & m_Mask;
            m_Slots[at] = old[i];
        }
        m_Erased = 0;
        if (old != nullptr)
            FreeWithLabel(old, kMemSerialization);
        return true;
    }

    void EraseSlot(size_t at)
    {
        m_Slots[at].used = kErasedSlot;
        --m_Size;
        ++m_Erased;
        if (m_Size == 0)
            Free();
    }

    void Free()
    {
        if (m_Slots != nullptr)
            FreeWithLabel(m_Slots, kMemSerialization);
        m_Slots = nullptr;
        m_Capacity = 0;
        m_Mask = 0;
        m_Size = 0;
        m_Erased = 0;
    }

    void CopyFrom(const FlatIDTable& other)
    {
        if (other.m_Size == 0 || !Rehash(other.m_Capacity))
            return;
        memcpy(static_cast<void*>(m_Slots), other.m_Slots, m_Capacity * sizeof(Entry));
        m_Size = other.m_Size;
        m_Erased = other.m_Erased;
    }

    void Steal(FlatIDTable& other)
    {
        m_Slots = other.m_Slots;
        m_Capacity = other.m_Capacity;
        m_Mask = other.m_Mask;
        m_Size = other.m_Size;
        m_Erased = other.m_Erased;
        other.m_Erased = 0;
        other.m_Slots = nullptr;
        other.m_Capacity = 0;
        other.m_Mask = 0;
        other.m_Size = 0;
    }

    static_assert(std::is_trivially_copyable<Entry>::value, "slots are moved as bytes");

    Entry* m_Slots = nullptr;
    size_t m_Capacity = 0;
    size_t m_Mask = 0;
    size_t m_Size = 0;
    size_t m_Erased = 0;
};

template<class Value>
struct FlatIDMapEntry
{
    int32_t first = 0;
    uint32_t used = kEmptySlot;
    Value second = Value();
};

struct FlatIDSetEntry
{
    int32_t first = 0;
    uint32_t used = kEmptySlot;
};

// A set of IDs.
template<int StepShift>
class FlatIDSet : public FlatIDTable<FlatIDSetEntry, StepShift>
{
public:
    bool insert(int32_t key)
    {
        bool added = false;
        this->FindOrAdd(key, added);
        return added;
    }
};
