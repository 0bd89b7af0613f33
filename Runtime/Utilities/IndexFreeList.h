#pragma once

#include "Runtime/Utilities/dynamic_array.h"

// Hands out small integer ids from 1 upward and reuses freed ones, the last freed first.
class IndexFreeList
{
public:
    IndexFreeList();

    int Allocate();
    // Refuses, with an error, an index that is not currently handed out.
    void Free(int index);
    bool IsAllocated(int index) const;

private:
    // Entry i holds the next free index while i is free, kAllocated while it is handed out.
    enum { kAllocated = -1 };
    dynamic_array<int> m_Entries;
    int m_FirstFree;
};
