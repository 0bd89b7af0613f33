#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include "PlatformDependent/CommonWebPlugin/WebURL.h"
#include "Runtime/Utilities/EngineString.h"

class AssetBundle;
class Object;
class KestoWebStream;

// A download behind the script class WWW. Abstract: a platform class performs the transfer and
// calls FeedWebStream as bytes arrive; when the first bytes are a web bundle header they are
// unpacked on a web stream while the rest arrives. Reference-counted, starting at 1.
class WWW
{
public:
    enum { kWWWTypePlain = 1, kWWWTypeCached = 2 };

    WWW(bool cacheIt, int32_t cacheVersion, uint32_t crc);

    // Abstract slots, in declaration order.
    virtual const uint8_t* GetData() = 0;
    // Valid between LockPartialData and UnlockPartialData.
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // The error text, or null.
    virtual const char* GetError() = 0;
    virtual void UnusedIntegerSlot(int) {}
    virtual const char* GetUrl() = 0;
    virtual EngineString GetResponseHeaders() { return m_ResponseHeaders; }
    // The transfer has finished.
    virtual bool IsDownloadingDone() = 0;
    // Blocks until the web stream has unpacked everything.
    virtual void WaitForWebStream() = 0;
    virtual bool HasCrossDomainAccess() { return true; }
    virtual int GetType() = 0;
    virtual KestoWebStream* GetKestoWebStream();
    // With a web stream: whether it still writes into the download cache; else the cache-it flag.
    virtual bool IsCached();
    virtual void SetThreadPriority(int priority);
    virtual ~WWW();
    // Whether the transfer is done when there is no web stream.
    virtual bool IsDoneImpl() = 0;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    // The clip decoded from this download; the clip clears it when it goes.
    void SetAudioClip(class AudioClip* clip) { m_AudioClip = clip; }
    class AudioClip* GetAudioClip() const { return m_AudioClip; }

    // With a web stream its IsDone, else IsDoneImpl.
    bool IsDone();
    // Called by the platform class after every arrival of data (0) and once at the end (1).
    void FeedWebStream(bool lastPiece);
    // The script property assetBundle: null until the transfer is done.
    AssetBundle* GetAssetBundle();
    // The web bundle's complete file size once its header is parsed, else 0.
    int GetWebStreamFileSize();
    int GetThreadPriority() const { return m_ThreadPriority; }
    bool GetCacheIt() const { return m_CacheIt; }
    int32_t GetCacheVersion() const { return m_CacheVersion; }
    uint32_t GetCRC() const { return m_CRC; }

    typedef void DoneCallback(Object* target, void* userData);
    typedef void DoneCleanup(void* userData);
    // Lets a coroutine wait: retains the download and, from a delayed call on the target, calls
    // callback(target, userData) once the download is done (or at once without a download);
    // the clean-up releases the download and then runs cleanup(userData).
    static void CallWhenDone(WWW* download, DoneCallback* callback, Object* target, void* userData, DoneCleanup* cleanup);
    typedef bool DoneMatch(void* userData, void* matchData);
    // Cancels the pending waits on the target with that callback whose user data the match
    // accepts (every one for a null match); each runs its clean-up, none its callback.
    static void CancelCallWhenDone(Object* target, DoneCallback* callback, DoneMatch* match, void* matchData);

    // Release from a thread that is not the main thread (the collector's finalizer): the
    // download is queued and released by the main thread at its next ReleaseQueued. On the main
    // thread it is released at once.
    void ReleaseFromAnyThread();
    // Releases the queued downloads (main thread); download waits and the script calls do it on
    // their way, and the frame should do it once.
    static void ReleaseQueued();
    static int GetQueuedReleaseCount();

    // max(0, expected - received) over the rate received / max(0.1, now - start); 0 before any
    // byte arrived.
    static double EstimateRemainingTime(size_t bytesReceived, size_t bytesExpected, double startTime);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

protected:
    void SetResponseHeaders(const EngineString& headers) { m_ResponseHeaders = headers; }

    KestoWebStream* m_WebStream;
    bool m_HeaderExamined;
    int32_t m_BytesFed;
    bool m_CacheIt;
    int32_t m_CacheVersion;
    uint32_t m_CRC;
    int32_t m_ThreadPriority;
    EngineString m_ResponseHeaders;

private:
    std::atomic<int32_t> m_RefCount;
    class AudioClip* m_AudioClip = nullptr;
};

// Creates the platform download (reference count 1), already started.
typedef WWW* CreateWWWFunction(const char* url, const void* postData, size_t postLength, const char* requestHeaders,
    bool cacheIt, int32_t cacheVersion, uint32_t crc);
WWW* CreateWWW(const char* url, const void* postData, size_t postLength, const char* requestHeaders,
    bool cacheIt, int32_t cacheVersion, uint32_t crc);
// The shell installs its HTTP class here; until then CreateWWW answers null.
void SetCreateWWWFunction(CreateWWWFunction* function);

// Seconds on the clock that EstimateRemainingTime measures against.
double GetWWWTime();
