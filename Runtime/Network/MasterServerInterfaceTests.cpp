#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <functional>
#include "Platform/NetworkKit/MasterServerService.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/MasterServerTestSupport.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Testing/TestTimeScale.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::Table;
using NetworkKit::TableCell;
using NetworkKit::TableRow;

namespace
{
    // The loopback fixture with a pump for a while, and a second interface, as on a client.
    class MasterServerTest : public MasterServerLoopbackTest
    {
    protected:
        void PumpFor(int milliseconds)
        {
            const uint64_t end = NetworkKit::GetTimeMs() + uint64_t(milliseconds);
            PumpUntil([end] { return NetworkKit::GetTimeMs() >= end; });
        }

        // A client interface that asks the master server at the port for its hosts.
        MasterServerInterface* MakeClient(int port)
        {
            MasterServerInterface* client = static_cast<MasterServerInterface*>(Object::CreateByClassID(MasterServerInterface::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            client->SetWallClock(&ReadClock);
            client->SetAddress("127.0.0.1");
            client->SetPort(port);
            return client;
        }

        // Updates the client, the service and the server until done or the time (times the build's
        // time scale) is over.
        bool PumpClient(MasterServerInterface* client, uint64_t milliseconds, const std::function<bool()>& done)
        {
            const uint64_t end = NetworkKit::GetTimeMs() + milliseconds * uint64_t(Testing::TimeScale());
            while (!done() && NetworkKit::GetTimeMs() < end)
            {
                client->NetworkUpdate();
                m_Service.Update();
                m_Network->NetworkUpdate();
                NetworkKit::SleepMs(1);
            }
            return done();
        }
    };
}

TEST_F(MasterServerTest, AServerRegistersOnceWithinTheDebounceAndAClientListsIt)
{
    LogCapture log;
    ASSERT_EQ(0, m_Network->InitializeServer(4, 0, false));
    m_Master->RegisterHost("Kesto Test", "Test Game", "hello");
    m_Master->RegisterHost("Kesto Test", "Test Game", "hello");
    ASSERT_TRUE(PumpUntil([&] { return m_Master->GetRowIdentifier() != -1; }));
    EXPECT_TRUE(m_Master->IsRegistered());
    EXPECT_EQ(1u, m_Service.GetRowCount("Kesto Test"));
    // Within two seconds the second registration was dropped; nothing changed, so the update
    // rate sends nothing either.
    Clock() += 11;
    log.clear();
    PumpFor(200);
    EXPECT_FALSE(log.Contains("Sent host update to master server with identifier"));

    // A second interface, as on a client, asks for the list over its own peer.
    MasterServerInterface* client = MakeClient(m_Port);
    client->RequestHostList("Kesto Test");
    PumpClient(client, 5000, [&] { return !client->PollHostList().empty(); });
    ASSERT_EQ(1u, client->PollHostList().size());
    const HostData& host = client->PollHostList()[0];
    EXPECT_EQ("Test Game", host.gameName);
    EXPECT_EQ("hello", host.comment);
    EXPECT_EQ(m_Network->GetLocalPort(), host.port);
    EXPECT_EQ(1, host.connectedPlayers); // the server itself
    EXPECT_EQ(5, host.playerLimit);
    EXPECT_EQ("Kesto Test", host.gameType);
    EXPECT_EQ(m_Network->GetLocalIdentity(), host.guid);

    // Idle for more than 20 seconds, the client's own peer shuts down.
    Clock() += 21;
    client->NetworkUpdate();
    EXPECT_FALSE(client->GetOwnPeer()->IsActive());
    DestroyObjectImmediate(client);

    m_Network->Disconnect(100, true);
    EXPECT_EQ(-1, m_Master->GetRowIdentifier());
    EXPECT_FALSE(m_Master->IsRegistered());
}

TEST_F(MasterServerTest, RegistrationIsRefusedWithoutTypeNameOrRunningServer)
{
    LogCapture log;
    m_Master->RegisterHost("", "Name", "");
    EXPECT_TRUE(log.Contains("Empty game type given during host registration, aborting"));
    m_Master->RegisterHost("Type", "", "");
    EXPECT_TRUE(log.Contains("Empty game name given during host registration, aborting"));
    m_Master->RegisterHost("Type", "Name", "");
    EXPECT_TRUE(log.Contains("It's not possible to register a host until it is running."));
    EXPECT_FALSE(m_Master->IsRegistered());
    m_Master->RequestHostList("");
    EXPECT_TRUE(log.Contains("Empty game type given in QueryHostList(), aborting query."));
}

// A client whose first connection to the master server failed (nobody answered in time) asks
// again later and gets the list.
TEST_F(MasterServerTest, AHostListRequestAfterAFailedConnectionTriesAgain)
{
    LogCapture log;
    ASSERT_EQ(0, m_Network->InitializeServer(4, 0, false));
    m_Master->RegisterHost("Kesto Test", "Test Game", "hello");
    ASSERT_TRUE(PumpUntil([&] { return m_Master->GetRowIdentifier() != -1; }));

    // A bound socket that never answers stands for a master server too busy to.
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    socklen_t size = sizeof(address);
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size);

