#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "Platform/NetworkKit/DatagramCheck.h"
#include "Platform/NetworkKit/DatagramCommands.h"
#include "Platform/NetworkKit/NetworkKitTestSupport.h"
#include "Platform/NetworkKit/Peer.h"

using namespace NetworkKit;

// What the transport holds for a peer's traffic, against peers that write the transport's
// commands themselves: fragments that claim far more fragments than their message has bytes, and
// fragment sets that never come whole, from connections in their handshake and from one past it.

namespace
{
    const uint8_t kChannels[] = { 0, 1 };

    // count first fragments on each channel, each a set of its own from sequence number 1 on.
    std::vector<std::vector<uint8_t> > Fragments(int count, uint32_t fragments, uint32_t length, uint16_t dataBytes = 1)
    {
        std::vector<std::vector<uint8_t> > commands;
        for (uint8_t channel : kChannels)
            for (int i = 0; i < count; ++i)
                commands.push_back(FragmentCommand(channel, uint16_t(1 + i), fragments, length, 0, dataBytes));
        return commands;
    }

    // A server, and bare transport clients that connect and take its hello without answering.
    struct HalfOpenFixture
    {
        PeerPtr server = MakeTestPeer();
        Inbox s;
        std::vector<std::unique_ptr<RawENetPeer> > attackers;

        explicit HalfOpenFixture(int attackerCount)
        {
            server->SetMaximumHalfOpenConnections(attackerCount);
            EXPECT_TRUE(server->Startup(4, 1, 0));
            server->SetMaximumIncomingConnections(4);
            for (int i = 0; i < attackerCount; ++i)
            {
                attackers.emplace_back(new RawENetPeer());
                RawENetPeer& attacker = *attackers.back();
                EXPECT_TRUE(attacker.Connect(server->GetBoundPort()));
                EXPECT_TRUE(Pump([&] { return !attacker.GetReceived().empty(); })) << i;
            }
        }
        bool Pump(const std::function<bool()>& done)
        {
            return PumpUntil({ { server.get(), &s } }, done, { [this] {
                for (auto& attacker : attackers)
                    attacker->Service();
            } });
        }
        int Refusals(uint8_t reason) const
        {
            int count = 0;
            for (const auto& packet : s.packets)
                count += packet->bytes.size() == 2 && packet->bytes[0] == kIDTrafficRefused && packet->bytes[1] == reason ? 1 : 0;
            return count;
        }
    };
}

// The flood that took a server's memory by gigabytes: 4,000 first fragments on each channel,
// each claiming 1,048,576 fragments of a 1-byte message, from a connection that never answers the
// hello. None reaches the transport (each would take a 128 KB fragment map), each datagram is
// told, and the connection is neither dropped nor kept beyond its time.
TEST(NetworkKitTraffic, FragmentsClaimingMoreFragmentsThanBytesNeverReachTheTransport)
{
    HalfOpenFixture f(1);
    const int datagrams = f.attackers[0]->SendCommands(Fragments(4000, 1u << 20, 1));
    EXPECT_GE(datagrams, 2 * 25);
    ASSERT_TRUE(f.Pump([&] { return f.server->GetRefusedCommandCount() == 8000; })) << f.server->GetRefusedCommandCount();
    EXPECT_EQ(datagrams, f.Refusals(kRefusedFragmentCount));
    EXPECT_LT(f.server->GetHeldBytesOfHalfOpenConnections(), 64u << 10);
    EXPECT_EQ(1, f.server->GetHalfOpenConnectionCount());
    // A fragment that claims no fragments, and one of as many fragments as bytes, are told apart.
    f.attackers[0]->SendCommands({ FragmentCommand(0, 9000, 0, 100), FragmentCommand(0, 9001, 100, 100) });
    ASSERT_TRUE(f.Pump([&] { return f.server->GetRefusedCommandCount() == 8001; }));
    int rounds = 0;
    f.Pump([&] { return ++rounds >= 10; });
    EXPECT_EQ(8001u, f.server->GetRefusedCommandCount());
    EXPECT_GT(f.server->GetHeldBytes(f.s.packets.front()->systemAddress), 100u);
}

