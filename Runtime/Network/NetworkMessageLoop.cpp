/*
 * Each NetworkUpdate drains the peer's received packets, handing each one to the NAT client, the
 * master server interface or ProcessMessage, and then sends what has become due. ProcessMessage
 * switches on the message number, and its handlers change the shared state: peer type, player list
 * and server address. Joining runs from OnConnectionAccepted on the client to RegisterClient on
 * the server and back to OnServerInitReply, which makes the peer a client. View ID batches pass a
 * refusal check and the address's share before the pool gives one. What a peer does wrong is
 * counted against its address, and that count decides whether a line is logged.
 */
#include <algorithm>
#include <cstdio>
#include "Platform/NetworkKit/DatagramCheck.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::SystemAddress;

// RegisterReservedCalls ties these names to their handlers. SendViewIDBatch calls the client by
// name, so both ends must spell a name alike for the handler to be found.
const char* const kNetworkInstantiateCall = "__RPCNetworkInstantiate";
const char* const kRequestViewIDBatchCall = "__RPCRequestViewIDBatch";
const char* const kReceiveViewIDBatchCall = "__RPCReceiveViewIDBatch";
const char* const kNetworkDestroyCall = "__RPCNetworkDestroy";

namespace
{
    // Comes first after the message number in both the client init and the server's reply, so it
    // has to be read before the fields behind it. RegisterClient puts the client's value in its
    // log line.
    const int kProtocolVersion = 1;
    // More batches than this in one reply are refused before anything is allocated.
    const int32_t kMaxBatchesInReply = 1 << 16;

    // The format may hold up to two %s and nothing else; with one, the second argument is ignored.
    // Text beyond 511 characters is cut by snprintf.
    std::string Format(const char* format, const std::string& a, const std::string& b = std::string())
    {
        char text[512];
        snprintf(text, sizeof(text), format, a.c_str(), b.c_str());
        return text;
    }

    // A fault line is cut here: a peer's text in it is not written whole.
    const size_t kMaxFaultLineLength = 2048;

    // The notices only the kit raises: connection outcomes and ends, tampering and pongs. No
    // peer sends one: its own messages are calls (11), time-stamped messages (27) and the
    // engine's numbers from 127 up; the plug-ins' answers (69, 78-80, 108) come from services.
    bool IsKitNotice(int number)
    {
        // The first test takes a whole range with both ends included, so each number between the
        // two has to stay one that only the kit raises.
        return (number >= NetworkKit::kIDConnectionRequestAccepted && number <= NetworkKit::kIDInvalidPassword)
            || number == NetworkKit::kIDModifiedPacket || number == NetworkKit::kIDPong || number == NetworkKit::kIDTrafficRefused;
    }

    // Why the kit cut commands out of a datagram, for the fault's line.
    std::string TrafficRefusalText(const Packet& packet)
    {
        // The reason is the byte after the message number. A notice of one byte carries none, and
        // is read as 0 instead of reading past its end.
        const uint8_t reason = packet.length() > 1 ? packet.data()[1] : 0;
        char text[160];
        switch (reason)
        {
        case NetworkKit::kRefusedFragmentCount: return "a fragment claims more fragments than its message has bytes";
        case NetworkKit::kRefusedConnectionHolding:
            snprintf(text, sizeof(text), "the connection's messages would hold more than %zu bytes", NetworkKit::kMaxHeldBytesPerConnection);
            return text;
        case NetworkKit::kRefusedHalfOpenHolding:
            snprintf(text, sizeof(text), "connections still in their handshake would hold more than %zu bytes",
                NetworkKit::kMaxHeldBytesOfHalfOpenConnections);
            return text;
        default: return "it holds commands the network kit does not take";
        }
    }

    // Finds the number that ProcessMessage switches on. A time-stamped message starts with the
    // marker, then eight bytes that are skipped, then the real number at index 9, so it needs at
    // least ten bytes. With nine or fewer the marker itself is returned, which has no case in the
    // switch and is reported as unhandled. An empty packet gives -1.
    int MessageNumber(const Packet& packet)
    {
        if (packet.length() == 0)
            return -1;
        if (packet.data()[0] == NetworkKit::kIDTimestamp && packet.length() > 9)
            return packet.data()[9];
        return packet.data()[0];
    }

    void RunPingThreadEntry(PingTime* ping) { RunPing(*ping); }
    // The thread passes its argument untyped, so it must be the PingTime given to Run. The exit
    // code is 0 whatever the ping's result.
    int PingThreadEntry(void* user)
    {
        RunPingThreadEntry(static_cast<PingTime*>(user));
        return 0;
    }
}

