#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Platform/NetworkKit/MasterServerService.h"
#include "Platform/NetworkKit/NetworkKitTestSupport.h"
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/TableClient.h"

using namespace NetworkKit;

namespace
{
    // A master server whose peer the test reaches, to shorten its connection-lost time.
    struct ReachableMasterServer : MasterServerService
    {
        using LoopbackService::GetPeer;
    };

    const uint8_t kPrefix[3] = { 2, 0, 0 };
}

// A host whose connection the master server still holds (the host gave up on it without a word)
// connects again from the same address and registers there: when the old connection is at last
// lost, the row stays, for it is the new connection's. The host's real leave removes it.
TEST(MasterServerService, AHostThatConnectedAgainFromItsAddressKeepsItsRowWhenTheOldConnectionIsLost)
{
    ReachableMasterServer master;
    PeerTimeouts quick;
    quick.connectionLostMs = 300;
    master.GetPeer().SetTimeouts(quick);
    const uint16_t port = master.Start(8, std::string(), false, true);
    ASSERT_NE(0, port);
    PeerPtr host = MakeTestPeer();
    ASSERT_TRUE(host->Startup(2, 1, 0));
    const SystemAddress address = Loopback(port);
    const Pump service = [&] { master.Update(); };
    Inbox h;
    ASSERT_TRUE(host->Connect("127.0.0.1", port, "", 0, 12, 500));
    ASSERT_TRUE(PumpUntil({ { host.get(), &h } }, [&] { return h.Count(kIDConnectionRequestAccepted) == 1; }, { service }));
    host->CloseConnection(address, false);
    ASSERT_TRUE(host->Connect("127.0.0.1", port, "", 0, 12, 500));
    ASSERT_TRUE(PumpUntil({ { host.get(), &h } }, [&] { return h.Count(kIDConnectionRequestAccepted) == 2; }, { service }));

    TableClient client;
    client.Attach(host.get());
    TableCell name;
    name.column = "Game name";
    name.type = kCellText;
    name.present = true;
    name.text = "Sample Game";
    ASSERT_TRUE(client.UpdateRow(kPrefix, "Kesto Test", "", 1, false, 0, std::vector<TableCell>(1, name), address));
    ASSERT_TRUE(PumpUntil({ { host.get(), &h } }, [&] { return master.GetRowCount("Kesto Test") == 1; }, { service }));
    ASSERT_TRUE(PumpUntil({ { host.get(), &h } }, [&] { return master.GetPeer().GetConnectionCount() == 1; }, { service }));
    PumpRounds({ { host.get(), &h } }, 50, { service });
    EXPECT_EQ(1u, master.GetRowCount("Kesto Test"));

    host->CloseConnection(address, true);
    EXPECT_TRUE(PumpUntil({ { host.get(), &h } }, [&] { return master.GetRowCount("Kesto Test") == 0; }, { service }));
    master.Stop();
}

