// max_len: 4096
// A server's answer to a download: the status line, the header lines (sizes, encodings,
// repeated or malformed lines) and the body, read by the HTTP transfer and the download that
// scripts see (status check, response headers, expected and received sizes, a web bundle in the
// body). The input is sent as it is by a server on the loopback interface, which then closes.
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "fuzz/FuzzSupport.h"
#include "Runtime/iPhone/iPhoneWWW.h"
#include "Runtime/Misc/WWW.h"

namespace
{
class RawServer
{
public:
    bool Start()
    {
        m_Listen = socket(AF_INET, SOCK_STREAM, 0);
        if (m_Listen < 0)
            return false;
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_Listen, 8) != 0
            || getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        m_Port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
        return true;
    }
    int GetPort() const { return m_Port; }
    void SetResponse(std::string response)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Response = std::move(response);
    }

private:
    void Serve()
    {
        for (;;)
        {
            int connection = accept(m_Listen, nullptr, nullptr);
            if (connection < 0)
                continue;
            // The request ends with an empty line; its content does not matter.
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos)
            {
                ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
            }
            std::string response;
            {
                std::lock_guard<std::mutex> guard(m_Lock);
                response = m_Response;
            }
            size_t sent = 0;
            while (sent < response.size())
            {
                ssize_t n = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            shutdown(connection, SHUT_RDWR);
            close(connection);
        }
    }

    int m_Listen = -1;
    int m_Port = 0;
    std::mutex m_Lock;
    std::string m_Response;
};

RawServer s_Server;

// Redirects would send the transfer off this machine: the header name is spoiled.
void KeepRedirectsLocal(std::string& response)
{
    const size_t end = response.find("\r\n\r\n");
    const size_t limit = end == std::string::npos ? response.size() : end;
    for (size_t at = 0; at + 8 <= limit; ++at)
    {
        static const char kName[] = "location";
        size_t i = 0;
        while (i < 8 && std::tolower(static_cast<unsigned char>(response[at + i])) == kName[i])
            ++i;
        if (i == 8)
            response[at + 7] = 'X';
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InstallIPhoneWWW();
    if (!s_Server.Start())
    {
        fprintf(stderr, "HTTPResponseFuzzer: no loopback server\n");
        exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string response(reinterpret_cast<const char*>(data), size);
    KeepRedirectsLocal(response);
    s_Server.SetResponse(response);
    const std::string url = "http://127.0.0.1:" + std::to_string(s_Server.GetPort()) + "/fuzz.kesto3d";
    WWW* download = CreateWWW(url.c_str(), nullptr, 0, "", false, 0, 0);
    if (download == nullptr)
        return 0;
    static_cast<iPhoneWWW*>(download)->WaitForTransfer();
    download->WaitForWebStream();
    WWWHeaders headers;
    const EngineString text = download->GetResponseHeaders();
    ParseWWWHeaderText(text.c_str(), headers);
    download->GetError();
    download->GetProgress();
    download->GetETA();
    if (download->IsDone() && download->GetError() == nullptr)
    {
        const uint8_t* bytes = download->GetData();
        size_t total = 0;
        for (size_t i = 0; bytes != nullptr && i < download->GetSize(); ++i)
            total += bytes[i];
        (void)total;
    }
    download->Release();
    return 0;
}
