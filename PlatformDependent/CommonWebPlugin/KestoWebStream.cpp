#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/FileStreamDiskCache.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"

namespace
{
// The live streams and every reference count; also guards creating and replacing file streams.
Mutex& GlobalStreamMutex()
{
    static Mutex mutex;
    return mutex;
}
// The streams still updating their progress.
std::vector<KestoWebStream*>& StreamList()
{
    static std::vector<KestoWebStream*> list;
    return list;
}
// Every stream alive, done or not, for engine cleanup.
std::vector<KestoWebStream*>& AllStreams()
{
    static std::vector<KestoWebStream*> list;
    return list;
}

// The spare chunks outlive static destruction: until engine cleanup frees them they are still
// owned (a leak check at exit finds them), and a decoding thread still running at exit can hand
// its chunk back. So the pool is a plain array and its mutex is never destroyed.
Mutex& PoolMutex()
{
    alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
    static Mutex* mutex = new (storage) Mutex();
    return *mutex;
}
uint8_t* s_SpareChunks[kWebStreamMaxSpareChunks];
int s_SpareChunkCount = 0;
// The spare chunks and the decoder dictionary go at engine cleanup.
RegisterRuntimeInitializeAndCleanup s_WebStreamCleanup(nullptr, &CleanupWebStreams);

const double kPollSeconds = 0.05;

bool ReadU32(const uint8_t*& p, const uint8_t* end, uint32_t& out)
{
    if (end - p < 4)
        return false;
    out = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    p += 4;
    return true;
}

bool ReadText(const uint8_t*& p, const uint8_t* end, EngineString& out)
{
    const void* nul = memchr(p, 0, size_t(end - p));
    if (nul == nullptr)
        return false;
    out.assign(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(nul) - p);
    p = static_cast<const uint8_t*>(nul) + 1;
    return true;
}
} // namespace

KestoWebStream::KestoWebStream(const char* cacheURL, int32_t cacheVersion, uint32_t expectedCRC)
    : m_ChunksInFlight(0), m_CacheURL(cacheURL ? cacheURL : ""), m_HasCacheURL(cacheURL != nullptr && cacheURL[0] != '\0'),
      m_CacheVersion(cacheVersion), m_LevelsComplete(0), m_RefCount(0), m_BytesReceived(0), m_ExpectedCRC(expectedCRC),
      m_Ready(false), m_HeaderParsed(false), m_StopRequested(false), m_AllDataReceived(false), m_Finished(false),
      m_HasError(false), m_ThreadEnded(false), m_FileStream(nullptr), m_AssetBundleInstanceID(0)
{
    {
        Mutex::AutoLock lock(GlobalStreamMutex());
        StreamList().push_back(this);
        AllStreams().push_back(this);
    }
    m_Thread.SetName("KestoWebStream");
    m_Thread.Run(&KestoWebStream::DecodingThread, this);
}

KestoWebStream::~KestoWebStream()
{
    StopDecoding();
    {
        Mutex::AutoLock lock(GlobalStreamMutex());
        if (m_FileStream != nullptr)
            KESTO_DELETE(m_FileStream, kMemFile);
        for (std::vector<KestoWebStream*>* list : { &StreamList(), &AllStreams() })
            list->erase(std::remove(list->begin(), list->end(), this), list->end());
    }
    Mutex::AutoLock lock(m_QueueMutex);
    for (Chunk& chunk : m_Queue)
        ReleaseChunk(chunk.second);
    m_Queue.clear();
}

void KestoWebStream::StopDecoding()
{
    m_StopRequested.store(true, std::memory_order_release);
    m_Thread.WaitForExit(true);
}

void KestoWebStream::Retain()
{
    Mutex::AutoLock lock(GlobalStreamMutex());
    ++m_RefCount;
}

void KestoWebStream::Release()
{
    bool destroy;
    {
        Mutex::AutoLock lock(GlobalStreamMutex());
        destroy = --m_RefCount <= 0;
    }
    // Destroyed outside the lock: the decoding thread may need it before it ends.
    if (destroy)
    {
        KestoWebStream* self = this;
        KESTO_DELETE(self, kMemFile);
    }
}

int KestoWebStream::GetRefCount()
{
    Mutex::AutoLock lock(GlobalStreamMutex());
    return m_RefCount;
}

FileStream* KestoWebStream::GetFileStream()
{
    Mutex::AutoLock lock(GlobalStreamMutex());
    return m_FileStream;
}

EngineString KestoWebStream::GetError() const
{
    if (!HasError())
        return EngineString();
    return m_Error;
}

