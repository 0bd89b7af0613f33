#include "Classes/PlayerNetworkTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/RawTransportPeerTestSupport.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/ViewIDBatchPool.h"
#include "Testing/TestTimeScale.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The sample server player and the master server program, each a process of its own, against
// peers that write what they send by hand over 127.0.0.1, as an attacker outside would: floods of
// fragments before any handshake, read from the process's own memory, and a player who leaves
// what it made behind for the next one.

extern char** environ;

using NetworkKit::BitStream;
using NetworkKit::FragmentCommand;
using NetworkKit::Packet;
using NetworkKit::Peer;
using NetworkKit::RawENetPeer;

namespace
{
    long ResidentKilobytes(pid_t pid)
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        long value = -1;
        while (in >> key)
            if (key == "VmRSS:" && in >> value)
                return value;
        return -1;
    }

    // Connections that take the kit's hello and never answer it, each sending count first
    // fragments on each channel (every fragment a set of its own), paced so that no run overflows
    // the target's socket; the connections then stay until the target has read everything.
    void FloodBeforeTheHandshake(uint16_t port, int connections, int count, uint32_t fragments, uint32_t length, uint16_t dataBytes)
    {
        std::vector<std::unique_ptr<RawENetPeer> > peers;
        for (int i = 0; i < connections; ++i)
        {
            peers.emplace_back(new RawENetPeer());
            EXPECT_TRUE(peers.back()->Connect(port));
        }
        const auto service = [&] {
            for (auto& peer : peers)
                peer->Service();
        };
        for (int i = 0; i < Testing::ScaledSeconds(10) * 100; ++i)
        {
            service();
            bool hello = true;
            for (auto& peer : peers)
                hello = hello && !peer->GetReceived().empty();
            if (hello)
                break;
            usleep(10000);
        }
        for (auto& peer : peers)
        {
            ASSERT_FALSE(peer->GetReceived().empty()) << "no hello from port " << port;
            std::vector<std::vector<uint8_t> > commands;
            for (uint8_t channel : { 0, 1 })
                for (int i = 0; i < count; ++i)
                    commands.push_back(FragmentCommand(channel, uint16_t(1 + i), fragments, length, 0, dataBytes));
            EXPECT_GT(peer->SendCommandsPaced(commands, [&] {
                service();
                usleep(30000);
            }), 0);
        }
        for (int i = 0; i < 50; ++i)
        {
            service();
            usleep(10000);
        }
    }

    // The target's resident memory once it has settled: a loaded machine or a sanitizer build
    // may take longer than a second or two after its start-up, so two readings half a second
    // apart must agree.
    long SettledResidentKilobytes(pid_t target)
    {
        long before = ResidentKilobytes(target);
        for (int i = 0; i < Testing::ScaledSeconds(30) * 2; ++i)
        {
            usleep(500000);
            const long now = ResidentKilobytes(target);
            const bool settled = labs(now - before) < 512;
            before = now;
            if (settled)
                break;
        }
        EXPECT_GT(before, 0);
        return before;
    }

    // Connections that send, in the datagram that acknowledges the transport's connect reply,
    // 163 first fragments (a datagram's worth), each claiming 1,048,576 fragments of a 1-byte
    // message, and then never answer the kit's hello; they stay until the target has read
    // everything. Answers the target's growth in kilobytes.
    long GrowthUnderFragmentsAfterTheAcknowledgement(pid_t target, uint16_t port, int connections)
    {
        const long before = SettledResidentKilobytes(target);
        std::vector<std::vector<uint8_t> > commands;
        for (int i = 0; i < 163; ++i)
            commands.push_back(FragmentCommand(uint8_t(i % 2), uint16_t(1 + i / 2), 1u << 20, 1));
        std::vector<std::unique_ptr<RawENetPeer> > peers;
        const auto service = [&] {
            for (auto& peer : peers)
                peer->Service();
        };
        int sent = 0;
        for (int i = 0; i < connections; ++i)
        {
            peers.emplace_back(new RawENetPeer());
            sent += peers.back()->ConnectWithCommandsAfterTheAcknowledgement(port, commands, service) ? 1 : 0;
        }
        EXPECT_EQ(connections, sent);
        for (int i = 0; i < 100; ++i)
        {
            service();
            usleep(10000);
        }
        const long after = ResidentKilobytes(target);
        printf("resident memory of pid %d: %ld kB before %d connections sent fragments after their acknowledgement, %ld kB after\n",
            int(target), before, connections, after);
        return after - before;
    }

    // The flood that took a server's memory by gigabytes (4,000 fragments on each channel, each
    // claiming 1,048,576 fragments of a 1-byte message, from two connections), then as many sets
    // that claim no more fragments than bytes and never come whole. Answers the target's growth
    // in kilobytes.
    long GrowthUnderFloods(pid_t target, uint16_t port)
    {
        const long before = SettledResidentKilobytes(target);
        FloodBeforeTheHandshake(port, 2, 4000, 1u << 20, 1, 1);
        FloodBeforeTheHandshake(port, 2, 4000, 2, 4096, 64);
        const long after = ResidentKilobytes(target);
        printf("resident memory of pid %d: %ld kB before the floods, %ld kB after\n", int(target), before, after);
        return after - before;
    }

    // The master server program under an attack: answers its growth in kilobytes (a megabyte
    // past any limit when it did not start); it must still run, and quit cleanly when told.
    long GrowthOfTheMasterServer(const std::string& folder, const std::function<long(pid_t, uint16_t)>& attack)
    {
        pid_t master = -1;
        const uint16_t port = StartMasterServer(folder, master);
        EXPECT_NE(0, port) << ReadTextFile(folder + "/master.out");
        if (port == 0)
            return 1L << 30;
        const long growth = attack(master, port);
        StopMasterServer(master);
        return growth;
    }

    // A raw client of the kit: connects, sends the client init, and keeps the instantiations it
    // is sent; its batches come with the server's reply, and later as answers to its requests.
    struct RawClient
    {
        std::unique_ptr<Peer, void (*)(Peer*)> peer { Peer::Create(), &Peer::Destroy };
        NetworkKit::SystemAddress server;
        std::vector<uint32_t> batches;
        std::vector<uint32_t> answered;
        int batchSize = 0;
        int instantiations = 0;
        // The connection failed, was refused or ended.
        bool ended = false;

        bool Join(uint16_t port, const char* from = "127.0.0.1") { return Start(port, from) && PumpUntil([&] { return batchSize != 0; }); }
        // Connects; the reply comes as the client is pumped.
        bool Start(uint16_t port, const char* from = "127.0.0.1")
        {
            NetworkKit::SystemAddress bind;
            NetworkKit::SystemAddress::FromDotted(from, 0, bind);
            peer->SetBindAddress(bind);
            peer->RegisterCall(kNetworkInstantiateCall, [this](BitStream&, const Packet&, uint64_t, const std::string&) { ++instantiations; });
            peer->RegisterCall(kReceiveViewIDBatchCall, [this](BitStream& arguments, const Packet&, uint64_t, const std::string&) {
                uint32_t batch = 0;
                if (arguments.ReadUInt32(batch))
                    answered.push_back(batch);
            });
            NetworkKit::SystemAddress::FromDotted("127.0.0.1", port, server);
            return peer->Startup(2, 1, 0) && peer->Connect("127.0.0.1", port, "", 0, 20, 500);
        }
        void Pump()
        {
            while (std::unique_ptr<Packet> packet = peer->Receive())
                Take(*packet);
        }
        bool PumpUntil(const std::function<bool()>& done)
        {
            for (int i = 0; i < Testing::ScaledSeconds(20) * 200; ++i)
            {
                Pump();
                if (done())
                    return true;
                usleep(5000);
            }
            return false;
        }
        void Take(const Packet& packet)
        {
            const uint8_t number = MessageNumberOf(packet);
            ServerInitReply reply;
            if (number == NetworkKit::kIDConnectionRequestAccepted)
                SendClientInit(*peer, server);
            else if (ReadServerInitReply(packet, reply))
            {
                batches = reply.batches;
                batchSize = reply.batchSize;
            }
            else if (number == NetworkKit::kIDCall)
                peer->HandleCall(packet);
            else if (number == NetworkKit::kIDConnectionAttemptFailed || number == NetworkKit::kIDNoFreeIncomingConnections
                || number == NetworkKit::kIDDisconnectionNotification || number == NetworkKit::kIDConnectionLost)
                ended = true;
        }
        // The sample network prefab at the origin, with the ID given.
        void Instantiate(uint32_t id)
        {
            InstantiationPayload instantiation;
            const uint32_t guid[4] = { 0x6e657477u, 0x6f726b70u, 0x72656661u, 0x62000001u };
            std::copy(guid, guid + 4, instantiation.guid.data);
            instantiation.componentIndex = 255;
            instantiation.pose[6] = 1.0f;
            instantiation.viewIDs.push_back(NetworkViewID::Allocated(id));
            BitStream payload;
            instantiation.Write(payload);
            peer->Call(kNetworkInstantiateCall, payload, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false, true,
                NetworkKit::GetTimeMs());
        }
        void Send(const BitStream& message) { peer->Send(message, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false); }
        void Call(const char* name, const BitStream& arguments)
        {
            peer->Call(name, arguments, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false, true, NetworkKit::GetTimeMs());
        }
        void AskForBatch() { Call(kRequestViewIDBatchCall, BitStream()); }
        void Destroy(uint32_t id)
        {
            BitStream payload;
            NetworkViewID::Allocated(id).Write(payload);
            Call(kNetworkDestroyCall, payload);
        }
        // Removes the client's own buffered calls.
        void RemoveOwnCalls()
        {
            BitStream remove;
            remove.WriteUInt8(kRemoveBufferedCalls);
            remove.WriteInt32(-1);
            NetworkViewID().Write(remove);
            remove.WriteUInt32(0xFFFFFFFFu);
            Send(remove);
        }
    };

    // The sample server with its log in the folder; answers its port (0 when it did not start).
    uint16_t StartSampleServer(const std::string& folder, pid_t& pid)
    {
        pid = SpawnNetworkRole("server", folder, "");
        return pid > 0 ? uint16_t(atoi(WaitForServerPort(pid, folder).c_str())) : 0;
    }

    // The sample server for a run of the milliseconds given: its frames outlast the run and what
    // comes before it (a headless frame takes 30 ms or more).
    uint16_t StartSampleServerFor(const std::string& folder, pid_t& pid, uint64_t playMs)
    {
        setenv("KESTO_NETWORK_SERVER_FRAMES", std::to_string((playMs / 1000u + 120u) * 100u).c_str(), 1);
        const uint16_t port = StartSampleServer(folder, pid);
        unsetenv("KESTO_NETWORK_SERVER_FRAMES");
        return port;
    }

    // The milliseconds of play the variable gives in seconds (a longer run), or the default's.
    uint64_t PlayMilliseconds(const char* variable, int defaultSeconds)
    {
        const char* seconds = getenv(variable);
        return uint64_t(seconds != nullptr && atoi(seconds) > 0 ? atoi(seconds) : defaultSeconds) * 1000u;
    }
}

