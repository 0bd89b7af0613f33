#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace PlatformNet
{
    // Receives the events of one transfer in this order: OnResponse once for the final response
    // (not for followed redirects or answered challenges), OnData per body chunk,
    // OnUploadProgress while the body is sent, all on the transfer's worker thread, then
    // OnFinished exactly once, as a queued event on the thread that delivers it (the main
    // thread's DeliverFinishedTransfers, or a thread that waits for the transfer).
    class HTTPTransferDelegate
    {
    public:
        virtual ~HTTPTransferDelegate() {}
        // status is 0 for file transfers; contentLength is -1 when unknown. Headers are
        // "name: value\n" lines in arrival order. Return false to stop the transfer.
        virtual bool OnResponse(int status, const std::string& headers, int64_t contentLength) = 0;
        // Return false to stop the transfer (OnFinished then reports cancelled).
        virtual bool OnData(const void* bytes, size_t length) = 0;
        virtual void OnUploadProgress(double sent, double total) = 0;
        // error is empty on success; cancelled is true when the delegate or Cancel stopped it.
        virtual void OnFinished(const std::string& error, bool cancelled) = 0;
    };

    struct HTTPRequest
    {
        std::string url;          // without user information
        std::string user;         // sent only in answer to a Basic or Digest challenge
        std::string password;
        std::string body;         // a POST when not empty
        // Extra request headers in key order; sent only with a body. Entries that are not a
        // valid header are dropped by the transfer (see IsValidHeaderName / IsValidHeaderValue).
        std::map<std::string, std::string> headers;
        bool allowFileURL = true; // script URLs may name local files; redirects never may
    };

    class HTTPTransfer;
    typedef std::shared_ptr<HTTPTransfer> HTTPTransferPtr;

    // One request on its own worker thread. The transfer's state (and its delegate) lives until
    // the completion is delivered, even when the owner lets go first; the worker thread is
    // joined then, never left detached.
    class HTTPTransfer
    {
    public:
        static HTTPTransferPtr Start(const HTTPRequest& request, const std::shared_ptr<HTTPTransferDelegate>& delegate);
        ~HTTPTransfer();

        // Asks the transfer to stop; the worker notices within its next callback.
        void Cancel();
        bool IsCancelRequested() const;
        // Blocks until OnFinished has returned; delivers the completion on the calling thread
        // when it is still queued.
        void Wait();
        bool IsFinished() const;

        HTTPTransfer(const HTTPTransfer&) = delete;
        HTTPTransfer& operator=(const HTTPTransfer&) = delete;

        struct State;
    private:
        HTTPTransfer();
        std::shared_ptr<State> m_State;
    };

    // RFC 7230 token characters only, not empty.
    bool IsValidHeaderName(const std::string& name);
    // No CR, LF or NUL.
    bool IsValidHeaderValue(const std::string& value);
    // The platform's lower-case reason text for an HTTP status ("not found").
    const char* StatusText(int status);
    // Main thread, once per frame: joins the worker of every transfer whose work has ended and
    // delivers its OnFinished, in the order the transfers ended. Returns how many it delivered.
    int DeliverFinishedTransfers();
    // Transfers whose completion has not been delivered yet (tests and shutdown wait for none).
    int GetRunningTransferCount();
    // Delivers completions (as DeliverFinishedTransfers does) until none is outstanding or the
    // timeout passes; true when none is.
    bool WaitForAllTransfers(double timeoutSeconds);
}
