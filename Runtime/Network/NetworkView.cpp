/*
 * Synchronizes one observed component between peers and sends remote calls bound to a view ID. On
 * the sending side SendState picks the players, PackState writes the header and the observed
 * values into one stream, and SendTo delivers it directly or through the proxy. On the receiving
 * side ReceiveState runs the same per-kind routines with a reading packer, so both directions
 * share one field order. Delta compression rests on two remembered byte states, the last sent and
 * the last received. The scope and initial-state bits are indexed by a player's initIndex, not by
 * the player index.
 */
#include "Runtime/Network/NetworkView.h"

#include <cmath>
#include <cstdio>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/PeerValueBounds.h"
#include "Runtime/Network/StatePacker.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::SystemAddress;

namespace
{
    // Tolerances handed to the packer with each value. The position one also serves velocity,
    // angular velocity and scale; the animation one serves weight and time.
    const float kPositionDelta = 0.00001f;
    const float kRotationDelta = 0.0001f;
    const float kAnimationDelta = 0.01f;

    void ToArray(const Vector3f& v, float out[3]) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }
    void ToArray(const Quaternionf& q, float out[4]) { out[0] = q.x; out[1] = q.y; out[2] = q.z; out[3] = q.w; }
    Vector3f ToVector(const float v[3]) { return Vector3f(v[0], v[1], v[2]); }
    // Scales a received quaternion to length one before it is applied: (0, 0, 0, 2) has length 2
    // and becomes (0, 0, 0, 1).
    Quaternionf ToRotation(const float q[4])
    {
        const Quaternionf rotation(q[0], q[1], q[2], q[3]);
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        // Written as a negation so that a NaN length is caught too, since any comparison with NaN
        // is false. A NaN or nearly zero quaternion gives the default rotation instead of a
        // division by almost nothing.
        if (!(length >= 0.00001f))
            return Quaternionf();
        return Quaternionf(q[0] / length, q[1] / length, q[2] / length, q[3] / length);
    }

    // The values of the observed class, written or read in one routine.
    enum ObservedKind { kObservedNone, kObservedRigidbody, kObservedTransform, kObservedAnimation, kObservedScript, kObservedUnsupported };

    // The first match wins, and scripts are asked for last. None means a null pointer, unsupported
    // means a live component that no routine here can handle; ReceiveState reports the two
    // differently.
    ObservedKind KindOf(Kesto::Component* observed)
    {
        if (observed == nullptr)
            return kObservedNone;
        if (observed->IsDerivedFrom(Rigidbody::GetClassIDStatic()))
            return kObservedRigidbody;
        if (observed->IsDerivedFrom(Transform::GetClassIDStatic()))
            return kObservedTransform;
        if (observed->IsDerivedFrom(Animation::GetClassIDStatic()))
            return kObservedAnimation;
        if (IsNetworkScript(observed))
            return kObservedScript;
        return kObservedUnsupported;
    }

    // A state read from a peer is played only within the bounds its instantiations keep; the
    // reason it is not goes to refusal.
    void SerializeRigidbody(Rigidbody& body, StatePacker& packer, const char*& refusal)
    {
        // The arrays begin with the body's current values because one routine serves both
        // directions: on writing these are the values packed, on reading the packer replaces them.
        float position[3], rotation[4], velocity[3], angular[3];
        ToArray(body.GetPosition(), position);
        ToArray(body.GetRotation(), rotation);
        ToArray(body.GetVelocity(), velocity);
        ToArray(body.GetAngularVelocity(), angular);
        // Writer and reader both run these calls, so a change of order, count or tolerance changes
        // what peers exchange and has to reach both sides together.
        packer.SerializeVector3(position, kPositionDelta);
        packer.SerializeQuaternion(rotation, kRotationDelta);
        packer.SerializeVector3(velocity, kPositionDelta);
        packer.SerializeVector3(angular, kPositionDelta);
        if (packer.IsReading() && packer.IsOk())
        {
            // A later check runs only while refusal is still null, so the first reason found is
            // the one reported. All four values are checked before the first setter, so a bad
            // angular velocity also keeps the position from changing.
            refusal = CheckPeerPose(position, rotation);
            refusal = refusal != nullptr ? refusal : CheckPeerVector(velocity, kMaxPeerCoordinate, "its velocity is not finite or lies beyond 1e7");
            refusal = refusal != nullptr ? refusal : CheckPeerVector(angular, kMaxPeerCoordinate, "its angular velocity is not finite or lies beyond 1e7");
            if (refusal != nullptr)
                return;
            body.SetPosition(ToVector(position));
            body.SetRotation(ToRotation(rotation));
            body.SetVelocity(ToVector(velocity));
            body.SetAngularVelocity(ToVector(angular));
        }
    }

    void SerializeTransform(Transform& transform, StatePacker& packer, const char*& refusal)
    {
        // The local values are exchanged, so the result on the other side is relative to the
        // parent the object has there.
        float position[3], rotation[4], scale[3];
        ToArray(transform.GetLocalPosition(), position);
        ToArray(transform.GetLocalRotation(), rotation);
        ToArray(transform.GetLocalScale(), scale);
        packer.SerializeVector3(position, kPositionDelta);
        packer.SerializeQuaternion(rotation, kRotationDelta);
        packer.SerializeVector3(scale, kPositionDelta);
        // Writing ends here, and so does a read that ran short; the transform is touched only
        // after all three values have been read and checked.
        if (!packer.IsReading() || !packer.IsOk())
            return;
        refusal = CheckPeerPose(position, rotation);
        refusal = refusal != nullptr ? refusal : CheckPeerVector(scale, kMaxPeerScale, "its scale is not finite or lies beyond 1e5");
        if (refusal == nullptr)
            transform.SetLocalTRS(ToVector(position), ToRotation(rotation), ToVector(scale));
    }

    // Each state in order (made from the clips first when there are none): enabled, weight, time.
    void SerializeAnimation(Animation& animation, StatePacker& packer)
    {
        // The count is not part of the stream. Each side walks its own states by index, so values
        // reach the right state only when both sides have the same states in the same order.
        const int count = animation.GetStateCount();
        for (int i = 0; i < count && packer.IsOk(); ++i)
        {
            AnimationState& state = *animation.GetStateAtIndex(i);
            bool enabled = state.GetEnabled();
            float weight = state.GetWeight(), time = state.GetTime();
            packer.SerializeBool(enabled);
            packer.SerializeFloat(weight, kAnimationDelta);
            packer.SerializeFloat(time, kAnimationDelta);
            if (packer.IsReading() && packer.IsOk())
            {
                state.SetEnabled(enabled);
                state.SetWeight(weight);
                state.SetTime(time);
            }
        }
    }

    // Writes or reads the observed component's values; answers its kind (nothing is done for
    // none and unsupported ones). Values read that are not played leave their reason in refusal.
    ObservedKind SerializeObserved(Kesto::Component* observed, StatePacker& packer, const NetworkMessageInfo& info,
        const ScriptExceptionSink* exceptions = nullptr, const char** refusal = nullptr)
    {
        const ObservedKind kind = KindOf(observed);
        // Only the rigidbody and transform routines can fill this in. It is copied out on every
        // call that passes refusal, so an old reason in the caller's variable does not linger.
        const char* refused = nullptr;
        if (kind == kObservedRigidbody)
            SerializeRigidbody(*static_cast<Rigidbody*>(observed), packer, refused);
        else if (kind == kObservedTransform)
            SerializeTransform(*static_cast<Transform*>(observed), packer, refused);
        else if (kind == kObservedAnimation)
            SerializeAnimation(*static_cast<Animation*>(observed), packer);
        else if (kind == kObservedScript)
            SerializeNetworkScript(observed, packer, info, exceptions);
        if (refusal != nullptr)
            *refusal = refused;
        return kind;
    }
}

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_StateSynchronization(kNetworkSyncReliableDeltaCompressed), m_Group(0), m_InitialStateReceived(false),
      m_InManager(false)
{
}

