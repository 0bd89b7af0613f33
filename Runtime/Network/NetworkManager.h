#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/NetworkKit/NatPunchthrough.h"
#include "Platform/NetworkKit/Peer.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Network/PeerFaultRecords.h"
#include "Runtime/Network/ViewIDBatchPool.h"
#include "Runtime/Network/ViewIDBatchShares.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/dynamic_bitset.h"

namespace Kesto { class GameObject; }
class PingTime;
class ConnectionTester;
class NetworkView;
struct Vector3f;
struct Quaternionf;
class Object;

template<>
struct SerializeTraits<KestoGUID>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = false;
    static const char* GetTypeString(const KestoGUID*) { return "GUID"; }
    template<class TransferFunction>
    static void Transfer(KestoGUID& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.data[0], "data[0]");
        transfer.Transfer(data.data[1], "data[1]");
        transfer.Transfer(data.data[2], "data[2]");
        transfer.Transfer(data.data[3], "data[3]");
    }
};

struct KestoGUIDLess
{
    bool operator()(const KestoGUID& a, const KestoGUID& b) const
    {
        for (int i = 0; i < 4; ++i)
            if (a.data[i] != b.data[i])
                return a.data[i] < b.data[i];
        return false;
    }
};

enum NetworkPeerType { kDisconnected = 0, kServer = 1, kClient = 2 };

// The server a client seeks through the facilitator: its kit identity and a slot index (-1 none).
struct NetworkConnectTarget
{
    uint64_t identity = 0;
    int16_t index = -1;
};

// Connection results and errors besides the kit's message numbers.
enum
{
    kNetworkNoError = 0,
    kNetworkKitStartFailed = -2,
    kNetworkConnectFailed = -3,
    kNetworkEmptyHostList = -4,
    kNetworkNoHostAnswered = -5,
};

struct ConnectedPlayer
{
    int playerIndex = -1;
    int initIndex = 0;
    NetworkKit::SystemAddress address;
    uint32_t receiveGroups = 0xFFFFFFFFu;
    uint32_t sendGroups = 0xFFFFFFFFu;
    bool relayed = false;
    std::string identity;
};

// A call kept by the server for players who join later.
struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    int playerID = 0;
    int group = 0;
    NetworkKit::BitStream arguments;
    // The share of the buffer it counts against: the sender's host, or -1 for the server's own.
    int64_t share = -1;
};

enum RPCMode { kRPCServer = 0, kRPCOthers = 1, kRPCAll = 2, kRPCSpecificTarget = 3, kRPCBuffered = 4 };

// Limits of the server's buffer of calls for later players. A call beyond a limit is not
// buffered (the calls already kept stay) and one warning says so, until the share (or the whole
// buffer) falls below its limits again. Bytes count the call's name and its arguments as kept.
// A peer's calls are counted by its host, however often it reconnects; the server's own calls
// have a share of the buffer that no peer's calls can take.
const size_t kMaxBufferedCallsPerHost = 4096;
const size_t kMaxBufferedBytesPerHost = 4u << 20;
const size_t kMaxBufferedCalls = 16384;
const size_t kMaxBufferedBytes = 16u << 20;
const size_t kReservedBufferedCalls = 4096;
const size_t kReservedBufferedBytes = 4u << 20;

// The fields of a network instantiation's payload, read whole before anything is made.
struct InstantiationPayload
{
    int32_t group = 0;
    KestoGUID guid;
    uint8_t componentIndex = 0;
    // Position x, y, z, then rotation x, y, z, w.
    float pose[7] = {};
    std::vector<NetworkViewID> viewIDs;

    // False when the stream is cut or its view count is beyond the bits that follow; the read
    // offset then ends after the last field read.
    bool Read(NetworkKit::BitStream& stream);
    void Write(NetworkKit::BitStream& stream) const;
};

// Live objects the network instantiations of one remote host may keep on the server at once,
// counted by host (not by connection), so that reconnecting does not renew them; a departed
// player's objects count until they are destroyed. A player's own view IDs come in batches of 50
// with at least 100 at hand, so a game's networked objects per player number in the tens or
// hundreds: this holds ten such players behind one address (a house or a LAN behind one NAT),
// and is well inside the calls the buffer keeps for one host. Beyond it a peer's instantiation is
// refused.
const int kMaxInstantiationsPerHost = 1024;
// Within its host's, each player's share: half of it, so that one player always leaves another
// behind the same address as many as it may have itself.
const int kMaxInstantiationsPerPlayer = kMaxInstantiationsPerHost / 2;

