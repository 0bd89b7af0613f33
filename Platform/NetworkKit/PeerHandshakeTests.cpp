#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Platform/NetworkKit/Handshake.h"
#include "Platform/NetworkKit/NetworkKitTestSupport.h"
#include "Platform/NetworkKit/PasswordKey.h"
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/SecureChannel.h"

using namespace NetworkKit;

// The kit's handshake and sealed channel against peers that do not play by its rules: bare ENet
// hosts that never answer, peers that run the handshake from the kit's own building blocks to replay what
// they sealed or to pose as a server, and an eavesdropper with the whole capture.

namespace
{
    uint64_t s_Now = 0;
    uint64_t SteppedClock() { return s_Now; }

    // Steps the clock while the peers are serviced: time a peer is not serviced does not count
    // against its handshakes.
    void Elapse(uint64_t milliseconds, std::vector<std::pair<Peer*, Inbox*> > peers, const std::vector<Pump>& extra)
    {
        while (milliseconds > 0)
        {
            const uint64_t step = std::min<uint64_t>(milliseconds, 100);
            s_Now += step;
            milliseconds -= step;
            PumpRounds(peers, 1, extra);
        }
    }

    const uint8_t kControl = 1;

    void WaitFor(const PasswordKeyDerivation& derivation)
    {
        while (!derivation.IsDone())
            std::this_thread::yield();
    }

    bool Contains(const std::vector<uint8_t>& datagram, const uint8_t* bytes, size_t length)
    {
        return std::search(datagram.begin(), datagram.end(), bytes, bytes + length) != datagram.end();
    }

    // A control message in a capture: the kit writes one per packet, at the end of its datagram.
    bool FindControlMessage(const std::vector<std::vector<uint8_t> >& wire, uint8_t kind, uint64_t identity, HandshakeMessage& out)
    {
        for (const std::vector<uint8_t>& datagram : wire)
            for (size_t at = 0; at < datagram.size(); ++at)
            {
                HandshakeMessage message;
                if (message.Read(datagram.data() + at, datagram.size() - at) && message.kind == kind && message.identity == identity)
                {
                    out = message;
                    return true;
                }
            }
        return false;
    }

    // What a password proof is bound to, from the hello and the client's key.
    HandshakeTranscript TranscriptOf(const HandshakeMessage& hello, const uint8_t clientKey[kHandshakeKeyBytes])
    {
        HandshakeTranscript transcript;
        memcpy(transcript.serverKey, hello.publicKey, kHandshakeKeyBytes);
        memcpy(transcript.clientKey, clientKey, kHandshakeKeyBytes);
        memcpy(transcript.nonce, hello.nonce, kHandshakeNonceBytes);
        memcpy(transcript.salt, hello.salt, kPasswordSaltBytes);
        return transcript;
    }

    std::vector<uint8_t> BytesOf(const HandshakeMessage& message)
    {
        BitStream out;
        message.Write(out);
        return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
    }

    // A client made of the kit's building blocks over bare ENet: it answers the hello, proves the password
    // inside the sealed channel and then seals what the test gives it, sent however the test likes.
    struct HandMadeClient
    {
        RawENetPeer enet;
        KeyPair own;
        SecureChannel channel;
        HandshakeTranscript transcript;
        std::string password;
        bool accepted = false;
        uint8_t rejected = 0;

        void Service()
        {
            enet.Service();
            for (RawENetPeer::Received& received : enet.GetReceived())
            {
                std::vector<uint8_t> bytes;
                if (!channel.IsActive())
                    bytes = received.bytes;
                else if (channel.Open(received.bytes.data(), received.bytes.size(), bytes) != SecureChannel::kOpened)
                    continue;
                HandshakeMessage message;
                if (received.channel != kControl || !message.Read(bytes.data(), bytes.size()))
                    continue;
                if (message.kind == kHandshakeHello)
                    OnHello(message);
                accepted = accepted || message.kind == kHandshakeAccept;
                rejected = message.kind == kHandshakeReject ? message.reason : rejected;
            }
            enet.GetReceived().clear();
        }

