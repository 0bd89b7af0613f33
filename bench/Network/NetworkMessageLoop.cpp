// The network manager's message loop as a server: 20,000 messages from a joined client over
// loopback (half of them time-stamped), taken and dispatched by NetworkManager::NetworkUpdate,
// against a bare kit peer that only takes the same messages in the same run. A view-ID batch
// request after them marks the end: its answer reaches the client once the loop got that far.
// Then the dispatch alone: 200,000 such messages handed to NetworkManager::ProcessMessage as a
// peer's, against reading each one's number. Then a peer's faults: as many unhandled numbers,
// against the dispatch of the pings, and replays of the server's own instantiation, checked,
// refused and counted, against the same call to a handler that does nothing. Prints loop / kit,
// dispatch / read, unhandled / pings and refused / nothing done (time ratios: above 1 is slower
// than the baseline).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/Peer.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kMessages = 20000;
    const int kRounds = 5;
    const int kDispatched = 200000;
    // Pumping gives up after this long: a loop that lost its peer ends the run.
    const double kGiveUpSeconds = 20.0;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // A connected ping (ignored by the dispatch) of a state message's size, every other one
    // behind the time-stamp marker.
    NetworkKit::BitStream Message(int i)
    {
        NetworkKit::BitStream out;
        if (i % 2 == 0)
        {
            out.WriteUInt8(NetworkKit::kIDTimestamp);
            out.WriteUInt64(uint64_t(i));
        }
        out.WriteUInt8(NetworkKit::kIDConnectedPing);
        for (int b = 0; b < 28; ++b)
            out.WriteUInt8(0x5A);
        return out;
    }

    std::unique_ptr<NetworkKit::Packet> Await(NetworkKit::Peer& client, uint8_t number, const std::function<void()>& pump)
    {
        const Clock::time_point start = Clock::now();
        while (Seconds(start) < kGiveUpSeconds)
        {
            pump();
            while (std::unique_ptr<NetworkKit::Packet> p = client.Receive())
            {
                const uint8_t first = p->length() > 9 && p->data()[0] == NetworkKit::kIDTimestamp ? p->data()[9] : p->length() > 0 ? p->data()[0] : 0;
                if (first == number)
                    return p;
            }
            NetworkKit::SleepMs(0);
        }
        return nullptr;
    }

    // Sends the messages and then the end marker; pumps until the marker's answer is back.
    double Run(NetworkKit::Peer& client, const NetworkKit::SystemAddress& server, const std::function<void()>& pump, bool& ok)
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kMessages; ++i)
        {
            client.Send(Message(i), NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false);
            if (i % 100 == 99)
            {
                client.Flush();
                pump();
            }
        }
        NetworkKit::BitStream none;
        client.Call("__RPCRequestViewIDBatch", none, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false, false, 0);
        client.Flush();
        ok = ok && Await(client, NetworkKit::kIDCall, pump) != nullptr;
        return Seconds(start);
    }
}

