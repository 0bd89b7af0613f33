/*
 * Runs one peer's network session: it starts a server or a client, keeps the players and their
 * group masks, hands out view IDs and puts everything back at the end. Transport goes through
 * m_Peer, and m_PeerType tells which role is active. Most starts go through Disconnect first,
 * which ends in ResetRunTimeState, so values for the new session have to be stored after that
 * call. Connecting through a proxy, a facilitator or a list of hosts only begins here, with the
 * target or password kept in members for the later steps.
 */
#include "Runtime/Network/NetworkManager.h"

#include <chrono>
#include <cstdlib>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::SystemAddress;

namespace
{
    const int kDefaultBatchSize = 50;
    // These ports apply until another address is set, and quitting the application puts them back.
    const uint16_t kFacilitatorPort = 50005;
    const uint16_t kProxyPort = 10746;
    const uint16_t kConnectionTesterPort = 10737;

    // Gives seconds with fractions, so 1500 ms reads as 1.5. It is the default for m_WallClock,
    // through which the other code here asks for the time.
    double SystemWallClock()
    {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
}

void SendToEveryone(const MessageIdentifier& message, int argument)
{
    MessageData data(MessageIdentifier::kIntParameter, argument);
    SendMessageToEveryActiveGameObject(message, data);
}

void SendToEveryone(const MessageIdentifier& message)
{
    MessageData none;
    SendMessageToEveryActiveGameObject(message, none);
}

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_DebugLevel(0), m_Sendrate(15.0f), m_Peer(NetworkKit::Peer::Create()), m_PeerType(kDisconnected),
      m_PlayerID(-1), m_HighestPlayerID(0), m_LastSendTime(-1.0f), m_MessageQueueRunning(true), m_SendingGroups(0),
      m_MinimumAllocatableViewIDs(100), m_LevelPrefix(0), m_MaxConnections(0), m_PingingHosts(false), m_PingStart(0),
      m_PingPort(0), m_UseNat(false), m_UseProxy(false), m_CachedTestResult(-1), m_WallClock(&SystemWallClock),
      m_ConnectAttempts(12), m_ConnectIntervalMs(500)
{
    // Only the ports are known at this point. The hosts are left to ResolveDefaultAddress, which
    // is called shortly before a connection or test needs them.
    m_FacilitatorAddress.port = kFacilitatorPort;
    m_ProxyAddress.port = kProxyPort;
    m_ConnectionTesterAddress.port = kConnectionTesterPort;
    m_PeerFaults.SetClock(m_WallClock);
    // The debug level is read at each write, so a later change of the level also applies to fault
    // messages. The lambda holds this and must not be called after the manager is gone.
    m_PeerFaults.SetWriter([this](const std::string& text) {
        if (m_DebugLevel >= 0)
            LogString(text.c_str());
    });
    if (m_Peer != nullptr)
    {
        RegisterReservedCalls(*this);
        m_Peer->SetOccasionalPing(true);
        m_Peer->SetHeldBackObserver([this](const NetworkKit::HeldBackNewcomers::Told& told) { TellHeldBackNewcomers(told); });
    }
    // Comes last because it calls TellAllPeerFaults, which should find the clock and the writer
    // already set.
    ResetRunTimeState();
}

NetworkManager::~NetworkManager()
{
    // Joined whether it still runs or is done: a finished thread keeps its handle until then.
    m_PingThread.WaitForExit(false);
    // The queue's references are given back after the join above, when the ping thread has ended.
    for (PingTime* ping : m_PingQueue)
        ping->Release();
    // The observer holds this, so it is taken off before the peer is destroyed; otherwise the peer
    // could call into a manager that is being torn down.
    if (m_Peer != nullptr)
        m_Peer->SetHeldBackObserver(nullptr);
    NetworkKit::Peer::Destroy(m_Peer);
}

// Restores the loaded settings to the constructor's values. The state of a running session is not
// touched; that is the work of ResetRunTimeState.
void NetworkManager::Reset()
{
    Super::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    m_AssetToPrefab.clear();
}

// Builds the reverse of the loaded table, from prefab instance ID to GUID, which Instantiate
// needs. It is cleared first so that a reload leaves no old entries. If two GUIDs lead to the same
// prefab, the one visited last wins.
void NetworkManager::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    m_PrefabToAsset.clear();
    for (const auto& entry : m_AssetToPrefab)
        m_PrefabToAsset[entry.second.GetInstanceID()] = entry.first;
}