// View-ID batches one player may hold unused on the server (batches in which no view here has
// shown an ID yet). A script may ask for up to 2,500 free IDs at hand (25 times the default
// minimum): 50 batches, one more as the first ID goes, and the requests of a burst in flight.
// Beyond it a player's requests are refused.
const int kMaxUnusedViewIDBatchesPerPlayer = 64;

// View-ID batches one player may be given over the server's life, and the batches kept for the
// server's own views, which no player's request takes. A batch is never taken back (its IDs live
// on in the player's free ranges, on the peers and in buffered instantiations), so a player that
// uses each batch at once and asks for the next would otherwise use up the 29-bit space's 10.7
// million batches. A player's share is 3.3 million IDs, far beyond a session that makes an object
// a second for a year; the reserve is a tenth of the space. Beyond them a player's requests are
// refused.
const int kMaxViewIDBatchesPerPlayer = 1 << 16;
const int kReservedServerViewIDBatches = 1 << 20;
// The share of the players of one address (ViewIDBatchShares): a batch a second, up to an hour's
// worth. Twenty players behind one address each making two objects a second use 0.8 batches a
// second; one address at full speed takes at most 90,000 batches a day, so the players' part of
// the space (9,688,842 batches) lasts 107 days against one such address and a day against 100.
// A request beyond the share waits; the waiting player of the address that took the fewest of
// late is served first, a new player starting from what the address's departed players took.
const double kViewIDBatchesPerSecondPerHost = 1.0;
const double kMostViewIDBatchesPerHost = 3600.0;

