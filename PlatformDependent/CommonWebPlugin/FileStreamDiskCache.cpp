/*
 * Writes the files of a web bundle to a cache folder on disk while the bundle is still arriving. A
 * stream checks the space and parses the directory on its first piece, then passes each piece to
 * its writer, which cuts it up among the files in a temporary folder. Finish publishes that folder
 * by renaming it to its final name. Errors are recorded on the stream, and an unpublished folder
 * is deleted with the writer. The cache services must be set before a stream is created, because
 * the writer's constructor gets its temporary folder from them.
 */
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sys/file.h>
#include "PlatformDependent/CommonWebPlugin/WebStreamCacheServices.h"
#include "PlatformDependent/CommonWebPlugin/WebURL.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// Borrowed: nothing here deletes it, so it has to outlive the streams that use it.
WebStreamCacheServices* s_Services = nullptr;
const char* const kCouldntWrite = "Couldn't write to cache file!";
} // namespace

void SetWebStreamCacheServices(WebStreamCacheServices* services) { s_Services = services; }
WebStreamCacheServices* GetWebStreamCacheServices() { return s_Services; }

// WebStreamDiskCacheWriter

WebStreamDiskCacheWriter::WebStreamDiskCacheWriter(const char* url, int32_t version)
    : m_URL(url ? url : ""), m_Version(version), m_BytesWritten(0)
{
    if (s_Services != nullptr)
        m_TempFolder = s_Services->CreateTempFolder();
    // An empty folder name marks a writer that cannot work; CheckSpace turns it into a stream
    // error later, as the constructor has no stream to report to.
    if (m_TempFolder.empty())
        return;
    // The lock marks the folder as in use for the clean-up of other runs.
    if (m_LockFile.Open(m_TempFolder + "/__lock", kWritePermission))
        flock(fileno(m_LockFile.GetHandle()), LOCK_EX | LOCK_NB);
}

// Files are closed before the folder is removed. After a successful Publish the folder name is
// empty, so the published data is left alone.
WebStreamDiskCacheWriter::~WebStreamDiskCacheWriter()
{
    CloseFiles();
    if (!m_TempFolder.empty() && IsDirectoryCreated(m_TempFolder))
        DeleteFileOrDirectory(m_TempFolder);
}

void WebStreamDiskCacheWriter::CloseFiles()
{
    if (m_CurrentFile.IsOpen())
        m_CurrentFile.Close();
    m_CurrentFileName.clear();
    if (m_LockFile.IsOpen())
        m_LockFile.Close();
}

bool WebStreamDiskCacheWriter::CheckSpace(FileStream& stream, int64_t totalSize)
{
    if (m_TempFolder.empty())
    {
        stream.SetError(kCouldntWrite);
        return false;
    }
    if (s_Services == nullptr || !s_Services->EnsureSpace(totalSize))
    {
        stream.SetError("Not enough space in cache to write file.");
        return false;
    }
    return true;
}

// Takes pieces in stream order. Say the files are A [100, 300) and B [300, 500000) and the first
// piece holds 262144 bytes. A gets 200 bytes from piece offset 100 and is closed. B gets 261844
// bytes from piece offset 300 and stays open, and the next piece continues it at file offset
// 261844.
void WebStreamDiskCacheWriter::WritePiece(FileStream& stream, const std::vector<FileStreamEntry>& entries, uint64_t position,
    const uint8_t* data, size_t length)
{
    const uint64_t pieceEnd = position + length;
    bool waiting = true;
    while (waiting && !stream.HasError())
    {
        waiting = false;
        bool progressed = false;
        for (const FileStreamEntry& entry : entries)
        {
            // Empty files are created when the folder is published.
            if (pieceEnd <= entry.start || position >= entry.end)
                continue;
            if (m_CurrentFileName != entry.name)
            {
                // One file is open at a time, so an entry that meets another open file is put off
                // to a further pass over the list.
                if (m_CurrentFile.IsOpen())
                {
                    waiting = true;
                    continue;
                }
                if (!m_CurrentFile.Open(m_TempFolder + "/" + entry.name, kWritePermission, kSilentFileFlag))
                {
                    stream.SetError(kCouldntWrite);
                    continue;
                }
                m_CurrentFileName = entry.name;
                progressed = true;
            }
            const uint64_t size = entry.end - entry.start;
            const uint64_t offsetInFile = position > entry.start ? position - entry.start : 0;
            const uint64_t offsetInPiece = entry.start > position ? entry.start - position : 0;
            uint64_t count = size - offsetInFile;
            if (count > length - offsetInPiece)
                count = length - offsetInPiece;
            if (count > 0)
            {
                if (!m_CurrentFile.Write(int64_t(offsetInFile), data + offsetInPiece, size_t(count)))
                {
                    stream.SetError(kCouldntWrite);
                    return;
                }
                m_BytesWritten += int64_t(count);
                progressed = true;
            }
            // The file is closed with its last byte, which lets the next one open; otherwise it
            // stays open for the next call.
            if (offsetInFile + count == size)
            {
                m_CurrentFile.Close();
                m_CurrentFileName.clear();
                progressed = true;
            }
        }
        // Overlapping entries could keep one another waiting for ever.
        if (waiting && !progressed)
            stream.SetError(kCouldntWrite);
    }
}