// The handlers hold the manager by reference, so it must outlive their registration, and its peer
// must exist before this is called.
void RegisterReservedCalls(NetworkManager& manager)
{
    NetworkKit::Peer* peer = manager.GetPeer();
    peer->RegisterCall(kRequestViewIDBatchCall, [&manager](BitStream&, const Packet& sender, uint64_t, const std::string&) {
        manager.OnRequestViewIDBatch(sender);
    });
    peer->RegisterCall(kReceiveViewIDBatchCall, [&manager](BitStream& arguments, const Packet& sender, uint64_t, const std::string&) {
        uint32_t batch = 0;
        const ConnectedPlayer* server = manager.GetPlayer(0);
        // A batch counts only from the address of player 0, taken here as the server. An index
        // above 0x7FFFFFFF would turn negative as an int, and negative numbers mean "no batch"
        // elsewhere, so 0x80000000 is refused.
        if (!arguments.ReadUInt32(batch) || server == nullptr || server->address != sender.systemAddress || batch > 0x7FFFFFFFu)
        {
            manager.ReportPeerFault(sender.systemAddress, kPeerFaultUnhandledMessage, "Failed receiving RPC batch index");
            return;
        }
        if (!manager.GetViewIDPool().FeedReceivedBatch(int(batch)))
        {
            manager.ReportPeerFault(sender.systemAddress, kPeerFaultUnhandledMessage, "Failed receiving RPC batch index");
            return;
        }
        // Reached only when the pool took the batch; a refused reply leaves the number of
        // outstanding requests as it was.
        manager.GetViewIDPool().AddOutstandingRequests(-1);
    });
    peer->RegisterCall(kNetworkInstantiateCall, [&manager](BitStream& arguments, const Packet& sender, uint64_t timestamp, const std::string&) {
        manager.OnNetworkInstantiate(arguments, sender, timestamp);
    });
    peer->RegisterCall(kNetworkDestroyCall, [&manager](BitStream& arguments, const Packet& sender, uint64_t, const std::string&) {
        manager.OnNetworkDestroy(arguments, sender);
    });
    for (const std::string& name : GetRegisteredRemoteCallNames())
        manager.RegisterRemoteCall(name);
}

// Returns the batch's index, or a negative number when the pool has none to give. The flag is set
// at the first failure, so the error is not repeated for each further request.
int NetworkManager::AssignViewIDBatch(int playerID)
{
    const int batch = m_ViewIDPool.AssignBatch(playerID);
    if (batch < 0 && !m_ViewIDSpaceToldUsedUp)
    {
        m_ViewIDSpaceToldUsedUp = true;
        ErrorString(("The view IDs are used up: no more batches of " + std::to_string(m_ViewIDPool.GetBatchSize())
            + " view IDs can be handed out until the server is started again.").c_str());
    }
    return batch;
}

// Returns null when the player may have a batch, and then leaves limit untouched. Otherwise the
// result is a printf format with one %d, to be filled with limit. Nothing is changed here, so
// RequestViewIDBatch and GrantViewIDBatch can both ask. With a maximum of 4, a player given 3
// batches passes and one given 4 is refused.
const char* NetworkManager::ViewIDBatchRefusal(int playerID, int& limit) const
{
    if (GetViewIDBatchesGiven(playerID) >= m_MaxViewIDBatchesPerPlayer)
    {
        limit = m_MaxViewIDBatchesPerPlayer;
        return "the player has been given %d batches, the most a player may take";
    }
    // The last batches are held for the server. With 8 reserved, a request at 9 remaining passes
    // and leaves 8, while the next one is refused.
    if (m_ViewIDPool.GetRemainingBatchCount() <= m_ReservedServerViewIDBatches)
    {
        limit = int(m_ViewIDPool.GetRemainingBatchCount());
        return "the view IDs left (%d batches) are kept for the server's own";
    }
    return nullptr;
}

// Takes a batch from the pool and counts it for the player, or reports the refusal and returns -1.
// The check is made here even though RequestViewIDBatch has made it, because a request that waited
// for its share is granted later, when the counts may have changed.
int NetworkManager::GrantViewIDBatch(const ConnectedPlayer& player)
{
    const int playerID = player.playerIndex;
    int limit = 0;
    const char* reason = ViewIDBatchRefusal(playerID, limit);
    const int batch = reason == nullptr ? AssignViewIDBatch(playerID) : -1;
    if (batch >= 0)
    {
        // Counted only once a batch was really taken, so refusals do not bring a player nearer to
        // its maximum.
        ++m_ViewIDBatchesOfPlayer[playerID];
        return batch;
    }
    ReportPeerFaultWith(player.address, kPeerFaultRefusedBatch, [&] {
        // The starting text stands for the case where the check passed but the pool had nothing to
        // assign. Otherwise the refusal's own format replaces it.
        char text[160] = "the view IDs are used up";
        if (reason != nullptr)
            snprintf(text, sizeof(text), reason, limit);
        return "View ID batch request from " + player.address.ToString() + " (player " + std::to_string(playerID) + ") was refused: " + text + ".";
    });
    return -1;
}

// Returns a batch to be sent at once, or -1 both for a refusal and for a request that now waits. A
// caller can't tell the two apart and need not: a waiting request is answered later by
// ServeWaitingViewIDBatchRequests.
int NetworkManager::RequestViewIDBatch(const ConnectedPlayer& player, bool joining)
{
    // A request refused for good takes nothing from the share.
    int limit = 0;
    // GrantViewIDBatch meets the same refusal, so this call reports the fault and returns -1
    // without the share being asked.
    if (ViewIDBatchRefusal(player.playerIndex, limit) != nullptr)
        return GrantViewIDBatch(player);
    const ViewIDBatchShares::Outcome outcome = m_ViewIDBatchShares.Request(player.address.binaryAddress, player.playerIndex, m_WallClock(), joining);
    if (outcome == ViewIDBatchShares::kGranted)
        return GrantViewIDBatch(player);
    if (outcome == ViewIDBatchShares::kWaiting)
    {
        DetailLog("View ID batch request of player " + std::to_string(player.playerIndex) + " waits for its address's share.");
        return -1;
    }
    ReportPeerFaultWith(player.address, kPeerFaultRefusedBatch, [&] {
        return "View ID batch request from " + player.address.ToString() + " (player " + std::to_string(player.playerIndex) + ") was refused: "
            + std::to_string(m_ViewIDBatchShares.GetLimits().waitingPerPlayer)
            + " of its requests wait for its address's share already, the most a player may have waiting.";
    });
    return -1;
}

