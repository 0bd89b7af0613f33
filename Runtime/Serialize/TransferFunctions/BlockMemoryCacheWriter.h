#pragma once

#include "Runtime/Serialize/TransferFunctions/CacheWriterBase.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/MemoryLabels.h"

enum { kBlockMemoryCacheWriterBlockSize = 8192 };

// A sink that keeps what is written as a list of equal blocks (no copying as it grows). The
// blocks can be read back with MemoryCacherReadBlocks over GetBlocks().
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    explicit BlockMemoryCacheWriter(MemoryLabel label = kMemTempAlloc, size_t blockSize = kBlockMemoryCacheWriterBlockSize);
    ~BlockMemoryCacheWriter() override;

    bool FinishWriting(size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetPath() const override { return "MemoryStream"; }
    size_t GetLength() const override { return m_Size; }

    uint8_t** GetBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }

    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

private:
    dynamic_array<uint8_t*> m_Blocks;
    MemoryLabel m_Label;
    size_t m_BlockSize;
    size_t m_Size;
};
