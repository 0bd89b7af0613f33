/*
 * Grows the array to cover whichever block is locked, then cuts it to the written size. Growth may
 * move the storage, so a window is valid only until a later block is locked.
 */
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include <cstring>

void MemoryCacheWriter::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    m_LockCount++;
    size_t needed = block * kMemoryCacheBlockSize + kMemoryCacheBlockSize;
    if (needed > m_Data->capacity())
    {
        // At least doubling keeps copying rare: with capacity 512, block 2 needs 768 but 1024 is
        // reserved.
        size_t doubled = m_Data->capacity() * 2;
        m_Data->reserve(needed > doubled ? needed : doubled);
    }
    if (needed > m_Data->size())
        m_Data->resize_uninitialized(needed);
    // The size falls short if the array could not grow.
    if (m_Data->size() < needed)
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Data->data() + block * kMemoryCacheBlockSize;
    *end = *begin + kMemoryCacheBlockSize;
}

bool MemoryCacheWriter::FinishWriting(size_t size)
{
    if (size > m_Data->size())
        return false;
    m_Data->resize_uninitialized(size);
    if (m_Data->capacity() != size)
    {
        dynamic_array<uint8_t> exact(m_Data->get_label());
        // If this allocation fails the larger array is kept, still with the right size.
        if (exact.reserve(size))
        {
            exact.resize_uninitialized(size);
            if (size)
                memcpy(exact.data(), m_Data->data(), size);
            m_Data->swap(exact);
        }
    }
    return true;
}
