#pragma once

#include "Runtime/Serialize/TransferFunctions/CacheWriterBase.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Utilities/dynamic_array.h"

// A growing byte array as a sink of 256-byte blocks. Does not own the array; on completion the
// array holds exactly the bytes written.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    explicit MemoryCacheWriter(dynamic_array<uint8_t>& data) : m_Data(&data), m_LockCount(0) {}

    bool FinishWriting(size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override { m_LockCount--; }
    size_t GetBlockSize() const override { return kMemoryCacheBlockSize; }
    const char* GetPath() const override { return "MemoryStream"; }
    size_t GetLength() const override { return m_Data->size(); }
    uint8_t* GetAddressOfMemory() override { return m_Data->data(); }

private:
    dynamic_array<uint8_t>* m_Data;
    int m_LockCount;
};
