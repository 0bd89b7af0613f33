/*
 * Presents an array as a block source whose windows point into the array itself. It keeps only a
 * pointer, so the array must outlive the reader and must not be reallocated while a window is in
 * use.
 */
#pragma once

#include "Runtime/Serialize/TransferFunctions/CacheReaderBase.h"
#include "Runtime/Utilities/dynamic_array.h"

// MemoryCacheWriter uses the same size for its blocks.
enum { kMemoryCacheBlockSize = 256 };

// A byte array in memory as a source of 256-byte blocks. Does not own the array.
class MemoryCacheReader : public CacheReaderBase
{
public:
    explicit MemoryCacheReader(const dynamic_array<uint8_t>& data) : m_Data(&data), m_LockCount(0) {}

    void ReadDirect(void* buffer, size_t position, size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override { m_LockCount--; }
    size_t GetBlockSize() const override { return kMemoryCacheBlockSize; }
    const char* GetPath() const override { return "MemoryStream"; }
    size_t GetLength() const override { return m_Data->size(); }
    const uint8_t* GetAddressOfMemory() override { return m_Data->data(); }

    // Zero once each LockBlock has been matched by an UnlockBlock.
    int GetLockCount() const { return m_LockCount; }

private:
    const dynamic_array<uint8_t>* m_Data;
    int m_LockCount;
};