// Floods of fragments from connections that never finish the handshake leave the sample server
// and the master server within 20 MB of what they held before (the transport would otherwise
// take a 128 KB fragment map for each of the first flood's 16,000 fragments), and both still
// serve.
TEST(PlayerNetworkEndToEnd, FragmentFloodsBeforeTheHandshakeLeaveTheServerAndTheMasterServerWithinTwentyMegabytes)
{
    const long kAllowedKilobytes = 20 * 1024;
    const std::string folder = FreshFolder("e2e-network-floods");
    const pid_t server = SpawnNetworkRole("server", folder, "");
    ASSERT_GT(server, 0);
    const std::string port = WaitForServerPort(server, folder);
    ASSERT_FALSE(port.empty()) << ReadTextFile(folder + "/server.log");
    EXPECT_LT(GrowthUnderFloods(server, uint16_t(atoi(port.c_str()))), kAllowedKilobytes);
    // It still takes a player, and told each trimmed datagram through the fault record.
    RawClient client;
    EXPECT_TRUE(client.Join(uint16_t(atoi(port.c_str()))));
    StopNetworkServer(folder);
    EXPECT_EQ(0, WaitForChild(server, 90));
    const std::string log = ReadTextFile(folder + "/server.log");
    EXPECT_NE(std::string::npos, log.find("was cut short: a fragment claims more fragments than its message has bytes.")) << log;
    EXPECT_NE(std::string::npos, log.find("network OnPlayerConnected player=1")) << log;

    EXPECT_LT(GrowthOfTheMasterServer(folder, [](pid_t master, uint16_t port) { return GrowthUnderFloods(master, port); }), kAllowedKilobytes);
    system(("rm -rf '" + folder + "'").c_str());
}

