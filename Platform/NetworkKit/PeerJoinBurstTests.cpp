#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>
#include "Platform/NetworkKit/NetworkKitTestSupport.h"
#include "Platform/NetworkKit/Peer.h"

using namespace NetworkKit;

// Many honest clients joining one server together, as when a server restarts under its players,
// and strangers that never finish a handshake beside them.

namespace
{
    struct Burst
    {
        PeerPtr server = MakeTestPeer();
        Inbox s;
        std::vector<PeerPtr> clients;
        std::vector<Inbox> inboxes;

        explicit Burst(int connections)
        {
            EXPECT_TRUE(server->Startup(connections, 1, 0));
            server->SetMaximumIncomingConnections(connections);
        }
        // Clients connect spread over the milliseconds given (0: in one go); answers the
        // milliseconds until every one joined, or -1 when some did not within the limit.
        int64_t Join(int count, uint64_t spreadMs, uint64_t limitMs, const std::vector<Pump>& extra = {})
        {
            inboxes.resize(size_t(count));
            const uint64_t start = GetTimeMs();
            int started = 0;
            while (GetTimeMs() - start < limitMs)
            {
                const uint64_t elapsed = GetTimeMs() - start;
                for (; started < count && (spreadMs == 0 || uint64_t(started) * spreadMs <= elapsed * uint64_t(count)); ++started)
                {
                    clients.push_back(MakeTestPeer());
                    EXPECT_TRUE(clients.back()->Startup(2, 1, 0));
                    EXPECT_TRUE(clients.back()->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
                }
                while (std::unique_ptr<Packet> packet = server->Receive())
                    s.packets.push_back(std::move(packet));
                int joined = 0;
                for (size_t i = 0; i < clients.size(); ++i)
                {
                    while (std::unique_ptr<Packet> packet = clients[i]->Receive())
                        inboxes[i].packets.push_back(std::move(packet));
                    joined += inboxes[i].Has(kIDConnectionRequestAccepted) ? 1 : 0;
                }
                for (const Pump& pump : extra)
                    pump();
                if (joined == count)
                    return int64_t(GetTimeMs() - start);
                SleepMs(1);
            }
            return -1;
        }
        int Failed() const
        {
            int failed = 0;
            for (const Inbox& inbox : inboxes)
                failed += inbox.Has(kIDConnectionAttemptFailed) ? 1 : 0;
            return failed;
        }
    };
}

// 64 clients connecting in the same moment to a server of 64 connections all join within 10 s,
// and 256 spread over a second to one of 256: the default cap of connections in their handshake
// is the server's own size.
TEST(NetworkKitJoinBurst, HonestClientsConnectingTogetherAllJoin)
{
    {
        Burst burst(64);
        EXPECT_EQ(64, burst.server->GetMaximumHalfOpenConnections());
        const int64_t ms = burst.Join(64, 0, 10000);
        printf("64 clients at once: all joined after %lld ms\n", (long long)ms);
        EXPECT_GE(ms, 0) << burst.Failed() << " failed";
        EXPECT_EQ(64, burst.server->GetConnectionCount());
    }
    {
        Burst burst(256);
        const int64_t ms = burst.Join(256, 1000, 10000);
        printf("256 clients over a second: all joined after %lld ms\n", (long long)ms);
        EXPECT_GE(ms, 0) << burst.Failed() << " failed";
        EXPECT_EQ(256, burst.server->GetConnectionCount());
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
    EXPECT_GE(burst.Join(16, 0, 10000, { serviceStrangers }), 0) << burst.Failed() << " failed";
    EXPECT_LE(burst.server->GetHeldBytesOfHalfOpenConnections(), kMaxHeldBytesOfHalfOpenConnections);
}
