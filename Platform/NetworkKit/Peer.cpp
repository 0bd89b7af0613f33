#include "Platform/NetworkKit/Peer.h"

#include "Platform/NetworkKit/Handshake.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <enet/enet.h>
#include <netdb.h>
#include <sodium.h>
#include <sys/socket.h>
#include <thread>

namespace NetworkKit
{
namespace
{
    const uint8_t kControlChannel = 1;
    const uint8_t kDataChannel = 0;
    const size_t kNonceBytes = kHandshakeProofBytes;
    const size_t kKeyBytes = 32;
    const char kPingTag[4] = { 'K', 'P', 'N', 'G' };
    const char kPongTag[4] = { 'K', 'P', 'O', 'N' };
    const uint32_t kDisconnectNotice = kIDDisconnectionNotification;

    thread_local Peer* t_ServicingPeer = nullptr;

    bool InitializeLibraries()
    {
        static const bool ok = enet_initialize() == 0 && sodium_init() >= 0;
        return ok;
    }

    SystemAddress FromENet(const ENetAddress& address)
    {
        SystemAddress result;
        result.binaryAddress = address.host;
        result.port = address.port;
        return result;
    }

    ENetAddress ToENet(const SystemAddress& address)
    {
        ENetAddress result;
        result.host = address.binaryAddress;
        result.port = address.port;
        return result;
    }

    // The key a password stands for; the empty password has one too.
    void DeriveKey(const char* password, size_t length, uint8_t key[kKeyBytes])
    {
        static const uint8_t kContext[] = "kesto network password key";
        crypto_generichash(key, kKeyBytes, reinterpret_cast<const uint8_t*>(password), length, kContext, sizeof(kContext) - 1);
    }

    // The keyed hash of the nonce; on a secured connection it covers the client's public key too,
    // so the answer cannot be replayed with another key.
    void Answer(const uint8_t nonce[kNonceBytes], const uint8_t* clientPublicKey, const uint8_t key[kKeyBytes],
        uint8_t answer[crypto_generichash_BYTES])
    {
        crypto_generichash_state state;
        crypto_generichash_init(&state, key, kKeyBytes, crypto_generichash_BYTES);
        crypto_generichash_update(&state, nonce, kNonceBytes);
        if (clientPublicKey != nullptr)
            crypto_generichash_update(&state, clientPublicKey, kHandshakeKeyBytes);
        crypto_generichash_final(&state, answer, crypto_generichash_BYTES);
        sodium_memzero(&state, sizeof(state));
    }

    int ENetFlags(PacketReliability reliability)
    {
        switch (reliability)
        {
        case kReliable:
        case kReliableOrdered: return ENET_PACKET_FLAG_RELIABLE;
        case kUnreliableSequenced: return 0;
        default: return ENET_PACKET_FLAG_UNSEQUENCED;
        }
    }

    int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*)
    {
        Peer* peer = t_ServicingPeer;
        if (peer == nullptr)
            return 0;
        const SystemAddress from = FromENet(host->receivedAddress);
        peer->ObserveWire(host->receivedData, host->receivedDataLength);
        return peer->InterceptDatagram(host->receivedData, host->receivedDataLength, from) ? 1 : 0;
    }
}

struct Peer::Connection
{
    enum State { kAwaitingHello, kAwaitingAuth, kAwaitingAccept, kConnected, kRefused };
    ENetPeer* peer = nullptr;
    SystemAddress address;
    uint64_t identity = 0;
    bool incoming = false;
    State state = kAwaitingHello;
    uint8_t nonce[kNonceBytes] = {};
    uint8_t key[kKeyBytes] = {};
    int64_t timeOffset = 0; // local time minus the remote peer's
    SystemAddress seenAs;   // our address as the remote peer sees it
    SecureChannel channel;
    bool presetKey = false; // the client named the server key it expects
    uint8_t expectedKey[kHandshakeKeyBytes] = {};

    ~Connection() { sodium_memzero(key, sizeof(key)); }
};

uint64_t GetTimeMs()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0));
}

bool ResolveHost(const char* host, uint16_t port, SystemAddress& out)
{
    if (host == nullptr || host[0] == '\0')
        return false;
    if (SystemAddress::FromDotted(host, port, out))
        return true;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    out.binaryAddress = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    out.port = port;
    freeaddrinfo(found);
    return true;
}