void NetworkManager::ServeWaitingViewIDBatchRequests()
{
    // The callback answers whether the player got a batch. It is false when the player has left
    // since asking, or when GrantViewIDBatch refuses. The batch goes out as a message of its own,
    // since the init reply has long been sent.
    m_ViewIDBatchShares.ServeWaiting(m_WallClock(), [this](int playerID) {
        const ConnectedPlayer* player = FindPlayer(playerID);
        const int batch = player != nullptr ? GrantViewIDBatch(*player) : -1;
        if (batch < 0)
            return false;
        SendViewIDBatch(*player, batch);
        return true;
    });
}

// Only the batch's index is sent. The client knows the batch size from the init reply, which goes
// out reliable and ordered in the same way and whose handler resets the pool that this batch is
// fed into.
void NetworkManager::SendViewIDBatch(const ConnectedPlayer& player, int batch)
{
    BitStream reply;
    reply.WriteUInt32(uint32_t(batch));
    if (m_Peer->Call(kReceiveViewIDBatchCall, reply, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, player.address, false, false, 0))
        DetailLog("Sent batch " + std::to_string(batch) + " of size " + std::to_string(m_ViewIDPool.GetBatchSize()) + " to "
            + std::to_string(player.playerIndex) + "\n");
    else
        ErrorLog("Failed to send RPC batch to client!");
}

int NetworkManager::GetViewIDBatchesGiven(int playerID) const
{
    // Looked up with find and not with the index operator, which would add an entry for each
    // player asked about. A player without an entry has been given 0.
    const auto found = m_ViewIDBatchesOfPlayer.find(playerID);
    return found != m_ViewIDBatchesOfPlayer.end() ? found->second : 0;
}