// Sets that claim no more fragments than bytes are what honest senders write, and pass the check;
// they cannot pile up: eight connections in their handshake, each sending 4,000 on each channel
// that never come whole, hold at most their cap each and the cap of all of them together.
TEST(NetworkKitTraffic, ConnectionsInTheirHandshakeHoldNoMoreThanTheirCaps)
{
    HalfOpenFixture f(8);
    int rounds = 0;
    for (auto& attacker : f.attackers)
        attacker->SendCommandsPaced(Fragments(4000, 2, 4096, 64), [&] { f.Pump([&] { return ++rounds % 3 == 0; }); });
    ASSERT_TRUE(f.Pump([&] { return f.server->GetRefusedCommandCount() >= 8u * 7000u; })) << f.server->GetRefusedCommandCount();
    EXPECT_GT(f.Refusals(kRefusedConnectionHolding) + f.Refusals(kRefusedHalfOpenHolding), 0);
    EXPECT_LE(f.server->GetHeldBytesOfHalfOpenConnections(), kMaxHeldBytesOfHalfOpenConnections);
    for (const auto& packet : f.s.packets)
        EXPECT_LE(f.server->GetHeldBytes(packet->systemAddress), kMaxHeldBytesPerHalfOpenConnection);
    EXPECT_EQ(8, f.server->GetHalfOpenConnectionCount());
}

// The transport takes a connection as made at the acknowledgement of its connect reply, and
// reads the commands after it in that datagram as a connected peer's: they are checked and
// counted like any other. 163 first fragments (a datagram's worth), each claiming 1,048,576
// fragments of a 1-byte message, never reach the transport (each would take a 128 KB fragment
// map); sets an honest sender could write count against the connection, within its half-open cap.
TEST(NetworkKitTraffic, CommandsAfterTheConnectAcknowledgementAreCheckedAndCounted)
{
    PeerPtr server = MakeTestPeer();
    ASSERT_TRUE(server->Startup(4, 1, 0));
    server->SetMaximumIncomingConnections(4);
    Inbox s;
    std::vector<std::vector<uint8_t> > claiming, honest;
    for (int i = 0; i < 163; ++i)
        claiming.push_back(FragmentCommand(0, uint16_t(1 + i), 1u << 20, 1));
    for (int i = 0; i < 40; ++i)
        honest.push_back(FragmentCommand(1, uint16_t(1 + 2 * i), 2, 2048, 0, 64));
    RawENetPeer first, second;
    const Pump attack = [&] {
        first.Service();
        second.Service();
    };
    const auto serve = [&] { PumpRounds({ { server.get(), &s } }, 1); };
    ASSERT_TRUE(first.ConnectWithCommandsAfterTheAcknowledgement(server->GetBoundPort(), claiming, serve));
    ASSERT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return server->GetRefusedCommandCount() == 163; }, { attack }))
        << server->GetRefusedCommandCount();
    EXPECT_EQ(1, s.Count(kIDTrafficRefused));
    EXPECT_LT(server->GetHeldBytesOfHalfOpenConnections(), 64u << 10);

    ASSERT_TRUE(second.ConnectWithCommandsAfterTheAcknowledgement(server->GetBoundPort(), honest, serve));
    const SystemAddress from = Loopback(second.GetPort());
    ASSERT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return server->GetHeldBytes(from) > (16u << 10); }, { attack }))
        << server->GetHeldBytes(from);
    PumpRounds({ { server.get(), &s } }, 20, { attack });
    EXPECT_LE(server->GetHeldBytes(from), kMaxHeldBytesPerHalfOpenConnection);
    EXPECT_GT(server->GetRefusedCommandCount(), 163u);
    EXPECT_EQ(2, server->GetHalfOpenConnectionCount());
}

