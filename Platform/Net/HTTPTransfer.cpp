#include "Platform/Net/HTTPTransfer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <curl/curl.h>

namespace PlatformNet
{
namespace
{
    // The count of running transfers. A transfer's thread is detached and may still be ending
    // while the process exits, so these are never destroyed.
    struct RunningTransfers
    {
        std::mutex lock;
        std::condition_variable changed;
        int count = 0;
    };

    RunningTransfers& Running()
    {
        static RunningTransfers* running = new RunningTransfers();
        return *running;
    }

    void Wipe(std::string& secret)
    {
        volatile char* p = secret.empty() ? nullptr : &secret[0];
        for (size_t i = 0; i < secret.size(); ++i)
            p[i] = 0;
        secret.clear();
    }

    void InitCurlOnce()
    {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    bool EqualsNoCase(const std::string& a, const char* b)
    {
        size_t n = std::strlen(b);
        if (a.size() != n)
            return false;
        for (size_t i = 0; i < n; ++i)
        {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
            if (x != y)
                return false;
        }
        return true;
    }
}

struct HTTPTransfer::State
{
    HTTPRequest request;
    std::shared_ptr<HTTPTransferDelegate> delegate;
    std::atomic<bool> cancel{false};
    std::mutex lock;
    std::condition_variable finishedChanged;
    bool finished = false;

    // Worker-thread only.
    CURL* curl = nullptr;
    std::string headers;
    bool responseDelivered = false;
    bool stoppedByDelegate = false;

    bool DeliverResponse()
    {
        responseDelivered = true;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (!delegate->OnResponse(int(status), headers, int64_t(length)))
        {
            stoppedByDelegate = true;
            return false;
        }
        return true;
    }

    static size_t HeaderCallback(char* data, size_t size, size_t count, void* user)
    {
        State& state = *static_cast<State*>(user);
        size_t length = size * count;
        std::string line(data, length);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.compare(0, 5, "HTTP/") == 0)
        {
            // A new response (after a redirect or a challenge) replaces the previous headers.
            state.headers.clear();
            return length;
        }
        size_t colon = line.find(':');
        if (line.empty() || colon == std::string::npos || colon == 0)
            return length;
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
            ++valueStart;
        state.headers.append(line, 0, colon);
        state.headers.append(": ");
        state.headers.append(line, valueStart, std::string::npos);
        state.headers.push_back('\n');
        return length;
    }

    static size_t WriteCallback(char* data, size_t size, size_t count, void* user)
    {
        State& state = *static_cast<State*>(user);
        size_t length = size * count;
        if (state.cancel.load(std::memory_order_acquire))
            return 0;
        if (!state.responseDelivered && !state.DeliverResponse())
            return 0;
        if (length == 0)
            return 0;
        if (!state.delegate->OnData(data, length))
        {
            state.stoppedByDelegate = true;
            return 0;
        }
        return length;
    }

    static int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
    {
        State& state = *static_cast<State*>(user);
        if (state.cancel.load(std::memory_order_acquire))
            return 1;
        if (ultotal > 0)
            state.delegate->OnUploadProgress(double(ulnow), double(ultotal));
        return 0;
    }

    void Run()
    {
        curl = curl_easy_init();
        std::string error;
        curl_slist* headerList = nullptr;
        if (curl == nullptr)
            error = "Cannot start the transfer";
        else
        {
            curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.allowFileURL ? "http,https,file" : "http,https");
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 16L);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!request.user.empty() || !request.password.empty())
            {
                // Answered only to a Basic or Digest challenge of the same host, and only once.
                curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
                curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
                curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
                curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
            }
            curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &State::HeaderCallback);
            curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &State::WriteCallback);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &State::ProgressCallback);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            if (!request.body.empty())
            {
                curl_easy_setopt(curl, CURLOPT_POST, 1L);
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
                char contentLength[48];
                std::snprintf(contentLength, sizeof(contentLength), "Content-Length: %zu", request.body.size());
                headerList = curl_slist_append(headerList, contentLength);
                headerList = curl_slist_append(headerList, "Expect:");
                for (const auto& entry : request.headers)
                {
                    if (!IsValidHeaderName(entry.first) || !IsValidHeaderValue(entry.second))
                        continue;
                    if (EqualsNoCase(entry.first, "Content-Length"))
                        continue;
                    std::string line = entry.first + ": " + entry.second;
                    if (entry.second.empty())
                        line = entry.first + ";"; // curl's form for a header with an empty value
                    headerList = curl_slist_append(headerList, line.c_str());
                }
                curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
            }
            CURLcode result = curl_easy_perform(curl);
            bool cancelled = cancel.load(std::memory_order_acquire) || stoppedByDelegate;
            if (result == CURLE_OK && !responseDelivered && !cancel.load(std::memory_order_acquire))
                cancelled = !DeliverResponse();
            if (result != CURLE_OK && !cancelled)
                error = curl_easy_strerror(result);
            curl_slist_free_all(headerList);
            curl_easy_cleanup(curl);
            curl = nullptr;
            Wipe(request.user);
            Wipe(request.password);
            Finish(error, cancelled);
            return;
        }
        Finish(error, false);
    }

    void Finish(const std::string& error, bool cancelled)
    {
        delegate->OnFinished(error, cancelled);
        delegate.reset();
        {
            std::lock_guard<std::mutex> guard(lock);
            finished = true;
        }
        finishedChanged.notify_all();
        RunningTransfers& running = Running();
        {
            std::lock_guard<std::mutex> guard(running.lock);
            --running.count;
        }
        running.changed.notify_all();
    }
};