        void OnHello(const HandshakeMessage& hello)
        {
            HandshakeMessage auth;
            auth.kind = kHandshakeAuth;
            auth.identity = 77;
            auth.secured = hello.secured;
            ASSERT_TRUE(own.Generate());
            memcpy(auth.publicKey, own.publicKey, kHandshakeKeyBytes);
            enet.Send(kControl, BytesOf(auth), true);
            if (!hello.secured)
                return;
            ASSERT_TRUE(channel.DeriveAsClient(own, hello.publicKey));
            if (!hello.passwordRequired)
                return;
            transcript = TranscriptOf(hello, own.publicKey);
            PasswordKeyDerivation key(password, hello.salt, PasswordHashCost::Minimum());
            WaitFor(key);
            HandshakeMessage proof;
            proof.kind = kHandshakeProof;
            MakePasswordProof(key.GetKey(), kClientProof, transcript, proof.proof);
            SendSealed(kControl, kLaneReliable, BytesOf(proof), true);
        }

        std::vector<uint8_t> Seal(uint8_t enetChannel, LaneOrder order, const std::vector<uint8_t>& plain)
        {
            std::vector<uint8_t> sealed;
            channel.Seal(SecureChannel::Lane(enetChannel, order), plain.data(), plain.size(), sealed);
            return sealed;
        }
        void SendSealed(uint8_t enetChannel, LaneOrder order, const std::vector<uint8_t>& plain, bool reliable)
        {
            enet.Send(enetChannel, Seal(enetChannel, order, plain), reliable);
        }
    };

    std::vector<uint8_t> CallMessage(const char* name, int32_t value)
    {
        BitStream arguments;
        arguments.WriteInt32(value);
        BitStream call;
        call.WriteUInt8(kIDCall);
        call.WriteString(name, 255);
        call.WriteUInt32(uint32_t(arguments.GetNumberOfBitsUsed()));
        call.WriteStreamBits(arguments, arguments.GetNumberOfBitsUsed());
        return std::vector<uint8_t>(call.GetData(), call.GetData() + call.GetNumberOfBytesUsed());
    }
}