// Fragments after the acknowledgement of the transport's connect reply, in the same datagram,
// are checked like any other: 8 connections sending 163 each leave the sample server, and 32 the
// master server, within 20 MB of what they held before (each fragment would otherwise keep a
// 128 KB fragment map: some 21 MB a connection), and both still serve.
TEST(PlayerNetworkEndToEnd, FragmentsAfterTheConnectAcknowledgementLeaveTheServerAndTheMasterServerWithinTwentyMegabytes)
{
    const long kAllowedKilobytes = 20 * 1024;
    const std::string folder = FreshFolder("e2e-network-acknowledgement");
    const pid_t server = SpawnNetworkRole("server", folder, "");
    ASSERT_GT(server, 0);
    const uint16_t port = uint16_t(atoi(WaitForServerPort(server, folder).c_str()));
    ASSERT_NE(0, port) << ReadTextFile(folder + "/server.log");
    EXPECT_LT(GrowthUnderFragmentsAfterTheAcknowledgement(server, port, 8), kAllowedKilobytes);
    RawClient client;
    EXPECT_TRUE(client.Join(port));
    StopNetworkServer(folder);
    EXPECT_EQ(0, WaitForChild(server, 90));
    const std::string log = ReadTextFile(folder + "/server.log");
    EXPECT_NE(std::string::npos, log.find("was cut short: a fragment claims more fragments than its message has bytes.")) << log;
    EXPECT_NE(std::string::npos, log.find("network OnPlayerConnected player=1")) << log;

    EXPECT_LT(GrowthOfTheMasterServer(folder, [](pid_t master, uint16_t port) { return GrowthUnderFragmentsAfterTheAcknowledgement(master, port, 32); }),
        kAllowedKilobytes);
    system(("rm -rf '" + folder + "'").c_str());
}

