#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Runtime/Network/PeerFaultRecords.h"

// The fault records of connections and of their addresses, on a clock of the test's own.

using NetworkKit::SystemAddress;

namespace
{
    double s_Now = 0;

    SystemAddress Peer(uint32_t host, uint16_t port)
    {
        SystemAddress address;
        address.binaryAddress = host;
        address.port = port;
        return address;
    }

    PeerFaultRecord::Telling Count(PeerFaultRecords& records, const SystemAddress& peer, PeerFaultKind kind, double now)
    {
        s_Now = now;
        return records.Count(peer, kind);
    }

    void Depart(PeerFaultRecords& records, const SystemAddress& peer, double now)
    {
        s_Now = now;
        records.Depart(peer);
    }

    struct Written
    {
        std::vector<std::string> lines;
        size_t Count(const std::string& part) const
        {
            size_t count = 0;
            for (const std::string& line : lines)
                count += line.find(part) != std::string::npos ? 1 : 0;
            return count;
        }
    };
}

// A peer that rejoins from new ports tells each kind three times in all and its first three
// departures, then nothing; the counts of the later departures follow once when the address is
// forgotten (an hour quiet), after which the address starts afresh. A connection that is there
// meanwhile keeps its own lines and its own counts.
TEST(PeerFaultRecords, AnAddressRejoiningFromNewPortsTellsItsFaultsOnceAndItsNeighbourKeepsItsOwn)
{
    PeerFaultRecords records;
    Written written;
    records.SetWriter([&](const std::string& line) { written.lines.push_back(line); });
    records.SetClock([] { return s_Now; });
    const uint32_t host = 0x0200007Fu;
    const SystemAddress neighbour = Peer(host, 9);
    int toldLines = 0;
    double now = 0;
    for (uint16_t join = 0; join < 100; ++join, now += 36)
    {
        const SystemAddress stranger = Peer(host, uint16_t(1000 + join));
        for (int i = 0; i < 50; ++i)
            toldLines += Count(records, stranger, kPeerFaultUnknownCall, now) != PeerFaultRecord::kTellNothing ? 1 : 0;
        EXPECT_EQ(50u, records.Find(stranger)->GetTotal());
        if (join == 10)
        {
            // The neighbour joined before the stranger's lines ran out: it tells its own.
            EXPECT_NE(PeerFaultRecord::kTellNothing, Count(records, neighbour, kPeerFaultMissingView, now));
        }
        Depart(records, stranger, now);
        EXPECT_EQ(nullptr, records.Find(stranger));
    }
    EXPECT_EQ(3, toldLines);
    EXPECT_EQ(4u, written.lines.size());
    EXPECT_EQ(3u, written.Count("disconnected after 50 calls of unknown names."));
    EXPECT_EQ(1u, written.Count("Further peers from 127.0.0.2 that leave after faults are counted"));
    ASSERT_NE(nullptr, records.Find(neighbour));
    EXPECT_EQ(1u, records.Find(neighbour)->GetTotal());

    // The neighbour leaves, its own line written; an hour later the address is forgotten with
    // the strangers' counts not written one by one, and starts afresh.
    Depart(records, neighbour, now);
    EXPECT_EQ(1u, written.Count("Peer 127.0.0.2|9 disconnected after 1 message for a missing view."));
    EXPECT_EQ(PeerFaultRecord::kTellNothing, Count(records, Peer(host, 4999), kPeerFaultUnknownCall, now + 3599));
    Depart(records, Peer(host, 4999), now + 3599);
    EXPECT_EQ(0u, written.Count("Further peers from 127.0.0.2 ("));
    EXPECT_EQ(PeerFaultRecord::kTellLine, Count(records, Peer(host, 5000), kPeerFaultUnknownCall, now + 2 * 3600));
    EXPECT_EQ(1u, written.Count("Further peers from 127.0.0.2 (98) left after 4851 calls of unknown names."));
    // Another address's records are forgotten as well once an hour quiet and room is needed.
    Count(records, Peer(0x0A000001u, 1), kPeerFaultUnhandledMessage, 0);
    Depart(records, Peer(0x0A000001u, 1), 0);
    for (uint32_t other = 2; other <= 80; ++other)
        Count(records, Peer(0x0A000000u + other, 1), kPeerFaultUnhandledMessage, now + 2 * 3600);
    EXPECT_EQ(80u, records.GetAddressCount());
}

// Records stay bounded: past the most connections the oldest quarter folds into their
// addresses, past the most addresses the oldest quarter of those without connections goes with
// its counts written; nothing counted is lost.
TEST(PeerFaultRecords, RecordsStayBoundedAndKeepTheirCounts)
{
    PeerFaultRecords records;
    Written written;
    records.SetWriter([&](const std::string& line) { written.lines.push_back(line); });
    records.SetClock([] { return s_Now; });
    for (uint16_t port = 0; port < 5000; ++port)
        Count(records, Peer(0x0300007Fu, port), kPeerFaultUnknownCall, port);
    EXPECT_LE(records.GetConnectionCount(), PeerFaultRecords::kMostConnections);
    for (uint32_t host = 0; host < 20000; ++host)
        Count(records, Peer(0x0B000000u + host, 1), kPeerFaultUnhandledMessage, 5000 + host * 0.01);
    EXPECT_LE(records.GetAddressCount(), PeerFaultRecords::kMostAddresses);
    EXPECT_LE(records.GetConnectionCount(), PeerFaultRecords::kMostConnections);
    s_Now = 6000;
    records.DepartAll();
    EXPECT_EQ(0u, records.GetConnectionCount());
    EXPECT_EQ(0u, records.GetAddressCount());
    // Every fault is in some line: those written one by one and those counted by address.
    uint64_t unknown = 0, unhandled = 0;
    for (const std::string& line : written.lines)
    {
        const auto add = [&](const char* kind, uint64_t& total) {
            const size_t at = line.find(kind);
            if (at == std::string::npos)
                return;
            size_t start = line.rfind(' ', at - 2);
            total += std::stoull(line.substr(start + 1, at - start - 2));
        };
        add("call of an unknown name", unknown);
        add("calls of unknown names", unknown);
        add("unhandled message", unhandled);
    }
    EXPECT_EQ(5000u, unknown);
    EXPECT_EQ(20000u, unhandled);
}
