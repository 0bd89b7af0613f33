#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Serialize/TransferFunctions/CacheWriterBase.h"

// The write cursor of all serialization: writes into one locked block of its sink at a time.
class CachedWriter
{
public:
    CachedWriter();
    ~CachedWriter();

    void InitWrite(CacheWriterBase& sink);

    template<class T>
    void Write(const T& data)
    {
        if (m_Current + sizeof(T) <= m_BlockEnd)
        {
            memcpy(m_Current, &data, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            WriteAcrossBlocks(&data, sizeof(T));
    }

    void WriteBytes(const void* data, size_t length);
    void Align();
    size_t GetPosition() const { return m_Current + m_BlockIndex * m_BlockSize - m_BlockBegin; }
    // Unlocks the block and tells the sink the final size; false when the sink failed.
    bool CompleteWriting();
    // False once a block could not be had; the bytes written after that were dropped.
    bool IsValid() const { return !m_Failed; }

    CachedWriter(const CachedWriter&) = delete;
    CachedWriter& operator=(const CachedWriter&) = delete;

private:
    void WriteAcrossBlocks(const void* data, size_t length);
    void MoveToBlock(size_t block);

    uint8_t* m_Current;
    uint8_t* m_BlockBegin;
    uint8_t* m_BlockEnd;
    size_t m_BlockIndex;
    CacheWriterBase* m_Sink;
    size_t m_BlockSize;
    bool m_HasBlock;
    bool m_Failed;
    // Bytes dropped past a failed block, so that positions stay true.
    size_t m_Dropped;
};