    MasterServerInterface* client = MakeClient(ntohs(address.sin_port));
    client->RequestHostList("Kesto Test");
    EXPECT_TRUE(PumpClient(client, 15000, [&] { return log.Contains("Failed to connect to master server at 127.0.0.1|"); }));
    close(silent);

    client->SetPort(m_Port);
    client->RequestHostList("Kesto Test");
    EXPECT_TRUE(PumpClient(client, 5000, [&] { return !client->PollHostList().empty(); }));
    ASSERT_EQ(1u, client->PollHostList().size());
    EXPECT_EQ("Test Game", client->PollHostList()[0].gameName);
    DestroyObjectImmediate(client);
    m_Network->Disconnect(100, true);
}

// A client whose next update comes more than the idle time after its request (a long frame of a
// loaded machine) keeps its peer for the request, and a request repeated meanwhile changes nothing.
TEST_F(MasterServerTest, AHostListRequestOutlivesALongFrameBeforeItsConnection)
{
    ASSERT_EQ(0, m_Network->InitializeServer(4, 0, false));
    m_Master->RegisterHost("Kesto Test", "Test Game", "hello");
    ASSERT_TRUE(PumpUntil([&] { return m_Master->GetRowIdentifier() != -1; }));

    MasterServerInterface* client = MakeClient(m_Port);
    client->RequestHostList("Kesto Test");
    Clock() += 21;
    client->NetworkUpdate();
    EXPECT_TRUE(client->GetOwnPeer()->IsActive());
    client->RequestHostList("Kesto Test");
    PumpClient(client, 5000, [&] { return !client->PollHostList().empty(); });
    ASSERT_EQ(1u, client->PollHostList().size());
    EXPECT_EQ("Test Game", client->PollHostList()[0].gameName);
    DestroyObjectImmediate(client);
    m_Network->Disconnect(100, true);
}

TEST(MasterServerRows, MalformedRowsAreSkippedAndBadAddressCellsGiveNoAddresses)
{
    LogCapture log;
    Table table;
    table.rows = { MakeTestHostRow("Good", 32, 4000), MakeTestHostRow("", 16, 4000), MakeTestHostRow("No address", 0, 4000), MakeTestHostRow("No port", 16, 0),
        MakeTestHostRow("Odd address", 20, 4001) };
    const std::vector<HostData> hosts = ReadHostRows(table, "Type");
    ASSERT_EQ(2u, hosts.size());
    EXPECT_EQ("Good", hosts[0].gameName);
    EXPECT_EQ(std::vector<std::string>({ "10.0.0.7" }), hosts[0].IP); // up to the first empty entry
    EXPECT_EQ(2, hosts[0].connectedPlayers);
    EXPECT_EQ("", hosts[0].comment);
    EXPECT_EQ("Odd address", hosts[1].gameName);
    EXPECT_TRUE(hosts[1].IP.empty());
    EXPECT_EQ(3, log.Count("Received malformed data in the host list from the master server\n"));
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 20.000000"));
}

TEST(MasterServerRows, TablesWithCountsBeyondTheirBytesAreRefused)
{
    Table table;
    table.name = "Type";
    table.columns = MakeTestHostRow("Good", 16, 4000).cells;
    table.rows = { MakeTestHostRow("Good", 16, 4000) };
    BitStream good;
    NetworkKit::WriteTable(good, table);
    Table read;
    BitStream in(good.GetData(), good.GetNumberOfBytesUsed());
    ASSERT_TRUE(NetworkKit::ReadTable(in, read));
    EXPECT_EQ(1u, read.rows.size());
    EXPECT_EQ(table.rows[0].cells, read.rows[0].cells);

    // Cut anywhere, the table fails without reading past its end.
    for (size_t cut = 0; cut + 1 < good.GetNumberOfBytesUsed(); ++cut)
    {
        BitStream shorter(good.GetData(), cut);
        EXPECT_FALSE(NetworkKit::ReadTable(shorter, read)) << cut;
    }
    // A row count of four billion in a few bytes is refused before anything is allocated.
    BitStream huge;
    huge.WriteString("Type");
    huge.WriteUInt32(1);
    huge.WriteString("c");
    huge.WriteUInt8(NetworkKit::kCellNumber);
    huge.WriteUInt32(0xFFFFFFFFu);
    BitStream hugeIn(huge.GetData(), huge.GetNumberOfBytesUsed());
    EXPECT_FALSE(NetworkKit::ReadTable(hugeIn, read));
}

TEST_F(MasterServerTest, TextMessagesAreBoundedByTheirBytes)
{
    LogCapture log;
    struct Case { int32_t length; const char* text; bool logged; };
    const Case cases[] = { { 5, "hello", true }, { -1, "", false }, { 400, "short", false }, { 0, "", false } };
    for (const Case& c : cases)
    {
        log.clear();
        BitStream message;
        message.WriteUInt8(202);
        message.WriteInt32(c.length);
        message.WriteBytes(c.text, strlen(c.text));
        m_Master->ProcessMessage(MakeTestPacket(message));
        EXPECT_EQ(c.logged, log.Contains("Message from master server: hello")) << c.length;
        EXPECT_EQ(c.length < 0 || c.length == 400, log.Contains("Unknown message from master server")) << c.length;
    }
}

TEST_F(MasterServerTest, AHostsForgedDisconnectionNoticeKeepsItsRowAndItsRealLeaveRemovesIt)
{
    ASSERT_EQ(0, m_Network->InitializeServer(4, 0, false));
    m_Master->RegisterHost("Kesto Test", "Test Game", "hello");
    ASSERT_TRUE(PumpUntil([&] { return m_Master->GetRowIdentifier() != -1; }));
    ASSERT_EQ(1u, m_Service.GetRowCount("Kesto Test"));

    // The host's peer sends the numbers of the kit's own notices itself: no notice of the kit.
    NetworkKit::SystemAddress master;
    ASSERT_TRUE(NetworkKit::SystemAddress::FromDotted("127.0.0.1", m_Port, master));
    for (uint8_t number : { NetworkKit::kIDDisconnectionNotification, NetworkKit::kIDConnectionLost })
    {
        BitStream forged;
        forged.WriteUInt8(number);
        ASSERT_TRUE(m_Network->GetPeer()->Send(forged, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, master, false));
    }
    PumpFor(300);
    EXPECT_EQ(1u, m_Service.GetRowCount("Kesto Test"));

    m_Network->Disconnect(100, true);
    EXPECT_TRUE(PumpUntil([&] { return m_Service.GetRowCount("Kesto Test") == 0; }));
}