// The three log methods share one scale: errors appear from level 0, information from 1 and
// details from 2. At level 1 the first two write and DetailLog stays silent; a negative level
// silences all three.
void NetworkManager::ErrorLog(const std::string& text) const
{
    if (m_DebugLevel >= 0)
        ErrorString(text.c_str());
}

void NetworkManager::InfoLog(const std::string& text) const
{
    if (m_DebugLevel >= 1)
        LogString(text.c_str());
}

void NetworkManager::DetailLog(const std::string& text) const
{
    if (m_DebugLevel >= 2)
        LogString(text.c_str());
}

// Clears what belongs to one session. The NAT and proxy switches, the connection limit and the
// facilitator, proxy and tester addresses stay, since they are settings that outlive a session.
void NetworkManager::ResetRunTimeState()
{
    m_Players.clear();
    m_PeerType = kDisconnected;
    m_MessageQueueRunning = true;
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = SystemAddress();
    // Because the password is cleared here, Connect and ConnectToIdentity store a new one only
    // after their Disconnect call.
    m_ServerPassword.clear();
    m_PlayerID = -1;
    m_HighestPlayerID = 0;
    m_LastSendTime = -1.0f;
    m_PingingHosts = false;
    m_UsedInitIndexes.clear();
    m_RPCBuffer.clear();
    m_RPCBufferTotal = BufferShare();
    m_RPCBufferPeers = BufferShare();
    m_RPCBufferShares.clear();
    m_DroppedNotices = 0;
    TellAllPeerFaults();
    m_ViewIDBatchShares.Reset(m_ViewIDBatchShareLimits);
    m_Instantiations.clear();
    m_RelayPort = 0;
    // The views outlive the session, so they stay registered and lose only their owner.
    for (NetworkView* view : m_AllViews)
        view->ClearOwner();
}

// A cached -1 counts as no result, so as long as the tester returns -1 the next call asks it
// again. Another value is returned from the cache until a new test is forced or the tester's
// address changes.
int NetworkManager::TestConnection(bool forceNatTest, bool forceNewTest)
{
    if (m_CachedTestResult != -1 && !forceNewTest)
        return m_CachedTestResult;
    if (!m_ConnectionTester)
    {
        ResolveDefaultAddress(m_ConnectionTesterAddress, "", kConnectionTesterPort,
            "Cannot resolve connection tester address, you must be connected to the internet before performing this or set the address to something accessible to you.");
        m_ConnectionTester.reset(new ConnectionTester(m_ConnectionTesterAddress, m_WallClock));
    }
    m_CachedTestResult = m_ConnectionTester->RunTest(forceNatTest);
    return m_CachedTestResult;
}

void NetworkManager::SetConnectionTesterAddress(const SystemAddress& address)
{
    m_ConnectionTesterAddress = address;
    if (!m_ConnectionTester)
        m_ConnectionTester.reset(new ConnectionTester(address, m_WallClock));
    m_ConnectionTester->SetAddress(address);
    // The cached result was measured against the previous address and says nothing about the new
    // one.
    m_CachedTestResult = -1;
}

void NetworkManager::SetUseNat(bool use)
{
    // An unchanged value does nothing, so a caller that needs the NAT client attached or detached
    // anew has to flip m_UseNat first, as InitializeServer does.
    if (use == m_UseNat)
        return;
    m_UseNat = use;
    if (use)
        m_NatClient.Attach(m_Peer);
    else
        m_NatClient.Detach();
}

