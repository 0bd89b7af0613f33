#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/HalfOpenShares.h"
#include "Platform/NetworkKit/MessageIdentifiers.h"
#include "Platform/NetworkKit/PasswordKey.h"
#include "Platform/NetworkKit/SecureChannel.h"

struct _ENetHost;
struct _ENetPeer;

namespace NetworkKit
{
struct HandshakeMessage;

// A received message: its bytes, the sender's address and 64-bit identity. Messages the kit
// raises itself (connection outcomes and ends, tampering, pongs, plug-in outcomes) are marked:
// every other one came from a peer.
struct Packet
{
    SystemAddress systemAddress;
    uint64_t identity = 0;
    std::vector<uint8_t> bytes;
    bool raisedByKit = false;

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
    // Milliseconds a connection may take from its first packet to the end of the handshake;
    // one that takes longer is dropped (an outgoing one ends in 15).
    uint32_t handshakeMs = 5000;
};

// What the host takes from its peers. A message (either way) is at most kMaxPacketBytes, its seal
// on a secured link on top: a larger one is refused when it is sent. Each connection may keep kMaxWaitingBytes of messages that are
// not yet whole or in order, and all the transport holds for what it sent (those messages, their
// fragment maps and records) stays within kMaxHeldBytesPerConnection; a connection still in its
// handshake, either way, within kMaxHeldBytesPerHalfOpenConnection, and all of those together
// within kMaxHeldBytesOfHalfOpenConnections. A datagram's commands beyond them are cut out before
// the transport reads it (a reliable one comes again); so is a fragment that claims more
// fragments than its message has bytes, which no sender writes.
const size_t kMaxPacketBytes = 4u << 20;
const size_t kMaxWaitingBytes = 8u << 20;
const size_t kMaxHeldBytesPerConnection = 16u << 20;
const size_t kMaxHeldBytesPerHalfOpenConnection = 32u << 10;
const size_t kMaxHeldBytesOfHalfOpenConnections = 256u << 10;

// The handshake limits and a connect's attempts count the time the peer is serviced: a gap
// between two services longer than this (a long frame of the owner) counts as this much, so a
// connection is not given up for the owner's own stall.
const uint64_t kLongestCountedServiceGapMs = 250;

// The four bytes that open an out-of-band datagram of the kit (pings, punches, probes).
constexpr uint32_t MakeDatagramTag(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}

// One peer of the kit over ENet. Every connection starts with a handshake of its own: the server
// sends a random nonce, its identity and the client's address as it sees it; the client answers
// with its identity. A secured server also sends its public key and the client a key of its own
// for the connection; every later packet of that connection is sealed with the keys both sides
// derive, each with a counter of its lane that the receiver takes once. A server that keeps a
// password always secures the link and sends the salt of its password's key (a memory-hard hash
// of the password); the client proves the key inside the sealed channel with a keyed hash of the
// key exchange, and the server answers with a proof of its own, so the password authenticates
// both ends and nothing on the wire lets an eavesdropper test a guess. Only then are the
// connection's messages delivered. Connections still in their handshake have a cap of their own
// and a time-out: they never take the slots of established ones, and one source address cannot
// take theirs from another that holds fewer (HalfOpenShares).
class Peer
{
public:
    // Without a cap of the owner's, a host takes as many connections in their handshake at once
    // as it serves, within these: a burst of its own players joining together fits, and what
    // strangers hold stays within the half-open byte limits above whatever their count.
    static constexpr int kDefaultMaximumHalfOpen = 8;
    static constexpr int kMostDefaultHalfOpen = 256;
    static const size_t kMaxOutOfBandPayload = 56;

    static Peer* Create();
    static void Destroy(Peer* peer);
    ~Peer();

    // Binds the local port (0: any) on every interface, or on 127.0.0.1 alone; refuses a port
    // already in use.
    bool Startup(int maximumConnections, int threadSleepMs, uint16_t localPort, bool loopbackOnly = false);
    // Binds the next start to this address of the machine alone (unassigned: as Startup says), so
    // that a test speaks from 127.0.0.2 or another loopback address.
    void SetBindAddress(const SystemAddress& address) { m_BindAddress = address; }
    // Notifies every connection, waits up to blockMs for the notices to go out, then closes.
    void Shutdown(int blockMs);
    bool IsActive() const { return m_Host != nullptr; }

