/*
 * Exercises the kit over loopback sockets and, for its bit stream, sealing and replay rules,
 * purely in memory. Peer tests start real peers on ports the system picks, pump them from the
 * test's own thread and read the outcome from their inboxes. A peer left out of a pump is not
 * serviced, which is how stalls and half-open connections are staged. Inboxes keep what they
 * receive, so a wait for a notice that already arrived ends at once unless the inbox was cleared.
 * Wire observers let some tests copy, count or alter datagrams on their way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include "Platform/NetworkKit/NetworkKitTestSupport.h"
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/SecureChannel.h"

using namespace NetworkKit;

namespace
{
    PeerPtr MakePeer() { return MakeTestPeer(); }

    // A loopback port that was just bound and let go: nobody listens there.
    uint16_t PortNobodyListensOn()
    {
        PeerPtr gone = MakePeer();
        EXPECT_TRUE(gone->Startup(1, 1, 0));
        // The port is read while the peer still holds it; the shutdown then frees the number for
        // the caller to aim at.
        const uint16_t port = gone->GetBoundPort();
        gone->Shutdown(0);
        return port;
    }
}

TEST(NetworkKitBitStream, ValuesRoundTripInNetworkOrderAndPackedFields)
{
    BitStream out;
    out.WriteBit(true);
    // One bit and then three leave the stream four bits into a byte, so the values that follow are
    // written and read off byte boundaries.
    out.WriteBits(5, 3);
    out.WriteUInt16(0x1234);
    out.WriteInt32(-7);
    out.WriteUInt64(0x0102030405060708ull);
    out.WriteFloat(1.5f);
    // 0x2ABC is 10 1010 1011 1100 in binary and fills all 14 bits with its top bit set, so a width
    // that came out one bit short would change the value.
    out.WritePacked(0x2ABC, 14);
    out.WriteAddress(Loopback(25000));
    out.WriteString("hello");
    out.WriteBytes("xy", 2);

    BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
    bool bit = false;
    uint32_t three = 0, packed = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    float f = 0;
    SystemAddress address;
    std::string text;
    char bytes[2];
    // Nothing in the stream marks the types, so the reads must repeat the order and widths of the
    // writes. The chain stops at the first read that fails.
    ASSERT_TRUE(in.ReadBit(bit) && in.ReadBits(three, 3) && in.ReadUInt16(u16) && in.ReadInt32(i32) && in.ReadUInt64(u64)
        && in.ReadFloat(f) && in.ReadPacked(packed, 14) && in.ReadAddress(address) && in.ReadString(text) && in.ReadBytes(bytes, 2));
    EXPECT_TRUE(bit);
    EXPECT_EQ(5u, three);
    EXPECT_EQ(0x1234, u16);
    EXPECT_EQ(-7, i32);
    EXPECT_EQ(0x0102030405060708ull, u64);
    EXPECT_EQ(1.5f, f);
    EXPECT_EQ(0x2ABCu, packed);
    EXPECT_EQ(Loopback(25000), address);
    EXPECT_EQ("hello", text);
    EXPECT_EQ(0, memcmp(bytes, "xy", 2));
    // A cell of no bytes reads into an empty buffer, which has no storage.
    EXPECT_TRUE(in.ReadBytes(nullptr, 0));

    // 16 bits after the first 4: big-endian bytes, most significant bit first.
    EXPECT_EQ(0xD1, out.GetData()[0]);
    // The first bit 1 and the three bits 101 form the high half 0xD. 0x1234 follows as 0001 0010
    // 0011 0100: its first four bits complete 0xD1 and the next eight are 0x23.
    EXPECT_EQ(0x23, out.GetData()[1]);
}

TEST(NetworkKitBitStream, AddressesAreInvertedOctetsThenThePort)
{
    BitStream out;
    out.WriteAddress(Loopback(0x1F90));
    const uint8_t expected[] = { 0x80, 0xFF, 0xFF, 0xFE, 0x1F, 0x90 };
    ASSERT_EQ(sizeof(expected), out.GetNumberOfBytesUsed());
    EXPECT_EQ(0, memcmp(expected, out.GetData(), sizeof(expected)));
}

TEST(NetworkKitBitStream, ShortOrOversizedReadsFailAndLeaveTheValue)
{
    struct Case { std::vector<uint8_t> bytes; const char* what; };
    BitStream longString;
    // Gives a two-byte length of 5000 with no text behind it. The case above it announces 9 bytes
    // and holds only two, 'a' and 'b'.
    longString.WriteUInt16(5000);
    const Case cases[] = {
        { { 0x00 }, "one byte for a 32-bit value" },
        { { 0x00, 0x09, 'a', 'b' }, "string longer than the bytes" },
        { std::vector<uint8_t>(longString.GetData(), longString.GetData() + 2), "string over the limit" },
    };
    for (const Case& c : cases)
    {
        BitStream in(c.bytes.data(), c.bytes.size());
        // Both variables start with a recognizable value, so a read that failed but had already
        // written part of its result would be noticed.
        uint32_t value = 77;
        std::string text = "kept";
        // The description also picks the read under test: a case whose text contains "string" goes
        // through ReadString, the others through ReadUInt32. Rewording a case can therefore change
        // what it checks.
        if (std::string(c.what).find("string") != std::string::npos)
        {
            EXPECT_FALSE(in.ReadString(text)) << c.what;
            EXPECT_EQ("kept", text) << c.what;
        }
        else
        {
            EXPECT_FALSE(in.ReadUInt32(value)) << c.what;
            EXPECT_EQ(77u, value) << c.what;
        }
    }
}

TEST(NetworkKitPeer, PortZeroReportsTheEphemeralPortAndABoundPortIsRefused)
{
    PeerPtr first = MakePeer();
    ASSERT_TRUE(first->Startup(4, 1, 0));
    EXPECT_NE(0, first->GetBoundPort());
    EXPECT_EQ(4, first->GetMaximumNumberOfPeers());
    PeerPtr second = MakePeer();
    // The first peer still holds this port, so the bind must fail, and the failed startup must
    // leave the second peer inactive rather than half started.
    EXPECT_FALSE(second->Startup(4, 1, first->GetBoundPort()));
    EXPECT_FALSE(second->IsActive());
}

TEST(NetworkKitPeer, AServerAndTwoClientsShakeHandsAndExchangeIdentitiesAndMessages)
{
    PeerPtr server = MakePeer(), a = MakePeer(), b = MakePeer();
    ASSERT_TRUE(server->Startup(4, 1, 0));
    // The server has room for four peers but admits two incoming ones. This limit, not the peer
    // capacity, is what turns the third client away below.
    server->SetMaximumIncomingConnections(2);
    ASSERT_TRUE(a->Startup(2, 1, 0) && b->Startup(2, 1, 0));
    const uint16_t port = server->GetBoundPort();
    ASSERT_TRUE(a->Connect("127.0.0.1", port, "", 0, 12, 500));
    ASSERT_TRUE(b->Connect("127.0.0.1", port, "", 0, 12, 500));
    Inbox s, ia, ib;
    // Holds plain pointers to the peers and inboxes, which must outlive every pump that uses the
    // list.
    const auto all = std::vector<std::pair<Peer*, Inbox*> >{ { server.get(), &s }, { a.get(), &ia }, { b.get(), &ib } };
    // Waits for both ends: a client can learn that it was accepted in a different round from the
    // one in which the server raises its own notice, so either side alone would not be enough for
    // the checks that follow.
    ASSERT_TRUE(PumpUntil(all, [&] { return ia.Has(kIDConnectionRequestAccepted) && ib.Has(kIDConnectionRequestAccepted)
        && std::count_if(s.packets.begin(), s.packets.end(), [](const auto& p) { return p->bytes[0] == kIDNewIncomingConnection; }) == 2; }));
    EXPECT_EQ(server->GetIdentity(), ia.First(kIDConnectionRequestAccepted)->identity);
    EXPECT_EQ(2, server->GetConnectionCount());
    EXPECT_GE(a->GetLastPing(Loopback(port)), 0);
    // Loopback has no address translation in between, so the port under which the client is seen
    // from outside must be the one it bound.
    EXPECT_EQ(a->GetBoundPort(), a->GetExternalID(Loopback(port)).port);

    // A third client finds no free slot.
    PeerPtr c = MakePeer();
    ASSERT_TRUE(c->Startup(2, 1, 0));
    ASSERT_TRUE(c->Connect("127.0.0.1", port, "", 0, 12, 500));
    Inbox ic;
    EXPECT_TRUE(PumpUntil({ { server.get(), &s }, { c.get(), &ic } }, [&] { return ic.Has(kIDNoFreeIncomingConnections); }));

    // Broadcast from the server reaches both; a timestamp arrives in local time.
    BitStream message;
    message.WriteUInt8(kIDTimestamp);
    message.WriteUInt64(GetTimeMs());
    message.WriteUInt8(200);
    ASSERT_TRUE(server->Send(message, kHighPriority, kReliableOrdered, 0, kUnassignedAddress, true));
    ASSERT_TRUE(PumpUntil(all, [&] { return ia.Has(kIDTimestamp) && ib.Has(kIDTimestamp); }));
    // The message is the timestamp id in byte 0, the time in bytes 1 to 8 and the inner id 200 in
    // byte 9. The stream therefore starts one byte in and spans eight.
    BitStream stamped(ia.First(kIDTimestamp)->data() + 1, 8);
    uint64_t time = 0;
    stamped.ReadUInt64(time);
    // Both peers read the same clock in this process, so the converted time has to lie near the
    // present. It may be up to 50 ms ahead, which leaves room for an estimated clock difference,
    // and up to 5 seconds behind, for delivery.
    EXPECT_LE(time, GetTimeMs() + 50);
    EXPECT_GE(time + 5000, GetTimeMs());

    // The kit marks the notices it raises; a peer's message with a notice's number is the peer's.
    EXPECT_TRUE(ia.First(kIDConnectionRequestAccepted)->raisedByKit);
    EXPECT_TRUE(s.First(kIDNewIncomingConnection)->raisedByKit);
    EXPECT_FALSE(ia.First(kIDTimestamp)->raisedByKit);
    BitStream forged;
    forged.WriteUInt8(kIDDisconnectionNotification);
    ASSERT_TRUE(b->Send(forged, kHighPriority, kReliableOrdered, 0, Loopback(port), false));
    ASSERT_TRUE(PumpUntil(all, [&] { return s.Has(kIDDisconnectionNotification); }));
    EXPECT_FALSE(s.First(kIDDisconnectionNotification)->raisedByKit);
    // The forged notice is only a message: the server still counts both clients.
    EXPECT_EQ(2, server->GetConnectionCount());
    // The forged notice has to go first. Otherwise the next wait would be satisfied by it at once,
    // and First would return it instead of the notice the kit raises.
    s.packets.clear();

    // A graceful close is a disconnection notice on the other side.
    a->CloseConnection(Loopback(port), true);
    EXPECT_TRUE(PumpUntil(all, [&] { return s.Has(kIDDisconnectionNotification); }));
    EXPECT_TRUE(s.First(kIDDisconnectionNotification)->raisedByKit);
    EXPECT_EQ(1, server->GetConnectionCount());
}

TEST(NetworkKitPeer, AWrongPasswordIsRefusedAndNoPasswordByteCrossesTheWire)
{
    PeerPtr server = MakePeer(), client = MakePeer(), good = MakePeer();
    ASSERT_TRUE(server->Startup(4, 1, 0));
    server->SetMaximumIncomingConnections(4);
    const char kSecret[] = "QuietOrchid#41";
    server->SetIncomingPassword(kSecret, int(strlen(kSecret)));
    std::vector<std::vector<uint8_t> > wire;
    // Copies the bytes, so the record does not depend on the buffer the observer is shown.
    auto capture = [&](const uint8_t* data, size_t length) { wire.emplace_back(data, data + length); };
    server->SetWireObserver(capture);
    client->SetWireObserver(capture);
    good->SetWireObserver(capture);
    ASSERT_TRUE(client->Startup(2, 1, 0) && good->Startup(2, 1, 0));
    // Differs from the right password in its last character only; 14 is its length, 11 letters and
    // then \"#42\".
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "QuietOrchid#42", 14, 12, 500));
    ASSERT_TRUE(good->Connect("127.0.0.1", server->GetBoundPort(), kSecret, int(strlen(kSecret)), 12, 500));
    Inbox s, c, g;
    // Ends when both outcomes are in, the refusal and the acceptance, so the capture covers a
    // failed handshake and a successful one.
    ASSERT_TRUE(PumpUntil({ { server.get(), &s }, { client.get(), &c }, { good.get(), &g } },
        [&] { return c.Has(kIDInvalidPassword) && g.Has(kIDConnectionRequestAccepted); }));
    EXPECT_FALSE(c.Has(kIDConnectionRequestAccepted));
    // The refused client must not show up at the server either: one notice for two attempts.
    EXPECT_EQ(1, std::count_if(s.packets.begin(), s.packets.end(), [](const auto& p) { return p->bytes[0] == kIDNewIncomingConnection; }));
    // With nothing captured the search below would pass without having looked at a single byte.
    ASSERT_FALSE(wire.empty());
    // Looks for both full passwords and for the beginning they share, so a datagram with only that
    // first part of a password would also be caught.
    for (const auto& datagram : wire)
        for (const char* secret : { kSecret, "QuietOrchid#42", "QuietOrchid" })
            EXPECT_EQ(datagram.end(), std::search(datagram.begin(), datagram.end(), secret, secret + strlen(secret)));
}

TEST(NetworkKitPeer, NobodyListeningFailsTheConnectAfterTheAttempts)
{
    const uint16_t deadPort = PortNobodyListensOn();
    PeerPtr client = MakePeer();
    ASSERT_TRUE(client->Startup(2, 1, 0));
    // Three attempts 100 ms apart, so the failure is due well within the time PumpUntil allows.
    ASSERT_TRUE(client->Connect("127.0.0.1", deadPort, "", 0, 3, 100));
    Inbox c;
    EXPECT_TRUE(PumpUntil({ { client.get(), &c } }, [&] { return c.Has(kIDConnectionAttemptFailed); }));
    // An empty host name is refused by the return value at once, without an attempt that has to
    // run out.
    EXPECT_FALSE(client->Connect("", 1, "", 0, 3, 100));
}

// An attempt nobody answers asks again at the interval it was given, as many times as its
// attempts, where the transport alone would wait twice as long after each request: a host that
// turned the request away while its slots were full hears it again soon.
TEST(NetworkKitPeer, AnUnansweredConnectAsksAgainAtItsInterval)
{
    // A plain datagram socket takes the requests in and never replies. That keeps the attempt
    // unanswered while the test can count what was sent.
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    ASSERT_EQ(0, bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    // The port was left at zero for the bind, so the system chose one; this reads it back, in
    // network byte order, for the connect below.
    ASSERT_EQ(0, getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size));
    PeerPtr client = MakePeer();
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", ntohs(address.sin_port), "", 0, 6, 400));
    Inbox c;
    std::vector<uint64_t> requests;
    const uint64_t start = GetTimeMs();
    // The condition doubles as the receiver. It runs once per round and empties the socket without
    // blocking, so a request is timed to within about one round of its arrival.
    PumpUntil({ { client.get(), &c } }, [&] {
        uint8_t datagram[2048];
        while (recv(silent, datagram, sizeof(datagram), MSG_DONTWAIT) > 0)
            requests.push_back(GetTimeMs() - start);
        return c.Has(kIDConnectionAttemptFailed);
    });
    close(silent);
    EXPECT_TRUE(c.Has(kIDConnectionAttemptFailed));
    // Six attempts must put at least six requests on the wire. This also has to hold before the
    // gaps are looked at, since with fewer than two requests there would be none to measure.
    ASSERT_GE(requests.size(), 6u);
    // A gap may be the 400 ms interval plus 150 ms for scheduling. If the wait doubled after a
    // request, a gap would reach about 800 ms and fail here.
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_LE(requests[i] - requests[i - 1], 550u) << i;
}

// A client whose owner does not service it for longer than its attempts last (a long frame):
// the server answers and then drops the half-open connection at its own handshake time-out
// meanwhile. The stall is not counted against the attempts, and the attempt dropped during it
// starts again, whether the stall came right after the connect or after the server's first
// answer; slow frames alone leave it be. With nobody listening, the attempts still run out, on
// the time the client was serviced.
TEST(NetworkKitPeer, AStallOfTheOwnerDuringTheConnectSpendsNoneOfItsAttempts)
{
    // Services only the peers it is given for a stretch of time; one that is left out experiences
    // this as a stall of its owner. PumpUntil's own limit still applies to the stretch.
    const auto serviceFor = [](std::vector<std::pair<Peer*, Inbox*> > peers, uint64_t milliseconds) {
        const uint64_t end = GetTimeMs() + milliseconds;
        PumpUntil(peers, [end] { return GetTimeMs() >= end; });
    };
    // With 0 the stall begins right after Connect, before the client was ever pumped. With 1 it
    // begins once the client's observer has seen a datagram.
    for (int answersBeforeTheStall : { 0, 1 })
    {
        PeerPtr server = MakePeer(), client = MakePeer();
        PeerTimeouts quick;
        // Must stay well below the 1500 ms stall, so that the server gives up on the half-open
        // connection while the client is still silent.
        quick.handshakeMs = 300;
        server->SetTimeouts(quick);
        client->SetTimeouts(quick);
        ASSERT_TRUE(server->Startup(4, 1, 0) && client->Startup(2, 1, 0));
        server->SetMaximumIncomingConnections(2);
        int datagrams = 0;
        client->SetWireObserver([&](uint8_t*, size_t) { ++datagrams; });
        Inbox s, c;
        // Four attempts of 250 ms last about 1000 ms, less than the stall. If the stalled time
        // were counted, the attempt would be over by the time the client is pumped again.
        ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 4, 250));
        if (answersBeforeTheStall > 0)
            ASSERT_TRUE(PumpUntil({ { server.get(), &s }, { client.get(), &c } }, [&] { return datagrams >= answersBeforeTheStall; }));
        serviceFor({ { server.get(), &s } }, 1500);
        // Confirms the premise: the server holds no half-open connection any more, so the client
        // can get in only by starting again.
        EXPECT_EQ(0, server->GetHalfOpenConnectionCount()) << answersBeforeTheStall;
        // Stops on either outcome, so a failed attempt is reported by the checks below instead of
        // using up the whole waiting time.
        ASSERT_TRUE(PumpUntil({ { server.get(), &s }, { client.get(), &c } },
            [&] { return c.Has(kIDConnectionRequestAccepted) || c.Has(kIDConnectionAttemptFailed); })) << answersBeforeTheStall;
        EXPECT_TRUE(c.Has(kIDConnectionRequestAccepted)) << answersBeforeTheStall;
        EXPECT_FALSE(c.Has(kIDConnectionAttemptFailed)) << answersBeforeTheStall;
        EXPECT_TRUE(s.Has(kIDNewIncomingConnection)) << answersBeforeTheStall;
        // Starting again must not leave a second connection at the server.
        EXPECT_EQ(1, server->GetConnectionCount()) << answersBeforeTheStall;
        EXPECT_TRUE(client->IsConnected(Loopback(server->GetBoundPort()))) << answersBeforeTheStall;
    }

    // Slow frames alone (each longer than a gap counts) do not start the attempt over.
    {
        PeerPtr server = MakePeer(), client = MakePeer();
        ASSERT_TRUE(server->Startup(4, 1, 0) && client->Startup(2, 1, 0));
        server->SetMaximumIncomingConnections(2);
        Inbox s, c;
        ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
        // Fifteen frames bound the loop, and it ends early on either outcome. An attempt that
        // began anew after each slow frame would make no progress and would still be without a
        // result at the end.
        for (int frame = 0; frame < 15 && !c.Has(kIDConnectionRequestAccepted) && !c.Has(kIDConnectionAttemptFailed); ++frame)
        {
            // Twice the longest gap that is counted, so each pause of the client is over the
            // threshold. The server keeps running meanwhile and has its answer ready when the
            // client gets its single round.
            serviceFor({ { server.get(), &s } }, 2 * kLongestCountedServiceGapMs);
            PumpRounds({ { client.get(), &c } }, 1);
        }
        EXPECT_TRUE(c.Has(kIDConnectionRequestAccepted));
        EXPECT_EQ(1, server->GetConnectionCount());
    }

    const uint16_t deadPort = PortNobodyListensOn();
    PeerPtr lonely = MakePeer();
    ASSERT_TRUE(lonely->Startup(2, 1, 0));
    ASSERT_TRUE(lonely->Connect("127.0.0.1", deadPort, "", 0, 4, 250));
    Inbox l;
    // Longer than the 4 x 250 = 1000 ms the attempts would take if sleeping counted. The few
    // rounds after it must therefore not report a failure yet.
    SleepMs(1500);
    PumpRounds({ { lonely.get(), &l } }, 3);
    EXPECT_FALSE(l.Has(kIDConnectionAttemptFailed));
    const uint64_t serviced = GetTimeMs();
    EXPECT_TRUE(PumpUntil({ { lonely.get(), &l } }, [&] { return l.Has(kIDConnectionAttemptFailed); }));
    // Of the nominal 1000 ms at least half must pass while the client is serviced. The bound is
    // loose because the exact end depends on when the requests go out.
    EXPECT_GE(GetTimeMs() - serviced, 500u);
}

// An attempt given up after the server answered it (cancelled here; a stall of the owner does the
// same) leaves the server answering it for a while, and at its handshake time-out it sends a
// disconnect. The next attempt to that server must not take those for answers of its own: it
// connects, and stays connected when the server gives up on the old attempt.
TEST(NetworkKitPeer, AnAttemptStartedAgainIsNotEndedByTheAnswersToTheOneBefore)
{
    PeerPtr server = MakePeer(), client = MakePeer();
    PeerTimeouts quick;
    quick.handshakeMs = 300;
    // Only the server gets the short handshake time-out; the client keeps its own settings, so it
    // is the server that gives up first on the old attempt.
    server->SetTimeouts(quick);
    ASSERT_TRUE(server->Startup(4, 1, 0) && client->Startup(2, 1, 0));
    server->SetMaximumIncomingConnections(2);
    const SystemAddress address = Loopback(server->GetBoundPort());
    Inbox s, c;
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
    // Pumps the server alone. It has then taken up the first attempt, while the client has not yet
    // processed anything it was sent.
    ASSERT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return server->GetHalfOpenConnectionCount() == 1; }));
    // Passes false, unlike the graceful close in the test above, and follows at once with a
    // connect to the same address. The old half-open connection and the new attempt thus overlap.
    client->CloseConnection(address, false);
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
    ASSERT_TRUE(PumpUntil({ { server.get(), &s }, { client.get(), &c } },
        [&] { return c.Has(kIDConnectionRequestAccepted) || c.Has(kIDConnectionAttemptFailed); }));
    EXPECT_TRUE(c.Has(kIDConnectionRequestAccepted));
    EXPECT_FALSE(c.Has(kIDConnectionAttemptFailed));
    // Three time-outs, 900 ms, carry the pump past the moment when the server drops the old
    // attempt. A disconnect mistaken for the new connection would arrive within this stretch.
    const uint64_t end = GetTimeMs() + 3 * quick.handshakeMs;
    PumpUntil({ { server.get(), &s }, { client.get(), &c } }, [&] { return GetTimeMs() >= end; });
    EXPECT_FALSE(c.Has(kIDConnectionLost));
    EXPECT_FALSE(c.Has(kIDDisconnectionNotification));
    EXPECT_TRUE(client->IsConnected(address));
    EXPECT_EQ(1, server->GetConnectionCount());
}

TEST(NetworkKitPeer, AnUnconnectedPingIsAnsweredWithAPongAndCallsRunByName)
{
    PeerPtr server = MakePeer(), client = MakePeer();
    ASSERT_TRUE(server->Startup(2, 1, 0) && client->Startup(2, 1, 0));
    server->SetMaximumIncomingConnections(2);
    // The ping goes out before any Connect, so the pong has to come without a connection.
    ASSERT_TRUE(client->Ping("127.0.0.1", server->GetBoundPort()));
    Inbox s, c;
    const auto both = std::vector<std::pair<Peer*, Inbox*> >{ { server.get(), &s }, { client.get(), &c } };
    ASSERT_TRUE(PumpUntil(both, [&] { return c.Has(kIDPong); }));
    // The pong must carry the address of the server that answered, which is how a caller tells
    // several answers apart.
    EXPECT_EQ(server->GetBoundPort(), c.First(kIDPong)->systemAddress.port);
    EXPECT_TRUE(c.First(kIDPong)->raisedByKit);

    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
    ASSERT_TRUE(PumpUntil(both, [&] { return s.Has(kIDNewIncomingConnection) && c.Has(kIDConnectionRequestAccepted); }));
    int32_t received = 0;
    std::string calledName;
    // The handler does not run while the peers are pumped: the call arrives as a packet in the
    // inbox, and HandleCall below reads the name and runs the handler. The locals captured by
    // reference must live until then.
    server->RegisterCall("Greet", [&](BitStream& arguments, const Packet& sender, uint64_t, const std::string& name) {
        arguments.ReadInt32(received);
        calledName = name;
        EXPECT_EQ(client->GetIdentity(), sender.identity);
    });
    BitStream arguments;
    arguments.WriteInt32(42);
    ASSERT_TRUE(client->Call("Greet", arguments, kHighPriority, kReliableOrdered, 0, Loopback(server->GetBoundPort()), false, false, 0));
    ASSERT_TRUE(PumpUntil(both, [&] { return s.Has(kIDCall); }));
    // An empty text means that the call was carried out; the refusal further down returns one that
    // is not empty.
    EXPECT_EQ("", server->HandleCall(*s.First(kIDCall)));
    EXPECT_EQ(42, received);
    EXPECT_EQ("Greet", calledName);
    // A cut call message is refused with a text.
    Packet cut = *s.First(kIDCall);
    // Shortens a copy, so the packet in the inbox stays whole. Only the first four bytes remain,
    // too few for the complete call.
    cut.bytes.resize(4);
    EXPECT_NE("", server->HandleCall(cut));
}

namespace
{
    // A server and a client pumped together; the server may be secured and keep a password.
    struct SecuredPair
    {
        PeerPtr server = MakePeer();
        PeerPtr client = MakePeer();
        Inbox s, c;

        // Uses EXPECT because a constructor cannot contain gtest's ASSERT macros, which return
        // from the function they are in. A failed setup is reported, and the test goes on to its
        // own checks.
        explicit SecuredPair(bool secured, const char* password = "")
        {
            EXPECT_TRUE(server->Startup(4, 1, 0) && client->Startup(2, 1, 0));
            server->SetMaximumIncomingConnections(2);
            server->SetIncomingPassword(password, int(strlen(password)));
            // The first half short-circuits, so InitializeSecurity is called only for a secured
            // pair.
            EXPECT_TRUE(!secured || server->InitializeSecurity());
        }
        // Points into this object, so the list is valid only as long as the pair lives.
        std::vector<std::pair<Peer*, Inbox*> > Both() { return { { server.get(), &s }, { client.get(), &c } }; }
        SystemAddress Server() const { return Loopback(server->GetBoundPort()); }
        // An empty password is passed with length 0, and a null preset key means that the caller
        // expects no particular server key.
        bool Connect(const char* password = "", const uint8_t* presetKey = nullptr)
        {
            return client->Connect("127.0.0.1", server->GetBoundPort(), password, int(strlen(password)), 12, 500, presetKey);
        }
        // Waits for the client's outcome: the first kit message that ends its connect.
        uint8_t Outcome()
        {
            const uint8_t ends[] = { kIDConnectionRequestAccepted, kIDSecurityKeyMismatch, kIDInvalidPassword, kIDConnectionAttemptFailed };
            // Zero means that no outcome has come yet. It is also what the caller gets when the
            // time runs out, and it then fails the comparison with the expected id.
            uint8_t got = 0;
            PumpUntil(Both(), [&] {
                // Does not stop at the first match: if the inbox held more than one of these ids,
                // the later one in the list would be returned.
                for (uint8_t id : ends)
                    if (c.Has(id))
                        got = id;
                return got != 0;
            });
            return got;
        }
    };

    // The first byte becomes the message id 200 that the tests wait for, and the rest is the fill:
    // size 4 with 'a' gives 200, 'a', 'a', 'a'. The size must be at least 1, because byte 0 is
    // always written.
    std::vector<uint8_t> Payload(size_t size, char fill)
    {
        std::vector<uint8_t> bytes(size, uint8_t(fill));
        bytes[0] = 200;
        return bytes;
    }

    BitStream StreamOf(const std::vector<uint8_t>& bytes)
    {
        BitStream stream;
        stream.WriteBytes(bytes.data(), bytes.size());
        return stream;
    }
}

TEST(NetworkKitSecurity, PresetKeysAndPasswordsDecideTheOutcomeOfASecuredConnect)
{
    enum PresetKind { kNoPreset, kServerKey, kOtherKey };
    // The two passwords are separate, so a case can describe a client that gives a wrong one,
    // gives none, or gives one to a server that asks for none.
    struct Case { bool secured; PresetKind preset; const char* serverPassword; const char* clientPassword; uint8_t outcome; const char* what; };
    const Case cases[] = {
        { true, kNoPreset, "", "", kIDConnectionRequestAccepted, "secured, nothing preset" },
        { true, kServerKey, "", "", kIDConnectionRequestAccepted, "secured, the server's key preset" },
        { true, kServerKey, "Harbor!7", "Harbor!7", kIDConnectionRequestAccepted, "secured with the right password" },
        { true, kServerKey, "Harbor!7", "Harbor!8", kIDInvalidPassword, "secured with a wrong password" },
        { true, kOtherKey, "", "", kIDSecurityKeyMismatch, "another key preset" },
        { false, kOtherKey, "", "", kIDSecurityKeyMismatch, "a key preset for a server without security" },
        { false, kNoPreset, "Harbor!7", "Harbor!7", kIDConnectionRequestAccepted, "a password without security, right" },
        { false, kNoPreset, "Harbor!7", "Harbor!8", kIDInvalidPassword, "a password without security, wrong" },
        { false, kNoPreset, "Harbor!7", "", kIDInvalidPassword, "a password without security, none given" },
        { false, kNoPreset, "", "Harbor!7", kIDConnectionRequestAccepted, "a password given to a server without one" },
    };
    for (const Case& test : cases)
    {
        SecuredPair pair(test.secured, test.serverPassword);
        uint8_t key[kHandshakeKeyBytes] = {};
        // Does two things: it checks that only a secured server has a public key to hand out, and
        // it leaves that key in the buffer for the cases that preset the server's key.
        EXPECT_EQ(test.secured, pair.server->GetPublicKey(key)) << test.what;
        // Overwrites the buffer with the key of an unrelated peer. It is a properly generated key,
        // so the mismatch comes from whose key it is and not from its form.
        if (test.preset == kOtherKey)
        {
            PeerPtr other = MakePeer();
            ASSERT_TRUE(other->InitializeSecurity() && other->GetPublicKey(key));
        }
        ASSERT_TRUE(pair.Connect(test.clientPassword, test.preset == kNoPreset ? nullptr : key)) << test.what;
        EXPECT_EQ(test.outcome, pair.Outcome()) << test.what;
        const bool accepted = test.outcome == kIDConnectionRequestAccepted;
        // An accepted client may know its outcome before the server has raised its notice, so this
        // waits for it. In a refused case the condition holds as soon as a round ends without such
        // a notice.
        EXPECT_TRUE(PumpUntil(pair.Both(), [&] { return pair.s.Has(kIDNewIncomingConnection) == accepted; })) << test.what;
        if (!accepted)
            continue;
        // A password secures the link by itself, and proves each end to the other; a preset key
        // proves the server.
        const bool password = strlen(test.serverPassword) > 0;
        // Secured with nothing preset is sealed but not authenticated, since nothing told the
        // client whose key to expect. The server's password decides, not the client's: in the last
        // case the client gives one to an unsecured server without one, and the link is neither.
        EXPECT_EQ(test.secured || password, pair.client->IsConnectionSealed(pair.Server())) << test.what;
        EXPECT_EQ(password || test.preset == kServerKey, pair.client->IsConnectionAuthenticated(pair.Server())) << test.what;
        // Messages flow both ways over the connection.
        ASSERT_TRUE(pair.client->Send(StreamOf(Payload(16, 'a')), kHighPriority, kReliableOrdered, 0, pair.Server(), false));
        // The server sends by broadcast, an unassigned address with the flag set; the only
        // connected peer is this client.
        ASSERT_TRUE(pair.server->Send(StreamOf(Payload(16, 'b')), kHighPriority, kReliableOrdered, 0, kUnassignedAddress, true));
        ASSERT_TRUE(PumpUntil(pair.Both(), [&] { return pair.s.Has(200) && pair.c.Has(200); })) << test.what;
        EXPECT_EQ(Payload(16, 'a'), pair.s.First(200)->bytes) << test.what;
        EXPECT_EQ(Payload(16, 'b'), pair.c.First(200)->bytes) << test.what;
    }
}

TEST(NetworkKitSecurity, ACapturedDatagramHoldsNoPlaintextPayloadOnlyWhenSecured)
{
    const std::string marker = "LanternMarker-0042";
    // The plain run is the control for the secured one: the same message has to be found in the
    // first capture and be absent from the second.
    for (bool secured : { false, true })
    {
        SecuredPair pair(secured);
        std::vector<std::vector<uint8_t> > wire;
        auto capture = [&](const uint8_t* data, size_t length) { wire.emplace_back(data, data + length); };
        // Set before the connect, so the handshake is part of the capture as well as the messages.
        pair.server->SetWireObserver(capture);
        pair.client->SetWireObserver(capture);
        ASSERT_TRUE(pair.Connect());
        ASSERT_EQ(kIDConnectionRequestAccepted, pair.Outcome());
        BitStream message;
        message.WriteUInt8(kIDTimestamp);
        message.WriteUInt64(GetTimeMs());
        message.WriteUInt8(200);
        message.WriteBytes(marker.data(), marker.size());
        ASSERT_TRUE(pair.client->Send(message, kHighPriority, kReliableOrdered, 0, pair.Server(), false));
        ASSERT_TRUE(pair.server->Send(message, kHighPriority, kReliableOrdered, 0, kUnassignedAddress, true));
        ASSERT_TRUE(PumpUntil(pair.Both(), [&] { return pair.s.Has(kIDTimestamp) && pair.c.Has(kIDTimestamp); }));
        // Delivered whole, the time turned into local time, either way.
        const Packet& got = *pair.s.First(kIDTimestamp);
        // Sealing must not change the length that is delivered: 1 byte of id, 8 of time, 1 of
        // inner id and 18 of marker make 28.
        ASSERT_EQ(message.GetNumberOfBytesUsed(), got.bytes.size());
        // Byte 0 is the timestamp id and bytes 1 to 8 hold the time, so the inner id is at 9 and
        // the marker starts at 10. The time itself is not compared, because it is converted on
        // arrival.
        EXPECT_EQ(200, got.bytes[9]);
        EXPECT_TRUE(std::equal(marker.begin(), marker.end(), got.bytes.begin() + 10));
        // Counts the datagrams that contain the whole marker in one piece.
        const auto visible = std::count_if(wire.begin(), wire.end(), [&](const std::vector<uint8_t>& datagram) {
            return std::search(datagram.begin(), datagram.end(), marker.begin(), marker.end()) != datagram.end();
        });
        // Without security the capture does see it, so the capture itself works.
        EXPECT_EQ(secured, visible == 0) << (secured ? "secured" : "plain");
    }
}

TEST(NetworkKitSecurity, ATamperedPacketIsDroppedAsModifiedAndTheConnectionGoesOn)
{
    SecuredPair pair(true);
    ASSERT_TRUE(pair.Connect());
    ASSERT_EQ(kIDConnectionRequestAccepted, pair.Outcome());
    ASSERT_TRUE(PumpUntil(pair.Both(), [&] { return pair.s.Has(kIDNewIncomingConnection); }));
    // Flip one byte inside the first datagram that carries the large sealed message.
    const size_t kSize = 200;
    bool damaged = false;
    pair.server->SetWireObserver([&](uint8_t* data, size_t length) {
        // Only a datagram long enough for the 200 bytes and their seal qualifies, which lets small
        // traffic pass untouched. The flag limits the damage to one datagram.
        if (!damaged && length >= kSize + SecureChannel::kOverhead)
        {
            // Counts from the end of the datagram, 100 bytes back, so the position does not depend
            // on how long the headers in front are.
            data[length - kSize / 2] ^= 0x40;
            damaged = true;
        }
    });
    ASSERT_TRUE(pair.client->Send(StreamOf(Payload(kSize, 'x')), kHighPriority, kReliableOrdered, 0, pair.Server(), false));
    ASSERT_TRUE(PumpUntil(pair.Both(), [&] { return pair.s.Has(kIDModifiedPacket); }));
    EXPECT_TRUE(damaged);
    EXPECT_FALSE(pair.s.Has(200));
    // The notice still names the sender, so the receiver can tell whose packet was altered.
    EXPECT_EQ(pair.client->GetIdentity(), pair.s.First(kIDModifiedPacket)->identity);
    // A later message still opens.
    ASSERT_TRUE(pair.client->Send(StreamOf(Payload(8, 'y')), kHighPriority, kReliableOrdered, 0, pair.Server(), false));
    ASSERT_TRUE(PumpUntil(pair.Both(), [&] { return pair.s.Has(200); }));
    // The inbox was not cleared, so the first message with id 200 being the 'y' one shows that the
    // damaged 'x' message was not delivered late either.
    EXPECT_EQ(Payload(8, 'y'), pair.s.First(200)->bytes);
    EXPECT_EQ(1, pair.server->GetConnectionCount());
}

TEST(NetworkKitSecurity, SealedBytesOpenOnceWholeAndWithTheOtherSidesKeys)
{
    KeyPair server, client, stranger;
    ASSERT_TRUE(server.Generate() && client.Generate() && stranger.Generate());
    SecureChannel serverSide, clientSide, strangerSide;
    // Each side combines its own key pair with the other's public key. The server side is derived
    // for this client alone, so what the stranger seals for the same server does not fit it.
    ASSERT_TRUE(serverSide.DeriveAsServer(server, client.publicKey));
    ASSERT_TRUE(clientSide.DeriveAsClient(client, server.publicKey));
    ASSERT_TRUE(strangerSide.DeriveAsClient(stranger, server.publicKey));
    const int lane = SecureChannel::Lane(0, kLaneReliable);
    const std::vector<uint8_t> plain = Payload(24, 'p');
    std::vector<uint8_t> sealed, foreign, opened;
    // Both seal the same bytes on the same lane, so the two results differ by their keys and not
    // by their content.
    clientSide.Seal(lane, plain.data(), plain.size(), sealed);
    strangerSide.Seal(lane, plain.data(), plain.size(), foreign);
    ASSERT_EQ(plain.size() + SecureChannel::kOverhead, sealed.size());

    // Its own seal, a stranger's, a cut one, an empty seal, and a lane or counter changed on the
    // way do not open: the lane and the counter are part of what is authenticated.
    std::vector<uint8_t> otherLane = sealed, otherCounter = sealed;
    // Byte 0 of a seal holds the lane, and byte 8 belongs to the counter. Both travel readable,
    // and changing either has to make the opening fail.
    otherLane[0] = uint8_t(SecureChannel::Lane(0, kLaneUnsequenced));
    otherCounter[8] ^= 2;
    // The client cannot open what it sealed itself, because the two directions do not share a key.
    // These refusals come before the proper opening on purpose: a damaged seal must not use up the
    // counter, or the genuine one would afterwards be taken for a replay.
    EXPECT_EQ(SecureChannel::kDamaged, clientSide.Open(sealed.data(), sealed.size(), opened));
    EXPECT_EQ(SecureChannel::kDamaged, serverSide.Open(foreign.data(), foreign.size(), opened));
    EXPECT_EQ(SecureChannel::kDamaged, serverSide.Open(sealed.data(), sealed.size() - 1, opened));
    // A length of exactly the overhead leaves no room for content, so it is refused even though
    // nothing is missing from the seal's own fields.
    EXPECT_EQ(SecureChannel::kDamaged, serverSide.Open(sealed.data(), SecureChannel::kOverhead, opened));
    EXPECT_EQ(SecureChannel::kDamaged, serverSide.Open(otherLane.data(), otherLane.size(), opened));
    EXPECT_EQ(SecureChannel::kDamaged, serverSide.Open(otherCounter.data(), otherCounter.size(), opened));

    // Whole and with the right keys it opens, once.
    ASSERT_EQ(SecureChannel::kOpened, serverSide.Open(sealed.data(), sealed.size(), opened));
    EXPECT_EQ(plain, opened);
    // A repeat gets a result of its own, so the caller can tell a duplicate from a damaged packet.
    EXPECT_EQ(SecureChannel::kReplayed, serverSide.Open(sealed.data(), sealed.size(), opened));

    // A key that is no valid point is refused.
    const uint8_t zero[kHandshakeKeyBytes] = {};
    EXPECT_FALSE(clientSide.DeriveAsClient(client, zero));
}

TEST(NetworkKitSecurity, ReplayWindowsTakeEachCounterOnceOrderedLanesOnlyRising)
{
    struct Step { uint64_t counter; bool fresh; };
    struct Case { bool ordered; std::vector<Step> steps; const char* what; };
    const uint64_t w = ReplayWindow::kWindow;
    // An ordered lane takes only rising counters: after 7, the unseen 3 is refused. An unordered
    // one takes late counters once: after 5 come 3 and 4, but no second 3. With w as the window,
    // 10 + w makes 10 too old, being w behind, while 11 is w - 1 behind and still fits the oldest
    // slot. After the jump to 2 + 5w, 3 is far too old, but 1 + 5w is just one behind and unseen.
    // Counter 0 is refused where it is tried.
    const Case cases[] = {
        { true, { { 1, true }, { 2, true }, { 2, false }, { 1, false }, { 7, true }, { 3, false }, { 0, false } }, "ordered" },
        { false, { { 5, true }, { 3, true }, { 4, true }, { 5, false }, { 3, false }, { 0, false } }, "unordered, late ones taken once" },
        { false, { { 10, true }, { 10 + w, true }, { 10, false }, { 11, true }, { 11, false }, { 10 + w + 1, true } },
            "unordered, the window's oldest slot and beyond" },
        { false, { { 2, true }, { 2 + 5 * w, true }, { 3, false }, { 1 + 5 * w, true } }, "unordered, a jump clears the window" },
    };
    for (const Case& c : cases)
    {
        ReplayWindow window(c.ordered);
        for (const Step& step : c.steps)
        {
            // Asking does not record anything; Mark does. Only counters found fresh are marked, so
            // a refused one leaves the window as it was for the next step.
            EXPECT_EQ(step.fresh, window.IsFresh(step.counter)) << c.what << ", counter " << step.counter;
            if (step.fresh)
                window.Mark(step.counter);
        }
    }
}

TEST(NetworkKitPeer, ARelayedCallCarriesTheRelayNumberAndFinalTargetAheadOfTheCall)
{
    PeerPtr relay = MakePeer(), client = MakePeer();
    ASSERT_TRUE(relay->Startup(2, 1, 0) && client->Startup(2, 1, 0));
    relay->SetMaximumIncomingConnections(2);
    ASSERT_TRUE(client->Connect("127.0.0.1", relay->GetBoundPort(), "", 0, 12, 500));
    Inbox r, c;
    const auto both = std::vector<std::pair<Peer*, Inbox*> >{ { relay.get(), &r }, { client.get(), &c } };
    ASSERT_TRUE(PumpUntil(both, [&] { return r.Has(kIDNewIncomingConnection) && c.Has(kIDConnectionRequestAccepted); }));
    int32_t received = 0;
    uint64_t receivedTime = 0;
    // The time is the third argument the handler receives. Both locals are overwritten in the
    // second case, so the checks at the end of the loop body always concern the current call.
    relay->RegisterCall("Greet", [&](BitStream& arguments, const Packet&, uint64_t time, const std::string&) {
        arguments.ReadInt32(received);
        receivedTime = time;
    });
    struct Case { uint8_t relayMessage; bool timestamp; };
    // The two cases use different message numbers because the inbox keeps the first packet; with
    // one number the second wait would end at once on the old packet.
    for (const Case& test : { Case{ 133, true }, Case{ 134, false } })
    {
        // Ports 4133 and 4134 serve only as recognizable addresses. Nothing is sent to them,
        // because the test plays the forwarding itself.
        const SystemAddress finalTarget = Loopback(uint16_t(4000 + test.relayMessage));
        BitStream arguments;
        arguments.WriteInt32(test.relayMessage);
        ASSERT_TRUE(client->CallThroughRelay("Greet", arguments, kHighPriority, kReliableOrdered, 0, Loopback(relay->GetBoundPort()),
            test.relayMessage, finalTarget, test.timestamp, 777));
        ASSERT_TRUE(PumpUntil(both, [&] { return r.Has(test.relayMessage); }));
        // The relay reads the number and the target, then forwards the call from byte 7 unchanged.
        const Packet& framed = *r.First(test.relayMessage);
        // Skips the relay number in byte 0. An address takes six bytes, four for the octets and
        // two for the port, so the call itself starts at byte 7.
        BitStream header(framed.data() + 1, 6);
        SystemAddress target;
        ASSERT_TRUE(header.ReadAddress(target));
        EXPECT_EQ(finalTarget, target);
        Packet forwarded = framed;
        forwarded.bytes.erase(forwarded.bytes.begin(), forwarded.bytes.begin() + 7);
        // Without its header the rest is a complete message again: it starts with the timestamp id
        // when a time was asked for, and with the call id otherwise.
        EXPECT_EQ(test.timestamp ? kIDTimestamp : kIDCall, forwarded.bytes[0]);
        EXPECT_EQ("", relay->HandleCall(forwarded));
        EXPECT_EQ(test.relayMessage, received);
        // The handler gets the 777 given to the call when it was sent with a timestamp, and 0 when
        // it was not, although 777 was passed in both cases.
        EXPECT_EQ(test.timestamp ? 777u : 0u, receivedTime);
    }
}
