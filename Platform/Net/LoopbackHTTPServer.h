#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace PlatformNet
{
    struct LoopbackRequest
    {
        std::string method;
        std::string target;
        // Header lines as received, without the request line ("Name: value\r\n"...).
        std::string rawHeaders;
        // Lower-case names; a repeated name keeps the last value.
        std::map<std::string, std::string> headers;
        std::string body;

        bool HasHeader(const std::string& lowerName) const { return headers.count(lowerName) != 0; }
        std::string Header(const std::string& lowerName) const;
    };

    struct LoopbackResponse
    {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string> > headers;
        std::string body;
        // Without it the body ends when the connection closes.
        bool sendContentLength = true;
        // Set to claim a length other than the body's.
        long long claimedContentLength = -1;
        // The body goes out in pieces of this size with a pause between them (0: all at once).
        size_t pieceSize = 0;
        int pieceDelayMilliseconds = 0;
        // After the body, further pieces from this (each after the pause) until it gives an empty
        // one or the client goes: a body that never ends.
        std::function<std::string()> moreBody;
    };

    // The body whole, or from the first byte the request's range asks for (206, with its
    // Content-Range), saying the server takes ranges: a file server's answer, which a client that
    // seeks relies on.
    LoopbackResponse RangeResponse(const LoopbackRequest& request, const std::string& body, const std::string& type);

    // A one-connection-at-a-time HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for
    // tests and benchmarks that must not leave the machine. Every response closes its
    // connection.
    class LoopbackHTTPServer
    {
    public:
        typedef std::function<LoopbackResponse(const LoopbackRequest&)> Handler;

        LoopbackHTTPServer() {}
        ~LoopbackHTTPServer() { Stop(); }

        bool Start(const Handler& handler);
        void Stop();
        int GetPort() const { return m_Port; }
        // "http://127.0.0.1:<port>" followed by path.
        std::string URL(const std::string& path) const;
        std::vector<LoopbackRequest> GetRequests() const;

        LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
        LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    private:
        void Serve();
        void HandleConnection(int fd);

        Handler m_Handler;
        int m_ListenFD = -1;
        int m_WakePipe[2] = {-1, -1};
        int m_Port = 0;
        std::thread m_Thread;
        mutable std::mutex m_Lock;
        std::vector<LoopbackRequest> m_Requests;
    };
}