    int GetConnectionCount() const;
    int GetMaximumNumberOfPeers() const { return m_MaximumPeers; }
    void SetMaximumIncomingConnections(int count) { m_MaximumIncoming = count; }
    int GetMaximumIncomingConnections() const { return m_MaximumIncoming; }
    // Connections in their handshake at once; beyond it a newcomer takes a slot as
    // ChooseSlotForNewcomer says, the grace being a fifth of the handshake time-out, or is turned
    // away (its transport asks again). Applies from the next start.
    void SetMaximumHalfOpenConnections(int count) { m_MaximumHalfOpen = count > 0 ? count : 1; }
    int GetMaximumHalfOpenConnections() const { return m_HalfOpenCap; }
    int GetHalfOpenConnectionCount() const;
    // Newcomers held back so far; each is told to the observer as HeldBackNewcomers says, during
    // Receive, and the counts not yet told when the peer shuts down.
    uint64_t GetHeldBackNewcomerCount() const { return m_HeldBackCount; }
    typedef std::function<void(const HeldBackNewcomers::Told& told)> HeldBackObserver;
    void SetHeldBackObserver(HeldBackObserver observer) { m_HeldBackObserver = std::move(observer); }
    // Setting a password (other than the current one) makes a fresh salt and derives its key off
    // the main thread.
    void SetIncomingPassword(const char* bytes, int length);
    std::string GetIncomingPassword() const { return m_IncomingPassword; }
    // What deriving a password's key costs, on both ends (interactive limits by default).
    void SetPasswordHashCost(const PasswordHashCost& cost);

    // Gives the peer a fresh key pair: connections it accepts from then on are secured.
    bool InitializeSecurity();
    // Connections made from then on are plain unless a password secures them; secured ones keep
    // their keys.
    void DisableSecurity() { m_KeyPair.Clear(); }
    bool IsSecurityOn() const { return m_KeyPair.valid; }
    // The public key a client may preset; false without security.
    bool GetPublicKey(uint8_t out[kHandshakeKeyBytes]) const;

    // The request went out; the outcome arrives as a message (14, 15, 16, 18, 21, 23). With a
    // preset server key, a server that is not secured with that key gives 21; so does a server
    // that cannot prove the password on a password link.
    bool Connect(const char* host, uint16_t port, const char* password, int passwordLength, int attempts, int intervalMs,
        const uint8_t* serverPublicKey = nullptr);
    void CloseConnection(const SystemAddress& address, bool notify);
    bool IsConnected(const SystemAddress& address) const;
    // An established connection whose packets are sealed.
    bool IsConnectionSealed(const SystemAddress& address) const;
    // An established connection whose far end proved who it is: the preset key matched, or it
    // proved the password.
    bool IsConnectionAuthenticated(const SystemAddress& address) const;
    // The address of the established connection with that identity; unassigned when none.
    SystemAddress FindConnectionByIdentity(uint64_t identity) const;

    // Queues the message; it goes out at the next Receive or Flush.
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, int channel,
        const SystemAddress& address, bool broadcast);
    void Flush();

    // The next message, or null; delivered without running the call dispatch.
    std::unique_ptr<Packet> Receive();
    // Queues a message raised by the kit: plug-ins report their outcomes this way.
    void PostLocal(const SystemAddress& from, uint64_t identity, std::vector<uint8_t> bytes);

    void RegisterCall(const std::string& name, CallHandler handler);
    bool Call(const std::string& name, const BitStream& arguments, PacketPriority priority, PacketReliability reliability,
        int channel, const SystemAddress& address, bool broadcast, bool timestamp, uint64_t time);
    // Sends the call to a relay: the relay's message number and the final target go ahead of the
    // call message, so that the relay can forward the call as it was written.
    bool CallThroughRelay(const std::string& name, const BitStream& arguments, PacketPriority priority,
        PacketReliability reliability, int channel, const SystemAddress& relay, uint8_t relayMessage,
        const SystemAddress& finalTarget, bool timestamp, uint64_t time);
    // Runs a received call message; answers an error text, empty when it ran. A call whose name
    // is not registered also gives its name.
    std::string HandleCall(const Packet& packet, std::string* unknownName = nullptr);