int main()
{
    InstallNetworkManagerClassImplementation();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();
    NetworkManager* manager = static_cast<NetworkManager*>(Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    manager->Reset();
    manager->SetDebugLevel(0);
    if (manager->InitializeServer(4, 0, false) != 0)
        return 1;

    // The loop's client joins like a game's: connect, then the client init.
    NetworkKit::Peer* client = NetworkKit::Peer::Create();
    client->Startup(2, 0, 0, true);
    client->Connect("127.0.0.1", uint16_t(manager->GetLocalPort()), "", 0, 10, 100);
    const auto loop = [manager] { manager->NetworkUpdate(); };
    std::unique_ptr<NetworkKit::Packet> accepted = Await(*client, NetworkKit::kIDConnectionRequestAccepted, loop);
    if (accepted == nullptr)
        return 1;
    const NetworkKit::SystemAddress server = accepted->systemAddress;
    NetworkKit::BitStream init;
    init.WriteUInt8(kClientInit);
    init.WriteInt32(1);
    client->Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false);
    client->Flush();
    if (Await(*client, kServerInitReply, loop) == nullptr)
        return 1;

    // The baseline: a bare peer takes the same messages and answers the marker by hand.
    NetworkKit::Peer* bare = NetworkKit::Peer::Create();
    bare->Startup(4, 0, 0, true);
    bare->SetMaximumIncomingConnections(4);
    bare->RegisterCall("__RPCRequestViewIDBatch", [bare](NetworkKit::BitStream&, const NetworkKit::Packet& sender, uint64_t, const std::string&) {
        NetworkKit::BitStream reply;
        reply.WriteUInt32(1);
        bare->Call("__RPCReceiveViewIDBatch", reply, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, sender.systemAddress, false, false, 0);
    });
    const auto take = [bare] {
        while (std::unique_ptr<NetworkKit::Packet> p = bare->Receive())
            if (p->length() > 0 && p->data()[0] == NetworkKit::kIDCall)
                bare->HandleCall(*p);
        bare->Flush();
    };
    NetworkKit::Peer* bareClient = NetworkKit::Peer::Create();
    bareClient->Startup(2, 0, 0, true);
    bareClient->Connect("127.0.0.1", bare->GetBoundPort(), "", 0, 10, 100);
    std::unique_ptr<NetworkKit::Packet> bareAccepted = Await(*bareClient, NetworkKit::kIDConnectionRequestAccepted, take);
    if (bareAccepted == nullptr)
        return 1;

    bool ok = true;
    double loopBest = 1e9, kitBest = 1e9;
    for (int round = 0; round < kRounds; ++round)
    {
        loopBest = std::min(loopBest, Run(*client, server, loop, ok));
        kitBest = std::min(kitBest, Run(*bareClient, bareAccepted->systemAddress, take, ok));
    }
    // The dispatch alone, on messages as the peer hands them over from a client.
    std::vector<NetworkKit::Packet> packets(64);
    for (size_t i = 0; i < packets.size(); ++i)
    {
        const NetworkKit::BitStream message = Message(int(i));
        packets[i].bytes.assign(message.GetData(), message.GetData() + message.GetNumberOfBytesUsed());
        packets[i].systemAddress = manager->GetPlayer(1) != nullptr ? manager->GetPlayer(1)->address : server;
    }
    double dispatchBest = 1e9, readBest = 1e9;
    volatile unsigned sum = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kDispatched; ++i)
            manager->ProcessMessage(packets[size_t(i) % packets.size()]);
        dispatchBest = std::min(dispatchBest, Seconds(start));
        start = Clock::now();
        for (int i = 0; i < kDispatched; ++i)
        {
            const NetworkKit::Packet& p = packets[size_t(i) % packets.size()];
            sum = sum + (p.data()[0] == NetworkKit::kIDTimestamp && p.length() > 9 ? p.data()[9] : p.data()[0]);
        }
        readBest = std::min(readBest, Seconds(start));
    }
    printf("dispatch alone, %d messages (best of %d): ProcessMessage %.2f ms (%.1f ns each), reading the numbers %.3f ms; dispatch / read %.1f\n",
        kDispatched, kRounds, dispatchBest * 1e3, dispatchBest * 1e9 / kDispatched, readBest * 1e3, dispatchBest / readBest);
    // A peer's faults, counted by its record once its first lines are out: unhandled numbers, and
    // replays of the server's own instantiation (checked and refused), against the pings above.
    // Counting goes on whatever the debug level; below 0 the bench's output stays quiet.
    manager->SetDebugLevel(-1);
    NetworkKit::Packet unhandled = packets[1];
    unhandled.bytes[0] = 250;
    NetworkKit::BitStream payload;
    payload.WriteInt32(0);
    for (uint32_t word : { 1u, 2u, 3u, 4u })
        payload.WriteUInt32(word);
    payload.WriteUInt8(255);
    for (float value : { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f })
        payload.WriteFloat(value);
    payload.WriteInt32(1);
    NetworkViewID::Allocated(1).Write(payload);
    NetworkKit::BitStream call;
    call.WriteUInt8(NetworkKit::kIDCall);
    call.WriteString("__RPCNetworkInstantiate", 255);
    call.WriteUInt32(uint32_t(payload.GetNumberOfBitsUsed()));
    call.WriteStreamBits(payload, payload.GetNumberOfBitsUsed());
    NetworkKit::Packet replay = packets[1];
    replay.bytes.assign(call.GetData(), call.GetData() + call.GetNumberOfBytesUsed());
    // The replays' baseline: the same call to a name whose handler does nothing, which costs the
    // kit's call dispatch alone.
    manager->GetPeer()->RegisterCall("__RPCNetworkNothingDone", [](NetworkKit::BitStream&, const NetworkKit::Packet&, uint64_t, const std::string&) {});
    NetworkKit::BitStream nothing;
    nothing.WriteUInt8(NetworkKit::kIDCall);
    nothing.WriteString("__RPCNetworkNothingDone", 255);
    nothing.WriteUInt32(uint32_t(payload.GetNumberOfBitsUsed()));
    nothing.WriteStreamBits(payload, payload.GetNumberOfBitsUsed());
    NetworkKit::Packet noop = packets[1];
    noop.bytes.assign(nothing.GetData(), nothing.GetData() + nothing.GetNumberOfBytesUsed());
    double unhandledBest = 1e9, replayBest = 1e9, noopBest = 1e9;
    for (int round = 0; round < kRounds; ++round)
    {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kDispatched; ++i)
            manager->ProcessMessage(unhandled);
        unhandledBest = std::min(unhandledBest, Seconds(start));
        start = Clock::now();
        for (int i = 0; i < kDispatched; ++i)
            manager->ProcessMessage(replay);
        replayBest = std::min(replayBest, Seconds(start));
        start = Clock::now();
        for (int i = 0; i < kDispatched; ++i)
            manager->ProcessMessage(noop);
        noopBest = std::min(noopBest, Seconds(start));
    }
    const PeerFaultRecord* faults = manager->GetPeerFaults(unhandled.systemAddress);
    const bool counted = faults != nullptr && faults->GetCount(kPeerFaultUnhandledMessage) == uint32_t(kRounds * kDispatched)
        && faults->GetCount(kPeerFaultRefusedInstantiation) == uint32_t(kRounds * kDispatched);
    ok = ok && counted;
    printf("a peer's faults, %d of each (best of %d): unhandled numbers %.2f ms against the pings, refused instantiations %.2f ms against the "
           "same call doing nothing %.2f ms; unhandled / pings %.2f, refused / nothing done %.2f%s\n",
        kDispatched, kRounds, unhandledBest * 1e3, replayBest * 1e3, noopBest * 1e3, unhandledBest / dispatchBest, replayBest / noopBest,
        counted ? "" : " (not all were counted)");
    printf("message loop, %d messages from one client (best of %d): NetworkUpdate %.1f ms, kit peer %.1f ms; loop / kit %.2f%s\n", kMessages, kRounds,
        loopBest * 1e3, kitBest * 1e3, loopBest / kitBest, ok ? "" : " (a run gave up)");
    NetworkKit::Peer::Destroy(bareClient);
    NetworkKit::Peer::Destroy(bare);
    NetworkKit::Peer::Destroy(client);
    manager->Disconnect(0, true);
    DestroySingleObject(manager);
    return ok ? 0 : 1;
}
