/*
 * Runs connections, their handshakes and connectionless datagrams over one ENet host. Receive
 * calls Service, which pumps ENet's events into the On... handlers, then lets Progress move
 * handshakes on and end those out of time; results and messages queue in m_Received. During the
 * pump ENet shows each datagram to Intercept before reading it, which answers pings, turns
 * newcomers away and checks commands against memory budgets. Each connection's record hangs on the
 * data pointer of its ENet peer, and whoever resets or reuses that peer must keep the two in step.
 * Time-outs run on serviced time, so a long pause of the program does not use them up.
 */
#include "Platform/NetworkKit/Peer.h"

#include "Platform/NetworkKit/DatagramCheck.h"
#include "Platform/NetworkKit/DatagramCommands.h"
#include "Platform/NetworkKit/Handshake.h"
#include "Platform/NetworkKit/PeerConnection.h"
#include "Platform/NetworkKit/TransportMemory.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <enet/enet.h>
#include <enet/time.h>
#include <netdb.h>
#include <sodium.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace NetworkKit
{
namespace
{
    const uint32_t kPingTag = MakeDatagramTag('K', 'P', 'N', 'G');
    const uint32_t kPongTag = MakeDatagramTag('K', 'P', 'O', 'N');
    const size_t kTagBytes = 4;
    const uint32_t kDisconnectNotice = kIDDisconnectionNotification;

    // ENet's intercept callback is given the host but not our object, so the Peer being serviced
    // is left here around enet_host_service. While it is null, Intercept lets ENet read the
    // datagram as usual.
    thread_local Peer* t_ServicingPeer = nullptr;
    // The shortest wait between two connect requests of an attempt.
    const int kShortestConnectIntervalMs = 100;
    // Far beyond any attempt: ENet ends an attempt on its own only after this long unserviced.
    const uint32_t kUnservicedAttemptLimitMs = 10 * 60 * 1000;

    bool InitializeLibraries()
    {
        // Runs once, on the first call; a failure is remembered too and not tried again.
        static const bool ok = InitializeTransport() && sodium_init() >= 0;
        return ok;
    }

    ENetAddress ToENet(const SystemAddress& address)
    {
        ENetAddress result;
        // ENet takes the host in network byte order and the port in the machine's own order, so
        // neither is swapped here.
        result.host = address.binaryAddress;
        result.port = address.port;
        return result;
    }

    int ENetFlags(PacketReliability reliability)
    {
        switch (reliability)
        {
        case kReliable:
        case kReliableOrdered: return ENET_PACKET_FLAG_RELIABLE;
        // To ENet no flag at all means unreliable but in sequence: a packet that arrives after a
        // newer one is dropped.
        case kUnreliableSequenced: return 0;
        default: return ENET_PACKET_FLAG_UNSEQUENCED;
        }
    }

    LaneOrder LaneOrderOf(int flags)
    {
        if (flags & ENET_PACKET_FLAG_RELIABLE)
            return kLaneReliable;
        return flags & ENET_PACKET_FLAG_UNSEQUENCED ? kLaneUnsequenced : kLaneSequenced;
    }

    // A datagram that asks ENet for a new connection: no peer ID yet, a connect command first.
    bool IsConnectRequest(const uint8_t* data, size_t length)
    {
        if (length < 2)
            return false;
        // The header is big-endian: flags and session in the top four bits, the peer ID in the
        // lower twelve. Bytes 0x8F 0xFF give 0x8FFF: masking leaves 0xFFF, the ID of a sender that
        // has none yet, and the sent-time flag moves the first command from offset 2 to offset 4.
        const uint16_t header = uint16_t((data[0] << 8) | data[1]);
        const uint16_t peerID = header & ~uint16_t(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
        const size_t headerBytes = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
        return peerID == ENET_PROTOCOL_MAXIMUM_PEER_ID && length > headerBytes
            && (data[headerBytes] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
    }

    int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*)
    {
        Peer* peer = t_ServicingPeer;
        if (peer == nullptr)
            return 0;
        const SystemAddress from = FromENet(host->receivedAddress);
        peer->ObserveWire(host->receivedData, host->receivedDataLength);
        // The length is passed by reference: InterceptDatagram may shorten it, and ENet then reads
        // just what is left. Returning 1 tells ENet the datagram is used up, 0 that it should read
        // it.
        return peer->InterceptDatagram(host->receivedData, host->receivedDataLength, from) ? 1 : 0;
    }
}

Peer::Connection::~Connection()
{
    WipePassword(password);
    sodium_memzero(receivedProof, sizeof(receivedProof));
    account->Release();
}

uint64_t GetTimeMs()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system's time of day is set.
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
    // A dotted address needs no lookup, so getaddrinfo, which may block on the network, is reached
    // for names alone.
    if (SystemAddress::FromDotted(host, port, out))
        return true;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    // The first address found is taken. It is already in network byte order, the form
    // binaryAddress holds.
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
    m_ClockSeenMs = m_Clock();
}

void Peer::SetClock(Clock* clock)
{
    m_Clock = clock != nullptr ? clock : &GetTimeMs;
    // The new clock may start from quite another value; without this the difference between the
    // two would look like a stall.
    m_ClockSeenMs = m_Clock();
}

void Peer::AdvanceServicedTime()
{
    const uint64_t now = m_Clock();
    // A clock that went backwards counts as no time passed, instead of wrapping round to a huge
    // gap.
    const uint64_t gap = now > m_ClockSeenMs ? now - m_ClockSeenMs : 0;
    m_ClockSeenMs = now;
    // A gap of three times the limit adds the limit once, so a program that was paused does not
    // find its attempts and handshakes expired on its return.
    m_ServicedMs += std::min(gap, kLongestCountedServiceGapMs);
    if (gap <= kLongestCountedServiceGapMs || m_Host == nullptr)
        return;
    // The other end may have given up on an attempt meanwhile: a dropped one may start again.
    // Past half its handshake time-out (taken to be the other end's too), it may have.
    const bool mayHaveGivenUp = gap >= m_Timeouts.handshakeMs / 2;
    // The attempts are gathered before one is restarted. Restarting inside the loop could put the
    // fresh ENet peer further along the same array, where it would be found connecting and be
    // restarted again.
    std::vector<Connection*> unanswered;
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        Connection* c = static_cast<Connection*>(m_Host->peers[i].data);
        if (c == nullptr || c->incoming || c->state == Connection::kConnected || c->state == Connection::kRefused)
            continue;
        c->stalled = true;
        if (mayHaveGivenUp && m_Host->peers[i].state == ENET_PEER_STATE_CONNECTING)
            unanswered.push_back(c);
    }
    // An answer waiting for an attempt ENet has not heard back on may come from a connection the
    // other end has dropped since (and its copy of the connect from one it made afresh): the
    // attempt starts over on a fresh ENet peer, and whatever arrives for the old one is ignored.
    for (Connection* c : unanswered)
    {
        // The fresh peer is claimed while the stale one is still in use, so ENet cannot hand back
        // the same one. When none is free, the attempt stays with the peer it has.
        ENetPeer* fresh = ConnectENet(c->address);
        if (fresh == nullptr)
            continue;
        enet_peer_timeout(fresh, 0, kUnservicedAttemptLimitMs, kUnservicedAttemptLimitMs);
        ENetPeer* stale = c->peer;
        // The record moves to the fresh peer, so the stale one must let go of it first: a record
        // on two peers would be deleted twice.
        stale->data = nullptr;
        enet_peer_reset(stale);
        SetAsideGivenUpAttempt(stale, c->address);
        fresh->data = c;
        c->peer = fresh;
        // RecordOf deletes a record whose connectID is not its peer's, so the ID has to move along
        // with the peer.
        c->connectID = fresh->connectID;
    }
}