    // Sends an unconnected ping; an answer arrives as message 28 (then the sender's time).
    bool Ping(const char* host, uint16_t port);
    // The connection's last round trip in ms, -1 before one was measured or when unknown.
    int GetLastPing(const SystemAddress& address) const;
    void SetOccasionalPing(bool on) { m_OccasionalPing = on; }

    // Out-of-band datagrams: a tag and a short payload outside any connection. A handler sees
    // the payloads of its tag (during Receive); datagrams of other tags go to ENet.
    typedef std::function<void(const SystemAddress& from, const uint8_t* payload, size_t length)> OutOfBandHandler;
    void SetOutOfBandHandler(uint32_t tag, OutOfBandHandler handler);
    bool SendOutOfBand(const SystemAddress& to, uint32_t tag, const uint8_t* payload, size_t length);

    uint16_t GetBoundPort() const { return m_BoundPort; }
    // This peer's address on the interface that reaches the target, with its bound port.
    SystemAddress GetLocalAddressToward(const SystemAddress& target) const;
    SystemAddress GetExternalID(const SystemAddress& target) const;
    uint64_t GetIdentity() const { return m_Identity; }
    std::string GetIdentityText() const { return std::to_string(m_Identity); }

    void SetTimeouts(const PeerTimeouts& timeouts) { m_Timeouts = timeouts; }
    const PeerTimeouts& GetTimeouts() const { return m_Timeouts; }
    // The clock of the handshake time-outs (the kit's own by default); tests step their own.
    typedef uint64_t Clock();
    void SetClock(Clock* clock);

    // Sees each datagram the socket receives before the kit reads it: tests look for secrets in
    // them or damage one.
    typedef std::function<void(uint8_t* data, size_t length)> WireObserver;
    void SetWireObserver(WireObserver observer) { m_WireObserver = std::move(observer); }

    // What the transport holds for the connection's incoming traffic (0 when unknown), and for
    // all connections still in their handshake; the commands cut out of datagrams so far.
    size_t GetHeldBytes(const SystemAddress& address) const;
    size_t GetHeldBytesOfHalfOpenConnections() const;
    uint64_t GetRefusedCommandCount() const { return m_RefusedCommands; }

