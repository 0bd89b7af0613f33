/*
 * Backs a block-wise writer with equally sized heap blocks, which LockBlock adds on demand and the
 * destructor frees; FinishWriting then fixes how many of their bytes count as content.
 */
#include "Runtime/Serialize/TransferFunctions/BlockMemoryCacheWriter.h"
#include "Runtime/Utilities/MemoryManager.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label, size_t blockSize)
    : m_Blocks(label), m_Label(label), m_BlockSize(blockSize ? blockSize : size_t(kBlockMemoryCacheWriterBlockSize)), m_Size(0)
{
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        KESTO_FREE(m_Label, m_Blocks[i]);
}

void BlockMemoryCacheWriter::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    // Fills every index up to the requested one, so the list has no gaps.
    while (m_Blocks.size() <= block)
    {
        uint8_t* fresh = static_cast<uint8_t*>(KESTO_MALLOC(m_Label, m_BlockSize));
        if (fresh == nullptr)
            break;
        size_t before = m_Blocks.size();
        m_Blocks.push_back(fresh);
        // An unchanged size means the list could not grow; the new block has no owner then and is
        // freed here.
        if (m_Blocks.size() == before)
        {
            KESTO_FREE(m_Label, fresh);
            break;
        }
    }
    if (block >= m_Blocks.size())
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + m_BlockSize;
}

bool BlockMemoryCacheWriter::FinishWriting(size_t size)
{
    // Three blocks of 8192 accept at most 24576 bytes; a larger size leaves the recorded length
    // unchanged.
    if (size > m_Blocks.size() * m_BlockSize)
        return false;
    m_Size = size;
    return true;
}
