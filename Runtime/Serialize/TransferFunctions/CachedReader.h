#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Serialize/TransferFunctions/CacheReaderBase.h"

// A locked block that one read hands to the next read of the same source, so that a run of
// reads in one block locks it once. Whoever holds it releases it.
struct CachedReaderBlock
{
    CacheReaderBase* source = nullptr; // null: nothing held
    size_t index = 0;
    size_t blockSize = 1;
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr; // as the source lent it

    bool IsHeld() const { return source != nullptr; }
    void Release()
    {
        if (source != nullptr)
            source->UnlockBlock(index);
        source = nullptr;
    }
};

// The read cursor of all deserialization. It reads from one locked block of its source and only
// within its range; a read outside the range (or past the source's end) logs the corruption
// message once and from then on every read yields zeros.
class CachedReader
{
public:
    CachedReader();
    ~CachedReader();

    // Reads are allowed in [position, position + size). A held block of the source at the
    // position is taken over instead of locked again; any other held block is released.
    void InitRead(CacheReaderBase& source, size_t position, size_t size, CachedReaderBlock* held = nullptr);

    template<class T>
    void Read(T& data)
    {
        if (m_Current + sizeof(T) <= m_BlockEnd)
        {
            memcpy(&data, m_Current, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            ReadAcrossBlocks(&data, sizeof(T));
    }

    // A stored bool is any byte: it is read as one and normalised.
    void Read(bool& data)
    {
        uint8_t byte = 0;
        Read(byte);
        data = byte != 0;
    }

    void ReadBytes(void* buffer, size_t length)
    {
        if (length <= BytesLeftInBlock())
        {
            memcpy(buffer, m_Current, length);
            m_Current += length;
        }
        else
            ReadBytesAcrossBlocks(buffer, length);
    }
    void Skip(size_t length);
    void Align();
    void SetPosition(size_t position);
    size_t GetPosition() const { return m_BlockIndex * m_BlockSize + size_t(m_Current - m_BlockBegin); }
    // Bytes that may still be read before the range end; 0 once the reader is out of bounds.
    size_t GetBytesLeftInRange() const;
    // Refuses a count-driven read of length bytes that cannot fit in what is left of the range:
    // logs the corruption message and puts the reader out of bounds. True when it fits.
    bool CheckLength(size_t length)
    {
        // The locked block never reaches past the range or the source's end, and it is empty
        // once the reader is out of bounds.
        if (length <= BytesLeftInBlock() && !m_OutOfBounds)
            return true;
        return CheckLengthSlow(length);
    }
    size_t End();
    // The same, handing the locked block to held instead of unlocking it.
    size_t End(CachedReaderBlock& held);

    bool IsOutOfBounds() const { return m_OutOfBounds; }
    const char* GetPath() const;
    CacheReaderBase* GetSource() const { return m_Source; }
    size_t GetRangeStart() const { return m_RangeStart; }
    size_t GetRangeEnd() const { return m_RangeEnd; }

    void ReadAcrossBlocks(void* buffer, size_t length);

    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

private:
    size_t BytesLeftInBlock() const { return m_Current <= m_BlockEnd ? size_t(m_BlockEnd - m_Current) : 0; }
    void ReadBytesAcrossBlocks(void* buffer, size_t length);
    bool CheckLengthSlow(size_t length);
    void CheckBounds(size_t position, size_t length);
    void ReportOutOfBounds(size_t end, const char* comparison, size_t limit);
    void LockBlockAt(size_t block);
    // Makes [begin, end) of the block the locked one, clamped to the range end.
    void UseBlock(size_t block, uint8_t* begin, uint8_t* end);
    void UnlockCurrentBlock();

    uint8_t* m_Current;
    uint8_t* m_BlockBegin;
    uint8_t* m_BlockEnd;
    uint8_t* m_LentEnd; // the locked block's end before clamping
    CacheReaderBase* m_Source;
    size_t m_BlockIndex;
    bool m_HasBlock;
    size_t m_BlockSize;
    size_t m_RangeStart;
    size_t m_RangeEnd;
    bool m_OutOfBounds;
};