// The global manager of multiplayer networking: the game peer, its role, the connected players,
// the handshake and the per-frame message loop.
class NetworkManager : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(NetworkManager, GlobalGameManager, 149, false)
public:
    typedef std::map<KestoGUID, PPtr<Kesto::GameObject>, KestoGUIDLess> AssetToPrefab;

    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    void Reset() override;
    void AwakeAfterLoad(int mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int InitializeServer(int connections, int listenPort, bool useNat);
    int Connect(const std::string& host, int remotePort, int listenPort, const std::string& password);
    int Connect(const std::vector<std::string>& hosts, int remotePort, int listenPort, const std::string& password);
    int ConnectToIdentity(const std::string& identity, const std::string& password);
    void Disconnect(int blockMs, bool resetSecurity);
    void CloseConnection(int playerID, bool sendNotification);
    // Secures the connections a later server accepts; refused while the peer is running.
    void InitializeSecurity();

    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;
    bool HasIncomingPassword() const { return !GetIncomingPassword().empty(); }
    int GetMaxConnections() const { return m_MaxConnections; }
    void SetMaxConnections(int connections);

    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    int GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    void SetMinimumAllocatableViewIDs(int count) { m_MinimumAllocatableViewIDs = count; }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(int prefix) { m_LevelPrefix = prefix; }

    void SetReceivingEnabled(int playerID, int group, bool enabled);
    void SetSendingEnabled(int group, bool enabled);
    void SetSendingEnabled(int playerID, int group, bool enabled);
    bool GetSendingEnabled(int group) const { return group >= 0 && group < 32 && (m_SendingGroups >> group) & 1u; }
    bool MayReceiveGroupFrom(const NetworkKit::SystemAddress& address, int group);

    std::vector<int> GetConnections() const;
    int GetPlayerID() const { return m_PlayerID; }
    int GetPeerType() const { return m_PeerType; }
    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    int GetLastPing(int playerID) const;
    double GetTime() const { return double(NetworkKit::GetTimeMs()) / 1000.0; }
    const ConnectedPlayer* GetPlayer(int playerID) const;
    std::string GetPlayerIP(int playerID) const;
    int GetPlayerPort(int playerID) const;
    std::string GetPlayerIdentity(int playerID) const;
    int GetLocalPort() const { return m_Peer != nullptr ? m_Peer->GetBoundPort() : 0; }
    std::string GetLocalIdentity() const { return m_Peer != nullptr ? m_Peer->GetIdentityText() : "0"; }

    AssetToPrefab& GetAssetToPrefab() { return m_AssetToPrefab; }
    NetworkViewID AllocateViewID();
    bool IsMine(const NetworkViewID& viewID) const { return m_ViewIDPool.FindOwner(viewID) == m_PlayerID; }
    int GetOwner(const NetworkViewID& viewID) const { return m_ViewIDPool.FindOwner(viewID); }
    // This peer's own address: loopback with the bound port.
    NetworkKit::SystemAddress GetBoundAddress() const;
    // The sender's player ID: this peer's own for its bound address, -1 when not connected.
    int PlayerIDOfAddress(const NetworkKit::SystemAddress& address);
    const std::vector<ConnectedPlayer>& GetPlayers() const { return m_Players; }

    // Views: every awake view, and the synchronized and unsynchronized lists of added ones.
    void RememberView(NetworkView* view);
    void ForgetView(NetworkView* view);
    void AddView(NetworkView* view, bool synchronized);
    void RemoveView(NetworkView* view);
    // Searches the synchronized views, then the others; logs when none has the ID.
    NetworkView* ViewIDToNetworkView(const NetworkViewID& viewID);
    // The same search without a word: a peer's message for a missing view is its fault.
    NetworkView* FindNetworkView(const NetworkViewID& viewID) const;
    // Takes a state message (127 or 128) from its sender.
    void OnStateMessage(const NetworkKit::Packet& packet);
    void SendStates();

    // Remote calls: sending by mode, to one record or to all but one address; the server's
    // buffer; arrival.
    void RegisterRemoteCall(const std::string& name);
    void PerformRPC(const std::string& name, int mode, NetworkKit::BitStream& stream, const NetworkViewID& viewID, int group);
    void PerformRPCSpecificTarget(const std::string& name, const ConnectedPlayer& player, NetworkKit::BitStream& stream, int group);
    void BroadcastRPC(const std::string& name, const NetworkKit::BitStream& stream, const NetworkKit::SystemAddress& excluded,
        uint64_t timestamp, int group);
    // Keeps the call for later players; false (after one warning) when a limit of the buffer
    // refuses it.
    bool AddRPC(const std::string& name, int playerID, const NetworkViewID& viewID, int group, const NetworkKit::BitStream& stream);
    void SendRPCBuffer(const ConnectedPlayer& player);
    void RemoveRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask);
    const std::deque<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }
    void OnRemoteCall(NetworkKit::BitStream& arguments, const NetworkKit::Packet& sender, uint64_t timestamp, const std::string& name);
    void OnRemoveRPCsMessage(const NetworkKit::Packet& packet);

    // Network instantiation and destruction.
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group);
    // A peer's instantiation: a server plays it, passes it on and keeps it only when its pose is
    // sound, its view IDs are the sender's, unused and as many as the prefab's network views, and
    // the sender's host is below its limit of live instantiated objects.
    void OnNetworkInstantiate(NetworkKit::BitStream& arguments, const NetworkKit::Packet& sender, uint64_t timestamp);
    int GetMaxInstantiationsPerHost() const { return m_MaxInstantiationsPerHost; }
    void SetMaxInstantiationsPerHost(int count) { m_MaxInstantiationsPerHost = count; }
    int GetMaxInstantiationsPerPlayer() const { return m_MaxInstantiationsPerPlayer; }
    void SetMaxInstantiationsPerPlayer(int count) { m_MaxInstantiationsPerPlayer = count; }
    // The instantiated objects of a remote host (of a connected player's host) that the server
    // holds and that still exist.
    int CountLiveInstantiationsOfHost(uint32_t host);
    // The player's own live instantiated objects on the server.
    int CountLiveInstantiations(int playerID);
    // View-ID batches one player may hold unused; further requests are refused.
    int GetMaxUnusedViewIDBatches() const { return m_MaxUnusedViewIDBatches; }
    void SetMaxUnusedViewIDBatches(int count) { m_MaxUnusedViewIDBatches = count; }
    void SetViewIDBatchLimits(int perPlayer, int serverReserve)
    {
        m_MaxViewIDBatchesPerPlayer = perPlayer;
        m_ReservedServerViewIDBatches = serverReserve;
    }
    // The addresses' shares of batches, as a server starts them (the shares start afresh).
    void SetViewIDBatchShareLimits(const ViewIDBatchShares::Limits& limits)
    {
        m_ViewIDBatchShareLimits = limits;
        m_ViewIDBatchShares.Reset(limits);
    }
    const ViewIDBatchShares& GetViewIDBatchShares() const { return m_ViewIDBatchShares; }
    // Batches a player has been given since the server started.
    int GetViewIDBatchesGiven(int playerID) const;
    // A server's batch for a player; -1 (told once) when the ID space is used up.
    int AssignViewIDBatch(int playerID);
    // Takes a player's request for one more batch.
    void OnRequestViewIDBatch(const NetworkKit::Packet& sender);
    // A player's request for a batch, from its address's share: the batch when it is given at
    // once; -1 when the request waits (it is answered as the share refills) or is refused
    // (through the fault record). The handshake's requests are joining: they come in one turn.
    int RequestViewIDBatch(const ConnectedPlayer& player, bool joining = false);
    // Sends the waiting requests their batches as the shares allow.
    void ServeWaitingViewIDBatchRequests();
    // A new batch for a player within its own share and outside the server's reserve, whatever
    // its address's share; -1 (after the refusal through the fault record) when there is none.
    int GrantViewIDBatch(const ConnectedPlayer& player);
    void DestroyViewID(const NetworkViewID& viewID);
    void OnNetworkDestroy(NetworkKit::BitStream& arguments, const NetworkKit::Packet& sender);
    void DestroyPlayerObjects(int playerID);
    ViewIDBatchPool& GetViewIDPool() { return m_ViewIDPool; }
    const dynamic_bitset& GetInitialStateIndexes() const { return m_UsedInitIndexes; }

    // Wall-clock seconds for the connect-to-list time-out and the refill of the addresses' shares
    // of view-ID batches; tests inject their own.
    typedef double WallClock();
    void SetWallClock(WallClock* clock)
    {
        m_WallClock = clock;
        m_PeerFaults.SetClock(clock);
    }
    // Connect attempts and their spacing (12 and 500 ms), shortened in tests.
    void SetConnectRetry(int attempts, int intervalMs) { m_ConnectAttempts = attempts; m_ConnectIntervalMs = intervalMs; }
    void SetConnectionLostTime(uint32_t milliseconds);
    NetworkKit::Peer* GetPeer() { return m_Peer; }
    const NetworkConnectTarget& GetConnectTarget() const { return m_ConnectTarget; }
    const NetworkKit::SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    bool GetUseProxy() const { return m_UseProxy; }
    bool GetUseNat() const { return m_UseNat; }
    // Runs or answers the connection test (results -2 to 8).
    int TestConnection(bool forceNatTest, bool forceNewTest);
    void SetConnectionTesterAddress(const NetworkKit::SystemAddress& address);
    const NetworkKit::SystemAddress& GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }
    ConnectionTester* GetConnectionTester() { return m_ConnectionTester.get(); }
    // Attaches or detaches the punch-through plug-in when the value changes.
    void SetUseNat(bool use);
    // A master-server redirect: the facilitator moves; the previous addresses are remembered.
    void RedirectFacilitator(const NetworkKit::SystemAddress& facilitator, const NetworkKit::SystemAddress& previousMasterServer);
    const NetworkKit::SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    void SetUseProxy(bool use) { m_UseProxy = use; }
    void SetProxyAddress(const NetworkKit::SystemAddress& address) { m_ProxyAddress = address; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    int GetRelayPort() const { return m_RelayPort; }
    void SetFacilitatorAddress(const NetworkKit::SystemAddress& address) { m_FacilitatorAddress = address; }

    void QueuePing(PingTime* ping);

    void NetworkUpdate() override;
    void NetworkOnApplicationQuit() override;
    // Dispatches one received message by its number. A peer's message whose number only the kit
    // raises (a connection notice, tampering, a pong) is dropped as a fault of that peer.
    void ProcessMessage(const NetworkKit::Packet& packet);
    // Forged notices dropped so far: from all peers, or from one.
    int GetDroppedNoticeCount() const { return m_DroppedNotices; }
    int GetDroppedNoticeCount(const NetworkKit::SystemAddress& address) const;
    // Every error a peer's message causes goes through here: the first lines of each kind are
    // written (context names the object, 0 none; those its address's departed connections wrote
    // count), then one line that further ones are counted; the counts are written when the peer
    // leaves (PeerFaultRecords).
    void ReportPeerFault(const NetworkKit::SystemAddress& peer, PeerFaultKind kind, const std::string& text,
        PeerFaultLine line = kPeerFaultNetworkError, int context = 0);
    // The same for a text that costs to build: makeText runs only when the line is written.
    template<class MakeText>
    void ReportPeerFaultWith(const NetworkKit::SystemAddress& peer, PeerFaultKind kind, const MakeText& makeText,
        PeerFaultLine line = kPeerFaultNetworkError, int context = 0)
    {
        const PeerFaultRecord::Telling telling = CountPeerFault(peer, kind, line);
        if (telling != PeerFaultRecord::kTellNothing)
            TellPeerFault(peer, kind, telling, makeText(), line, context);
    }
    // A script's exception on a peer's call or state: the first few are logged whole (logWhole
    // writes it), the rest counted.
    void ReportPeerScriptException(const NetworkKit::SystemAddress& peer, const std::function<void()>& logWhole);
    // The peer's faults so far, or null when it has none.
    const PeerFaultRecord* GetPeerFaults(const NetworkKit::SystemAddress& address) const;

    // Log kinds: errors (dropped below level 0), information (level 1), detail (level 2).
    void ErrorLog(const std::string& text) const;
    void InfoLog(const std::string& text) const;
    void DetailLog(const std::string& text) const;

private:
    void ResetRunTimeState();
    void OnConnectionAccepted(const NetworkKit::Packet& packet);
    void OnClientInit(const NetworkKit::Packet& packet);
    // Registers a client (direct, or through the proxy from its source address) and replies.
    void RegisterClient(const NetworkKit::SystemAddress& address, const std::string& identity, bool proxied, int version);
    void OnProxyAccepted(const NetworkKit::Packet& packet);
    void OnRelayService(const NetworkKit::Packet& packet);
    void OnRelayedMessage(const NetworkKit::Packet& packet);
    // Reads the password a relayed client init carries and checks it against the incoming one.
    bool RelayedPasswordMatches(NetworkKit::BitStream& body) const;
    void OnServerInitReply(const NetworkKit::Packet& packet);
    void OnConnectionClosed(const NetworkKit::Packet& packet, int messageID);
    void OnPong(const NetworkKit::Packet& packet);
    void OnFacilitatorAccepted(const NetworkKit::Packet& packet);
    void OnPunchthroughMessage(const NetworkKit::Packet& packet, int number);
    void ClientLeft(const NetworkKit::SystemAddress& address);
    void SendViewIDBatch(const ConnectedPlayer& player, int batch);
    // Why no batch may be given to the player whatever its address's share (a format of the
    // limit), or null.
    const char* ViewIDBatchRefusal(int playerID, int& limit) const;
    void FailedToConnect(int error);
    int StartClientPeer(int listenPort);
    int ConnectDirect(const NetworkKit::SystemAddress& target, const std::string& password);
    int TakeInitIndex();
    ConnectedPlayer* FindPlayer(const NetworkKit::SystemAddress& address);
    ConnectedPlayer* FindPlayer(int playerID);
    // Plays an instantiation payload; null after the error (a fault of the sender when it is a
    // peer) when it cannot.
    Object* PlayInstantiation(const InstantiationPayload& payload, const NetworkKit::SystemAddress& sender, uint64_t timestamp);
    bool IsForgedNotice(const NetworkKit::Packet& packet, int number) const;
    // The kit's notice of a peer's fault (a sealed packet that did not open, a datagram it cut
    // short): told through the fault record whoever the peer is.
    static bool IsFaultNotice(const NetworkKit::Packet& packet);
    void DropForgedNotice(const NetworkKit::Packet& packet, int number);
    // Counts the fault; answers what to write of it (nothing when the debug level drops its line).
    PeerFaultRecord::Telling CountPeerFault(const NetworkKit::SystemAddress& peer, PeerFaultKind kind, PeerFaultLine line);
    void TellPeerFault(const NetworkKit::SystemAddress& peer, PeerFaultKind kind, PeerFaultRecord::Telling telling, const std::string& text,
        PeerFaultLine line, int context);
    // The peer left: its faults are written or counted in its address's record.
    void TellPeerFaults(const NetworkKit::SystemAddress& address);
    void TellAllPeerFaults();
    // The kit held back newcomers of an address: a warning whatever the debug level.
    void TellHeldBackNewcomers(const NetworkKit::HeldBackNewcomers::Told& told) const;
    // Why a peer's instantiation may not be played here: null when it may, else the reason (a
    // format of the offending view ID's text, of the counts when the payload's view IDs do not
    // match the prefab's network views (views is the prefab's count then), or of the limit when
    // the sender's host is at it).
    const char* CheckPeerInstantiation(const InstantiationPayload& payload, int senderID, uint32_t host, NetworkViewID& offending, int& views);
    void RememberInstantiation(uint32_t host, int playerID, Object* clone);
    // The object a destroy takes goes at the frame's end: it leaves its player's count now.
    void ForgetInstantiation(Kesto::GameObject& go, int playerID);
    // The host's share with the objects that are gone left out; null when it has none.
    struct InstantiationShare;
    InstantiationShare* PruneInstantiations(uint32_t host);
    void ForgetBufferedCall(const BufferedRPC& call);
    void RunPingQueue();

    // Serialized.
    int m_DebugLevel;
    float m_Sendrate;
    AssetToPrefab m_AssetToPrefab;

    NetworkKit::Peer* m_Peer;
    int m_PeerType;
    int m_PlayerID;
    int m_HighestPlayerID;
    float m_LastSendTime;
    bool m_MessageQueueRunning;
    uint32_t m_SendingGroups;
    int m_MinimumAllocatableViewIDs;
    int m_LevelPrefix;
    int m_MaxConnections;
    NetworkKit::SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    std::vector<ConnectedPlayer> m_Players;
    ViewIDBatchPool m_ViewIDPool;
    dynamic_bitset m_UsedInitIndexes;
    bool m_PingingHosts;
    double m_PingStart;
    uint16_t m_PingPort;
    bool m_UseNat;
    NetworkKit::SystemAddress m_FacilitatorAddress;
    NetworkKit::SystemAddress m_PreviousFacilitatorAddress;
    NetworkKit::NatPunchthroughClient m_NatClient;
    NetworkKit::SystemAddress m_PreviousMasterServerAddress;
    NetworkConnectTarget m_ConnectTarget;
    NetworkKit::SystemAddress m_ConnectionTesterAddress;
    NetworkKit::SystemAddress m_ProxyAddress;
    bool m_UseProxy;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    int m_CachedTestResult;
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    std::map<int, KestoGUID> m_PrefabToAsset;
    WallClock* m_WallClock;
    int m_ConnectAttempts;
    int m_ConnectIntervalMs;
    Thread m_PingThread;
    std::deque<PingTime*> m_PingQueue;
    std::vector<NetworkView*> m_AllViews;
    std::vector<NetworkView*> m_SyncViews;
    std::vector<NetworkView*> m_NonSyncViews;
    std::deque<BufferedRPC> m_RPCBuffer;
    // Calls and bytes of the buffer: in all, of all peers and per share (a peer's host, -1 the
    // server's own); shares whose refusal was told.
    struct BufferShare
    {
        size_t calls = 0;
        size_t bytes = 0;
        bool refusalTold = false;
    };
    BufferShare m_RPCBufferTotal;
    BufferShare m_RPCBufferPeers;
    std::map<int64_t, BufferShare> m_RPCBufferShares;
    int m_DroppedNotices = 0;
    PeerFaultRecords m_PeerFaults;
    // Each host's instantiated objects on the server (instance IDs, some maybe gone, each with the
    // player that made it), and the count of removed objects when the list was last cleared of
    // those gone.
    struct InstantiationShare
    {
        struct Clone
        {
            int32_t instanceID;
            int32_t playerID;
        };
        std::vector<Clone> clones;
        uint32_t removedAtPrune = 0;
    };
    std::map<uint32_t, InstantiationShare> m_Instantiations;
    int m_MaxInstantiationsPerHost = kMaxInstantiationsPerHost;
    int m_MaxInstantiationsPerPlayer = kMaxInstantiationsPerPlayer;
    int m_MaxUnusedViewIDBatches = kMaxUnusedViewIDBatchesPerPlayer;
    bool m_ViewIDSpaceToldUsedUp = false;
    // Batches given since the server started, by player; the addresses' shares.
    std::map<int, int> m_ViewIDBatchesOfPlayer;
    ViewIDBatchShares m_ViewIDBatchShares;
    ViewIDBatchShares::Limits m_ViewIDBatchShareLimits = { kViewIDBatchesPerSecondPerHost, kMostViewIDBatchesPerHost, kMaxUnusedViewIDBatchesPerPlayer };
    int m_MaxViewIDBatchesPerPlayer = kMaxViewIDBatchesPerPlayer;
    int m_ReservedServerViewIDBatches = kReservedServerViewIDBatches;
};

NetworkManager* GetNetworkManagerPtr();
void RegisterClass_NetworkManager();
// The network manager replaces its stand-in (before the classes register).
void InstallNetworkManagerClassImplementation();

template<class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}
