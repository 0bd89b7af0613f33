/*
 * Produces an asset bundle from the download cache, falling back to an inner download when the
 * cache has no usable copy. IsDoneImpl is the state machine: callers must keep polling it, since
 * it is what moves from cache lookup to download to loading from the cache. m_CacheOperation and
 * m_Download each hold an owned reference, and normally just one of them is set, which tells the
 * current stage. The object has no web stream of its own, so the base IsDone always ends up in
 * IsDoneImpl.
 */
#include "Runtime/Misc/WWWCached.h"

#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoading.h"
#include "Runtime/Misc/AsyncCachedKestoWebStream.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kDataOnlyAsBundle = "WWWCached data can only be accessed using the assetBundle property!";
const double kWaitSeconds = 0.05;
} // namespace

// The base class is told not to cache because this object receives no bytes itself; whether to
// cache is decided for each inner download in StartDownload.
WWWCached::WWWCached(const char* url, int32_t version, uint32_t crc)
    : WWW(false, version, crc), m_URL(url ? url : ""), m_LoadingAfterDownload(false), m_Done(false), m_Download(nullptr),
      m_CacheOperation(nullptr), m_BundleTaken(false)
{
    if (GetCachingManager().GetEnabled())
        m_CacheOperation = StartCachedLoad(m_URL, version, crc);
    else
        StartDownload(false);
}

WWWCached::~WWWCached()
{
    if (m_CacheOperation != nullptr)
        m_CacheOperation->Release();
    if (m_Download != nullptr)
        m_Download->Release();
}

// Replaces the inner download. If none can be created, the object finishes at once with an error,
// which is why callers return m_Done afterwards.
void WWWCached::StartDownload(bool cacheIt)
{
    if (m_Download != nullptr)
        m_Download->Release();
    PrintConsole("starting www download: %s\n", StripURLCredentials(m_URL.c_str()).c_str());
    m_Download = CreateWWW(m_URL.c_str(), nullptr, 0, nullptr, cacheIt, m_CacheVersion, m_CRC);
    if (m_Download == nullptr)
    {
        m_Error = "Cannot connect to destination host";
        m_Done = true;
        return;
    }
    // A priority set while no download existed was only stored, so it is applied to each new one
    // here.
    m_Download->SetThreadPriority(m_ThreadPriority);
}

// Looks at the instance id alone, so it stays true even if the bundle object has been destroyed
// since.
bool WWWCached::HasProducedBundle() const
{
    return m_CacheOperation != nullptr && m_CacheOperation->IsDone() && m_CacheOperation->GetAssetBundleInstanceID() != 0;
}

bool WWWCached::IsDoneImpl()
{
    if (m_Done)
        return true;
    if (m_Download == nullptr && m_CacheOperation != nullptr && m_CacheOperation->IsDone())
    {
        if (m_CacheOperation->GetAssetBundleInstanceID() != 0)
        {
            AssetBundle* bundle = m_CacheOperation->GetAssetBundle();
            // An id without an object means the bundle was loaded but no longer exists; the load
            // still counts as done.
            if (bundle == nullptr)
                return true;
            if (!AssetBundle::CheckCompatibility(*bundle, m_URL, m_Error))
            {
                // Never handed out: its files are closed again.
                UnloadAssetBundle(bundle, true);
                m_Done = true;
                // This call still answers false, but m_Done is set, so the next one answers true
                // and GetError gives the reason.
                return false;
            }
            return true;
        }
        // A name clash is final: the error is kept and no download is started.
        if (m_CacheOperation->HasNameClash())
        {
            m_Error = m_CacheOperation->GetError();
            m_Done = true;
            return true;
        }
        // If the failed load already followed a download, the next download goes to memory.
        // Caching it again could repeat download and failed load without end.
        const bool cacheIt = !m_LoadingAfterDownload && GetCachingManager().GetCurrentCache().IsReady();
        m_CacheOperation->Release();
        // Must be cleared, or later calls would not reach the download stage cleanly and the
        // destructor would release it twice.
        m_CacheOperation = nullptr;
        StartDownload(cacheIt);
        return m_Done;
    }
    if (m_Download != nullptr && m_Download->IsDone())
    {
        KestoWebStream* stream = m_Download->GetKestoWebStream();
        const bool streamError = stream != nullptr && stream->HasError();
        const char* downloadError = m_Download->GetError();
        if (m_Download->IsCached() && downloadError == nullptr && !streamError)
        {
            m_LoadingAfterDownload = true;
            PrintConsole("loading from cache: %s\n", StripURLCredentials(m_URL.c_str()).c_str());
            m_CacheOperation = StartCachedLoad(m_URL, m_CacheVersion, m_CRC);
            m_Download->Release();
            // The cache branch above runs only while m_Download is null, so the finished download
            // has to go before the load can be examined.
            m_Download = nullptr;
            return false;
        }
        if (m_Download->IsCached() && downloadError == nullptr && streamError)
        {
            // Writing into the cache failed: download again into memory.
            StartDownload(false);
            return m_Done;
        }
        // A finished memory download is kept, because GetCachedAssetBundle takes the bundle from
        // it.
        if (!m_Download->IsCached() && downloadError == nullptr && !streamError)
            return true;
        // The text is copied before the Release below, since it belongs to the download. Without a
        // download error only a stream error leads here, so stream is not null.
        m_Error = downloadError != nullptr ? EngineString(downloadError) : stream->GetError();
        m_Done = true;
        m_Download->Release();
        m_Download = nullptr;
        return true;
    }
    return false;
}

