#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/RawTransportPeerTestSupport.h"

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

// Pumps the peers (and the extra pumps) until the condition holds, for at most five seconds
// (times the build's time scale).
bool PumpUntil(std::vector<std::pair<Peer*, Inbox*> > peers, const std::function<bool()>& done,
    const std::vector<Pump>& extra = std::vector<Pump>());

// Pumps a fixed number of rounds: for what may still be on its way.
void PumpRounds(std::vector<std::pair<Peer*, Inbox*> > peers, int rounds, const std::vector<Pump>& extra = std::vector<Pump>());
} // namespace NetworkKit