void NetworkManager::OnRequestViewIDBatch(const Packet& sender)
{
    // On a peer that is not a server nobody is looked up, so the request ends in the same fault as
    // one from an address that is no player's.
    const ConnectedPlayer* found = IsServer() ? FindPlayer(sender.systemAddress) : nullptr;
    if (found == nullptr)
    {
        ReportPeerFault(sender.systemAddress, kPeerFaultUnhandledMessage, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const int playerID = found->playerIndex;
    // A player holds only so many batches it has not used; the requests of a burst of
    // instantiations come with IDs in use, and so stay below it.
    const int unused = m_ViewIDPool.GetUnusedBatches(playerID);
    // Tested before RequestViewIDBatch, so a player at the limit neither draws on its address's
    // share nor adds a waiting request. With a limit of 3, holding 2 unused batches still allows a
    // request and holding 3 does not.
    if (unused >= m_MaxUnusedViewIDBatches)
    {
        ReportPeerFaultWith(sender.systemAddress, kPeerFaultRefusedBatch, [&] {
            return "View ID batch request from " + sender.systemAddress.ToString() + " (player " + std::to_string(playerID)
                + ") was refused: the player holds " + std::to_string(unused) + " batches it has not used, the most a player may hold.";
        });
        return;
    }
    const int batch = RequestViewIDBatch(*found);
    // A negative result needs no answer here: the refusal has been reported already, or the batch
    // follows when the share allows it.
    if (batch >= 0)
        SendViewIDBatch(*found, batch);
}

// One thread serves the pings one at a time. If it is busy, the ping joins the end of the queue
// and RunPingQueue starts it in a later update. The reference is taken before either path, so the
// ping stays alive while it waits and while the thread uses it.
void NetworkManager::QueuePing(PingTime* ping)
{
    ping->Retain();
    if (m_PingThread.IsRunning())
    {
        m_PingQueue.push_back(ping);
        return;
    }
    // The run before this one has ended but is still waited for before the same thread object is
    // started again.
    m_PingThread.WaitForExit(false);
    m_PingThread.UpdateCurrentPriority(kNormalPriority);
    m_PingThread.Run(&PingThreadEntry, ping);
}

// Starts at most one ping per update, the oldest first, and none while another runs. It takes no
// reference, as QueuePing took one when the ping was queued.
void NetworkManager::RunPingQueue()
{
    if (m_PingQueue.empty() || m_PingThread.IsRunning())
        return;
    PingTime* ping = m_PingQueue.front();
    m_PingQueue.pop_front();
    m_PingThread.WaitForExit(false);
    m_PingThread.UpdateCurrentPriority(kNormalPriority);
    m_PingThread.Run(&PingThreadEntry, ping);
}

// While the message queue is stopped no packet is taken, so packets stay with the peer; the
// timers, the ping queue, the NAT client and the sending at the end go on.
void NetworkManager::NetworkUpdate()
{
    std::unique_ptr<Packet> packet;
    if (m_MessageQueueRunning && m_Peer != nullptr)
        packet = m_Peer->Receive();

    // The flag is cleared before the failure is told, so it is told once, and OnPong then only
    // logs an answer that comes after the five seconds.
    if (m_PingingHosts && m_WallClock() - m_PingStart > 5.0)
    {
        m_PingingHosts = false;
        ErrorLog("Unable to connect internally to NAT target(s), no response.");
        FailedToConnect(kNetworkNoHostAnswered);
    }
    if (m_ConnectionTester)
        m_CachedTestResult = m_ConnectionTester->Update();
    RunPingQueue();

    m_NatClient.Update();

    MasterServerInterface* master = GetMasterServerInterfacePtr();
    while (packet)
    {
        // TakeRoute stands last because it acts on the packet: it is tried only for packets from
        // the facilitator while the client is attached. If it declines, the packet goes on to the
        // tests below. A master server's packets go to its interface, except the kit's fault
        // notices about that address, which ProcessMessage has to count.
        if (m_NatClient.IsAttached() && packet->systemAddress == m_FacilitatorAddress && m_NatClient.TakeRoute(*packet))
        {
            // The facilitator's routes are the punch-through plug-in's: its outcome follows later.
        }
        else if (master != nullptr && master->GetMasterServerAddress().binaryAddress != 0 && packet->systemAddress == master->GetMasterServerAddress()
            && !IsFaultNotice(*packet))
            master->ProcessMessage(*packet);
        else
            ProcessMessage(*packet);
        packet.reset();
        // Handling a packet may have stopped the queue or taken the peer away, so both are tested
        // again before the next Receive. What is still queued then stays there.
        if (!m_MessageQueueRunning || m_Peer == nullptr)
            break;
        packet = m_Peer->Receive();
    }

    if (m_Peer == nullptr || !m_Peer->IsActive())
        return;
    if (m_ViewIDBatchShares.HasWaiting() && IsServer())
        ServeWaitingViewIDBatchRequests();
    TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? float(time->GetRealtimeSinceStartup()) : 0.0f;
    // The rate is tested before it divides. At 20 sends a second, with the last one at 10.00,
    // states go out again once the time is past 10.05. Without players nothing is sent and the
    // last send time stays.
    if (!m_Players.empty() && m_Sendrate > 0 && now > m_LastSendTime + 1.0f / m_Sendrate)
    {
        SendStates();
        m_LastSendTime = now;
    }
    // Comes after the states and the view ID batches, so that what this update queued leaves with
    // it.
    m_Peer->Flush();
    NetworkKit::SleepMs(0);
}

// The number alone is not enough, since a peer can put the same byte first in its own message; the
// packet must also be one that the kit raised.
bool NetworkManager::IsFaultNotice(const Packet& packet)
{
    const int number = MessageNumber(packet);
    return packet.raisedByKit && (number == NetworkKit::kIDModifiedPacket || number == NetworkKit::kIDTrafficRefused);
}

// Tells a notice the kit raised from a peer's message that merely bears its number. Without this
// test a peer's message numbered as a lost connection would reach OnConnectionClosed and take a
// player off the list.
bool NetworkManager::IsForgedNotice(const Packet& packet, int number) const
{
    if (packet.raisedByKit || !IsKitNotice(number))
        return false;
    // A server's refusal reaches a client through the proxy as the proxy's message.
    return !(number == NetworkKit::kIDInvalidPassword && m_UseProxy && packet.systemAddress == m_ProxyAddress);
}

// The record belongs to m_PeerFaults. The result can be null, which GetDroppedNoticeCount reads as
// no faults.
const PeerFaultRecord* NetworkManager::GetPeerFaults(const SystemAddress& address) const
{
    return m_PeerFaults.Find(address);
}

// The fault is counted before the debug level is looked at, so a level below 0 silences network
// error lines without making the counts smaller.
PeerFaultRecord::Telling NetworkManager::CountPeerFault(const SystemAddress& peer, PeerFaultKind kind, PeerFaultLine line)
{
    const PeerFaultRecord::Telling telling = m_PeerFaults.Count(peer, kind);
    return line == kPeerFaultNetworkError && m_DebugLevel < 0 ? PeerFaultRecord::kTellNothing : telling;
}

// The text must be complete when this is called, whereas ReportPeerFaultWith takes a function that
// builds it.
void NetworkManager::ReportPeerFault(const SystemAddress& peer, PeerFaultKind kind, const std::string& text, PeerFaultLine line, int context)
{
    const PeerFaultRecord::Telling telling = CountPeerFault(peer, kind, line);
    if (telling != PeerFaultRecord::kTellNothing)
        TellPeerFault(peer, kind, telling, text, line, context);
}

void NetworkManager::TellPeerFault(const SystemAddress& peer, PeerFaultKind kind, PeerFaultRecord::Telling telling, const std::string& text,
    PeerFaultLine line, int context)
{
    // The line may hold what the peer sent: it stays one line.
    size_t length = text.size();
    // Line breaks at the end are the callers' own and are dropped before the text is escaped, so
    // they don't become part of the line.
    while (length > 0 && text[length - 1] == '\n')
        --length;
    const std::string line1 = EscapePeerText(text.substr(0, length), kMaxFaultLineLength);
    if (line == kPeerFaultWarning)
        WarningStringWithInstanceID(line1.c_str(), context);
    else
        ErrorStringWithInstanceID(line1.c_str(), context);
    // This telling marks the last line logged for this kind of fault from the peer, so a second
    // line says that silence from now on does not mean the faults have stopped.
    if (telling == PeerFaultRecord::kTellLineAndLast)
    {
        const std::string further = std::string("Further ") + PeerFaultRecord::GetKindName(kind) + " from " + peer.ToString()
            + " are counted, not logged; the counts follow when it disconnects.";
        if (line == kPeerFaultWarning)
            WarningString(further.c_str());
        else
            ErrorString(further.c_str());
    }
}

// The exception is written by logWhole itself, so it does not pass through TellPeerFault. It runs
// at most once per call, only when the record still allows a line, and before the notice that
// further ones are just counted.
void NetworkManager::ReportPeerScriptException(const SystemAddress& peer, const std::function<void()>& logWhole)
{
    const PeerFaultRecord::Telling telling = m_PeerFaults.Count(peer, kPeerFaultScriptException);
    if (telling == PeerFaultRecord::kTellNothing)
        return;
    logWhole();
    if (telling == PeerFaultRecord::kTellLineAndLast)
        ErrorString((std::string("Further ") + PeerFaultRecord::GetKindName(kPeerFaultScriptException) + " from " + peer.ToString()
            + " are counted, not logged; the counts follow when it disconnects.").c_str());
}

void NetworkManager::TellPeerFaults(const SystemAddress& address)
{
    m_PeerFaults.Depart(address);
}

void NetworkManager::TellAllPeerFaults()
{
    m_PeerFaults.DepartAll();
}

// The peer must exist here, because the lines quote its limit of half-open connections.
void NetworkManager::TellHeldBackNewcomers(const NetworkKit::HeldBackNewcomers::Told& told) const
{
    for (const std::string& line : NetworkKit::HeldBackNewcomers::Describe(told, m_Peer->GetMaximumHalfOpenConnections()))
        WarningString(line.c_str());
}

int NetworkManager::GetDroppedNoticeCount(const SystemAddress& address) const
{
    const PeerFaultRecord* record = GetPeerFaults(address);
    return record != nullptr ? int(record->GetCount(kPeerFaultForgedNotice)) : 0;
}

// Counted twice: in a total over all peers, and in the record of the sending address, which
// decides whether the warning is logged.
void NetworkManager::DropForgedNotice(const Packet& packet, int number)
{
    ++m_DroppedNotices;
    char text[256];
    snprintf(text, sizeof(text), "Dropped message %d from %s: only the network kit raises it.", number, packet.systemAddress.ToString().c_str());
    ReportPeerFault(packet.systemAddress, kPeerFaultForgedNotice, text, kPeerFaultWarning);
}

void NetworkManager::ProcessMessage(const Packet& packet)
{
    const int number = MessageNumber(packet);
    // Has to come before the switch, whose cases take a notice as the kit's word and close
    // connections or fail a connect because of it.
    if (IsForgedNotice(packet, number))
    {
        DropForgedNotice(packet, number);
        return;
    }
    const std::string from = packet.systemAddress.ToString();
    switch (number)
    {
    // Needs no work, but has its own case so that it does not count as an unhandled message
    // against the peer.
    case NetworkKit::kIDConnectedPing:
        break;
    case NetworkKit::kIDCall:
    {
        std::string unknown;
        const std::string error = m_Peer->HandleCall(packet, &unknown);
        // A name without a handler is told apart from a call that failed, and is tested first, so
        // each packet counts as one kind of fault only.
        if (!unknown.empty())
            ReportPeerFault(packet.systemAddress, kPeerFaultUnknownCall, "Call " + unknown + " is not registered");
        else if (!error.empty())
            ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, error);
        break;
    }
    case NetworkKit::kIDConnectionRequestAccepted:
        // The address tells which connection was accepted. The facilitator and the proxy are steps
        // on the way to a server; any other address is taken as the server itself. An unset
        // facilitator address, 0, is ruled out before comparing.
        if (m_FacilitatorAddress.binaryAddress != 0 && packet.systemAddress == m_FacilitatorAddress)
            OnFacilitatorAccepted(packet);
        else if (m_UseProxy && packet.systemAddress == m_ProxyAddress)
            OnProxyAccepted(packet);
        else
            OnConnectionAccepted(packet);
        break;
    case NetworkKit::kIDConnectionAttemptFailed:
        ErrorString(Format("The connection request to %s failed. Are you sure the server can be connected to?", from).c_str());
        FailedToConnect(number);
        break;
    case NetworkKit::kIDAlreadyConnected:
        ErrorLog(Format("Failed to connect to %s because this system is already connected. This can occur when the network connection is disconnected too quickly for the remote system to receive the disconnect notification, for example when using Network.Disconnect(0).", from));
        FailedToConnect(number);
        break;
    case NetworkKit::kIDNewIncomingConnection:
        // A connection from the tester is the answer to the connection test and no player, so it
        // is looked for before the server's case. A server only logs a new connection here: the
        // player is added when its client init arrives. Any other peer closes the connection.
        if (m_ConnectionTester && packet.systemAddress == m_ConnectionTesterAddress)
        {
            m_ConnectionTester->ReachedGamePort();
            m_CachedTestResult = 2;
        }
        else if (IsServer())
            InfoLog(Format("New connection established (%s)", from));
        else
        {
            m_Peer->CloseConnection(packet.systemAddress, true);
            ErrorLog("New incoming connection but not a server.");
        }
        break;
    case NetworkKit::kIDNoFreeIncomingConnections:
        ErrorString("The system we attempted to connect to is not accepting new connections.");
        FailedToConnect(number);
        break;
    case NetworkKit::kIDDisconnectionNotification:
    case NetworkKit::kIDConnectionLost:
        // The ends of connections to helpers are sorted out before OnConnectionClosed. On a server
        // they would otherwise reach ClientLeft, which looks for a player at that address and logs
        // an error when there is none.
        if ((IsServer() && (packet.systemAddress == m_PreviousFacilitatorAddress || packet.systemAddress == m_PreviousMasterServerAddress))
            || (m_ConnectionTesterAddress.binaryAddress != 0 && packet.systemAddress == m_ConnectionTesterAddress))
            break;
        if (IsServer() && m_FacilitatorAddress.binaryAddress != 0 && packet.systemAddress == m_FacilitatorAddress)
        {
            // Success means only that the attempt has begun. Its outcome comes as a later message,
            // and for a server OnFacilitatorAccepted has nothing left to do.
            if (m_Peer->Connect(m_FacilitatorAddress.ToString(false).c_str(), m_FacilitatorAddress.port, "", 0, m_ConnectAttempts, m_ConnectIntervalMs))
                LogString("Connection lost to NAT facilitator, reconnecting.\n");
            else
                ErrorString(("Failed to reconnect to NAT facilitator at " + from + "\n").c_str());
            break;
        }
        if (m_UseProxy && packet.systemAddress == m_ProxyAddress)
        {
            DetailLog("Lost connection to proxy server at " + from);
            // A client reaches its server through the proxy, so losing the proxy ends the session
            // as well. Any other peer type just logs the loss.
            if (IsClient())
            {
                m_PeerType = kDisconnected;
                m_Players.clear();
                SendToEveryone(kOnDisconnectedFromServer, number);
            }
            break;
        }
        OnConnectionClosed(packet, number);
        TellPeerFaults(packet.systemAddress);
        break;
    case NetworkKit::kIDSecurityKeyMismatch:
        ErrorString("We preset an RSA public key which does not match what the system we connected to is using.");
        FailedToConnect(number);
        break;
    case NetworkKit::kIDConnectionBanned:
        ErrorString("We are banned from the system we attempted to connect to.");
        FailedToConnect(number);
        break;
    case NetworkKit::kIDInvalidPassword:
        // Once the proxy took this client, a refusal through it is the server's.
        if (m_UseProxy && packet.systemAddress == m_ProxyAddress && m_Peer->IsConnected(packet.systemAddress))
        {
            ErrorString("The remote system is using a password and has refused our connection because we did not set the correct password.");
            // The refusal came over a connection to the proxy that is still up, so it has to be
            // closed here. The other two refusals have no such step.
            m_Peer->CloseConnection(packet.systemAddress, true);
            FailedToConnect(number);
            break;
        }
        // Without an established connection to the proxy, the password refused is the proxy's own
        // and not the server's.
        if (m_UseProxy && packet.systemAddress == m_ProxyAddress)
        {
            ErrorString("The proxy server is using a password and has refused our connection because we did not set it correctly.");
            FailedToConnect(number);
            break;
        }
        ErrorString("The remote system is using a password and has refused our connection because we did not set the correct password.");
        FailedToConnect(number);
        break;
    case NetworkKit::kIDModifiedPacket:
        // A frame sent from the peer's address by anyone counts here too: the peer stays.
        ReportPeerFault(packet.systemAddress, kPeerFaultTamperedPacket, "A packet has been tampered with in transit.", kPeerFaultAlwaysError);
        break;
    case NetworkKit::kIDTrafficRefused:
        ReportPeerFaultWith(packet.systemAddress, kPeerFaultRefusedTraffic,
            [&] { return "A datagram from " + from + " was cut short: " + TrafficRefusalText(packet) + "."; });
        break;
    case NetworkKit::kIDPong:
        OnPong(packet);
        break;
    case NetworkKit::kIDPunchthroughTargetNotConnected:
    case NetworkKit::kIDPunchthroughTargetLost:
    case NetworkKit::kIDPunchthroughFailed:
    case NetworkKit::kIDPunchthroughSucceeded:
        OnPunchthroughMessage(packet, number);
        break;
    case kStateUpdate:
    case kStateUpdateInitial:
        OnStateMessage(packet);
        break;
    case kServerInitReply:
        OnServerInitReply(packet);
        break;
    case kRemoveBufferedCalls:
        OnRemoveRPCsMessage(packet);
        break;
    case kClientInit:
        OnClientInit(packet);
        break;
    case kRelayedByProxy:
        OnRelayedMessage(packet);
        break;
    case kRelayService:
        OnRelayService(packet);
        break;
    default:
    {
        ReportPeerFaultWith(packet.systemAddress, kPeerFaultUnhandledMessage,
            [&] { return "Unhandled message " + std::to_string(number) + " from " + from; });
        break;
    }
    }
}

// The peer is not a client yet: its type changes only in OnServerInitReply. The server's address
// is kept here because that handler accepts the reply from no other address when no proxy is used.
void NetworkManager::OnConnectionAccepted(const Packet& packet)
{
    BitStream init;
    init.WriteUInt8(kClientInit);
    init.WriteInt32(kProtocolVersion);
    m_ServerAddress = packet.systemAddress;
    if (!m_Peer->Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, packet.systemAddress, false))
        ErrorString("Failed to send client init to server.");
    InfoLog("Connected to " + packet.systemAddress.ToString() + "\n");
}

