#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/ViewIDBatchPool.h"
#include "Runtime/Network/ViewIDBatchShares.h"

// The addresses' shares of view-ID batches on a clock of the test's own: a day of one address at
// full speed, an honest neighbour behind it, and an hour of twenty players behind one address.

namespace
{
    const uint32_t kHost = 0x0100007Fu;
    // The players' part of the space: 2^29 IDs in batches of 50, less the server's reserve.
    const double kPlayersBatches = double((1u << 29) / 50u) - double(kReservedServerViewIDBatches);

    ViewIDBatchShares::Limits RealLimits()
    {
        return { kViewIDBatchesPerSecondPerHost, kMostViewIDBatchesPerHost, kMaxUnusedViewIDBatchesPerPlayer };
    }
}

// An address at full speed (its player keeps its most requests waiting, and reconnects every
// 1,000 s as a new player) takes at most 90,000 batches a day: the players' part of the space
// lasts 107 days against it and a day against 100 such. An honest player behind the same
// address asks for a batch every 25 s (two objects a second) and joins afresh every 10 minutes
// (its handshake's two batches): each of its requests is served within 5 s, every time.
TEST(ViewIDBatchShares, AFullSpeedAddressTakesAtMostNinetyThousandADayAndItsHonestNeighbourWaitsAtMostFiveSeconds)
{
    ViewIDBatchShares shares;
    shares.Reset(RealLimits());
    const double step = 0.05, day = 86400;
    int attacker = 1, honest = 2, nextPlayer = 3;
    long attackerBatches = 0, honestBatches = 0, honestRequests = 0;
    std::vector<double> asked;
    double worstWait = 0, nextHonestRequest = 0, nextHonestJoin = 0, nextReconnect = 1000;
    const auto serve = [&](double now) {
        shares.ServeWaiting(now, [&](int player) {
            if (player == honest)
            {
                ++honestBatches;
                worstWait = std::max(worstWait, now - asked.front());
                asked.erase(asked.begin());
            }
            else
                ++attackerBatches;
            return true;
        });
    };
    const auto honestAsks = [&](double now) {
        ++honestRequests;
        if (shares.Request(kHost, honest, now) == ViewIDBatchShares::kGranted)
            ++honestBatches;
        else
            asked.push_back(now);
    };
    for (double now = 0; now < day; now += step)
    {
        if (now >= nextReconnect)
        {
            shares.ForgetPlayer(kHost, attacker);
            attacker = nextPlayer++;
            nextReconnect += 1000;
        }
        while (shares.Request(kHost, attacker, now) == ViewIDBatchShares::kGranted)
            ++attackerBatches;
        if (now >= nextHonestJoin)
        {
            shares.ForgetPlayer(kHost, honest);
            asked.clear();
            honest = nextPlayer++;
            honestAsks(now);
            honestAsks(now);
            nextHonestJoin += 600;
        }
        else if (now >= nextHonestRequest)
        {
            honestAsks(now);
            nextHonestRequest = now + 25;
        }
        serve(now);
    }
    const long total = attackerBatches + honestBatches;
    printf("a day of one full-speed address: %ld batches (%ld its neighbour's); the neighbour's worst wait %.2f s\n", total, honestBatches,
        worstWait);
    EXPECT_LE(total, 90000);
    EXPECT_GE(total, 89000);
    EXPECT_GE(kPlayersBatches / double(total), 107.0);
    EXPECT_GE(kPlayersBatches / double(100 * total), 1.0);
    EXPECT_LE(worstWait, 5.0);
    EXPECT_GE(honestBatches, honestRequests - 2);
    // A share that is full again with nobody waiting is forgotten once others arrive.
    EXPECT_EQ(1u, shares.GetKeptShareCount());
}

