/*
 * Answers HTTP requests on the loopback address from one background thread. Start binds the socket
 * and launches Serve, which polls the listening socket together with a wake pipe and hands each
 * accepted connection to HandleConnection; that parses the request, records it under m_Lock, calls
 * the handler and writes the response. Stop writes one byte to the pipe, which nobody reads, so it
 * ends the accept loop as well as a pause within a streamed body. Connections are served in turn,
 * so a slow one delays the next.
 */
#include "Platform/Net/LoopbackHTTPServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace PlatformNet
{
namespace
{
    // Loops because send may take only part of the buffer; false means the connection failed or a
    // send timeout ran out.
    bool SendAll(int fd, const char* data, size_t length)
    {
        while (length > 0)
        {
            // With MSG_NOSIGNAL a write to a closed connection fails with EPIPE instead of raising
            // SIGPIPE, which by default ends the process.
            ssize_t sent = ::send(fd, data, length, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            data += sent;
            length -= size_t(sent);
        }
        return true;
    }

    std::string Lower(std::string text)
    {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return text;
    }
}

// A missing header and one with an empty value both give an empty string; HasHeader tells them
// apart.
std::string LoopbackRequest::Header(const std::string& lowerName) const
{
    auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
}

LoopbackResponse RangeResponse(const LoopbackRequest& request, const std::string& body, const std::string& type)
{
    LoopbackResponse response;
    const std::string range = request.Header("range");
    // strtoull stops at the dash, so "bytes=100-" starts at 100, and the body then runs to its
    // last byte. The clamp keeps substr from throwing when the start lies past the end.
    const size_t from = range.compare(0, 6, "bytes=") == 0 ? std::min(body.size(), size_t(std::strtoull(range.c_str() + 6, nullptr, 10))) : 0;
    response.body = body.substr(from);
    response.headers.push_back({ "Content-Type", type });
    response.headers.push_back({ "Accept-Ranges", "bytes" });
    if (!range.empty())
    {
        response.status = 206;
        response.reason = "Partial Content";
        // Both positions are inclusive, hence the minus one: 250 bytes read from 100 give "bytes
        // 100-249/250".
        response.headers.push_back({ "Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
            std::to_string(body.size()) });
    }
    return response;
}

bool LoopbackHTTPServer::Start(const Handler& handler)
{
    m_Handler = handler;
    m_ListenFD = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_ListenFD < 0)
        return false;
    sockaddr_in address;
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // pipe comes last, so a failure in this chain leaves only the listening socket to close.
    if (::bind(m_ListenFD, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(m_ListenFD, 16) != 0 ||
        ::getsockname(m_ListenFD, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(m_WakePipe) != 0)
    {
        ::close(m_ListenFD);
        m_ListenFD = -1;
        return false;
    }
    m_Port = ntohs(address.sin_port);
    // Started last, because the thread uses the handler and the descriptors at once and without a
    // lock.
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

void LoopbackHTTPServer::Stop()
{
    // Makes a second Stop harmless, such as the destructor's after an explicit one.
    if (!m_Thread.joinable())
        return;
    char wake = 1;
    ssize_t ignored = ::write(m_WakePipe[1], &wake, 1);
    (void)ignored;
    // The join must come before the closes: the thread uses these descriptors until it ends, and a
    // closed number could be reused for something else.
    m_Thread.join();
    ::close(m_ListenFD);
    ::close(m_WakePipe[0]);
    ::close(m_WakePipe[1]);
    m_ListenFD = m_WakePipe[0] = m_WakePipe[1] = -1;
}

std::string LoopbackHTTPServer::URL(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<LoopbackRequest> LoopbackHTTPServer::GetRequests() const
{
    // Returns a copy under the lock, as the server thread may append meanwhile. A request is
    // recorded before its response is sent, so a client that has its answer finds it here.
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Requests;
}

void LoopbackHTTPServer::Serve()
{
    for (;;)
    {
        pollfd fds[2] = {{m_ListenFD, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // The pipe is checked first, so a stop wins over connections still waiting.
        if (ready < 0 || (fds[1].revents & POLLIN))
            return;
        if (fds[0].revents & POLLIN)
        {
            int fd = ::accept4(m_ListenFD, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
            {
                HandleConnection(fd);
                ::close(fd);
            }
        }
    }
}

// Serves one request; Serve closes the descriptor however this returns. A head that is incomplete,
// too large or without two spaces in its request line gets no response and is not recorded.
void LoopbackHTTPServer::HandleConnection(int fd)
{
    // recv fails after five seconds without data, so a silent client cannot hold the only server
    // thread.
    timeval timeout = {5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    std::string input;
    char buffer[16384];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = input.find("\r\n\r\n")) == std::string::npos)
    {
        ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return;
        input.append(buffer, size_t(got));
        if (input.size() > (1u << 20))
            return;
    }
    LoopbackRequest request;
    size_t lineEnd = input.find("\r\n");
    std::string requestLine = input.substr(0, lineEnd);
    size_t space1 = requestLine.find(' ');
    // If there is no first space, npos + 1 wraps to 0 and this search finds none either.
    size_t space2 = requestLine.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos)
        return;
    request.method = requestLine.substr(0, space1);
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    // Keeps the last header's line break, so the loop below finds one for every line. Without
    // headers headerEnd equals lineEnd and the length is 0.
    request.rawHeaders = input.substr(lineEnd + 2, headerEnd + 2 - (lineEnd + 2));
    size_t position = 0;
    while (position < request.rawHeaders.size())
    {
        size_t end = request.rawHeaders.find("\r\n", position);
        std::string line = request.rawHeaders.substr(position, end - position);
        position = end + 2;
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        size_t valueStart = line.find_first_not_of(' ', colon + 1);
        request.headers[Lower(line.substr(0, colon))] = valueStart == std::string::npos ? std::string() : line.substr(valueStart);
    }
    request.body = input.substr(headerEnd + 4);
    // A missing length reads as 0, so nothing more is awaited; bytes that came with the head still
    // count as body.
    size_t contentLength = size_t(std::strtoull(request.Header("content-length").c_str(), nullptr, 10));
    while (request.body.size() < contentLength)
    {
        ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        request.body.append(buffer, size_t(got));
    }
    {
        // The lock is released before the handler runs, so the handler may call GetRequests
        // itself.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Requests.push_back(request);
    }
    LoopbackResponse response = m_Handler ? m_Handler(request) : LoopbackResponse();
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const auto& header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    if (response.sendContentLength)
    {
        long long length = response.claimedContentLength >= 0 ? response.claimedContentLength : (long long)response.body.size();
        head += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    if (!SendAll(fd, head.data(), head.size()))
        return;
    if (request.method == "HEAD")
        return;
    // Ten bytes in pieces of 4 go out as 4, 4 and 2. An empty body gives a piece of 0, but then
    // the loop does not run.
    size_t piece = response.pieceSize > 0 ? response.pieceSize : response.body.size();
    for (size_t offset = 0; offset < response.body.size(); offset += piece)
    {
        size_t count = std::min(piece, response.body.size() - offset);
        if (!SendAll(fd, response.body.data() + offset, count))
            return;
        if (response.pieceDelayMilliseconds > 0 && offset + count < response.body.size())
        {
            // Waits on the wake pipe rather than sleeping, so Stop cuts the pause short.
            pollfd wake = {m_WakePipe[0], POLLIN, 0};
            if (::poll(&wake, 1, response.pieceDelayMilliseconds) > 0)
                return; // stopping
        }
    }
    // A client that stops reading an endless body but keeps its connection does not hold the server.
    if (response.moreBody)
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    while (response.moreBody)
    {
        pollfd wake = {m_WakePipe[0], POLLIN, 0};
        // With a delay of 0 this returns at once but still notices a stop between pieces.
        if (::poll(&wake, 1, response.pieceDelayMilliseconds) > 0)
            return; // stopping
        const std::string more = response.moreBody();
        if (more.empty() || !SendAll(fd, more.data(), more.size()))
            break;
    }
    ::shutdown(fd, SHUT_WR);
}
}
