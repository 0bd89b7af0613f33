/*
 * Handles the proxy route between a server and its clients: the opening message each side sends
 * once the proxy accepts it, and what the proxy passes on afterwards. A server asks for a relay
 * port and gets its answer in OnRelayService; a client sends the server's address and password.
 * OnRelayedMessage then strips the proxy's header and hands the inner message to the peer, the
 * state code or RegisterClient, with the client's own address as sender. m_UseProxy and
 * m_ProxyAddress decide whose messages are accepted, so both must be set before the proxy's
 * messages arrive.
 */
#include <cstdio>
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::SystemAddress;

namespace
{
    const int kProtocolVersion = 1;
    // A relayed message: 135, the source address (6 bytes), then the client's message.
    const size_t kRelayedHeaderBytes = 7;
    // Counts the marker byte too, so a skip that starts at the marker ends on the number of the
    // message behind it.
    const size_t kTimestampBytes = 9;
}

// A server leaves at the first return with its relay request queued or its failure logged;
// everything after that return concerns a client.
void NetworkManager::OnProxyAccepted(const Packet& packet)
{
    const std::string proxy = packet.systemAddress.ToString();
    if (IsServer())
    {
        BitStream init;
        init.WriteUInt8(kRelayService);
        init.WriteInt32(1);
        InfoLog("Sending init req. to proxy server at " + proxy);
        if (!m_Peer->Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, packet.systemAddress, false))
            LogString("Failed to send server init to proxy server.");
        return;
    }
    // The server password goes only to a proxy on a sealed link that proved who it is.
    if (!m_ServerPassword.empty() && !(m_Peer->IsConnectionSealed(packet.systemAddress) && m_Peer->IsConnectionAuthenticated(packet.systemAddress)))
    {
        ErrorString(("The server password was not sent to the proxy at " + proxy
            + ": the link to it is not secured, or the proxy did not prove who it is (give it a password or a preset key).").c_str());
        // The link is closed and the failure reported before any of the init is written, so the
        // proxy gets neither the password nor the server's address from this message.
        m_Peer->CloseConnection(packet.systemAddress, true);
        FailedToConnect(NetworkKit::kIDSecurityKeyMismatch);
        return;
    }
    BitStream init;
    init.WriteUInt8(kClientInitThroughProxy);
    init.WriteInt32(kProtocolVersion);
    init.WriteAddress(m_ServerAddress);
    // The bit tells the reader whether a length and the password bytes follow. Without a password
    // the NAT bit comes straight after it, so the order of these writes is part of the protocol.
    init.WriteBit(!m_ServerPassword.empty());
    if (!m_ServerPassword.empty())
    {
        init.WriteInt32(int32_t(m_ServerPassword.size()));
        init.WriteBytes(m_ServerPassword.data(), m_ServerPassword.size());
    }
    init.WriteBit(m_UseNat);
    init.WriteInt32(1);
    InfoLog("Sending init req. to " + m_ServerAddress.ToString() + ", relayed through proxy " + proxy);
    if (!m_Peer->Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, packet.systemAddress, false))
        ErrorString("Failed to send client init to server.");
}

// Reads on from where the caller stopped, so both version numbers must already have been taken
// from the body. A missing, empty or cut-off password counts as an empty one, which passes only if
// the server expects none.
bool NetworkManager::RelayedPasswordMatches(BitStream& body) const
{
    // The password the client gave the proxy follows the versions; a proxy that sends none
    // gives no password.
    const std::string expected = GetIncomingPassword();
    bool given = false;
    int32_t length = 0;
    std::string password;
    // The length comes from the message, so it is checked against what is left before the string
    // is resized. A length of 5 needs 40 unread bits; a huge or negative one leaves the password
    // empty instead of causing a large allocation.
    if (body.ReadBit(given) && given && body.ReadInt32(length) && length > 0 && size_t(length) * 8 <= body.GetNumberOfUnreadBits())
    {
        password.resize(size_t(length));
        body.ReadBytes(password.data(), password.size());
    }
    const bool match = expected.empty() || NetworkKit::PasswordsMatch(expected, password);
    NetworkKit::WipePassword(password);
    return match;
}

void NetworkManager::OnRelayService(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    int32_t version = 0;
    uint16_t port = 0;
    // The tests run left to right, so nothing is read from the message until its sender is known
    // to be the proxy in use. A message too short for both fields is reported like one from a
    // stranger.
    if (!IsServer() || !m_UseProxy || packet.systemAddress != m_ProxyAddress || !in.ReadInt32(version) || !in.ReadUInt16(port))
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 136 from " + packet.systemAddress.ToString());
        return;
    }
    DetailLog("Proxy version " + std::to_string(version));
    // Port 0 means the proxy had none to give. Scripts get kOnServerInitialized in both cases and
    // tell them apart by the argument: -2 with a relay port, -1 without.
    if (port != 0)
    {
        m_RelayPort = port;
        DetailLog("Successfully initialized relay service from proxy server. Using port " + std::to_string(port) + ".");
        SendToEveryone(kOnServerInitialized, -2);
    }
    else
    {
        DetailLog("Failed to initialize relay service from proxy server. No available ports reported.");
        SendToEveryone(kOnServerInitialized, -1);
    }
}