void NetworkManager::OnFacilitatorAccepted(const Packet& packet)
{
    const std::string facilitator = packet.systemAddress.ToString();
    InfoLog("Connected to facilitator at " + facilitator + "\n");
    // A server needs nothing beyond the connection, and without NAT there is no punch-through to
    // start. Otherwise the outcome arrives later in OnPunchthroughMessage.
    if (IsServer() || !m_UseNat)
        return;
    const std::string target = std::to_string(m_ConnectTarget.identity);
    InfoLog("Doing NAT punch through to " + target + " using " + facilitator + "\n");
    m_NatClient.OpenNat(m_ConnectTarget.identity, packet.systemAddress);
}

// Failures count only from the facilitator. A success may bear another address, since its packet
// carries the address of the other end, the one to connect to.
void NetworkManager::OnPunchthroughMessage(const Packet& packet, int number)
{
    // Only the facilitator's messages, or the routes the plug-in made of them, count.
    const bool fromFacilitator = packet.systemAddress == m_FacilitatorAddress;
    if (number != NetworkKit::kIDPunchthroughSucceeded && !fromFacilitator)
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message " + std::to_string(number) + " from " + packet.systemAddress.ToString());
        return;
    }
    BitStream in(packet.data(), packet.length());
    // Skips the message number, which is the first byte, so that reading begins at the message's
    // content.
    in.IgnoreBits(8);
    const std::string from = packet.systemAddress.ToString();
    if (number == NetworkKit::kIDPunchthroughTargetNotConnected || number == NetworkKit::kIDPunchthroughTargetLost)
    {
        uint64_t identity = 0;
        if (!in.ReadUInt64(identity))
        {
            ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message " + std::to_string(number) + " from " + from);
            return;
        }
        if (number == NetworkKit::kIDPunchthroughTargetNotConnected)
            ErrorString(("NAT target " + std::to_string(identity) + " not connected to NAT facilitator " + from + "\n").c_str());
        else
            ErrorString(("Connection to target " + std::to_string(identity) + " lost\n").c_str());
        FailedToConnect(number);
        return;
    }
    bool initiator = false;
    if (number == NetworkKit::kIDPunchthroughFailed)
    {
        in.ReadBit(initiator);
        const std::string target = std::to_string(packet.identity);
        // Only the side that asked for the punch-through was trying to connect, so only there does
        // the failure end a connect. The receiving side logs it and carries on.
        if (initiator)
        {
            ErrorString(("Initiating NAT punchthrough attempt to target " + target + " failed\n").c_str());
            FailedToConnect(number);
        }
        else
            ErrorString(("Receiving NAT punchthrough attempt from target " + target + " failed\n").c_str());
        return;
    }
    // A nonzero second byte marks the side that asked for the route and now has to connect. The
    // other side only logs, because the connection comes to it; a message of one byte is read as
    // that side too.
    if (packet.length() > 1 && packet.data()[1] != 0)
    {
        // Only the route to the server this peer asked for is followed.
        if (IsServer() || !m_UseNat || packet.identity != m_ConnectTarget.identity)
        {
            ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message " + std::to_string(number) + " from " + from);
            return;
        }
        InfoLog("Successfully performed NAT punchthrough to " + from + "\n");
        // Set before connecting, so that OnConnectionClosed can recognise the end of this
        // connection even before the peer has become a client.
        m_ServerAddress = packet.systemAddress;
        if (!m_Peer->Connect(packet.systemAddress.ToString(false).c_str(), packet.systemAddress.port, m_ServerPassword.data(),
                int(m_ServerPassword.size()), m_ConnectAttempts, m_ConnectIntervalMs))
            ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
    }
    else
        InfoLog("Successfully accepted NAT punchthrough connection from " + from + "\n");
}

