#include "Platform/NetworkKit/ConnectionTesterService.h"

#include "Platform/NetworkKit/NatTypeDetection.h"
#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
namespace
{
    uint64_t Key(const SystemAddress& address) { return (uint64_t(address.binaryAddress) << 16) | address.port; }
}

void ConnectionTesterService::OnMessage(const Packet& packet)
{
    const uint8_t number = packet.data()[0];
    if (number == kIDNatTypeDetectionRequest)
    {
        BitStream answer;
        answer.WriteUInt8(kIDNatTypeDetected);
        answer.WriteUInt8(m_NatType);
        GetPeer().Send(answer, kHighPriority, kReliableOrdered, 0, packet.systemAddress, false);
    }
    else if (number == kIDPublicAddressTest)
    {
        BitStream in(packet.data(), packet.length());
        in.IgnoreBits(8);
        int32_t port = 0;
        if (!in.ReadInt32(port) || port <= 0 || port > 65535)
            return;
        SystemAddress game = packet.systemAddress;
        game.port = uint16_t(port);
        m_Trials[Key(game)] = packet.systemAddress;
        GetPeer().Connect(game.ToString(false).c_str(), game.port, "", 0, 4, 250);
    }
    else if (number == kIDConnectionAttemptFailed || number == kIDConnectionRequestAccepted)
    {
        const auto trial = m_Trials.find(Key(packet.systemAddress));
        if (trial == m_Trials.end())
            return;
        if (number == kIDConnectionAttemptFailed)
        {
            BitStream blocked;
            blocked.WriteUInt8(kIDPublicPortBlocked);
            GetPeer().Send(blocked, kHighPriority, kReliable, 0, trial->second, false);
        }
        else
            GetPeer().CloseConnection(packet.systemAddress, true);
        m_Trials.erase(trial);
    }
}
} // namespace NetworkKit
