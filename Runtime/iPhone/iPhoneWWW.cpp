#include "Runtime/iPhone/iPhoneWWW.h"
#include "PlatformDependent/CommonWebPlugin/WebURL.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Platform/Net/HTTPTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
WWWBufferGrowthCheck* s_GrowthCheck = nullptr;

void* BufferRealloc(void* ptr, size_t size)
{
    if (s_GrowthCheck != nullptr && !s_GrowthCheck(size))
        return nullptr;
    // Option bit 0: the caller reports the failure itself.
    return ReallocateWithLabel(ptr, size, kDefaultMemoryAlignment, kMemNetwork, 1, __FILE__, __LINE__);
}

void WipeBytes(void* bytes, size_t length)
{
    volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
    while (length-- > 0)
        *p++ = 0;
}

void CopyTruncated(char out[256], const char* begin, size_t length)
{
    if (length > 255)
        length = 255;
    std::memcpy(out, begin, length);
    out[length] = '\0';
}
} // namespace

// The state one download shares with its transfer's worker thread. Everything is guarded by the
// recursive lock, which is also the partial-data lock of the download. Response and data arrive
// on the worker thread; the end (OnFinished) is delivered on the main thread, so a download turns
// done there. A failure seen by the worker is recorded and stops the transfer; the end reports it.
class ConnectionDelegate : public PlatformNet::HTTPTransferDelegate
{
public:
    ConnectionDelegate()
    {
        data = static_cast<uint8_t*>(BufferRealloc(nullptr, 2));
        if (data != nullptr)
            std::memset(data, 0, 2);
        std::memset(user, 0, sizeof(user));
        std::memset(passwd, 0, sizeof(passwd));
    }

    ~ConnectionDelegate() override
    {
        WipeBytes(user, sizeof(user));
        WipeBytes(passwd, sizeof(passwd));
        if (data != nullptr)
            KESTO_FREE(kMemNetwork, data);
    }

    size_t ExpectedSize()
    {
        if (estimated_size != 0)
            return estimated_size;
        return www != nullptr ? size_t(std::max(0, www->GetWebStreamFileSize())) : 0;
    }

    void RecordError(const char* errorText)
    {
        if (errorText != nullptr && !hasError)
        {
            error = errorText;
            hasError = true;
        }
    }

    void End(const char* errorText)
    {
        RecordError(errorText);
        if (www != nullptr)
            www->FeedWebStream(true);
        finished.store(true, std::memory_order_release);
    }

    bool OnResponse(int status, const std::string& headers, int64_t contentLength) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (finished.load(std::memory_order_acquire) || hasError)
            return false;
        header.append(headers.data(), headers.size());
        uploadFinished = true;
        if (status != 0 && (status < 200 || status > 299))
        {
            char text[128];
            std::snprintf(text, sizeof(text), "%d %s", status, PlatformNet::StatusText(status));
            RecordError(text);
            return false;
        }
        if (contentLength > 0)
            estimated_size = size_t(contentLength);
        return true;
    }

    bool OnData(const void* bytes, size_t n) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (bytes == nullptr)
            return true;
        if (www == nullptr || finished.load(std::memory_order_acquire) || hasError)
            return false;
        if (size + n > alloc_size)
        {
            size_t expected = ExpectedSize();
            size_t capacity = expected < alloc_size + n ? size_t(double(alloc_size) * 1.5) + n : expected;
            void* grown = data != nullptr ? BufferRealloc(data, capacity) : nullptr;
            if (grown == nullptr)
            {
                ErrorString("WWW: out of memory");
                RecordError("WWW: out of memory");
                return false;
            }
            data = static_cast<uint8_t*>(grown);
            alloc_size = capacity;
        }
        std::memcpy(data + size, bytes, n);
        size += n;
        eta = WWW::EstimateRemainingTime(size, ExpectedSize(), startTime);
        www->FeedWebStream(false);
        return !aborted.load(std::memory_order_acquire);
    }

    void OnUploadProgress(double sent, double total) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (total > 0)
            uploadProgress = float(sent / total);
    }

    void OnFinished(const std::string& errorText, bool cancelled) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (finished.load(std::memory_order_acquire))
            return;
        if (hasError)
            End(nullptr);
        else if (cancelled)
            End("aborted");
        else
            End(errorText.empty() ? nullptr : errorText.c_str());
    }

    std::recursive_mutex lock;
    std::atomic<bool> finished{false};
    bool uploadFinished = false;
    std::atomic<bool> aborted{false};
    uint8_t* data = nullptr;
    EngineString error;
    bool hasError = false;
    char user[256];
    char passwd[256];
    double eta = std::numeric_limits<double>::infinity();
    size_t estimated_size = 0;
    size_t alloc_size = 2;
    size_t size = 0;
    float uploadProgress = 0.0f;
    double startTime = 0.0;
    EngineString header;
    iPhoneWWW* www = nullptr;
};