// Registers a client that is connected directly, hence the false for proxied. Its identity comes
// from the packet and not from the message's content, which gives only the version.
void NetworkManager::OnClientInit(const Packet& packet)
{
    if (!IsServer())
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 131 from " + packet.systemAddress.ToString());
        return;
    }
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    int32_t version = 0;
    if (!in.ReadInt32(version))
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 131 from " + packet.systemAddress.ToString());
        return;
    }
    RegisterClient(packet.systemAddress, std::to_string(packet.identity), false, version);
}

// Makes the player, sends its ID and first view ID batches, then the buffered calls, and tells the
// scripts last. A second init from an address already in the list is ignored; otherwise one client
// would hold two player IDs.
void NetworkManager::RegisterClient(const SystemAddress& address, const std::string& identity, bool proxied, int version)
{
    if (FindPlayer(address) != nullptr)
        return;
    // Raised before use, so with 4 as the highest the new player becomes 5. IDs only go up, while
    // the init index below is freed again in ClientLeft.
    const int playerID = ++m_HighestPlayerID;
    DetailLog("Network protocol version " + std::to_string(version) + " connected");
    ConnectedPlayer player;
    player.playerIndex = playerID;
    player.initIndex = TakeInitIndex();
    player.address = address;
    player.identity = identity;
    player.relayed = proxied;
    if (proxied)
        InfoLog("Registering new proxied client " + address.ToString());
    // Listed before batches are requested, because a request that has to wait is served later by
    // looking the player up by its ID.
    m_Players.push_back(player);

    const int batchSize = m_ViewIDPool.GetBatchSize();
    // Rounds up to whole batches: with batches of 50, a minimum of 100 gives 99 / 50 + 1 = 2, and
    // a minimum of 101 gives 100 / 50 + 1 = 3.
    const int count = ((m_MinimumAllocatableViewIDs - 1) / batchSize) + 1;
    BitStream reply;
    // A proxied client is reached through the proxy, so its address goes in front and the message
    // proper follows unchanged. The whole is then sent to the proxy's address.
    if (proxied)
    {
        reply.WriteUInt8(kRelayToClient);
        reply.WriteAddress(address);
    }
    // OnServerInitReply reads these fields in the same order: version, server's ID, client's ID,
    // batch size, number of batches, batches. A change on one side needs the same change on the
    // other.
    reply.WriteUInt8(kServerInitReply);
    reply.WriteInt32(kProtocolVersion);
    reply.WriteInt32(m_PlayerID);
    reply.WriteInt32(playerID);
    // Collected before anything about them is written, since their number precedes them in the
    // message and may be lower than count.
    std::vector<int> batches;
    // Those the address's share cannot give at once follow as it refills.
    for (int i = 0; i < count; ++i)
    {
        const int batch = RequestViewIDBatch(player, true);
        if (batch >= 0)
            batches.push_back(batch);
    }
    reply.WriteInt32(batchSize);
    reply.WriteInt32(int32_t(batches.size()));
    for (int batch : batches)
        reply.WriteUInt32(uint32_t(batch));
    DetailLog("Allocated " + std::to_string(batches.size()) + " batches of size " + std::to_string(batchSize) + " for player " + std::to_string(playerID));
    if (m_Peer->Send(reply, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, proxied ? m_ProxyAddress : address, false))
        InfoLog("Sent initalization to player " + std::to_string(playerID));
    else
        ErrorString("Failed to send initialization message to new client");
    // Follows the init reply, which gives the client the player ID and view IDs it needs before it
    // handles buffered calls.
    SendRPCBuffer(player);
    SendToEveryone(kOnPlayerConnected, playerID);
}