void KestoWebStream::RecordError(const EngineString& error)
{
    if (HasError())
        return;
    m_Error = error;
    m_HasError.store(true, std::memory_order_release);
}

int KestoWebStream::ParseHeader(KestoWebHeader& header, const uint8_t* data, const uint8_t* end)
{
    header = KestoWebHeader();
    if (data == nullptr || end <= data)
        return kHeaderNeedsMoreData;
    // Bytes that cannot begin either signature (with its terminator) are no web stream, however
    // many follow: a plain download is not scanned again for a terminator with every chunk.
    const size_t signatureBytes = std::min(size_t(end - data), sizeof("KestoWeb"));
    if (std::memcmp(data, "KestoWeb", signatureBytes) != 0 && std::memcmp(data, "KestoRaw", signatureBytes) != 0)
        return kHeaderInvalid;
    const uint8_t* p = data;
    EngineString signature;
    if (!ReadText(p, end, signature))
        return kHeaderNeedsMoreData;
    if (signature != "KestoWeb" && signature != "KestoRaw")
        return kHeaderInvalid;
    header.compressed = signature == "KestoWeb";

    uint32_t reserved, levelCount;
    if (!ReadU32(p, end, header.formatVersion) || !ReadText(p, end, header.firstVersion) || !ReadText(p, end, header.secondVersion)
        || !ReadU32(p, end, reserved) || !ReadU32(p, end, header.headerSize) || !ReadU32(p, end, header.streamableLevelCount)
        || !ReadU32(p, end, levelCount))
        return kHeaderNeedsMoreData;
    if (header.headerSize > size_t(end - data))
        return kHeaderNeedsMoreData;
    if (levelCount < header.streamableLevelCount)
        return kHeaderInvalid;
    // The level table must fit in the bytes at hand before it is sized.
    if (uint64_t(levelCount) * 8 > uint64_t(end - p))
        return kHeaderNeedsMoreData;
    header.levels.resize(levelCount);
    for (uint32_t i = 0; i < levelCount; ++i)
        if (!ReadU32(p, end, header.levels[i].first) || !ReadU32(p, end, header.levels[i].second))
            return kHeaderNeedsMoreData;
    if (header.formatVersion >= 2)
    {
        uint32_t complete;
        if (!ReadU32(p, end, complete))
            return kHeaderNeedsMoreData;
        header.completeFileSize = complete;
        if (header.formatVersion >= 3 && !ReadU32(p, end, header.directorySize))
            return kHeaderNeedsMoreData;
    }
    header.headerComplete = true;
    return kHeaderComplete;
}

uint8_t* KestoWebStream::AcquireChunk()
{
    for (;;)
    {
        if (m_ChunksInFlight.fetch_add(1) + 1 < kWebStreamMaxChunksInFlight + 1)
            break;
        m_ChunksInFlight.fetch_sub(1);
        if (HasError() || m_StopRequested.load())
            return nullptr;
        Thread::Sleep(kPollSeconds);
    }
    {
        Mutex::AutoLock lock(PoolMutex());
        if (s_SpareChunkCount > 0)
            return s_SpareChunks[--s_SpareChunkCount];
    }
    uint8_t* chunk = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemFile, kWebStreamChunkSize, 16));
    if (chunk == nullptr)
        m_ChunksInFlight.fetch_sub(1);
    return chunk;
}

void KestoWebStream::ReleaseChunk(uint8_t* chunk)
{
    m_ChunksInFlight.fetch_sub(1);
    {
        Mutex::AutoLock lock(PoolMutex());
        if (s_SpareChunkCount < int(kWebStreamMaxSpareChunks))
        {
            s_SpareChunks[s_SpareChunkCount++] = chunk;
            return;
        }
    }
    KESTO_FREE(kMemFile, chunk);
}

void KestoWebStream::AppendData(const uint8_t* data, size_t length, bool lastPiece)
{
    while (length > 0)
    {
        Chunk chunk(0, nullptr);
        m_QueueMutex.Lock();
        if (!m_Queue.empty() && m_Queue.back().first != kWebStreamChunkSize)
        {
            chunk = m_Queue.back();
            m_Queue.pop_back();
            m_QueueMutex.Unlock();
        }
        else
        {
            m_QueueMutex.Unlock();
            chunk.second = AcquireChunk();
            if (chunk.second == nullptr)
                break; // the stream failed: the rest is dropped
        }
        size_t piece = std::min(size_t(kWebStreamChunkSize) - chunk.first, length);
        memcpy(chunk.second + chunk.first, data, piece);
        chunk.first += piece;
        data += piece;
        length -= piece;
        Mutex::AutoLock lock(m_QueueMutex);
        m_Queue.push_back(chunk);
    }
    if (lastPiece)
        m_AllDataReceived.store(true, std::memory_order_release);
}

