/*
 * Runs each HTTP request as a blocking libcurl transfer on its own worker thread and hands the
 * completion to another thread. Start stores the shared state in a process-wide registry and
 * launches the worker; Run drives curl, whose callbacks feed the delegate, and finishes with
 * EndWork, which queues the transfer as ended. Wait or DeliverFinishedTransfers then claims it
 * under the registry's lock, and Deliver joins the worker and calls OnFinished with the lock
 * released. The claim is what keeps OnFinished to one call when several threads wait or deliver at
 * once.
 */
#include "Platform/Net/HTTPTransfer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>
#include <curl/curl.h>

namespace PlatformNet
{
namespace
{
    // Overwrites the characters in place before clearing, because clear alone only resets the
    // length and leaves the bytes in memory.
    void Wipe(std::string& secret)
    {
        // Writes through a volatile pointer cannot be dropped as dead stores. An empty string
        // gives null, which the loop then never touches.
        volatile char* p = secret.empty() ? nullptr : &secret[0];
        for (size_t i = 0; i < secret.size(); ++i)
            p[i] = 0;
        secret.clear();
    }

    // curl's global setup has to come before the first easy handle. call_once also makes a second
    // thread that starts a transfer meanwhile wait until the setup is done.
    void InitCurlOnce()
    {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    // Folds ASCII letters only, whatever the locale: "content-LENGTH" equals "Content-Length". b
    // must not be null.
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

// Shared by the HTTPTransfer handle and, until it is claimed, the registry. The worker holds only
// a raw pointer, so one of those owners has to last until the worker is joined.
struct HTTPTransfer::State
{
    // Written before the worker starts, then the worker's until its work has ended; the
    // delivering thread reads them after joining it.
    HTTPRequest request;
    std::shared_ptr<HTTPTransferDelegate> delegate;
    std::thread worker;
    std::string endError;
    bool endCancelled = false;

    // Set by Cancel on any thread and polled by the curl callbacks; it is never reset.
    std::atomic<bool> cancel{false};

    // Guarded by the registry's lock.
    bool workEnded = false;
    // Set by the one thread that takes on the delivery; a Wait that finds it set waits for
    // finished instead of delivering again.
    bool claimed = false;
    // True only once OnFinished has returned, so it comes later than workEnded.
    bool finished = false;

    // Worker-thread only.
    CURL* curl = nullptr;
    std::string headers;
    // Set before the delegate is called, so the response is reported once, whether the first body
    // chunk or the end of a transfer without a body triggers it.
    bool responseDelivered = false;
    // Returning 0 to curl shows up as a write error; this flag lets Run report a cancellation
    // instead.
    bool stoppedByDelegate = false;

    // Called as late as the first body chunk or the end of the transfer, since by then the
    // collected headers belong to the final response and not to a followed redirect.
    bool DeliverResponse()
    {
        responseDelivered = true;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // Stays -1 when curl does not know the length.
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (!delegate->OnResponse(int(status), headers, int64_t(length)))
        {
            stoppedByDelegate = true;
            return false;
        }
        return true;
    }

    // curl passes one header line at a time, without a terminating zero, and aborts the transfer
    // unless the full length is returned. So lines that are skipped still answer length. "X-One:
    // 1\r\n" is stored as "X-One: 1\n".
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
        // Skips the blank line that ends the headers and lines with no name before a colon.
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

    // Any result other than length makes curl stop with a write error, so 0 is the way to abort
    // here.
    static size_t WriteCallback(char* data, size_t size, size_t count, void* user)
    {
        State& state = *static_cast<State*>(user);
        size_t length = size * count;
        if (state.cancel.load(std::memory_order_acquire))
            return 0;
        // Calls the delegate for the first chunk only. A refusal stops the transfer before OnData
        // sees any byte.
        if (!state.responseDelivered && !state.DeliverResponse())
            return 0;
        // An empty local file can arrive as a call with no bytes. 0 equals the length then, so
        // curl takes it as success.
        if (length == 0)
            return 0;
        if (!state.delegate->OnData(data, length))
        {
            state.stoppedByDelegate = true;
            return 0;
        }
        return length;
    }

    // curl calls this regularly even when no data moves, so a cancel is also noticed while
    // connecting or waiting for the server. A nonzero result aborts.
    static int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
    {
        State& state = *static_cast<State*>(user);
        if (state.cancel.load(std::memory_order_acquire))
            return 1;
        // Without a request body the total is 0; skipping that case lets a delegate divide sent by
        // total.
        if (ultotal > 0)
            state.delegate->OnUploadProgress(double(ulnow), double(ultotal));
        return 0;
    }

    // The whole life of the worker thread. Both ways out go through EndWork, without which Wait
    // would block for good.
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
            // Applies to the first URL; a scheme outside the list makes curl_easy_perform fail.
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.allowFileURL ? "http,https,file" : "http,https");
            // Set apart from the list above so that a server cannot redirect to a local file even
            // when allowFileURL is true.
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 16L);
            // Keeps curl from using signals, which act on the whole process and do not suit worker
            // threads.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!request.user.empty() || !request.password.empty())
            {
                // Answered only to a Basic or Digest challenge of the same host, and only once.
                curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
                curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
                // With two methods allowed, curl first sends the request without credentials and
                // picks the method from the server's challenge.
                curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
                curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
            }
            curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &State::HeaderCallback);
            curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &State::WriteCallback);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &State::ProgressCallback);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
            // curl leaves the progress callback off by default; without this line a cancel would
            // wait for the next body chunk.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            if (!request.body.empty())
            {
                curl_easy_setopt(curl, CURLOPT_POST, 1L);
                // curl keeps this pointer and does not copy the bytes, so request.body must stay
                // unchanged until curl_easy_perform returns. The explicit size below allows zero
                // bytes inside the body.
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
                // "Content-Length: " takes 16 characters and a 64-bit size at most 20 digits, so
                // 37 bytes with the terminator fit.
                char contentLength[48];
                std::snprintf(contentLength, sizeof(contentLength), "Content-Length: %zu", request.body.size());
                headerList = curl_slist_append(headerList, contentLength);
                // A name with nothing after the colon removes a header curl would add itself; here
                // it avoids the pause for a "100 Continue" answer before a larger body.
                headerList = curl_slist_append(headerList, "Expect:");
                for (const auto& entry : request.headers)
                {
                    // A line break in a value would begin another header line. Such entries are
                    // left out silently and the request still goes ahead.
                    if (!IsValidHeaderName(entry.first) || !IsValidHeaderValue(entry.second))
                        continue;
                    // The length computed from the body is already in the list; the caller's
                    // number could contradict it.
                    if (EqualsNoCase(entry.first, "Content-Length"))
                        continue;
                    std::string line = entry.first + ": " + entry.second;
                    if (entry.second.empty())
                        line = entry.first + ";"; // curl's form for a header with an empty value
                    headerList = curl_slist_append(headerList, line.c_str());
                }
                // curl does not copy the list, so it is freed only after the transfer has run.
                curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
            }
            // Blocks until the transfer ends. The callbacks run inside this call on this thread,
            // which is why the worker-only fields need no lock.
            CURLcode result = curl_easy_perform(curl);
            bool cancelled = cancel.load(std::memory_order_acquire) || stoppedByDelegate;
            // A response without a body, such as a 204, never reaches WriteCallback, so it is
            // reported here. The delegate can still refuse it, which counts as cancelled.
            if (result == CURLE_OK && !responseDelivered && !cancel.load(std::memory_order_acquire))
                cancelled = !DeliverResponse();
            // A cancelled transfer keeps an empty error, although curl itself reports a failure.
            if (result != CURLE_OK && !cancelled)
                error = curl_easy_strerror(result);
            curl_slist_free_all(headerList);
            curl_easy_cleanup(curl);
            curl = nullptr;
            // The credentials are wiped before EndWork, because the state may be claimed by
            // another thread from then on.
            Wipe(request.user);
            Wipe(request.password);
            EndWork(error, cancelled);
            return;
        }
        EndWork(error, false);
    }

    // The worker's last step: the completion is queued for delivery, and the thread touches
    // nothing of the transfer afterwards.
    void EndWork(const std::string& error, bool cancelled);
    // On the delivering thread, once the transfer is claimed.
    void Deliver();
};

