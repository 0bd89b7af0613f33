/*
 * Creates a copy of a prefab on the connected peers. The calling peer packs the group, prefab
 * GUID, pose and one view ID per network view into a payload, issues it as a buffered RPC and then
 * plays it through the same routine that handles received payloads. View IDs are matched to views
 * purely by position, so peers must walk the hierarchy in the same order. A server first checks a
 * payload from a player, then plays it, counts the clone against the player and their address, and
 * passes the payload on.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/PeerValueBounds.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::SystemAddress;

namespace
{
    // Sent when the game object itself was instantiated rather than one of its components. The
    // index travels as one byte, so 255 cannot also stand for a component position.
    const uint8_t kWholeGameObject = 255;
    // A view ID takes at least 16 bits.
    const size_t kMinViewIDBits = 16;

    // The views of the hierarchy: a game object's components in order, then each child's subtree.
    void CollectViews(Kesto::GameObject& go, std::vector<NetworkView*>& out)
    {
        // The order is part of the protocol. A root with views A and B and a child with view C
        // gives A, B, C, so the third ID in a payload belongs to C.
        for (int i = 0; i < go.GetComponentCount(); ++i)
        {
            // A loaded entry that did not resolve holds no view.
            Kesto::Component* component = go.GetComponentPtrAtIndex(i);
            if (component != nullptr && component->IsDerivedFrom(NetworkView::GetClassIDStatic()))
                out.push_back(static_cast<NetworkView*>(component));
        }
        // Children are reached through the transform, so an object without one adds just its own
        // views.
        Transform* transform = static_cast<Transform*>(go.QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
        if (transform == nullptr)
            return;
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
            if (Transform* child = transform->GetChild(i))
                if (Kesto::GameObject* childObject = child->GetGameObjectPtr())
                    CollectViews(*childObject, out);
    }

    // Maps a game object to itself and a component to the object it sits on. Null and objects of
    // other classes give null, which callers have to handle.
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

// Reads the fields in the order Write puts them, so the two must change together. After a false
// result the payload may be partly filled and has to be dropped.
bool InstantiationPayload::Read(BitStream& stream)
{
    bool ok = stream.ReadInt32(group);
    // Once one read has failed, the && chain skips the later ones.
    for (uint32_t& word : guid.data)
        ok = ok && stream.ReadUInt32(word);
    ok = ok && stream.ReadUInt8(componentIndex);
    for (float& value : pose)
        ok = ok && stream.ReadFloat(value);
    // With 40 unread bits, at most 40 / 16 = 2 IDs can follow, so a count of 3 is refused and a
    // count of 2 goes on.
    int32_t count = 0;
    ok = ok && stream.ReadInt32(count);
    // The count is bounded by the bits that follow before anything is allocated.
    if (!ok || count < 0 || size_t(count) > stream.GetNumberOfUnreadBits() / kMinViewIDBits)
        return false;
    viewIDs.assign(size_t(count), NetworkViewID());
    // The bound above uses the smallest size of an ID; longer ones can still run past the end, so
    // each read is tested.
    for (NetworkViewID& id : viewIDs)
        if (!id.Read(stream))
            return false;
    return true;
}

// The number of IDs goes out before the IDs because Read needs it to size its list.
void InstantiationPayload::Write(BitStream& out) const
{
    out.WriteInt32(group);
    for (uint32_t word : guid.data)
        out.WriteUInt32(word);
    out.WriteUInt8(componentIndex);
    for (float value : pose)
        out.WriteFloat(value);
    out.WriteInt32(int32_t(viewIDs.size()));
    for (const NetworkViewID& id : viewIDs)
        id.Write(out);
}

namespace
{

    // The refusal of an instantiation beyond the host's limit, or the player's share (%d is it).
    const char* const kLimitReason = "its address has %d instantiated objects, the most one address may have";
    // The caller picks the format arguments by comparing the returned pointer with these
    // constants. CheckPeerInstantiation must therefore return the constants themselves, not
    // another string with the same text.
    const char* const kShareReason = "the player has %d instantiated objects, the most one player may have";
    // The refusal of an instantiation whose view IDs do not match the prefab (%d IDs, %d views).
    const char* const kCountReason = "it carries %d view IDs for the prefab's %d network views";

    // Why the pose may not be played, or null when it may.
    const char* CheckPose(const float (&pose)[7])
    {
        // Elements 0 to 2 are the position and 3 to 6 the rotation as x, y, z, w, the layout
        // Instantiate fills in.
        const float position[3] = { pose[0], pose[1], pose[2] };
        const float rotation[4] = { pose[3], pose[4], pose[5], pose[6] };
        return CheckPeerPose(position, rotation);
    }

    // Orders by type, then level prefix, then number. The sort and the binary search in
    // CheckPeerInstantiation must both use this order, or the search could miss an ID that is
    // present.
    bool ViewIDLess(const NetworkViewID& a, const NetworkViewID& b)
    {
        if (a.m_Type != b.m_Type)
            return a.m_Type < b.m_Type;
        if (a.m_LevelPrefix != b.m_LevelPrefix)
            return a.m_LevelPrefix < b.m_LevelPrefix;
        return a.m_ID < b.m_ID;
    }
}

// Returns null with a logged error when there is no connection, when the argument leads to no game
// object, or when that object is not a known prefab. These tests come before view IDs are
// allocated, so a refused call uses none up.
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
    // The table is built from the loaded prefab list in AwakeAfterLoad, so an ordinary scene
    // object is not found here.
    const auto asset = m_PrefabToAsset.find(go->GetInstanceID());
    if (asset == m_PrefabToAsset.end())
    {
        ErrorString(("The object " + std::string(go->GetName()) + " must be a prefab in the project view.").c_str());
        return nullptr;
    }
    InstantiationPayload payload;
    payload.group = group;
    payload.guid = asset->second;
    payload.componentIndex = kWholeGameObject;
    // Receivers look the component up by position: if the third component was passed in, the index
    // is 2. The position is taken from the prefab, which the receivers have as well.
    if (&prefab != go)
        for (int i = 0; i < go->GetComponentCount(); ++i)
            if (go->GetComponentPtrAtIndex(i) == &prefab)
                payload.componentIndex = uint8_t(i);
    const float pose[7] = { position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w };
    std::copy(pose, pose + 7, payload.pose);
    // The views are counted on the prefab because the IDs must be in the payload before a clone
    // exists. The clone is walked the same way later.
    std::vector<NetworkView*> views;
    CollectViews(*go, views);
    for (size_t i = 0; i < views.size(); ++i)
        payload.viewIDs.push_back(AllocateViewID());

    BitStream stream;
    payload.Write(stream);
    // The call is issued before the local copy is made, so whatever its scripts send while waking
    // up is issued after the call that creates the object. A prefab without views passes a default
    // view ID.
    PerformRPC(kNetworkInstantiateCall, kRPCAll | kRPCBuffered, stream, payload.viewIDs.empty() ? NetworkViewID() : payload.viewIDs.front(), group);
    return PlayInstantiation(payload, GetBoundAddress(), NetworkKit::GetTimeMs());
}

// Drops records whose object no longer exists and returns the host's share, or null when nothing
// is left. An emptied share is erased, so a pointer returned earlier must not be used after
// another call.
NetworkManager::InstantiationShare* NetworkManager::PruneInstantiations(uint32_t host)
{
    const auto found = m_Instantiations.find(host);
    if (found == m_Instantiations.end())
        return nullptr;
    InstantiationShare& share = found->second;
    // Objects a host's players made can only have gone when some object was removed since.
    const uint32_t removed = Object::GetRemovedObjectCount();
    if (share.removedAtPrune != removed)
    {
        share.clones.erase(std::remove_if(share.clones.begin(), share.clones.end(),
                               [](const InstantiationShare::Clone& clone) { return Object::FindByInstanceID(clone.instanceID) == nullptr; }),
            share.clones.end());
        share.removedAtPrune = removed;
        // Empty shares are removed so that the map does not keep an entry for an address without
        // live objects.
        if (share.clones.empty())
        {
            m_Instantiations.erase(found);
            return nullptr;
        }
    }
    return &share;
}

// Counts the clones of all players behind one address: two players with 3 and 4 live objects give
// 7.
int NetworkManager::CountLiveInstantiationsOfHost(uint32_t host)
{
    const InstantiationShare* share = PruneInstantiations(host);
    return share != nullptr ? int(share->clones.size()) : 0;
}

// Players behind one address share a list, so the entries are filtered by player ID. A player who
// is not connected counts as 0.
int NetworkManager::CountLiveInstantiations(int playerID)
{
    const ConnectedPlayer* player = FindPlayer(playerID);
    const InstantiationShare* share = player != nullptr ? PruneInstantiations(player->address.binaryAddress) : nullptr;
    if (share == nullptr)
        return 0;
    return int(std::count_if(share->clones.begin(), share->clones.end(), [playerID](const InstantiationShare::Clone& clone) { return clone.playerID == playerID; }));
}

// Keeps the instance ID rather than the pointer, so a deleted object is noticed by a failed lookup
// and never dereferenced. The first clone from a host creates its share.
void NetworkManager::RememberInstantiation(uint32_t host, int playerID, Object* clone)
{
    if (clone != nullptr)
        m_Instantiations[host].clones.push_back({ clone->GetInstanceID(), playerID });
}

// Removes at most one record, and the player ID must match as well as the object. Without a match
// nothing changes.
void NetworkManager::ForgetInstantiation(Kesto::GameObject& go, int playerID)
{
    // The clone is the game object, or one of its components when a component was instantiated.
    const auto madeOf = [&go](const InstantiationShare::Clone& clone) {
        if (clone.instanceID == go.GetInstanceID())
            return true;
        for (int i = 0; i < go.GetComponentCount(); ++i)
            if (Kesto::Component* component = go.GetComponentPtrAtIndex(i))
                if (component->GetInstanceID() == clone.instanceID)
                    return true;
        return false;
    };
    // A departed player's share is found by a search of all.
    const ConnectedPlayer* player = FindPlayer(playerID);
    for (auto share = m_Instantiations.begin(); share != m_Instantiations.end(); ++share)
    {
        if (player != nullptr && share->first != player->address.binaryAddress)
            continue;
        std::vector<InstantiationShare::Clone>& clones = share->second.clones;
        const auto found = std::find_if(clones.begin(), clones.end(),
            [&](const InstantiationShare::Clone& clone) { return clone.playerID == playerID && madeOf(clone); });
        if (found == clones.end())
            continue;
        clones.erase(found);
        // This erase invalidates the loop's iterator, so the return right after it has to stay.
        if (clones.empty())
            m_Instantiations.erase(share);
        return;
    }
}

// Returns null when the payload may be played, otherwise a format string for the reason. The
// offending ID is set for the ID reasons and the view count for kCountReason; in other cases both
// are left alone.
const char* NetworkManager::CheckPeerInstantiation(const InstantiationPayload& payload, int senderID, uint32_t host, NetworkViewID& offending,
    int& views)
{
    if (const char* pose = CheckPose(payload.pose))
        return pose;
    for (const NetworkViewID& id : payload.viewIDs)
        if (GetOwner(id) != senderID)
        {
            offending = id;
            return "view ID %s is not the sender's";
        }
    if (!payload.viewIDs.empty())
    {
        // A copy is sorted because the payload's own order decides which view gets which ID.
        // Sorting 7, 3, 7 gives 3, 7, 7, so a duplicate shows up as two equal neighbours.
        std::vector<NetworkViewID> sorted = payload.viewIDs;
        std::sort(sorted.begin(), sorted.end(), &ViewIDLess);
        for (size_t i = 1; i < sorted.size(); ++i)
            if (sorted[i] == sorted[i - 1])
            {
                offending = sorted[i];
                return "view ID %s is given twice";
            }
        // Each existing view is looked up in the sorted copy, which avoids comparing it with the
        // IDs one by one.
        for (const std::vector<NetworkView*>* list : { &m_SyncViews, &m_NonSyncViews })
            for (const NetworkView* view : *list)
                if (std::binary_search(sorted.begin(), sorted.end(), view->GetViewID(), &ViewIDLess))
                {
                    offending = view->GetViewID();
                    return "view ID %s is in use";
                }
    }
    // A prefab that is not here is told when it is played.
    const auto found = m_AssetToPrefab.find(payload.guid);
    if (found != m_AssetToPrefab.end())
        if (Kesto::GameObject* prefab = found->second)
        {
            std::vector<NetworkView*> prefabViews;
            CollectViews(*prefab, prefabViews);
            if (prefabViews.size() != payload.viewIDs.size())
            {
                views = int(prefabViews.size());
                return kCountReason;
            }
        }
    // The new object is not counted yet, hence the >=: with a limit of 100, a player with 99 live
    // objects passes and one with 100 is refused. When both limits are reached, the player's is
    // reported.
    if (CountLiveInstantiations(senderID) >= m_MaxInstantiationsPerPlayer)
        return kShareReason;
    if (CountLiveInstantiationsOfHost(host) >= m_MaxInstantiationsPerHost)
        return kLimitReason;
    return nullptr;
}

// Looks at the group first, so that a message for a disabled group is dropped before the rest is
// parsed.
void NetworkManager::OnNetworkInstantiate(BitStream& arguments, const Packet& sender, uint64_t timestamp)
{
    const SystemAddress& from = sender.systemAddress;
    int32_t group = 0;
    const size_t start = arguments.GetReadOffset();
    // The group is used as a bit position in 32-bit masks, so only 0 to 31 can be accepted.
    if (!arguments.ReadInt32(group) || group < 0 || group >= 32)
    {
        ReportPeerFault(from, kPeerFaultUnhandledMessage, "Unhandled message 11 from " + from.ToString());
        return;
    }
    if (!MayReceiveGroupFrom(from, group))
    {
        InfoLog("Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    // The payload begins with the group that was just read, so reading starts again from the same
    // offset.
    arguments.SetReadOffset(start);
    InstantiationPayload payload;
    if (!payload.Read(arguments))
    {
        ReportPeerFault(from, kPeerFaultUnhandledMessage, "Unhandled message 11 from " + from.ToString());
        return;
    }
    const size_t end = arguments.GetReadOffset();
    // A server plays, passes on and keeps only what the sender may instantiate; its own
    // instantiations never come this way.
    const int senderID = PlayerIDOfAddress(from);
    if (IsServer())
    {
        NetworkViewID offending;
        int views = 0;
        if (const char* refusal = CheckPeerInstantiation(payload, senderID, from.binaryAddress, offending, views))
        {
            ReportPeerFaultWith(from, kPeerFaultRefusedInstantiation, [&] {
                char reason[256];
                if (refusal == kLimitReason)
                    snprintf(reason, sizeof(reason), kLimitReason, m_MaxInstantiationsPerHost);
                else if (refusal == kShareReason)
                    snprintf(reason, sizeof(reason), kShareReason, m_MaxInstantiationsPerPlayer);
                else if (refusal == kCountReason)
                    snprintf(reason, sizeof(reason), kCountReason, int(payload.viewIDs.size()), views);
                else
                    snprintf(reason, sizeof(reason), refusal, offending.ToString().c_str());
                return "Network.Instantiate from " + from.ToString() + " (player " + std::to_string(senderID) + ") was refused: " + reason + ".";
            });
            return;
        }
    }
    Object* clone = PlayInstantiation(payload, from, timestamp);
    // Without a clone there is nothing to count, pass on or keep. A client stops here too, since
    // relaying is the server's part.
    if (clone == nullptr || !IsServer())
        return;
    RememberInstantiation(from.binaryAddress, senderID, clone);
    // Only the payload is passed on and kept.
    arguments.SetReadOffset(start);
    BitStream kept;
    kept.WriteStreamBits(arguments, end - start);
    // The sender's address and the original timestamp go along, not the server's own.
    BroadcastRPC(kNetworkInstantiateCall, kept, from, timestamp, group);
    AddRPC(kNetworkInstantiateCall, senderID, NetworkViewID(), group, kept);
}

// Plays both this peer's own payloads and received ones. Returns null when the prefab or the
// component cannot be found; a wrong number of view IDs is reported, but the clone is still made
// and returned.
Object* NetworkManager::PlayInstantiation(const InstantiationPayload& payload, const SystemAddress& sender, uint64_t timestamp)
{
    // This peer's own instantiation logs its errors; a peer's are its faults.
    const bool own = sender == GetBoundAddress();
    const auto fail = [&](const char* text, PeerFaultKind kind = kPeerFaultRefusedInstantiation) {
        if (own)
            ErrorString(text);
        else
            ReportPeerFault(sender, kind, text, kPeerFaultAlwaysError);
    };
    const auto found = m_AssetToPrefab.find(payload.guid);
    if (found == m_AssetToPrefab.end())
    {
        fail("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    Kesto::GameObject* prefab = found->second;
    if (prefab == nullptr)
    {
        fail("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (payload.componentIndex != kWholeGameObject)
    {
        // The prefab's list was repaired when it loaded; an entry that still does not resolve
        // is out of bounds as well.
        source = prefab->GetComponentPtrAtIndex(payload.componentIndex);
        if (source == nullptr)
        {
            fail("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
    }
    const float* pose = payload.pose;
    TempRemapTable table;
    Object* clone = InstantiateObjectDeferredAwake(*source, Vector3f(pose[0], pose[1], pose[2]), Quaternionf(pose[3], pose[4], pose[5], pose[6]), table);
    Kesto::GameObject* cloneObject = GameObjectOf(clone);
    // A clone that belongs to no game object has no views to number, but its deferred awake must
    // still be finished.
    if (cloneObject == nullptr)
    {
        AwakeAndActivateClonedObjects(table);
        return clone;
    }
    std::vector<NetworkView*> views;
    CollectViews(*cloneObject, views);
    const std::vector<NetworkViewID>& ids = payload.viewIDs;
    // Stops at the shorter list. With 3 views and 2 IDs, the third view keeps what it got from
    // cloning and the mismatch is reported below.
    for (size_t i = 0; i < views.size() && i < ids.size(); ++i)
        views[i]->SetViewID(ids[i]);
    if (views.size() != ids.size())
        fail("Network.Instantiate received non-matching number of view id's as contained in prefab", kPeerFaultMismatchedInstantiation);
    // The awake was deferred so that the view IDs are in place before it runs. Moving this above
    // the loop would wake the objects with IDs that are not yet theirs.
    AwakeAndActivateClonedObjects(table);
    NetworkMessageInfo info;
    // Milliseconds become seconds here: 2500 gives 2.5.
    info.timestamp = double(timestamp) / 1000.0;
    info.sender = PlayerIDOfAddress(sender);
    // Sent last, so the receivers of the message find an awake object with its view IDs set.
    SendNetworkInstantiate(*cloneObject, info);
    return clone;
}