// Counterpart of RememberView in AwakeAfterLoad: the manager was given a raw pointer to this view
// and is told to drop it before the memory goes.
NetworkView::~NetworkView()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->ForgetView(this);
}

void NetworkView::Reset()
{
    Super::Reset();
    m_StateSynchronization = kNetworkSyncReliableDeltaCompressed;
    // An observed component that is already set is kept; only a view without one falls back to the
    // Transform of its own game object, if it has both.
    if (m_Observed.IsNull())
        if (Kesto::GameObject* go = GetGameObjectPtr())
            m_Observed = go->QueryComponentDerivedFrom(Transform::GetClassIDStatic());
}

void NetworkView::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    manager->RememberView(this);
    // Scene view IDs take the manager's current level prefix here; IDs of other kinds keep the
    // prefix they have.
    if ((mode & 1) != 0 && m_ViewID.IsSceneID())
        m_ViewID.m_LevelPrefix = uint32_t(manager->GetLevelPrefix());
}

void NetworkView::AddToManager()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
    {
        // A view with synchronization off is added as well, with the flag false, so changing
        // m_StateSynchronization later does not by itself renew what the manager was told.
        manager->AddView(this, m_StateSynchronization != kNetworkSyncOff);
        m_InManager = true;
    }
}

void NetworkView::RemoveFromManager()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->RemoveView(this);
    // Cleared even without a manager, so the flag cannot stay set after the manager is gone.
    m_InManager = false;
}

