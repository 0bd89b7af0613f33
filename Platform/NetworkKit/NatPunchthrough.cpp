#include "Platform/NetworkKit/NatPunchthrough.h"

#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
bool NatPunchthroughClient::OpenNat(uint64_t targetIdentity, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteUInt8(kIDPunchthroughRequest);
    request.WriteUInt64(targetIdentity);
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, facilitator, false);
}

bool NatPunchthroughClient::TranslateMessage(Packet& packet)
{
    if (m_Peer == nullptr || packet.length() == 0 || packet.data()[0] != kIDPunchthroughRoute)
        return false;
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    SystemAddress other;
    uint64_t identity = 0;
    bool initiator = false;
    if (!in.ReadAddress(other) || !in.ReadUInt64(identity) || !in.ReadBit(initiator) || !other.IsAssigned())
    {
        packet.bytes = { kIDPunchthroughFailed, 0 };
        return true;
    }
    m_Peer->Ping(other.ToString(false).c_str(), other.port);
    packet.systemAddress = other;
    packet.identity = identity;
    packet.bytes = { kIDPunchthroughSucceeded, uint8_t(initiator ? 1 : 0) };
    return true;
}
} // namespace NetworkKit
