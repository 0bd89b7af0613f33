#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "Platform/NetworkKit/HandshakeFloodTestSupport.h"
#include "Platform/NetworkKit/NetworkKitTestSupport.h"
#include "Platform/NetworkKit/Peer.h"
#include "Testing/TestTimeScale.h"

using namespace NetworkKit;

// Many honest clients joining one server together, as when a server restarts under its players,
// and strangers that never finish a handshake beside them.

namespace
{
    // A game services its peer once a frame: at 30 frames a second, a handshake takes several
    // frames, where a loop without pause finishes it in a few milliseconds.
    const uint64_t kGameFrameMs = 33;

    struct BurstOutcome
    {
        int joined = 0;
        int failed = 0;
        int64_t allJoinedMs = -1; // -1: not all joined within the limit
    };

    struct Burst
    {
        PeerPtr server = MakeTestPeer();
        Inbox s;
        std::vector<PeerPtr> clients;
        std::vector<Inbox> inboxes;
        // Between two services of every peer; 1 for a loop with barely a pause.
        uint64_t frameMs = 1;

        explicit Burst(int connections, uint64_t frame = 1) : frameMs(frame)
        {
            EXPECT_TRUE(server->Startup(connections, 1, 0));
            server->SetMaximumIncomingConnections(connections);
        }
        void ServiceServer()
        {
            while (std::unique_ptr<Packet> packet = server->Receive())
                s.packets.push_back(std::move(packet));
        }
        // Clients connect spread over the milliseconds given (0: in one go), every peer serviced
        // once a frame, until every one joined or the limit (times the build's time scale) passed.
        BurstOutcome Join(int count, uint64_t spreadMs, uint64_t limitMs, const std::vector<Pump>& extra = {})
        {
            limitMs *= uint64_t(Testing::TimeScale());
            clients.clear();
            inboxes.clear();
            inboxes.resize(size_t(count));
            BurstOutcome outcome;
            const uint64_t start = GetTimeMs();
            int started = 0;
            for (uint64_t frame = start; GetTimeMs() - start < limitMs; frame += frameMs)
            {
                const uint64_t elapsed = GetTimeMs() - start;
                for (; started < count && (spreadMs == 0 || uint64_t(started) * spreadMs <= elapsed * uint64_t(count)); ++started)
                {
                    clients.push_back(MakeTestPeer());
                    EXPECT_TRUE(clients.back()->Startup(2, 1, 0));
                    EXPECT_TRUE(clients.back()->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
                }
                ServiceServer();
                outcome.joined = 0;
                outcome.failed = 0;
                for (size_t i = 0; i < clients.size(); ++i)
                {
                    while (std::unique_ptr<Packet> packet = clients[i]->Receive())
                        inboxes[i].packets.push_back(std::move(packet));
                    outcome.joined += inboxes[i].Has(kIDConnectionRequestAccepted) ? 1 : 0;
                    outcome.failed += inboxes[i].Has(kIDConnectionAttemptFailed) ? 1 : 0;
                }
                for (const Pump& pump : extra)
                    pump();
                if (outcome.joined == count)
                {
                    outcome.allJoinedMs = int64_t(GetTimeMs() - start);
                    return outcome;
                }
                if (outcome.joined + outcome.failed == count)
                    return outcome;
                const uint64_t next = frame + frameMs;
                if (next > GetTimeMs())
                    SleepMs(int(next - GetTimeMs()));
            }
            return outcome;
        }
        // Every client leaves; the server is serviced until it has no connection left.
        void Leave(const std::vector<Pump>& extra = {})
        {
            for (PeerPtr& client : clients)
                client->Shutdown(0);
            clients.clear();
            const uint64_t start = GetTimeMs();
            while (server->GetConnectionCount() > 0 && GetTimeMs() - start < uint64_t(Testing::ScaledSeconds(10)) * 1000u)
            {
                ServiceServer();
                for (const Pump& pump : extra)
                    pump();
                SleepMs(int(frameMs));
            }
            EXPECT_EQ(0, server->GetConnectionCount());
        }
    };