// The handshake travels on the datagrams of a connection in its handshake: one whose junk was
// cut out still gets in, and a full one no longer counts against the others once it has.
TEST(NetworkKitTraffic, AConnectionWhoseJunkWasCutOutStillFinishesItsHandshake)
{
    PeerPtr server = MakeTestPeer(), client = MakeTestPeer();
    ASSERT_TRUE(server->Startup(4, 1, 0) && client->Startup(2, 1, 0));
    server->SetMaximumIncomingConnections(2);
    RawENetPeer junk;
    ASSERT_TRUE(junk.Connect(server->GetBoundPort()));
    Inbox s, c;
    ASSERT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return !junk.GetReceived().empty(); }, { [&] { junk.Service(); } }));
    junk.SendCommandsPaced(Fragments(4000, 2, 4096, 64), [&] { PumpRounds({ { server.get(), &s } }, 3, { [&] { junk.Service(); } }); });
    ASSERT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return server->GetRefusedCommandCount() > 0; }, { [&] { junk.Service(); } }));
    // A kit client joins while the junk is held, and its messages arrive.
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
    const auto both = std::vector<std::pair<Peer*, Inbox*> > { { server.get(), &s }, { client.get(), &c } };
    ASSERT_TRUE(PumpUntil(both, [&] { return c.Has(kIDConnectionRequestAccepted) && s.Has(kIDNewIncomingConnection); }, { [&] { junk.Service(); } }));
    BitStream hello;
    hello.WriteUInt8(200);
    hello.WriteUInt32(7);
    ASSERT_TRUE(client->Send(hello, kHighPriority, kReliableOrdered, 0, Loopback(server->GetBoundPort()), false));
    EXPECT_TRUE(PumpUntil(both, [&] { return s.Has(200); }, { [&] { junk.Service(); } }));
}

// An established connection takes messages up to the packet limit either way, plain and sealed,
// two of them at once; a larger one is refused when it is sent.
TEST(NetworkKitTraffic, MessagesUpToThePacketLimitArriveEitherWayAndLargerOnesAreRefusedWhenSent)
{
    for (bool secured : { false, true })
    {
        SCOPED_TRACE(secured ? "secured" : "plain");
        PeerPtr server = MakeTestPeer(), client = MakeTestPeer();
        ASSERT_TRUE(server->Startup(4, 1, 0) && client->Startup(2, 1, 0));
        server->SetMaximumIncomingConnections(2);
        if (secured)
        {
            ASSERT_TRUE(server->InitializeSecurity());
        }
        ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
        Inbox s, c;
        const auto both = std::vector<std::pair<Peer*, Inbox*> > { { server.get(), &s }, { client.get(), &c } };
        ASSERT_TRUE(PumpUntil(both, [&] { return c.Has(kIDConnectionRequestAccepted) && s.Has(kIDNewIncomingConnection); }));
        const SystemAddress toServer = Loopback(server->GetBoundPort());
        const SystemAddress toClient = s.First(kIDNewIncomingConnection)->systemAddress;
        ASSERT_EQ(secured, server->IsConnectionSealed(toClient));

        std::vector<uint8_t> bytes(kMaxPacketBytes);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 7 + 201);
        bytes[0] = 201;
        // Two of them at once: a connection's waiting messages (kMaxWaitingBytes) hold both.
        const BitStream largest(bytes.data(), bytes.size());
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_TRUE(client->Send(largest, kHighPriority, kReliableOrdered, 0, toServer, false));
            ASSERT_TRUE(server->Send(largest, kHighPriority, kReliableOrdered, 0, toClient, false));
        }
        ASSERT_TRUE(PumpUntil(both, [&] { return s.Count(201) == 2 && c.Count(201) == 2; }, {}));
        EXPECT_TRUE(s.First(201)->bytes == bytes);
        EXPECT_TRUE(c.First(201)->bytes == bytes);
        EXPECT_EQ(0u, server->GetRefusedCommandCount() + client->GetRefusedCommandCount());
        bytes.push_back(1);
        EXPECT_FALSE(client->Send(BitStream(bytes.data(), bytes.size()), kHighPriority, kReliableOrdered, 0, toServer, false));
        EXPECT_FALSE(server->Send(BitStream(bytes.data(), bytes.size()), kHighPriority, kReliableOrdered, 0, toClient, false));

        EXPECT_EQ(1, server->GetConnectionCount());
    }
}
