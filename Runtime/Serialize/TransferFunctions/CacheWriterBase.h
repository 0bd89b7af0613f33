#pragma once

#include <cstddef>
#include <cstdint>

// A sink of fixed-size blocks for CachedWriter.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase();
    // Called once with the number of bytes written; false when the sink could not keep them.
    virtual bool FinishWriting(size_t size) = 0;
    virtual bool WriteDirect(const void* data, size_t position, size_t size) { return false; }
    virtual void LockBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual const char* GetPath() const = 0;
    virtual size_t GetLength() const = 0;
    virtual uint8_t* GetAddressOfMemory();
};