namespace
{
    // Every transfer whose completion is not delivered yet is owned here, so that its state and
    // its worker outlive an owner that lets go early. Never destroyed: a worker may still be
    // running while the process exits.
    struct TransferRegistry
    {
        // Guards both lists, the delivering count and the workEnded, claimed and finished flags of
        // every State.
        std::mutex lock;
        // Signalled when work ends and when a delivery is complete. Waiters for different
        // transfers share it, hence notify_all and a predicate at each wait.
        std::condition_variable changed;
        std::vector<std::shared_ptr<HTTPTransfer::State>> outstanding;
        // Transfers whose work has ended, in that order, waiting for delivery.
        std::vector<HTTPTransfer::State*> ended;

        // Under the lock: takes the transfer out of both lists for delivery.
        std::shared_ptr<HTTPTransfer::State> Claim(HTTPTransfer::State* state)
        {
            state->claimed = true;
            ended.erase(std::remove(ended.begin(), ended.end(), state), ended.end());
            for (size_t i = 0; i < outstanding.size(); ++i)
                if (outstanding[i].get() == state)
                {
                    // Moves the registry's reference to the caller, who then keeps the state alive
                    // through the delivery.
                    std::shared_ptr<HTTPTransfer::State> owned = std::move(outstanding[i]);
                    outstanding.erase(outstanding.begin() + long(i));
                    return owned;
                }
            return nullptr;
        }

        // Claimed transfers whose OnFinished has not returned yet.
        int delivering = 0;

        // Counts running, ended and claimed transfers alike, so the result does not reach 0 while
        // an OnFinished is still running.
        int CountUndelivered() const { return int(outstanding.size()) + delivering; }
    };