void NetworkManager::RedirectFacilitator(const SystemAddress& facilitator, const SystemAddress& previousMasterServer)
{
    // This has to be asked before m_FacilitatorAddress is overwritten, since it concerns the old
    // facilitator. A new connection is made only if the old one was up.
    const bool connected = m_Peer != nullptr && m_Peer->IsActive() && m_Peer->IsConnected(m_FacilitatorAddress);
    if (connected)
        m_Peer->CloseConnection(m_FacilitatorAddress, true);
    // The old address is saved before the new one replaces it.
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_PreviousMasterServerAddress = previousMasterServer;
    m_FacilitatorAddress = facilitator;
    if (connected && !m_Peer->Connect(facilitator.ToString(false).c_str(), facilitator.port, "", 0, m_ConnectAttempts, m_ConnectIntervalMs))
        LogString("Internal problem connecting to new facilitator address");
}

// The order matters: the master server interface is told before the peer shuts down, and the
// session state is reset last.
void NetworkManager::Disconnect(int blockMs, bool resetSecurity)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->OnNetworkDisconnect();
    if (m_Peer != nullptr)
        m_Peer->Shutdown(blockMs);
    // Sent before ResetRunTimeState, which would set m_PeerType to kDisconnected and make this
    // test fail. Handlers therefore still find the player list and player ID of the ending
    // session. A server gets the message as well as a client.
    if (m_PeerType == kServer || m_PeerType == kClient)
        SendToEveryone(kOnDisconnectedFromServer, NetworkKit::kIDDisconnectionNotification);
    // InitializeServer passes false, so a password or security layer set up before the start
    // survives it. The client starts pass true and begin without them.
    if (resetSecurity && m_Peer != nullptr)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    ResetRunTimeState();
}

void NetworkManager::InitializeSecurity()
{
    if (m_Peer == nullptr)
        return;
    // Security can be set up only while the peer is inactive, that is, before a server or client
    // is started.
    if (m_Peer->IsActive())
        ErrorString("You may not be connected when initializing security layer.");
    else if (!m_Peer->InitializeSecurity())
        ErrorString("Failed to initialize the security layer.");
}

// Fails only when the peer cannot be started. Trouble reaching the facilitator or the proxy is
// logged, and the server still counts as running.
int NetworkManager::InitializeServer(int connections, int listenPort, bool useNat)
{
    Disconnect(200, false);
    m_MaxConnections = connections;
    // Setting the opposite value first makes SetUseNat act even when the setting is unchanged.
    // With useNat true, m_UseNat becomes false and the call then attaches the NAT client.
    m_UseNat = !useNat;
    SetUseNat(useNat);
    // Two connections are added to the players' limit, which leaves room for the facilitator and
    // proxy connections opened below. For 32 players the peer starts with 34, while incoming ones
    // are capped at 32.
    if (m_Peer == nullptr || connections < 0 || !m_Peer->Startup(connections + 2, 1, uint16_t(listenPort)))
    {
        ErrorString("Failed to initialize network interface. Is the listen port already in use?");
        return kNetworkKitStartFailed;
    }
    m_Peer->SetMaximumIncomingConnections(connections);
    // The server is itself player 0, so its own view ID batch below is assigned to that number.
    m_PlayerID = 0;
    m_HighestPlayerID = 0;
    // All 32 bits are set, so a server starts with sending enabled for each group.
    m_SendingGroups = 0xFFFFFFFFu;
    m_ViewIDPool.Reset(kDefaultBatchSize, m_MinimumAllocatableViewIDs, 0, -1);
    m_ViewIDSpaceToldUsedUp = false;
    m_ViewIDBatchesOfPlayer.clear();
    m_ViewIDBatchShares.Reset(m_ViewIDBatchShareLimits);
    // The pool, the batch owners and the shares are cleared above before this first batch is
    // assigned, or the reset would wipe it out again.
    m_ViewIDPool.FeedOwnBatch(AssignViewIDBatch(0));
    m_PeerType = kServer;
    InfoLog("Running as server. Player ID is 0.");
    if (m_UseNat)
    {
        ResolveDefaultAddress(m_FacilitatorAddress, "", kFacilitatorPort, "Cannot resolve facilitator address, make sure you are connected to the internet before connecting to a server with NAT punchthrough enabled");
        if (m_FacilitatorAddress.binaryAddress == 0 || !m_Peer->Connect(m_FacilitatorAddress.ToString(false).c_str(), m_FacilitatorAddress.port, "", 0, m_ConnectAttempts, m_ConnectIntervalMs))
            ErrorString("Failed to connect to NAT facilitator\n");
    }
    if (m_UseProxy)
    {
        ResolveDefaultAddress(m_ProxyAddress, "", kProxyPort, "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.");
        if (m_ProxyAddress.binaryAddress == 0 || !m_Peer->Connect(m_ProxyAddress.ToString(false).c_str(), m_ProxyAddress.port, m_ProxyPassword.data(),
                int(m_ProxyPassword.size()), m_ConnectAttempts, m_ConnectIntervalMs))
            LogString(("Failed to connect to proxy server at " + m_ProxyAddress.ToString() + ".").c_str());
        // With a proxy, kOnServerInitialized is not sent from here, because the proxy connection
        // has only been requested.
        return kNetworkNoError;
    }
    SendToEveryone(kOnServerInitialized, 0);
    return kNetworkNoError;
}

