#pragma once

#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "Runtime/Utilities/File.h"

// Writes the contained files of a web bundle into a temporary folder of the download cache and
// publishes the folder into place when the stream finishes. Used by both disk-cache streams.
class WebStreamDiskCacheWriter
{
public:
    WebStreamDiskCacheWriter(const char* url, int32_t version);
    // Deletes the temporary folder when it was not published.
    ~WebStreamDiskCacheWriter();

    bool HasTempFolder() const { return !m_TempFolder.empty(); }
    const EngineString& GetTempFolder() const { return m_TempFolder; }
    // Checks the cache has room for the whole content; records the error when not.
    bool CheckSpace(FileStream& stream, int64_t totalSize);
    // Writes the bytes [position, position + length) of the content into the contained files.
    void WritePiece(FileStream& stream, const std::vector<FileStreamEntry>& entries, uint64_t position,
        const uint8_t* data, size_t length);
    // Moves the folder into the cache; records the error when that fails.
    void Publish(FileStream& stream, const std::vector<FileStreamEntry>& entries);

    WebStreamDiskCacheWriter(const WebStreamDiskCacheWriter&) = delete;
    WebStreamDiskCacheWriter& operator=(const WebStreamDiskCacheWriter&) = delete;

private:
    void CloseFiles();

    File m_CurrentFile;
    File m_LockFile;
    EngineString m_CurrentFileName;
    EngineString m_TempFolder;
    EngineString m_URL;
    int32_t m_Version;
    int64_t m_BytesWritten;
};

// Accepts only plain, unique contained file names (they become file names in the cache).
void AddDiskCacheEntry(FileStream& stream, std::vector<FileStreamEntry>& entries, const char* name, uint32_t start, uint32_t end);

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const char* url, int32_t version);
    void AddFile(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedDiskCache; }
    void WriteDecoded(size_t length) override;

private:
    WebStreamDiskCacheWriter m_Writer;
    bool m_FirstWrite;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const char* url, int32_t version, int64_t totalSize);
    ~UncompressedFileStreamDiskCache() override;
    void AddFile(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Feed(const uint8_t* data, size_t length) override;
    int GetKind() const override { return kUncompressedDiskCache; }

private:
    WebStreamDiskCacheWriter m_Writer;
    bool m_DirectoryParsed;
    uint8_t* m_Staging;
};