Peer* Peer::Create()
{
    return InitializeLibraries() ? new Peer() : nullptr;
}

void Peer::Destroy(Peer* peer)
{
    delete peer;
}

Peer::Peer()
{
    randombytes_buf(&m_Identity, sizeof(m_Identity));
}

Peer::~Peer()
{
    Shutdown(0);
}

bool Peer::Startup(int maximumConnections, int, uint16_t localPort)
{
    if (m_Host != nullptr)
        return true;
    if (maximumConnections <= 0)
        return false;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = localPort;
    m_Host = enet_host_create(&address, size_t(maximumConnections), 2, 0, 0);
    if (m_Host == nullptr)
        return false;
    m_Host->intercept = &Intercept;
    sockaddr_in bound = {};
    socklen_t size = sizeof(bound);
    m_BoundPort = getsockname(m_Host->socket, reinterpret_cast<sockaddr*>(&bound), &size) == 0 ? ntohs(bound.sin_port) : localPort;
    m_MaximumPeers = maximumConnections;
    return true;
}

void Peer::Shutdown(int blockMs)
{
    if (m_Host == nullptr)
        return;
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        ENetPeer& peer = m_Host->peers[i];
        if (peer.state != ENET_PEER_STATE_DISCONNECTED)
            enet_peer_disconnect(&peer, kDisconnectNotice);
    }
    enet_host_flush(m_Host);
    const uint64_t end = GetTimeMs() + uint64_t(blockMs > 0 ? blockMs : 0);
    ENetEvent event;
    while (GetConnectionCount() > 0 && GetTimeMs() < end)
    {
        t_ServicingPeer = this;
        const int got = enet_host_service(m_Host, &event, 5);
        t_ServicingPeer = nullptr;
        if (got < 0)
            break;
        if (got > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
        if (got > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT)
        {
            delete static_cast<Connection*>(event.peer->data);
            event.peer->data = nullptr;
        }
    }
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        delete static_cast<Connection*>(m_Host->peers[i].data);
        m_Host->peers[i].data = nullptr;
    }
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    m_BoundPort = 0;
    m_MaximumPeers = 0;
    m_Received.clear();
}

int Peer::GetConnectionCount() const
{
    if (m_Host == nullptr)
        return 0;
    int count = 0;
    for (size_t i = 0; i < m_Host->peerCount; ++i)
        if (const Connection* c = static_cast<const Connection*>(m_Host->peers[i].data))
            count += c->state == Connection::kConnected ? 1 : 0;
    return count;
}

int Peer::IncomingCount() const
{
    int count = 0;
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
        if (const Connection* c = static_cast<const Connection*>(m_Host->peers[i].data))
            count += c->incoming && (c->state == Connection::kConnected || c->state == Connection::kAwaitingAuth) ? 1 : 0;
    return count;
}

void Peer::SetIncomingPassword(const char* bytes, int length)
{
    m_IncomingPassword.assign(bytes != nullptr && length > 0 ? bytes : "", bytes != nullptr && length > 0 ? size_t(length) : 0);
}

Peer::Connection* Peer::Find(const SystemAddress& address) const
{
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
        if (Connection* c = static_cast<Connection*>(m_Host->peers[i].data))
            if (c->address == address)
                return c;
    return nullptr;
}

bool Peer::InitializeSecurity()
{
    return m_KeyPair.Generate();
}

bool Peer::GetPublicKey(uint8_t out[kHandshakeKeyBytes]) const
{
    if (!m_KeyPair.valid)
        return false;
    memcpy(out, m_KeyPair.publicKey, kHandshakeKeyBytes);
    return true;
}

