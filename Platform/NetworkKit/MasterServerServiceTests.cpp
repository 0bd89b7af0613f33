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