// A peer that is already active is reused, so the loop over several hosts starts it once. Callers
// take a nonzero result as failure, which relies on kNetworkNoError being 0.
int NetworkManager::StartClientPeer(int listenPort)
{
    if (m_Peer != nullptr && (m_Peer->IsActive() || m_Peer->Startup(2, 1, uint16_t(listenPort))))
        return kNetworkNoError;
    ErrorString("Failed to initialize network connection before connecting.");
    return kNetworkKitStartFailed;
}

// Expects a peer that StartClientPeer has started. Success means only that the request went out;
// the player ID is not known yet.
int NetworkManager::ConnectDirect(const SystemAddress& target, const std::string& password)
{
    SetUseNat(false);
    if (!m_Peer->Connect(target.ToString(false).c_str(), target.port, password.data(), int(password.size()), m_ConnectAttempts, m_ConnectIntervalMs))
    {
        ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
        return kNetworkConnectFailed;
    }
    InfoLog("Running as client. No player ID set yet.");
    return kNetworkNoError;
}

int NetworkManager::Connect(const std::string& host, int remotePort, int listenPort, const std::string& password)
{
    Disconnect(200, true);
    if (const int started = StartClientPeer(listenPort))
        return started;
    SystemAddress target;
    if (!NetworkKit::ResolveHost(host.c_str(), uint16_t(remotePort), target))
    {
        ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
        return kNetworkConnectFailed;
    }
    if (m_UseProxy)
    {
        ResolveDefaultAddress(m_ProxyAddress, "", kProxyPort, "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.");
        if (m_ProxyAddress.binaryAddress == 0 || !m_Peer->Connect(m_ProxyAddress.ToString(false).c_str(), m_ProxyAddress.port, m_ProxyPassword.data(),
                int(m_ProxyPassword.size()), m_ConnectAttempts, m_ConnectIntervalMs))
        {
            LogString(("Failed to connect to proxy server at " + m_ProxyAddress.ToString() + "\n").c_str());
            return kNetworkKitStartFailed;
        }
        InfoLog("Sent connect request to proxy at " + m_ProxyAddress.ToString() + "\n");
        // So far only the proxy has been contacted, so the real target and its password are kept
        // for when the proxy connection is up.
        m_ServerAddress = target;
        if (!password.empty())
            m_ServerPassword = password;
        return kNetworkNoError;
    }
    return ConnectDirect(target, password);
}

