#pragma once

#include <cstdint>
#include <map>
#include <string>
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/LoopbackService.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// A relay on 127.0.0.1 for tests and the end-to-end run: servers ask it for a relay port (136);
// clients name the server they want (132); after that a client's messages reach its server
// inside 135 with the client's address, and a server's messages for a client (134 with the
// client's address) reach that client; the password a client gives for its server goes on to
// that server, which checks it. Its link is always secured; an incoming password is optional.
// Pumped by its owner; no thread.
class ProxyService : public LoopbackService
{
public:
    // Secured, with the password given.
    uint16_t Start(const std::string& password) { return LoopbackService::Start(32, password, true); }
    size_t GetServerCount() const { return m_Servers.size(); }
    size_t GetClientCount() const { return m_Clients.size(); }

private:
    void OnMessage(const Packet& packet) override;
    void OnServerInit(const Packet& packet);
    void OnClientInit(const Packet& packet);
    void OnFromClient(const Packet& packet);
    void OnFromServer(const Packet& packet);
    void Forget(const SystemAddress& address);

    uint16_t m_NextRelayPort = 30000;
    // Registered servers by address, with their relay port; clients by address, with their server.
    std::map<uint64_t, uint16_t> m_Servers;
    std::map<uint64_t, SystemAddress> m_Clients;
};
} // namespace NetworkKit