Kesto::Component* NetworkView::GetObserved()
{
    return m_Observed;
}

void NetworkView::SetObserved(Kesto::Component* component)
{
    m_Observed = component;
}

void NetworkView::SetGroup(int group)
{
    // SendState shifts a player's sendGroups by m_Group, so the value must remain a valid bit
    // number. A refused one, such as 32, leaves the old group in place.
    if (group < 0 || group >= 32)
    {
        ErrorString("Groups must be between 0 and 31.");
        return;
    }
    m_Group = group;
}

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
    {
        // Without a manager only the ID is stored; the owner address and the scope bits stay as
        // they were.
        m_ViewID = viewID;
        return;
    }
    manager->DetailLog("Assigning a view ID: old view ID '" + m_ViewID.ToString() + "', new view ID '" + viewID.ToString() + "'\n");
    // The owner address has three outcomes: this peer's own bound address for its own ID, the
    // connected owner's address on the server, and otherwise a default address. The server also
    // ends with the default when the owner is not connected.
    if (manager->IsMine(viewID))
        m_OwnerAddress = manager->GetBoundAddress();
    else if (manager->IsServer())
    {
        const ConnectedPlayer* owner = manager->GetPlayer(manager->GetOwner(viewID));
        m_OwnerAddress = owner != nullptr ? owner->address : SystemAddress();
    }
    else
        m_OwnerAddress = SystemAddress();
    // A player's batch in use here no longer counts as held unused.
    if (manager->IsServer())
        manager->GetViewIDPool().NoteInUse(viewID);
    // Bits that exist keep their value, and only added ones start in scope. With 2 bits present
    // and 5 indexes in the manager, bits 2 to 4 are added as true.
    const size_t indexes = manager->GetInitialStateIndexes().size();
    if (m_Scope.size() < indexes)
        m_Scope.resize(indexes, true);
    m_ViewID = viewID;
}

bool NetworkView::SetScope(int playerID, bool relevant)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    const ConnectedPlayer* player = manager != nullptr ? manager->GetPlayer(playerID) : nullptr;
    // An initIndex of -1 means the player holds no slot in the bit sets, so there is nothing to
    // set and the call fails like one for an unknown player.
    if (player == nullptr || player->initIndex == -1)
    {
        char text[256];
        snprintf(text, sizeof(text), "Player index %d not found when setting scope in network view %s", playerID, m_ViewID.ToString().c_str());
        ErrorString(text);
        return false;
    }
    const size_t index = size_t(player->initIndex);
    // Taken before the resize, because the log text below still has to tell a new index from a
    // known one.
    const bool inside = index < m_Scope.size();
    if (!inside)
        m_Scope.resize(index + 1, false);
    m_Scope.set(index, relevant);
    manager->InfoLog(std::string(inside ? "Scope" : "New scope") + " index " + std::to_string(index) + " is now " + (relevant ? "in" : "out of")
        + " scope for " + m_ViewID.ToString());
    return true;
}