// One connection has one row: 2,000 updates before the identifier arrives, each of 32 cells (a
// game name of 4 KB and 31 columns of no host's), half of them under game types of their own,
// leave it one row of the host's eight columns; the identifier goes out once. Another connection's row is neither refreshed nor moved by it, and at
// most 64 game types have rows at once.
TEST(MasterServerService, AConnectionKeepsOneRowOfTheHostsColumnsWhateverItSends)
{
    ReachableMasterServer master;
    const uint16_t port = master.Start(80, std::string(), false, true);
    ASSERT_NE(0, port);
    const SystemAddress address = Loopback(port);
    const Pump service = [&] { master.Update(); };
    std::vector<PeerPtr> hosts;
    std::vector<Inbox> inboxes(70);
    const auto join = [&] {
        hosts.push_back(MakeTestPeer());
        EXPECT_TRUE(hosts.back()->Startup(2, 1, 0));
        EXPECT_TRUE(hosts.back()->Connect("127.0.0.1", port, "", 0, 12, 500));
        Inbox& inbox = inboxes[hosts.size() - 1];
        EXPECT_TRUE(PumpUntil({ { hosts.back().get(), &inbox } }, [&] { return inbox.Has(kIDConnectionRequestAccepted); }, { service }));
        return hosts.back().get();
    };
    std::vector<TableCell> cells;
    for (int i = 0; i < 32; ++i)
    {
        TableCell cell;
        cell.column = i == 0 ? "Game name" : "Junk " + std::to_string(i);
        cell.type = kCellText;
        cell.present = true;
        cell.text = std::string(i == 0 ? kMaxCellBytes : 64, char('a' + i % 26));
        cells.push_back(cell);
    }
    Peer* host = join();
    TableClient client;
    client.Attach(host);
    for (int i = 0; i < 2000; ++i)
    {
        ASSERT_TRUE(client.UpdateRow(kPrefix, i % 2 == 0 ? "Kesto Test" : "Kesto Test " + std::to_string(i), "", 1, false, 0, cells, address));
        if (i % 50 == 49)
            PumpRounds({ { host, &inboxes[0] } }, 2, { service });
    }
    const auto rows = [&] {
        size_t count = master.GetRowCount("Kesto Test");
        for (int i = 1; i < 2000; i += 2)
            count += master.GetRowCount("Kesto Test " + std::to_string(i));
        return count;
    };
    ASSERT_TRUE(PumpUntil({ { host, &inboxes[0] } }, [&] { return master.GetRowCount("Kesto Test 1999") == 1; }, { service }));
    PumpRounds({ { host, &inboxes[0] } }, 20, { service });
    EXPECT_EQ(1u, rows());
    EXPECT_EQ(1, inboxes[0].Count(200));

    // The row, as a query answers it: the service's columns, the host's game name and identity.
    Inbox asked;
    PeerPtr querier = MakeTestPeer();
    ASSERT_TRUE(querier->Startup(2, 1, 0) && querier->Connect("127.0.0.1", port, "", 0, 12, 500));
    ASSERT_TRUE(PumpUntil({ { querier.get(), &asked } }, [&] { return asked.Has(kIDConnectionRequestAccepted); }, { service }));
    TableClient query;
    query.Attach(querier.get());
    ASSERT_TRUE(query.QueryTable(kPrefix, "Kesto Test 1999", "", address));
    ASSERT_TRUE(PumpUntil({ { querier.get(), &asked } }, [&] { return asked.Has(kIDTableQueryReply); }, { service }));
    BitStream reply(asked.First(kIDTableQueryReply)->data(), asked.First(kIDTableQueryReply)->length());
    reply.IgnoreBits(8);
    Table table;
    ASSERT_TRUE(ReadTable(reply, table));
    ASSERT_EQ(1u, table.rows.size());
    EXPECT_EQ(13u, table.columns.size());
    EXPECT_EQ(cells[0].text, table.rows[0].cells[5].text);
    EXPECT_LT(asked.First(kIDTableQueryReply)->length(), 2u * kMaxCellBytes);

    // Its identifier does not reach another connection's row; 64 game types at most have rows.
    for (int i = 1; i < 70; ++i)
    {
        Peer* other = join();
        TableClient otherClient;
        otherClient.Attach(other);
        ASSERT_TRUE(otherClient.UpdateRow(kPrefix, "Game " + std::to_string(i), "", 1, true, 1, std::vector<TableCell>(1, cells[0]), address));
        PumpRounds({ { other, &inboxes[size_t(i)] } }, 3, { service });
    }
    PumpRounds({ { host, &inboxes[0] } }, 20, { service });
    EXPECT_EQ(1u, master.GetRowCount("Kesto Test 1999"));
    int games = 0;
    for (int i = 1; i < 70; ++i)
        games += int(master.GetRowCount("Game " + std::to_string(i)));
    EXPECT_EQ(63, games);
    master.Stop();
}
