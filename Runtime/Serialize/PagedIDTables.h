#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Serialize/FlatIDTables.h"
#include "Runtime/Utilities/MemoryManager.h"

// A table keyed by a 32-bit ID for IDs that mostly come in dense runs (a file's local IDs count up
// by 1, the instance IDs of one load by 2). The IDs of a run live in pages of 1024 slots, found
// through a small table of pages with the page used last kept at hand, so a load that walks its
// IDs in order finds each one in a few instructions and touches memory it has just used. IDs off
// the step, and IDs too sparse to be worth a page (new pages are made only while the pages stay
// an eighth full on average), go to an open-addressed table. Pages and the tables are labelled
// serialization memory; a page that erases leave nearly empty gives its IDs to the
// open-addressed part and is freed once changes move on to another page.
template<class Value, int StepShift>
class PagedIDMap
{
public:
    PagedIDMap() = default;
    ~PagedIDMap() { clear(); }
    PagedIDMap(const PagedIDMap& other) { CopyFrom(other); }
    PagedIDMap(PagedIDMap&& other) noexcept
        : m_Pages(static_cast<PageTable&&>(other.m_Pages)), m_Overflow(static_cast<Overflow&&>(other.m_Overflow)), m_Size(other.m_Size)
    {
        other.m_Size = 0;
        other.m_LastPage = nullptr;
    }
    PagedIDMap& operator=(const PagedIDMap& other)
    {
        if (this != &other)
        {
            clear();
            CopyFrom(other);
        }
        return *this;
    }
    PagedIDMap& operator=(PagedIDMap&& other) noexcept
    {
        if (this != &other)
        {
            clear();
            m_Pages = static_cast<PageTable&&>(other.m_Pages);
            m_Overflow = static_cast<Overflow&&>(other.m_Overflow);
            m_Size = other.m_Size;
            other.m_Size = 0;
            other.m_LastPage = nullptr;
        }
        return *this;
    }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }

    // The value of key, or null. A key in the page used last is found inline.
    __attribute__((always_inline)) Value* Find(int32_t key)
    {
        if (OnStep(key) && m_LastPage != nullptr && m_LastPageIndex == PageIndex(key))
        {
            const size_t slot = SlotIndex(key);
            if (IsUsed(*m_LastPage, slot))
                return &m_LastPage->values[slot];
            if (m_Overflow.empty())
                return nullptr;
        }
        return FindSlow(key);
    }
    const Value* Find(int32_t key) const
    {
        // No page is remembered here: readers that share a table only read it.
        if (OnStep(key))
            if (const PageEntry* entry = const_cast<PageTable&>(m_Pages).Find(PageIndex(key)))
            {
                const size_t slot = SlotIndex(key);
                if (IsUsed(*entry->second, slot))
                    return &entry->second->values[slot];
            }
        return const_cast<PagedIDMap*>(this)->FindOverflow(key);
    }
    bool Contains(int32_t key) const { return Find(key) != nullptr; }

    // The value of key; a new, value-initialised one when added is set. Null when the memory for
    // a new one is not there.
    __attribute__((always_inline)) Value* FindOrAdd(int32_t key, bool& added)
    {
        if (OnStep(key) && m_LastPage != nullptr && m_LastPageIndex == PageIndex(key) && m_Overflow.empty())
        {
            const size_t slot = SlotIndex(key);
            added = !IsUsed(*m_LastPage, slot);
            if (added)
                Use(*m_LastPage, slot);
            return &m_LastPage->values[slot];
        }
        return FindOrAddSlow(key, added);
    }

    // True when the key was there. A key in the page used last is erased inline.
    __attribute__((always_inline)) bool Erase(int32_t key)
    {
        if (OnStep(key) && m_LastPage != nullptr && m_LastPageIndex == PageIndex(key))
        {
            const size_t slot = SlotIndex(key);
            if (IsUsed(*m_LastPage, slot) && m_LastPage->count > 1)
            {
                m_LastPage->used[slot / 64] &= ~(uint64_t(1) << (slot % 64));
                --m_LastPage->count;
                m_LastPage->erasedFrom = true;
                --m_Size;
                return true;
            }
        }
        return EraseSlow(key);
    }

    void clear()
    {
        for (auto& entry : m_Pages)
            FreeWithLabel(entry.second, kMemSerialization);
        m_Pages.clear();
        m_Overflow.clear();
        m_LastPage = nullptr;
        m_Size = 0;
    }

    // Pages held (for tests and diagnostics).
    size_t PageCount() const { return m_Pages.size(); }

    // Calls visit (key, value) for every entry, in no particular order.
    template<class Visit>
    void ForEach(Visit visit) const
    {
        for (const auto& entry : m_Pages)
            for (size_t word = 0; word < kUsedWords; ++word)
                for (uint64_t bits = entry.second->used[word]; bits != 0; bits &= bits - 1)
                {
                    const size_t slot = word * 64 + size_t(__builtin_ctzll(bits));
                    visit(KeyOf(entry.first, slot), entry.second->values[slot]);
                }
        for (const auto& entry : m_Overflow)
            visit(entry.first, entry.second);
    }

