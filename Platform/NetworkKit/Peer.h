#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/MessageIdentifiers.h"
#include "Platform/NetworkKit/SecureChannel.h"

struct _ENetHost;
struct _ENetPeer;

namespace NetworkKit
{
struct HandshakeMessage;

// A received message: its bytes, the sender's address and 64-bit identity.
struct Packet
{
    SystemAddress systemAddress;
    uint64_t identity = 0;
    std::vector<uint8_t> bytes;

    const uint8_t* data() const { return bytes.data(); }
    uint32_t length() const { return uint32_t(bytes.size()); }
};

// Called for a received call: its argument bits, the sender, the sender's time (local ms, 0
// without a timestamp) and the call's name.
typedef std::function<void(BitStream& arguments, const Packet& sender, uint64_t timestamp, const std::string& name)> CallHandler;

// Milliseconds of a monotonic clock.
uint64_t GetTimeMs();
void SleepMs(int milliseconds);
// Resolves a host text to an IPv4 address: dotted text directly, a name through the system's
// resolver (blocking). Empty text fails.
bool ResolveHost(const char* host, uint16_t port, SystemAddress& out);

struct PeerTimeouts
{
    // Milliseconds without an answer after which an established connection counts as lost.
    uint32_t connectionLostMs = 10000;
};

// One peer of the kit over ENet. Every connection starts with a handshake of its own: the server
// sends a random nonce, its identity and the client's address as it sees it; the client answers
// with its identity and a keyed hash of the nonce under a key derived from its password, so no
// password byte crosses the wire. Only then are the connection's messages delivered. A secured
// server also sends its public key; the client answers with a key of its own for the connection,
// and every later packet of that connection is sealed with the keys both sides derive.
class Peer
{
public:
    static Peer* Create();
    static void Destroy(Peer* peer);
    ~Peer();

    // Binds the local port (0: any); refuses a port already in use.
    bool Startup(int maximumConnections, int threadSleepMs, uint16_t localPort);
    // Notifies every connection, waits up to blockMs for the notices to go out, then closes.
    void Shutdown(int blockMs);
    bool IsActive() const { return m_Host != nullptr; }

    int GetConnectionCount() const;
    int GetMaximumNumberOfPeers() const { return m_MaximumPeers; }
    void SetMaximumIncomingConnections(int count) { m_MaximumIncoming = count; }
    int GetMaximumIncomingConnections() const { return m_MaximumIncoming; }
    void SetIncomingPassword(const char* bytes, int length);
    std::string GetIncomingPassword() const { return m_IncomingPassword; }

    // Gives the peer a fresh key pair: connections it accepts from then on are secured.
    bool InitializeSecurity();
    // Connections made from then on are plain; secured ones keep their keys.
    void DisableSecurity() { m_KeyPair.Clear(); }
    bool IsSecurityOn() const { return m_KeyPair.valid; }
    // The public key a client may preset; false without security.
    bool GetPublicKey(uint8_t out[kHandshakeKeyBytes]) const;

    // The request went out; the outcome arrives as a message (14, 15, 16, 18, 21, 23). With a
    // preset server key, a server that is not secured with that key gives 21.
    bool Connect(const char* host, uint16_t port, const char* password, int passwordLength, int attempts, int intervalMs,
        const uint8_t* serverPublicKey = nullptr);
    void CloseConnection(const SystemAddress& address, bool notify);
    bool IsConnected(const SystemAddress& address) const;
    // The address of the established connection with that identity; unassigned when none.
    SystemAddress FindConnectionByIdentity(uint64_t identity) const;

    // Queues the message; it goes out at the next Receive or Flush.
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, int channel,
        const SystemAddress& address, bool broadcast);
    void Flush();

    // The next message, or null; delivered without running the call dispatch.
    std::unique_ptr<Packet> Receive();

    void RegisterCall(const std::string& name, CallHandler handler);
    bool Call(const std::string& name, const BitStream& arguments, PacketPriority priority, PacketReliability reliability,
        int channel, const SystemAddress& address, bool broadcast, bool timestamp, uint64_t time);
    // Sends the call to a relay: the relay's message number and the final target go ahead of the
    // call message, so that the relay can forward the call as it was written.
    bool CallThroughRelay(const std::string& name, const BitStream& arguments, PacketPriority priority,
        PacketReliability reliability, int channel, const SystemAddress& relay, uint8_t relayMessage,
        const SystemAddress& finalTarget, bool timestamp, uint64_t time);
    // Runs a received call message; answers an error text, empty when it ran.
    std::string HandleCall(const Packet& packet);

    // Sends an unconnected ping; an answer arrives as message 28 (then the sender's time).
    bool Ping(const char* host, uint16_t port);
    // The connection's last round trip in ms, -1 before one was measured or when unknown.
    int GetLastPing(const SystemAddress& address) const;
    void SetOccasionalPing(bool on) { m_OccasionalPing = on; }

    uint16_t GetBoundPort() const { return m_BoundPort; }
    SystemAddress GetExternalID(const SystemAddress& target) const;
    uint64_t GetIdentity() const { return m_Identity; }
    std::string GetIdentityText() const { return std::to_string(m_Identity); }

    void SetTimeouts(const PeerTimeouts& timeouts) { m_Timeouts = timeouts; }

    // Sees each datagram the socket receives before the kit reads it: tests look for secrets in
    // them or damage one.
    typedef std::function<void(uint8_t* data, size_t length)> WireObserver;
    void SetWireObserver(WireObserver observer) { m_WireObserver = std::move(observer); }

    struct Connection;
    // Used by the socket hook.
    bool InterceptDatagram(const uint8_t* data, size_t length, const SystemAddress& from);
    void ObserveWire(uint8_t* data, size_t length) const;

private:
    Peer();
    void Service();
    void OnConnect(_ENetPeer* peer);
    void OnReceive(_ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t length);
    void OnControl(Connection& connection, const uint8_t* data, size_t length);
    void OnHello(Connection& connection, const HandshakeMessage& hello);
    void OnAuth(Connection& connection, const HandshakeMessage& auth);
    bool SendSealed(Connection& connection, uint8_t channel, const uint8_t* data, size_t length, int flags);
    void OnDisconnect(_ENetPeer* peer, uint32_t reason);
    void SendControl(Connection& connection, const HandshakeMessage& message);
    void Refuse(Connection& connection, uint8_t reason);
    static void WriteCall(BitStream& out, const std::string& name, const BitStream& arguments, bool timestamp, uint64_t time);
    void Push(const Connection* connection, const SystemAddress& from, std::vector<uint8_t> bytes);
    void PushID(const SystemAddress& from, uint64_t identity, uint8_t id);
    Connection* Find(const SystemAddress& address) const;
    int IncomingCount() const;

    _ENetHost* m_Host = nullptr;
    int m_MaximumPeers = 0;
    int m_MaximumIncoming = 0;
    uint16_t m_BoundPort = 0;
    uint64_t m_Identity = 0;
    bool m_OccasionalPing = false;
    std::string m_IncomingPassword;
    KeyPair m_KeyPair;
    PeerTimeouts m_Timeouts;
    std::deque<std::unique_ptr<Packet> > m_Received;
    std::map<std::string, CallHandler> m_Calls;
    WireObserver m_WireObserver;
};
} // namespace NetworkKit