    TransferRegistry& Registry()
    {
        static TransferRegistry* registry = new TransferRegistry();
        return *registry;
    }
}

// The end values are written before the lock is taken; the deliverer reads them only after seeing
// workEnded under the same lock and joining the worker.
void HTTPTransfer::State::EndWork(const std::string& error, bool cancelled)
{
    endError = error;
    endCancelled = cancelled;
    TransferRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    workEnded = true;
    registry.ended.push_back(this);
    registry.changed.notify_all();
}

// Call it without the registry's lock: it takes that lock itself at the end, and OnFinished may
// need it too, for example to start another transfer.
void HTTPTransfer::State::Deliver()
{
    if (worker.joinable())
        worker.join();
    delegate->OnFinished(endError, endCancelled);
    // Released before finished is set, so whoever Wait wakes no longer shares the delegate with
    // this state.
    delegate.reset();
    TransferRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    finished = true;
    --registry.delivering;
    registry.changed.notify_all();
}

HTTPTransfer::HTTPTransfer() : m_State(std::make_shared<State>()) {}

// Letting go neither cancels nor blocks; the transfer runs on and is still delivered.
HTTPTransfer::~HTTPTransfer() {}

// The delegate must not be null, as the callbacks and Deliver call it unchecked.
HTTPTransferPtr HTTPTransfer::Start(const HTTPRequest& request, const std::shared_ptr<HTTPTransferDelegate>& delegate)
{
    InitCurlOnce();
    HTTPTransferPtr transfer(new HTTPTransfer());
    std::shared_ptr<State> state = transfer->m_State;
    state->request = request;
    state->delegate = delegate;
    TransferRegistry& registry = Registry();
    {
        // The worker's end waits for this lock, so its thread object is stored before anyone
        // can claim the transfer and join it.
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.outstanding.push_back(state);
        // A raw pointer suffices: the entry in outstanding keeps the state alive, and Deliver
        // joins the worker before that reference is dropped.
        State* worker = state.get();
        state->worker = std::thread([worker] { worker->Run(); });
    }
    return transfer;
}

// Returns at once. The transfer still ends through EndWork and has to be delivered like any other.
void HTTPTransfer::Cancel() { m_State->cancel.store(true, std::memory_order_release); }

bool HTTPTransfer::IsCancelRequested() const { return m_State->cancel.load(std::memory_order_acquire); }

// Must not be called from the transfer's own delegate methods: the flags it waits for are set only
// after those have returned.
void HTTPTransfer::Wait()
{
    TransferRegistry& registry = Registry();
    State* state = m_State.get();
    {
        std::unique_lock<std::mutex> guard(registry.lock);
        registry.changed.wait(guard, [state] { return state->workEnded; });
        if (state->claimed)
        {
            // Another thread delivers it.
            registry.changed.wait(guard, [state] { return state->finished; });
            return;
        }
        registry.Claim(state);
        // Raised under the same lock as the claim, so no other thread sees the transfer missing
        // from the count in between.
        ++registry.delivering;
    }
    state->Deliver();
}

bool HTTPTransfer::IsFinished() const
{
    std::lock_guard<std::mutex> guard(Registry().lock);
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
        // strchr also matches the terminator of its list, so a NUL character has to be refused
        // separately.
        if (!ok || c == '\0')
            return false;
    }
    return true;
}

// An empty value and bytes above 127 pass.
bool IsValidHeaderValue(const std::string& value)
{
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

// Codes without a text of their own fall back to their class: 499 gives "client error", 600 gives
// "unknown".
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

int DeliverFinishedTransfers()
{
    TransferRegistry& registry = Registry();
    std::vector<std::shared_ptr<HTTPTransfer::State>> claimed;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        // A copy, because Claim erases from registry.ended while the loop runs.
        const std::vector<HTTPTransfer::State*> ended = registry.ended;
        for (HTTPTransfer::State* state : ended)
            claimed.push_back(registry.Claim(state));
        registry.delivering += int(claimed.size());
    }
    // Delivers outside the lock. A transfer started by an OnFinished here is not in claimed and
    // waits for a later call.
    for (const auto& state : claimed)
        state->Deliver();
    return int(claimed.size());
}

// Called inside an OnFinished, it still counts that transfer.
int GetRunningTransferCount()
{
    TransferRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.CountUndelivered();
}

// The timeout limits the waiting, not the time spent in OnFinished. Ended transfers are delivered
// before the deadline is looked at, so even a timeout of 0 delivers them.
bool WaitForAllTransfers(double timeoutSeconds)
{
    TransferRegistry& registry = Registry();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(timeoutSeconds));
    for (;;)
    {
        DeliverFinishedTransfers();
        std::unique_lock<std::mutex> guard(registry.lock);
        if (registry.CountUndelivered() == 0)
            return true;
        // Work that ended since the delivery above skips the wait and loops. The second half of
        // the predicate covers another thread delivering the last transfer.
        if (registry.ended.empty() &&
            !registry.changed.wait_until(guard, deadline, [&registry] { return !registry.ended.empty() || registry.CountUndelivered() == 0; }))
            return false;
    }
}
}