TEST(NetworkKitHostile, HalfOpenAttackersTakeNoSlotAndGoAtTheHandshakeTimeOut)
{
    s_Now = 1000000;
    PeerPtr server = MakeTestPeer();
    server->SetClock(&SteppedClock);
    server->SetMaximumHalfOpenConnections(3);
    ASSERT_TRUE(server->Startup(4, 1, 0));
    server->SetMaximumIncomingConnections(2);
    std::vector<HeldBackNewcomers::Told> told;
    server->SetHeldBackObserver([&](const HeldBackNewcomers::Told& one) { told.push_back(one); });
    Inbox s;
    // Five bare ENet clients connect from one address, take the hello and never answer it: more
    // than the cap. Beyond it a newcomer is turned away while the address's oldest has waited less
    // than the grace (a fifth of the handshake time-out), and takes that one's slot when its
    // transport asks again after it; the next takes the next oldest's, which waited as long.
    const uint64_t graceMs = server->GetTimeouts().handshakeMs / 5;
    std::vector<std::unique_ptr<RawENetPeer> > attackers;
    const Pump attack = [&] {
        for (auto& attacker : attackers)
            attacker->Service();
    };
    for (int i = 0; i < 5; ++i)
    {
        attackers.emplace_back(new RawENetPeer());
        RawENetPeer& attacker = *attackers.back();
        ASSERT_TRUE(attacker.Connect(server->GetBoundPort()));
        if (i == 3)
        {
            PumpRounds({ { server.get(), &s } }, 50, { attack });
            EXPECT_TRUE(attacker.GetReceived().empty()) << i;
            EXPECT_EQ(3, server->GetHalfOpenConnectionCount());
            Elapse(graceMs, { { server.get(), &s } }, { attack });
        }
        ASSERT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return !attacker.GetReceived().empty(); }, { attack })) << i;
        Elapse(10, { { server.get(), &s } }, { attack });
    }
    EXPECT_EQ(3, server->GetHalfOpenConnectionCount());
    EXPECT_EQ(0, server->GetConnectionCount());
    EXPECT_FALSE(s.Has(kIDNewIncomingConnection));

    // Real clients from that address still fill both slots, the first once the oldest attacker
    // has waited out the grace, and a third finds them full.
    std::vector<PeerPtr> clients;
    std::vector<Inbox> inboxes(3);
    for (int i = 0; i < 3; ++i)
    {
        Elapse(graceMs, { { server.get(), &s } }, { attack });
        clients.push_back(MakeTestPeer());
        ASSERT_TRUE(clients.back()->Startup(2, 1, 0));
        ASSERT_TRUE(clients.back()->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
        const uint8_t expected = i < 2 ? kIDConnectionRequestAccepted : kIDNoFreeIncomingConnections;
        EXPECT_TRUE(PumpUntil({ { server.get(), &s }, { clients.back().get(), &inboxes[size_t(i)] } },
            [&] { return inboxes[size_t(i)].Has(expected); }, { attack })) << i;
    }
    EXPECT_EQ(2, server->GetConnectionCount());
    EXPECT_LE(server->GetHalfOpenConnectionCount(), 3);

    // At the time-out the attackers left are dropped with a notice; the clients stay.
    Elapse(5000, { { server.get(), &s } }, { attack });
    EXPECT_TRUE(PumpUntil({ { server.get(), &s } }, [&] {
        return server->GetHalfOpenConnectionCount() == 0 && std::any_of(attackers.begin(), attackers.end(), [](const auto& a) { return a->WasDisconnected(); });
    }, { attack }));
    EXPECT_EQ(2, server->GetConnectionCount());
    EXPECT_FALSE(s.Has(kIDConnectionLost) || s.Has(kIDDisconnectionNotification));

    // Each newcomer that found the address at its share was held back: the first three told one
    // by one, the rest counted and told when the server stops.
    const uint64_t heldBack = server->GetHeldBackNewcomerCount();
    EXPECT_GE(heldBack, 4u);
    server->Shutdown(0);
    ASSERT_EQ(4u, told.size());
    for (size_t i = 0; i < told.size(); ++i)
        EXPECT_EQ(Loopback(0).binaryAddress, told[i].host);
    EXPECT_EQ(HeldBackNewcomers::kTellLine, told[0].telling);
    EXPECT_EQ(HeldBackNewcomers::kTellLine, told[1].telling);
    EXPECT_EQ(HeldBackNewcomers::kTellLineAndLast, told[2].telling);
    EXPECT_EQ(3u, told[2].count);
    EXPECT_EQ(HeldBackNewcomers::kTellCount, told[3].telling);
    EXPECT_EQ(heldBack - 3, told[3].count);
}

// The transport drops a connection still in its own handshake without an event (here the other
// end disconnects instead of acknowledging the connect reply) and gives its peer to the next newcomer:
// the kit's record of the dropped connection goes with it, so the newcomer's connection is its
// own, under its own address.
TEST(NetworkKitHostile, ARecordOfAConnectionTheTransportDroppedGoesBeforeItsPeerServesANewcomer)
{
    PeerPtr server = MakeTestPeer();
    ASSERT_TRUE(server->Startup(1, 1, 0));
    server->SetMaximumIncomingConnections(1);
    Inbox s;
    RawENetPeer quitter;
    ASSERT_TRUE(quitter.ConnectAndDisconnectBeforeTheAcknowledgement(server->GetBoundPort(), [&] { PumpRounds({ { server.get(), &s } }, 1); }));
    PumpRounds({ { server.get(), &s } }, 20);
    EXPECT_EQ(0, server->GetHalfOpenConnectionCount());

    PeerPtr client = MakeTestPeer();
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
    Inbox c;
    const auto both = std::vector<std::pair<Peer*, Inbox*> > { { server.get(), &s }, { client.get(), &c } };
    ASSERT_TRUE(PumpUntil(both, [&] { return c.Has(kIDConnectionRequestAccepted) && s.Has(kIDNewIncomingConnection); }));
    EXPECT_EQ(client->GetBoundPort(), s.First(kIDNewIncomingConnection)->systemAddress.port);
    EXPECT_TRUE(server->IsConnected(s.First(kIDNewIncomingConnection)->systemAddress));
    EXPECT_EQ(0, server->GetHalfOpenConnectionCount());
}

