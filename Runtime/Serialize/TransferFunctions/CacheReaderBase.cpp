/*
 * Copies a byte range out of a source that lends its content one block at a time, pairing each
 * LockBlock with an UnlockBlock. The output is filled to its full size, with zeros where the
 * source has nothing to give.
 */
#include "Runtime/Serialize/TransferFunctions/CacheReaderBase.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstring>

CacheReaderBase::~CacheReaderBase() {}

const uint8_t* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

bool ReadFileCache(CacheReaderBase& source, void* buffer, size_t position, size_t size)
{
    if (size == 0)
        return true;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t length = source.GetLength();
    // Testing the position first keeps the unsigned subtraction from wrapping when the read starts
    // past the end.
    size_t available = position >= length ? 0 : length - position;
    size_t toCopy = size < available ? size : available;
    if (toCopy == 0)
    {
        memset(out, 0, size);
        return false;
    }

    // Anything the source does not lend stays zero: each gap is cleared as the copy passes it,
    // so a whole-file metadata block is written once, not cleared first and then copied.
    size_t filled = 0;
    size_t blockSize = source.GetBlockSize();
    size_t first = position / blockSize;
    // The last byte decides the block, so a read ending exactly on a boundary does not lock the
    // next one. The subtraction needs toCopy above zero, ensured above.
    size_t last = (position + toCopy - 1) / blockSize;
    for (size_t block = first; block <= last; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        source.LockBlock(block, &begin, &end);
        if (begin != nullptr && end > begin)
        {
            size_t blockStart = block * blockSize;
            size_t from = position > blockStart ? position : blockStart;
            size_t to = position + toCopy;
            // A source may lend less than a full block, so the copy stops at the lent end.
            size_t blockLimit = blockStart + size_t(end - begin);
            if (to > blockLimit)
                to = blockLimit;
            if (to > from)
            {
                if (from - position > filled)
                    memset(out + filled, 0, from - position - filled);
                memcpy(out + (from - position), begin + (from - blockStart), to - from);
                // With 8192-byte blocks and a length of 8500, reading 1000 bytes at 8000 copies
                // 192, then 308; filled ends at 500 and the other 500 are zeroed below.
                filled = to - position;
            }
        }
        source.UnlockBlock(block);
    }
    if (filled < size)
        memset(out + filled, 0, size - filled);
    return toCopy == size;
}