// The order matters: the folder is completed first, then the old one is removed, and the rename
// makes the new one visible in one step. A return before the rename keeps m_TempFolder set, so the
// destructor cleans up.
void WebStreamDiskCacheWriter::Publish(FileStream& stream, const std::vector<FileStreamEntry>& entries)
{
    if (stream.HasError() || m_TempFolder.empty() || s_Services == nullptr)
        return;
    if (m_CurrentFile.IsOpen())
        m_CurrentFile.Close();
    m_CurrentFileName.clear();

    EngineString cacheFolder = s_Services->GetCacheFolder();
    if (cacheFolder.empty())
    {
        stream.SetError("Couldn't move cache data into place.");
        return;
    }
    std::vector<EngineString> names;
    for (const FileStreamEntry& entry : entries)
    {
        names.push_back(entry.name);
        EngineString path = m_TempFolder + "/" + entry.name;
        // WritePiece skips empty entries, so their files are made here.
        if (entry.end == entry.start && !IsFileCreated(path) && !WriteBytesToFile("", 0, path))
        {
            stream.SetError(kCouldntWrite);
            return;
        }
    }
    size_t infoBytes = s_Services->WriteCachedFolderInfo(m_TempFolder, names, int64_t(time(nullptr)));
    if (infoBytes == 0)
    {
        stream.SetError("Couldn't write cache header file.");
        return;
    }
    m_BytesWritten += int64_t(infoBytes);

    EngineString finalFolder = cacheFolder + "/" + s_Services->GetCacheFolderName(m_URL, m_Version);
    // rename cannot replace a directory that has files in it, so an earlier copy has to go first.
    if (IsDirectoryCreated(finalFolder) && !DeleteFileOrDirectory(finalFolder))
    {
        stream.SetError("Couldn't remove existing cached file.");
        return;
    }
    // The lock file is closed and deleted before the rename so that it does not end up in the
    // published folder.
    if (m_LockFile.IsOpen())
        m_LockFile.Close();
    DeleteFileOrDirectory(m_TempFolder + "/__lock");
    if (rename(m_TempFolder.c_str(), finalFolder.c_str()) != 0)
    {
        stream.SetError("Couldn't move cache data into place.");
        return;
    }
    // Gives up ownership: the destructor no longer deletes the folder, and a second Publish
    // returns at once.
    m_TempFolder.clear();
    for (const EngineString& name : names)
        s_Services->SetNoBackupFlag(finalFolder + "/" + name);
    PrintConsole("%s cached to %s\n", StripURLCredentials(m_URL.c_str()).c_str(), finalFolder.c_str());
    s_Services->AddCachedFolder(finalFolder, m_BytesWritten);
}

// Names become paths in the temporary folder, so one with a separator is refused, and "__lock"
// would hit the writer's own lock file. Duplicates are refused because WritePiece knows the open
// file by its name alone.
void AddDiskCacheEntry(FileStream& stream, std::vector<FileStreamEntry>& entries, const char* name, uint32_t start, uint32_t end)
{
    bool valid = IsPlainFileName(name) && strcmp(name, "__info") != 0 && strcmp(name, "__lock") != 0;
    for (const FileStreamEntry& entry : entries)
        if (valid && entry.name == name)
            valid = false;
    if (!valid)
    {
        stream.SetError(kCouldntWrite);
        return;
    }
    FileStreamEntry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    entries.push_back(entry);
}

