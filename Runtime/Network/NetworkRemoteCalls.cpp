/*
 * Sends, receives, relays and buffers remote calls. A call's stream starts with a view ID and
 * three mode bits, which OnRemoteCall reads before it finds the view and runs the call on its game
 * object. A server also passes a client's broadcast on to the other players and, if the mode asks
 * for it, keeps it in m_RPCBuffer, which SendRPCBuffer replays to a player. Three tallies limit
 * that buffer: per host, for all peers, and in total. AddRPC and ForgetBufferedCall must change
 * them in step with the buffer.
 */
#include <cstdint>
#include <cstdio>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::SystemAddress;

namespace
{
    // Output beyond 1023 characters is cut off. A format with a single %s is fine, since snprintf
    // ignores surplus arguments.
    std::string Text(const char* format, const std::string& a, const std::string& b = std::string())
    {
        char text[1024];
        snprintf(text, sizeof(text), format, a.c_str(), b.c_str());
        return text;
    }

    // The range is tested first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. A mask of 5 (binary 101) takes groups 0 and 2 but not 1; a group outside
    // 0 to 31 is never taken.
    bool TakesGroup(uint32_t groups, int group)
    {
        return group >= 0 && group < 32 && ((groups >> group) & 1u) != 0;
    }
}

void NetworkManager::RegisterRemoteCall(const std::string& name)
{
    if (m_Peer == nullptr)
        return;
    // The handler captures this, so the manager must outlive the registration on the peer.
    m_Peer->RegisterCall(name, [this](BitStream& arguments, const Packet& sender, uint64_t timestamp, const std::string& call) {
        OnRemoteCall(arguments, sender, timestamp, call);
    });
}

// The stream must already begin with the view ID and the mode bits, because OnRemoteCall reads
// them first and nothing is added here. The mode parameter matters only on the server, which
// buffers its own call; a client's call is buffered by the server, from the mode inside the
// stream.
void NetworkManager::PerformRPC(const std::string& name, int mode, BitStream& stream, const NetworkViewID& viewID, int group)
{
    const uint64_t now = NetworkKit::GetTimeMs();
    if (IsServer())
    {
        // The unassigned address serves as "exclude nobody", as the server itself is the sender
        // and has no player to skip.
        BroadcastRPC(name, stream, NetworkKit::kUnassignedAddress, now, group);
        InfoLog(Text("Sent RPC call '%s' to all connected clients\n", name));
        if ((mode & kRPCBuffered) != 0)
            AddRPC(name, m_PlayerID, viewID, group, stream);
        return;
    }
    const ConnectedPlayer* server = FindPlayer(0);
    if (m_UseProxy && server != nullptr && TakesGroup(server->sendGroups, group))
    {
        DetailLog(Text("Performing proxied RPC '%s' to server %s", name, m_ServerAddress.ToString()));
        if (!m_Peer->CallThroughRelay(name, stream, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ProxyAddress, kRelayToServer,
                m_ServerAddress, true, now))
            ErrorLog(Text("Couldn't send proxied RPC function '%s' to proxy server\n", name));
        return;
    }
    if (!m_Peer->Call(name, stream, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerAddress, false, true, now))
        ErrorLog(Text("Couldn't send RPC function '%s' to server\n", name));
}

// A player that does not take the group is skipped without a log entry. Otherwise there are three
// routes: a server reaches a proxied player with kRelayToClient, a client behind a proxy uses
// kRelayToServer, and the rest is sent directly.
void NetworkManager::PerformRPCSpecificTarget(const std::string& name, const ConnectedPlayer& player, BitStream& stream, int group)
{
    if (!TakesGroup(player.sendGroups, group))
        return;
    const uint64_t now = NetworkKit::GetTimeMs();
    bool sent = false;
    if (IsServer() && player.relayed)
    {
        DetailLog(Text("Server sending specific target RPC '%s' to %s", name, player.address.ToString()));
        sent = m_Peer->CallThroughRelay(name, stream, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ProxyAddress, kRelayToClient,
            player.address, true, now);
    }
    else if (IsClient() && m_UseProxy)
    {
        DetailLog(Text("Client sending specific target RPC '%s' to %s", name, player.address.ToString()));
        sent = m_Peer->CallThroughRelay(name, stream, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ProxyAddress, kRelayToServer,
            player.address, true, now);
    }
    else
        sent = m_Peer->Call(name, stream, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, player.address, false, true, now);
    if (!sent)
        ErrorLog(Text("Couldn't send RPC function '%s'\n", name));
}