Peer::~Peer()
{
    // With no time to wait, the disconnect notices are still flushed once, but their
    // acknowledgement is not awaited.
    Shutdown(0);
}

bool Peer::Startup(int maximumConnections, int, uint16_t localPort, bool loopbackOnly)
{
    // A peer already running stays as it is, and the arguments of this call are ignored.
    if (m_Host != nullptr)
        return true;
    if (maximumConnections <= 0)
        return false;
    ENetAddress address;
    // An address set beforehand wins over loopbackOnly; without either the host listens on all
    // interfaces.
    address.host = m_BindAddress.binaryAddress != 0 ? m_BindAddress.binaryAddress : loopbackOnly ? htonl(INADDR_LOOPBACK) : ENET_HOST_ANY;
    address.port = localPort;
    // Room for the half-open connections besides the established ones.
    // The default cap also leaves a host as large as the transport takes no smaller than before.
    const int roomLeft = std::max(kDefaultMaximumHalfOpen, int(ENET_PROTOCOL_MAXIMUM_PEER_ID) - maximumConnections);
    // A cap set by the owner is used as it is. Otherwise the cap follows maximumConnections,
    // raised to kDefaultMaximumHalfOpen and held under both kMostDefaultHalfOpen and roomLeft.
    m_HalfOpenCap = m_MaximumHalfOpen > 0 ? m_MaximumHalfOpen
                                          : std::min({ std::max(kDefaultMaximumHalfOpen, maximumConnections), kMostDefaultHalfOpen, roomLeft });
    // Two channels, one for control and one for data, the same count ConnectENet asks for. The
    // zeros set no bandwidth limit.
    m_Host = enet_host_create(&address, size_t(maximumConnections + m_HalfOpenCap), 2, 0, 0);
    if (m_Host == nullptr)
        return false;
    m_Host->intercept = &Intercept;
    // A message of the limit still goes sealed.
    m_Host->maximumPacketSize = kMaxPacketBytes + SecureChannel::kOverhead;
    m_Host->maximumWaitingData = kMaxWaitingBytes;
    sockaddr_in bound = {};
    socklen_t size = sizeof(bound);
    // With local port 0 the system picks the port, so the real one is read back from the socket.
    m_BoundPort = getsockname(m_Host->socket, reinterpret_cast<sockaddr*>(&bound), &size) == 0 ? ntohs(bound.sin_port) : localPort;
    m_MaximumPeers = maximumConnections;
    // Serviced from now: the time it lay unused is no stall.
    m_ClockSeenMs = m_Clock();
    return true;
}

// Tells the other ends, waits up to blockMs for the connections to close, then frees the records
// and the host. Packets still in the queue are discarded, so the owner must take what it wants
// first.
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
    // The wait uses GetTimeMs and not m_Clock, so it ends even when a clock given to SetClock
    // stands still. With blockMs 0 the end is now and the loop does not run.
    const uint64_t end = GetTimeMs() + uint64_t(blockMs > 0 ? blockMs : 0);
    ENetEvent event;
    while (GetConnectionCount() > 0 && GetTimeMs() < end)
    {
        t_ServicingPeer = this;
        const int got = enet_host_service(m_Host, &event, 5);
        t_ServicingPeer = nullptr;
        SetTransportAccount(nullptr);
        if (got < 0)
            break;
        // Messages that still arrive are thrown away, but ENet has handed over their packets, so
        // they must be freed here.
        if (got > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
        if (got > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT)
        {
            delete static_cast<Connection*>(event.peer->data);
            // Cleared so that the sweep below does not delete the same record again.
            event.peer->data = nullptr;
        }
    }
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        // The records go before the host, because enet_host_destroy frees the peer array that
        // points to them.
        delete static_cast<Connection*>(m_Host->peers[i].data);
        m_Host->peers[i].data = nullptr;
    }
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    // The host is already null, so an observer that calls Shutdown from here returns at once.
    TellHeldBack(true);
    m_SetAside.clear();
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

