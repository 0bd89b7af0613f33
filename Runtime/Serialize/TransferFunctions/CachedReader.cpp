/*
 * Carries out the slow half of a bounded, block-wise read: locking blocks, moving the cursor
 * between them, checking ranges and ending a read. The header's inline calls serve requests that
 * fit in the locked block and fall through to here otherwise. A read starts with InitReadLocking,
 * moves through SetPosition, which swaps the locked block when the position leaves it, and
 * finishes with End or EndHanding. A failed check pulls the block end back to the cursor, so that
 * later reads come here too and are answered with zeros until a new read starts.
 */
#include "Runtime/Serialize/TransferFunctions/CachedReader.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstdio>
#include <cstdint>

uint8_t CachedReader::s_NoBlockData[4];

CachedReader::CachedReader()
    : m_Current(s_NoBlockData), m_BlockBegin(s_NoBlockData), m_BlockEnd(s_NoBlockData), m_LentEnd(s_NoBlockData), m_Source(nullptr),
      m_BlockIndex(0), m_HasBlock(false), m_HasLentBlock(false), m_BlockSize(1), m_RangeStart(0), m_RangeEnd(0), m_OutOfBounds(false)
{
}

CachedReader::~CachedReader()
{
    UnlockCurrentBlock();
}

void CachedReader::InitReadLocking(CacheReaderBase& source, size_t position, size_t size, CachedReaderBlock* held)
{
    // The old block is unlocked before m_Source changes, since UnlockCurrentBlock speaks to
    // whatever m_Source names. The range and block size are set before LockBlockAt because
    // UseBlock clamps the block with them.
    UnlockCurrentBlock();
    if (held != nullptr)
        held->Release();
    m_Source = &source;
    m_RangeStart = position;
    m_RangeEnd = size > SIZE_MAX - position ? SIZE_MAX : position + size;
    m_OutOfBounds = false;
    m_BlockSize = source.GetBlockSize();
    if (m_BlockSize == 0)
        m_BlockSize = 1;
    LockBlockAt(position / m_BlockSize);
    SetPosition(position);
}

void CachedReader::LockBlockAt(size_t block)
{
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Source->LockBlock(block, &begin, &end);
    // A refused block still becomes the current one, with begin equal to end: reads find no bytes
    // in it, and its lock is still paired with an unlock.
    const bool lent = begin != nullptr && end >= begin;
    if (!lent)
        begin = end = s_NoBlockData;
    UseBlock(block, begin, end, lent);
}

void CachedReader::UnlockCurrentBlock()
{
    if (m_HasBlock && m_Source)
        m_Source->UnlockBlock(m_BlockIndex);
    m_HasBlock = false;
    m_HasLentBlock = false;
}

const char* CachedReader::GetPath() const
{
    return m_Source ? m_Source->GetPath() : "";
}

void CachedReader::ReportOutOfBounds(size_t end, const char* comparison, size_t limit)
{
    char message[2048];
    snprintf(message, sizeof(message),
        "The file '%s' is corrupted! Remove it and launch kesto again!\n[Position out of bounds! %zu %s %zu]",
        GetPath(), end, comparison, limit);
    ErrorString(message);
    m_OutOfBounds = true;
}

void CachedReader::CheckBounds(size_t position, size_t length)
{
    if (m_OutOfBounds || m_Source == nullptr)
        return;
    // The sum saturates, because a wrapped one would come out small and pass the tests below.
    size_t end = length > SIZE_MAX - position ? SIZE_MAX : position + length;
    size_t fileLength = m_Source->GetLength();
    // The first failing test reports; the flag then silences the rest.
    if (end > fileLength)
        ReportOutOfBounds(end, ">", fileLength);
    else if (end > m_RangeEnd)
        ReportOutOfBounds(end, ">", m_RangeEnd);
    else if (position < m_RangeStart)
        ReportOutOfBounds(end, "<", m_RangeStart);
    if (m_OutOfBounds)
        m_BlockEnd = m_Current; // every later read takes the slow path and yields zeros
}

size_t CachedReader::GetBytesLeftInRange() const
{
    if (m_OutOfBounds)
        return 0;
    size_t position = GetPosition();
    size_t limit = m_RangeEnd;
    if (m_Source && m_Source->GetLength() < limit)
        limit = m_Source->GetLength();
    return position < limit ? limit - position : 0;
}

bool CachedReader::CheckLengthSlow(size_t length)
{
    CheckBounds(GetPosition(), length);
    return !m_OutOfBounds;
}

void CachedReader::SetPosition(size_t position)
{
    CheckBounds(position, 0);
    if (m_OutOfBounds || m_Source == nullptr)
        return;
    // With 256-byte blocks, position 256 is block 1, offset 0, even if the cursor got there by
    // reading block 0 to its end; that is when the next block gets locked.
    size_t block = position / m_BlockSize;
    if (!m_HasBlock || block != m_BlockIndex)
    {
        UnlockCurrentBlock();
        LockBlockAt(block);
    }
    m_Current = m_BlockBegin + (position - block * m_BlockSize);
}