void NetworkManager::OnRelayedMessage(const Packet& packet)
{
    // Only the proxy this server uses relays; its source address must fit in the message.
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    SystemAddress source;
    // A length of exactly 7 is refused as well, because the inner message needs at least the one
    // byte read at index 7.
    if (!IsServer() || !m_UseProxy || packet.systemAddress != m_ProxyAddress || packet.length() <= kRelayedHeaderBytes || !in.ReadAddress(source))
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 135 from " + packet.systemAddress.ToString());
        return;
    }
    size_t at = kRelayedHeaderBytes;
    if (packet.data()[at] == NetworkKit::kIDTimestamp)
    {
        if (packet.length() <= at + kTimestampBytes)
        {
            ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 135 from " + packet.systemAddress.ToString());
            return;
        }
        // With a timestamp the inner number moves from index 7 to 7 + 9 = 16, so the message must
        // be at least 17 bytes long. Only the index moves: the copy made below still starts at 7
        // and keeps the timestamp.
        at += kTimestampBytes;
    }
    const int inner = packet.data()[at];
    Packet relayed;
    relayed.systemAddress = source;
    // The identity is that of the proxy's link, as the client has no link of its own here; the
    // source address is what tells proxied clients apart.
    relayed.identity = packet.identity;
    relayed.bytes.assign(packet.bytes.begin() + long(kRelayedHeaderBytes), packet.bytes.end());
    switch (inner)
    {
    case NetworkKit::kIDCall:
    {
        // Calls are taken only from a source that is already a player, so a client's init has to
        // be relayed and accepted before its first call.
        if (FindPlayer(source) == nullptr)
        {
            ReportPeerFault(source, kPeerFaultUnhandledMessage, "Unhandled relayed message 11 from " + source.ToString());
            break;
        }
        std::string unknown;
        const std::string error = m_Peer->HandleCall(relayed, &unknown);
        if (!unknown.empty())
            ReportPeerFault(source, kPeerFaultUnknownCall, "Call " + unknown + " is not registered");
        else if (!error.empty())
            ReportPeerFault(source, kPeerFaultUnhandledMessage, "Error receiving proxy RPC: " + error);
        break;
    }
    case NetworkKit::kIDDisconnectionNotification:
    {
        // The player is looked up before ClientLeft so that the log can still give its index; a
        // source that never became a player is logged as -1.
        const ConnectedPlayer* player = FindPlayer(source);
        char text[256];
        snprintf(text, sizeof(text), "A proxied client has disconnected from this server. Player ID %d, IP %s", player != nullptr ? player->playerIndex : -1,
            source.ToString().c_str());
        InfoLog(text);
        ClientLeft(source);
        TellPeerFaults(source);
        break;
    }
    case kStateUpdate:
    case kStateUpdateInitial:
        DetailLog("State update from client " + source.ToString() + ", through proxy");
        OnStateMessage(relayed);
        break;
    case kClientInit:
    {
        BitStream body(relayed.data(), relayed.length());
        body.IgnoreBits(8);
        int32_t proxyVersion = 0, version = 0;
        if (!body.ReadInt32(proxyVersion) || !body.ReadInt32(version))
        {
            ReportPeerFault(source, kPeerFaultUnhandledMessage, "Unhandled relayed message 131 from " + source.ToString());
            break;
        }
        DetailLog("Proxy version " + std::to_string(proxyVersion));
        if (!RelayedPasswordMatches(body))
        {
            InfoLog("Refused proxied client " + source.ToString() + ": it did not give the correct password.");
            // The refusal travels back the same way: the proxy is the receiver, and the client's
            // address after the message number says whom it is for.
            BitStream refusal;
            refusal.WriteUInt8(kRelayToClient);
            refusal.WriteAddress(source);
            refusal.WriteUInt8(NetworkKit::kIDInvalidPassword);
            m_Peer->Send(refusal, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ProxyAddress, false);
            break;
        }
        // The flag true marks the client as proxied, which matters later when calls are sent to it
        // through the relay.
        RegisterClient(source, std::to_string(packet.identity), true, version);
        break;
    }
    default:
        ReportPeerFault(source, kPeerFaultUnhandledMessage, "Unhandled relayed message " + std::to_string(inner) + " from " + source.ToString());
        break;
    }
}
