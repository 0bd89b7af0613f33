#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/NetworkKit/Peer.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Network/ViewIDBatchPool.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/dynamic_bitset.h"

namespace Kesto { class GameObject; }
class PingTime;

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

// Handlers of the messages that views, remote calls, punch-through and the proxy own. A null
// entry drops the message.
struct NetworkMessageSeam
{
    void (*stateUpdate)(const NetworkKit::Packet& packet, int messageID) = nullptr; // 127, 128
    void (*removeBufferedCalls)(const NetworkKit::Packet& packet) = nullptr;        // 130
    void (*relayedMessage)(const NetworkKit::Packet& packet) = nullptr;             // 135
    void (*relayService)(const NetworkKit::Packet& packet) = nullptr;               // 136
    void (*sendStates)() = nullptr;
};
void SetNetworkMessageSeam(const NetworkMessageSeam& seam);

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

    NetworkViewID AllocateViewID();
    ViewIDBatchPool& GetViewIDPool() { return m_ViewIDPool; }
    const dynamic_bitset& GetInitialStateIndexes() const { return m_UsedInitIndexes; }

    // Wall-clock seconds for the connect-to-list time-out; tests inject their own.
    typedef double WallClock();
    void SetWallClock(WallClock* clock) { m_WallClock = clock; }
    // Connect attempts and their spacing (12 and 500 ms), shortened in tests.
    void SetConnectRetry(int attempts, int intervalMs) { m_ConnectAttempts = attempts; m_ConnectIntervalMs = intervalMs; }
    void SetConnectionLostTime(uint32_t milliseconds);
    NetworkKit::Peer* GetPeer() { return m_Peer; }
    const NetworkConnectTarget& GetConnectTarget() const { return m_ConnectTarget; }
    const NetworkKit::SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void SetFacilitatorAddress(const NetworkKit::SystemAddress& address) { m_FacilitatorAddress = address; }

    void QueuePing(PingTime* ping);

    void NetworkUpdate() override;
    void NetworkOnApplicationQuit() override;
    // Dispatches one received message by its number.
    void ProcessMessage(const NetworkKit::Packet& packet);

    // Log kinds: errors (dropped below level 0), information (level 1), detail (level 2).
    void ErrorLog(const std::string& text) const;
    void InfoLog(const std::string& text) const;
    void DetailLog(const std::string& text) const;

private:
    void ResetRunTimeState();
    void OnConnectionAccepted(const NetworkKit::Packet& packet);
    void OnClientInit(const NetworkKit::Packet& packet);
    void OnServerInitReply(const NetworkKit::Packet& packet);
    void OnConnectionClosed(const NetworkKit::Packet& packet, int messageID);
    void OnPong(const NetworkKit::Packet& packet);
    void ClientLeft(const NetworkKit::SystemAddress& address);
    void FailedToConnect(int error);
    int StartClientPeer(int listenPort);
    int ConnectDirect(const NetworkKit::SystemAddress& target, const std::string& password);
    int TakeInitIndex();
    ConnectedPlayer* FindPlayer(const NetworkKit::SystemAddress& address);
    ConnectedPlayer* FindPlayer(int playerID);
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
    NetworkConnectTarget m_ConnectTarget;
    NetworkKit::SystemAddress m_ConnectionTesterAddress;
    NetworkKit::SystemAddress m_ProxyAddress;
    bool m_UseProxy;
    std::string m_ProxyPassword;
    int m_CachedTestResult;
    std::map<int, KestoGUID> m_PrefabToAsset;
    WallClock* m_WallClock;
    int m_ConnectAttempts;
    int m_ConnectIntervalMs;
    Thread m_PingThread;
    std::deque<PingTime*> m_PingQueue;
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