TEST(NetworkKitHostile, AServerThatStaysSilentEndsTheConnectAtTheHandshakeTimeOut)
{
    s_Now = 2000000;
    RawENetPeer silent(true);
    PeerPtr client = MakeTestPeer();
    client->SetClock(&SteppedClock);
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", silent.GetPort(), "Harbor!7", 8, 12, 500));
    Inbox c;
    ASSERT_TRUE(PumpUntil({ { client.get(), &c } }, [&] { return silent.IsConnected(); }, { [&] { silent.Service(); } }));
    Elapse(4999, { { client.get(), &c } }, { [&] { silent.Service(); } });
    PumpRounds({ { client.get(), &c } }, 20, { [&] { silent.Service(); } });
    EXPECT_FALSE(c.Has(kIDConnectionAttemptFailed));
    Elapse(1, { { client.get(), &c } }, { [&] { silent.Service(); } });
    EXPECT_TRUE(PumpUntil({ { client.get(), &c } }, [&] { return c.Has(kIDConnectionAttemptFailed); }, { [&] { silent.Service(); } }));
}

TEST(NetworkKitHostile, ACapturedPasswordHandshakeHoldsNoProofAndNoPasswordInTheClear)
{
    const std::string password = "TidalQuartz-88";
    PeerPtr server = MakeTestPeer(), client = MakeTestPeer();
    ASSERT_TRUE(server->Startup(4, 1, 0) && client->Startup(2, 1, 0));
    server->SetMaximumIncomingConnections(2);
    server->SetIncomingPassword(password.data(), int(password.size()));
    std::vector<std::vector<uint8_t> > wire;
    const auto capture = [&](const uint8_t* data, size_t length) { wire.emplace_back(data, data + length); };
    server->SetWireObserver(capture);
    client->SetWireObserver(capture);
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), password.data(), int(password.size()), 12, 500));
    Inbox s, c;
    ASSERT_TRUE(PumpUntil({ { server.get(), &s }, { client.get(), &c } },
        [&] { return c.Has(kIDConnectionRequestAccepted) && s.Has(kIDNewIncomingConnection); }));
    const SystemAddress clientAddress = s.First(kIDNewIncomingConnection)->systemAddress;
    EXPECT_TRUE(client->IsConnectionSealed(Loopback(server->GetBoundPort())) && server->IsConnectionSealed(clientAddress));
    EXPECT_TRUE(client->IsConnectionAuthenticated(Loopback(server->GetBoundPort())) && server->IsConnectionAuthenticated(clientAddress));

    // Everything a guesser could test a guess against is the proofs of this exchange: even for
    // the right password, neither is anywhere in the capture.
    HandshakeMessage hello, auth;
    ASSERT_TRUE(FindControlMessage(wire, kHandshakeHello, server->GetIdentity(), hello));
    ASSERT_TRUE(FindControlMessage(wire, kHandshakeAuth, client->GetIdentity(), auth));
    ASSERT_TRUE(hello.secured && hello.passwordRequired && auth.secured);
    const HandshakeTranscript transcript = TranscriptOf(hello, auth.publicKey);
    PasswordKeyDerivation key(password, hello.salt, PasswordHashCost::Minimum());
    WaitFor(key);
    uint8_t clientProof[kHandshakeProofBytes], serverProof[kHandshakeProofBytes];
    MakePasswordProof(key.GetKey(), kClientProof, transcript, clientProof);
    MakePasswordProof(key.GetKey(), kServerProof, transcript, serverProof);
    for (const std::vector<uint8_t>& datagram : wire)
    {
        EXPECT_FALSE(Contains(datagram, clientProof, sizeof(clientProof)));
        EXPECT_FALSE(Contains(datagram, serverProof, sizeof(serverProof)));
        EXPECT_FALSE(Contains(datagram, reinterpret_cast<const uint8_t*>(password.data()), password.size()));
    }

    // That proof is the one the server takes: a client made of the kit's building blocks gets in with it.
    HandMadeClient handMade;
    handMade.password = password;
    ASSERT_TRUE(handMade.enet.Connect(server->GetBoundPort()));
    EXPECT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return handMade.accepted; }, { [&] { handMade.Service(); } }));
}