// This question can change the view: an index beyond the bits grows them, is recorded as in scope
// and answers true, so the next call finds the same answer. With 2 bits, asking for index 2 grows
// the set to 3 and sets bit 2. A negative index is out of scope and records nothing.
bool NetworkView::IsInScope(int initIndex)
{
    if (initIndex < 0)
        return false;
    if (size_t(initIndex) >= m_Scope.size())
    {
        m_Scope.resize(size_t(initIndex) + 1, false);
        m_Scope.set(size_t(initIndex));
        return true;
    }
    return m_Scope.test(size_t(initIndex));
}

// The bits grow only to record a true. With 2 bits, (4, true) grows the set to 5 and sets bit 4,
// while (4, false) returns early because there is nothing to clear.
void NetworkView::SetInitialStateSent(int initIndex, bool sent)
{
    if (initIndex < 0)
        return;
    if (size_t(initIndex) < m_InitialStateSent.size())
    {
        if (NetworkManager* manager = GetNetworkManagerPtr())
            manager->InfoLog("Initial state being sent to index " + std::to_string(initIndex));
    }
    else if (sent)
        m_InitialStateSent.resize(size_t(initIndex) + 1, false);
    else
        return;
    m_InitialStateSent.set(size_t(initIndex), sent);
}

bool NetworkView::HasInitialStateBeenSent(int initIndex) const
{
    return initIndex >= 0 && m_InitialStateSent.test(size_t(initIndex));
}

// After this the next SendState that finds the index in scope packs a full initial state for it
// instead of an update.
void NetworkView::ClearInitialStateSent(int initIndex)
{
    if (initIndex >= 0 && size_t(initIndex) < m_InitialStateSent.size())
        m_InitialStateSent.reset(size_t(initIndex));
}

// Empties the stream and writes the header and the observed values into it, then answers whether
// the packer saw a change against previous. newState receives the bytes that can serve as the next
// delta base; it is null when the view is not delta compressed.
bool NetworkView::PackState(BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* previous, size_t previousLength,
    int messageNumber)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    stream.Reset();
    // A client that uses the proxy puts the relay byte in front of everything else. The order is
    // then the timestamp marker, the 64-bit time in milliseconds, the message number, the view ID
    // and last the state.
    if (manager != nullptr && manager->IsClient() && manager->GetUseProxy())
        stream.WriteUInt8(kRelayToServer);
    stream.WriteUInt8(NetworkKit::kIDTimestamp);
    stream.WriteUInt64(NetworkKit::GetTimeMs());
    stream.WriteUInt8(uint8_t(messageNumber));
    m_ViewID.Write(stream);
    StatePacker packer(stream, previous, previousLength, newState, false);
    Kesto::Component* observed = GetObserved();
    NetworkMessageInfo info;
    // An observed script is handed this info; on the sending side only the view ID is filled in.
    info.viewID = m_ViewID;
    const ObservedKind kind = SerializeObserved(observed, packer, info);
    if (kind == kObservedNone || kind == kObservedUnsupported)
    {
        char text[256];
        snprintf(text, sizeof(text), "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
            observed != nullptr ? observed->GetClassName().c_str() : "null");
        ErrorStringWithInstanceID(text, GetInstanceID());
    }
    return packer.HasChanged();
}

