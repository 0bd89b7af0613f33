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
    void InitRead(CacheReaderBase& source, size_t position, size_t size, CachedReaderBlock* held = nullptr)
    {
        // Taking over a held block at a position inside it needs no check: the position lies
        // inside the source and starts the range.
        if (held != nullptr && held->source == &source && !m_HasBlock && size <= SIZE_MAX - position)
        {
            const size_t blockStart = held->index * held->blockSize;
            if (position >= blockStart && position - blockStart < size_t(held->end - held->begin))
            {
                m_Source = &source;
                m_RangeStart = position;
                m_RangeEnd = position + size;
                m_OutOfBounds = false;
                m_BlockSize = held->blockSize;
                held->source = nullptr;
                UseBlock(held->index, held->begin, held->end, true);
                m_Current = m_BlockBegin + (position - blockStart);
                return;
            }
        }
        InitReadLocking(source, position, size, held);
    }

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
    size_t End(CachedReaderBlock& held)
    {
        const size_t position = GetPosition();
        // A position inside the range and the source passes the bounds check.
        if (m_HasLentBlock && !m_OutOfBounds && !held.IsHeld() && position >= m_RangeStart && position <= m_RangeEnd
            && position <= m_Source->GetLength())
        {
            held.source = m_Source;
            held.index = m_BlockIndex;
            held.blockSize = m_BlockSize;
            held.begin = m_BlockBegin;
            held.end = m_LentEnd;
            m_HasBlock = false;
            m_HasLentBlock = false;
            m_BlockBegin = m_BlockEnd = m_LentEnd = m_Current = s_NoBlockData;
            m_BlockIndex = 0;
            return position;
        }
        return EndHanding(held);
    }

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
    // Stands in for the memory of a block that the source cannot lend (at or past its end).
    static uint8_t s_NoBlockData[4];

    void InitReadLocking(CacheReaderBase& source, size_t position, size_t size, CachedReaderBlock* held);
    size_t EndHanding(CachedReaderBlock& held);
    // Makes [begin, end) of the block the locked one, clamped to the range end; lent is false for
    // the stand-in of a block the source could not lend.
    void UseBlock(size_t block, uint8_t* begin, uint8_t* end, bool lent)
    {
        m_BlockIndex = block;
        m_HasBlock = true;
        m_HasLentBlock = lent;
        m_LentEnd = end;
        // No block may let the fast paths read past the range end.
        const size_t blockStart = block * m_BlockSize;
        const size_t allowed = m_RangeEnd > blockStart ? m_RangeEnd - blockStart : 0;
        if (size_t(end - begin) > allowed)
            end = begin + allowed;
        m_BlockBegin = begin;
        m_BlockEnd = end;
        m_Current = begin;
    }
    void UnlockCurrentBlock();

    uint8_t* m_Current;
    uint8_t* m_BlockBegin;
    uint8_t* m_BlockEnd;
    uint8_t* m_LentEnd; // the locked block's end before clamping
    CacheReaderBase* m_Source;
    size_t m_BlockIndex;
    bool m_HasBlock;
    bool m_HasLentBlock; // the locked block is the source's, not a stand-in
    size_t m_BlockSize;
    size_t m_RangeStart;
    size_t m_RangeEnd;
    bool m_OutOfBounds;
};