int NetworkManager::Connect(const std::vector<std::string>& hosts, int remotePort, int listenPort, const std::string& password)
{
    if (hosts.empty())
    {
        ErrorString("Empty host IP list given in Connect\n");
        return kNetworkEmptyHostList;
    }
    // A single host needs no comparison by ping and is connected to directly.
    if (hosts.size() == 1)
        return Connect(hosts[0], remotePort, listenPort, password);
    if (!password.empty())
        m_ServerPassword = password;
    for (const std::string& host : hosts)
    {
        if (host.empty())
            continue;
        if (const int started = StartClientPeer(listenPort))
            return started;
        m_Peer->Ping(host.c_str(), uint16_t(remotePort));
    }
    // Nothing is connected when this returns; the result only says that the pinging has begun. The
    // start time is taken after the last ping was sent, and the port is kept because the later
    // connection needs it.
    m_PingingHosts = true;
    m_PingStart = m_WallClock();
    m_PingPort = uint16_t(remotePort);
    return kNetworkNoError;
}

int NetworkManager::ConnectToIdentity(const std::string& identity, const std::string& password)
{
    Disconnect(200, true);
    SetUseNat(true);
    if (const int started = StartClientPeer(0))
        return started;
    ResolveDefaultAddress(m_FacilitatorAddress, "", kFacilitatorPort, "Cannot resolve facilitator address, make sure you are connected to the internet before connecting to a server with NAT punchthrough enabled");
    if (m_FacilitatorAddress.binaryAddress == 0 || !m_Peer->Connect(m_FacilitatorAddress.ToString(false).c_str(), m_FacilitatorAddress.port, "", 0, m_ConnectAttempts, m_ConnectIntervalMs))
    {
        ErrorString(("Failed to connect to NAT facilitator at " + m_FacilitatorAddress.ToString() + "\n").c_str());
        return kNetworkKitStartFailed;
    }
    InfoLog("Sent connect request to facilitator at " + m_FacilitatorAddress.ToString() + "\n");
    if (!password.empty())
        m_ServerPassword = password;
    // The text is read as a decimal number up to the first character that does not fit: 12ab gives
    // 12, and text without leading digits gives 0.
    m_ConnectTarget.identity = strtoull(identity.c_str(), nullptr, 10);
    m_ConnectTarget.index = -1;
    return kNetworkNoError;
}

void NetworkManager::CloseConnection(int playerID, bool sendNotification)
{
    ConnectedPlayer* player = FindPlayer(playerID);
    if (player == nullptr)
    {
        ErrorString("Couldn't close connection because the player is not connected.");
        return;
    }
    // This method does not take the player out of m_Players, so the entry can still be found right
    // after the call.
    m_Peer->CloseConnection(player->address, sendNotification);
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    if (m_Peer != nullptr)
        m_Peer->SetIncomingPassword(password.data(), int(password.size()));
}

std::string NetworkManager::GetIncomingPassword() const
{
    return m_Peer != nullptr ? m_Peer->GetIncomingPassword() : std::string();
}

void NetworkManager::SetMaxConnections(int connections)
{
    // Passing -1 freezes the server at its present size: with 5 players connected the limit
    // becomes 5, so they stay and no further player fits.
    if (connections == -1)
        connections = int(m_Players.size());
    m_MaxConnections = connections;
    if (m_Peer != nullptr)
        m_Peer->SetMaximumIncomingConnections(connections);
}

void NetworkManager::SetConnectionLostTime(uint32_t milliseconds)
{
    if (m_Peer == nullptr)
        return;
    // The present timeouts are read first so that only the connection lost time changes and the
    // others keep their values.
    NetworkKit::PeerTimeouts timeouts = m_Peer->GetTimeouts();
    timeouts.connectionLostMs = milliseconds;
    m_Peer->SetTimeouts(timeouts);
}