// A player who leaves takes what it made with it on the sample server: its script destroys the
// departed player's objects and removes its buffered calls, so a later player gets the server's
// own instantiation alone.
TEST(PlayerNetworkEndToEnd, ADepartedPlayersObjectsAndBufferedCallsGoWithItOnTheSampleServer)
{
    const std::string folder = FreshFolder("e2e-network-departed");
    pid_t server = -1;
    const uint16_t port = StartSampleServer(folder, server);
    ASSERT_NE(0, port) << ReadTextFile(folder + "/server.log");
    const std::string made = "network OnNetworkInstantiate Sample Network Prefab(Clone)";
    const auto logged = [&](const std::string& text) { return CountInTextFile(folder + "/server.log", text); };
    {
        RawClient first;
        ASSERT_TRUE(first.Join(port));
        ASSERT_FALSE(first.batches.empty());
        // The server greets its first player with its own instantiation, buffered.
        EXPECT_TRUE(first.PumpUntil([&] { return first.instantiations == 1; }));
        for (uint32_t i = 0; i < 3; ++i)
            first.Instantiate(first.batches.front() * uint32_t(first.batchSize) + i);
        first.peer->Flush();
        EXPECT_TRUE(first.PumpUntil([&] { return logged(made) == 4; })) << ReadTextFile(folder + "/server.log");
        first.peer->CloseConnection(first.server, true);
        EXPECT_TRUE(first.PumpUntil([&] { return logged("network OnPlayerDisconnected player=1") == 1; }));
    }
    RawClient later;
    ASSERT_TRUE(later.Join(port));
    EXPECT_TRUE(later.PumpUntil([&] { return logged("network OnPlayerConnected player=2") == 1; }));
    // The buffered calls follow the server's reply at once: a second on top lets any late one in.
    later.PumpUntil([&, until = NetworkKit::GetTimeMs() + 1000] { return NetworkKit::GetTimeMs() >= until; });
    EXPECT_EQ(1, later.instantiations);
    StopNetworkServer(folder);
    EXPECT_EQ(0, WaitForChild(server, 90));
    const std::string log = ReadTextFile(folder + "/server.log");
    EXPECT_EQ(std::string::npos, log.find("Error")) << log;
    system(("rm -rf '" + folder + "'").c_str());
}