    // Seconds a flood test runs its bursts for (KESTO_HANDSHAKE_FLOOD_SECONDS; 0: the default
    // count of bursts alone).
    int FloodSeconds()
    {
        const char* value = getenv("KESTO_HANDSHAKE_FLOOD_SECONDS");
        return value != nullptr ? atoi(value) : 0;
    }
}

// 64 clients connecting in the same moment to a server of 64 connections all join within 10 s,
// and 256 spread over a second to one of 256: the default cap of connections in their handshake
// is the server's own size. So they do serviced at a game's frame rate, as without a pause.
TEST(NetworkKitJoinBurst, HonestClientsConnectingTogetherAllJoin)
{
    for (const uint64_t frameMs : { uint64_t(1), kGameFrameMs })
    {
        {
            Burst burst(64, frameMs);
            EXPECT_EQ(64, burst.server->GetMaximumHalfOpenConnections());
            const BurstOutcome outcome = burst.Join(64, 0, 10000);
            printf("64 clients at once, frames of %llu ms: all joined after %lld ms\n", (unsigned long long)frameMs, (long long)outcome.allJoinedMs);
            EXPECT_GE(outcome.allJoinedMs, 0) << outcome.failed << " failed";
            EXPECT_EQ(64, burst.server->GetConnectionCount());
        }
        {
            Burst burst(256, frameMs);
            const BurstOutcome outcome = burst.Join(256, 1000, 10000);
            printf("256 clients over a second, frames of %llu ms: all joined after %lld ms\n", (unsigned long long)frameMs,
                (long long)outcome.allJoinedMs);
            EXPECT_GE(outcome.allJoinedMs, 0) << outcome.failed << " failed";
            EXPECT_EQ(256, burst.server->GetConnectionCount());
        }
    }
}

// Strangers that connect, take the hello and never answer it, more of them than the cap, each
// sending fragment sets that never come whole: they hold no more than the half-open caps
// together (the count and the bytes), and honest clients joining meanwhile still all get in.
TEST(NetworkKitJoinBurst, StrangersBesideABurstHoldNoMoreThanTheHalfOpenCaps)
{
    Burst burst(64);
    std::vector<std::unique_ptr<RawENetPeer> > strangers;
    const Pump serviceStrangers = [&] {
        for (auto& stranger : strangers)
            stranger->Service();
    };
    for (int i = 0; i < 96; ++i)
    {
        strangers.emplace_back(new RawENetPeer());
        EXPECT_TRUE(strangers.back()->Connect(burst.server->GetBoundPort()));
    }
    PumpRounds({ { burst.server.get(), &burst.s } }, 200, { serviceStrangers });
    std::vector<std::vector<uint8_t> > sets;
    for (int i = 0; i < 200; ++i)
        sets.push_back(FragmentCommand(0, uint16_t(1 + 2 * i), 2, 4096, 0, 64));
    for (auto& stranger : strangers)
        if (!stranger->GetReceived().empty())
            stranger->SendCommands(sets);
    PumpRounds({ { burst.server.get(), &burst.s } }, 100, { serviceStrangers });
    const int halfOpen = burst.server->GetHalfOpenConnectionCount();
    const size_t held = burst.server->GetHeldBytesOfHalfOpenConnections();
    printf("96 strangers: %d half-open (cap %d), holding %zu bytes (cap %zu)\n", halfOpen, burst.server->GetMaximumHalfOpenConnections(), held,
        kMaxHeldBytesOfHalfOpenConnections);
    EXPECT_LE(halfOpen, burst.server->GetMaximumHalfOpenConnections());
    EXPECT_LE(held, kMaxHeldBytesOfHalfOpenConnections);
    EXPECT_GT(burst.server->GetRefusedCommandCount(), 0u);
    const BurstOutcome outcome = burst.Join(16, 0, 10000, { serviceStrangers });
    EXPECT_GE(outcome.allJoinedMs, 0) << outcome.failed << " failed";
    EXPECT_LE(burst.server->GetHeldBytesOfHalfOpenConnections(), kMaxHeldBytesOfHalfOpenConnections);
}

// 200 strangers that start a connection afresh from a new port every 500 ms (400 attempts a
// second) and never answer the hello, against a server of 64 connections serviced at a game's
// frame rate, as are the honest clients: burst after burst of 64 honest clients from another
// address joins, at least 60 of each. Then the same strangers spread over four addresses.
// KESTO_HANDSHAKE_FLOOD_SECONDS runs bursts for that long (4 bursts from one address, 2 from four,
// by default).
TEST(NetworkKitJoinBurst, BurstsJoinBesideStrangersStartingFourHundredHandshakesASecond)
{
    const int seconds = FloodSeconds();
    struct Case
    {
        const char* name;
        std::vector<std::string> sources;
        int bursts;
    };
    const Case cases[] = {
        { "one address", { "127.0.0.2" }, 4 },
        { "four addresses", { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5" }, 2 },
    };
    for (const Case& c : cases)
    {
        Burst burst(64, kGameFrameMs);
        HandshakeFlood flood(burst.server->GetBoundPort(), c.sources, 200, 500);
        const Pump nothing = [] {};
        // The strangers fill the server's half-open slots first.
        const uint64_t start = GetTimeMs();
        while (GetTimeMs() - start < 1000)
        {
            burst.ServiceServer();
            SleepMs(int(kGameFrameMs));
        }
        EXPECT_EQ(burst.server->GetMaximumHalfOpenConnections(), burst.server->GetHalfOpenConnectionCount());
        int worst = 64;
        int bursts = 0;
        for (; bursts < c.bursts || (seconds > 0 && GetTimeMs() - start < uint64_t(seconds) * 1000u); ++bursts)
        {
            const BurstOutcome outcome = burst.Join(64, 0, 10000);
            printf("strangers from %s, burst %d: %d of 64 joined (%d failed), all after %lld ms; %llu attempts so far\n", c.name, bursts + 1,
                outcome.joined, outcome.failed, (long long)outcome.allJoinedMs, (unsigned long long)flood.GetAttempts());
            worst = std::min(worst, outcome.joined);
            burst.Leave();
        }
        const double rate = flood.GetAttemptsPerSecond();
        printf("strangers from %s: %.0f attempts a second; the worst of %d bursts joined %d of 64\n", c.name, rate, bursts, worst);
        EXPECT_GE(worst, 60) << c.name;
        EXPECT_GT(rate, 300.0);
        flood.Stop();
    }
}