bool NetworkView::SendTo(const BitStream& stream, int playerID, bool initial)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    const ConnectedPlayer* player = manager->GetPlayer(playerID);
    // The player may be unknown to the manager; that is answered with false and without a log
    // entry.
    if (player == nullptr)
        return false;
    // A delta makes sense only on top of the state before it, so a lost or reordered packet would
    // spoil the ones that follow; these states and all initial ones go reliable and ordered. Other
    // updates carry no such dependence, so a lost one is simply replaced by the next.
    const NetworkKit::PacketReliability reliability = initial || IsDeltaCompressed() ? NetworkKit::kReliableOrdered : NetworkKit::kUnreliableSequenced;
    NetworkKit::Peer* peer = manager->GetPeer();
    if (player->relayed)
    {
        BitStream relayed;
        relayed.WriteUInt8(kRelayToClient);
        relayed.WriteAddress(player->address);
        // The stream is copied by its bit count, since a state can end inside a byte: 75 used bits
        // are appended as 75, not as 80. The address in front names the player the proxy is to
        // pass it on to.
        relayed.WriteStreamBits(stream, stream.GetNumberOfBitsUsed());
        manager->DetailLog(std::string(initial ? "Sending initial state relay message through proxy, destination is " : "Sending state update relay message through proxy, destination is ")
            + player->address.ToString());
        if (!peer->Send(relayed, NetworkKit::kHighPriority, reliability, 0, manager->GetProxyAddress(), false))
        {
            manager->ErrorLog(initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
            return false;
        }
        return true;
    }
    if (!peer->Send(stream, NetworkKit::kHighPriority, reliability, 0, player->address, false))
    {
        manager->ErrorLog(initial ? "Failed to send initial update" : "Failed to send state update");
        return false;
    }
    return true;
}

// Sorts the players into those that get an update and those that still need an initial state, then
// packs once per group and sends the same stream to each of its members.
void NetworkView::SendState(const SystemAddress& owner, bool broadcast)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || manager->GetPeer() == nullptr)
        return;
    std::vector<int> updates, initials;
    const std::vector<ConnectedPlayer> players = manager->GetPlayers();
    for (const ConnectedPlayer& player : players)
    {
        // A client skips the owner and group filters, so for it only scope decides.
        if (!manager->IsClient())
        {
            // With players A, B and C and owner A, a broadcast goes to B and C, and a call without
            // broadcast goes to A alone.
            if (broadcast ? player.address == owner : player.address != owner)
                continue;
            // The bit numbered m_Group must be set: for group 3 a mask of 8 passes, and a mask of
            // 4 does not.
            if (player.sendGroups == 0 || ((player.sendGroups >> m_Group) & 1u) == 0)
                continue;
        }
        // Tested before the initial-state bit, so a player out of scope is not marked as served
        // and still gets a full state once it comes into scope.
        if (!IsInScope(player.initIndex))
            continue;
        if (HasInitialStateBeenSent(player.initIndex))
            updates.push_back(player.playerIndex);
        else
        {
            initials.push_back(player.playerIndex);
            SetInitialStateSent(player.initIndex, true);
        }
    }
    const std::string viewText = m_ViewID.ToString();
    BitStream stream;
    if (!updates.empty())
    {
        std::vector<uint8_t> newState;
        const bool delta = IsDeltaCompressed();
        const bool changed = PackState(stream, delta ? &newState : nullptr, m_LastSentState.data(), m_LastSentState.size(), kStateUpdate);
        // An unchanged state sends nothing and leaves the base alone, so the next comparison is
        // still made with the state sent last.
        if (changed)
        {
            for (int id : updates)
                SendTo(stream, id, false);
            manager->DetailLog(std::string("Sending generic state update, broadcast ") + (broadcast ? "on" : "off") + ", view ID '" + viewText + "'\n");
            // Without delta compression newState was not handed to the packer and is empty, so
            // this leaves no base behind.
            m_LastSentState.swap(newState);
        }
    }
    if (!initials.empty())
    {
        std::vector<uint8_t> newState;
        // Packed against no base, so the receiver needs nothing from before. The result is not
        // looked at, because a new player must get the state whether or not it has changed.
        PackState(stream, IsDeltaCompressed() ? &newState : nullptr, nullptr, 0, kStateUpdateInitial);
        for (int id : initials)
            SendTo(stream, id, true);
        manager->DetailLog(std::string("Sending generic initial state update, broadcast ") + (broadcast ? "on" : "off") + ", view ID '" + viewText + "'\n");
        m_LastSentState.swap(newState);
    }
}