void NetworkManager::BroadcastRPC(const std::string& name, const BitStream& stream, const SystemAddress& excluded, uint64_t timestamp, int group)
{
    // The loop runs over a copy, so a change to m_Players during the sends cannot invalidate it. A
    // failed send is logged and the remaining players still get the call.
    const std::vector<ConnectedPlayer> players = m_Players;
    for (const ConnectedPlayer& player : players)
    {
        if (player.address == excluded || !TakesGroup(player.sendGroups, group))
            continue;
        if (player.relayed)
        {
            if (!m_Peer->CallThroughRelay(name, stream, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ProxyAddress, kRelayToClient,
                    player.address, true, timestamp))
                ErrorLog(Text("Couldn't send RPC function '%s' through proxy\n", name));
        }
        else if (!m_Peer->Call(name, stream, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, player.address, false, true, timestamp))
            ErrorLog(Text("Couldn't send RPC function '%s'\n", name));
    }
}

namespace
{
    // Must give the same figure that AddRPC added for the call, or the byte tallies drift. A name
    // of 4 characters with 19 bits of arguments, which fill 3 bytes, counts as 7.
    size_t BufferedBytes(const BufferedRPC& call)
    {
        return call.name.size() + call.arguments.GetNumberOfBytesUsed();
    }
}

// Returns true if the call was kept. A refusal changes neither the buffer nor the counts, and does
// not undo a broadcast made before.
bool NetworkManager::AddRPC(const std::string& name, int playerID, const NetworkViewID& viewID, int group, const BitStream& stream)
{
    const size_t bytes = name.size() + stream.GetNumberOfBytesUsed();
    // The server's own calls may take the whole buffer; a peer's count against its host and
    // leave the server's reserve alone.
    const bool own = playerID == m_PlayerID && !IsClient();
    const ConnectedPlayer* player = own ? nullptr : FindPlayer(playerID);
    // A player not (or no longer) connected has a share of its own.
    const int64_t key = own ? -1 : player != nullptr ? int64_t(player->address.binaryAddress) : INT64_MIN + playerID;
    // Looking up the key creates a zeroed share if there is none yet. Players at one address use
    // the same share, so several connections from one host do not raise its limit. The server's
    // own calls are tallied under -1, which ForgetBufferedCall relies on.
    BufferShare& share = m_RPCBufferShares[key];
    // Adding the new call first lets a tally reach its limit but not pass it. With a limit of 100
    // calls and a reserve of 10, the peers' 90th call would fit and their 91st would not, while
    // the server could still add its own.
    const bool hostFull = !own && (share.calls + 1 > kMaxBufferedCallsPerHost || share.bytes + bytes > kMaxBufferedBytesPerHost);
    const bool peersFull = !own
        && (m_RPCBufferPeers.calls + 1 > kMaxBufferedCalls - kReservedBufferedCalls
            || m_RPCBufferPeers.bytes + bytes > kMaxBufferedBytes - kReservedBufferedBytes);
    const bool bufferFull = m_RPCBufferTotal.calls + 1 > kMaxBufferedCalls || m_RPCBufferTotal.bytes + bytes > kMaxBufferedBytes;
    if (hostFull || peersFull || bufferFull)
    {
        // The narrowest full limit gets the blame, and its flag keeps further refusals quiet until
        // a removal clears it. Without the flag, a peer that keeps sending could fill the log.
        BufferShare& told = hostFull ? share : peersFull ? m_RPCBufferPeers : m_RPCBufferTotal;
        if (!told.refusalTold)
        {
            told.refusalTold = true;
            char text[512];
            if (hostFull)
                snprintf(text, sizeof(text), "RPC %s of player %d was not buffered: the buffered calls of the player's address reached their limit (%zu calls, %zu bytes). Players who join later will not get it, nor any later call from that address until some are removed.",
                    EscapePeerText(name).c_str(), playerID, kMaxBufferedCallsPerHost, kMaxBufferedBytesPerHost);
            else if (peersFull)
                snprintf(text, sizeof(text), "RPC %s of player %d was not buffered: the players' share of the RPC buffer reached its limit (%zu calls, %zu bytes; the rest is kept for the server's own calls). Players who join later will not get it, nor any later call of a player until some are removed.",
                    EscapePeerText(name).c_str(), playerID, kMaxBufferedCalls - kReservedBufferedCalls, kMaxBufferedBytes - kReservedBufferedBytes);
            else
                snprintf(text, sizeof(text), "RPC %s of player %d was not buffered: the RPC buffer reached its limit (%zu calls, %zu bytes). Players who join later will not get it, nor any later call until some are removed.",
                    EscapePeerText(name).c_str(), playerID, kMaxBufferedCalls, kMaxBufferedBytes);
            WarningString(text);
        }
        // A share without calls was created by the lookup above, so it is dropped again; otherwise
        // refused calls would leave empty entries in the map. The reference to it is dead after
        // this.
        if (share.calls == 0)
            m_RPCBufferShares.erase(key);
        return false;
    }
    BufferedRPC call;
    call.name = name;
    call.viewID = viewID;
    call.playerID = playerID;
    call.group = group;
    call.share = key;
    // The bytes are wrapped in a new stream so that copying starts at the first bit and the
    // caller's stream stays as it is. Giving the bit count keeps the exact length: 19 bits stay
    // 19, not the 24 of their three bytes.
    call.arguments.WriteStreamBits(BitStream(stream.GetData(), stream.GetNumberOfBytesUsed()), stream.GetNumberOfBitsUsed());
    m_RPCBuffer.push_back(std::move(call));
    share.calls += 1;
    share.bytes += bytes;
    if (!own)
    {
        m_RPCBufferPeers.calls += 1;
        m_RPCBufferPeers.bytes += bytes;
    }
    m_RPCBufferTotal.calls += 1;
    m_RPCBufferTotal.bytes += bytes;
    return true;
}

