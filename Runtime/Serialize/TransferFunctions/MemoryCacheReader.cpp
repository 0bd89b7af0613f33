/*
 * Hands out windows straight into the array, without copying, and zero-fills direct reads that run
 * past its end.
 */
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include <cstring>

void MemoryCacheReader::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    // Counted even when the window turns out null, so a failed lock needs its unlock too.
    m_LockCount++;
    size_t size = m_Data->size();
    size_t start = block * kMemoryCacheBlockSize;
    // The second test catches a block number so large that the multiplication wraps to a small
    // start.
    if (start >= size || block > size / kMemoryCacheBlockSize)
    {
        *begin = *end = nullptr;
        return;
    }
    size_t left = size - start;
    *begin = const_cast<uint8_t*>(m_Data->data()) + start;
    *end = *begin + (left < size_t(kMemoryCacheBlockSize) ? left : size_t(kMemoryCacheBlockSize));
}

void MemoryCacheReader::ReadDirect(void* buffer, size_t position, size_t size)
{
    size_t length = m_Data->size();
    size_t available = position >= length ? 0 : length - position;
    size_t toCopy = size < available ? size : available;
    if (toCopy)
        memcpy(buffer, m_Data->data() + position, toCopy);
    if (toCopy < size)
        memset(static_cast<uint8_t*>(buffer) + toCopy, 0, size - toCopy);
}
