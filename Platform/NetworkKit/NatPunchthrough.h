#pragma once

#include <cstdint>
#include "Platform/NetworkKit/BitStream.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// Message numbers of punch-through: the outcomes a peer reads (69, 71, 73, 74) and the
// facilitator's own request and route.
enum PunchthroughMessage : uint8_t
{
    kIDPunchthroughTargetNotConnected = 69,
    kIDPunchthroughTargetLost = 71,
    kIDPunchthroughFailed = 73,
    kIDPunchthroughSucceeded = 74,
    kIDPunchthroughRequest = 103,
    kIDPunchthroughRoute = 104,
};

// The peer's side of punch-through: asks the facilitator for a route to a peer known by its
// identity; the facilitator's route becomes message 74 from the other peer's address (byte 1 is
// 1 on the side that asked), after a datagram has gone to that address to open the way.
class NatPunchthroughClient
{
public:
    void Attach(Peer* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }

    bool OpenNat(uint64_t targetIdentity, const SystemAddress& facilitator);
    // Rewrites a route from the facilitator into 74; false leaves the packet alone. A route that
    // cannot be read becomes 73.
    bool TranslateMessage(Packet& packet);

private:
    Peer* m_Peer = nullptr;
};
} // namespace NetworkKit
