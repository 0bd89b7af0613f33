#pragma once
// A bare transport host that speaks to the kit's peers by hand, for tests from inside a test
// program and from outside a player: a half-open attacker that never answers the kit's hello, a
// peer that runs the kit's handshake from its building blocks, or one that writes the transport's
// commands itself (fragments of a message that never comes whole).
#include <cstdint>
#include <enet/enet.h>
#include <unistd.h>
#include <vector>
#include "Platform/NetworkKit/TransportMemory.h"

namespace NetworkKit
{
class RawENetPeer
{
public:
    struct Received
    {
        uint8_t channel = 0;
        std::vector<uint8_t> bytes;
    };

    // Listening: bound to a free port for one connection; otherwise a client.
    explicit RawENetPeer(bool listening = false)
    {
        InitializeTransport();
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = 0;
        m_Host = enet_host_create(listening ? &address : nullptr, 1, 2, 0, 0);
    }
    ~RawENetPeer()
    {
        if (m_Host != nullptr)
            enet_host_destroy(m_Host);
    }
    RawENetPeer(const RawENetPeer&) = delete;
    RawENetPeer& operator=(const RawENetPeer&) = delete;

    uint16_t GetPort() const
    {
        ENetAddress address = {};
        return m_Host != nullptr && enet_socket_get_address(m_Host->socket, &address) == 0 ? address.port : 0;
    }
    bool Connect(uint16_t port, const char* host = "127.0.0.1")
    {
        ENetAddress address;
        enet_address_set_host_ip(&address, host);
        address.port = port;
        m_Peer = m_Host != nullptr ? enet_host_connect(m_Host, &address, 2, 0) : nullptr;
        return m_Peer != nullptr;
    }
    // Services the host once; keeps what arrived.
    void Service()
    {
        ENetEvent event;
        while (m_Host != nullptr && enet_host_service(m_Host, &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
            {
                m_Peer = event.peer;
                m_Connected = true;
            }
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                Received received;
                received.channel = event.channelID;
                received.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                m_Received.push_back(std::move(received));
                enet_packet_destroy(event.packet);
            }
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
            {
                m_Connected = false;
                m_Disconnected = true;
            }
        }
        if (m_Host != nullptr)
            enet_host_flush(m_Host);
    }
    bool Send(uint8_t channel, const std::vector<uint8_t>& bytes, bool reliable)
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
    // Sends the commands (each whole, as FragmentCommand writes them) in datagrams of at most
    // the transport's largest, under this connection's header; answers the datagrams sent.
    int SendCommands(const std::vector<std::vector<uint8_t> >& commands)
    {
        if (m_Peer == nullptr)
            return 0;
        // With the sending time, which a command that asks for an acknowledgement needs for the
        // transport to read on past it.
        const uint16_t header = uint16_t(m_Peer->outgoingPeerID | (uint16_t(m_Peer->outgoingSessionID) << ENET_PROTOCOL_HEADER_SESSION_SHIFT)
            | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
        const uint16_t sentTime = uint16_t(enet_time_get());
        std::vector<uint8_t> datagram;
        int sent = 0;
        const auto flush = [&] {
            if (datagram.size() <= sizeof(ENetProtocolHeader))
                return;
            ENetBuffer buffer;
            buffer.data = datagram.data();
            buffer.dataLength = datagram.size();
            sent += enet_socket_send(m_Host->socket, &m_Peer->address, &buffer, 1) > 0 ? 1 : 0;
            datagram.clear();
        };
        for (const std::vector<uint8_t>& command : commands)
        {
            if (datagram.size() + command.size() > ENET_PROTOCOL_MAXIMUM_MTU)
                flush();
            if (datagram.empty())
                for (uint16_t word : { header, sentTime })
                {
                    datagram.push_back(uint8_t(word >> 8));
                    datagram.push_back(uint8_t(word));
                }
            datagram.insert(datagram.end(), command.begin(), command.end());
        }
        flush();
        return sent;
    }
    // The same in runs of about 100 KB, with pump() between them, so that no run overflows the
    // receiver's socket.
    template <typename Pump>
    int SendCommandsPaced(const std::vector<std::vector<uint8_t> >& commands, Pump&& pump)
    {
        int sent = 0;
        std::vector<std::vector<uint8_t> > run;
        size_t bytes = 0;
        for (size_t i = 0; i < commands.size(); ++i)
        {
            run.push_back(commands[i]);
            bytes += commands[i].size();
            if (bytes >= (100u << 10) || i + 1 == commands.size())
            {
                sent += SendCommands(run);
                pump();
                run.clear();
                bytes = 0;
            }
        }
        return sent;
    }
    // Connects and, once the server's connect reply arrives, sends the commands after the
    // acknowledgement of that reply, in the datagram that carries it (the transport takes the
    // connection as made there and reads the rest as a connected peer's); pump() between the
    // services, for at most five seconds. Answers whether the reply came.
    template <typename Pump>
    bool ConnectWithCommandsAfterTheAcknowledgement(uint16_t port, std::vector<std::vector<uint8_t> > commands, Pump&& pump)
    {
        return AnswerTheConnectReply(port, std::move(commands), true, pump);
    }
    // Connects and answers the server's connect reply with a disconnect instead of its
    // acknowledgement: the server's transport drops the connection in its own handshake.
    template <typename Pump>
    bool ConnectAndDisconnectBeforeTheAcknowledgement(uint16_t port, Pump&& pump)
    {
        const std::vector<uint8_t> disconnect = { ENET_PROTOCOL_COMMAND_DISCONNECT, 0xFF, 0, 0, 0, 0, 0, 0 };
        const bool answered = AnswerTheConnectReply(port, { disconnect }, false, pump);
        m_Peer = nullptr;
        return answered;
    }
    bool IsConnected() const { return m_Connected; }
    bool WasDisconnected() const { return m_Disconnected; }
    std::vector<Received>& GetReceived() { return m_Received; }

private:
    static inline thread_local RawENetPeer* t_Appending = nullptr;

    template <typename Pump>
    bool AnswerTheConnectReply(uint16_t port, std::vector<std::vector<uint8_t> > commands, bool acknowledge, Pump&& pump)
    {
        if (!Connect(port))
            return false;
        m_AfterAcknowledgement = std::move(commands);
        m_Acknowledge = acknowledge;
        m_Host->intercept = &AppendToTheAcknowledgement;
        t_Appending = this;
        for (int i = 0; i < 2500 && !m_AfterAcknowledgement.empty(); ++i)
        {
            Service();
            pump();
            usleep(2000);
        }
        t_Appending = nullptr;
        m_Host->intercept = nullptr;
        return m_AfterAcknowledgement.empty();
    }

    static void Put16(std::vector<uint8_t>& out, uint16_t value)
    {
        out.push_back(uint8_t(value >> 8));
        out.push_back(uint8_t(value));
    }
    // Sees the server's datagrams before the transport reads them: the one with the connect reply
    // is answered at once with the acknowledgement and the commands, ahead of the transport's own
    // acknowledgement (which follows, and is taken as a repeat).
    static int ENET_CALLBACK AppendToTheAcknowledgement(ENetHost* host, ENetEvent*)
    {
        RawENetPeer* self = t_Appending;
        const uint8_t* data = host->receivedData;
        const size_t length = host->receivedDataLength;
        if (self == nullptr || self->m_Host != host || self->m_AfterAcknowledgement.empty() || length < 4)
            return 0;
        const uint16_t word = uint16_t((data[0] << 8) | data[1]);
        const size_t headerBytes = (word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
        if (headerBytes != 4 || length < headerBytes + sizeof(ENetProtocolVerifyConnect)
            || (data[headerBytes] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_VERIFY_CONNECT)
            return 0;
        const uint8_t* verify = data + headerBytes;
        const uint16_t sentTime = uint16_t((data[2] << 8) | data[3]);
        const uint16_t sequence = uint16_t((verify[2] << 8) | verify[3]);
        const uint16_t peerID = uint16_t((verify[4] << 8) | verify[5]);
        const uint8_t session = verify[7];
        std::vector<uint8_t> datagram;
        Put16(datagram, uint16_t(peerID | (uint16_t(session) << ENET_PROTOCOL_HEADER_SESSION_SHIFT) | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
        Put16(datagram, uint16_t(enet_time_get()));
        if (self->m_Acknowledge)
        {
            datagram.push_back(ENET_PROTOCOL_COMMAND_ACKNOWLEDGE);
            datagram.push_back(verify[1]);
            Put16(datagram, 0);
            Put16(datagram, sequence);
            Put16(datagram, sentTime);
        }
        for (const std::vector<uint8_t>& command : self->m_AfterAcknowledgement)
            if (datagram.size() + command.size() <= ENET_PROTOCOL_MAXIMUM_MTU)
                datagram.insert(datagram.end(), command.begin(), command.end());
        ENetBuffer buffer;
        buffer.data = datagram.data();
        buffer.dataLength = datagram.size();
        enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
        self->m_AfterAcknowledgement.clear();
        // Unacknowledged, the reply is not the transport's to read either.
        return self->m_Acknowledge ? 0 : 1;
    }

    ENetHost* m_Host = nullptr;
    std::vector<std::vector<uint8_t> > m_AfterAcknowledgement;
    bool m_Acknowledge = true;
    ENetPeer* m_Peer = nullptr;
    bool m_Connected = false;
    bool m_Disconnected = false;
    std::vector<Received> m_Received;
};

// One fragment of a reliable message (unreliable: of an unreliable one, sent after a reliable one
// the receiver never gets) as the transport writes it: its set's first sequence number, the count the set claims, this fragment's number, the whole
// message's claimed length, and dataBytes of the message from its start.
inline std::vector<uint8_t> FragmentCommand(uint8_t channel, uint16_t startSequence, uint32_t fragmentCount, uint32_t totalLength,
    uint32_t fragmentNumber = 0, uint16_t dataBytes = 1, bool unreliable = false)
{
    std::vector<uint8_t> out;
    const auto put16 = [&](uint16_t v) { out.push_back(uint8_t(v >> 8)); out.push_back(uint8_t(v)); };
    const auto put32 = [&](uint32_t v) { put16(uint16_t(v >> 16)); put16(uint16_t(v)); };
    out.push_back(uint8_t(unreliable ? int(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT)
                                     : int(ENET_PROTOCOL_COMMAND_SEND_FRAGMENT) | int(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE)));
    out.push_back(channel);
    // An unreliable fragment waits for the reliable message after the first: it never comes.
    put16(unreliable ? 1 : startSequence);
    put16(startSequence);
    put16(dataBytes);
    put32(fragmentCount);
    put32(fragmentNumber);
    put32(totalLength);
    put32(0);
    out.insert(out.end(), dataBytes, uint8_t(0x5A));
    return out;
}
} // namespace NetworkKit