TEST(NetworkKitHostile, SealedBytesReframedInFreshCommandsAreTakenOnceAndReportedOnce)
{
    PeerPtr server = MakeTestPeer();
    ASSERT_TRUE(server->Startup(4, 1, 0) && server->InitializeSecurity());
    server->SetMaximumIncomingConnections(2);
    std::vector<int32_t> values;
    server->RegisterCall("Hit", [&](BitStream& arguments, const Packet&, uint64_t, const std::string&) {
        int32_t value = 0;
        arguments.ReadInt32(value);
        values.push_back(value);
    });
    HandMadeClient attacker;
    ASSERT_TRUE(attacker.enet.Connect(server->GetBoundPort()));
    Inbox s;
    const Pump attack = [&] { attacker.Service(); };
    const auto run = [&](const std::function<bool()>& done) {
        return PumpUntil({ { server.get(), &s } }, [&] {
            for (auto& packet : s.packets)
                if (packet->bytes[0] == kIDCall)
                {
                    EXPECT_EQ("", server->HandleCall(*packet));
                    packet->bytes[0] = 0; // ran
                }
            return done();
        }, { attack });
    };
    ASSERT_TRUE(run([&] { return attacker.accepted; }));

    // One sealed call, sent four times in fresh ENet commands: reliable ones and an unsequenced
    // one; the lane inside the seal is what counts.
    const std::vector<uint8_t> sealed = attacker.Seal(0, kLaneReliable, CallMessage("Hit", 1));
    for (bool reliable : { true, true, true, false })
        attacker.enet.Send(0, sealed, reliable);
    ASSERT_TRUE(run([&] { return values.size() == 1 && s.Has(kIDModifiedPacket); }));
    // An unordered lane takes late packets once each.
    const std::vector<uint8_t> first = attacker.Seal(0, kLaneUnsequenced, CallMessage("Hit", 2));
    const std::vector<uint8_t> second = attacker.Seal(0, kLaneUnsequenced, CallMessage("Hit", 3));
    for (const std::vector<uint8_t>* packet : { &second, &first, &first, &second })
        attacker.enet.Send(0, *packet, false);
    // A call sealed afresh still runs: the connection goes on.
    attacker.SendSealed(0, kLaneReliable, CallMessage("Hit", 4), true);
    ASSERT_TRUE(run([&] { return values.size() >= 4; }));
    int rounds = 0;
    run([&] { return ++rounds >= 20; }); // copies still on their way
    std::sort(values.begin(), values.end());
    EXPECT_EQ(std::vector<int32_t>({ 1, 2, 3, 4 }), values);
    EXPECT_EQ(1, s.Count(kIDModifiedPacket));
    EXPECT_EQ(1, server->GetConnectionCount());
}

