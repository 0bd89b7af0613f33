#include "Classes/PlayerNetworkTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/NetworkKit/Peer.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Testing/TestTimeScale.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// The sample server player, a process of its own, under the churn of view-ID batches that once
// corrupted its heap within minutes: one client at a time from 127.0.0.2, .3, ..., two clients
// one after the other on each address, each making one object with the first ID of each batch,
// destroying it at once and asking for the next, and removing its buffered calls every 2,048
// batches, until refused. KESTO_NETWORK_CHURN_SECONDS sets how long it runs (the soak's figure).

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::Peer;
using NetworkKit::SystemAddress;

namespace
{
    const int kRemoveCallsEveryBatches = 2048;
    // Requests a client keeps out at once, as a game that makes objects every frame does.
    const int kRequestsOut = 32;

    int ChurnSeconds()
    {
        const char* value = getenv("KESTO_NETWORK_CHURN_SECONDS");
        const int seconds = value != nullptr ? atoi(value) : 0;
        return seconds > 0 ? seconds : 10;
    }

    pid_t SpawnChurnServer(const std::string& folder)
    {
        // KESTO_NETWORK_CHURN_WRAPPER runs the server under a tool (e.g. "valgrind --tool=memcheck").
        // This child defines malloc and free itself (the allocation counter), so an allocator put
        // in with LD_PRELOAD is never called in it: a wrapper that starts build/KestoPlayer
        // -batchmode on the sample data instead (-logfile "$KESTO_NET_FOLDER/server.log") runs the
        // churn on the C library's allocator, which such a tool can replace.
        const char* wrapper = getenv("KESTO_NETWORK_CHURN_WRAPPER");
        return SpawnTestChild("PlayerNetworkChurn.ServerChild",
            { "KESTO_NET_ROLE=churn-server", "KESTO_NET_FOLDER=" + folder, "KESTO_SAMPLE_NETWORK=server", "KESTO_SAMPLE_PLAYERS=1000000" },
            wrapper != nullptr ? wrapper : "");
    }

    // One client of the churn: bound to its own loopback address, it keeps a request out for
    // each batch it was given and spends each batch as it arrives.
    struct ChurnClient
    {
        std::unique_ptr<Peer, void (*)(Peer*)> peer { Peer::Create(), &Peer::Destroy };
        SystemAddress server;
        int32_t playerID = -1;
        int batchSize = 0;
        uint64_t batches = 0;
        int requestsOut = 0;
        bool disconnected = false;

        bool Join(const std::string& from, uint16_t port)
        {
            SystemAddress bind;
            SystemAddress::FromDotted(from.c_str(), 0, bind);
            peer->SetBindAddress(bind);
            peer->RegisterCall(kReceiveViewIDBatchCall, [this](BitStream& arguments, const Packet&, uint64_t, const std::string&) {
                uint32_t batch = 0;
                --requestsOut;
                if (arguments.ReadUInt32(batch))
                    Spend(batch);
            });
            peer->RegisterCall(kNetworkInstantiateCall, [](BitStream&, const Packet&, uint64_t, const std::string&) {});
            peer->RegisterCall(kNetworkDestroyCall, [](BitStream&, const Packet&, uint64_t, const std::string&) {});
            SystemAddress::FromDotted("127.0.0.1", port, server);
            if (!peer->Startup(2, 1, 0) || !peer->Connect("127.0.0.1", port, "", 0, 20, 500))
                return false;
            const uint64_t end = NetworkKit::GetTimeMs() + uint64_t(Testing::ScaledSeconds(20)) * 1000;
            while (batchSize == 0 && !disconnected && NetworkKit::GetTimeMs() < end)
            {
                Pump();
                usleep(1000);
            }
            return batchSize != 0;
        }
        void Pump()
        {
            while (std::unique_ptr<Packet> packet = peer->Receive())
                Take(*packet);
            for (; batchSize != 0 && requestsOut < kRequestsOut; ++requestsOut)
                Call(kRequestViewIDBatchCall, BitStream());
            peer->Flush();
        }
        void Take(const Packet& packet)
        {
            const uint8_t number = MessageNumberOf(packet);
            ServerInitReply reply;
            if (number == NetworkKit::kIDConnectionRequestAccepted)
                SendClientInit(*peer, server);
            else if (ReadServerInitReply(packet, reply))
            {
                playerID = reply.playerID;
                batchSize = reply.batchSize;
                for (uint32_t batch : reply.batches)
                    Spend(batch);
            }
            else if (number == NetworkKit::kIDCall)
                peer->HandleCall(packet);
            else if (packet.raisedByKit && (number == NetworkKit::kIDDisconnectionNotification || number == NetworkKit::kIDConnectionLost))
                disconnected = true;
        }
        void Call(const char* name, const BitStream& arguments)
        {
            peer->Call(name, arguments, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false, true, NetworkKit::GetTimeMs());
        }
        // The batch's first ID makes the sample network prefab, which goes at once; the next
        // pump asks for another batch.
        void Spend(uint32_t batch)
        {
            const NetworkViewID id = NetworkViewID::Allocated(batch * uint32_t(batchSize));
            InstantiationPayload instantiation;
            const uint32_t guid[4] = { 0x6e657477u, 0x6f726b70u, 0x72656661u, 0x62000001u };
            std::copy(guid, guid + 4, instantiation.guid.data);
            instantiation.componentIndex = 255;
            instantiation.pose[6] = 1.0f;
            instantiation.viewIDs.push_back(id);
            BitStream payload;
            instantiation.Write(payload);
            Call(kNetworkInstantiateCall, payload);
            BitStream destroy;
            id.Write(destroy);
            Call(kNetworkDestroyCall, destroy);
            if (++batches % kRemoveCallsEveryBatches == 0)
            {
                BitStream remove;
                remove.WriteUInt8(kRemoveBufferedCalls);
                remove.WriteInt32(playerID);
                NetworkViewID().Write(remove);
                remove.WriteUInt32(0xFFFFFFFFu);
                peer->Send(remove, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false);
            }
        }
    };

