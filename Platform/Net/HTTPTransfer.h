#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace PlatformNet
{
    // Receives the events of one transfer, on the transfer's worker thread, in this order:
    // OnResponse once for the final response (not for followed redirects or answered
    // challenges), OnData per body chunk, OnUploadProgress while the body is sent, then
    // OnFinished exactly once.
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

    // One request on its own worker thread. The transfer keeps its delegate alive until
    // OnFinished has returned.
    class HTTPTransfer
    {
    public:
        static HTTPTransferPtr Start(const HTTPRequest& request, const std::shared_ptr<HTTPTransferDelegate>& delegate);
        ~HTTPTransfer();

        // Asks the transfer to stop; the worker notices within its next callback.
        void Cancel();
        bool IsCancelRequested() const;
        // Blocks until OnFinished has returned.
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
    // Transfers still running (tests and shutdown wait for none).
    int GetRunningTransferCount();
    // Waits until no transfer runs or the timeout passes; true when none runs.
    bool WaitForAllTransfers(double timeoutSeconds);
}
