#pragma once

#include <map>
#include "Runtime/Serialize/TransferFunctions/CacheReaderBase.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/MemoryLabels.h"

enum { kFileCacherReadDefaultBlockSize = 7168, kFileCacherReadDefaultMaxCachedBlocks = 2 };

// A file on disk as a block source, with a small cache of blocks. When the cache is full the
// least recently locked unlocked block makes room; with every block locked the cache grows.
class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const char* path, size_t blockSize = kFileCacherReadDefaultBlockSize,
        size_t maxCachedBlocks = kFileCacherReadDefaultMaxCachedBlocks, MemoryLabel label = kMemFile);
    ~FileCacherRead() override;

    void ReadDirect(void* buffer, size_t position, size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override;
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetPath() const override { return m_Path.c_str(); }
    size_t GetLength() const override { return m_FileLength; }

    bool IsOpen() const { return m_FileDescriptor >= 0; }
    // For tests and diagnostics: whether a block is in the cache now.
    bool IsBlockCached(size_t block) const { return m_Cache.find(block) != m_Cache.end(); }
    size_t GetCachedBlockCount() const { return m_Cache.size(); }

    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

private:
    struct CacheBlock
    {
        uint8_t* data;
        size_t block;
        int lockCount;
        uint32_t lastUse;
    };
    typedef std::map<size_t, CacheBlock, std::less<size_t>, stl_allocator<std::pair<const size_t, CacheBlock> > > BlockMap;

    size_t BytesInBlock(size_t block) const;
    // The cache entry of a block; the one found last is tried first, as reads mostly stay in one
    // block.
    BlockMap::iterator FindCached(size_t block);
    // Removes the least recently locked unlocked block; returns its memory when asked to keep it.
    uint8_t* EvictOne(bool keepMemory);
    size_t ReadFromFile(void* buffer, size_t position, size_t size);

    BlockMap m_Cache;
    BlockMap::iterator m_LastFound; // m_Cache.end() when unknown; reset by every erase
    size_t m_BlockSize;
    size_t m_MaxCachedBlocks;
    size_t m_FileLength;
    uint32_t m_UseCounter;
    EngineString m_Path;
    int m_FileDescriptor;
    MemoryLabel m_Label;
};
