#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/TableClient.h"
#include "Runtime/BaseClasses/GameManager.h"

// One host of a host-list answer.
struct HostData
{
    int useNat = 0;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> IP;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

enum MasterServerEvent
{
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4,
};

// Registers this server as a host of a game type at a master server and asks the master server
// for the hosts of a game type.
class MasterServerInterface : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(MasterServerInterface, GlobalGameManager, 155, false)
public:
    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void UnregisterHost();
    // The network manager's disconnect: the row goes and the own peer shuts down.
    void OnNetworkDisconnect();
    void RequestHostList(const std::string& gameType);
    const std::vector<HostData>& PollHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }

    std::string GetAddress() const { return m_Address.ToString(false); }
    void SetAddress(const std::string& address);
    int GetPort() const { return m_Address.port; }
    void SetPort(int port) { m_Address.port = uint16_t(port); }
    const NetworkKit::SystemAddress& GetMasterServerAddress() const { return m_Address; }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    int GetRowIdentifier() const { return m_RowID; }
    bool IsRegistered() const { return m_Registered; }
    NetworkKit::Peer* GetOwnPeer() { return m_Peer; }

    // Wall-clock seconds for the debounce, the update rate and the idle shutdown; tests inject
    // their own.
    typedef double WallClock();
    void SetWallClock(WallClock* clock) { m_WallClock = clock; }

    void NetworkUpdate() override;
    void NetworkOnApplicationQuit() override;
    // A message of the own peer, or one the game peer received from the master server.
    void ProcessMessage(const NetworkKit::Packet& packet);

private:
    bool ResolveAddress();
    bool CheckConnectionForRegistration();
    bool RefreshHostCells(const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void SendQuery();
    void ReadHostList(const NetworkKit::Packet& packet);
    void ResetState();
    int Now() const { return int(m_WallClock()); }

    NetworkKit::Peer* m_Peer;
    NetworkKit::TableClient m_QueryClient;
    NetworkKit::TableClient m_RegistrationClient;
    NetworkKit::SystemAddress m_Address;
    std::string m_GameType, m_GameName, m_Comment;
    bool m_Connecting;
    bool m_ListPending;
    bool m_Registered;
    int m_RowID;
    int m_LastUpdate;
    int m_LastQuery;
    int m_UpdateRate;
    bool m_DedicatedServer;
    std::vector<NetworkKit::TableCell> m_Cells;
    std::vector<HostData> m_HostList;
    WallClock* m_WallClock;
};

MasterServerInterface* GetMasterServerInterfacePtr();
void RegisterClass_MasterServerInterface();
// The master server client replaces its stand-in (before the classes register).
void InstallMasterServerInterfaceClassImplementation();
// The host cells of a query answer's rows; malformed rows are skipped with their error.
std::vector<HostData> ReadHostRows(const NetworkKit::Table& table, const std::string& gameType);
