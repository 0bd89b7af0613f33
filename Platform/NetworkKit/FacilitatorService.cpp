#include "Platform/NetworkKit/FacilitatorService.h"

#include "Platform/NetworkKit/NatPunchthrough.h"
#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
void FacilitatorService::OnMessage(const Packet& packet)
{
    if (packet.data()[0] != kIDPunchthroughRequest)
        return;
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    uint64_t target = 0;
    if (!in.ReadUInt64(target))
        return;
    const SystemAddress found = GetPeer().FindConnectionByIdentity(target);
    if (!found.IsAssigned())
    {
        BitStream missing;
        missing.WriteUInt8(kIDPunchthroughTargetNotConnected);
        missing.WriteUInt64(target);
        GetPeer().Send(missing, kHighPriority, kReliableOrdered, 0, packet.systemAddress, false);
        return;
    }
    const auto route = [this](const SystemAddress& to, const SystemAddress& other, uint64_t identity, bool initiator) {
        BitStream message;
        message.WriteUInt8(kIDPunchthroughRoute);
        message.WriteAddress(other);
        message.WriteUInt64(identity);
        message.WriteBit(initiator);
        GetPeer().Send(message, kHighPriority, kReliableOrdered, 0, to, false);
    };
    route(found, packet.systemAddress, packet.identity, false);
    route(packet.systemAddress, found, target, true);
}
} // namespace NetworkKit