// One client at full speed behind 127.0.0.1 on the sample server (each batch used at once: an
// object made with its first ID and destroyed at once, the next batch asked for, 32 requests in
// flight, its own buffered calls removed every 2,048 batches) takes its address's share; a
// neighbour behind the same address then joins and asks for a batch every 2 s, making an object
// with the first ID of each: its handshake's batches and each request are answered within 5 s,
// and neither client is refused.
// KESTO_NEIGHBOUR_SECONDS sets how long the neighbour plays (20 s).
TEST(PlayerNetworkEndToEnd, AnHonestNeighbourIsServedWithinFiveSecondsBesideAFullSpeedClientOnTheSampleServer)
{
    const uint64_t playMs = PlayMilliseconds("KESTO_NEIGHBOUR_SECONDS", 20);
    const std::string folder = FreshFolder("e2e-network-neighbour");
    pid_t server = -1;
    const uint16_t port = StartSampleServerFor(folder, server, playMs);
    ASSERT_NE(0, port) << ReadTextFile(folder + "/server.log");

    RawClient full;
    ASSERT_TRUE(full.Join(port));
    size_t used = 0;
    int inFlight = 0;
    const auto churn = [&] {
        full.Pump();
        for (; used < full.answered.size(); ++used, --inFlight)
        {
            const uint32_t id = full.answered[used] * uint32_t(full.batchSize);
            full.Instantiate(id);
            full.Destroy(id);
            if (used % 2048 == 2047)
                full.RemoveOwnCalls();
        }
        for (; inFlight < 32; ++inFlight)
            full.AskForBatch();
        full.peer->Flush();
    };
    // The share holds an hour's worth: taken in seconds at full speed.
    const uint64_t start = NetworkKit::GetTimeMs();
    while (full.answered.size() < size_t(kMostViewIDBatchesPerHost) - 2 && NetworkKit::GetTimeMs() - start < uint64_t(Testing::ScaledSeconds(60)) * 1000u)
    {
        churn();
        usleep(1000);
    }
    const uint64_t drained = NetworkKit::GetTimeMs();
    ASSERT_GE(full.answered.size(), size_t(kMostViewIDBatchesPerHost) - 2);
    printf("the full-speed client took %zu batches in %.1f s\n", full.answered.size(), double(drained - start) / 1000.0);

    RawClient neighbour;
    ASSERT_TRUE(neighbour.Start(port));
    const auto have = [&] { return neighbour.batches.size() + neighbour.answered.size(); };
    size_t made = 0;
    const auto pumpBoth = [&](const std::function<bool()>& done, uint64_t limitMs) {
        const uint64_t until = NetworkKit::GetTimeMs() + limitMs;
        while (!done() && NetworkKit::GetTimeMs() < until)
        {
            churn();
            neighbour.Pump();
            for (; made < have(); ++made)
            {
                const size_t handshake = neighbour.batches.size();
                neighbour.Instantiate(
                    (made < handshake ? neighbour.batches[made] : neighbour.answered[made - handshake]) * uint32_t(neighbour.batchSize));
            }
            neighbour.peer->Flush();
            usleep(1000);
        }
        return done();
    };
    const uint64_t limitMs = uint64_t(Testing::ScaledSeconds(5)) * 1000u;
    uint64_t asked = NetworkKit::GetTimeMs();
    ASSERT_TRUE(pumpBoth([&] { return neighbour.batchSize != 0 && have() > 0; }, limitMs + 10000)) << "no batch for the neighbour";
    uint64_t worst = NetworkKit::GetTimeMs() - asked;
    printf("the neighbour's first batch came %.2f s after it connected\n", double(worst) / 1000.0);
    int requests = 0;
    const size_t fullBefore = full.answered.size();
    const uint64_t playStart = NetworkKit::GetTimeMs();
    while (NetworkKit::GetTimeMs() - playStart < playMs)
    {
        const size_t had = have();
        neighbour.AskForBatch();
        neighbour.peer->Flush();
        asked = NetworkKit::GetTimeMs();
        ++requests;
        EXPECT_TRUE(pumpBoth([&] { return have() > had; }, limitMs)) << "request " << requests;
        worst = std::max(worst, NetworkKit::GetTimeMs() - asked);
        pumpBoth([] { return false; }, uint64_t(std::max<int64_t>(0, int64_t(asked + 2000) - int64_t(NetworkKit::GetTimeMs()))));
    }
    const double played = double(NetworkKit::GetTimeMs() - playStart) / 1000.0;
    printf("the neighbour's worst wait %.2f s over %d requests in %.0f s; the full-speed client took %zu batches meanwhile (%.2f a second)\n",
        double(worst) / 1000.0, requests, played, full.answered.size() - fullBefore, double(full.answered.size() - fullBefore) / played);
    EXPECT_LE(worst, limitMs);
    EXPECT_LE(double(full.answered.size() - fullBefore), played * kViewIDBatchesPerSecondPerHost + 2);

    StopNetworkServer(folder);
    EXPECT_EQ(0, WaitForChild(server, 90));
    const std::string log = ReadTextFile(folder + "/server.log");
    for (const char* bad : { "was refused", "Error" })
    {
        const size_t at = log.find(bad);
        EXPECT_EQ(std::string::npos, at) << log.substr(at > 2000 ? at - 2000 : 0, 4000);
    }
    system(("rm -rf '" + folder + "'").c_str());
}