    struct Connection;
    // Used by the socket hook: answers true when the datagram was the kit's own. Commands the
    // transport must not read are cut out of the datagram (its length shrinks).
    bool InterceptDatagram(uint8_t* data, size_t& length, const SystemAddress& from);
    void ObserveWire(uint8_t* data, size_t length) const;

private:
    Peer();
    void Service();
    void AdvanceServicedTime();
    Connection* StartAttempt(const SystemAddress& target, uint64_t budgetMs, uint32_t intervalMs);
    // The transport doubles its wait after each connect request it sends: the attempt's own
    // interval holds instead, so that a host that turned the request away while full hears it
    // again soon.
    static void PaceConnectRequests(const Connection& connection);
    // ENet's connect on a free ENet peer, not one an attempt to the same end gave up on lately.
    _ENetPeer* ConnectENet(const SystemAddress& target);
    void SetAsideGivenUpAttempt(const _ENetPeer* peer, const SystemAddress& target);
    bool RetryAfterStall(const Connection& failed);
    void Progress();
    void TrackIncoming();
    // False when the newcomer is turned away.
    bool MakeRoomForNewcomer(const SystemAddress& from);
    // The half-open connections and their slots, in the same order.
    std::vector<HalfOpenSlot> HalfOpenSlots(std::vector<Connection*>& connections) const;
    uint64_t HalfOpenGraceMs() const { return m_Timeouts.handshakeMs / 5; }
    void TellHeldBack(bool all);
    // Cuts out the commands of a peer's datagram that would make the transport hold more than
    // the limits allow, and sets the account its reading counts against.
    void CheckTransportCommands(uint8_t* data, size_t& length, const SystemAddress& from);
    void Drop(Connection& connection, bool notify);
    void OnConnect(_ENetPeer* peer);
    void OnReceive(_ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t length);
    void OnControl(Connection& connection, const uint8_t* data, size_t length, bool sealed);
    void OnHello(Connection& connection, const HandshakeMessage& hello);
    void OnAuth(Connection& connection, const HandshakeMessage& auth);
    void OnProof(Connection& connection, const HandshakeMessage& proof);
    void OnAccept(Connection& connection, const HandshakeMessage& accept);
    void SendProof(Connection& connection);
    void Verify(Connection& connection);
    void Accept(Connection& connection, const uint8_t* serverProof);
    void FailOutgoing(Connection& connection, uint8_t reason);
    bool SendSealed(Connection& connection, uint8_t channel, const uint8_t* data, size_t length, int flags);
    void OnDisconnect(_ENetPeer* peer, uint32_t reason);
    void SendControl(Connection& connection, const HandshakeMessage& message);
    void Refuse(Connection& connection, uint8_t reason);
    static void WriteCall(BitStream& out, const std::string& name, const BitStream& arguments, bool timestamp, uint64_t time);
    void Push(const Connection* connection, const SystemAddress& from, std::vector<uint8_t> bytes);
    void PushID(const SystemAddress& from, uint64_t identity, uint8_t id);
    Connection* Find(const SystemAddress& address) const;
    // The record of the transport's peer. The transport drops a connection still in its own
    // handshake without an event (a time-out, the other end's disconnect) and may give the peer
    // to a newcomer at once: a record of a connection the peer no longer holds goes.
    Connection* RecordOf(_ENetPeer& peer);
    int EstablishedIncomingCount() const;
    // The serviced time of the handshake limits (see kLongestCountedServiceGapMs).
    uint64_t Now() const { return m_ServicedMs; }

    _ENetHost* m_Host = nullptr;
    int m_MaximumPeers = 0;
    int m_MaximumIncoming = 0;
    int m_MaximumHalfOpen = 0; // the owner's cap, 0 for the default
    int m_HalfOpenCap = kDefaultMaximumHalfOpen; // the cap of this start
    uint16_t m_BoundPort = 0;
    SystemAddress m_BindAddress;
    uint64_t m_Identity = 0;
    bool m_OccasionalPing = false;
    std::string m_IncomingPassword;
    std::unique_ptr<PasswordKeyDerivation> m_PasswordKey;
    PasswordHashCost m_PasswordHashCost = PasswordHashCost::Interactive();
    KeyPair m_KeyPair;
    PeerTimeouts m_Timeouts;
    Clock* m_Clock = &GetTimeMs;
    uint64_t m_ClockSeenMs = 0; // the clock at the last service
    uint64_t m_ServicedMs = 1;  // never 0: a stamp of 0 means not yet
    uint64_t m_ClockReadMs = 0;  // the clock when the socket was last read
    // An ENet peer whose outgoing attempt was given up: the other end may go on answering that
    // attempt for a while, and ENet would take those answers for a new attempt's on that peer
    // (ending it, or a connection made there later).
    struct SetAsidePeer
    {
        size_t index = 0;
        SystemAddress target;
        uint64_t untilMs = 0; // the clock from which the socket's reads hold no such answer
    };
    std::vector<SetAsidePeer> m_SetAside;
    std::deque<std::unique_ptr<Packet> > m_Received;
    std::map<std::string, CallHandler> m_Calls;
    std::map<uint32_t, OutOfBandHandler> m_OutOfBand;
    WireObserver m_WireObserver;
    uint64_t m_RefusedCommands = 0;
    HeldBackNewcomers m_HeldBack;
    std::vector<HeldBackNewcomers::Told> m_HeldBackToTell;
    HeldBackObserver m_HeldBackObserver;
    uint64_t m_HeldBackCount = 0;
    uint64_t m_HeldBackCollectedMs = 0;
};
} // namespace NetworkKit