int KestoWebStream::DecodingThread(void* stream)
{
    static_cast<KestoWebStream*>(stream)->RunDecoder();
    static_cast<KestoWebStream*>(stream)->m_ThreadEnded.store(true, std::memory_order_release);
    return 0;
}

void KestoWebStream::RunDecoder()
{
    while (!m_StopRequested.load(std::memory_order_acquire))
    {
        const bool allReceived = m_AllDataReceived.load(std::memory_order_acquire);
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            m_QueueMutex.Unlock();
            if (allReceived)
            {
                CheckLengthAndFinish();
                return;
            }
            Thread::Sleep(kPollSeconds);
            continue;
        }
        if (!allReceived && m_Queue.front().first != kWebStreamChunkSize)
        {
            // A partial chunk is processed only at the very end.
            m_QueueMutex.Unlock();
            Thread::Sleep(kPollSeconds);
            continue;
        }
        Chunk chunk = m_Queue.front();
        m_Queue.pop_front();
        m_QueueMutex.Unlock();
        bool ok = ProcessChunk(chunk.second, chunk.first);
        ReleaseChunk(chunk.second);
        if (!ok)
            return;
    }
    // Asked to stop: a stream that was not complete is not finished, so a disk-cache stream
    // never publishes a partial folder.
    FileStream* fileStream = GetFileStream();
    if (fileStream != nullptr && !fileStream->HasError() && fileStream->GetProcessedBytes() == fileStream->GetTotalSize()
        && m_AllDataReceived.load())
        fileStream->Finish();
}

void KestoWebStream::CreateFileStream()
{
    Mutex::AutoLock lock(GlobalStreamMutex());
    const bool toCache = HasCacheURL();
    FileStream* stream;
    if (m_Header.compressed)
    {
        if (toCache)
            stream = KESTO_NEW(CompressedFileStreamDiskCache, kMemFile)(m_CacheURL.c_str(), m_CacheVersion);
        else
            stream = KESTO_NEW(CompressedFileStreamMemory, kMemFile)();
    }
    else
    {
        int64_t total = m_Header.formatVersion >= 2 ? m_Header.completeFileSize - int64_t(m_Header.headerSize) : -1;
        if (toCache)
            stream = KESTO_NEW(UncompressedFileStreamDiskCache, kMemFile)(m_CacheURL.c_str(), m_CacheVersion, total);
        else
            stream = KESTO_NEW(UncompressedFileStream, kMemFile)(total);
    }
    stream->SetExpectedCRC(m_ExpectedCRC);
    m_FileStream = stream;
}

bool KestoWebStream::ProcessChunk(const uint8_t* data, size_t length)
{
    if (!m_HeaderParsed.load(std::memory_order_relaxed))
    {
        if (ParseHeader(m_Header, data, data + length) != kHeaderComplete)
        {
            RecordError("Invalid Kesto Web File (Can't parse header).");
            m_StopRequested.store(true);
            return false;
        }
        m_HeaderParsed.store(true, std::memory_order_release);
        data += m_Header.headerSize;
        length -= m_Header.headerSize;
    }
    bool created = false;
    if (m_FileStream == nullptr)
    {
        CreateFileStream();
        created = true;
    }
    m_FileStream->Feed(data, length);
    if (m_FileStream->HasError() && created && HasCacheURL())
    {
        // The cache could not take the first data: keep the content in memory instead.
        {
            Mutex::AutoLock lock(GlobalStreamMutex());
            m_FileStream->Finish();
            KESTO_DELETE(m_FileStream, kMemFile);
            m_CacheURL.clear();
            m_HasCacheURL.store(false, std::memory_order_release);
        }
        CreateFileStream();
        m_FileStream->Feed(data, length);
    }
    if (m_FileStream->HasError())
    {
        RecordError(m_FileStream->GetError());
        m_FileStream->Finish();
        return false;
    }
    m_BytesReceived.fetch_add(int32_t(length), std::memory_order_release);
    return true;
}

void KestoWebStream::CheckLengthAndFinish()
{
    if (!m_HeaderParsed.load())
    {
        // The file ended inside its header.
        RecordError("Invalid Kesto Web File (Can't parse header).");
        return;
    }
    if (m_FileStream == nullptr)
        CreateFileStream();
    if (!HasError() && m_FileStream->GetProcessedBytes() != m_FileStream->GetTotalSize())
    {
        m_FileStream->SetError("Bad file length.");
        RecordError("Bad file length.");
        m_FileStream->Finish();
        m_Finished.store(true, std::memory_order_release);
        return;
    }
    m_FileStream->Finish();
    if (m_FileStream->HasError())
        RecordError(m_FileStream->GetError());
    m_Finished.store(true, std::memory_order_release);
}