namespace
{
    const char* const kRejoinAddress = "127.0.0.5";
    // A game frame of an honest client: it services its connection once a frame.
    const uint64_t kFrameMs = 33;

    // An honest player as a game is: it keeps at least 100 view IDs at hand (a batch asked for as
    // they fall below), wants an object every half second and makes it (an instantiation the
    // server plays, destroyed at once) as soon as it has an ID; it services its connection once a
    // frame. It counts how long its requests and objects waited.
    struct PlayingClient
    {
        RawClient client;
        ViewIDBatchPool pool;
        size_t fed = 0;
        std::vector<uint64_t> asked;
        uint64_t startedMs = 0, playingFromMs = 0, nextObjectMs = 0, nextFrameMs = 0, handshakeMs = 0;
        uint64_t worstRequestMs = 0, worstObjectMs = 0;
        int made = 0;
        bool playing = false;

        bool Start(uint16_t port)
        {
            startedMs = NetworkKit::GetTimeMs();
            return client.Start(port, kRejoinAddress);
        }
        int Batches() const { return int(client.batches.size() + client.answered.size()); }
        void Play(uint64_t now)
        {
            playing = true;
            playingFromMs = nextObjectMs = now;
        }
        void Frame(uint64_t now)
        {
            if (now < nextFrameMs)
                return;
            nextFrameMs = now + kFrameMs;
            client.Pump();
            if (client.batchSize == 0)
                return;
            if (pool.GetBatchSize() != client.batchSize)
                pool.Reset(client.batchSize, 100, 0, 1);
            for (; fed < size_t(Batches()); ++fed)
            {
                const bool handshake = fed < client.batches.size();
                pool.FeedReceivedBatch(int(handshake ? client.batches[fed] : client.answered[fed - client.batches.size()]));
                // The server sends the handshake's batches it could not give at once unasked.
                if (!handshake && !asked.empty())
                {
                    worstRequestMs = std::max(worstRequestMs, now - asked.front());
                    asked.erase(asked.begin());
                    pool.AddOutstandingRequests(-1);
                }
                if (handshakeMs == 0 && fed + 1 >= 2)
                    handshakeMs = now - startedMs;
            }
            for (; playing && nextObjectMs <= now && pool.GetFreeCount() > 0; nextObjectMs += 500)
            {
                const NetworkViewID id = pool.AllocateViewID();
                client.Instantiate(id.m_ID);
                client.Destroy(id.m_ID);
                worstObjectMs = std::max(worstObjectMs, now - nextObjectMs);
                ++made;
            }
            for (int i = playing ? pool.BatchesToRequest() : 0; i > 0; --i)
            {
                pool.AddOutstandingRequests(1);
                asked.push_back(now);
                client.AskForBatch();
            }
            client.peer->Flush();
        }
        int Wanted(uint64_t now) const { return playing ? int((now - playingFromMs) / 500) + 1 : 0; }
        // At the end what still waits counts too.
        void Finish(uint64_t now)
        {
            if (!asked.empty())
                worstRequestMs = std::max(worstRequestMs, now - asked.front());
            if (playing && nextObjectMs <= now)
                worstObjectMs = std::max(worstObjectMs, now - nextObjectMs);
        }
    };
}

