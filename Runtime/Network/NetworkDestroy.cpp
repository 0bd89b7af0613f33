// Destruction of network views: by this peer (a view, or every view of a player) and at a peer's
// request, each passed on to the peers that hold the view.
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;

// Queues the game object behind a network view for destruction on this peer, then sends the view
// ID on as kNetworkDestroyCall. DestroyViewID starts a destruction here: a client tells only
// player 0, the server broadcasts. OnNetworkDestroy handles the call when it arrives, and on the
// server checks ownership before relaying it. DestroyPlayerObjects runs DestroyViewID on each view
// the player owns. Both paths read the group and call ForgetInstantiation before the object goes.
void NetworkManager::DestroyViewID(const NetworkViewID& viewID)
{
    InfoLog("Destroying object with view ID '" + viewID.ToString() + "'");
    // The server would refuse it: the peers would disagree.
    if (IsClient() && !IsMine(viewID))
    {
        char text[256];
        snprintf(text, sizeof(text), "A client can only destroy its own network views, %s belongs to player %d", viewID.ToString().c_str(),
            GetOwner(viewID));
        ErrorString(text);
        return;
    }
    NetworkView* view = ViewIDToNetworkView(viewID);
    if (view == nullptr)
    {
        ErrorString("Couldn't destroy object because the associate network view was not found");
        return;
    }
    // Read now because the send below still needs the group after the object is queued for
    // destruction.
    const int group = view->GetGroup();
    // The object lingers until the frame ends, so its place in the owner's instantiation count is
    // given back here, not when it dies.
    if (Kesto::GameObject* go = view->GetGameObjectPtr())
        ForgetInstantiation(*go, GetOwner(viewID));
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
    const ConnectedPlayer* player = FindPlayer(sender.systemAddress);
    // A view ID cut short and a sender that is no connected player end the same way, before any
    // view is looked up.
    if (!viewID.Read(arguments) || player == nullptr)
    {
        ReportPeerFault(sender.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 11 from " + sender.systemAddress.ToString());
        return;
    }
    const int senderID = player->playerIndex;
    DetailLog("Network destroying view ID '" + viewID.ToString() + "'");
    NetworkView* view = FindNetworkView(viewID);
    if (view == nullptr)
    {
        // Nothing is passed on: the other peers have no such view either.
        ReportPeerFault(sender.systemAddress, kPeerFaultMissingView,
            "Couldn't perform remote Network.Destroy because the network view '" + viewID.ToString() + "' could not be located.",
            kPeerFaultAlwaysError);
        return;
    }
    // A client destroys only what it owns; the server anything.
    const int owner = GetOwner(viewID);
    // Player 1 naming a scene view of player 0 is refused here. A client skips the test: relayed
    // calls reach it from the server, so sender and owner may rightly differ.
    if (IsServer() && owner != senderID)
    {
        ReportPeerFaultWith(sender.systemAddress, kPeerFaultRefusedDestroy, [&] {
            return "Network.Destroy from " + sender.systemAddress.ToString() + " (player " + std::to_string(senderID) + ") was refused: view ID "
                + viewID.ToString() + " belongs to player " + std::to_string(owner) + ".";
        });
        return;
    }
    const int group = view->GetGroup();
    if (Kesto::GameObject* go = view->GetGameObjectPtr())
        ForgetInstantiation(*go, owner);
    DestroyObjectDelayed(view->GetGameObjectPtr(), 0.0f);
    // Only the server relays. The sender is left out of the broadcast, having destroyed its own
    // copy before it called.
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
        // Destroying a view takes it out of the manager's lists, so the loop walks a copy;
        // iterating the live vector would be invalidated midway.
        const std::vector<NetworkView*> snapshot = *list;
        for (NetworkView* view : snapshot)
            if (GetOwner(view->GetViewID()) == playerID)
            {
                DestroyViewID(view->GetViewID());
                // Records that a view matched, whatever DestroyViewID then did with it.
                destroyed = true;
            }
    }
    if (!destroyed)
        LogString(("No objects for the given player ID were deleted " + std::to_string(playerID)).c_str());
}
