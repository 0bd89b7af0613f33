#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineString.h"

class FileStream;

enum { kWebStreamChunkSize = 0x20000, kWebStreamMaxChunksInFlight = 9, kWebStreamMaxSpareChunks = 4 };

// The big-endian header of a web bundle file.
struct KestoWebHeader
{
    uint32_t formatVersion = 0;
    EngineString firstVersion;
    EngineString secondVersion;
    uint32_t headerSize = 0;
    int64_t completeFileSize = 0; // 0 before format version 2
    uint32_t streamableLevelCount = 0;
    std::vector<std::pair<uint32_t, uint32_t> > levels; // compressed end, uncompressed end
    uint32_t directorySize = 0;   // format version 3 and later
    bool headerComplete = false;
    bool compressed = false;
};

// Receives one web bundle file piece by piece and unpacks it on its own thread into a file
// stream. Reference-counted (starting at 0) under the global stream mutex.
class KestoWebStream
{
public:
    enum { kHeaderComplete = 0, kHeaderNeedsMoreData = 1, kHeaderInvalid = 2 };

    // cacheURL null or empty keeps the content in memory.
    KestoWebStream(const char* cacheURL, int32_t cacheVersion, uint32_t expectedCRC);
    // Only through Release.
    ~KestoWebStream();

    void Retain();
    void Release();

    // Reads a header from [data, end): 0 complete, 1 more bytes needed, 2 not a web bundle.
    static int ParseHeader(KestoWebHeader& header, const uint8_t* data, const uint8_t* end);

    // Queues bytes for the decoding thread; blocks while nine chunks are held (unless the stream
    // failed, when the rest is dropped).
    void AppendData(const uint8_t* data, size_t length, bool lastPiece);
    // Main thread: counts complete levels and exposes the contained files.
    void UpdateProgress();
    // Waits for the decoding thread to end, then updates the progress.
    void WaitAndUpdate();

    float GetProgressForLevel(int level);
    float GetProgress();
    bool IsDone();

    bool HasError() const { return m_HasError.load(std::memory_order_acquire); }
    // The first error text; empty without an error.
    EngineString GetError() const;
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    // Valid once the header is parsed.
    const KestoWebHeader& GetHeader() const { return m_Header; }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    int GetLevelsComplete() const { return m_LevelsComplete.load(std::memory_order_acquire); }
    int32_t GetBytesReceived() const { return m_BytesReceived.load(std::memory_order_acquire); }
    int GetChunksInFlight() const { return m_ChunksInFlight.load(std::memory_order_acquire); }
    // Whether the content is still being written into the download cache.
    bool HasCacheURL() const { return m_HasCacheURL.load(std::memory_order_acquire); }
    // Read the file stream once the stream is done.
    FileStream* GetFileStream();
    Thread& GetThread() { return m_Thread; }
    // Stops the decoding thread and waits for it; the stream keeps what it has.
    void StopDecoding();
    int GetRefCount();

    // The asset bundle loaded from this stream (0 when none).
    int32_t GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID.load(); }
    void SetAssetBundleInstanceID(int32_t id) { m_AssetBundleInstanceID.store(id); }

    KestoWebStream(const KestoWebStream&) = delete;
    KestoWebStream& operator=(const KestoWebStream&) = delete;

private:
    // Engine cleanup holds the streams still referenced while it joins their threads.
    friend void CleanupWebStreams();
    typedef std::pair<size_t, uint8_t*> Chunk;

    static int DecodingThread(void* stream);
    void RunDecoder();
    bool ProcessChunk(const uint8_t* data, size_t length);
    void CreateFileStream();
    void CheckLengthAndFinish();
    void RecordError(const EngineString& error);
    uint8_t* AcquireChunk();
    void ReleaseChunk(uint8_t* chunk);

    std::atomic<int32_t> m_ChunksInFlight;
    EngineString m_CacheURL;
    std::atomic<bool> m_HasCacheURL;
    int32_t m_CacheVersion;
    std::atomic<int32_t> m_LevelsComplete;
    int32_t m_RefCount;
    std::atomic<int32_t> m_BytesReceived;
    uint32_t m_ExpectedCRC;
    std::atomic<bool> m_Ready;
    std::atomic<bool> m_HeaderParsed;
    std::atomic<bool> m_StopRequested;
    std::atomic<bool> m_AllDataReceived;
    std::atomic<bool> m_Finished;
    std::atomic<bool> m_HasError;
    std::atomic<bool> m_ThreadEnded;
    EngineString m_Error;
    KestoWebHeader m_Header;
    Thread m_Thread;
    FileStream* m_FileStream;
    std::deque<Chunk> m_Queue;
    Mutex m_QueueMutex;
    std::atomic<int32_t> m_AssetBundleInstanceID;
};

// Runs UpdateProgress on every live stream that still has levels to complete (once a frame).
void UpdateAllWebStreams();
// Number of streams still visited by UpdateAllWebStreams.
size_t GetWebStreamListSize();
// Spare chunks kept for reuse.
int GetSpareWebStreamChunkCount();
// Frees the spare chunks and the shared decoder dictionary (at exit).
void CleanupWebStreams();
