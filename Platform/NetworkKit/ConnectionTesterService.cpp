#include "Platform/NetworkKit/ConnectionTesterService.h"

#include <cstring>
#include <enet/enet.h>
#include <sodium.h>
#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
namespace
{
    const uint64_t kProbeIntervalMs = 250;

    uint64_t Key(const SystemAddress& address) { return (uint64_t(address.binaryAddress) << 16) | address.port; }

    // A non-blocking datagram socket bound to the address (any when empty) and a free port.
    int OpenProbeSocket(const std::string& host, uint16_t& port)
    {
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = 0;
        if (!host.empty() && enet_address_set_host_ip(&address, host.c_str()) != 0)
            return -1;
        const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        if (socket == ENET_SOCKET_NULL)
            return -1;
        if (enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1) != 0 || enet_socket_bind(socket, &address) != 0
            || enet_socket_get_address(socket, &address) != 0)
        {
            enet_socket_destroy(socket);
            return -1;
        }
        port = address.port;
        return int(socket);
    }

    void SendProbe(int socket, const SystemAddress& to, NatProbe kind, const uint8_t token[8])
    {
        if (socket < 0)
            return;
        uint8_t datagram[4 + kNatProbePayloadBytes];
        for (int i = 0; i < 4; ++i)
            datagram[i] = uint8_t(kNatProbeTag >> (24 - 8 * i));
        datagram[4] = kind;
        memcpy(datagram + 5, token, 8);
        ENetAddress address;
        address.host = to.binaryAddress;
        address.port = to.port;
        ENetBuffer buffer;
        buffer.data = datagram;
        buffer.dataLength = sizeof(datagram);
        enet_socket_send(ENetSocket(socket), &address, &buffer, 1);
    }
}

ConnectionTesterService::ConnectionTesterService()
{
}

ConnectionTesterService::~ConnectionTesterService()
{
    Stop();
    for (int socket : { m_OtherPortSocket, m_OtherAddressSocket })
        if (socket >= 0)
            enet_socket_destroy(ENetSocket(socket));
}

uint16_t ConnectionTesterService::Start()
{
    const uint16_t port = LoopbackService::Start();
    if (port == 0)
        return 0;
    if (m_OtherPortSocket < 0)
        m_OtherPortSocket = OpenProbeSocket("", m_OtherPort);
    uint16_t unused = 0;
    // Without a second address the probe from it is left out: full cones then read as
    // address-restricted.
    if (m_OtherAddressSocket < 0)
        m_OtherAddressSocket = OpenProbeSocket(m_AlternateAddress, unused);
    return port;
}

uint64_t ConnectionTesterService::Now() const
{
    return m_Clock != nullptr ? m_Clock() : GetTimeMs();
}

void ConnectionTesterService::Answer(const SystemAddress& to, NatType type)
{
    BitStream answer;
    answer.WriteUInt8(kIDNatTypeDetected);
    answer.WriteUInt8(type);
    GetPeer().Send(answer, kHighPriority, kReliableOrdered, 0, to, false);
}

void ConnectionTesterService::SendProbes(NatTrial& trial)
{
    SendProbe(m_OtherAddressSocket, trial.mapped, kProbeFromOtherAddress, trial.token);
    SendProbe(m_OtherPortSocket, trial.mapped, kProbeFromOtherPort, trial.token);
    trial.nextProbeMs = Now() + kProbeIntervalMs;
}

void ConnectionTesterService::OnNatRequest(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    SystemAddress local;
    if (!in.ReadAddress(local))
        return;
    if (local == packet.systemAddress)
    {
        Answer(packet.systemAddress, kNatNone);
        return;
    }
    NatTrial& trial = m_NatTrials[Key(packet.systemAddress)];
    trial = NatTrial();
    trial.mapped = packet.systemAddress;
    randombytes_buf(trial.token, sizeof(trial.token));
    trial.deadlineMs = Now() + m_SettleMs;
    SendProbes(trial);
    if (m_OtherPortSocket >= 0)
    {
        BitStream request;
        request.WriteUInt8(kIDNatProbeRequest);
        request.WriteUInt16(m_OtherPort);
        request.WriteBytes(trial.token, sizeof(trial.token));
        GetPeer().Send(request, kHighPriority, kReliableOrdered, 0, packet.systemAddress, false);
    }
}

void ConnectionTesterService::OnProbeSeen(const Packet& packet)
{
    const auto found = m_NatTrials.find(Key(packet.systemAddress));
    if (found == m_NatTrials.end() || packet.length() != 1 + kNatProbePayloadBytes || memcmp(packet.data() + 2, found->second.token, 8) != 0)
        return;
    if (packet.data()[1] == kProbeFromOtherAddress)
        found->second.seen.otherAddressSeen = true;
    else if (packet.data()[1] == kProbeFromOtherPort)
        found->second.seen.otherPortSeen = true;
}

void ConnectionTesterService::OnUpdate()
{
    uint8_t datagram[64];
    while (m_OtherPortSocket >= 0)
    {
        ENetAddress from;
        ENetBuffer buffer;
        buffer.data = datagram;
        buffer.dataLength = sizeof(datagram);
        const int got = enet_socket_receive(ENetSocket(m_OtherPortSocket), &from, &buffer, 1);
        if (got <= 0)
            break;
        const uint32_t tag = (uint32_t(datagram[0]) << 24) | (uint32_t(datagram[1]) << 16) | (uint32_t(datagram[2]) << 8) | datagram[3];
        if (size_t(got) != 4 + kNatProbePayloadBytes || tag != kNatProbeTag || datagram[4] != kProbeToOtherPort)
            continue;
        SystemAddress source;
        source.binaryAddress = from.host;
        source.port = from.port;
        for (auto& entry : m_NatTrials)
            if (memcmp(entry.second.token, datagram + 5, 8) == 0)
            {
                entry.second.seen.otherPortMapped = true;
                entry.second.seen.mappingChanged = source != entry.second.mapped;
            }
    }
    // A trial is decided once the probes that can settle it are in, or at its deadline.
    const uint64_t now = Now();
    for (auto entry = m_NatTrials.begin(); entry != m_NatTrials.end();)
    {
        NatTrial& trial = entry->second;
        const NatProbeObservations& seen = trial.seen;
        const bool decided = seen.otherPortMapped && (seen.mappingChanged || seen.otherAddressSeen || (m_OtherAddressSocket < 0 && seen.otherPortSeen));
        if (decided || now >= trial.deadlineMs)
        {
            Answer(trial.mapped, ClassifyNat(seen));
            entry = m_NatTrials.erase(entry);
            continue;
        }
        if (now >= trial.nextProbeMs)
            SendProbes(trial);
        ++entry;
    }
}

void ConnectionTesterService::OnMessage(const Packet& packet)
{
    const uint8_t number = packet.data()[0];
    if (number == kIDNatTypeDetectionRequest)
        OnNatRequest(packet);
    else if (number == kIDNatProbeSeen)
        OnProbeSeen(packet);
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
    // The outcomes of the service's own attempts and the ends of connections count only as the
    // kit raises them: a peer's message of the same number is no outcome.
    else if (!packet.raisedByKit)
        return;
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
    else if (number == kIDDisconnectionNotification || number == kIDConnectionLost)
        m_NatTrials.erase(Key(packet.systemAddress));
}
} // namespace NetworkKit