// A client behind 127.0.0.5 whose two connections each join the sample server, ask for 62
// batches beyond the handshake's and, as soon as a batch arrives after that, leave and join again
// from a new port as a new player: once it has taken its address's share, its honest neighbour there before
// it makes at least 90 % of an object every half second, no request or object waiting more than
// 5 s, and a neighbour joining into it (10 s in, 60 s with KESTO_REJOIN_SECONDS=180, the length
// of the play) gets its handshake's batches behind at most a batch of each connection, within
// 6 s, and plays as well. The client takes no more than the share's refill meanwhile.
TEST(PlayerNetworkEndToEnd, AClientRejoiningAfterEachBatchLeavesItsNeighboursTheirObjectsOnTheSampleServer)
{
    const uint64_t playMs = PlayMilliseconds("KESTO_REJOIN_SECONDS", 20);
    const uint64_t newcomerAtMs = std::min<uint64_t>(60000, playMs / 2);
    const std::string folder = FreshFolder("e2e-network-rejoin-grief");
    pid_t server = -1;
    const uint16_t port = StartSampleServerFor(folder, server, playMs);
    ASSERT_NE(0, port) << ReadTextFile(folder + "/server.log");

    PlayingClient neighbour, newcomer;
    ASSERT_TRUE(neighbour.Start(port));
    ASSERT_TRUE(neighbour.client.PumpUntil([&] { return neighbour.client.batchSize != 0; }));
    ASSERT_EQ(2, neighbour.Batches());

    // The client: a connection that got a batch leaves at once and another joins in its place.
    struct Connection
    {
        std::unique_ptr<RawClient> client;
        bool asked = false;
    };
    std::vector<Connection> rejoining(2);
    long joins = 0, taken = 0, drainedJoins = 0;
    const auto grief = [&] {
        for (Connection& connection : rejoining)
        {
            if (RawClient* client = connection.client.get())
            {
                client->Pump();
                // It asks as soon as the server's reply came.
                if (client->batchSize != 0 && !connection.asked)
                {
                    connection.asked = true;
                    ++joins;
                    drainedJoins += client->batches.empty() ? 1 : 0;
                    for (int i = 0; i < 62; ++i)
                        client->AskForBatch();
                    client->peer->Flush();
                }
                // The batches of its reply come before it asked: it leaves on the first after.
                if (client->answered.empty() && !client->ended)
                    continue;
                taken += long(client->batches.size() + client->answered.size());
                client->peer->CloseConnection(client->server, true);
            }
            connection.client.reset(new RawClient());
            connection.asked = false;
            connection.client->Start(port, kRejoinAddress);
        }
    };
    const auto run = [&](const std::function<bool(uint64_t)>& done, uint64_t limitMs) {
        const uint64_t until = NetworkKit::GetTimeMs() + limitMs;
        for (uint64_t now = NetworkKit::GetTimeMs(); now < until && !done(now); now = NetworkKit::GetTimeMs())
        {
            grief();
            neighbour.Frame(now);
            if (newcomer.startedMs != 0)
                newcomer.Frame(now);
            usleep(1000);
        }
    };
    // The share holds an hour's worth: taken in seconds, 64 batches a join.
    const uint64_t start = NetworkKit::GetTimeMs();
    run([&](uint64_t) { return drainedJoins >= 2; }, uint64_t(Testing::ScaledSeconds(120)) * 1000u);
    ASSERT_GE(drainedJoins, 2) << joins << " joins took " << taken << " batches";
    const uint64_t drained = NetworkKit::GetTimeMs();
    printf("the rejoining client took %ld batches in %.1f s over %ld joins\n", taken, double(drained - start) / 1000.0, joins);

    const long takenBefore = taken, joinsBefore = joins;
    neighbour.Play(drained);
    run([&](uint64_t now) {
        if (newcomer.startedMs == 0 && now - drained >= newcomerAtMs)
        {
            EXPECT_TRUE(newcomer.Start(port));
        }
        if (newcomer.handshakeMs != 0 && !newcomer.playing)
            newcomer.Play(now);
        return now - drained >= playMs;
    }, playMs + 1000);
    const uint64_t end = NetworkKit::GetTimeMs();
    neighbour.Finish(end);
    newcomer.Finish(end);
    const double played = double(end - drained) / 1000.0;
    printf("over %.0f s the rejoining client joined %ld times and took %ld batches; the neighbour made %d of %d objects (worst waits: request "
           "%.2f s, object %.2f s); the newcomer had its handshake's batches %.2f s after it connected and made %d of %d (worst waits: request "
           "%.2f s, object %.2f s)\n",
        played, joins - joinsBefore, taken - takenBefore, neighbour.made, neighbour.Wanted(end), double(neighbour.worstRequestMs) / 1000.0,
        double(neighbour.worstObjectMs) / 1000.0, double(newcomer.handshakeMs) / 1000.0, newcomer.made, newcomer.Wanted(end),
        double(newcomer.worstRequestMs) / 1000.0, double(newcomer.worstObjectMs) / 1000.0);
    const uint64_t limitMs = uint64_t(Testing::ScaledSeconds(5)) * 1000u;
    EXPECT_GE(neighbour.made, neighbour.Wanted(end) * 9 / 10);
    EXPECT_LE(neighbour.worstRequestMs, limitMs);
    EXPECT_LE(neighbour.worstObjectMs, limitMs);
    EXPECT_NE(0u, newcomer.handshakeMs);
    EXPECT_LE(newcomer.handshakeMs, uint64_t(Testing::ScaledSeconds(6)) * 1000u);
    EXPECT_GE(newcomer.made, newcomer.Wanted(end) * 9 / 10);
    EXPECT_LE(double(taken - takenBefore), played * kViewIDBatchesPerSecondPerHost + 2);
    EXPECT_GT(joins - joinsBefore, 2);

    // The server played every object the two made.
    for (Connection& connection : rejoining)
        if (connection.client)
            connection.client->peer->CloseConnection(connection.client->server, true);
    const std::string made = "network OnNetworkInstantiate Sample Network Prefab(Clone)";
    const int objects = neighbour.made + newcomer.made + 1;
    EXPECT_TRUE(neighbour.client.PumpUntil([&] { return CountInTextFile(folder + "/server.log", made) >= objects; }))
        << CountInTextFile(folder + "/server.log", made) << " of " << objects;
    StopNetworkServer(folder);
    EXPECT_EQ(0, WaitForChild(server, 90));
    const std::string log = ReadTextFile(folder + "/server.log");
    EXPECT_EQ(objects, CountInTextFile(folder + "/server.log", made));
    for (const char* bad : { "was refused", "Error", "Unable to find" })
    {
        const size_t at = log.find(bad);
        EXPECT_EQ(std::string::npos, at) << log.substr(at > 2000 ? at - 2000 : 0, 4000);
    }
    system(("rm -rf '" + folder + "'").c_str());
}

