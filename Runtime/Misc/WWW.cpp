/*
 * Shared behaviour of all downloads: reference counting, recognising a web bundle in the arriving
 * bytes and feeding it to a web stream, and letting callers wait for completion. The transfer
 * itself comes from a subclass made through a replaceable creation function; the subclass calls
 * FeedWebStream as data arrives, and IsDone then follows the stream if one was made. Waits are
 * records polled by the delayed call manager, each holding a reference on its download. Releases
 * from other threads go through a locked queue that the main thread empties.
 */
#include "Runtime/Misc/WWW.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Starts as the local implementation, so CreateWWW works before a function is installed; it
// answers null only after null has been stored here.
CreateWWWFunction* s_CreateWWW = &CreateLocalWWW;

// One pending wait. It owns a reference on the download, if there is one, and is freed only by
// CallWhenDoneCleanup.
struct CallWhenDoneData
{
    WWW* download;
    WWW::DoneCallback* callback;
    void* userData;
    WWW::DoneCleanup* cleanup;
    // Tells a record apart from a later one that took the address of a freed one.
    uint64_t serial;
};

uint64_t s_NextWaitSerial = 0;

// A copy of a record's address and serial that stays usable after the record is deleted.
struct WaitIdentity
{
    const void* data;
    uint64_t serial;
};

// Only live records are queued, so the serial is read only once the address matches.
bool IsSameWait(void* userData, void* matchData)
{
    const WaitIdentity& wait = *static_cast<WaitIdentity*>(matchData);
    return userData == wait.data && static_cast<CallWhenDoneData*>(userData)->serial == wait.serial;
}

struct CancelMatch
{
    WWW::DoneCallback* callback;
    WWW::DoneMatch* match;
    void* matchData;
};

// Selects waits by callback first, so the match function only sees user data that belongs to the
// callback it was written for.
bool MatchesWait(void* userData, void* matchData)
{
    const CallWhenDoneData& data = *static_cast<CallWhenDoneData*>(userData);
    const CancelMatch& cancel = *static_cast<CancelMatch*>(matchData);
    return data.callback == cancel.callback && (cancel.match == nullptr || cancel.match(data.userData, cancel.matchData));
}

// Allocated once and never destroyed, so a thread that releases a download during shutdown still
// finds a valid mutex. The queue below is kept the same way and must only be touched under this
// lock.
Mutex& GetReleaseQueueMutex()
{
    static Mutex* mutex = new Mutex();
    return *mutex;
}

// Set under the lock when a download is queued, cleared when the queue is taken.
std::atomic<bool> s_ReleaseQueued{ false };

dynamic_array<WWW*>& GetReleaseQueue()
{
    static dynamic_array<WWW*>* queue = new dynamic_array<WWW*>();
    return *queue;
}

// Polls one wait. Returning early leaves the delayed call in place for another try; a wait without
// a download counts as done on its first step.
void CallWhenDoneStep(Object* target, void* userData)
{
    WWW::ReleaseQueued();
    CallWhenDoneData& data = *static_cast<CallWhenDoneData*>(userData);
    if (data.download != nullptr && !data.download->IsDone())
        return;
    // The callback may destroy the target or cancel this wait (which deletes the data, and a
    // wait it starts may reuse the address): only the id and the identity are used after it.
    const int targetID = target != nullptr ? target->GetInstanceID() : 0;
    WaitIdentity wait = { userData, data.serial };
    if (data.callback != nullptr)
        data.callback(target, data.userData);
    // Ends this wait, which runs its clean-up. If the callback already cancelled record 7 and a
    // new wait, serial 8, took the same address, the serials differ and the new wait survives.
    GetDelayedCallManager().CancelCallDelayed(targetID, &CallWhenDoneStep, &IsSameWait, &wait);
}

void CallWhenDoneCleanup(void* userData)
{
    CallWhenDoneData* data = static_cast<CallWhenDoneData*>(userData);
    if (data->download != nullptr)
        data->download->Release();
    if (data->cleanup != nullptr)
        data->cleanup(data->userData);
    delete data;
}
} // namespace

