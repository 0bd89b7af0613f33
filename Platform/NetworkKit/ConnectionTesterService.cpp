#include "Platform/NetworkKit/ConnectionTesterService.h"

#include "Platform/NetworkKit/NatTypeDetection.h"
#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
namespace
{
    uint64_t Key(const SystemAddress& address) { return (uint64_t(address.binaryAddress) << 16) | address.port; }
}

ConnectionTesterService::ConnectionTesterService() : m_Peer(Peer::Create())
{
}

ConnectionTesterService::~ConnectionTesterService()
{
    if (m_Peer != nullptr && m_Peer->IsActive())
        m_Peer->Shutdown(100);
    Peer::Destroy(m_Peer);
}

uint16_t ConnectionTesterService::Start(int maximumConnections)
{
    if (m_Peer == nullptr || !m_Peer->Startup(maximumConnections, 1, 0))
        return 0;
    m_Peer->SetMaximumIncomingConnections(maximumConnections);
    m_Port = m_Peer->GetBoundPort();
    return m_Port;
}

void ConnectionTesterService::Update()
{
    if (m_Peer == nullptr || !m_Peer->IsActive())
        return;
    while (std::unique_ptr<Packet> packet = m_Peer->Receive())
    {
        if (packet->length() == 0)
            continue;
        const uint8_t number = packet->data()[0];
        if (number == kIDNatTypeDetectionRequest)
        {
            BitStream answer;
            answer.WriteUInt8(kIDNatTypeDetected);
            answer.WriteUInt8(m_NatType);
            m_Peer->Send(answer, kHighPriority, kReliableOrdered, 0, packet->systemAddress, false);
        }
        else if (number == kIDPublicAddressTest)
        {
            BitStream in(packet->data(), packet->length());
            in.IgnoreBits(8);
            int32_t port = 0;
            if (!in.ReadInt32(port) || port <= 0 || port > 65535)
                continue;
            SystemAddress game = packet->systemAddress;
            game.port = uint16_t(port);
            m_Trials[Key(game)] = packet->systemAddress;
            m_Peer->Connect(game.ToString(false).c_str(), game.port, "", 0, 4, 250);
        }
        else if (number == kIDConnectionAttemptFailed || number == kIDConnectionRequestAccepted)
        {
            const auto trial = m_Trials.find(Key(packet->systemAddress));
            if (trial == m_Trials.end())
                continue;
            if (number == kIDConnectionAttemptFailed)
            {
                BitStream blocked;
                blocked.WriteUInt8(kIDPublicPortBlocked);
                m_Peer->Send(blocked, kHighPriority, kReliable, 0, trial->second, false);
            }
            else
                m_Peer->CloseConnection(packet->systemAddress, true);
            m_Trials.erase(trial);
        }
    }
    m_Peer->Flush();
}
} // namespace NetworkKit