// Takes one call out of the tallies but not out of the buffer, so it has to run before the erase,
// while the call can still be read.
void NetworkManager::ForgetBufferedCall(const BufferedRPC& call)
{
    const size_t bytes = BufferedBytes(call);
    m_RPCBufferTotal.calls -= 1;
    m_RPCBufferTotal.bytes -= bytes;
    // The key stored with the call is used rather than one worked out from the player ID, since
    // the player may have left after the call was buffered and would now give another key.
    if (call.share != -1)
    {
        m_RPCBufferPeers.calls -= 1;
        m_RPCBufferPeers.bytes -= bytes;
        // Room has been made, so the next refusal may warn again.
        m_RPCBufferPeers.refusalTold = false;
    }
    const auto share = m_RPCBufferShares.find(call.share);
    if (share != m_RPCBufferShares.end())
    {
        share->second.calls -= 1;
        share->second.bytes -= bytes;
        if (share->second.calls == 0)
            m_RPCBufferShares.erase(share);
        else
            share->second.refusalTold = false;
    }
    m_RPCBufferTotal.refusalTold = false;
}

// Replays the calls in the order they were buffered, on the same reliable ordered channel as live
// calls. They carry the time of this replay, not the time they were first sent.
void NetworkManager::SendRPCBuffer(const ConnectedPlayer& player)
{
    const uint64_t now = NetworkKit::GetTimeMs();
    for (const BufferedRPC& call : m_RPCBuffer)
    {
        if (player.relayed)
        {
            if (!m_Peer->CallThroughRelay(call.name, call.arguments, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ProxyAddress,
                    kRelayToClient, player.address, true, now))
                ErrorString("Couldn't send buffered RPCs to proxied client");
        }
        else if (!m_Peer->Call(call.name, call.arguments, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, player.address, false, true, now))
            ErrorString("Couldn't send buffered RPCs to client");
    }
}

// A client holds no say over the buffer itself: it writes the three filters into a message, in the
// order OnRemoveRPCsMessage reads them, and returns. On a server a call goes only if it matches
// the group mask, the view and the player together.
void NetworkManager::RemoveRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        BitStream message;
        message.WriteUInt8(kRemoveBufferedCalls);
        message.WriteInt32(playerID);
        viewID.Write(message);
        message.WriteUInt32(groupMask);
        if (m_Peer->Send(message, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerAddress, false))
            InfoLog("Sent remove RPCs player command to server");
        else
            ErrorLog("Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    for (auto it = m_RPCBuffer.begin(); it != m_RPCBuffer.end();)
    {
        const bool groupTaken = it->group >= 0 && it->group < 32 && ((groupMask >> it->group) & 1u) != 0;
        // The unassigned view ID stands for any view and -1 for any player. The mask has no such
        // special value: 6 (binary 110) takes groups 1 and 2, and 0 removes nothing.
        const bool viewTaken = viewID == NetworkViewID::GetUnassignedViewID() || it->viewID == viewID;
        const bool playerTaken = playerID == -1 || it->playerID == playerID;
        if (!groupTaken || !viewTaken || !playerTaken)
        {
            ++it;
            continue;
        }
        char text[512];
        snprintf(text, sizeof(text), "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", it->name.c_str(),
            it->viewID.ToString().c_str(), it->playerID, it->group);
        InfoLog(text);
        // The tallies are corrected first, because erasing destroys the call; erase then gives the
        // next position, so the loop must not advance by itself here.
        ForgetBufferedCall(*it);
        it = m_RPCBuffer.erase(it);
        ++removed;
    }
    InfoLog(std::to_string(removed) + " RPC function were removed with RemoveRPC");
}

