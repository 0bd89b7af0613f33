/*
 * Hands out ids from a free list threaded through the entry array itself. The list ends at the
 * index equal to the array's size, which tells Allocate to grow.
 */
#include "Runtime/Utilities/IndexFreeList.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstdio>

IndexFreeList::IndexFreeList()
    : m_Entries(kMemDynamicArray)
    , m_FirstFree(1)
{
    m_Entries.push_back(2); // index 0 is reserved
}

int IndexFreeList::Allocate()
{
    int index = m_FirstFree;
    if (size_t(index) == m_Entries.size())
    {
        size_t before = m_Entries.size();
        m_Entries.push_back(index + 1);
        // 0 is never a valid id, and m_FirstFree is unchanged, so a later call can try again.
        if (m_Entries.size() == before)
            return 0; // out of memory was reported
    }
    // A new entry 5 holds 6, the new size, which restores the end of the list.
    m_FirstFree = m_Entries[index];
    m_Entries[index] = kAllocated;
    return index;
}

bool IndexFreeList::IsAllocated(int index) const
{
    return index > 0 && size_t(index) < m_Entries.size() && m_Entries[index] == kAllocated;
}

void IndexFreeList::Free(int index)
{
    if (!IsAllocated(index))
    {
        char text[128];
        snprintf(text, sizeof(text), "IndexFreeList::Free: index %d is not allocated", index);
        ErrorString(text);
        return;
    }
    m_Entries[index] = m_FirstFree;
    m_FirstFree = index;
}
