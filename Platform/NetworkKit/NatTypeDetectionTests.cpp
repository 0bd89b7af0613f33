/*
 * Checks the type a connection tester reports, first for the real client on loopback and then for
 * four imitated translators. In the imitated cases the test plays the asker itself: it writes the
 * request, reports only the probes the translator would let in, and answers 107 from a socket of
 * its choice. The tester's waiting time runs on a stepped clock.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Platform/NetworkKit/ConnectionTesterService.h"
#include "Platform/NetworkKit/NatTypeDetection.h"
#include "Platform/NetworkKit/NetworkKitTestSupport.h"

using namespace NetworkKit;

namespace
{
    uint64_t s_Now = 0;
    uint64_t SteppedClock() { return s_Now; }

    // An asker as it would behave behind a translator: it names an inside address the tester
    // cannot see, lets through the probes the translator would, and sends its own probe from the
    // socket the translator would map it to.
    struct Translated
    {
        bool otherAddressGetsIn;
        bool otherPortGetsIn;
        // When set, the probe to the tester's other port leaves from a second peer's socket, so
        // the tester sees a different port than on the connection.
        bool newMappingPerDestination;
    };
}

TEST(NetworkKitNatType, TheTestersTypeComesFromWhatItsProbesSaw)
{
    s_Now = 1000;
    ConnectionTesterService tester;
    tester.SetClock(&SteppedClock);
    const uint16_t port = tester.Start();
    ASSERT_NE(0, port);
    const SystemAddress testerAddress = Loopback(port);
    const Pump service = [&] { tester.Update(); };

    // On loopback nothing translates: the real plug-in's own address is the one seen.
    {
        PeerPtr peer = MakeTestPeer();
        ASSERT_TRUE(peer->Startup(2, 1, 0));
        NatTypeDetectionClient detection;
        detection.Attach(peer.get());
        ASSERT_TRUE(peer->Connect("127.0.0.1", port, "", 0, 12, 500));
        Inbox inbox;
        ASSERT_TRUE(PumpUntil({ { peer.get(), &inbox } }, [&] { return inbox.Has(kIDConnectionRequestAccepted); }, { service }));
        ASSERT_TRUE(detection.DetectNatType(testerAddress));
        ASSERT_TRUE(PumpUntil({ { peer.get(), &inbox } }, [&] { return inbox.Has(kIDNatTypeDetected); }, { service }));
        // Byte 1 of the verdict is the type. The client sent its own local address, which on
        // loopback is also the one the tester sees.
        EXPECT_EQ(kNatNone, inbox.First(kIDNatTypeDetected)->bytes[1]);
        // The handler captures detection, which goes out of scope before peer does, so it is taken
        // off first.
        detection.Detach();
    }

    struct Case { Translated translated; NatType type; const char* what; };
    // The first and last rows let the same probes in and differ only in the mapping, so the last
    // one also shows that a changed mapping wins over full cone.
    const Case cases[] = {
        { { true, true, false }, kNatFullCone, "everything gets in" },
        { { false, true, false }, kNatAddressRestricted, "only the tester's own address gets in" },
        { { false, false, false }, kNatPortRestricted, "only the address and port it sent to get in" },
        { { true, true, true }, kNatSymmetric, "a new mapping for each destination" },
    };
    for (const Case& c : cases)
    {
        // otherMapping never connects to the tester; it only lends a bound socket with another
        // port.
        PeerPtr peer = MakeTestPeer(), otherMapping = MakeTestPeer();
        ASSERT_TRUE(peer->Startup(2, 1, 0) && otherMapping->Startup(2, 1, 0));
        ASSERT_TRUE(peer->Connect("127.0.0.1", port, "", 0, 12, 500));
        Inbox inbox;
        const auto exchange = std::vector<std::pair<Peer*, Inbox*> >{ { peer.get(), &inbox } };
        ASSERT_TRUE(PumpUntil(exchange, [&] { return inbox.Has(kIDConnectionRequestAccepted); }, { service })) << c.what;
        // Stands in for the plug-in's own handler. A probe that does not get in is simply not
        // reported, which to the tester looks like one the translator dropped.
        peer->SetOutOfBandHandler(kNatProbeTag, [&](const SystemAddress&, const uint8_t* payload, size_t length) {
            const bool getsIn = payload[0] == kProbeFromOtherAddress ? c.translated.otherAddressGetsIn : c.translated.otherPortGetsIn;
            if (length != kNatProbePayloadBytes || !getsIn)
                return;
            BitStream seen;
            seen.WriteUInt8(kIDNatProbeSeen);
            seen.WriteBytes(payload, length);
            peer->Send(seen, kHighPriority, kReliableOrdered, 0, testerAddress, false);
        });
        BitStream request;
        request.WriteUInt8(kIDNatTypeDetectionRequest);
        SystemAddress inside;
        // The inside address must differ from the loopback one the tester sees; if they were
        // equal, every case would end as kNatNone.
        SystemAddress::FromDotted("192.168.7.20", peer->GetBoundPort(), inside);
        request.WriteAddress(inside);
        ASSERT_TRUE(peer->Send(request, kHighPriority, kReliableOrdered, 0, testerAddress, false));
        ASSERT_TRUE(PumpUntil(exchange, [&] { return inbox.Has(kIDNatProbeRequest); }, { service })) << c.what;
        // The asker's probe to the tester's other port, from the mapping it would get.
        BitStream in(inbox.First(kIDNatProbeRequest)->data() + 1, inbox.First(kIDNatProbeRequest)->length() - 1);
        uint16_t otherPort = 0;
        // Byte 0 holds the probe kind and the token fills bytes 1 to 8, the nine bytes of a probe
        // payload.
        uint8_t probe[kNatProbePayloadBytes] = { kProbeToOtherPort };
        ASSERT_TRUE(in.ReadUInt16(otherPort) && in.ReadBytes(probe + 1, 8)) << c.what;
        Peer& from = c.translated.newMappingPerDestination ? *otherMapping : *peer;
        ASSERT_TRUE(from.SendOutOfBand(Loopback(otherPort), kNatProbeTag, probe, sizeof(probe))) << c.what;
        // Probes that do not get in are waited for until the settle time is over.
        PumpRounds(exchange, 30, { service });
        // The verdict may already be there if the tester has all it waits for. Otherwise the clock
        // has to be moved on, since real time passing does not end the wait.
        if (!inbox.Has(kIDNatTypeDetected))
        {
            // The time is only moved forward and carries over into the next case.
            s_Now += 1000;
            ASSERT_TRUE(PumpUntil(exchange, [&] { return inbox.Has(kIDNatTypeDetected); }, { service })) << c.what;
        }
        EXPECT_EQ(c.type, inbox.First(kIDNatTypeDetected)->bytes[1]) << c.what;
    }
}
