#include "Platform/NetworkKit/NetworkKitTestSupport.h"

#include <algorithm>
#include <enet/enet.h>

namespace NetworkKit
{
PeerPtr MakeTestPeer()
{
    PeerPtr peer(Peer::Create());
    peer->SetPasswordHashCost(PasswordHashCost::Minimum());
    return peer;
}

SystemAddress Loopback(uint16_t port)
{
    SystemAddress address;
    SystemAddress::FromDotted("127.0.0.1", port, address);
    return address;
}

bool Inbox::Has(uint8_t id) const
{
    return First(id) != nullptr;
}

int Inbox::Count(uint8_t id) const
{
    return int(std::count_if(packets.begin(), packets.end(), [id](const std::unique_ptr<Packet>& p) { return p->bytes[0] == id; }));
}

const Packet* Inbox::First(uint8_t id) const
{
    for (const auto& p : packets)
        if (p->bytes[0] == id)
            return p.get();
    return nullptr;
}

bool PumpUntil(std::vector<std::pair<Peer*, Inbox*> > peers, const std::function<bool()>& done, const std::vector<Pump>& extra)
{
    const uint64_t end = GetTimeMs() + 5000;
    while (GetTimeMs() < end)
    {
        for (auto& entry : peers)
            while (std::unique_ptr<Packet> packet = entry.first->Receive())
                entry.second->packets.push_back(std::move(packet));
        for (const Pump& pump : extra)
            pump();
        if (done())
            return true;
        SleepMs(1);
    }
    return false;
}

void PumpRounds(std::vector<std::pair<Peer*, Inbox*> > peers, int rounds, const std::vector<Pump>& extra)
{
    int done = 0;
    PumpUntil(std::move(peers), [&] { return ++done >= rounds; }, extra);
}

RawENetPeer::RawENetPeer(bool listening)
{
    enet_initialize();
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = 0;
    m_Host = enet_host_create(listening ? &address : nullptr, 1, 2, 0, 0);
}

RawENetPeer::~RawENetPeer()
{
    if (m_Host != nullptr)
        enet_host_destroy(m_Host);
}

uint16_t RawENetPeer::GetPort() const
{
    ENetAddress address = {};
    return m_Host != nullptr && enet_socket_get_address(m_Host->socket, &address) == 0 ? address.port : 0;
}

bool RawENetPeer::Connect(uint16_t port)
{
    ENetAddress address;
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    m_Peer = m_Host != nullptr ? enet_host_connect(m_Host, &address, 2, 0) : nullptr;
    return m_Peer != nullptr;
}

void RawENetPeer::Service()
{
    ENetEvent event;
    while (m_Host != nullptr && enet_host_service(m_Host, &event, 0) > 0)
    {
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            m_Peer = event.peer;
            m_Connected = true;
            break;
        case ENET_EVENT_TYPE_RECEIVE:
        {
            Received received;
            received.channel = event.channelID;
            received.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            m_Received.push_back(std::move(received));
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            m_Connected = false;
            m_Disconnected = true;
            break;
        default: break;
        }
    }
    if (m_Host != nullptr)
        enet_host_flush(m_Host);
}

bool RawENetPeer::Send(uint8_t channel, const std::vector<uint8_t>& bytes, bool reliable)
{
    if (m_Peer == nullptr)
        return false;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (enet_peer_send(m_Peer, channel, packet) != 0)
    {
        enet_packet_destroy(packet);
        return false;
    }
    enet_host_flush(m_Host);
    return true;
}
} // namespace NetworkKit