int Peer::EstablishedIncomingCount() const
{
    int count = 0;
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
        if (const Connection* c = static_cast<const Connection*>(m_Host->peers[i].data))
            count += c->incoming && c->state == Connection::kConnected ? 1 : 0;
    return count;
}

int Peer::GetHalfOpenConnectionCount() const
{
    int count = 0;
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
    {
        const ENetPeer& peer = m_Host->peers[i];
        const Connection* c = static_cast<const Connection*>(peer.data);
        // A peer in use without a record counts as half-open: ENet has accepted it since
        // TrackIncoming last ran.
        count += c != nullptr ? (c->IsHalfOpen() ? 1 : 0) : (peer.state != ENET_PEER_STATE_DISCONNECTED ? 1 : 0);
    }
    return count;
}

void Peer::SetIncomingPassword(const char* bytes, int length)
{
    const std::string password(bytes != nullptr && length > 0 ? bytes : "", bytes != nullptr && length > 0 ? size_t(length) : 0);
    // Setting the same password again keeps its key and salt, which spares a new derivation and
    // leaves handshakes already under way with the salt they know.
    if (password == m_IncomingPassword && (password.empty() || m_PasswordKey != nullptr))
        return;
    m_IncomingPassword = password;
    // Dropping a derivation that still runs does not wait for it: its thread holds the job by
    // itself.
    m_PasswordKey.reset();
    if (password.empty())
        return;
    uint8_t salt[kPasswordSaltBytes];
    randombytes_buf(salt, sizeof(salt));
    // The key is not ready when this returns. Progress leaves connections in kVerifying waiting
    // until IsDone.
    m_PasswordKey.reset(new PasswordKeyDerivation(password, salt, m_PasswordHashCost));
}

void Peer::SetPasswordHashCost(const PasswordHashCost& cost)
{
    if (cost.opsLimit == m_PasswordHashCost.opsLimit && cost.memLimit == m_PasswordHashCost.memLimit)
        return;
    m_PasswordHashCost = cost;
    // A copy is taken because the stored password is cleared before it is set again. Setting it
    // derives the key anew at the new cost and under a new salt.
    const std::string password = m_IncomingPassword;
    m_IncomingPassword.clear();
    m_PasswordKey.reset();
    SetIncomingPassword(password.data(), int(password.size()));
}

// Returns the peer's record if it still belongs to it. ENet can reset a peer that never finished
// connecting without raising an event, and can then use it for another connection; the state and
// the connectID show this, and the leftover record is deleted. A Connection pointer kept from
// before the call may therefore be dangling.
Peer::Connection* Peer::RecordOf(ENetPeer& peer)
{
    Connection* connection = static_cast<Connection*>(peer.data);
    if (connection == nullptr || (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.connectID == connection->connectID))
        return connection;
    delete connection;
    peer.data = nullptr;
    return nullptr;
}

// Also finds attempts, handshakes and refused connections, so callers that need an established one
// must check the state too.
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

// True means the attempt has begun, or that the connection already stands; the outcome of an
// attempt comes later as a message from Receive. A second call while an attempt to the same
// address is under way returns false and leaves that attempt alone.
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
    // The attempt lasts attempts times intervalMs: 6 at 500 ms give 3000 ms. The spacing has a
    // floor that the budget has not: 10 at 50 ms still end after 500 ms, with requests paced to
    // 100 ms.
    const uint64_t budget = uint64_t(attempts > 0 ? attempts : 1) * uint64_t(intervalMs > 0 ? intervalMs : 1);
    Connection* connection = StartAttempt(target, budget, uint32_t(std::max(intervalMs, kShortestConnectIntervalMs)));
    if (connection == nullptr)
        return false;
    if (password != nullptr && passwordLength > 0)
    {
        connection->password.assign(password, size_t(passwordLength));
        connection->withPassword = true;
    }
    if (serverPublicKey != nullptr)
    {
        connection->presetKey = true;
        memcpy(connection->expectedKey, serverPublicKey, kHandshakeKeyBytes);
    }
    // Sends the first connect request now instead of at the next Service.
    enet_host_flush(m_Host);
    return true;
}

ENetPeer* Peer::ConnectENet(const SystemAddress& target)
{
    // ENet connects on the first ENet peer in the disconnected state: the ones set aside for this
    // end are shown to it in another state for the call.
    std::vector<ENetPeer*> hidden;
    for (size_t i = 0; i < m_SetAside.size();)
    {
        // Service reads m_ClockReadMs after its event loop, so a peer is given back once a service
        // at or past its time has taken in what was waiting. Erasing moves the next entry to this
        // index, which is why i stays.
        if (m_ClockReadMs >= m_SetAside[i].untilMs)
        {
            m_SetAside.erase(m_SetAside.begin() + long(i));
            continue;
        }
        ENetPeer& peer = m_Host->peers[m_SetAside[i].index];
        if (m_SetAside[i].target == target && peer.state == ENET_PEER_STATE_DISCONNECTED)
        {
            // Nothing but the connect call may run while the state is changed, as ENet would treat
            // the peer as a closed connection whose events are still to be handed out.
            peer.state = ENET_PEER_STATE_ZOMBIE;
            hidden.push_back(&peer);
        }
        ++i;
    }
    ENetAddress address = ToENet(target);
    ENetPeer* peer = enet_host_connect(m_Host, &address, 2, 0);
    // The real state comes back before the second try, or that try could not find these peers
    // either.
    for (ENetPeer* set : hidden)
        set->state = ENET_PEER_STATE_DISCONNECTED;
    // With no other ENet peer free, one set aside is better than none.
    if (peer == nullptr && !hidden.empty())
        peer = enet_host_connect(m_Host, &address, 2, 0);
    return peer;
}