void NetworkView::ReceiveState(BitStream& stream, const NetworkMessageInfo& info, int messageNumber, const SystemAddress* sender)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // An initial state starts over: the base is emptied before the packer is built, which matches
    // PackState having been given no previous state.
    if (messageNumber == kStateUpdateInitial)
    {
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    }
    else if (IsDeltaCompressed() && !m_InitialStateReceived)
    {
        // A delta cannot be read without the state it builds on, so it is dropped before any field
        // is read. Views without delta compression pass this test and accept updates with no
        // initial state.
        const std::string text = "Received state update for view ID " + m_ViewID.ToString() + " but no initial state has ever been sent. Ignoring message.\n";
        if (manager != nullptr && sender != nullptr)
            manager->ReportPeerFault(*sender, kPeerFaultRefusedState, text, kPeerFaultAlwaysError);
        else
            ErrorString(text.c_str());
        return;
    }
    std::vector<uint8_t> newState;
    StatePacker packer(stream, m_LastReceivedState.data(), m_LastReceivedState.size(), IsDeltaCompressed() ? &newState : nullptr, true);
    // A script that throws on a peer's state is that peer's fault.
    const ScriptExceptionSink exceptions = [manager, sender](const std::function<void()>& logWhole) { manager->ReportPeerScriptException(*sender, logWhole); };
    // The sink above dereferences both pointers when it is called, so it is passed on only when
    // both are there.
    const bool fromPeer = manager != nullptr && sender != nullptr;
    const char* refusal = nullptr;
    const ObservedKind kind = SerializeObserved(GetObserved(), packer, info, fromPeer ? &exceptions : nullptr, &refusal);
    if (kind == kObservedNone)
    {
        // Returning here stores no new base. A vanished component is only logged, while an
        // unsupported class below is an error.
        KESTO_LOG_AT("Receiving state for an object whose network view exists but the observed object no longer exists", kLogModeLog, GetInstanceID());
        return;
    }
    if (kind == kObservedUnsupported)
    {
        ErrorStringWithInstanceID("Network View synchronization error. Received packet but the observed class is not supported as a synchronization type", GetInstanceID());
        return;
    }
    if (!packer.IsOk())
    {
        // A short state is dropped whole; the delta base stays.
        const std::string text = "Received state update for view ID " + m_ViewID.ToString() + " that ended early. Packet was ignored.";
        if (manager != nullptr && sender != nullptr)
            manager->ReportPeerFault(*sender, kPeerFaultUnhandledMessage, text);
        else if (manager != nullptr)
            manager->ErrorLog(text);
        return;
    }
    // Comes after the IsOk test, since the bounds are checked only on values that were read
    // completely.
    if (refusal != nullptr)
    {
        // Nothing of it is played, and the delta base stays.
        if (fromPeer)
            manager->ReportPeerFaultWith(*sender, kPeerFaultRefusedState, [&] {
                return "State update for view ID " + m_ViewID.ToString() + " from " + sender->ToString() + " (player " + std::to_string(info.sender)
                    + ") was refused: " + refusal + ".";
            });
        else
            ErrorString(("State update for view ID " + m_ViewID.ToString() + " was refused: " + refusal + ".").c_str());
        return;
    }
    if (manager != nullptr)
        manager->DetailLog("Received state update for view ID " + m_ViewID.ToString() + "\n");
    // Reached only when the state was read to its end and not refused, so the next delta is read
    // on top of it. Without delta compression newState is empty and the base becomes empty too.
    m_LastReceivedState.swap(newState);
}

// The common gate of both RPC forms. A missing connection is an error, while a disabled group
// drops the call with just an info log. Both callers rely on a true answer meaning that the
// manager exists, and use it without another test.
bool NetworkView::MaySendCall(const std::string& name)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || manager->GetPeerType() == kDisconnected)
    {
        ErrorString("Can't send RPC function since no connection was started.");
        return false;
    }
    if (!manager->GetSendingEnabled(m_Group))
    {
        manager->InfoLog("RPC " + name + " is ignored since the group of its network view is disabled.");
        return false;
    }
    return true;
}