void WWW::CallWhenDone(WWW* download, DoneCallback* callback, Object* target, void* userData, DoneCleanup* cleanup)
{
    if (download != nullptr)
        download->Retain();
    CallWhenDoneData* data = new CallWhenDoneData{ download, callback, userData, cleanup, ++s_NextWaitSerial };
    const int mode = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;
    // A null target is filed under id 0, and CancelCallWhenDone uses the same mapping, so such
    // waits can still be cancelled.
    GetDelayedCallManager().CallDelayed(&CallWhenDoneStep, target != nullptr ? target->GetInstanceID() : 0, 0.0f, data, -1.0f,
        &CallWhenDoneCleanup, mode);
}

void WWW::CancelCallWhenDone(Object* target, DoneCallback* callback, DoneMatch* match, void* matchData)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    // Without a manager there are no waits to cancel, and asking through the pointer avoids
    // relying on one being there.
    if (calls == nullptr)
        return;
    CancelMatch cancel = { callback, match, matchData };
    calls->CancelCallDelayed(target != nullptr ? target->GetInstanceID() : 0, &CallWhenDoneStep, &MatchesWait, &cancel);
}

void WWW::ReleaseFromAnyThread()
{
    if (Thread::CurrentThreadIsMainThread())
    {
        Release();
        return;
    }
    Mutex::AutoLock lock(GetReleaseQueueMutex());
    GetReleaseQueue().push_back(this);
    s_ReleaseQueued.store(true, std::memory_order_release);
}

void WWW::ReleaseQueued()
{
    // Called on every coroutine step: no lock while nothing waits.
    if (!s_ReleaseQueued.load(std::memory_order_acquire))
        return;
    dynamic_array<WWW*> released;
    {
        Mutex::AutoLock lock(GetReleaseQueueMutex());
        // Cleared under the lock that guards push_back, so a download queued later sets the flag
        // again and is not missed.
        s_ReleaseQueued.store(false, std::memory_order_relaxed);
        if (GetReleaseQueue().empty())
            return;
        // The swap takes the whole queue and lets the releases run after the lock is dropped; a
        // release can delete the download, and that destructor should not run while other threads
        // are kept waiting.
        released.swap(GetReleaseQueue());
    }
    for (WWW* download : released)
        download->Release();
}

int WWW::GetQueuedReleaseCount()
{
    Mutex::AutoLock lock(GetReleaseQueueMutex());
    return int(GetReleaseQueue().size());
}