void Peer::SetAsideGivenUpAttempt(const ENetPeer* peer, const SystemAddress& target)
{
    // The other end answers an attempt until its handshake time-out (taken to be ours) and
    // then sends a disconnect; twice that, read after, covers an other end that is slow too.
    SetAsidePeer set;
    set.index = size_t(peer - m_Host->peers);
    set.target = target;
    // With a handshake time-out of 5000 ms the peer is held back for 10000 ms, on the plain clock,
    // since the other end's time goes on while this program is paused.
    set.untilMs = m_Clock() + 2 * uint64_t(m_Timeouts.handshakeMs);
    // One entry for each ENet peer: giving up on it again replaces the target and starts the time
    // over.
    for (SetAsidePeer& known : m_SetAside)
        if (known.index == set.index)
        {
            known = set;
            return;
        }
    m_SetAside.push_back(set);
}

// Claims an ENet peer and gives it a record, or returns null when none is free. Password and
// expected key are left for the caller to fill in.
Peer::Connection* Peer::StartAttempt(const SystemAddress& target, uint64_t budgetMs, uint32_t intervalMs)
{
    ENetPeer* peer = ConnectENet(target);
    if (peer == nullptr)
        return nullptr;
    Connection* connection = new Connection();
    connection->peer = peer;
    connection->connectID = peer->connectID;
    connection->address = target;
    connection->attemptStartedMs = Now();
    connection->attemptBudgetMs = budgetMs;
    connection->attemptIntervalMs = intervalMs;
    // Attached before ENet is serviced again; TrackIncoming would otherwise take this peer for an
    // incoming connection.
    peer->data = connection;
    // The attempts end in Progress, on serviced time; ENet's own limit only ends one whose owner
    // stopped servicing the peer altogether.
    enet_peer_timeout(peer, 0, kUnservicedAttemptLimitMs, kUnservicedAttemptLimitMs);
    return connection;
}

// Starts a failed attempt again when a stall may have been the cause. It returns false when it did
// not, and OnDisconnect then reports the failure.
bool Peer::RetryAfterStall(const Connection& failed)
{
    // The password is wiped at the hello, so a password link cannot start again.
    if (!failed.stalled || failed.withPassword || Now() - failed.attemptStartedMs >= failed.attemptBudgetMs)
        return false;
    Connection* retry = StartAttempt(failed.address, failed.attemptBudgetMs, failed.attemptIntervalMs);
    if (retry == nullptr)
        return false;
    // The retry keeps the first start time, so stalls cannot stretch an attempt past its budget:
    // of 3000 ms with 1000 used, 2000 remain. The stalled mark is not carried over, so a further
    // retry needs a further stall.
    retry->attemptStartedMs = failed.attemptStartedMs;
    retry->presetKey = failed.presetKey;
    memcpy(retry->expectedKey, failed.expectedKey, kHandshakeKeyBytes);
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
        // The record of an established connection stays until ENet's disconnect event reaches
        // OnDisconnect, which deletes it and posts the message.
        enet_peer_disconnect(peer, kDisconnectNotice);
        enet_host_flush(m_Host);
        return;
    }
    // Without notice the connection is gone at once, with no word to the other end and no message
    // here. The address is read before the record that holds it is deleted.
    if (!connection->incoming && connection->state != Connection::kConnected)
        SetAsideGivenUpAttempt(peer, connection->address);
    delete connection;
    peer->data = nullptr;
    enet_peer_reset(peer);
}

// Deletes the record and frees its ENet peer at once. The reference is dead afterwards, so callers
// post their messages first and then leave the connection alone.
void Peer::Drop(Connection& connection, bool notify)
{
    ENetPeer* peer = connection.peer;
    if (!connection.incoming && connection.state != Connection::kConnected)
        SetAsideGivenUpAttempt(peer, connection.address);
    delete &connection;
    peer->data = nullptr;
    // Inside ENet's own receive nothing may be sent: the peer is only forgotten.
    if (notify)
        enet_peer_disconnect_now(peer, 0);
    else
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

bool Peer::IsConnectionSealed(const SystemAddress& address) const
{
    const Connection* connection = Find(address);
    return connection != nullptr && connection->state == Connection::kConnected && connection->channel.IsActive();
}

bool Peer::IsConnectionAuthenticated(const SystemAddress& address) const
{
    const Connection* connection = Find(address);
    return connection != nullptr && connection->state == Connection::kConnected && connection->authenticated;
}

// Queues a message for one connection or for several, and returns true if at least one took it.
// Empty messages and those above kMaxPacketBytes are refused.
bool Peer::Send(const BitStream& stream, PacketPriority, PacketReliability reliability, int, const SystemAddress& address, bool broadcast)
{
    if (m_Host == nullptr || stream.GetNumberOfBytesUsed() == 0 || stream.GetNumberOfBytesUsed() > kMaxPacketBytes)
        return false;
    bool sent = false;
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        Connection* c = static_cast<Connection*>(m_Host->peers[i].data);
        if (c == nullptr || c->state != Connection::kConnected)
            continue;
        // In a broadcast the address names the one to leave out: with A, B and C connected, a
        // broadcast with A's address goes to B and C. Otherwise it names the sole receiver.
        if (broadcast ? c->address == address : c->address != address)
            continue;
        // The send stands left of the ||, so it runs for each receiver even after an earlier one
        // succeeded.
        sent = SendSealed(*c, kDataChannel, stream.GetData(), stream.GetNumberOfBytesUsed(), ENetFlags(reliability)) || sent;
    }
    return sent;
}

