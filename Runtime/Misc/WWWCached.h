#pragma once

#include "Runtime/Misc/WWW.h"

class AsyncCachedKestoWebStream;

// A download that looks in the download cache first, downloads into the cache on a miss, then
// loads the bundle from the cache. Its data is reachable only as an asset bundle.
class WWWCached : public WWW
{
public:
    WWWCached(const char* url, int32_t version, uint32_t crc);
    ~WWWCached() override;

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 0.0f; }
    const char* GetError() override;
    const char* GetUrl() override { return m_URL.c_str(); }
    bool IsDownloadingDone() override;
    void WaitForWebStream() override;
    int GetType() override { return kWWWTypeCached; }
    void SetThreadPriority(int priority) override;
    // Also advances the state.
    bool IsDoneImpl() override;

    AssetBundle* GetCachedAssetBundle();
    WWW* GetDownload() const { return m_Download; }
    bool IsLoadingAfterDownload() const { return m_LoadingAfterDownload; }

private:
    void StartDownload(bool cacheIt);
    bool HasProducedBundle() const;

    EngineString m_URL;
    bool m_LoadingAfterDownload;
    bool m_Done;
    WWW* m_Download;
    EngineString m_Error;
    AsyncCachedKestoWebStream* m_CacheOperation;
    bool m_BundleTaken;
};