bool SplitURLCredentials(const char* url, EngineString& cleanURL, char user[256], char password[256])
{
    cleanURL = url != nullptr ? url : "";
    user[0] = password[0] = '\0';
    // Only an '@' inside the authority separates credentials; one in the path or query does not.
    size_t start = 0, at = 0;
    if (!FindURLUserInfo(cleanURL, start, at))
        return false;
    const char* userInfo = cleanURL.c_str() + start;
    size_t userInfoLength = at - start;
    const char* colon = static_cast<const char*>(std::memchr(userInfo, ':', userInfoLength));
    if (colon != nullptr)
    {
        CopyTruncated(user, userInfo, size_t(colon - userInfo));
        CopyTruncated(password, colon + 1, userInfoLength - size_t(colon - userInfo) - 1);
    }
    else
        CopyTruncated(user, userInfo, userInfoLength);
    WipeBytes(&cleanURL[start], userInfoLength + 1);
    cleanURL.erase(start, userInfoLength + 1);
    return true;
}

void ParseWWWHeaderText(const char* text, WWWHeaders& out)
{
    if (text == nullptr)
        return;
    const char* line = text;
    while (*line != '\0')
    {
        const char* end = std::strchr(line, '\n');
        size_t length = end != nullptr ? size_t(end - line) : std::strlen(line);
        std::string entry(line, length);
        line += length + (end != nullptr ? 1 : 0);
        if (entry.empty())
            continue;
        size_t colon = entry.find(':');
        std::string name = colon == std::string::npos ? std::string() : entry.substr(0, colon);
        size_t valueStart = colon == std::string::npos ? entry.size() : entry.find_first_not_of(' ', colon + 1);
        std::string value = valueStart == std::string::npos || colon == std::string::npos ? std::string() : entry.substr(valueStart);
        if (!PlatformNet::IsValidHeaderName(name) || !PlatformNet::IsValidHeaderValue(value))
        {
            // The value is not logged: request headers may carry tokens.
            ErrorString("WWW: a request header with an invalid name or value was dropped");
            continue;
        }
        out[ToEngineString(name)] = ToEngineString(value);
    }
}

iPhoneWWW::iPhoneWWW(const char* url, const void* postData, size_t postLength, const WWWHeaders& headers, bool cacheIt,
    int32_t cacheVersion, uint32_t crc)
    : WWW(cacheIt, cacheVersion, crc), m_Delegate(std::make_shared<ConnectionDelegate>())
{
    ConnectionDelegate& delegate = *m_Delegate;
    delegate.www = this;
    delegate.startTime = GetWWWTime();

    PlatformNet::HTTPRequest request;
    SplitURLCredentials(url, m_URL, delegate.user, delegate.passwd);
    request.url = ToStdString(m_URL);
    request.user = delegate.user;
    request.password = delegate.passwd;
    if (postData != nullptr && postLength > 0)
    {
        request.body.assign(static_cast<const char*>(postData), postLength);
        for (const auto& entry : headers)
        {
            std::string name = ToStdString(entry.first), value = ToStdString(entry.second);
            if (!PlatformNet::IsValidHeaderName(name) || !PlatformNet::IsValidHeaderValue(value))
            {
                ErrorString("WWW: a request header with an invalid name or value was dropped");
                continue;
            }
            request.headers[name] = value;
        }
    }
    if (delegate.data == nullptr)
    {
        ErrorString("WWW: out of memory");
        std::lock_guard<std::recursive_mutex> guard(delegate.lock);
        delegate.End("WWW: out of memory");
    }
    else
        m_Transfer = PlatformNet::HTTPTransfer::Start(request, m_Delegate);
    WipeBytes(&request.password[0], request.password.size());
    WipeBytes(&request.user[0], request.user.size());
}