// Turns a connected peer into a client. A peer that is already a client or a server refuses the
// message, so a repeated reply can't reset the view IDs or add the server twice.
void NetworkManager::OnServerInitReply(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    int32_t version = 0, serverID = 0, ownID = 0, batchSize = 0, count = 0;
    // Only the server this peer connected to hands out player IDs.
    const bool fromOurServer = !IsServer() && !IsClient() && packet.systemAddress == (m_UseProxy ? m_ProxyAddress : m_ServerAddress);
    // Nothing is changed until the whole message has passed. The count is known not to be negative
    // before it becomes a size_t, and each batch takes 32 bits, so a count of 3 needs at least 96
    // unread bits.
    if (!fromOurServer || !in.ReadInt32(version) || !in.ReadInt32(serverID) || !in.ReadInt32(ownID) || !in.ReadInt32(batchSize)
        || !in.ReadInt32(count) || batchSize <= 0 || count < 0 || count > kMaxBatchesInReply || size_t(count) * 32 > in.GetNumberOfUnreadBits())
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 129 from " + packet.systemAddress.ToString());
        return;
    }
    // Comes before the batches are fed, because it gives the pool the server's batch size and both
    // player IDs.
    m_ViewIDPool.Reset(batchSize, m_MinimumAllocatableViewIDs, serverID, ownID);
    for (int32_t i = 0; i < count; ++i)
    {
        uint32_t batch = 0;
        // Can't run out of data, as the unread length was compared with the count above.
        in.ReadUInt32(batch);
        // Clearing the top bit keeps the index from turning negative as an int: 0x80000005 becomes
        // 5.
        m_ViewIDPool.FeedReceivedBatch(int(batch & 0x7FFFFFFFu));
    }
    m_PlayerID = ownID;
    ConnectedPlayer server;
    server.playerIndex = serverID;
    server.initIndex = 0;
    // Behind a proxy this is the proxy's address, since the server's messages arrive from there.
    server.address = packet.systemAddress;
    m_Players.push_back(server);
    m_PeerType = kClient;
    m_SendingGroups = 0xFFFFFFFFu;
    // The scripts are told only once the ID, the player list and the peer type are all in place,
    // so a handler finds a finished connection.
    SendToEveryone(kOnConnectedToServer);
    InfoLog("Set player ID to " + std::to_string(ownID) + "\n");
}

