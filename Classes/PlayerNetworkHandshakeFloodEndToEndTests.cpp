#include "Classes/PlayerNetworkTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/NetworkKit/HandshakeFloodTestSupport.h"
#include "Platform/NetworkKit/Peer.h"
#include "Testing/TestTimeScale.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The sample server player and the master server program, each a process of its own, under
// strangers that start connections and never finish them: 200 bare transport sockets on
// 127.0.0.2, each connecting afresh from a new port every 500 ms (400 attempts a second), which
// take the kit's hello and never answer it. Honest peers join meanwhile from 127.0.0.1, serviced
// at a game's frame rate.

using NetworkKit::HandshakeFlood;
using NetworkKit::Packet;
using NetworkKit::Peer;

namespace
{
    const int kStrangers = 200;
    const int kStrangersPeriodMs = 500;
    const char* const kStrangersAddress = "127.0.0.2";

    // The strangers take the target's half-open slots before anybody honest comes.
    std::unique_ptr<HandshakeFlood> FloodHandshakes(uint16_t port)
    {
        std::unique_ptr<HandshakeFlood> flood(new HandshakeFlood(port, { kStrangersAddress }, kStrangers, kStrangersPeriodMs));
        usleep(1000000);
        return flood;
    }

    int Count(const std::string& text, const std::string& what)
    {
        int count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    // The lines of an address held back: three, the one saying further ones are counted, and at
    // least one count.
    void ExpectHeldBackLines(const std::string& log, const std::string& address)
    {
        EXPECT_EQ(3, Count(log, "Connection attempts from " + address + " are held back: its connections still in their handshake")) << log;
        EXPECT_EQ(1, Count(log, "Further connection attempts held back from " + address + " are counted, not logged")) << log;
        EXPECT_LE(1, Count(log, " further connection attempts from " + address + " were held back.")) << log;
        EXPECT_EQ(0, Count(log, "Connection attempts from 127.0.0.1 are held back")) << log;
    }
}

// The sample server (4 players, 8 half-open slots) under the strangers: the sample client joins
// with the game's own attempts, plays and leaves, and the server says the strangers' address was
// held back, three times and then in counts.
TEST(PlayerNetworkEndToEnd, AClientJoinsTheSampleServerBesideStrangersStartingFourHundredHandshakesASecond)
{
    const std::string folder = FreshFolder("e2e-network-handshake-flood");
    const pid_t server = SpawnNetworkRole("server", folder, "");
    ASSERT_GT(server, 0);
    const uint16_t port = uint16_t(atoi(WaitForServerPort(server, folder).c_str()));
    ASSERT_NE(0, port) << ReadTextFile(folder + "/server.log");
    std::unique_ptr<HandshakeFlood> flood = FloodHandshakes(port);
    const pid_t client = SpawnNetworkRole("client:" + std::to_string(port), folder, "", 1, 0, { "KESTO_NET_GAME_ATTEMPTS=1" });
    ASSERT_GT(client, 0);
    EXPECT_EQ(0, WaitForChild(client, 90));
    const std::string clientLog = ReadTextFile(folder + "/client.log");
    // The server quits once its player left; told to when it never came.
    if (clientLog.find("network OnConnectedToServer") == std::string::npos)
        StopNetworkServer(folder);
    EXPECT_EQ(0, WaitForChild(server, 90));
    const double rate = flood->GetAttemptsPerSecond();
    flood->Stop();
    printf("the strangers started %llu connections (%.0f a second), %llu of them answered by the transport\n",
        (unsigned long long)flood->GetAttempts(), rate, (unsigned long long)flood->GetAnswered());
    EXPECT_NE(std::string::npos, clientLog.find("network OnConnectedToServer")) << clientLog;
    EXPECT_EQ(std::string::npos, clientLog.find("network OnFailedToConnect")) << clientLog;
    EXPECT_NE(std::string::npos, clientLog.find("network client disconnects after three values")) << clientLog;
    const std::string serverLog = ReadTextFile(folder + "/server.log");
    EXPECT_NE(std::string::npos, serverLog.find("network OnPlayerConnected player=1")) << serverLog;
    EXPECT_NE(std::string::npos, serverLog.find("network OnPlayerDisconnected player=1")) << serverLog;
    ExpectHeldBackLines(serverLog, kStrangersAddress);
    EXPECT_GT(rate, 300.0);
    system(("rm -rf '" + folder + "'").c_str());
}

// The master server program (32 connections, 32 half-open slots) under the strangers: six peers
// connecting together, each serviced once a frame, all get in, and the program prints that the
// strangers' address was held back.
TEST(PlayerNetworkEndToEnd, TheMasterServerTakesItsConnectionsBesideStrangersStartingFourHundredHandshakesASecond)
{
    const std::string folder = FreshFolder("e2e-network-master-flood");
    pid_t master = -1;
    const uint16_t port = StartMasterServer(folder, master);
    ASSERT_NE(0, port) << ReadTextFile(folder + "/master.out");
    std::unique_ptr<HandshakeFlood> flood = FloodHandshakes(port);
    std::vector<std::unique_ptr<Peer, void (*)(Peer*)> > peers;
    for (int i = 0; i < 6; ++i)
    {
        peers.emplace_back(Peer::Create(), &Peer::Destroy);
        ASSERT_TRUE(peers.back()->Startup(2, 1, 0));
        ASSERT_TRUE(peers.back()->Connect("127.0.0.1", port, "", 0, 12, 500));
    }
    std::vector<bool> accepted(peers.size(), false), failed(peers.size(), false);
    const uint64_t start = NetworkKit::GetTimeMs();
    int done = 0;
    while (done < int(peers.size()) && NetworkKit::GetTimeMs() - start < uint64_t(Testing::ScaledSeconds(10)) * 1000u)
    {
        done = 0;
        for (size_t i = 0; i < peers.size(); ++i)
        {
            while (std::unique_ptr<Packet> packet = peers[i]->Receive())
            {
                accepted[i] = accepted[i] || packet->bytes[0] == NetworkKit::kIDConnectionRequestAccepted;
                failed[i] = failed[i] || packet->bytes[0] == NetworkKit::kIDConnectionAttemptFailed;
            }
            done += accepted[i] || failed[i] ? 1 : 0;
        }
        usleep(33000);
    }
    const int joined = int(std::count(accepted.begin(), accepted.end(), true));
    printf("%d of %zu peers joined the master server after %llu ms\n", joined, peers.size(),
        (unsigned long long)(NetworkKit::GetTimeMs() - start));
    EXPECT_EQ(int(peers.size()), joined);
    peers.clear();
    EXPECT_GT(flood->GetAttemptsPerSecond(), 300.0);
    flood->Stop();
    StopMasterServer(master);
    ExpectHeldBackLines(ReadTextFile(folder + "/master.out"), kStrangersAddress);
    system(("rm -rf '" + folder + "'").c_str());
}