iPhoneWWW::~iPhoneWWW()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_Delegate->lock);
        m_Delegate->www = nullptr;
    }
    // A transfer still running holds the delegate and ends at its next callback.
    if (m_Transfer)
        m_Transfer->Cancel();
}

// The buffer moves while it grows: the bytes behind the pointer stay valid while the partial-data
// lock is held, or for good once the download is done.
const uint8_t* iPhoneWWW::GetData()
{
    std::lock_guard<std::recursive_mutex> guard(m_Delegate->lock);
    return m_Delegate->data;
}

const uint8_t* iPhoneWWW::GetPartialData() { return GetData(); }

size_t iPhoneWWW::GetSize()
{
    std::lock_guard<std::recursive_mutex> guard(m_Delegate->lock);
    return m_Delegate->size;
}

size_t iPhoneWWW::GetPartialSize() { return GetSize(); }

double iPhoneWWW::GetETA()
{
    std::lock_guard<std::recursive_mutex> guard(m_Delegate->lock);
    return m_Delegate->finished.load(std::memory_order_acquire) ? 0.0 : m_Delegate->eta;
}

void iPhoneWWW::LockPartialData() { m_Delegate->lock.lock(); }
void iPhoneWWW::UnlockPartialData() { m_Delegate->lock.unlock(); }

void iPhoneWWW::Cancel()
{
    if (m_Delegate->finished.load(std::memory_order_acquire))
        return;
    m_Delegate->aborted.store(true, std::memory_order_release);
    if (m_Transfer)
        m_Transfer->Cancel();
}

float iPhoneWWW::GetProgress()
{
    std::lock_guard<std::recursive_mutex> guard(m_Delegate->lock);
    size_t expected = GetExpectedSize();
    if (expected == 0)
        return 0.0f;
    return float(double(m_Delegate->size) / double(expected));
}

float iPhoneWWW::GetUploadProgress()
{
    std::lock_guard<std::recursive_mutex> guard(m_Delegate->lock);
    return m_Delegate->uploadFinished ? 1.0f : m_Delegate->uploadProgress;
}

const char* iPhoneWWW::GetError()
{
    std::lock_guard<std::recursive_mutex> guard(m_Delegate->lock);
    return m_Delegate->hasError ? m_Delegate->error.c_str() : nullptr;
}

EngineString iPhoneWWW::GetResponseHeaders()
{
    std::lock_guard<std::recursive_mutex> guard(m_Delegate->lock);
    return m_Delegate->header;
}

bool iPhoneWWW::IsDownloadingDone() { return m_Delegate->finished.load(std::memory_order_acquire); }
bool iPhoneWWW::IsDoneImpl() { return m_Delegate->finished.load(std::memory_order_acquire); }

void iPhoneWWW::WaitForWebStream()
{
    if (KestoWebStream* stream = GetKestoWebStream())
        stream->WaitAndUpdate();
}

size_t iPhoneWWW::GetExpectedSize()
{
    std::lock_guard<std::recursive_mutex> guard(m_Delegate->lock);
    return m_Delegate->ExpectedSize();
}

void iPhoneWWW::WaitForTransfer()
{
    if (m_Transfer)
        m_Transfer->Wait();
}

WWW* CreateIPhoneWWW(const char* url, const void* postData, size_t postLength, const char* requestHeaders, bool cacheIt,
    int32_t cacheVersion, uint32_t crc)
{
    WWWHeaders headers;
    ParseWWWHeaderText(requestHeaders, headers);
    return new iPhoneWWW(url, postData, postLength, headers, cacheIt, cacheVersion, crc);
}

void InstallIPhoneWWW() { SetCreateWWWFunction(&CreateIPhoneWWW); }

void SetWWWBufferGrowthCheck(WWWBufferGrowthCheck* check) { s_GrowthCheck = check; }