    bool IsRunning(pid_t pid)
    {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) == 0;
    }
}

// The server a churn test starts; skipped when run by hand or in the whole program's run.
TEST(PlayerNetworkChurn, ServerChild)
{
    const char* role = getenv("KESTO_NET_ROLE");
    if (role == nullptr || std::string(role) != "churn-server")
        GTEST_SKIP() << "runs only as the churn test's server";
    const std::string folder = getenv("KESTO_NET_FOLDER");
    RunSamplePlayerWithFrameHookAndExit(folder + "/server.log", 1 << 30, [folder](unsigned long long frame) {
        static bool stopping = false;
        if (!stopping && frame % 5 == 0 && ReadTextFile(folder + "/client-done") == "done")
        {
            stopping = true;
            SetHeadlessPlayerQuitAfterFrames(GetHeadlessPlayerFrameCount() + 2);
        }
    });
}

// The churn for its time leaves the server serving: it neither dies nor reports, every client
// joins, and it quits cleanly when told.
TEST(PlayerNetworkChurn, ViewIDBatchChurnFromAddressAfterAddressLeavesTheServerServing)
{
    const std::string folder = ::testing::TempDir() + "e2e-network-churn-" + std::to_string(getpid());
    system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    const pid_t server = SpawnChurnServer(folder);
    ASSERT_GT(server, 0);
    const uint16_t port = uint16_t(atoi(WaitForServerPort(server, folder).c_str()));
    ASSERT_NE(0, port) << ReadTextFile(folder + "/server.log");

    const uint64_t start = NetworkKit::GetTimeMs();
    const uint64_t end = start + uint64_t(ChurnSeconds()) * 1000;
    // A client moves on once fewer batches than this came in the last window: its share is spent
    // for now (refused requests get no answer, and a share that refills answers a trickle) ...
    const uint64_t kWindowMs = 2000, kFewestBatchesAWindow = 100;
    // ... or once it took this many: the next address takes over.
    const uint64_t kMostBatchesAClient = 60000;
    uint64_t batches = 0;
    int clients = 0, joined = 0;
    // Past 127.0.0.254 the churn starts again from 127.0.0.2, whose share has refilled meanwhile:
    // a long soak outlasts the addresses.
    for (int next = 0; NetworkKit::GetTimeMs() < end && IsRunning(server); ++next)
        for (int turn = 0, host = 2 + next % 253; turn < 2 && NetworkKit::GetTimeMs() < end && IsRunning(server); ++turn)
        {
            ChurnClient client;
            ++clients;
            if (!client.Join("127.0.0." + std::to_string(host), port))
                continue;
            ++joined;
            uint64_t windowStart = NetworkKit::GetTimeMs(), windowBatches = 0;
            while (NetworkKit::GetTimeMs() < end && !client.disconnected && client.batches < kMostBatchesAClient)
            {
                client.Pump();
                usleep(200);
                const uint64_t now = NetworkKit::GetTimeMs();
                if (now - windowStart < kWindowMs)
                    continue;
                if (client.batches - windowBatches < kFewestBatchesAWindow || !IsRunning(server))
                    break;
                windowStart = now;
                windowBatches = client.batches;
            }
            batches += client.batches;
            printf("churn: client %d from 127.0.0.%d took %llu batches; %llu in %llu s\n", clients, host, (unsigned long long)client.batches,
                (unsigned long long)batches, (unsigned long long)((NetworkKit::GetTimeMs() - start) / 1000));
            fflush(stdout);
            client.peer->CloseConnection(client.server, true);
            for (int i = 0; i < 20; ++i)
            {
                client.Pump();
                usleep(5000);
            }
        }
    const double seconds = double(NetworkKit::GetTimeMs() - start) / 1000.0;
    printf("churn: %llu batches (objects) in %.0f s from %d clients, %d joined\n", (unsigned long long)batches, seconds, clients, joined);
    ASSERT_TRUE(IsRunning(server)) << "the server died during the churn";
    EXPECT_EQ(clients, joined);
    EXPECT_GT(batches, 0u);
    StopNetworkServer(folder);
    EXPECT_EQ(0, WaitForChild(server, 90));
    system(("rm -rf '" + folder + "'").c_str());
}