HTTPTransfer::HTTPTransfer() : m_State(std::make_shared<State>()) {}

HTTPTransfer::~HTTPTransfer() {}

HTTPTransferPtr HTTPTransfer::Start(const HTTPRequest& request, const std::shared_ptr<HTTPTransferDelegate>& delegate)
{
    InitCurlOnce();
    HTTPTransferPtr transfer(new HTTPTransfer());
    std::shared_ptr<State> state = transfer->m_State;
    state->request = request;
    state->delegate = delegate;
    {
        std::lock_guard<std::mutex> guard(Running().lock);
        ++Running().count;
    }
    std::thread([state] { state->Run(); }).detach();
    return transfer;
}

void HTTPTransfer::Cancel() { m_State->cancel.store(true, std::memory_order_release); }

bool HTTPTransfer::IsCancelRequested() const { return m_State->cancel.load(std::memory_order_acquire); }

void HTTPTransfer::Wait()
{
    std::unique_lock<std::mutex> guard(m_State->lock);
    m_State->finishedChanged.wait(guard, [this] { return m_State->finished; });
}

bool HTTPTransfer::IsFinished() const
{
    std::lock_guard<std::mutex> guard(m_State->lock);
    return m_State->finished;
}

bool IsValidHeaderName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name)
    {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
        if (!ok || c == '\0')
            return false;
    }
    return true;
}

bool IsValidHeaderValue(const std::string& value)
{
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

const char* StatusText(int status)
{
    switch (status)
    {
        case 100: return "continue";
        case 101: return "switching protocols";
        case 200: return "no error";
        case 201: return "created";
        case 202: return "accepted";
        case 203: return "non-authoritative information";
        case 204: return "no content";
        case 205: return "reset content";
        case 206: return "partial content";
        case 300: return "multiple choices";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 305: return "needs proxy";
        case 307: return "temporarily redirected";
        case 308: return "permanent redirect";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 402: return "payment required";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 406: return "unacceptable";
        case 407: return "proxy authentication required";
        case 408: return "request timed out";
        case 409: return "conflict";
        case 410: return "no longer exists";
        case 411: return "length required";
        case 412: return "precondition failed";
        case 413: return "request too large";
        case 414: return "requested URL too long";
        case 415: return "unsupported media type";
        case 416: return "requested range not satisfiable";
        case 417: return "expectation failed";
        case 429: return "too many requests";
        case 500: return "internal server error";
        case 501: return "unimplemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        case 505: return "unsupported version";
        default: break;
    }
    if (status >= 100 && status < 200) return "informational";
    if (status >= 200 && status < 300) return "success";
    if (status >= 300 && status < 400) return "redirected";
    if (status >= 400 && status < 500) return "client error";
    if (status >= 500 && status < 600) return "server error";
    return "unknown";
}

int GetRunningTransferCount()
{
    std::lock_guard<std::mutex> guard(Running().lock);
    return Running().count;
}

bool WaitForAllTransfers(double timeoutSeconds)
{
    RunningTransfers& running = Running();
    std::unique_lock<std::mutex> guard(running.lock);
    return running.changed.wait_for(guard, std::chrono::duration<double>(timeoutSeconds), [&running] { return running.count == 0; });
}
}