private:
    enum
    {
        kPageBits = 10,
        kPageSlots = 1 << kPageBits,
        kUsedWords = kPageSlots / 64,
        kFreePages = 8,   // pages made whatever the density
        kPageDensity = 8, // then a new page needs one entry in 8 slots on average
        kDemoteBelow = 32, // a page left with fewer entries moves them out when changes move on
    };
    struct Page
    {
        uint64_t used[kUsedWords];
        uint32_t count;
        bool erasedFrom; // an erase took an entry out
        Value values[kPageSlots];
    };
    struct PageEntry
    {
        int32_t first = 0;
        uint32_t used = kEmptySlot;
        Page* second = nullptr;
    };
    typedef FlatIDTable<PageEntry, 0> PageTable;
    typedef FlatIDTable<FlatIDMapEntry<Value>, StepShift> Overflow;
    static_assert(std::is_trivially_copyable<Value>::value, "values are copied as bytes");

    static bool OnStep(int32_t key) { return (uint32_t(key) & ((1u << StepShift) - 1)) == 0; }
    static int32_t PageIndex(int32_t key) { return int32_t(uint32_t(key) >> (StepShift + kPageBits)); }
    static size_t SlotIndex(int32_t key) { return (uint32_t(key) >> StepShift) & (kPageSlots - 1); }
    static int32_t KeyOf(int32_t index, size_t slot)
    {
        return int32_t((uint32_t(index) << (StepShift + kPageBits)) | (uint32_t(slot) << StepShift));
    }
    static bool IsUsed(const Page& page, size_t slot) { return (page.used[slot / 64] >> (slot % 64)) & 1; }
    void Use(Page& page, size_t slot)
    {
        page.used[slot / 64] |= uint64_t(1) << (slot % 64);
        ++page.count;
        ++m_Size;
        page.values[slot] = Value();
    }

    __attribute__((noinline)) bool EraseSlow(int32_t key)
    {
        if (OnStep(key))
            if (Page* page = PageForChange(PageIndex(key)))
            {
                const size_t slot = SlotIndex(key);
                if (IsUsed(*page, slot))
                {
                    page->used[slot / 64] &= ~(uint64_t(1) << (slot % 64));
                    --m_Size;
                    page->erasedFrom = true;
                    if (--page->count == 0)
                        RemovePage(PageIndex(key));
                    return true;
                }
            }
        if (m_Overflow.empty() || m_Overflow.erase(key) == 0)
            return false;
        --m_Size;
        return true;
    }

    __attribute__((noinline)) Value* FindSlow(int32_t key)
    {
        if (OnStep(key))
            if (Page* page = PageAt(PageIndex(key)))
            {
                const size_t slot = SlotIndex(key);
                if (IsUsed(*page, slot))
                    return &page->values[slot];
            }
        return FindOverflow(key);
    }

    __attribute__((noinline)) Value* FindOrAddSlow(int32_t key, bool& added)
    {
        added = false;
        if (Value* found = FindSlow(key))
            return found;
        if (OnStep(key))
        {
            const int32_t index = PageIndex(key);
            Page* page = PageForChange(index);
            if (page == nullptr && MayAddPage())
                page = AddPage(index);
            if (page != nullptr)
            {
                const size_t slot = SlotIndex(key);
                Use(*page, slot);
                added = true;
                return &page->values[slot];
            }
        }
        FlatIDMapEntry<Value>* entry = m_Overflow.FindOrAdd(key, added);
        if (entry == nullptr)
            return nullptr;
        if (added)
            ++m_Size;
        return &entry->second;
    }

    Page* PageAt(int32_t index)
    {
        if (m_LastPage != nullptr && m_LastPageIndex == index)
            return m_LastPage;
        if (m_Pages.empty())
            return nullptr;
        PageEntry* entry = m_Pages.Find(index);
        if (entry == nullptr)
            return nullptr;
        m_LastPage = entry->second;
        m_LastPageIndex = index;
        return m_LastPage;
    }

    // The page for a change: a page that erases left nearly empty is given up when a change
    // moves on from it to another page (a page still filling is kept).
    Page* PageForChange(int32_t index)
    {
        if (m_LastPage != nullptr && m_LastPageIndex != index && m_LastPage->erasedFrom && m_LastPage->count < kDemoteBelow)
            DemotePage(m_LastPageIndex);
        return PageAt(index);
    }

    Value* FindOverflow(int32_t key)
    {
        if (m_Overflow.empty())
            return nullptr;
        FlatIDMapEntry<Value>* entry = m_Overflow.Find(key);
        return entry != nullptr ? &entry->second : nullptr;
    }

    // Moves the entries of a page that erases have left nearly empty to the open-addressed part,
    // so that a few IDs left of many do not each keep a page.
    void DemotePage(int32_t index)
    {
        PageEntry* entry = m_Pages.Find(index);
        if (entry == nullptr)
            return;
        Page* page = entry->second;
        size_t moved = 0;
        for (size_t word = 0; word < kUsedWords; ++word)
            for (uint64_t bits = page->used[word]; bits != 0; bits &= bits - 1)
            {
                const size_t slot = word * 64 + size_t(__builtin_ctzll(bits));
                bool added = false;
                FlatIDMapEntry<Value>* copy = m_Overflow.FindOrAdd(KeyOf(index, slot), added);
                if (copy == nullptr)
                {
                    // No memory: the page stays and the copies made so far go.
                    UnmovePage(*page, index, moved);
                    return;
                }
                copy->second = page->values[slot];
                ++moved;
            }
        RemovePage(index);
    }

    void UnmovePage(const Page& page, int32_t index, size_t moved)
    {
        for (size_t word = 0; word < kUsedWords && moved > 0; ++word)
            for (uint64_t bits = page.used[word]; bits != 0 && moved > 0; bits &= bits - 1, --moved)
                m_Overflow.erase(KeyOf(index, word * 64 + size_t(__builtin_ctzll(bits))));
    }

    bool MayAddPage() const
    {
        const size_t pages = m_Pages.size();
        return pages < kFreePages || (pages + 1) * kPageSlots <= kPageDensity * (m_Size + 1);
    }

    Page* AddPage(int32_t index)
    {
        Page* page = static_cast<Page*>(AllocateWithLabel(sizeof(Page), 16, kMemSerialization, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        if (page == nullptr)
            return nullptr;
        memset(page->used, 0, sizeof(page->used));
        page->count = 0;
        page->erasedFrom = false;
        bool added = false;
        PageEntry* entry = m_Pages.FindOrAdd(index, added);
        if (entry == nullptr)
        {
            FreeWithLabel(page, kMemSerialization);
            return nullptr;
        }
        entry->second = page;
        m_LastPage = page;
        m_LastPageIndex = index;
        return page;
    }

    void RemovePage(int32_t index)
    {
        PageEntry* entry = m_Pages.Find(index);
        if (entry == nullptr)
            return;
        if (m_LastPage == entry->second)
            m_LastPage = nullptr;
        FreeWithLabel(entry->second, kMemSerialization);
        m_Pages.erase(index);
    }

    void CopyFrom(const PagedIDMap& other)
    {
        other.ForEach([this](int32_t key, const Value& value) {
            bool added = false;
            if (Value* copy = FindOrAdd(key, added))
                *copy = value;
        });
    }

    PageTable m_Pages;
    Overflow m_Overflow;
    Page* m_LastPage = nullptr;
    int32_t m_LastPageIndex = 0;
    size_t m_Size = 0;
};