bool Peer::SendSealed(Connection& connection, uint8_t channel, const uint8_t* data, size_t length, int flags)
{
    std::vector<uint8_t> sealed;
    // Until the channel is active the bytes go out as they are, which the first handshake messages
    // rely on. The vector outlives the branch because data points into it until ENet has copied
    // it.
    if (connection.channel.IsActive())
    {
        connection.channel.Seal(SecureChannel::Lane(channel, LaneOrderOf(flags)), data, length, sealed);
        data = sealed.data();
        length = sealed.size();
    }
    ENetPacket* packet = enet_packet_create(data, length, flags);
    if (packet == nullptr)
        return false;
    if (enet_peer_send(connection.peer, channel, packet) == 0)
        return true;
    // ENet takes over the packet when the send succeeds; after a failure it is still ours to free.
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
    // Whether this goes out sealed depends on the channel at this moment, so the order of sending
    // and activating it matters to the other end.
    SendSealed(connection, kControlChannel, stream.GetData(), stream.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
}

// Services the host on each call and then hands out the oldest packet. Calling it until it returns
// null empties the queue.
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
    // Comes first so that the handlers and Progress judge time-outs by the time of this service.
    AdvanceServicedTime();
    ENetEvent event;
    t_ServicingPeer = this;
    while (m_Host != nullptr && enet_host_service(m_Host, &event, 0) > 0)
    {
        // What the kit allocates itself counts against no connection.
        SetTransportAccount(nullptr);
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
        case ENET_EVENT_TYPE_RECEIVE:
            // The packet is destroyed right after, so OnReceive copies the bytes it keeps.
            OnReceive(event.peer, event.channelID, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer, event.data); break;
        default: break;
        }
    }
    t_ServicingPeer = nullptr;
    SetTransportAccount(nullptr);
    m_ClockReadMs = m_Clock();
    if (m_Host != nullptr)
    {
        // Runs after the waiting events, so an answer that has already arrived counts before a
        // time-out is judged.
        Progress();
        enet_host_flush(m_Host);
    }
    TellHeldBack(false);
}

void Peer::TrackIncoming()
{
    // A peer without a record is one ENet is still accepting: ours all have one from the start.
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
    {
        ENetPeer& peer = m_Host->peers[i];
        // RecordOf first clears a leftover record, so a peer that ENet has used again is given a
        // new one here.
        if (RecordOf(peer) != nullptr || peer.state == ENET_PEER_STATE_DISCONNECTED)
            continue;
        Connection* connection = new Connection();
        connection->peer = &peer;
        connection->connectID = peer.connectID;
        connection->address = FromENet(peer.address);
        connection->incoming = true;
        connection->state = Connection::kAwaitingConnect;
        // The handshake time-out of an incoming connection runs from here, even if the other end
        // sends nothing more.
        connection->startedMs = Now();
        peer.data = connection;
    }
}

// ENet doubles the wait after each resend. At an interval of 200 ms a first wait of 500 is cut to
// 200; after the resend it has become 400 and is cut to 200 again, which is why this runs at each
// Progress.
void Peer::PaceConnectRequests(const Connection& connection)
{
    ENetPeer* peer = connection.peer;
    if (peer->state != ENET_PEER_STATE_CONNECTING)
        return;
    ENetListIterator end = enet_list_end(&peer->sentReliableCommands);
    for (ENetListIterator at = enet_list_begin(&peer->sentReliableCommands); at != end; at = enet_list_next(at))
    {
        // The list node is the first member of the command, so a pointer to one is a pointer to
        // the other.
        ENetOutgoingCommand* command = reinterpret_cast<ENetOutgoingCommand*>(at);
        if (command->roundTripTimeout <= connection.attemptIntervalMs)
            continue;
        command->roundTripTimeout = connection.attemptIntervalMs;
        // The transport looks at its sent commands again from this time on.
        const uint32_t due = command->sentTime + command->roundTripTimeout;
        // The comparison copes with ENet's 32-bit millisecond clock wrapping round.
        if (ENET_TIME_LESS(due, peer->nextTimeout))
            peer->nextTimeout = due;
    }
}

void Peer::Progress()
{
    TrackIncoming();
    const uint64_t now = Now();
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
    {
        Connection* c = static_cast<Connection*>(m_Host->peers[i].data);
        if (c == nullptr)
            continue;
        // For an outgoing connection startedMs stays 0 until the other end answers. Until then the
        // attempt's budget applies, afterwards the handshake time-out below.
        if (!c->incoming && c->startedMs == 0 && now - c->attemptStartedMs >= c->attemptBudgetMs)
        {
            // Nobody answered the attempts.
            PushID(c->address, c->identity, kIDConnectionAttemptFailed);
            Drop(*c, true);
            continue;
        }
        if (!c->incoming && c->startedMs == 0)
            PaceConnectRequests(*c);
        // The slow key derivations run on their own threads, and these two steps pick up their
        // results. A connection in kVerifying also goes on when m_PasswordKey is null, since there
        // is then no key left to wait for.
        if (c->state == Connection::kDeriving && c->derivation->IsDone())
            SendProof(*c);
        else if (c->state == Connection::kVerifying && (m_PasswordKey == nullptr || m_PasswordKey->IsDone()))
            Verify(*c);
        // An incoming connection is timed in each state short of connected. An outgoing one is
        // left out once refused, so it is not reported as failed here.
        const bool handshaking = c->incoming ? c->state != Connection::kConnected
                                             : c->startedMs != 0 && c->state != Connection::kConnected && c->state != Connection::kRefused;
        if (!handshaking || now - c->startedMs < m_Timeouts.handshakeMs)
            continue;
        if (!c->incoming)
            PushID(c->address, c->identity, kIDConnectionAttemptFailed);
        Drop(*c, true);
    }
    // Beyond the cap the address that holds the most gives up its oldest first.
    while (GetHalfOpenConnectionCount() > m_HalfOpenCap)
    {
        std::vector<Connection*> connections;
        const int trimmed = ChooseSlotToTrim(HalfOpenSlots(connections));
        if (trimmed < 0)
            break;
        Drop(*connections[size_t(trimmed)], true);
    }
}