TEST(NetworkKitHostile, ENetsOwnRetransmissionOfAReliablePacketIsNoReplay)
{
    PeerPtr server = MakeTestPeer(), client = MakeTestPeer();
    ASSERT_TRUE(server->Startup(4, 1, 0) && server->InitializeSecurity() && client->Startup(2, 1, 0));
    server->SetMaximumIncomingConnections(2);
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500));
    Inbox s, c;
    const auto both = std::vector<std::pair<Peer*, Inbox*> >{ { server.get(), &s }, { client.get(), &c } };
    ASSERT_TRUE(PumpUntil(both, [&] { return c.Has(kIDConnectionRequestAccepted) && s.Has(kIDNewIncomingConnection); }));
    // The server's next datagrams, its acknowledgement among them, never reach the client's ENet:
    // the client sends the packet again.
    const size_t kSize = 300;
    int dropped = 0, copies = 0;
    client->SetWireObserver([&](uint8_t* data, size_t) {
        if (dropped < 3)
        {
            data[0] = 0xFF; // no such peer: ENet drops the datagram
            data[1] = 0xFE;
            ++dropped;
        }
    });
    server->SetWireObserver([&](uint8_t*, size_t length) { copies += length > kSize ? 1 : 0; });
    std::vector<uint8_t> payload(kSize, 'r');
    payload[0] = 200;
    BitStream message;
    message.WriteBytes(payload.data(), payload.size());
    ASSERT_TRUE(client->Send(message, kHighPriority, kReliableOrdered, 0, Loopback(server->GetBoundPort()), false));
    ASSERT_TRUE(PumpUntil(both, [&] { return copies >= 2 && s.Has(200); }));
    PumpRounds(both, 20); // whatever else was on its way
    EXPECT_EQ(1, s.Count(200));
    EXPECT_FALSE(s.Has(kIDModifiedPacket));
}

TEST(NetworkKitHostile, AServerThatCannotProveThePasswordIsRefusedByTheClient)
{
    struct Case { bool secured; bool answersProof; bool rightProof; uint8_t outcome; const char* what; };
    const Case cases[] = {
        { true, false, false, kIDSecurityKeyMismatch, "accepts without a proof of its own" },
        { true, true, false, kIDSecurityKeyMismatch, "accepts with a proof it made up" },
        { false, false, false, kIDConnectionAttemptFailed, "asks for a password in the clear" },
    };
    for (const Case& test : cases)
    {
        s_Now = 3000000;
        RawENetPeer impostor(true);
        PeerPtr client = MakeTestPeer();
        client->SetClock(&SteppedClock);
        ASSERT_TRUE(client->Startup(2, 1, 0));
        const char kPassword[] = "GlassFern-61";
        ASSERT_TRUE(client->Connect("127.0.0.1", impostor.GetPort(), kPassword, int(strlen(kPassword)), 12, 500));
        KeyPair own;
        ASSERT_TRUE(own.Generate());
        SecureChannel channel;
        bool helloSent = false, proofSeen = false;
        Inbox c;
        const Pump impostorPump = [&] {
            impostor.Service();
            if (impostor.IsConnected() && !helloSent)
            {
                HandshakeMessage hello;
                hello.kind = kHandshakeHello;
                hello.identity = 99;
                hello.secured = test.secured;
                hello.passwordRequired = true;
                memcpy(hello.publicKey, own.publicKey, kHandshakeKeyBytes);
                hello.salt[0] = 1;
                impostor.Send(kControl, BytesOf(hello), true);
                helloSent = true;
            }
            for (const RawENetPeer::Received& received : impostor.GetReceived())
            {
                HandshakeMessage message;
                std::vector<uint8_t> opened;
                if (!channel.IsActive() && message.Read(received.bytes.data(), received.bytes.size()) && message.kind == kHandshakeAuth)
                    EXPECT_TRUE(channel.DeriveAsServer(own, message.publicKey)) << test.what;
                else if (channel.IsActive() && channel.Open(received.bytes.data(), received.bytes.size(), opened) == SecureChannel::kOpened
                    && message.Read(opened.data(), opened.size()) && message.kind == kHandshakeProof)
                {
                    proofSeen = true;
                    HandshakeMessage accept;
                    accept.kind = kHandshakeAccept;
                    accept.hasProof = test.answersProof;
                    accept.proof[0] = 0x5A;
                    std::vector<uint8_t> sealed;
                    const std::vector<uint8_t> plain = BytesOf(accept);
                    channel.Seal(SecureChannel::Lane(kControl, kLaneReliable), plain.data(), plain.size(), sealed);
                    impostor.Send(kControl, sealed, true);
                }
            }
            impostor.GetReceived().clear();
        };
        const auto ended = [&] { return c.Has(test.outcome) || c.Has(kIDConnectionRequestAccepted); };
        if (!test.secured)
        {
            // The client never answers such a hello: it waits for a proper one until the time-out.
            EXPECT_TRUE(PumpUntil({ { client.get(), &c } }, [&] { return helloSent; }, { impostorPump })) << test.what;
            PumpRounds({ { client.get(), &c } }, 20, { impostorPump });
            EXPECT_TRUE(c.packets.empty()) << test.what;
            Elapse(5000, { { client.get(), &c } }, { impostorPump });
        }
        EXPECT_TRUE(PumpUntil({ { client.get(), &c } }, ended, { impostorPump })) << test.what;
        EXPECT_FALSE(c.Has(kIDConnectionRequestAccepted)) << test.what;
        EXPECT_EQ(test.secured, proofSeen) << test.what;
        EXPECT_EQ(0, client->GetConnectionCount()) << test.what;
    }
}

