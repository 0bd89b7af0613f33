#include "Runtime/Serialize/TransferFunctions/CachedWriter.h"

namespace
{
// The empty window of a writer without a block (before InitWrite, or once a block could not be
// had), so that the inline write's bounds check never does arithmetic on a null pointer.
uint8_t s_NoBlock[16];
}

CachedWriter::CachedWriter()
    : m_Current(s_NoBlock), m_BlockBegin(s_NoBlock), m_BlockEnd(s_NoBlock), m_BlockIndex(0), m_Sink(nullptr),
      m_BlockSize(1), m_HasBlock(false), m_Failed(true), m_Dropped(0)
{
    // Until InitWrite there is no sink: writes are dropped.
}

CachedWriter::~CachedWriter()
{
    if (m_HasBlock && m_Sink)
        m_Sink->UnlockBlock(m_BlockIndex);
}

void CachedWriter::InitWrite(CacheWriterBase& sink)
{
    if (m_HasBlock && m_Sink)
        m_Sink->UnlockBlock(m_BlockIndex);
    m_HasBlock = false;
    m_Sink = &sink;
    m_BlockSize = sink.GetBlockSize();
    if (m_BlockSize == 0)
        m_BlockSize = 1;
    m_Failed = false;
    m_Dropped = 0;
    MoveToBlock(0);
}

void CachedWriter::MoveToBlock(size_t block)
{
    if (m_HasBlock)
        m_Sink->UnlockBlock(m_BlockIndex);
    m_HasBlock = false;
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Sink->LockBlock(block, &begin, &end);
    m_BlockIndex = block;
    if (begin == nullptr || end < begin)
    {
        // Keep positions meaningful without memory: an empty window at the block's start.
        begin = end = s_NoBlock;
        m_Failed = true;
        m_Sink->UnlockBlock(block);
    }
    else
        m_HasBlock = true;
    m_BlockBegin = begin;
    m_BlockEnd = end;
    m_Current = begin;
}

void CachedWriter::WriteAcrossBlocks(const void* data, size_t length)
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    while (length > 0)
    {
        if (m_Failed)
        {
            m_Dropped += length;
            return;
        }
        size_t room = size_t(m_BlockEnd - m_Current);
        size_t part = length < room ? length : room;
        if (part)
            memcpy(m_Current, in, part);
        m_Current += part;
        in += part;
        length -= part;
        if (m_Current == m_BlockEnd && (length > 0 || part == 0))
            MoveToBlock(m_BlockIndex + 1);
    }
}

void CachedWriter::WriteBytes(const void* data, size_t length)
{
    if (length <= size_t(m_BlockEnd - m_Current))
    {
        if (length)
            memcpy(m_Current, data, length);
        m_Current += length;
        return;
    }
    WriteAcrossBlocks(data, length);
}

void CachedWriter::Align()
{
    static const uint8_t zeros[4] = { 0, 0, 0, 0 };
    size_t position = GetPosition() + m_Dropped;
    size_t padding = (4 - (position & 3)) & 3;
    if (padding)
        WriteBytes(zeros, padding);
}

bool CachedWriter::CompleteWriting()
{
    if (m_Sink == nullptr)
        return false;
    size_t size = GetPosition();
    if (m_HasBlock)
        m_Sink->UnlockBlock(m_BlockIndex);
    m_HasBlock = false;
    bool finished = m_Sink->FinishWriting(size);
    return finished && !m_Failed;
}
