/*
 * Keeps the manager's lists of network views and moves view state in both directions. Lookup by
 * view ID searches the synchronized and the non-synchronized list, while SendStates walks the
 * synchronized one alone. An incoming state has to pass the view lookup, the sender's group mask
 * and the ownership rules for server or client before the view itself reads the rest of the
 * stream.
 */
#include <algorithm>
#include <cstdio>
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::SystemAddress;

namespace
{
    void Erase(std::vector<NetworkView*>& views, NetworkView* view)
    {
        views.erase(std::remove(views.begin(), views.end(), view), views.end());
    }
}

SystemAddress NetworkManager::GetBoundAddress() const
{
    SystemAddress address;
    // This peer's own address is loopback plus the bound port, with port 0 while there is no peer.
    // An owner address must have this same form to count as own in SendStates.
    SystemAddress::FromDotted("127.0.0.1", m_Peer != nullptr ? m_Peer->GetBoundPort() : 0, address);
    return address;
}

int NetworkManager::PlayerIDOfAddress(const SystemAddress& address)
{
    if (address == GetBoundAddress())
        return m_PlayerID;
    const ConnectedPlayer* player = FindPlayer(address);
    // An address that is neither this peer's own nor a connected player's gives -1.
    return player != nullptr ? player->playerIndex : -1;
}

void NetworkManager::RememberView(NetworkView* view)
{
    if (std::find(m_AllViews.begin(), m_AllViews.end(), view) == m_AllViews.end())
        m_AllViews.push_back(view);
}

void NetworkManager::ForgetView(NetworkView* view)
{
    Erase(m_AllViews, view);
    RemoveView(view);
}

void NetworkManager::AddView(NetworkView* view, bool synchronized)
{
    // Removing first keeps the view in one list and only once, so a repeated call with the other
    // flag moves it across.
    RemoveView(view);
    (synchronized ? m_SyncViews : m_NonSyncViews).push_back(view);
}

void NetworkManager::RemoveView(NetworkView* view)
{
    Erase(m_SyncViews, view);
    Erase(m_NonSyncViews, view);
}

NetworkView* NetworkManager::FindNetworkView(const NetworkViewID& viewID) const
{
    // The first match wins. Views without identity hold the zero ID, so a lookup of that ID can
    // return one of them.
    for (const std::vector<NetworkView*>* list : { &m_SyncViews, &m_NonSyncViews })
        for (NetworkView* view : *list)
            if (view->GetViewID() == viewID)
                return view;
    return nullptr;
}

NetworkView* NetworkManager::ViewIDToNetworkView(const NetworkViewID& viewID)
{
    NetworkView* view = FindNetworkView(viewID);
    if (view == nullptr)
        ErrorString(("View ID " + viewID.ToString() + " not found during lookup. Strange behaviour may occur").c_str());
    return view;
}

void NetworkManager::OnStateMessage(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    uint8_t number = 0;
    double timestamp = -1.0;
    in.ReadUInt8(number);
    // The timestamp is an optional prefix; the real message number follows it and replaces the
    // marker. A time of 2500 becomes 2.5 seconds, and without the prefix it stays -1.
    if (number == NetworkKit::kIDTimestamp)
    {
        uint64_t time = 0;
        if (!in.ReadUInt64(time) || !in.ReadUInt8(number))
            return;
        timestamp = double(time) / 1000.0;
    }
    NetworkViewID viewID;
    // The zero ID has to be refused before the lookup, as it would match a listed view that has no
    // identity yet.
    if (!viewID.Read(in) || viewID == NetworkViewID::GetUnassignedViewID())
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message " + std::to_string(number) + " from " + packet.systemAddress.ToString());
        return;
    }
    NetworkView* view = FindNetworkView(viewID);
    if (view == nullptr)
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultMissingView,
            "Received state update for view id' " + viewID.ToString() + "' but the NetworkView doesn't exist");
        return;
    }
    const ConnectedPlayer* sender = FindPlayer(packet.systemAddress);
    // Bit n of receiveGroups opens group n: with mask 4, group 2 passes and group 1 does not. An
    // unknown sender also stops here, which is why sender can be dereferenced further down.
    if (sender == nullptr || ((sender->receiveGroups >> view->GetGroup()) & 1u) == 0)
    {
        char text[256];
        snprintf(text, sizeof(text), "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
            viewID.ToString().c_str(), view->GetGroup());
        InfoLog(text);
        return;
    }
    // A server takes a view's state only from the player that owns the view.
    if (IsServer() && view->GetOwnerAddress() != packet.systemAddress)
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultRefusedState,
            "State update was received from someone else than the owner of the view. Packet was ignored. Sender was " + packet.systemAddress.ToString());
        return;
    }
    if (IsClient())
    {
        // On a client, a view with an assigned owner address takes no state from outside. For the
        // rest the one accepted source is the proxy if in use, else the server.
        if (view->GetOwnerAddress().IsAssigned())
        {
            ReportPeerFault(packet.systemAddress, kPeerFaultRefusedState, "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        const SystemAddress allowed = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
        if (packet.systemAddress != allowed)
        {
            ReportPeerFault(packet.systemAddress, kPeerFaultRefusedState,
                "State update was received from someone else than the server. Packet was ignored. Sender was " + packet.systemAddress.ToString());
            return;
        }
    }
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    info.sender = sender->playerIndex;
    info.viewID = viewID;
    // The stream now stands just past the view ID, so the view reads on from there.
    view->ReceiveState(in, info, number, &packet.systemAddress);
}

void NetworkManager::SendStates()
{
    const SystemAddress own = GetBoundAddress();
    // Looping over a copy keeps the iteration valid if a SendState call changes m_SyncViews.
    const std::vector<NetworkView*> views = m_SyncViews;
    for (NetworkView* view : views)
    {
        // A view without identity (a prefab's, or one not yet given an ID) has no copies.
        if (!GetSendingEnabled(view->GetGroup()) || view->GetViewID() == NetworkViewID::GetUnassignedViewID())
            continue;
        if (IsClient())
        {
            // A client sends just the views it owns, whereas a server sends each view that passed
            // the check above and hands its owner's address along.
            if (view->GetOwnerAddress() == own)
                view->SendState(own, false);
        }
        else if (IsServer())
            view->SendState(view->GetOwnerAddress(), true);
    }
}
