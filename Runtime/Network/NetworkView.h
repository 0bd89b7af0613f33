#pragma once

#include <cstdint>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/dynamic_bitset.h"

template<>
struct SerializeTraits<NetworkViewID>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = false;
    static const char* GetTypeString(const NetworkViewID*) { return "NetworkViewID"; }
    template<class TransferFunction>
    static void Transfer(NetworkViewID& data, TransferFunction& transfer)
    {
        transfer.TransferWithTypeString(data.m_ID, "m_ID", "UInt32");
        transfer.TransferWithTypeString(data.m_Type, "m_Type", "UInt32");
    }
};

// What a script gets with a call or a state: the sender's time in seconds (-1 none), the sender's
// player ID (-1 none) and the view.
struct NetworkMessageInfo
{
    double timestamp = -1.0;
    int32_t sender = -1;
    NetworkViewID viewID;
};

enum NetworkStateSynchronization { kNetworkSyncOff = 0, kNetworkSyncReliableDeltaCompressed = 1, kNetworkSyncUnreliable = 2 };

// Gives its game object a network identity and keeps the observed component's state in step
// across the peers.
class NetworkView : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(NetworkView, Behaviour, 148, false)
public:
    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Kesto::Component* GetObserved();
    void SetObserved(Kesto::Component* component);
    int GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int mode) { m_StateSynchronization = mode; }
    bool IsDeltaCompressed() const { return m_StateSynchronization == kNetworkSyncReliableDeltaCompressed; }

    int GetGroup() const { return m_Group; }
    void SetGroup(int group);
    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& viewID);
    const NetworkKit::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    void ClearOwner() { m_OwnerAddress = NetworkKit::SystemAddress(); }

    bool SetScope(int playerID, bool relevant);
    bool IsInScope(int initIndex);
    void SetInitialStateSent(int initIndex, bool sent);
    bool HasInitialStateBeenSent(int initIndex) const;
    // Forgets what a leaving player had received.
    void ClearInitialStateSent(int initIndex);

    void SendState(const NetworkKit::SystemAddress& owner, bool broadcast);
    // A state that cannot be taken is a fault of the sender, when given.
    void ReceiveState(NetworkKit::BitStream& stream, const NetworkMessageInfo& info, int messageNumber,
        const NetworkKit::SystemAddress* sender = nullptr);
    bool PackState(NetworkKit::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* previous, size_t previousLength,
        int messageNumber);

    // Calls a script method of this game object on the peers of the mode, or on one player.
    void RPC(const std::string& name, int mode, const std::vector<ScriptingObjectPtr>& arguments);
    void RPCToPlayer(const std::string& name, int playerID, const std::vector<ScriptingObjectPtr>& arguments);

    static void InitializeClass();
    static void CleanupClass();

private:
    bool MaySendCall(const std::string& name);
    bool SendTo(const NetworkKit::BitStream& stream, int playerID, bool initial);

    int m_StateSynchronization;
    PPtr<Kesto::Component> m_Observed;
    NetworkViewID m_ViewID;
    int m_Group;
    NetworkKit::SystemAddress m_OwnerAddress;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    bool m_InitialStateReceived;
    dynamic_bitset m_InitialStateSent;
    dynamic_bitset m_Scope;
    bool m_InManager;
};

void RegisterClass_NetworkView();
void InstallNetworkViewClassImplementation();

template<class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID");
}