// The result points into m_Players, so it must not be kept across a change of that list. Null
// means that the address belongs to no player.
ConnectedPlayer* NetworkManager::FindPlayer(const SystemAddress& address)
{
    for (ConnectedPlayer& player : m_Players)
        if (player.address == address)
            return &player;
    return nullptr;
}

ConnectedPlayer* NetworkManager::FindPlayer(int playerID)
{
    for (ConnectedPlayer& player : m_Players)
        if (player.playerIndex == playerID)
            return &player;
    return nullptr;
}

const ConnectedPlayer* NetworkManager::GetPlayer(int playerID) const
{
    // The cast only reuses the search above, which changes nothing, and the result is const again.
    return const_cast<NetworkManager*>(this)->FindPlayer(playerID);
}

void NetworkManager::SetReceivingEnabled(int playerID, int group, bool enabled)
{
    ConnectedPlayer* player = FindPlayer(playerID);
    if (player == nullptr)
    {
        ErrorString("SetReceivingEnabled failed because the player is not connected.");
        return;
    }
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so such groups
    // are ignored.
    if (group < 0 || group >= 32)
        return;
    // Only the one bit changes. For group 3 the bit is 8: disabling it turns a mask of 15 into 7,
    // and enabling it again gives 15.
    player->receiveGroups = enabled ? player->receiveGroups | (1u << group) : player->receiveGroups & ~(1u << group);
}

// Changes this peer's general mask; the overload with a player ID changes that player's own mask
// and leaves this one alone.
void NetworkManager::SetSendingEnabled(int group, bool enabled)
{
    if (group < 0 || group >= 32)
        return;
    m_SendingGroups = enabled ? m_SendingGroups | (1u << group) : m_SendingGroups & ~(1u << group);
}

void NetworkManager::SetSendingEnabled(int playerID, int group, bool enabled)
{
    ConnectedPlayer* player = FindPlayer(playerID);
    if (player == nullptr)
    {
        ErrorString("SetSendingEnabled failed because the player is not connected.");
        return;
    }
    InfoLog(std::string(enabled ? "Enabling" : "Disabling") + " sending group " + std::to_string(group) + " for player " + std::to_string(playerID));
    if (group < 0 || group >= 32)
        return;
    player->sendGroups = enabled ? player->sendGroups | (1u << group) : player->sendGroups & ~(1u << group);
}

// A sender who is not a known player is refused in each group. With a receive mask of 5, groups 0
// and 2 are allowed and group 1 is not.
bool NetworkManager::MayReceiveGroupFrom(const SystemAddress& address, int group)
{
    ConnectedPlayer* player = FindPlayer(address);
    if (player == nullptr)
    {
        InfoLog("NetworkPlayer instance not found for address " + address.ToString() + ", probably not connected");
        return false;
    }
    return group >= 0 && group < 32 && (player->receiveGroups >> group) & 1u;
}

std::vector<int> NetworkManager::GetConnections() const
{
    std::vector<int> ids;
    for (const ConnectedPlayer& player : m_Players)
        ids.push_back(player.playerIndex);
    return ids;
}

// An unknown player gives -1 here. The getters below answer the same case with an empty address,
// port 0 and the identity text 0, so callers get a value and no error.
int NetworkManager::GetLastPing(int playerID) const
{
    const ConnectedPlayer* player = GetPlayer(playerID);
    return player != nullptr && m_Peer != nullptr ? m_Peer->GetLastPing(player->address) : -1;
}

std::string NetworkManager::GetPlayerIP(int playerID) const
{
    const ConnectedPlayer* player = GetPlayer(playerID);
    return player != nullptr ? player->address.ToString(false) : std::string();
}

int NetworkManager::GetPlayerPort(int playerID) const
{
    const ConnectedPlayer* player = GetPlayer(playerID);
    return player != nullptr ? player->address.port : 0;
}

std::string NetworkManager::GetPlayerIdentity(int playerID) const
{
    const ConnectedPlayer* player = GetPlayer(playerID);
    return player != nullptr ? player->identity : std::string("0");
}

