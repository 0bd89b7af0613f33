#pragma once

#include "Runtime/Serialize/TransferFunctions/CacheReaderBase.h"

// A file image already in memory as an array of equal blocks (the last may be shorter).
// Owns neither the array nor the blocks.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, size_t fileLength, size_t blockSize);

    void ReadDirect(void* buffer, size_t position, size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetPath() const override { return "none"; }
    size_t GetLength() const override { return m_FileLength; }
    const uint8_t* GetAddressOfMemory() override;

private:
    uint8_t** m_Blocks;
    size_t m_FileLength;
    size_t m_BlockSize;
};
