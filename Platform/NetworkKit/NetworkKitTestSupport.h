#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "Platform/NetworkKit/Peer.h"

struct _ENetHost;
struct _ENetPeer;

namespace NetworkKit
{
struct PeerDeleter
{
    void operator()(Peer* peer) const { Peer::Destroy(peer); }
};
typedef std::unique_ptr<Peer, PeerDeleter> PeerPtr;

// A peer with the password hash at its least cost: tests derive many keys.
PeerPtr MakeTestPeer();
SystemAddress Loopback(uint16_t port);

// What a peer received, kept for the test to look through.
struct Inbox
{
    std::vector<std::unique_ptr<Packet> > packets;
    bool Has(uint8_t id) const;
    int Count(uint8_t id) const;
    const Packet* First(uint8_t id) const;
};

// Anything a test pumps besides peers: a service, a bare ENet host.
typedef std::function<void()> Pump;

// Pumps the peers (and the extra pumps) until the condition holds, for at most five seconds.
bool PumpUntil(std::vector<std::pair<Peer*, Inbox*> > peers, const std::function<bool()>& done,
    const std::vector<Pump>& extra = std::vector<Pump>());

// Pumps a fixed number of rounds: for what may still be on its way.
void PumpRounds(std::vector<std::pair<Peer*, Inbox*> > peers, int rounds, const std::vector<Pump>& extra = std::vector<Pump>());

// A bare ENet host that speaks to the kit's peers by hand: a half-open attacker that never
// answers, or a peer that runs the kit's handshake from its building blocks.
class RawENetPeer
{
public:
    struct Received
    {
        uint8_t channel = 0;
        std::vector<uint8_t> bytes;
    };

    // Listening: bound to a free port for one connection; otherwise a client.
    explicit RawENetPeer(bool listening = false);
    ~RawENetPeer();
    RawENetPeer(const RawENetPeer&) = delete;
    RawENetPeer& operator=(const RawENetPeer&) = delete;

    uint16_t GetPort() const;
    bool Connect(uint16_t port);
    // Services the host once; keeps what arrived.
    void Service();
    bool Send(uint8_t channel, const std::vector<uint8_t>& bytes, bool reliable);
    bool IsConnected() const { return m_Connected; }
    bool WasDisconnected() const { return m_Disconnected; }
    std::vector<Received>& GetReceived() { return m_Received; }

private:
    _ENetHost* m_Host = nullptr;
    _ENetPeer* m_Peer = nullptr;
    bool m_Connected = false;
    bool m_Disconnected = false;
    std::vector<Received> m_Received;
};
} // namespace NetworkKit