// Twenty players behind one address, each making two objects a second with the view IDs of its
// pool as a client keeps it (at least 100 at hand, a batch asked for as it falls below), are
// never kept waiting for an hour, and never run out of IDs.
TEST(ViewIDBatchShares, TwentyPlayersBehindOneAddressMakingTwoObjectsASecondAreNeverKeptWaitingForAnHour)
{
    ViewIDBatchShares shares;
    shares.Reset(RealLimits());
    ViewIDBatchPool server;
    server.Reset(50, 100, 0, -1);
    server.FeedOwnBatch(server.AssignBatch(0));
    std::vector<ViewIDBatchPool> clients(20);
    int waited = 0, failed = 0;
    const auto ask = [&](int player, double now) {
        if (shares.Request(kHost, player, now) != ViewIDBatchShares::kGranted)
            ++waited;
        else
            clients[size_t(player)].FeedReceivedBatch(server.AssignBatch(player + 1));
    };
    for (int player = 0; player < 20; ++player)
    {
        clients[size_t(player)].Reset(50, 100, 0, player + 1);
        for (int i = 0; i < 2; ++i)
            ask(player, 0);
    }
    for (double now = 0.5; now <= 3600; now += 0.5)
        for (int player = 0; player < 20; ++player)
        {
            ViewIDBatchPool& pool = clients[size_t(player)];
            for (int i = pool.BatchesToRequest(); i > 0; --i)
                ask(player, now);
            if (pool.AllocateViewID() == NetworkViewID::GetUnassignedViewID())
                ++failed;
        }
    EXPECT_EQ(0, waited);
    EXPECT_EQ(0, failed);
    EXPECT_FALSE(shares.HasWaiting());
}

// Waiting requests are served as the share refills, the player that took the fewest batches of
// late first; a player's requests beyond its most waiting are refused; one that leaves takes its
// waiting requests with it, and a batch the server cannot give after all stays in the share.
TEST(ViewIDBatchShares, WaitingRequestsAreServedFewestTakenFirstAndBounded)
{
    ViewIDBatchShares shares;
    shares.Reset({ 1.0, 2.0, 3 });
    EXPECT_EQ(ViewIDBatchShares::kGranted, shares.Request(kHost, 1, 0));
    EXPECT_EQ(ViewIDBatchShares::kGranted, shares.Request(kHost, 1, 0));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 1, 0));
    EXPECT_EQ(ViewIDBatchShares::kTooManyWaiting, shares.Request(kHost, 1, 0));
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 2, 0));
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 2, 0));
    // Another address has its own share.
    EXPECT_EQ(ViewIDBatchShares::kGranted, shares.Request(kHost + 1, 3, 0));

    std::vector<int> served;
    const auto serveAt = [&](double now, bool give) {
        shares.ServeWaiting(now, [&](int player) {
            served.push_back(player);
            return give;
        });
    };
    serveAt(0.9, true);
    EXPECT_TRUE(served.empty());
    // Player 2 took nothing yet: both its requests go first, then player 1's turn comes.
    serveAt(2.0, true);
    serveAt(3.0, true);
    EXPECT_EQ((std::vector<int> { 2, 2, 1 }), served);
    EXPECT_EQ(2, shares.GetWaiting(kHost, 1));
    // A refused serve leaves the share's batch for the next in line.
    served.clear();
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 2, 3.0));
    serveAt(4.0, false);
    EXPECT_EQ((std::vector<int> { 2, 1, 1 }), served);
    EXPECT_FALSE(shares.HasWaiting());
    EXPECT_NEAR(1.0, shares.GetAvailable(kHost, 4.0), 1e-9);
    // A player that leaves takes its waiting requests; what its address took stays taken.
    EXPECT_EQ(ViewIDBatchShares::kGranted, shares.Request(kHost, 4, 4.0));
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 4, 4.0));
    shares.ForgetPlayer(kHost, 4);
    EXPECT_FALSE(shares.HasWaiting());
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 5, 4.5));
    // A clock set back refills nothing and does not stall the refill: half a batch was there.
    served.clear();
    serveAt(2.0, true);
    serveAt(2.4, true);
    EXPECT_TRUE(served.empty());
    serveAt(2.5, true);
    EXPECT_EQ((std::vector<int> { 5 }), served);
}