void NetworkManager::OnRemoveRPCsMessage(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    int32_t playerID = 0;
    NetworkViewID viewID;
    uint32_t mask = 0;
    // Off the server the sender stays null, so the message is reported without being read any
    // further.
    const ConnectedPlayer* sender = IsServer() ? FindPlayer(packet.systemAddress) : nullptr;
    if (sender == nullptr || !in.ReadInt32(playerID) || !viewID.Read(in) || !in.ReadUInt32(mask))
    {
        ReportPeerFault(packet.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 130 from " + packet.systemAddress.ToString());
        return;
    }
    // A client removes only its own calls: "any player" stands for the sender.
    const int senderID = sender->playerIndex;
    if (playerID != -1 && playerID != senderID)
    {
        ReportPeerFaultWith(packet.systemAddress, kPeerFaultRefusedRemoval, [&] {
            return "Removal of buffered calls from " + packet.systemAddress.ToString() + " (player " + std::to_string(senderID)
                + ") was refused: it names the calls of player " + std::to_string(playerID) + ".";
        });
        return;
    }
    // The sender's own index is passed on, not the number from the message. If player 3 sends -1
    // or 3, the calls of player 3 go; if it sends 5, the request has already been refused above.
    RemoveRPCs(senderID, viewID, mask);
}

void NetworkManager::OnRemoteCall(BitStream& arguments, const Packet& sender, uint64_t timestamp, const std::string& name)
{
    NetworkViewID viewID;
    uint32_t mode = 0;
    // Marks the spot before the view ID, so that the whole call, header included, can be passed on
    // later.
    const size_t start = arguments.GetReadOffset();
    if (!viewID.Read(arguments) || !arguments.ReadBits(mode, 3))
    {
        ReportPeerFault(sender.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 11 from " + sender.systemAddress.ToString());
        return;
    }
    char text[512];
    snprintf(text, sizeof(text), "Received RPC '%s'- mode %d - sender %s", name.c_str(), int(mode & 3), sender.systemAddress.ToString().c_str());
    DetailLog(text);
    if (mode == kRPCSpecificTarget)
    {
        bool relay = false;
        if (!arguments.ReadBit(relay))
        {
            ReportPeerFault(sender.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 11 from " + sender.systemAddress.ToString());
            return;
        }
        if (relay)
        {
            int32_t target = 0;
            // Only a server passes a client's call on; it does not run it itself.
            if (!IsServer() || FindPlayer(sender.systemAddress) == nullptr || !arguments.ReadInt32(target))
            {
                ReportPeerFault(sender.systemAddress, kPeerFaultUnhandledMessage, "Unhandled message 11 from " + sender.systemAddress.ToString());
                return;
            }
            const ConnectedPlayer* player = FindPlayer(target);
            if (player == nullptr)
            {
                snprintf(text, sizeof(text), "Couldn't relay RPC call '%s' because the player %d is not connected", name.c_str(), int(target));
                ReportPeerFault(sender.systemAddress, kPeerFaultAbsentTarget, text);
                return;
            }
            // The header is written anew with the relay bit off, so the target runs the call
            // instead of trying to relay it. The unread bits that follow are the arguments, and
            // the original timestamp is kept.
            BitStream relayed;
            viewID.Write(relayed);
            relayed.WriteBits(kRPCSpecificTarget, 3);
            relayed.WriteBit(false);
            relayed.WriteStreamBits(arguments, arguments.GetNumberOfUnreadBits());
            bool sent;
            if (player->relayed)
            {
                DetailLog(Text("Server sending proxied relay specific target RPC '%s' to %s", name, player->address.ToString()));
                sent = m_Peer->CallThroughRelay(name, relayed, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ProxyAddress,
                    kRelayToClient, player->address, true, timestamp);
            }
            else
                sent = m_Peer->Call(name, relayed, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, player->address, false, true, timestamp);
            if (!sent)
                ErrorLog(Text("Couldn't relay RPC call '%s'", name));
            return;
        }
    }
    // Lies behind the header and, for a specific target, behind the relay bit too. Measuring and
    // running the call both start again from here.
    const size_t argumentsStart = arguments.GetReadOffset();
    NetworkView* view = FindNetworkView(viewID);
    if (view == nullptr)
    {
        ReportPeerFault(sender.systemAddress, kPeerFaultMissingView,
            Text("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name, viewID.ToString()));
        return;
    }
    if (!MayReceiveGroupFrom(sender.systemAddress, view->GetGroup()))
    {
        InfoLog(Text("RPC %s is ignored since the group of the network view is disabled.", name));
        return;
    }
    if (IsServer())
    {
        snprintf(text, sizeof(text), "Relay RPC - name: %s - mode %d - sender %s", name.c_str(), int(mode), sender.systemAddress.ToString().c_str());
        DetailLog(text);
        // These four modes are the broadcasts. A call to a specific target that gets this far was
        // meant for this machine and is not passed on.
        if (mode == kRPCOthers || mode == kRPCAll || mode == (kRPCOthers | kRPCBuffered) || mode == (kRPCAll | kRPCBuffered))
        {
            // A buffered call keeps (and passes on) only the arguments its function declares;
            // one whose arguments its function cannot read is passed on but not kept.
            size_t end = arguments.GetNumberOfBitsUsed();
            bool buffer = (mode & kRPCBuffered) != 0;
            if (buffer)
            {
                arguments.SetReadOffset(argumentsStart);
                Kesto::GameObject* target = view->GetGameObjectPtr();
                if (target == nullptr || !MeasureRemoteCallArguments(*target, name, arguments, end))
                {
                    // The end is set back to the full length, as the failed measurement may have
                    // changed it.
                    end = arguments.GetNumberOfBitsUsed();
                    buffer = false;
                    ReportPeerFault(sender.systemAddress, kPeerFaultUnbufferedCall,
                        Text("RPC %s was not buffered: no script of '%s' has a remote call of that name that reads its arguments.", name,
                            target != nullptr ? std::string(target->GetName()) : std::string()));
                }
            }
            arguments.SetReadOffset(start);
            BitStream whole;
            // The copy runs from the view ID up to the end, so receivers can parse it like the
            // original. If the header starts at bit 0 and the declared arguments end at bit 104,
            // 104 bits are copied and anything behind them is dropped.
            whole.WriteStreamBits(arguments, end - start);
            // The sender is left out, since it made the call itself. The same stream is then
            // buffered, so players who join later get what the others got.
            BroadcastRPC(name, whole, sender.systemAddress, timestamp, view->GetGroup());
            if (buffer)
                AddRPC(name, PlayerIDOfAddress(sender.systemAddress), viewID, view->GetGroup(), whole);
        }
    }
    // Without a game object there is nothing to run the call on, though a server has passed it on
    // by now.
    Kesto::GameObject* go = view->GetGameObjectPtr();
    if (go == nullptr)
        return;
    NetworkMessageInfo info;
    // The network time is in milliseconds and scripts get seconds: 2500 becomes 2.5.
    info.timestamp = double(timestamp) / 1000.0;
    info.sender = PlayerIDOfAddress(sender.systemAddress);
    info.viewID = viewID;
    // Measuring and copying have moved the read position, so it is put back to the first argument
    // before the call runs.
    arguments.SetReadOffset(argumentsStart);
    // What the scripts refuse of the call is the sender's fault.
    const SystemAddress from = sender.systemAddress;
    // Both sinks hold a reference to the local address, so they are valid only during this call
    // and must not be stored.
    const RemoteCallErrorSink refusal = [this, &from](const char* error, int context) {
        ReportPeerFault(from, kPeerFaultRefusedCall, error, kPeerFaultAlwaysError, context);
    };
    const ScriptExceptionSink exceptions = [this, &from](const std::function<void()>& logWhole) { ReportPeerScriptException(from, logWhole); };
    InvokeRemoteCall(*go, name, arguments, info, view, &refusal, &exceptions);
}
