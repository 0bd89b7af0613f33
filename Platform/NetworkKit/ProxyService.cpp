/*
 * Relays messages between game servers and clients that each talk only to this service. A server
 * registers first and is given a relay port; a client then names a registered server, and from
 * then on both directions pass through here. Two maps hold this state, and the handlers consult
 * them before forwarding, so a message from an unknown sender is dropped without an answer.
 * OnMessage picks the handler by the first byte, and Forget undoes the registrations when a
 * connection ends.
 */
#include "Platform/NetworkKit/ProxyService.h"

#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
namespace
{
    const uint8_t kIDClientInit = 131;
    const uint8_t kIDClientInitThroughProxy = 132;
    const uint8_t kIDRelayToServer = 133;
    const uint8_t kIDRelayToClient = 134;
    const uint8_t kIDRelayedByProxy = 135;
    const uint8_t kIDRelayService = 136;
    const int32_t kProxyVersion = 1;
    // Handlers skip an address in the raw bytes by this amount while ReadAddress reads the same
    // field from the stream, so the two must agree on its size.
    const size_t kAddressBytes = 6;
    const uint32_t kMaxPasswordBytes = 256;

    // The port fills the low 16 bits and the address sits above it, so two peers on one host get
    // different keys: address 0x0100007F with port 0x7530 gives 0x0100007F7530.
    uint64_t Key(const SystemAddress& address) { return (uint64_t(address.binaryAddress) << 16) | address.port; }

    bool SendBytes(Peer& peer, const uint8_t* header, size_t headerBytes, const uint8_t* data, size_t bytes, const SystemAddress& to)
    {
        BitStream out;
        out.WriteBytes(header, headerBytes);
        out.WriteBytes(data, bytes);
        return peer.Send(out, kHighPriority, kReliableOrdered, 0, to, false);
    }
}

void ProxyService::OnMessage(const Packet& packet)
{
    switch (packet.data()[0])
    {
    case kIDRelayService: OnServerInit(packet); break;
    case kIDClientInitThroughProxy: OnClientInit(packet); break;
    case kIDRelayToServer: OnFromClient(packet); break;
    case kIDRelayToClient: OnFromServer(packet); break;
    // A client that sends these numbers itself stays: only the kit's own notice ends it.
    case kIDDisconnectionNotification:
    case kIDConnectionLost:
        if (packet.raisedByKit)
            Forget(packet.systemAddress);
        break;
    default: break;
    }
}

void ProxyService::OnServerInit(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    int32_t version = 0;
    // The version has to be present, but its value is not compared.
    if (!in.ReadInt32(version))
        return;
    // operator[] inserts a zero for a new server, and zero means no port yet. A server that asks
    // again keeps its port; the first two servers get 30000 and 30001.
    uint16_t& port = m_Servers[Key(packet.systemAddress)];
    if (port == 0)
        port = m_NextRelayPort++;
    BitStream answer;
    answer.WriteUInt8(kIDRelayService);
    answer.WriteInt32(kProxyVersion);
    answer.WriteUInt16(port);
    GetPeer().Send(answer, kHighPriority, kReliableOrdered, 0, packet.systemAddress, false);
}