// Fills two lists in step: the index a chooser returns for the slots is also the index of the
// connection to drop. The pointers hold until the next drop.
std::vector<HalfOpenSlot> Peer::HalfOpenSlots(std::vector<Connection*>& connections) const
{
    std::vector<HalfOpenSlot> slots;
    connections.clear();
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
        if (Connection* c = static_cast<Connection*>(m_Host->peers[i].data))
            if (c->IsHalfOpen())
            {
                HalfOpenSlot slot;
                slot.host = c->address.binaryAddress;
                slot.startedMs = c->startedMs;
                slots.push_back(slot);
                connections.push_back(c);
            }
    return slots;
}

// Decides, within ENet's receive, whether a connect request may reach the transport. Peers
// accepted earlier in the same service are given records first, so that they count and can be
// chosen.
bool Peer::MakeRoomForNewcomer(const SystemAddress& from)
{
    TrackIncoming();
    if (Find(from) != nullptr)
        return true; // a repeated request, or one ENet answers on its own
    // With a cap of 8 and 7 half-open, the newcomer becomes the eighth; with 8 already there one
    // has to give way or the newcomer is turned away.
    if (GetHalfOpenConnectionCount() < m_HalfOpenCap)
        return true;
    std::vector<Connection*> connections;
    const NewcomerChoice choice = ChooseSlotForNewcomer(HalfOpenSlots(connections), from.binaryAddress, Now(), HalfOpenGraceMs());
    if (choice.heldBack)
    {
        ++m_HeldBackCount;
        m_HeldBack.Count(from.binaryAddress, Now(), m_HeldBackToTell);
    }
    if (choice.evict < 0)
        return false;
    // Dropped without notice, because this runs inside ENet's receive, where nothing may be sent.
    Drop(*connections[size_t(choice.evict)], false);
    return true;
}

// Passes the counts of newcomers held back to the observer. Entries already in m_HeldBackToTell
// are told at once; the one-second limit applies to the search for quiet addresses.
void Peer::TellHeldBack(bool all)
{
    // The quiet addresses' counts are looked for once a second.
    if (all)
        m_HeldBack.CollectAll(m_HeldBackToTell);
    else if (Now() - m_HeldBackCollectedMs >= 1000)
    {
        m_HeldBackCollectedMs = Now();
        m_HeldBack.Collect(Now(), m_HeldBackToTell);
    }
    std::vector<HeldBackNewcomers::Told> told;
    // The list is emptied before the observer is called, so entries added during the calls wait
    // for the next time. Without an observer they are discarded.
    told.swap(m_HeldBackToTell);
    if (m_HeldBackObserver)
        for (const HeldBackNewcomers::Told& one : told)
            m_HeldBackObserver(one);
}

