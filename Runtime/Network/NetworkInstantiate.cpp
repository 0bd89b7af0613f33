#include <cstdio>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::SystemAddress;

namespace
{
    const uint8_t kWholeGameObject = 255;
    // A view ID takes at least 16 bits.
    const size_t kMinViewIDBits = 16;

    // The views of the hierarchy: a game object's components in order, then each child's subtree.
    void CollectViews(Kesto::GameObject& go, std::vector<NetworkView*>& out)
    {
        for (int i = 0; i < go.GetComponentCount(); ++i)
        {
            Kesto::Component& component = go.GetComponentAtIndex(i);
            if (component.IsDerivedFrom(NetworkView::GetClassIDStatic()))
                out.push_back(static_cast<NetworkView*>(&component));
        }
        Transform* transform = static_cast<Transform*>(go.QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
        if (transform == nullptr)
            return;
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
            if (Transform* child = transform->GetChild(i))
                if (Kesto::GameObject* childObject = child->GetGameObjectPtr())
                    CollectViews(*childObject, out);
    }

    Kesto::GameObject* GameObjectOf(Object* object)
    {
        if (object == nullptr)
            return nullptr;
        if (object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
            return static_cast<Kesto::GameObject*>(object);
        if (object->IsDerivedFrom(Kesto::Component::GetClassIDStatic()))
            return static_cast<Kesto::Component*>(object)->GetGameObjectPtr();
        return nullptr;
    }
}

Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group)
{
    if (m_PeerType == kDisconnected)
    {
        ErrorString("Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    Kesto::GameObject* go = GameObjectOf(&prefab);
    if (go == nullptr)
    {
        ErrorString(("The prefab '" + std::string(prefab.GetName()) + "' reference must be a component or game object.").c_str());
        return nullptr;
    }
    const auto asset = m_PrefabToAsset.find(go->GetInstanceID());
    if (asset == m_PrefabToAsset.end())
    {
        ErrorString(("The object " + std::string(go->GetName()) + " must be a prefab in the project view.").c_str());
        return nullptr;
    }
    uint8_t componentIndex = kWholeGameObject;
    if (&prefab != go)
        for (int i = 0; i < go->GetComponentCount(); ++i)
            if (&go->GetComponentAtIndex(i) == &prefab)
                componentIndex = uint8_t(i);
    std::vector<NetworkView*> views;
    CollectViews(*go, views);
    std::vector<NetworkViewID> ids;
    for (size_t i = 0; i < views.size(); ++i)
        ids.push_back(AllocateViewID());

    BitStream payload;
    payload.WriteInt32(group);
    for (uint32_t word : asset->second.data)
        payload.WriteUInt32(word);
    payload.WriteUInt8(componentIndex);
    payload.WriteFloat(position.x);
    payload.WriteFloat(position.y);
    payload.WriteFloat(position.z);
    payload.WriteFloat(rotation.x);
    payload.WriteFloat(rotation.y);
    payload.WriteFloat(rotation.z);
    payload.WriteFloat(rotation.w);
    payload.WriteInt32(int32_t(ids.size()));
    for (const NetworkViewID& id : ids)
        id.Write(payload);

    PerformRPC(kNetworkInstantiateCall, kRPCAll | kRPCBuffered, payload, ids.empty() ? NetworkViewID() : ids.front(), group);
    payload.ResetReadPointer();
    return PlayInstantiation(payload, GetBoundAddress(), NetworkKit::GetTimeMs());
}

void NetworkManager::OnNetworkInstantiate(BitStream& arguments, const Packet& sender, uint64_t timestamp)
{
    int32_t group = 0;
    const size_t start = arguments.GetReadOffset();
    if (!arguments.ReadInt32(group) || group < 0 || group >= 32)
    {
        ErrorLog("Unhandled message 11 from " + sender.systemAddress.ToString());
        return;
    }
    if (!MayReceiveGroupFrom(sender.systemAddress, group))
    {
        InfoLog("Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    arguments.SetReadOffset(start);
    // Only an instantiation this peer could play is passed on and kept, and only its payload.
    if (PlayInstantiation(arguments, sender.systemAddress, timestamp) == nullptr || !IsServer())
        return;
    const size_t end = arguments.GetReadOffset();
    arguments.SetReadOffset(start);
    BitStream payload;
    payload.WriteStreamBits(arguments, end - start);
    BroadcastRPC(kNetworkInstantiateCall, payload, sender.systemAddress, timestamp, group);
    AddRPC(kNetworkInstantiateCall, PlayerIDOfAddress(sender.systemAddress), NetworkViewID(), group, payload);
}

Object* NetworkManager::PlayInstantiation(BitStream& payload, const SystemAddress& sender, uint64_t timestamp)
{
    int32_t group = 0, count = 0;
    KestoGUID guid;
    uint8_t componentIndex = 0;
    float values[7] = {};
    bool ok = payload.ReadInt32(group);
    for (uint32_t& word : guid.data)
        ok = ok && payload.ReadUInt32(word);
    ok = ok && payload.ReadUInt8(componentIndex);
    for (float& value : values)
        ok = ok && payload.ReadFloat(value);
    ok = ok && payload.ReadInt32(count);
    // The count is bounded by the bits that follow before anything is allocated.
    if (!ok || count < 0 || size_t(count) > payload.GetNumberOfUnreadBits() / kMinViewIDBits)
    {
        ErrorLog("Unhandled message 11 from " + sender.ToString());
        return nullptr;
    }
    std::vector<NetworkViewID> ids(static_cast<size_t>(count));
    for (NetworkViewID& id : ids)
        if (!id.Read(payload))
        {
            ErrorLog("Unhandled message 11 from " + sender.ToString());
            return nullptr;
        }
    const auto found = m_AssetToPrefab.find(guid);
    if (found == m_AssetToPrefab.end())
    {
        ErrorString("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    Kesto::GameObject* prefab = found->second;
    if (prefab == nullptr)
    {
        ErrorString("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (componentIndex != kWholeGameObject)
    {
        if (componentIndex >= prefab->GetComponentCount())
        {
            ErrorString("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = &prefab->GetComponentAtIndex(componentIndex);
    }
    TempRemapTable table;
    Object* clone = InstantiateObjectDeferredAwake(*source, Vector3f(values[0], values[1], values[2]),
        Quaternionf(values[3], values[4], values[5], values[6]), table);
    Kesto::GameObject* cloneObject = GameObjectOf(clone);
    if (cloneObject == nullptr)
    {
        AwakeAndActivateClonedObjects(table);
        return clone;
    }
    std::vector<NetworkView*> views;
    CollectViews(*cloneObject, views);
    for (size_t i = 0; i < views.size() && i < ids.size(); ++i)
        views[i]->SetViewID(ids[i]);
    if (views.size() != ids.size())
        ErrorString("Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeAndActivateClonedObjects(table);
    NetworkMessageInfo info;
    info.timestamp = double(timestamp) / 1000.0;
    info.sender = PlayerIDOfAddress(sender);
    SendNetworkInstantiate(*cloneObject, info);
    return clone;
}

void NetworkManager::DestroyViewID(const NetworkViewID& viewID)
{
    InfoLog("Destroying object with view ID '" + viewID.ToString() + "'");
    NetworkView* view = ViewIDToNetworkView(viewID);
    if (view == nullptr)
    {
        ErrorString("Couldn't destroy object because the associate network view was not found");
        return;
    }
    const int group = view->GetGroup();
    DestroyObjectDelayed(view->GetGameObjectPtr(), 0.0f);
    BitStream payload;
    viewID.Write(payload);
    if (IsClient())
    {
        if (const ConnectedPlayer* server = FindPlayer(0))
            PerformRPCSpecificTarget(kNetworkDestroyCall, *server, payload, group);
    }
    else
        BroadcastRPC(kNetworkDestroyCall, payload, NetworkKit::kUnassignedAddress, NetworkKit::GetTimeMs(), group);
}

void NetworkManager::OnNetworkDestroy(BitStream& arguments, const Packet& sender)
{
    NetworkViewID viewID;
    if (!viewID.Read(arguments) || FindPlayer(sender.systemAddress) == nullptr)
    {
        ErrorLog("Unhandled message 11 from " + sender.systemAddress.ToString());
        return;
    }
    DetailLog("Network destroying view ID '" + viewID.ToString() + "'");
    NetworkView* view = ViewIDToNetworkView(viewID);
    int group = 0;
    if (view != nullptr)
    {
        group = view->GetGroup();
        DestroyObjectDelayed(view->GetGameObjectPtr(), 0.0f);
    }
    else
        ErrorString(("Couldn't perform remote Network.Destroy because the network view '" + viewID.ToString() + "' could not be located.").c_str());
    if (IsServer())
    {
        BitStream payload;
        viewID.Write(payload);
        BroadcastRPC(kNetworkDestroyCall, payload, sender.systemAddress, NetworkKit::GetTimeMs(), group);
    }
}

void NetworkManager::DestroyPlayerObjects(int playerID)
{
    if (IsClient() && playerID != m_PlayerID)
    {
        char text[256];
        snprintf(text, sizeof(text), "A client can only destroy his own player objects, %d is a remote player", playerID);
        ErrorString(text);
        return;
    }
    InfoLog("Destroying objects belonging to player " + std::to_string(playerID));
    bool destroyed = false;
    for (const std::vector<NetworkView*>* list : { &m_SyncViews, &m_NonSyncViews })
    {
        const std::vector<NetworkView*> snapshot = *list;
        for (NetworkView* view : snapshot)
            if (GetOwner(view->GetViewID()) == playerID)
            {
                DestroyViewID(view->GetViewID());
                destroyed = true;
            }
    }
    if (!destroyed)
        LogString(("No objects for the given player ID were deleted " + std::to_string(playerID)).c_str());
}