bool Peer::Connect(const char* host, uint16_t port, const char* password, int passwordLength, int attempts, int intervalMs,
    const uint8_t* serverPublicKey)
{
    SystemAddress target;
    if (m_Host == nullptr || !ResolveHost(host, port, target))
        return false;
    if (Connection* existing = Find(target))
    {
        if (existing->state == Connection::kConnected)
            PushID(target, existing->identity, kIDAlreadyConnected);
        return existing->state == Connection::kConnected;
    }
    ENetAddress address = ToENet(target);
    ENetPeer* peer = enet_host_connect(m_Host, &address, 2, 0);
    if (peer == nullptr)
        return false;
    Connection* connection = new Connection();
    connection->peer = peer;
    connection->address = target;
    DeriveKey(password != nullptr ? password : "", password != nullptr && passwordLength > 0 ? size_t(passwordLength) : 0, connection->key);
    if (serverPublicKey != nullptr)
    {
        connection->presetKey = true;
        memcpy(connection->expectedKey, serverPublicKey, kHandshakeKeyBytes);
    }
    peer->data = connection;
    const uint32_t total = uint32_t((attempts > 0 ? attempts : 1) * (intervalMs > 0 ? intervalMs : 1));
    enet_peer_timeout(peer, 0, total, total);
    enet_host_flush(m_Host);
    return true;
}

void Peer::CloseConnection(const SystemAddress& address, bool notify)
{
    Connection* connection = Find(address);
    if (connection == nullptr)
        return;
    ENetPeer* peer = connection->peer;
    if (notify)
    {
        enet_peer_disconnect(peer, kDisconnectNotice);
        enet_host_flush(m_Host);
        return;
    }
    delete connection;
    peer->data = nullptr;
    enet_peer_reset(peer);
}

SystemAddress Peer::FindConnectionByIdentity(uint64_t identity) const
{
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
        if (const Connection* c = static_cast<const Connection*>(m_Host->peers[i].data))
            if (c->identity == identity && c->state == Connection::kConnected)
                return c->address;
    return SystemAddress();
}

bool Peer::IsConnected(const SystemAddress& address) const
{
    const Connection* connection = Find(address);
    return connection != nullptr && connection->state == Connection::kConnected;
}

bool Peer::Send(const BitStream& stream, PacketPriority, PacketReliability reliability, int, const SystemAddress& address, bool broadcast)
{
    if (m_Host == nullptr || stream.GetNumberOfBytesUsed() == 0)
        return false;
    bool sent = false;
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        Connection* c = static_cast<Connection*>(m_Host->peers[i].data);
        if (c == nullptr || c->state != Connection::kConnected)
            continue;
        if (broadcast ? c->address == address : c->address != address)
            continue;
        sent = SendSealed(*c, kDataChannel, stream.GetData(), stream.GetNumberOfBytesUsed(), ENetFlags(reliability)) || sent;
    }
    return sent;
}

bool Peer::SendSealed(Connection& connection, uint8_t channel, const uint8_t* data, size_t length, int flags)
{
    std::vector<uint8_t> sealed;
    if (connection.channel.IsActive())
    {
        connection.channel.Seal(data, length, sealed);
        data = sealed.data();
        length = sealed.size();
    }
    ENetPacket* packet = enet_packet_create(data, length, flags);
    if (packet == nullptr)
        return false;
    if (enet_peer_send(connection.peer, channel, packet) == 0)
        return true;
    enet_packet_destroy(packet);
    return false;
}

void Peer::Flush()
{
    if (m_Host != nullptr)
        enet_host_flush(m_Host);
}

void Peer::SendControl(Connection& connection, const HandshakeMessage& message)
{
    BitStream stream;
    message.Write(stream);
    SendSealed(connection, kControlChannel, stream.GetData(), stream.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
}

std::unique_ptr<Packet> Peer::Receive()
{
    Service();
    if (m_Received.empty())
        return nullptr;
    std::unique_ptr<Packet> packet = std::move(m_Received.front());
    m_Received.pop_front();
    return packet;
}

void Peer::Service()
{
    if (m_Host == nullptr)
        return;
    ENetEvent event;
    t_ServicingPeer = this;
    while (m_Host != nullptr && enet_host_service(m_Host, &event, 0) > 0)
    {
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnReceive(event.peer, event.channelID, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer, event.data); break;
        default: break;
        }
    }
    t_ServicingPeer = nullptr;
    if (m_Host != nullptr)
        enet_host_flush(m_Host);
}