void NetworkManager::ClientLeft(const SystemAddress& address)
{
    for (size_t i = 0; i < m_Players.size(); ++i)
    {
        if (m_Players[i].address != address)
            continue;
        // A copy, because it is used after the scripts have been told and the list may have
        // changed by then.
        const ConnectedPlayer player = m_Players[i];
        // Its objects, and what they count against its host, stay until they are destroyed; so
        // does what its address's share gave it (a player ID is never given again).
        m_ViewIDPool.ForgetPlayer(player.playerIndex);
        m_ViewIDBatchesOfPlayer.erase(player.playerIndex);
        m_ViewIDBatchShares.ForgetPlayer(player.address.binaryAddress, player.playerIndex, m_WallClock());
        // The player is still in the list at this point, so it can be looked up while its leaving
        // is told.
        SendToEveryone(kOnPlayerDisconnected, player.playerIndex);
        // The index can now go to another player. Each view must therefore forget that it sent its
        // initial state to this index, or the next holder would be taken to have it already.
        m_UsedInitIndexes.reset(size_t(player.initIndex));
        for (NetworkView* view : m_AllViews)
            view->ClearInitialStateSent(player.initIndex);
        // Searched again by address instead of using i, because the list may have shifted while
        // the scripts were told.
        for (size_t j = 0; j < m_Players.size(); ++j)
            if (m_Players[j].address == address)
            {
                m_Players.erase(m_Players.begin() + long(j));
                break;
            }
        return;
    }
    ErrorString("A client which was not in the connected player list disconnected. ???");
}

void NetworkManager::OnConnectionClosed(const Packet& packet, int messageID)
{
    if (IsServer())
    {
        // Looked up before ClientLeft takes the player off the list. The log line shows -1 for an
        // address that was no player's.
        const ConnectedPlayer* player = FindPlayer(packet.systemAddress);
        InfoLog("A client has disconnected from this server. Player ID " + std::to_string(player != nullptr ? player->playerIndex : -1)
            + ", IP " + packet.systemAddress.ToString());
        ClientLeft(packet.systemAddress);
        return;
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    // Read before the type is overwritten on the next line, which would make it false each time.
    const bool wasClient = IsClient();
    m_PeerType = kDisconnected;
    m_Players.clear();
    // The second test covers a connection that ended before the init reply came: the peer was no
    // client yet, but the address is that of the server it was joining.
    if (wasClient || m_ServerAddress == packet.systemAddress)
        SendToEveryone(kOnDisconnectedFromServer, messageID);
}

void NetworkManager::OnPong(const Packet& packet)
{
    LogString(("Received pong from " + packet.systemAddress.ToString()).c_str());
    if (!m_PingingHosts)
        return;
    // The first host to answer is the one connected to. Clearing the flag makes later pongs log
    // lines only, and stops the five-second limit in NetworkUpdate from reporting a failure.
    m_PingingHosts = false;
    ConnectDirect(packet.systemAddress, m_ServerPassword);
}
