/*
 * Takes two peers and a facilitator on loopback through a punch-through that fails and then one
 * that succeeds. Each PunchingPeer first updates its plug-in, then offers it the facilitator's
 * packets and keeps what it does not take in the inbox the test reads. The asker's retries run on
 * a clock stepped by hand, so its attempts are spent only when the test moves the time.
 */
#include <gtest/gtest.h>

#include "Platform/NetworkKit/FacilitatorService.h"
#include "Platform/NetworkKit/NatPunchthrough.h"
#include "Platform/NetworkKit/NetworkKitTestSupport.h"

using namespace NetworkKit;

namespace
{
    uint64_t s_Now = 0;
    uint64_t SteppedClock() { return s_Now; }

    // A peer connected to the facilitator; its plug-in, when attached, takes the facilitator's
    // routes before the test sees them.
    struct PunchingPeer
    {
        PeerPtr peer = MakeTestPeer();
        NatPunchthroughClient punch;
        Inbox inbox;
        SystemAddress facilitator;

        void Pump()
        {
            punch.Update();
            // Only packets from the facilitator's address are offered as routes. One that
            // TakeRoute accepts is dropped here, so the inbox holds outcomes and not the routes
            // behind them.
            while (std::unique_ptr<Packet> packet = peer->Receive())
                if (!(punch.IsAttached() && packet->systemAddress == facilitator && punch.TakeRoute(*packet)))
                    inbox.packets.push_back(std::move(packet));
        }
    };
}

TEST(NetworkKitPunchthrough, SuccessNeedsAPacketFromTheFarSideAndSilenceEndsIn73)
{
    s_Now = 1000;
    FacilitatorService facilitator;
    const uint16_t port = facilitator.Start();
    ASSERT_NE(0, port);
    PunchingPeer asker, far;
    const std::vector<Pump> all = { [&] { facilitator.Update(); }, [&] { asker.Pump(); }, [&] { far.Pump(); } };
    for (PunchingPeer* p : { &asker, &far })
    {
        p->facilitator = Loopback(port);
        ASSERT_TRUE(p->peer->Startup(4, 1, 0));
        p->peer->SetMaximumIncomingConnections(2);
        ASSERT_TRUE(p->peer->Connect("127.0.0.1", port, "", 0, 12, 500));
    }
    ASSERT_TRUE(PumpUntil({}, [&] { return asker.inbox.Has(kIDConnectionRequestAccepted) && far.inbox.Has(kIDConnectionRequestAccepted); }, all));
    asker.punch.Attach(asker.peer.get());
    asker.punch.SetClock(&SteppedClock);
    // The first punch goes out with the route at 1000, the repeats at 1100 and 1200, and the
    // failure comes at 1300: the three steps of the loop below.
    asker.punch.SetAttempts(3, 100);

    // The far side has no plug-in: it never punches back. The route alone is no success.
    ASSERT_TRUE(asker.punch.OpenNat(far.peer->GetIdentity(), asker.facilitator));
    ASSERT_TRUE(PumpUntil({}, [&] { return asker.punch.GetRouteCount() == 1; }, all));
    // The clock stands still during these rounds, so the asker neither repeats its punch nor gives
    // up.
    PumpRounds({}, 20, all);
    EXPECT_FALSE(asker.inbox.Has(kIDPunchthroughSucceeded));
    for (int i = 0; i < 3 && !asker.inbox.Has(kIDPunchthroughFailed); ++i)
    {
        s_Now += 100;
        PumpRounds({}, 2, all);
    }
    ASSERT_TRUE(asker.inbox.Has(kIDPunchthroughFailed));
    const Packet& failed = *asker.inbox.First(kIDPunchthroughFailed);
    EXPECT_EQ(asker.facilitator, failed.systemAddress);
    // The address is the facilitator's, but the identity still names the peer that could not be
    // reached.
    EXPECT_EQ(far.peer->GetIdentity(), failed.identity);
    ASSERT_EQ(2u, failed.bytes.size());
    EXPECT_EQ(0x80, failed.bytes[1]); // this side asked
    EXPECT_FALSE(asker.inbox.Has(kIDPunchthroughSucceeded));

    // With the far side punching too, both ends succeed, each from the other's address.
    far.punch.Attach(far.peer.get());
    // The failure removed the earlier route, so this request starts a new one with fresh attempts.
    ASSERT_TRUE(asker.punch.OpenNat(far.peer->GetIdentity(), asker.facilitator));
    ASSERT_TRUE(PumpUntil({}, [&] { return asker.inbox.Has(kIDPunchthroughSucceeded) && far.inbox.Has(kIDPunchthroughSucceeded); }, all));
    const Packet& asked = *asker.inbox.First(kIDPunchthroughSucceeded);
    const Packet& accepted = *far.inbox.First(kIDPunchthroughSucceeded);
    // The outcome carries the address the punch came from, so its port is the other peer's own and
    // not the facilitator's.
    EXPECT_EQ(far.peer->GetBoundPort(), asked.systemAddress.port);
    EXPECT_EQ(far.peer->GetIdentity(), asked.identity);
    EXPECT_EQ(1, asked.bytes[1]);
    EXPECT_EQ(asker.peer->GetBoundPort(), accepted.systemAddress.port);
    EXPECT_EQ(0, accepted.bytes[1]);
    // Success removes the route on each side, so no later failure can follow it.
    EXPECT_EQ(0u, asker.punch.GetRouteCount());
    EXPECT_EQ(0u, far.punch.GetRouteCount());
}