// CompressedFileStreamDiskCache

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const char* url, int32_t version)
    : m_Writer(url, version), m_FirstWrite(true)
{
}

void CompressedFileStreamDiskCache::AddFile(const char* name, uint32_t start, uint32_t end)
{
    AddDiskCacheEntry(*this, m_Entries, name, start, end);
}

void CompressedFileStreamDiskCache::WriteDecoded(size_t length)
{
    const uint32_t position = m_Unpacked.load(std::memory_order_relaxed);
    if (length > size_t(m_TotalSize - position))
        length = m_TotalSize - position;
    if (m_FirstWrite)
    {
        // Cleared before the checks, so space and directory are tried once and a failure is not
        // repeated.
        m_FirstWrite = false;
        if (!m_Writer.CheckSpace(*this, m_TotalSize))
            return;
        // The directory lies in the first decoded piece.
        size_t directoryBytes = std::min(length, size_t(kWebStreamDirectoryMaxSize));
        if (!ParseDirectory(m_Output, directoryBytes, false))
            return;
    }
    if (HasError())
        return;
    // Works on a copy, so the entry mutex is not held during slow disk writes.
    std::vector<FileStreamEntry> entries = GetEntries();
    m_Writer.WritePiece(*this, entries, position, m_Output, length);
}

void CompressedFileStreamDiskCache::Finish()
{
    m_Writer.Publish(*this, GetEntries());
    FreeDecoder();
}

// UncompressedFileStreamDiskCache

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const char* url, int32_t version, int64_t totalSize)
    : UncompressedFileStream(totalSize), m_Writer(url, version), m_DirectoryParsed(false), m_Staging(nullptr)
{
    m_Staging = static_cast<uint8_t*>(KESTO_MALLOC(kMemFile, kWebStreamOutputBufferSize));
    if (m_Staging == nullptr)
        SetError(kCouldntWrite);
}

UncompressedFileStreamDiskCache::~UncompressedFileStreamDiskCache()
{
    KESTO_FREE(kMemFile, m_Staging);
}

void UncompressedFileStreamDiskCache::AddFile(const char* name, uint32_t start, uint32_t end)
{
    AddDiskCacheEntry(*this, m_Entries, name, start, end);
}

// Cuts the input into pieces of the staging buffer's size: 600000 bytes go through as 262144,
// 262144 and 75712. The length check runs for each piece, so earlier ones may already be on disk
// when a later one fails; the recorded error then keeps Publish from going on.
void UncompressedFileStreamDiskCache::Feed(const uint8_t* data, size_t length)
{
    if (HasError() || length == 0)
        return;
    while (length > 0 && !HasError())
    {
        const uint32_t processed = m_Processed.load(std::memory_order_relaxed);
        size_t piece = length < size_t(kWebStreamOutputBufferSize) ? length : size_t(kWebStreamOutputBufferSize);
        if (uint64_t(processed) + piece > m_TotalSize)
        {
            SetError("Bad file length.");
            return;
        }
        memcpy(m_Staging, data, piece);
        if (!m_DirectoryParsed)
        {
            // The whole directory has to be in the first piece of the first call, as a failed
            // parse here records an error and ends the stream.
            size_t directoryBytes = std::min(piece, size_t(kWebStreamDirectoryMaxSize));
            if (!ParseDirectory(m_Staging, directoryBytes, false) || !m_Writer.CheckSpace(*this, m_TotalSize))
                return;
            m_DirectoryParsed = true;
        }
        std::vector<FileStreamEntry> entries = GetEntries();
        m_Writer.WritePiece(*this, entries, processed, m_Staging, piece);
        // Advanced after the write, because the old count is the piece's position in the content.
        m_Processed.store(processed + uint32_t(piece), std::memory_order_release);
        data += piece;
        length -= piece;
    }
}

void UncompressedFileStreamDiskCache::Finish()
{
    m_Writer.Publish(*this, GetEntries());
}