// Takes the lowest free index, so a freed one is used again. With bits 0, 1 and 3 set the result
// is 2. If all four bits of a set of size 4 are taken, the search returns 4, the set grows to 5
// and the result is 4.
int NetworkManager::TakeInitIndex()
{
    size_t index = m_UsedInitIndexes.find_first_clear();
    if (index == m_UsedInitIndexes.size())
        m_UsedInitIndexes.resize(index + 1);
    m_UsedInitIndexes.set(index);
    return int(index);
}

// Tops up the pool before taking an ID from it. A client must ask the server for batches, while
// other peers assign them to themselves at once.
NetworkViewID NetworkManager::AllocateViewID()
{
    const int batches = m_ViewIDPool.BatchesToRequest();
    if (IsClient())
    {
        // The requests are noted as outstanding before they are sent, since the answers arrive
        // later and the next allocation has to take them into account.
        m_ViewIDPool.AddOutstandingRequests(batches);
        BitStream empty;
        for (int i = 0; i < batches; ++i)
            if (!m_Peer->Call(kRequestViewIDBatchCall, empty, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerAddress, false, false, 0))
                ErrorString("Failed to request view id batch");
    }
    else
        for (int i = 0; i < batches; ++i)
            m_ViewIDPool.FeedOwnBatch(AssignViewIDBatch(m_PlayerID));
    // On a client this draws on batches that arrived earlier, as those just requested are still on
    // their way. If the pool has run dry, the unassigned ID is returned and an error logged.
    const NetworkViewID id = m_ViewIDPool.AllocateViewID();
    if (id == NetworkViewID::GetUnassignedViewID())
    {
        ErrorString("Failed to allocate view id because no NetworkView's were available to allocate from. You should increase the minimum client NetworkViewID count.");
        return id;
    }
    InfoLog("Allocating view ID " + id.ToString() + ".\n");
    return id;
}

void NetworkManager::FailedToConnect(int error)
{
    SendToEveryone(kOnFailedToConnect, error);
}

void NetworkManager::NetworkOnApplicationQuit()
{
    InputManager* input = GetInputManagerPtr();
    // An input manager that does not want to quit means the application goes on, so the session is
    // kept. Without an input manager the shutdown goes ahead.
    if (input != nullptr && !input->GetShouldQuit())
        return;
    Disconnect(100, true);
    // From here on the settings that Disconnect leaves alone are put back to their starting
    // values, so that a later session in the same process does not inherit them.
    m_MinimumAllocatableViewIDs = 100;
    SetUseNat(false);
    m_FacilitatorAddress = SystemAddress();
    m_FacilitatorAddress.port = kFacilitatorPort;
    m_ConnectionTesterAddress = SystemAddress();
    m_ConnectionTesterAddress.port = kConnectionTesterPort;
    m_MaxConnections = 0;
    m_CachedTestResult = -1;
    if (m_PingThread.IsRunning())
        m_PingThread.WaitForExit(false);
    m_ProxyAddress = SystemAddress();
    m_ProxyAddress.port = kProxyPort;
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

KESTO_IMPLEMENT_OBJECT_CLASS(NetworkManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(NetworkManager, nullptr, nullptr, nullptr)

NetworkManager* GetNetworkManagerPtr()
{
    Object* manager = GetManagerByIndex(kNetworkManager);
    // The class is checked before the cast, so an empty slot or an object of another class gives
    // null, not a wrongly typed pointer.
    return manager != nullptr && manager->GetInstanceClassID() == NetworkManager::GetClassIDStatic()
        ? static_cast<NetworkManager*>(manager) : nullptr;
}

void InstallNetworkManagerClassImplementation()
{
    InstallEngineClassImplementation(NetworkManager::GetClassIDStatic(), &RegisterClass_NetworkManager,
        &NetworkManager::RegisterClassStatic);
}
