#pragma once

#include <vector>
#include "Runtime/Misc/WWW.h"
#include "Runtime/Threads/Mutex.h"

// The download class until the app shell's HTTP class is installed: serves bytes registered for
// a URL, or the file of a "file://" URL, in pieces (one piece per UpdateLocalDownloads, or all at
// once while someone waits).
class WWWLocal : public WWW
{
public:
    WWWLocal(const char* url, bool cacheIt, int32_t cacheVersion, uint32_t crc);
    ~WWWLocal() override;

    const uint8_t* GetData() override { return m_Received.data(); }
    const uint8_t* GetPartialData() override { return m_Received.data(); }
    size_t GetSize() override { return m_Received.size(); }
    size_t GetPartialSize() override { return m_Received.size(); }
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 1.0f; }
    const char* GetError() override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    const char* GetUrl() override { return m_URL.c_str(); }
    bool IsDownloadingDone() override { return m_Finished; }
    void WaitForWebStream() override;
    int GetType() override { return kWWWTypePlain; }
    bool IsDoneImpl() override { return m_Finished; }

    // Delivers the next piece; false once finished.
    bool Step();

private:
    EngineString m_URL;
    std::vector<uint8_t> m_Source;
    std::vector<uint8_t> m_Received;
    EngineString m_Error;
    bool m_Finished;
    double m_StartTime;
};

// The served content of a URL (tests and offline data); an empty piece size keeps the default.
void RegisterLocalDownload(const EngineString& url, const std::vector<uint8_t>& bytes);
void ClearLocalDownloads();
void SetLocalDownloadPieceSize(size_t bytes);
// Downloads started so far (every one stands for a network access).
int GetLocalDownloadStartCount();
void UpdateLocalDownloads();
WWW* CreateLocalWWW(const char* url, const void* postData, size_t postLength, const char* requestHeaders, bool cacheIt,
    int32_t cacheVersion, uint32_t crc);