void NetworkView::RPC(const std::string& name, int mode, const std::vector<ScriptingObjectPtr>& arguments)
{
    if (!MaySendCall(name))
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    BitStream stream;
    m_ViewID.Write(stream);
    // Three bits carry the mode, so only its values 0 to 7 survive; RPCToPlayer writes its own
    // mode at the same place.
    stream.WriteBits(uint32_t(mode) & 7u, 3);
    // Remembered in bits because the arguments begin after the view ID and a 3-bit field, which
    // need not end on a byte boundary.
    const size_t argumentsStart = stream.GetNumberOfBitsUsed();
    // Arguments that cannot be packed stop the call before it runs here or goes out, so it does
    // not take effect on one side only.
    if (!PackRemoteCallArguments(*this, name, arguments, stream))
        return;
    // Only the two low bits are compared, so a mode that differs from kRPCAll just in the bit of
    // value 4 also runs the call here.
    if ((mode & 3) == kRPCAll)
    {
        if (Kesto::GameObject* go = GetGameObjectPtr())
        {
            NetworkMessageInfo info;
            // Milliseconds become seconds: 2500 gives 2.5.
            info.timestamp = double(NetworkKit::GetTimeMs()) / 1000.0;
            info.sender = manager->GetPlayerID();
            info.viewID = m_ViewID;
            // The local call reads the bytes that were just packed, so its arguments take the same
            // way through the stream as a remote receiver's. The read offset skips the view ID and
            // the mode.
            BitStream local(stream.GetData(), stream.GetNumberOfBytesUsed());
            local.SetReadOffset(argumentsStart);
            InvokeRemoteCall(*go, name, local, info, this);
        }
    }
    // Given the whole stream with view ID and mode; the local reader above worked on its own
    // stream.
    manager->PerformRPC(name, mode, stream, m_ViewID, m_Group);
}

// Sends a call to one player. After the mode one bit tells the cases apart: false means that the
// packet goes straight to its target, true means that the target's player ID follows and the
// packet first goes to player 0.
void NetworkView::RPCToPlayer(const std::string& name, int playerID, const std::vector<ScriptingObjectPtr>& arguments)
{
    if (!MaySendCall(name))
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    BitStream stream;
    m_ViewID.Write(stream);
    stream.WriteBits(kRPCSpecificTarget, 3);
    const ConnectedPlayer* recipient = manager->GetPlayer(playerID);
    if (recipient != nullptr)
        stream.WriteBit(false);
    else if (manager->IsServer())
    {
        // The server has no one to pass the call on to, so an unknown target ends here with an
        // error.
        ErrorStringWithInstanceID("Can't send RPC function because the target is not connected to the server.", GetInstanceID());
        return;
    }
    else
    {
        // The ID has to be in the stream because the packet is addressed to player 0 and not to
        // the target itself.
        stream.WriteBit(true);
        stream.WriteInt32(playerID);
        recipient = manager->GetPlayer(0);
    }
    // Also covers a client that has no player 0. The null test comes first, so no arguments are
    // packed for a call that cannot be sent.
    if (recipient == nullptr || !PackRemoteCallArguments(*this, name, arguments, stream))
        return;
    manager->PerformRPCSpecificTarget(name, *recipient, stream, m_Group);
}

void NetworkView::InitializeClass()
{
}

void NetworkView::CleanupClass()
{
}

void InstallNetworkViewClassImplementation()
{
    // Only hands over the registration functions under the class ID, so it has to run before the
    // classes are registered, as PrepareNetworkTest does.
    InstallEngineClassImplementation(NetworkView::GetClassIDStatic(), &RegisterClass_NetworkView, &NetworkView::RegisterClassStatic);
}

KESTO_IMPLEMENT_OBJECT_CLASS(NetworkView)
KESTO_IMPLEMENT_CLASS_REGISTRATION(NetworkView, &NetworkView::InitializeClass, nullptr, &NetworkView::CleanupClass)