double GetWWWTime()
{
    // The first call fixes the zero point, so only differences between results mean anything. The
    // steady clock does not jump when the system time is changed.
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

WWW* CreateWWW(const char* url, const void* postData, size_t postLength, const char* requestHeaders, bool cacheIt,
    int32_t cacheVersion, uint32_t crc)
{
    return s_CreateWWW != nullptr ? s_CreateWWW(url, postData, postLength, requestHeaders, cacheIt, cacheVersion, crc) : nullptr;
}

void SetCreateWWWFunction(CreateWWWFunction* function)
{
    s_CreateWWW = function;
}

WWW::WWW(bool cacheIt, int32_t cacheVersion, uint32_t crc)
    : m_WebStream(nullptr), m_HeaderExamined(false), m_BytesFed(0), m_CacheIt(cacheIt), m_CacheVersion(cacheVersion), m_CRC(crc),
      m_ThreadPriority(2), m_RefCount(1)
{
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

void WWW::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // The acquire-release order makes other threads' earlier writes visible before the delete.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

KestoWebStream* WWW::GetKestoWebStream()
{
    // A platform download makes the stream on its transfer thread, under the partial-data lock.
    LockPartialData();
    KestoWebStream* stream = m_WebStream;
    UnlockPartialData();
    return stream;
}

bool WWW::IsCached()
{
    if (KestoWebStream* stream = GetKestoWebStream())
        return stream->HasCacheURL();
    return m_CacheIt;
}

// The value is stored even when there is no stream yet, because FeedWebStream applies it to the
// stream it creates.
void WWW::SetThreadPriority(int priority)
{
    LockPartialData();
    m_ThreadPriority = priority;
    KestoWebStream* stream = m_WebStream;
    UnlockPartialData();
    if (stream != nullptr)
        stream->GetThread().UpdateCurrentPriority(priority);
}

bool WWW::IsDone()
{
    if (KestoWebStream* stream = GetKestoWebStream())
        return stream->IsDone();
    return IsDoneImpl();
}

// Runs in two stages: until the header is decided, the bytes are only inspected; after that, new
// bytes go to the stream, if one was made. Inspecting consumes nothing, so the stream's first
// append starts at offset 0 and includes the header. It takes the partial-data lock itself.
void WWW::FeedWebStream(bool lastPiece)
{
    if (!m_HeaderExamined)
    {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        size_t size = GetPartialSize();
        KestoWebHeader header;
        int result = KestoWebStream::ParseHeader(header, data, data + size);
        UnlockPartialData();
        // A header still incomplete at the last piece can never be completed, so the download is
        // treated as ordinary data, just like an invalid one.
        if (result == KestoWebStream::kHeaderInvalid || (result == KestoWebStream::kHeaderNeedsMoreData && lastPiece))
        {
            m_HeaderExamined = true; // ordinary data
            return;
        }
        if (result == KestoWebStream::kHeaderNeedsMoreData)
            return;
        // The stream gets a URL only when the download is to be cached; IsCached later asks the
        // stream about it.
        m_WebStream = KESTO_NEW(KestoWebStream, kMemFile)(m_CacheIt ? GetUrl() : nullptr, m_CacheIt ? m_CacheVersion : 0, m_CRC);
        m_WebStream->GetThread().UpdateCurrentPriority(m_ThreadPriority);
        m_WebStream->Retain();
        m_HeaderExamined = true;
    }
    if (m_WebStream == nullptr)
        return;
    LockPartialData();
    const uint8_t* data = GetPartialData();
    size_t size = GetPartialSize();
    // With 100 bytes fed and 160 present, the 60 bytes from offset 100 are appended. The last
    // piece is passed on even when it adds no bytes, so that the stream learns the data has ended.
    if (size > size_t(m_BytesFed) || lastPiece)
        m_WebStream->AppendData(data + m_BytesFed, size - size_t(m_BytesFed), lastPiece);
    m_BytesFed = int32_t(size);
    UnlockPartialData();
}

AssetBundle* WWW::GetAssetBundle()
{
    if (!IsDownloadingDone())
        return nullptr;
    WaitForWebStream();
    // The cast relies on kWWWTypeCached being returned by WWWCached alone; another class using
    // that value would break it.
    if (GetType() == kWWWTypeCached)
        return static_cast<WWWCached*>(this)->GetCachedAssetBundle();
    return LoadAssetBundleFromWebStream(GetKestoWebStream(), GetUrl(), false);
}

int WWW::GetWebStreamFileSize()
{
    KestoWebStream* stream = GetKestoWebStream();
    if (stream == nullptr || !stream->IsHeaderParsed())
        return 0;
    return int(stream->GetHeader().completeFileSize);
}

double WWW::EstimateRemainingTime(size_t bytesReceived, size_t bytesExpected, double startTime)
{
    if (bytesReceived == 0)
        return 0.0;
    // The floor of 0.1 seconds keeps the rate finite just after the start. For example, 250 of
    // 1000 bytes in 2 seconds gives 125 bytes per second, so the remaining 750 take 6 seconds.
    double elapsed = std::max(0.1, GetWWWTime() - startTime);
    double rate = double(bytesReceived) / elapsed;
    double remaining = bytesExpected > bytesReceived ? double(bytesExpected - bytesReceived) : 0.0;
    return remaining / rate;
}

namespace
{
    void ListWWWSlotsAtDefault(dynamic_array<const char*>& out)
    {
        if (s_CreateWWW == nullptr)
            out.push_back("createWWW");
    }
    KESTO_REGISTER_HOOK_TABLE(WWWSlots, ListWWWSlotsAtDefault);
}