void Peer::OnConnect(ENetPeer* peer)
{
    Connection* connection = static_cast<Connection*>(peer->data);
    if (connection != nullptr)
        return; // ours: the server speaks first
    connection = new Connection();
    connection->peer = peer;
    connection->address = FromENet(peer->address);
    connection->incoming = true;
    peer->data = connection;
    if (IncomingCount() >= m_MaximumIncoming)
    {
        Refuse(*connection, kIDNoFreeIncomingConnections);
        return;
    }
    connection->state = Connection::kAwaitingAuth;
    HandshakeMessage hello;
    hello.kind = kHandshakeHello;
    hello.identity = m_Identity;
    randombytes_buf(connection->nonce, kNonceBytes);
    memcpy(hello.proof, connection->nonce, kNonceBytes);
    hello.peerAddress = connection->address;
    hello.time = GetTimeMs();
    hello.secured = m_KeyPair.valid;
    if (hello.secured)
        memcpy(hello.publicKey, m_KeyPair.publicKey, kHandshakeKeyBytes);
    SendControl(*connection, hello);
}

void Peer::Refuse(Connection& connection, uint8_t reason)
{
    connection.state = Connection::kRefused;
    HandshakeMessage reject;
    reject.kind = kHandshakeReject;
    reject.reason = reason;
    SendControl(connection, reject);
    enet_peer_disconnect_later(connection.peer, 0);
}

void Peer::OnReceive(ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t length)
{
    Connection* connection = static_cast<Connection*>(peer->data);
    if (connection == nullptr || length == 0 || connection->state == Connection::kRefused)
        return;
    std::vector<uint8_t> bytes;
    if (connection->channel.IsActive())
    {
        if (!connection->channel.Open(data, length, bytes))
        {
            // Damaged in transit or not sent by the other end of the key exchange.
            if (connection->state == Connection::kConnected)
                PushID(connection->address, connection->identity, kIDModifiedPacket);
            else if (!connection->incoming)
            {
                connection->state = Connection::kRefused;
                PushID(connection->address, connection->identity, kIDSecurityKeyMismatch);
                enet_peer_disconnect(peer, 0);
            }
            return;
        }
    }
    else
        bytes.assign(data, data + length);
    if (channel == kControlChannel)
    {
        OnControl(*connection, bytes.data(), bytes.size());
        return;
    }
    if (connection->state != Connection::kConnected)
        return;
    if (bytes[0] == kIDTimestamp && bytes.size() >= 9)
    {
        BitStream time(bytes.data() + 1, 8);
        uint64_t remote = 0;
        time.ReadUInt64(remote);
        const uint64_t local = uint64_t(int64_t(remote) + connection->timeOffset);
        for (int i = 0; i < 8; ++i)
            bytes[1 + i] = uint8_t(local >> (56 - 8 * i));
    }
    Push(connection, connection->address, std::move(bytes));
}

void Peer::OnControl(Connection& connection, const uint8_t* data, size_t length)
{
    HandshakeMessage message;
    if (!message.Read(data, length))
        return;
    if (message.kind == kHandshakeHello && !connection.incoming && connection.state == Connection::kAwaitingHello)
        OnHello(connection, message);
    else if (message.kind == kHandshakeAuth && connection.incoming && connection.state == Connection::kAwaitingAuth)
        OnAuth(connection, message);
    else if (message.kind == kHandshakeAccept && !connection.incoming && connection.state == Connection::kAwaitingAccept)
    {
        connection.state = Connection::kConnected;
        enet_peer_timeout(connection.peer, 0, m_Timeouts.connectionLostMs, m_Timeouts.connectionLostMs);
        PushID(connection.address, connection.identity, kIDConnectionRequestAccepted);
    }
    else if (message.kind == kHandshakeReject && !connection.incoming && connection.state != Connection::kConnected)
    {
        const uint8_t reason = message.reason == kIDInvalidPassword || message.reason == kIDNoFreeIncomingConnections
            || message.reason == kIDSecurityKeyMismatch ? message.reason : uint8_t(kIDConnectionAttemptFailed);
        connection.state = Connection::kRefused;
        PushID(connection.address, connection.identity, reason);
    }
}

