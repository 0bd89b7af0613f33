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
    const auto honestAsks = [&](double now, bool joining) {
        ++honestRequests;
        if (shares.Request(kHost, honest, now, joining) == ViewIDBatchShares::kGranted)
            ++honestBatches;
        else
            asked.push_back(now);
    };
    for (double now = 0; now < day; now += step)
    {
        if (now >= nextReconnect)
        {
            shares.ForgetPlayer(kHost, attacker, now);
            attacker = nextPlayer++;
            nextReconnect += 1000;
        }
        while (shares.Request(kHost, attacker, now) == ViewIDBatchShares::kGranted)
            ++attackerBatches;
        if (now >= nextHonestJoin)
        {
            shares.ForgetPlayer(kHost, honest, now);
            asked.clear();
            honest = nextPlayer++;
            honestAsks(now, true);
            honestAsks(now, true);
            nextHonestJoin += 600;
        }
        else if (now >= nextHonestRequest)
        {
            honestAsks(now, false);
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
    shares.ForgetPlayer(kHost, 4, 4.0);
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

namespace
{
    // A player of the rejoin run as a client keeps it: view IDs at hand (at least 100, a batch
    // asked for as they fall below), an object wanted every half second and made once an ID is
    // there, and how long its requests and objects waited.
    struct PlayingClient
    {
        int player = -1;
        ViewIDBatchPool pool;
        std::vector<double> asked;
        double nextObject = 0, worstRequestWait = 0, worstObjectWait = 0, joinedAt = 0, handshakeServedAt = -1;
        int made = 0, handshakeLeft = 0, nextBatch = 1;

        void Join(ViewIDBatchShares& shares, int id, double now)
        {
            player = id;
            joinedAt = nextObject = now;
            pool.Reset(50, 100, 0, id);
            handshakeLeft = 2;
            for (int i = 0; i < 2; ++i)
                Ask(shares, now, true);
        }
        void Ask(ViewIDBatchShares& shares, double now, bool joining = false)
        {
            pool.AddOutstandingRequests(1);
            asked.push_back(now);
            if (shares.Request(kHost, player, now, joining) == ViewIDBatchShares::kGranted)
                Receive(now);
        }
        void Receive(double now)
        {
            worstRequestWait = std::max(worstRequestWait, now - asked.front());
            asked.erase(asked.begin());
            pool.AddOutstandingRequests(-1);
            pool.FeedReceivedBatch(nextBatch++);
            if (handshakeLeft > 0 && --handshakeLeft == 0)
                handshakeServedAt = now;
        }
        void Play(ViewIDBatchShares& shares, double now)
        {
            for (; nextObject <= now; nextObject += 0.5)
            {
                if (pool.GetFreeCount() == 0)
                    break;
                for (int i = pool.BatchesToRequest(); i > 0; --i)
                    Ask(shares, now);
                pool.AllocateViewID();
                worstObjectWait = std::max(worstObjectWait, now - nextObject);
                ++made;
            }
            for (int i = pool.BatchesToRequest(); i > 0; --i)
                Ask(shares, now);
        }
        int Wanted(double now) const { return int((now - joinedAt) / 0.5) + 1; }
        // At the end: what still waits counts too.
        void Finish(double now)
        {
            if (!asked.empty())
                worstRequestWait = std::max(worstRequestWait, now - asked.front());
            if (nextObject <= now)
                worstObjectWait = std::max(worstObjectWait, now - nextObject);
        }
    };
}

// A client behind an address whose connections (one to eight) each join, ask for 62 batches
// beyond the handshake's two, and leave and join again as a new player as soon as a batch
// arrives, on a server serviced every 33 ms: its honest neighbour, there before it, makes at least
// 90 % of an object every half second over three minutes, no request or object of it waiting more
// than 5 s; a neighbour joining a minute into it gets its handshake's batches behind at most a
// batch of each of the client's connections, and plays as well. What each leaving connection took
// stays with the address.
TEST(ViewIDBatchShares, AClientRejoiningAfterEachBatchLeavesItsNeighboursTheirObjects)
{
    for (int connections : { 1, 2, 4, 8 })
    {
        ViewIDBatchShares shares;
        shares.Reset(RealLimits());
        const double frame = 1.0 / 30.0, length = 180;
        int nextPlayer = 1;
        PlayingClient neighbour, newcomer;
        neighbour.Join(shares, nextPlayer++, 0);
        struct Connection
        {
            int player = -1;
            double joinAt = 0, leaveAt = -1;
        };
        std::vector<Connection> griefer(static_cast<size_t>(connections));
        long grieferBatches = 0;
        for (double now = frame; now < length; now += frame)
        {
            for (Connection& connection : griefer)
            {
                if (connection.leaveAt >= 0 && now >= connection.leaveAt)
                {
                    shares.ForgetPlayer(kHost, connection.player, now);
                    connection = Connection();
                    connection.joinAt = now + 2 * frame;
                }
                if (connection.player < 0 && now >= connection.joinAt)
                {
                    connection.player = nextPlayer++;
                    for (int i = 0; i < 64; ++i)
                        if (shares.Request(kHost, connection.player, now, i < 2) == ViewIDBatchShares::kGranted)
                        {
                            ++grieferBatches;
                            connection.leaveAt = now + frame;
                        }
                }
            }
            if (newcomer.player < 0 && now >= 60)
                newcomer.Join(shares, nextPlayer++, now);
            shares.ServeWaiting(now, [&](int player) {
                for (PlayingClient* client : { &neighbour, &newcomer })
                    if (player == client->player)
                    {
                        client->Receive(now);
                        return true;
                    }
                for (Connection& connection : griefer)
                    if (player == connection.player && connection.leaveAt < 0)
                        connection.leaveAt = now + frame;
                ++grieferBatches;
                return true;
            });
            neighbour.Play(shares, now);
            if (newcomer.player >= 0)
                newcomer.Play(shares, now);
        }
        neighbour.Finish(length);
        newcomer.Finish(length);
        printf("%d rejoining connections took %ld batches in %.0f s; the neighbour made %d of %d objects (worst waits: request %.2f s, object "
               "%.2f s); the newcomer had its handshake's batches after %.2f s and made %d of %d (worst waits: request %.2f s, object %.2f s)\n",
            connections, grieferBatches, length, neighbour.made, neighbour.Wanted(length), neighbour.worstRequestWait, neighbour.worstObjectWait,
            newcomer.handshakeServedAt - newcomer.joinedAt, newcomer.made, newcomer.Wanted(length), newcomer.worstRequestWait,
            newcomer.worstObjectWait);
        EXPECT_GE(neighbour.made, neighbour.Wanted(length) * 9 / 10) << connections;
        EXPECT_LE(neighbour.worstRequestWait, 5.0) << connections;
        EXPECT_LE(neighbour.worstObjectWait, 5.0) << connections;
        EXPECT_GE(newcomer.handshakeServedAt, 0.0) << connections;
        // It waits behind at most a batch of each connection that came before it.
        EXPECT_LE(newcomer.handshakeServedAt - newcomer.joinedAt, connections + 2.0) << connections;
        EXPECT_GE(newcomer.made, newcomer.Wanted(length) * 9 / 10) << connections;
        EXPECT_LE(newcomer.worstObjectWait, connections + 2.0) << connections;
        EXPECT_LE(newcomer.worstRequestWait, 10.0) << connections;
    }
}

// What a leaving player took stays with its address, decaying as it would have: a new player of
// the address starts from it (at most 30 batches, below a full-speed player's minute), one of
// another address from nothing. A player's handshake batches come in one turn.
TEST(ViewIDBatchShares, WhatALeavingPlayerTookStaysWithItsAddress)
{
    ViewIDBatchShares shares;
    shares.Reset({ 1.0, 10.0, 64 });
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ViewIDBatchShares::kGranted, shares.Request(kHost, 1, 0));
    EXPECT_EQ(ViewIDBatchShares::kGranted, shares.Request(kHost, 2, 0));
    EXPECT_EQ(ViewIDBatchShares::kGranted, shares.Request(kHost, 2, 0));
    shares.ForgetPlayer(kHost, 1, 0);
    // Player 3 is player 1 again from a new port: it starts from the 8 its address's player took,
    // its handshake's two batches waiting; then it asks for more.
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 3, 0, true));
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 3, 0, true));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 3, 0));
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 2, 0));
    EXPECT_NEAR(8.0, shares.GetTaken(kHost, 3, 0), 1e-9);
    EXPECT_NEAR(8.0 * exp(-1.0), shares.GetTaken(kHost, 3, 60), 1e-9);
    EXPECT_NEAR(2.0 * exp(-1.0), shares.GetTaken(kHost, 2, 60), 1e-9);
    // Another address's player starts from nothing.
    EXPECT_EQ(ViewIDBatchShares::kGranted, shares.Request(kHost + 1, 4, 0));
    EXPECT_NEAR(1.0, shares.GetTaken(kHost + 1, 4, 0), 1e-9);
    std::vector<int> served;
    for (int now = 1; now <= 4; ++now)
        shares.ServeWaiting(now, [&](int player) {
            served.push_back(player);
            return true;
        });
    // The neighbour first, who took fewer; then player 3's handshake in one turn, though the
    // first of its batches put it above the neighbour's 3.
    EXPECT_EQ((std::vector<int> { 2, 3, 3, 3 }), served);

    // A newcomer starts at most 30 batches up, behind its neighbour but ahead of a player at
    // full speed; what departed an hour ago is gone.
    shares.Reset({ 1.0, 500.0, 64 });
    for (int i = 0; i < 400; ++i)
        shares.Request(kHost, 10, 0);
    shares.ForgetPlayer(kHost, 10, 0);
    for (int i = 0; i < 100; ++i)
        shares.Request(kHost, 11, 0);
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 11, 0));
    EXPECT_EQ(ViewIDBatchShares::kWaiting, shares.Request(kHost, 12, 0, true));
    EXPECT_NEAR(30.0, shares.GetTaken(kHost, 12, 0), 1e-9);
    EXPECT_NEAR(130.0, shares.GetTaken(kHost, 11, 0), 1e-9);
    served.clear();
    shares.ServeWaiting(1, [&](int player) {
        served.push_back(player);
        return true;
    });
    EXPECT_EQ((std::vector<int> { 12 }), served);
    shares.ForgetPlayer(kHost, 11, 3600);
    shares.ForgetPlayer(kHost, 12, 3600);
    EXPECT_EQ(ViewIDBatchShares::kGranted, shares.Request(kHost, 13, 3600));
    EXPECT_NEAR(1.0, shares.GetTaken(kHost, 13, 3600), 1e-12);
}
