#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

enum
{
    kWebStreamBlockSize = 102400,       // unpacked content lives in blocks of this size
    kWebStreamDirectoryMaxSize = 102400, // the directory lies within the first block
    kWebStreamOutputBufferSize = 0x40000,
};

// One contained file of an unpacked web bundle: [start, end) of the unpacked content. Memory
// streams point at their block array; disk-cache streams leave it null.
struct FileStreamEntry
{
    EngineString name;
    uint32_t end = 0;
    uint8_t** blocks = nullptr;
    uint32_t start = 0;
};

// The unpacked content of a web bundle: its directory and where the contained files live.
class FileStream
{
public:
    enum Kind { kCompressedMemory = 0, kCompressedDiskCache = 1, kUncompressedMemory = 2, kUncompressedDiskCache = 3 };

    FileStream();
    virtual void AddFile(const char* name, uint32_t start, uint32_t end) = 0;
    virtual ~FileStream();
    virtual void Finish() = 0;
    virtual void Feed(const uint8_t* data, size_t length) = 0;
    virtual int GetKind() const = 0;
    virtual uint32_t GetTotalSize() const = 0;
    virtual uint32_t GetProcessedBytes() const = 0;

    bool IsMemoryStream() const { return GetKind() == kCompressedMemory || GetKind() == kUncompressedMemory; }

    // Reads the directory from [data, data + length). Entries must lie inside the content.
    // With discardErrors a failure records no error (the parse is tried again as data arrives).
    bool ParseDirectory(const uint8_t* data, size_t length, bool discardErrors);

    // A copy of the entries taken under the entry mutex.
    std::vector<FileStreamEntry> GetEntries();
    size_t GetEntryCount();

    bool HasError() const { return !m_Error.empty(); }
    const EngineString& GetError() const { return m_Error; }
    void SetError(const EngineString& error);
    void ClearError() { m_Error.clear(); }
    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }

    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

protected:
    std::vector<FileStreamEntry> m_Entries;
    Mutex m_EntryMutex;
    EngineString m_Error;
    uint32_t m_ExpectedCRC;
};

// Unpacked content in 102400-byte blocks. The block pointer array is sized once from the total
// (a pointer per block); the blocks themselves are allocated as bytes arrive.
class WebStreamBlocks
{
public:
    WebStreamBlocks() = default;
    ~WebStreamBlocks() { Free(); }
    // False (with the message printed) when the array cannot be allocated.
    bool Reserve(uint32_t totalSize);
    // Copies bytes at position; false when a block cannot be allocated or the array is too small.
    bool Write(uint64_t position, const uint8_t* data, size_t length);
    void Free();
    uint8_t** GetArray() const { return m_Blocks; }
    bool IsReserved() const { return m_Blocks != nullptr; }
    // Runs a CRC-32 over [start, end), continuing crc.
    uint32_t CRC(uint32_t crc, uint32_t start, uint32_t end) const;

    WebStreamBlocks(const WebStreamBlocks&) = delete;
    WebStreamBlocks& operator=(const WebStreamBlocks&) = delete;

private:
    uint8_t** m_Blocks = nullptr;
    size_t m_Count = 0;
};

struct LzmaDecoderState;

// Unpacks the LZMA data area: 5 property bytes, an 8-byte size (low 32 bits used), raw LZMA1.
class CompressedFileStream : public FileStream
{
public:
    CompressedFileStream();
    ~CompressedFileStream() override;
    void Feed(const uint8_t* data, size_t length) override;
    void Finish() override { FreeDecoder(); }
    uint32_t GetTotalSize() const override { return m_TotalSize; }
    uint32_t GetProcessedBytes() const override { return m_Unpacked.load(std::memory_order_acquire); }
    // Stores length bytes of the output buffer at the current unpacked position.
    virtual void WriteDecoded(size_t length) = 0;

protected:
    void FreeDecoder();
    const uint8_t* GetOutputBuffer() const { return m_Output; }

    LzmaDecoderState* m_Decoder;
    bool m_DecoderStarted;
    std::atomic<uint32_t> m_TotalSize;
    bool m_SizeKnown;
    std::atomic<uint32_t> m_Unpacked;
    uint8_t* m_Output;
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    void AddFile(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedMemory; }
    void WriteDecoded(size_t length) override;
    // Parses the directory from the first block (at most what has arrived).
    bool ParseMemoryDirectory(bool discardErrors);
    const WebStreamBlocks& GetBlocks() const { return m_Blocks; }

private:
    WebStreamBlocks m_Blocks;
};

// The data area stored as it is.
class UncompressedFileStream : public FileStream
{
public:
    explicit UncompressedFileStream(int64_t totalSize);
    void AddFile(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Feed(const uint8_t* data, size_t length) override;
    int GetKind() const override { return kUncompressedMemory; }
    uint32_t GetTotalSize() const override { return m_TotalSize; }
    uint32_t GetProcessedBytes() const override { return m_Processed.load(std::memory_order_acquire); }
    bool ParseMemoryDirectory(bool discardErrors);
    const WebStreamBlocks& GetBlocks() const { return m_Blocks; }

protected:
    uint32_t m_TotalSize;
    std::atomic<uint32_t> m_Processed;

private:
    WebStreamBlocks m_Blocks;
};

// The standard CRC-32 (zlib, IEEE 802.3), continuing crc (start with 0).
uint32_t WebStreamCRC32(uint32_t crc, const uint8_t* data, size_t length);
// Checks the entries' bytes against the expected CRC of a memory stream; records the mismatch.
bool CheckMemoryStreamCRC(FileStream& stream, const WebStreamBlocks& blocks);
// A contained file name that can name a file inside a folder: one plain path component.
bool IsPlainFileName(const char* name);
// Frees the process-wide 8 MB dictionary block kept for LZMA decoders (at exit).
void FreeSharedLzmaDictionary();