// A connection past its handshake that sends fragment sets it never completes holds no more than
// its cap: 60,000 of two 1-byte fragments of an unreliable message (the transport's waiting limit
// hardly counts them, its records do), then sets of 64 KB. Its sealed packets still arrive.
TEST(NetworkKitHostile, FragmentSetsThatNeverComeWholeHoldNoMoreThanTheConnectionsCap)
{
    PeerPtr server = MakeTestPeer();
    ASSERT_TRUE(server->Startup(4, 1, 0) && server->InitializeSecurity());
    server->SetMaximumIncomingConnections(2);
    HandMadeClient attacker;
    ASSERT_TRUE(attacker.enet.Connect(server->GetBoundPort()));
    Inbox s;
    const Pump attack = [&] { attacker.Service(); };
    ASSERT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return attacker.accepted && s.Has(kIDNewIncomingConnection); }, { attack }));
    const SystemAddress address = s.First(kIDNewIncomingConnection)->systemAddress;
    std::vector<std::vector<uint8_t> > sets;
    for (int i = 0; i < 60000; ++i)
        sets.push_back(FragmentCommand(0, uint16_t(1 + i), 2, 2, 0, 1, true));
    for (int i = 0; i < 200; ++i)
        sets.push_back(FragmentCommand(0, uint16_t(1 + i), 64, 64u << 10, 0, 1024));
    attacker.enet.SendCommandsPaced(sets, [&] { PumpRounds({ { server.get(), &s } }, 3, { attack }); });
    ASSERT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return server->GetRefusedCommandCount() > 0; }, { attack }));
    PumpRounds({ { server.get(), &s } }, 20, { attack });
    EXPECT_LE(server->GetHeldBytes(address), kMaxHeldBytesPerConnection);
    EXPECT_GT(server->GetHeldBytes(address), kMaxHeldBytesPerConnection / 2);
    EXPECT_TRUE(s.Has(kIDTrafficRefused));
    attacker.SendSealed(0, kLaneUnsequenced, CallMessage("Hit", 5), false);
    EXPECT_TRUE(PumpUntil({ { server.get(), &s } }, [&] { return s.Has(kIDCall); }, { attack }));
    EXPECT_EQ(1, server->GetConnectionCount());
}