void Peer::OnHello(Connection& connection, const HandshakeMessage& hello)
{
    connection.identity = hello.identity;
    if (connection.presetKey && (!hello.secured || sodium_memcmp(connection.expectedKey, hello.publicKey, kHandshakeKeyBytes) != 0))
    {
        connection.state = Connection::kRefused;
        PushID(connection.address, connection.identity, kIDSecurityKeyMismatch);
        enet_peer_disconnect(connection.peer, 0);
        return;
    }
    memcpy(connection.nonce, hello.proof, kNonceBytes);
    connection.seenAs = hello.peerAddress;
    connection.timeOffset = int64_t(GetTimeMs()) - int64_t(hello.time);
    HandshakeMessage auth;
    auth.kind = kHandshakeAuth;
    auth.identity = m_Identity;
    auth.peerAddress = connection.address;
    auth.time = GetTimeMs();
    KeyPair own;
    if (hello.secured && own.Generate())
    {
        auth.secured = true;
        memcpy(auth.publicKey, own.publicKey, kHandshakeKeyBytes);
    }
    Answer(connection.nonce, auth.secured ? auth.publicKey : nullptr, connection.key, auth.proof);
    sodium_memzero(connection.key, kKeyBytes);
    // The answer goes out plain (the server needs the key in it); everything after it is sealed.
    SendControl(connection, auth);
    if (hello.secured && !connection.channel.DeriveAsClient(own, hello.publicKey))
    {
        connection.state = Connection::kRefused;
        PushID(connection.address, connection.identity, kIDSecurityKeyMismatch);
        enet_peer_disconnect(connection.peer, 0);
        return;
    }
    connection.state = Connection::kAwaitingAccept;
}

void Peer::OnAuth(Connection& connection, const HandshakeMessage& auth)
{
    connection.identity = auth.identity;
    connection.seenAs = auth.peerAddress;
    connection.timeOffset = int64_t(GetTimeMs()) - int64_t(auth.time);
    if (auth.secured != m_KeyPair.valid || (auth.secured && !connection.channel.DeriveAsServer(m_KeyPair, auth.publicKey)))
    {
        Refuse(connection, kIDSecurityKeyMismatch);
        return;
    }
    if (!m_IncomingPassword.empty())
    {
        uint8_t key[kKeyBytes];
        uint8_t expected[crypto_generichash_BYTES];
        DeriveKey(m_IncomingPassword.data(), m_IncomingPassword.size(), key);
        Answer(connection.nonce, auth.secured ? auth.publicKey : nullptr, key, expected);
        sodium_memzero(key, sizeof(key));
        const bool match = crypto_verify_32(expected, auth.proof) == 0;
        sodium_memzero(expected, sizeof(expected));
        if (!match)
        {
            Refuse(connection, kIDInvalidPassword);
            return;
        }
    }
    connection.state = Connection::kConnected;
    enet_peer_timeout(connection.peer, 0, m_Timeouts.connectionLostMs, m_Timeouts.connectionLostMs);
    HandshakeMessage accept;
    accept.kind = kHandshakeAccept;
    SendControl(connection, accept);
    PushID(connection.address, connection.identity, kIDNewIncomingConnection);
}

void Peer::OnDisconnect(ENetPeer* peer, uint32_t reason)
{
    Connection* connection = static_cast<Connection*>(peer->data);
    if (connection == nullptr)
        return;
    if (connection->state == Connection::kConnected)
        PushID(connection->address, connection->identity, reason == kDisconnectNotice ? kIDDisconnectionNotification : kIDConnectionLost);
    else if (!connection->incoming && connection->state != Connection::kRefused)
        PushID(connection->address, connection->identity, kIDConnectionAttemptFailed);
    delete connection;
    peer->data = nullptr;
}

void Peer::Push(const Connection* connection, const SystemAddress& from, std::vector<uint8_t> bytes)
{
    std::unique_ptr<Packet> packet(new Packet());
    packet->systemAddress = from;
    packet->identity = connection != nullptr ? connection->identity : 0;
    packet->bytes = std::move(bytes);
    m_Received.push_back(std::move(packet));
}

void Peer::PushID(const SystemAddress& from, uint64_t identity, uint8_t id)
{
    std::unique_ptr<Packet> packet(new Packet());
    packet->systemAddress = from;
    packet->identity = identity;
    packet->bytes.push_back(id);
    m_Received.push_back(std::move(packet));
}

bool Peer::Ping(const char* host, uint16_t port)
{
    SystemAddress target;
    if (m_Host == nullptr || !ResolveHost(host, port, target))
        return false;
    BitStream ping;
    ping.WriteBytes(kPingTag, sizeof(kPingTag));
    ping.WriteUInt64(GetTimeMs());
    ENetAddress address = ToENet(target);
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(ping.GetData());
    buffer.dataLength = ping.GetNumberOfBytesUsed();
    return enet_socket_send(m_Host->socket, &address, &buffer, 1) > 0;
}