void CachedReader::ReadAcrossBlocks(void* buffer, size_t length)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t position = GetPosition();
    CheckBounds(position, length);
    if (m_OutOfBounds)
    {
        memset(out, 0, length);
        return;
    }
    size_t done = 0;
    while (done < length)
    {
        // Four bytes at 254 with 256-byte blocks: two come from block 0, then SetPosition(256)
        // locks block 1 for the other two.
        SetPosition(position + done);
        size_t inBlock = m_Current < m_BlockEnd ? size_t(m_BlockEnd - m_Current) : 0;
        size_t part = length - done < inBlock ? length - done : inBlock;
        if (part == 0)
        {
            // The source lent less than its length promised: what is missing reads as zeros.
            memset(out + done, 0, length - done);
            break;
        }
        memcpy(out + done, m_Current, part);
        m_Current += part;
        done += part;
    }
}

// Splits the request into a head up to the next block boundary, whole blocks and a tail. With
// 7168-byte blocks, 35863 bytes from position 100 become 7068, four blocks (28672) and 123.
void CachedReader::ReadBytesAcrossBlocks(void* buffer, size_t length)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t position = GetPosition();
    CheckBounds(position, length);
    if (m_OutOfBounds)
    {
        memset(out, 0, length);
        return;
    }

    size_t done = 0;
    size_t intoBlock = position % m_BlockSize;
    if (intoBlock != 0)
    {
        size_t head = m_BlockSize - intoBlock;
        if (head > length)
            head = length;
        ReadAcrossBlocks(out, head);
        done = head;
    }

    // Whole blocks bypass the block cache.
    size_t here = position + done;
    size_t fileLength = m_Source->GetLength();
    size_t limit = position + length < fileLength ? position + length : fileLength;
    size_t blocks = limit > here ? (limit - here) / m_BlockSize : 0;
    if (blocks > 0)
    {
        size_t bulk = blocks * m_BlockSize;
        m_Source->ReadDirect(out + done, here, bulk);
        done += bulk;
        // ReadDirect leaves the cursor alone; without this the tail, which starts at the cursor,
        // would reread earlier bytes.
        SetPosition(position + done);
    }

    while (done < length && !m_OutOfBounds)
    {
        size_t chunk = length - done < m_BlockSize ? length - done : m_BlockSize;
        ReadAcrossBlocks(out + done, chunk);
        done += chunk;
    }
}

void CachedReader::Skip(size_t length)
{
    if (m_OutOfBounds)
        return;
    if (m_Current <= m_BlockEnd && length <= size_t(m_BlockEnd - m_Current))
        m_Current += length;
    else
        SetPosition(GetPosition() + length);
}

void CachedReader::Align()
{
    if (m_OutOfBounds)
        return;
    size_t offset = size_t(m_Current - m_BlockBegin);
    // Rounds the offset up to a multiple of 4 within the block: 253 becomes 256. Padding that
    // would pass the range end goes through SetPosition and puts the reader out of bounds.
    size_t aligned = (offset + 3) & ~size_t(3);
    if (aligned == offset)
        return;
    if (m_BlockBegin + aligned <= m_BlockEnd)
        m_Current = m_BlockBegin + aligned;
    else
        SetPosition(m_BlockIndex * m_BlockSize + aligned);
}

size_t CachedReader::End()
{
    // Taken first, since the reset below makes GetPosition answer 0.
    size_t position = GetPosition();
    CheckBounds(position, 0);
    UnlockCurrentBlock();
    m_BlockBegin = m_BlockEnd = m_LentEnd = m_Current = s_NoBlockData;
    m_BlockIndex = 0;
    return position;
}

size_t CachedReader::EndHanding(CachedReaderBlock& held)
{
    size_t position = GetPosition();
    CheckBounds(position, 0);
    held.Release();
    // A stand-in for a block the source could not lend is not worth keeping.
    if (m_HasLentBlock && m_Source != nullptr)
    {
        held.source = m_Source;
        held.index = m_BlockIndex;
        held.blockSize = m_BlockSize;
        held.begin = m_BlockBegin;
        // The holder gets the unclamped end, so a later read may have a longer range in this
        // block. Clearing m_HasBlock keeps UnlockCurrentBlock from returning the lock that now
        // belongs to the holder.
        held.end = m_LentEnd;
        m_HasBlock = false;
    }
    UnlockCurrentBlock();
    m_BlockBegin = m_BlockEnd = m_LentEnd = m_Current = s_NoBlockData;
    m_BlockIndex = 0;
    return position;
}
