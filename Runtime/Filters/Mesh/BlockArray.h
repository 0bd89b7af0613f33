#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Utilities/MemoryManager.h"

// Collects 32-bit values in blocks that are never moved: the first holds 4096 bytes, each
// further one twice the previous. CopyTo gathers them into one array.
class BlockArray
{
public:
    BlockArray() : m_BlockCount(0), m_Size(0), m_LastUsed(0), m_Failed(false) {}
    ~BlockArray()
    {
        for (int i = 0; i < m_BlockCount; ++i)
            FreeWithLabel(m_Blocks[i], kMemTempAlloc);
    }
    BlockArray(const BlockArray&) = delete;
    BlockArray& operator=(const BlockArray&) = delete;

    // False (and the array stays as it was) when no block could be had.
    bool Add(uint32_t value)
    {
        if (m_BlockCount == 0 || m_LastUsed == Capacity(m_BlockCount - 1))
        {
            if (m_BlockCount == kMaxBlocks)
                return Fail();
            uint32_t* block = static_cast<uint32_t*>(KESTO_MALLOC(kMemTempAlloc, Capacity(m_BlockCount) * sizeof(uint32_t)));
            if (block == nullptr)
                return Fail();
            m_Blocks[m_BlockCount++] = block;
            m_LastUsed = 0;
        }
        m_Blocks[m_BlockCount - 1][m_LastUsed++] = value;
        ++m_Size;
        return true;
    }
    size_t size() const { return m_Size; }
    bool HasFailed() const { return m_Failed; }
    void CopyTo(uint32_t* destination) const
    {
        for (int i = 0; i < m_BlockCount; ++i)
        {
            const size_t used = i == m_BlockCount - 1 ? m_LastUsed : Capacity(i);
            memcpy(destination, m_Blocks[i], used * sizeof(uint32_t));
            destination += used;
        }
    }

private:
    enum { kFirstBlockValues = 4096 / sizeof(uint32_t), kMaxBlocks = 40 };
    static size_t Capacity(int block) { return size_t(kFirstBlockValues) << block; }
    bool Fail()
    {
        m_Failed = true;
        return false;
    }

    uint32_t* m_Blocks[kMaxBlocks];
    int m_BlockCount;
    size_t m_Size;
    size_t m_LastUsed;
    bool m_Failed;
};
