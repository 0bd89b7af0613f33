#pragma once

#include <map>
#include <memory>
#include "Runtime/Misc/WWW.h"

class ConnectionDelegate;
namespace PlatformNet { class HTTPTransfer; }

typedef std::map<EngineString, EngineString> WWWHeaders;

// The platform download: one HTTP(S) or file request over the shell's transfer layer. Data
// arrives on the transfer's worker thread; the end is delivered on the main thread (once per
// frame, PlatformNet::DeliverFinishedTransfers) or to WaitForTransfer. Every answer below may be
// read from any thread.
class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const void* postData, size_t postLength, const WWWHeaders& headers, bool cacheIt,
        int32_t cacheVersion, uint32_t crc);
    ~iPhoneWWW() override;

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override;
    void UnlockPartialData() override;
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    const char* GetError() override;
    const char* GetUrl() override { return m_URL.c_str(); }
    EngineString GetResponseHeaders() override;
    bool IsDownloadingDone() override;
    void WaitForWebStream() override;
    int GetType() override { return kWWWTypePlain; }
    bool IsDoneImpl() override;

    // The expected body length: the response's, else the web bundle's once its header is known.
    size_t GetExpectedSize();
    // Blocks until the transfer has ended and its end is delivered (tests, shutdown).
    void WaitForTransfer();

private:
    EngineString m_URL;
    std::shared_ptr<ConnectionDelegate> m_Delegate;
    std::shared_ptr<PlatformNet::HTTPTransfer> m_Transfer;
};

// Splits "scheme://user:password@rest" into the URL without credentials and the two names (at
// most 255 characters each); false when the URL carries no '@'.
bool SplitURLCredentials(const char* url, EngineString& cleanURL, char user[256], char password[256]);

// Request headers as text: lines of "name: value" separated by "\n". Lines that do not parse are
// dropped with an error.
void ParseWWWHeaderText(const char* text, WWWHeaders& out);

// The factory the shell installs with SetCreateWWWFunction.
WWW* CreateIPhoneWWW(const char* url, const void* postData, size_t postLength, const char* requestHeaders, bool cacheIt,
    int32_t cacheVersion, uint32_t crc);
void InstallIPhoneWWW();

// Consulted before every growth of a body buffer; false makes the growth fail as if memory had run
// out (tests). Null: no check.
typedef bool WWWBufferGrowthCheck(size_t newSize);
void SetWWWBufferGrowthCheck(WWWBufferGrowthCheck* check);