void ProxyService::OnClientInit(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    int32_t version = 0, passwordLength = 0, last = 0;
    SystemAddress server;
    bool hasPassword = false, nat = false;
    std::string password;
    if (!in.ReadInt32(version) || !in.ReadAddress(server) || !in.ReadBit(hasPassword))
        return;
    if (hasPassword)
    {
        // The length is checked before the resize: a negative one, one above 256, or one longer
        // than what is left is refused. A length of 10 needs 80 unread bits.
        if (!in.ReadInt32(passwordLength) || passwordLength < 0 || uint32_t(passwordLength) > kMaxPasswordBytes
            || size_t(passwordLength) * 8 > in.GetNumberOfUnreadBits())
            return;
        password.resize(size_t(passwordLength));
        in.ReadBytes(password.data(), password.size());
    }
    // The last two fields must be readable, though their values are not forwarded. The server must
    // have registered before its client arrives.
    if (!in.ReadBit(nat) || !in.ReadInt32(last) || m_Servers.count(Key(server)) == 0)
        return;
    // A client that asks again replaces its earlier entry, so it has one server at a time.
    m_Clients[Key(packet.systemAddress)] = server;
    // The server checks the password itself, as it does for a direct client; it travels on the
    // server's sealed link only.
    BitStream relayed;
    relayed.WriteUInt8(kIDRelayedByProxy);
    relayed.WriteAddress(packet.systemAddress);
    relayed.WriteUInt8(kIDClientInit);
    relayed.WriteInt32(kProxyVersion);
    relayed.WriteInt32(version);
    relayed.WriteBit(hasPassword);
    if (hasPassword)
    {
        relayed.WriteInt32(passwordLength);
        relayed.WriteBytes(password.data(), password.size());
    }
    WipePassword(password);
    if (GetPeer().IsConnectionSealed(server))
        GetPeer().Send(relayed, kHighPriority, kReliableOrdered, 0, server, false);
}

void ProxyService::OnFromClient(const Packet& packet)
{
    // The destination is the server recorded at the client's init. The address inside the message
    // is skipped, not read, so it cannot redirect the message.
    const auto client = m_Clients.find(Key(packet.systemAddress));
    if (client == m_Clients.end() || packet.length() < 2)
        return;
    // A timestamped state follows the number directly; anything else carries the server's
    // address first.
    size_t start = 1;
    if (packet.data()[1] != kIDTimestamp)
    {
        // Number and address take 7 bytes, so at least 8 are needed to leave something to forward.
        if (packet.length() <= 1 + kAddressBytes)
            return;
        start += kAddressBytes;
    }
    BitStream header;
    header.WriteUInt8(kIDRelayedByProxy);
    header.WriteAddress(packet.systemAddress);
    // Of a 20-byte message, 13 bytes go on when an address was skipped, and 19 when it is
    // timestamped.
    SendBytes(GetPeer(), header.GetData(), header.GetNumberOfBytesUsed(), packet.data() + start, packet.length() - start, client->second);
}

void ProxyService::OnFromServer(const Packet& packet)
{
    // More than 7 bytes also guarantees that the payload's first byte, examined after sending,
    // exists.
    if (m_Servers.count(Key(packet.systemAddress)) == 0 || packet.length() <= 1 + kAddressBytes)
        return;
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    SystemAddress client;
    if (!in.ReadAddress(client))
        return;
    // A server reaches only clients recorded as its own; one that names another server's client is
    // ignored.
    const auto known = m_Clients.find(Key(client));
    if (known == m_Clients.end() || known->second != packet.systemAddress)
        return;
    // The client gets the bare payload with no wrapper, as if the server had sent it directly.
    SendBytes(GetPeer(), nullptr, 0, packet.data() + 1 + kAddressBytes, packet.length() - 1 - kAddressBytes, client);
    // A client the server refused is no longer its client.
    if (packet.data()[1 + kAddressBytes] == kIDInvalidPassword)
        m_Clients.erase(known);
}

void ProxyService::Forget(const SystemAddress& address)
{
    // The server is told before the entry is erased, because the entry holds the address to send
    // to.
    const auto client = m_Clients.find(Key(address));
    if (client != m_Clients.end())
    {
        BitStream left;
        left.WriteUInt8(kIDRelayedByProxy);
        left.WriteAddress(address);
        left.WriteUInt8(kIDDisconnectionNotification);
        GetPeer().Send(left, kHighPriority, kReliableOrdered, 0, client->second, false);
        m_Clients.erase(client);
    }
    // An address may be in either map, both or neither; erasing a missing key does nothing.
    m_Servers.erase(Key(address));
}
} // namespace NetworkKit
