#include "Platform/NetworkKit/FacilitatorService.h"

#include "Platform/NetworkKit/NatPunchthrough.h"
#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
FacilitatorService::FacilitatorService() : m_Peer(Peer::Create())
{
}

FacilitatorService::~FacilitatorService()
{
    if (m_Peer != nullptr && m_Peer->IsActive())
        m_Peer->Shutdown(100);
    Peer::Destroy(m_Peer);
}

uint16_t FacilitatorService::Start(int maximumConnections)
{
    if (m_Peer == nullptr || !m_Peer->Startup(maximumConnections, 1, 0))
        return 0;
    m_Peer->SetMaximumIncomingConnections(maximumConnections);
    m_Port = m_Peer->GetBoundPort();
    return m_Port;
}

void FacilitatorService::Update()
{
    if (m_Peer == nullptr || !m_Peer->IsActive())
        return;
    while (std::unique_ptr<Packet> packet = m_Peer->Receive())
        if (packet->length() > 0 && packet->data()[0] == kIDPunchthroughRequest)
            OnRequest(*packet);
    m_Peer->Flush();
}

void FacilitatorService::OnRequest(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    uint64_t target = 0;
    if (!in.ReadUInt64(target))
        return;
    const SystemAddress found = m_Peer->FindConnectionByIdentity(target);
    if (!found.IsAssigned())
    {
        BitStream missing;
        missing.WriteUInt8(kIDPunchthroughTargetNotConnected);
        missing.WriteUInt64(target);
        m_Peer->Send(missing, kHighPriority, kReliableOrdered, 0, packet.systemAddress, false);
        return;
    }
    const auto route = [this](const SystemAddress& to, const SystemAddress& other, uint64_t identity, bool initiator) {
        BitStream message;
        message.WriteUInt8(kIDPunchthroughRoute);
        message.WriteAddress(other);
        message.WriteUInt64(identity);
        message.WriteBit(initiator);
        m_Peer->Send(message, kHighPriority, kReliableOrdered, 0, to, false);
    };
    route(found, packet.systemAddress, packet.identity, false);
    route(packet.systemAddress, found, target, true);
}
} // namespace NetworkKit