// Opens a sealed packet, sends control messages to OnControl and queues data for the owner. Data
// on a connection not yet established is dropped.
void Peer::OnReceive(ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t length)
{
    Connection* connection = static_cast<Connection*>(peer->data);
    if (connection == nullptr || length == 0 || connection->state == Connection::kRefused)
        return;
    std::vector<uint8_t> bytes;
    // Noted before the message is handled and passed on, so OnControl knows how this message
    // arrived even if handling it changes the channel.
    const bool sealed = connection->channel.IsActive();
    if (sealed)
    {
        const SecureChannel::OpenResult opened = connection->channel.Open(data, length, bytes);
        if (opened != SecureChannel::kOpened)
        {
            if (connection->state == Connection::kConnected)
            {
                // Damaged in transit or not sent by the other end of the key exchange; a copy of
                // a packet already taken is reported once per connection.
                if (opened == SecureChannel::kDamaged || !connection->replayReported)
                    PushID(connection->address, connection->identity, kIDModifiedPacket);
                connection->replayReported = connection->replayReported || opened == SecureChannel::kReplayed;
            }
            else if (!connection->incoming)
                FailOutgoing(*connection, kIDSecurityKeyMismatch);
            return;
        }
    }
    else
        bytes.assign(data, data + length);
    if (channel == kControlChannel)
    {
        OnControl(*connection, bytes.data(), bytes.size(), sealed);
        return;
    }
    if (connection->state != Connection::kConnected)
        return;
    // One byte of ID and eight of time make the 9 bytes. The sender's time is shifted to this
    // end's clock in place: 5000 with an offset of -1200 becomes 3800, or 0x0ED8, written back
    // highest byte first.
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

void Peer::OnDisconnect(ENetPeer* peer, uint32_t reason)
{
    // Owns the record until the function returns, because the retry and the messages below still
    // read it.
    std::unique_ptr<Connection> connection(static_cast<Connection*>(peer->data));
    if (connection == nullptr)
        return;
    // ENet may hand the same peer to a new attempt.
    peer->data = nullptr;
    if (!connection->incoming && connection->state != Connection::kConnected)
        SetAsideGivenUpAttempt(peer, connection->address);
    // An established connection reports a farewell or a loss, depending on the reason sent. An
    // outgoing attempt reports failure unless it starts again; an incoming one that never got
    // through leaves no message.
    if (connection->state == Connection::kConnected)
        PushID(connection->address, connection->identity, reason == kDisconnectNotice ? kIDDisconnectionNotification : kIDConnectionLost);
    else if (!connection->incoming && connection->state != Connection::kRefused && !RetryAfterStall(*connection))
        PushID(connection->address, connection->identity, kIDConnectionAttemptFailed);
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
    PostLocal(from, identity, std::vector<uint8_t>(1, id));
}

void Peer::PostLocal(const SystemAddress& from, uint64_t identity, std::vector<uint8_t> bytes)
{
    std::unique_ptr<Packet> packet(new Packet());
    packet->systemAddress = from;
    packet->identity = identity;
    packet->bytes = std::move(bytes);
    // Sets the kit's own messages apart from received ones, whose first byte the other end chooses
    // and which could carry the same ID.
    packet->raisedByKit = true;
    m_Received.push_back(std::move(packet));
}

void Peer::SetOutOfBandHandler(uint32_t tag, OutOfBandHandler handler)
{
    if (handler)
        m_OutOfBand[tag] = std::move(handler);
    else
        m_OutOfBand.erase(tag);
}

// Sends one datagram straight through the host's socket, outside ENet's queues: it needs no
// connection, is not repeated when lost and is not sealed.
bool Peer::SendOutOfBand(const SystemAddress& to, uint32_t tag, const uint8_t* payload, size_t length)
{
    if (m_Host == nullptr || length > kMaxOutOfBandPayload || !to.IsAssigned())
        return false;
    uint8_t datagram[kTagBytes + kMaxOutOfBandPayload];
    // The tag goes out highest byte first, with shifts of 24, 16, 8 and 0, the order in which
    // InterceptDatagram puts it together.
    for (size_t i = 0; i < kTagBytes; ++i)
        datagram[i] = uint8_t(tag >> (24 - 8 * i));
    if (length > 0)
        memcpy(datagram + kTagBytes, payload, length);
    ENetAddress address = ToENet(to);
    ENetBuffer buffer;
    buffer.data = datagram;
    buffer.dataLength = kTagBytes + length;
    // ENet returns the bytes sent, 0 when the socket would block and a negative number on an
    // error, so just a positive result counts.
    return enet_socket_send(m_Host->socket, &address, &buffer, 1) > 0;
}

bool Peer::Ping(const char* host, uint16_t port)
{
    SystemAddress target;
    if (m_Host == nullptr || !ResolveHost(host, port, target))
        return false;
    BitStream time;
    // The other end sends these 8 bytes back unchanged, so the pong carries this clock's own
    // sending time and the two clocks need not agree.
    time.WriteUInt64(GetTimeMs());
    return SendOutOfBand(target, kPingTag, time.GetData(), time.GetNumberOfBytesUsed());
}

// Returns true when the datagram is dealt with and ENet must not read it. Connect requests are
// sorted out first, then pings and registered tags; the rest is ENet's traffic, whose commands are
// checked before ENet reads them.
bool Peer::InterceptDatagram(uint8_t* data, size_t& length, const SystemAddress& from)
{
    // Ends the previous datagram's charge, so that its connection does not pay for this one.
    SetTransportAccount(nullptr);
    // A newcomer turned away is not the transport's to read: it asks again.
    if (IsConnectRequest(data, length))
        return !MakeRoomForNewcomer(from);
    if (length < kTagBytes || length > kTagBytes + kMaxOutOfBandPayload)
    {
        CheckTransportCommands(data, length, from);
        return false;
    }
    const uint32_t tag = (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | uint32_t(data[3]);
    const uint8_t* payload = data + kTagBytes;
    const size_t payloadBytes = length - kTagBytes;
    if ((tag == kPingTag || tag == kPongTag) && payloadBytes == 8)
    {
        if (tag == kPingTag)
            SendOutOfBand(from, kPongTag, payload, payloadBytes);
        else
        {
            // Each byte starts as kIDPong and the copy overwrites all but the first. The identity
            // is 0 because a pong belongs to no connection.
            std::vector<uint8_t> bytes(1 + payloadBytes, kIDPong);
            memcpy(bytes.data() + 1, payload, payloadBytes);
            PostLocal(from, 0, std::move(bytes));
        }
        return true;
    }
    const auto handler = m_OutOfBand.find(tag);
    if (handler == m_OutOfBand.end())
    {
        CheckTransportCommands(data, length, from);
        return false;
    }
    handler->second(from, payload, payloadBytes);
    return true;
}

// Holds a datagram for a known peer to that connection's memory budget and cuts length down to
// what the transport may read.
void Peer::CheckTransportCommands(uint8_t* data, size_t& length, const SystemAddress& from)
{
    DatagramHeader header;
    // The transport reads nothing else of a datagram that names no known peer of that address,
    // or that is compressed (it has no decompressor).
    if (m_Host == nullptr || !ReadDatagramHeader(data, length, header) || header.compressed || header.peerID >= m_Host->peerCount)
        return;
    ENetPeer& peer = m_Host->peers[header.peerID];
    if (FromENet(peer.address) != from || peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE)
        return;
    // Checked in every state: the acknowledgement of the transport's connect reply makes the peer
    // connected within the datagram that carries it, and the commands after it are kept as a
    // connected peer's. A peer the transport accepted since the last service gets its record now,
    // so that its datagram counts against it.
    if (RecordOf(peer) == nullptr)
        TrackIncoming();
    Connection* connection = static_cast<Connection*>(peer.data);
    TransportBudget budget;
    // A half-open connection has its own limit and also shares a total with the other half-open
    // ones. For an established one that total does not apply, so the sum is not worked out.
    budget.halfOpen = connection->state != Connection::kConnected;
    budget.held = connection->account->GetBytes();
    budget.limit = budget.halfOpen ? kMaxHeldBytesPerHalfOpenConnection : kMaxHeldBytesPerConnection;
    budget.halfOpenHeld = budget.halfOpen ? GetHeldBytesOfHalfOpenConnections() : 0;
    budget.halfOpenLimit = kMaxHeldBytesOfHalfOpenConnections;
    const DatagramVerdict verdict = CheckDatagramCommands(peer, data, length, header, budget);
    length = verdict.length;
    // Stays in force while ENet reads this datagram, so what it allocates is charged to this
    // connection. The next datagram or the service loop clears it.
    SetTransportAccount(connection->account);
    if (verdict.refused == 0)
        return;
    m_RefusedCommands += uint64_t(verdict.refused);
    // Two bytes, the ID and the reason. The connection goes on.
    PostLocal(from, connection->identity, std::vector<uint8_t> { kIDTrafficRefused, verdict.reason });
}

size_t Peer::GetHeldBytes(const SystemAddress& address) const
{
    const Connection* connection = Find(address);
    return connection != nullptr ? connection->account->GetBytes() : 0;
}

size_t Peer::GetHeldBytesOfHalfOpenConnections() const
{
    size_t bytes = 0;
    for (size_t i = 0; m_Host != nullptr && i < m_Host->peerCount; ++i)
        if (const Connection* c = static_cast<const Connection*>(m_Host->peers[i].data))
            bytes += c->state != Connection::kConnected ? c->account->GetBytes() : 0;
    return bytes;
}

void Peer::ObserveWire(uint8_t* data, size_t length) const
{
    // Called ahead of InterceptDatagram and with writable bytes, so whatever the observer changes
    // is what is read afterwards.
    if (m_WireObserver)
        m_WireObserver(data, length);
}

SystemAddress Peer::GetLocalAddressToward(const SystemAddress& target) const
{
    SystemAddress local;
    local.port = m_BoundPort;
    // Connecting a UDP socket sends nothing; it makes the system choose a route, and getsockname
    // then tells the local address of that route. The port returned is the host's own, not this
    // socket's, and the address stays unassigned if a step fails.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return local;
    sockaddr_in remote = {};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = target.binaryAddress;
    remote.sin_port = htons(target.port != 0 ? target.port : 9);
    sockaddr_in own = {};
    socklen_t size = sizeof(own);
    if (connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&own), &size) == 0)
        local.binaryAddress = own.sin_addr.s_addr;
    close(fd);
    return local;
}