const uint8_t* WWWCached::GetData()
{
    ErrorString(kDataOnlyAsBundle);
    return nullptr;
}

const uint8_t* WWWCached::GetPartialData()
{
    ErrorString(kDataOnlyAsBundle);
    return nullptr;
}

size_t WWWCached::GetSize()
{
    ErrorString(kDataOnlyAsBundle);
    return 0;
}

size_t WWWCached::GetPartialSize()
{
    ErrorString(kDataOnlyAsBundle);
    return 0;
}

float WWWCached::GetProgress()
{
    // Loading from the cache after a download reports full progress, because the transfer is over;
    // during the first lookup there is no download and the result is 0.
    if (m_LoadingAfterDownload || HasProducedBundle())
        return 1.0f;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0f;
}

double WWWCached::GetETA()
{
    if (m_LoadingAfterDownload || HasProducedBundle())
        return 0.0;
    return m_Download != nullptr ? m_Download->GetETA() : 0.0;
}

const char* WWWCached::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

bool WWWCached::IsDownloadingDone()
{
    if (const char* error = GetError())
    {
        ErrorString(FormatString("You are trying to load data from a www stream which had the following error when downloading.\n%s", error).c_str());
        return false;
    }
    // Without an inner download there is no transfer to wait for, so this is true even while the
    // cache load runs; GetAssetBundle then blocks in WaitForWebStream.
    return m_Download != nullptr ? m_Download->IsDownloadingDone() : true;
}

void WWWCached::WaitForWebStream()
{
    while (!IsDone())
    {
        if (m_Download != nullptr)
            m_Download->WaitForWebStream();
        // The caller is blocked here, so the loop itself steps the preload manager to bring the
        // cache load forward.
        if (m_CacheOperation != nullptr)
            GetPreloadManager().UpdatePreloadingSingleStep(false);
        if (!IsDone())
            Thread::Sleep(kWaitSeconds);
    }
}

void WWWCached::Cancel()
{
    if (m_Download != nullptr)
        m_Download->Cancel();
    // A bundle already handed out belongs to the caller and stays loaded. Otherwise the load is
    // run to its end first, so that its bundle can be found and unloaded.
    if (m_CacheOperation != nullptr && !m_BundleTaken)
    {
        while (!m_CacheOperation->IsDone())
        {
            GetPreloadManager().UpdatePreloadingSingleStep(false);
            Thread::Sleep(kWaitSeconds);
        }
        if (AssetBundle* bundle = m_CacheOperation->GetAssetBundle())
            UnloadAssetBundle(bundle, true);
    }
    m_Done = true;
}

void WWWCached::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

AssetBundle* WWWCached::GetCachedAssetBundle()
{
    WaitForWebStream();
    if (m_Download != nullptr && !m_Download->IsCached())
        return m_Download->GetAssetBundle();
    if (m_CacheOperation != nullptr)
    {
        // From here on Cancel leaves the bundle alone.
        m_BundleTaken = true;
        return m_CacheOperation->GetAssetBundle();
    }
    return nullptr;
}