void KestoWebStream::UpdateProgress()
{
    Mutex::AutoLock lock(GlobalStreamMutex());
    if (HasError() || m_FileStream == nullptr || !IsHeaderParsed())
        return;
    const int levelCount = int(m_Header.levels.size());
    int complete = m_LevelsComplete.load();
    if (complete >= levelCount && levelCount > 0)
        return;
    const bool finished = IsFinished();
    const uint32_t processed = m_FileStream->GetProcessedBytes();
    int i = complete;
    while (i < levelCount && processed >= m_Header.levels[i].second)
        ++i;
    if (finished && i < int(m_Header.streamableLevelCount))
    {
        // Everything arrived, yet the level table asks for more content than there is.
        RecordError("Bad file length.");
        return;
    }
    if (i == complete && !(levelCount == 0 && finished))
        return;
    if (m_FileStream->IsMemoryStream())
    {
        bool parsed = m_FileStream->GetKind() == FileStream::kCompressedMemory
            ? static_cast<CompressedFileStreamMemory*>(m_FileStream)->ParseMemoryDirectory(true)
            : static_cast<UncompressedFileStream*>(m_FileStream)->ParseMemoryDirectory(true);
        if (!parsed)
            return;
    }
    else if (!finished)
        return;
    m_LevelsComplete.store(i, std::memory_order_release);
    m_Ready.store(i >= int(m_Header.streamableLevelCount), std::memory_order_release);
    if (i >= levelCount)
    {
        std::vector<KestoWebStream*>& list = StreamList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void KestoWebStream::WaitAndUpdate()
{
    while (!m_ThreadEnded.load(std::memory_order_acquire))
        Thread::Sleep(0.005);
    UpdateProgress();
}

float KestoWebStream::GetProgressForLevel(int level)
{
    if (!IsHeaderParsed() || level < 0 || level >= int(m_Header.levels.size()))
    {
        ErrorString("GetProgressForLevel level index is out of range");
        return 0.0f;
    }
    if (level < GetLevelsComplete())
        return 1.0f;
    const uint32_t needed = m_Header.levels[level].first;
    if (needed == 0)
        return 1.0f;
    float progress = float(GetBytesReceived()) / float(needed);
    return std::clamp(progress, 0.0f, 1.0f);
}

float KestoWebStream::GetProgress()
{
    if (!IsHeaderParsed())
        return 0.0f;
    return GetProgressForLevel(int(m_Header.streamableLevelCount) - 1);
}

bool KestoWebStream::IsDone()
{
    if (HasError())
        return true;
    if (m_ExpectedCRC == 0 || IsFinished())
        return IsReady();
    return false;
}

void UpdateAllWebStreams()
{
    Mutex::AutoLock lock(GlobalStreamMutex());
    std::vector<KestoWebStream*> streams = StreamList();
    for (KestoWebStream* stream : streams)
        stream->UpdateProgress();
}

size_t GetWebStreamListSize()
{
    Mutex::AutoLock lock(GlobalStreamMutex());
    return StreamList().size();
}

int GetSpareWebStreamChunkCount()
{
    Mutex::AutoLock lock(PoolMutex());
    return s_SpareChunkCount;
}

void CleanupWebStreams()
{
    // A stream still referenced at engine cleanup (a script's WWW the collector never finalised)
    // outlives it, but its decoding thread is stopped and joined here; the stream's destructor,
    // should it still run, finds nothing left to join. Each is held meanwhile, so that a release
    // on another thread cannot free it under the join; one with no reference left is already
    // being destroyed, and its destructor joins.
    std::vector<KestoWebStream*> streams;
    {
        Mutex::AutoLock lock(GlobalStreamMutex());
        for (KestoWebStream* stream : AllStreams())
            if (stream->m_RefCount > 0)
            {
                ++stream->m_RefCount;
                streams.push_back(stream);
            }
    }
    for (KestoWebStream* stream : streams)
    {
        stream->StopDecoding();
        stream->Release();
    }
    {
        Mutex::AutoLock lock(PoolMutex());
        while (s_SpareChunkCount > 0)
            KESTO_FREE(kMemFile, s_SpareChunks[--s_SpareChunkCount]);
    }
    FreeSharedLzmaDictionary();
}
