/*
 * Maps a block number to its entry in the pointer array and shortens the last window to the file's
 * end.
 */
#include "Runtime/Serialize/TransferFunctions/MemoryCacherReadBlocks.h"

// A block size of 0 becomes 1, since LockBlock divides by it.
MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blocks, size_t fileLength, size_t blockSize)
    : m_Blocks(blocks), m_FileLength(fileLength), m_BlockSize(blockSize ? blockSize : 1)
{
}

void MemoryCacherReadBlocks::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    size_t start = block * m_BlockSize;
    if (m_Blocks == nullptr || start >= m_FileLength || block > m_FileLength / m_BlockSize)
    {
        *begin = *end = nullptr;
        return;
    }
    // With 400 bytes in blocks of 64, block 6 starts at 384 and its window is 16 bytes long.
    size_t left = m_FileLength - start;
    *begin = m_Blocks[block];
    *end = *begin + (left < m_BlockSize ? left : m_BlockSize);
}

void MemoryCacherReadBlocks::ReadDirect(void* buffer, size_t position, size_t size)
{
    ReadFileCache(*this, buffer, position, size);
}

const uint8_t* MemoryCacherReadBlocks::GetAddressOfMemory()
{
    return m_Blocks ? m_Blocks[0] : nullptr;
}