bool Peer::InterceptDatagram(const uint8_t* data, size_t length, const SystemAddress& from)
{
    if (length != 12 || (memcmp(data, kPingTag, 4) != 0 && memcmp(data, kPongTag, 4) != 0))
        return false;
    if (memcmp(data, kPingTag, 4) == 0)
    {
        uint8_t pong[12];
        memcpy(pong, kPongTag, 4);
        memcpy(pong + 4, data + 4, 8);
        ENetAddress address = ToENet(from);
        ENetBuffer buffer;
        buffer.data = pong;
        buffer.dataLength = sizeof(pong);
        enet_socket_send(m_Host->socket, &address, &buffer, 1);
        return true;
    }
    std::vector<uint8_t> bytes;
    bytes.push_back(kIDPong);
    bytes.insert(bytes.end(), data + 4, data + 12);
    Push(nullptr, from, std::move(bytes));
    return true;
}

void Peer::ObserveWire(uint8_t* data, size_t length) const
{
    if (m_WireObserver)
        m_WireObserver(data, length);
}

int Peer::GetLastPing(const SystemAddress& address) const
{
    const Connection* connection = Find(address);
    if (connection == nullptr || connection->state != Connection::kConnected)
        return -1;
    return int(connection->peer->roundTripTime);
}

SystemAddress Peer::GetExternalID(const SystemAddress& target) const
{
    if (const Connection* connection = Find(target))
        return connection->seenAs;
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
        if (const Connection* c = static_cast<const Connection*>(m_Host->peers[i].data))
            if (c->seenAs.IsAssigned())
                return c->seenAs;
    return kUnassignedAddress;
}

void Peer::RegisterCall(const std::string& name, CallHandler handler)
{
    m_Calls[name] = std::move(handler);
}

void Peer::WriteCall(BitStream& out, const std::string& name, const BitStream& arguments, bool timestamp, uint64_t time)
{
    if (timestamp)
    {
        out.WriteUInt8(kIDTimestamp);
        out.WriteUInt64(time);
    }
    out.WriteUInt8(kIDCall);
    out.WriteString(name, 255);
    out.WriteUInt32(uint32_t(arguments.GetNumberOfBitsUsed()));
    BitStream copy = arguments;
    copy.ResetReadPointer();
    out.WriteStreamBits(copy, arguments.GetNumberOfBitsUsed());
}

bool Peer::Call(const std::string& name, const BitStream& arguments, PacketPriority priority, PacketReliability reliability,
    int channel, const SystemAddress& address, bool broadcast, bool timestamp, uint64_t time)
{
    BitStream out;
    WriteCall(out, name, arguments, timestamp, time);
    return Send(out, priority, reliability, channel, address, broadcast);
}

bool Peer::CallThroughRelay(const std::string& name, const BitStream& arguments, PacketPriority priority,
    PacketReliability reliability, int channel, const SystemAddress& relay, uint8_t relayMessage,
    const SystemAddress& finalTarget, bool timestamp, uint64_t time)
{
    BitStream out;
    out.WriteUInt8(relayMessage);
    out.WriteAddress(finalTarget);
    WriteCall(out, name, arguments, timestamp, time);
    return Send(out, priority, reliability, channel, relay, false);
}

std::string Peer::HandleCall(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    uint8_t id = 0;
    uint64_t time = 0;
    in.ReadUInt8(id);
    if (id == kIDTimestamp)
    {
        if (!in.ReadUInt64(time) || !in.ReadUInt8(id))
            return "Call message cut short";
    }
    if (id != kIDCall)
        return "Not a call message";
    std::string name;
    uint32_t bits = 0;
    if (!in.ReadString(name, 255) || !in.ReadUInt32(bits) || bits > in.GetNumberOfUnreadBits())
        return "Call message cut short";
    auto found = m_Calls.find(name);
    if (found == m_Calls.end())
        return "Call " + name + " is not registered";
    BitStream arguments;
    arguments.WriteStreamBits(in, bits);
    found->second(arguments, packet, time, name);
    return std::string();
}
} // namespace NetworkKit
