#pragma once

#include <cstddef>
#include <cstdint>

// A source of fixed-size blocks for CachedReader. A block is locked before its bytes are used
// and unlocked after; LockBlock yields [begin, end) of the block's readable bytes.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase();
    // Copies size bytes at position straight into buffer.
    virtual void ReadDirect(void* buffer, size_t position, size_t size) = 0;
    virtual void LockBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual const char* GetPath() const = 0;
    virtual size_t GetLength() const = 0;
    virtual const uint8_t* GetAddressOfMemory();
};

// Reads any range of a source block by block; bytes past the source's length are zeroed and
// the answer is false.
bool ReadFileCache(CacheReaderBase& source, void* buffer, size_t position, size_t size);