int Peer::GetLastPing(const SystemAddress& address) const
{
    const Connection* connection = Find(address);
    if (connection == nullptr || connection->state != Connection::kConnected)
        return -1;
    // ENet's running average in milliseconds, not the time of a single ping.
    return int(connection->peer->roundTripTime);
}

SystemAddress Peer::GetExternalID(const SystemAddress& target) const
{
    // A known target gives its own answer, even if unassigned so far. For others the first
    // connection that has reported an address serves.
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
    // Registering a name again replaces its handler.
    m_Calls[name] = std::move(handler);
}

void Peer::WriteCall(BitStream& out, const std::string& name, const BitStream& arguments, bool timestamp, uint64_t time)
{
    if (timestamp)
    {
        // The ID and the time fill the first 9 bytes of a direct call, where OnReceive shifts the
        // time to the receiver's clock before HandleCall reads it.
        out.WriteUInt8(kIDTimestamp);
        out.WriteUInt64(time);
    }
    out.WriteUInt8(kIDCall);
    out.WriteString(name, 255);
    // The length is in bits, because the message is sent in whole bytes: 13 bits of arguments must
    // not be read back as 16.
    out.WriteUInt32(uint32_t(arguments.GetNumberOfBitsUsed()));
    // Reading moves the stream's read position, so a copy is read and the caller's arguments stay
    // as they were.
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
    // The relay's own message ID and the final target go in front, so the message starts as a
    // relay message with the complete call behind it.
    out.WriteUInt8(relayMessage);
    out.WriteAddress(finalTarget);
    WriteCall(out, name, arguments, timestamp, time);
    return Send(out, priority, reliability, channel, relay, false);
}

// Returns an empty string when the handler was called, otherwise the reason it was not.
// unknownName is filled just when the call was well formed but its name is not registered.
std::string Peer::HandleCall(const Packet& packet, std::string* unknownName)
{
    BitStream in(packet.data(), packet.length());
    uint8_t id = 0;
    // Stays 0 for a call without a timestamp, and the handler is given that 0.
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
    // The count comes from the sender: a message that claims 100 bits with 40 left is refused
    // before anything is copied.
    if (!in.ReadString(name, 255) || !in.ReadUInt32(bits) || bits > in.GetNumberOfUnreadBits())
        return "Call message cut short";
    auto found = m_Calls.find(name);
    if (found == m_Calls.end())
    {
        if (unknownName != nullptr)
            *unknownName = name;
        return "Call " + name + " is not registered";
    }
    BitStream arguments;
    // The handler gets a stream of its own holding just the arguments, so it reads from their
    // start and not into the rest of the message.
    arguments.WriteStreamBits(in, bits);
    found->second(arguments, packet, time, name);
    return std::string();
}
} // namespace NetworkKit