// A stranger that rejoins the sample server from new ports, each time calling an unknown name
// and sending an unknown message, writes its lines once: three of each kind, three departures,
// and the later departures' counts in one line when the server stops.
TEST(PlayerNetworkEndToEnd, AStrangerRejoiningFromNewPortsWritesItsFaultLinesOnceOnTheSampleServer)
{
    const std::string folder = FreshFolder("e2e-network-rejoin");
    pid_t server = -1;
    const uint16_t port = StartSampleServer(folder, server);
    ASSERT_NE(0, port) << ReadTextFile(folder + "/server.log");
    const auto logged = [&](const std::string& text) { return CountInTextFile(folder + "/server.log", text); };
    for (int join = 1; join <= 12; ++join)
    {
        RawClient stranger;
        ASSERT_TRUE(stranger.Join(port));
        for (int i = 0; i < 10; ++i)
        {
            BitStream header;
            NetworkViewID::Scene(0, 1).Write(header);
            header.WriteBits(1, 3);
            stranger.Call("NoSuchCall", header);
            BitStream unknown;
            unknown.WriteUInt8(250);
            stranger.Send(unknown);
        }
        stranger.peer->Flush();
        stranger.PumpUntil([&, until = NetworkKit::GetTimeMs() + 300] { return NetworkKit::GetTimeMs() >= until; });
        stranger.peer->CloseConnection(stranger.server, true);
        const std::string left = "network OnPlayerDisconnected player=" + std::to_string(join);
        EXPECT_TRUE(stranger.PumpUntil([&] { return logged(left) == 1; })) << left;
    }
    StopNetworkServer(folder);
    EXPECT_EQ(0, WaitForChild(server, 90));
    EXPECT_EQ(3, logged("Call NoSuchCall is not registered"));
    EXPECT_EQ(3, logged("Unhandled message 250 from"));
    EXPECT_EQ(3, logged("disconnected after 10 unhandled messages, 10 calls of unknown names."));
    EXPECT_EQ(1, logged("Further peers from 127.0.0.1 that leave after faults are counted"));
    EXPECT_EQ(1, logged("Further peers from 127.0.0.1 (9) left after 90 unhandled messages, 90 calls of unknown names."));
    system(("rm -rf '" + folder + "'").c_str());
}
