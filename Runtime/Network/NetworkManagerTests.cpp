#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include "Platform/NetworkKit/ConnectionTesterService.h"
#include "Platform/NetworkKit/FacilitatorService.h"
#include "Platform/NetworkKit/ProxyService.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Testing/TestTimeScale.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;

namespace
{
    double s_Clock = 0;
    double TestClock() { return s_Clock; }

    class NetworkManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PrepareNetworkTest();
            s_Clock = 1000;
        }
        void TearDown() override
        {
            for (NetworkManager* manager : m_Made)
                DestroyObjectImmediate(manager);
            m_Made.clear();
        }
        NetworkManager& Make()
        {
            NetworkManager& manager = MakeTestNetworkManager(&TestClock);
            m_Made.push_back(&manager);
            return manager;
        }
        // Runs every manager's frame until the condition holds (at most five seconds, times the
        // build's time scale).
        bool PumpUntil(const std::function<bool()>& done)
        {
            const uint64_t end = NetworkKit::GetTimeMs() + 5000u * uint64_t(Testing::TimeScale());
            while (NetworkKit::GetTimeMs() < end)
            {
                for (NetworkManager* manager : m_Made)
                    manager->NetworkUpdate();
                if (done())
                    return true;
                NetworkKit::SleepMs(1);
            }
            return false;
        }
        std::vector<NetworkManager*> m_Made;
    };
}

TEST_F(NetworkManagerTest, AServerAsksForTwoExtraPeersAndABoundPortIsRefused)
{
    LogCapture log;
    NetworkManager& server = Make();
    ASSERT_EQ(0, server.InitializeServer(4, 0, false));
    EXPECT_EQ(6, server.GetPeer()->GetMaximumNumberOfPeers());
    EXPECT_EQ(4, server.GetPeer()->GetMaximumIncomingConnections());
    EXPECT_TRUE(server.IsServer());
    EXPECT_EQ(0, server.GetPlayerID());
    EXPECT_TRUE(log.Contains("Running as server. Player ID is 0."));
    EXPECT_EQ(1u, server.AllocateViewID().m_ID);

    NetworkManager& second = Make();
    EXPECT_EQ(-2, second.InitializeServer(4, server.GetLocalPort(), false));
    EXPECT_TRUE(log.Contains("Failed to initialize network interface. Is the listen port already in use?"));
    EXPECT_FALSE(second.IsServer());
}

TEST_F(NetworkManagerTest, AServerAndTwoClientsShakeHandsThenOneLeaves)
{
    NetworkManager& server = Make();
    NetworkManager& a = Make();
    NetworkManager& b = Make();
    ASSERT_EQ(0, server.InitializeServer(4, 0, false));
    const int port = server.GetLocalPort();
    ASSERT_EQ(0, a.Connect("127.0.0.1", port, 0, ""));
    ASSERT_EQ(0, b.Connect("127.0.0.1", port, 0, ""));
    EXPECT_FALSE(a.IsClient()); // until the server's reply
    ASSERT_TRUE(PumpUntil([&] { return a.IsClient() && b.IsClient(); }));
    EXPECT_EQ(3, a.GetPlayerID() + b.GetPlayerID()); // 1 and 2
    EXPECT_NE(a.GetPlayerID(), b.GetPlayerID());
    EXPECT_EQ(std::vector<int>({ 0 }), a.GetConnections());
    ASSERT_EQ(2u, server.GetConnections().size());
    EXPECT_EQ(a.GetLocalIdentity(), server.GetPlayerIdentity(a.GetPlayerID()));
    EXPECT_EQ(a.GetLocalPort(), server.GetPlayerPort(a.GetPlayerID()));
    // Two batches of 50 for the default minimum of 100.
    EXPECT_EQ(100, a.GetViewIDPool().GetFreeCount());
    EXPECT_EQ(a.GetPlayerID(), a.GetViewIDPool().FindOwner(a.AllocateViewID()));
    EXPECT_TRUE(server.GetInitialStateIndexes().test(0) && server.GetInitialStateIndexes().test(1));

    // Group masks: 32 and above never count.
    server.SetSendingEnabled(32, true);
    EXPECT_FALSE(server.GetSendingEnabled(32));
    EXPECT_TRUE(server.GetSendingEnabled(31));
    server.SetReceivingEnabled(a.GetPlayerID(), 32, true);
    EXPECT_FALSE(server.MayReceiveGroupFrom(server.GetPlayer(a.GetPlayerID())->address, 32));
    LogCapture log;
    server.SetReceivingEnabled(99, 1, false);
    EXPECT_TRUE(log.Contains("SetReceivingEnabled failed because the player is not connected."));

    const int leaving = a.GetPlayerID();
    const size_t leavingIndex = size_t(server.GetPlayer(leaving)->initIndex);
    a.Disconnect(100, true);
    EXPECT_FALSE(a.IsClient());
    EXPECT_EQ(-1, a.GetPlayerID());
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnections().size() == 1; }));
    EXPECT_EQ(nullptr, server.GetPlayer(leaving));
    EXPECT_FALSE(server.GetInitialStateIndexes().test(leavingIndex));
    EXPECT_TRUE(log.Contains("A client has disconnected from this server. Player ID " + std::to_string(leaving)));

    // The server shutting down reaches the remaining client.
    server.Disconnect(100, true);
    ASSERT_TRUE(PumpUntil([&] { return !b.IsClient(); }));
    EXPECT_TRUE(log.Contains("The server has disconnected from the client. Most likely the server has shut down."));
}

// A client's own destruction of a view it does not own (the server's allocated and scene views)
// is refused before anything is destroyed or sent, as the server would refuse it; its own views
// pass the check.
TEST_F(NetworkManagerTest, AClientDestroysNoViewItDoesNotOwn)
{
    NetworkManager& server = Make();
    NetworkManager& client = Make();
    ASSERT_EQ(0, server.InitializeServer(4, 0, false));
    ASSERT_EQ(0, client.Connect("127.0.0.1", server.GetLocalPort(), 0, ""));
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetConnections().size() == 1; }));
    LogCapture log;
    client.DestroyViewID(NetworkViewID::Allocated(1));
    client.DestroyViewID(NetworkViewID::Scene(0, 1));
    EXPECT_TRUE(log.Contains("A client can only destroy its own network views, AllocatedID: 1 belongs to player 0"));
    EXPECT_TRUE(log.Contains("A client can only destroy its own network views, SceneID: 1 Level Prefix: 0 belongs to player 0"));
    EXPECT_FALSE(log.Contains("Couldn't destroy object"));
    const NetworkViewID own = client.AllocateViewID();
    client.DestroyViewID(own);
    EXPECT_TRUE(log.Contains("Couldn't destroy object because the associate network view was not found"));
    EXPECT_EQ(2, log.Count("A client can only destroy its own network views"));
    const uint64_t end = NetworkKit::GetTimeMs() + 100;
    PumpUntil([&] { return NetworkKit::GetTimeMs() > end; });
    EXPECT_EQ(nullptr, server.GetPeerFaults(server.GetPlayer(client.GetPlayerID())->address));
}

// A client whose address's share is spent gets its handshake's batches and its requests later,
// as the share refills: each counts against one of its requests (an unasked one against none),
// so it asks again whenever its free IDs run low instead of waiting for good.
TEST_F(NetworkManagerTest, AClientWhoseBatchesWaitGetsThemAsTheShareRefillsAndAsksAgain)
{
    NetworkManager& server = Make();
    NetworkManager& first = Make();
    NetworkManager& second = Make();
    server.SetViewIDBatchShareLimits({ 1.0, 3.0, 64 });
    ASSERT_EQ(0, server.InitializeServer(4, 0, false));
    ASSERT_EQ(0, first.Connect("127.0.0.1", server.GetLocalPort(), 0, ""));
    ASSERT_TRUE(PumpUntil([&] { return first.IsClient(); }));
    ASSERT_EQ(0, second.Connect("127.0.0.1", server.GetLocalPort(), 0, ""));
    ASSERT_TRUE(PumpUntil([&] { return second.IsClient(); }));
    ViewIDBatchPool& pool = second.GetViewIDPool();
    // One batch of its handshake came at once; the other waits.
    EXPECT_EQ(50, pool.GetFreeCount());
    LogCapture log;
    ASSERT_NE(NetworkViewID::GetUnassignedViewID(), second.AllocateViewID());
    EXPECT_EQ(1, pool.GetOutstandingRequests());
    for (int waited = 0; waited < 2; ++waited)
    {
        s_Clock += 1;
        const int free = pool.GetFreeCount();
        ASSERT_TRUE(PumpUntil([&] { return pool.GetFreeCount() == free + 50; })) << waited;
    }
    EXPECT_EQ(49 + 100, pool.GetFreeCount());
    EXPECT_EQ(0, pool.GetOutstandingRequests());
    // It asks again as its IDs run low.
    for (int i = 0; i < 51; ++i)
        second.AllocateViewID();
    EXPECT_EQ(1, pool.GetOutstandingRequests());
    s_Clock += 1;
    ASSERT_TRUE(PumpUntil([&] { return pool.GetOutstandingRequests() == 0; }));
    EXPECT_EQ(98 + 50, pool.GetFreeCount());
    EXPECT_FALSE(log.Contains("Failed"));
    EXPECT_FALSE(log.Contains("was refused"));
}

TEST_F(NetworkManagerTest, AWrongPasswordIsRefusedWithItsText)
{
    NetworkManager& server = Make();
    NetworkManager& client = Make();
    server.SetIncomingPassword("Sesame");
    ASSERT_EQ(0, server.InitializeServer(2, 0, false));
    EXPECT_TRUE(server.HasIncomingPassword());
    LogCapture log;
    ASSERT_EQ(0, client.Connect("127.0.0.1", server.GetLocalPort(), 0, "sesame"));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("refused our connection because we did not set the correct password"); }));
    EXPECT_FALSE(client.IsClient());
    EXPECT_TRUE(server.GetConnections().empty());
}

TEST_F(NetworkManagerTest, ASecuredServerSealsItsConnectionsAndReportsATamperedPacket)
{
    NetworkManager& server = Make();
    NetworkManager& client = Make();
    server.SetIncomingPassword("Sesame");
    server.InitializeSecurity();
    ASSERT_EQ(0, server.InitializeServer(2, 0, false));
    EXPECT_TRUE(server.GetPeer()->IsSecurityOn()); // starting the server keeps it
    LogCapture log;
    server.InitializeSecurity();
    EXPECT_TRUE(log.Contains("You may not be connected when initializing security layer."));
    ASSERT_EQ(0, client.Connect("127.0.0.1", server.GetLocalPort(), 0, "Sesame"));
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetConnections().size() == 1; }));

    // A message damaged on its way to the server is dropped with the error.
    bool damaged = false;
    server.GetPeer()->SetWireObserver([&](uint8_t* data, size_t length) {
        if (!damaged && length > 200)
        {
            data[length - 60] ^= 1;
            damaged = true;
        }
    });
    BitStream message;
    message.WriteUInt8(kServerInitReply);
    for (int i = 0; i < 50; ++i)
        message.WriteInt32(i);
    NetworkKit::SystemAddress serverAddress;
    NetworkKit::SystemAddress::FromDotted("127.0.0.1", uint16_t(server.GetLocalPort()), serverAddress);
    ASSERT_TRUE(client.GetPeer()->Send(message, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, serverAddress, false));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("A packet has been tampered with in transit."); }));
    EXPECT_EQ(1u, server.GetConnections().size());

    // A disconnect that resets security drops it with the password.
    server.Disconnect(0, true);
    EXPECT_FALSE(server.GetPeer()->IsSecurityOn());
    EXPECT_FALSE(server.HasIncomingPassword());
}

TEST_F(NetworkManagerTest, ConnectingToAnIdentityGoesThroughTheFacilitatorAndKeepsTheTarget)
{
    NetworkManager& client = Make();
    LogCapture log;
    EXPECT_EQ(-2, client.ConnectToIdentity("42", "Sesame")); // no facilitator configured
    EXPECT_TRUE(log.Contains("Failed to connect to NAT facilitator at"));
    EXPECT_EQ(0u, client.GetConnectTarget().identity);

    NetworkKit::Peer* facilitator = NetworkKit::Peer::Create();
    ASSERT_TRUE(facilitator->Startup(2, 1, 0));
    facilitator->SetMaximumIncomingConnections(2);
    NetworkKit::SystemAddress address;
    NetworkKit::SystemAddress::FromDotted("127.0.0.1", facilitator->GetBoundPort(), address);
    client.SetFacilitatorAddress(address);
    EXPECT_EQ(0, client.ConnectToIdentity("18446744073709551615", "Sesame"));
    EXPECT_TRUE(log.Contains("Sent connect request to facilitator at 127.0.0.1"));
    EXPECT_EQ(UINT64_MAX, client.GetConnectTarget().identity);
    EXPECT_EQ(-1, client.GetConnectTarget().index);
    bool reached = false;
    EXPECT_TRUE(PumpUntil([&] {
        while (std::unique_ptr<Packet> packet = facilitator->Receive())
            reached = reached || packet->bytes[0] == NetworkKit::kIDNewIncomingConnection;
        return reached;
    }));
    NetworkKit::Peer::Destroy(facilitator);
}

TEST_F(NetworkManagerTest, AHostListWithoutAnswerFailsOnceAfterFiveSeconds)
{
    NetworkManager& client = Make();
    LogCapture log;
    EXPECT_EQ(-4, client.Connect(std::vector<std::string>(), 1, 0, ""));
    EXPECT_TRUE(log.Contains("Empty host IP list given in Connect"));
    ASSERT_EQ(0, client.Connect(std::vector<std::string>{ "127.0.0.1", "", "127.0.0.2" }, 9, 0, ""));
    s_Clock += 5;
    client.NetworkUpdate();
    EXPECT_FALSE(log.Contains("Unable to connect internally to NAT target(s), no response."));
    s_Clock += 0.5;
    client.NetworkUpdate();
    client.NetworkUpdate();
    EXPECT_EQ(1, log.Count("Unable to connect internally to NAT target(s), no response."));
}

TEST_F(NetworkManagerTest, AHostListConnectsToTheFirstHostThatAnswers)
{
    NetworkManager& server = Make();
    NetworkManager& client = Make();
    ASSERT_EQ(0, server.InitializeServer(2, 0, false));
    ASSERT_EQ(0, client.Connect(std::vector<std::string>{ "127.0.0.1", "127.0.0.1" }, server.GetLocalPort(), 0, ""));
    EXPECT_TRUE(PumpUntil([&] { return client.IsClient(); }));
}

TEST_F(NetworkManagerTest, CutAndUnknownMessagesAreDroppedWithAnError)
{
    NetworkManager& manager = Make();
    ASSERT_EQ(0, manager.InitializeServer(2, 0, false));
    struct Case { std::vector<uint8_t> bytes; const char* text; };
    BitStream reply;
    reply.WriteUInt8(kServerInitReply);
    for (int32_t field : { 1, 0, 5, 50, 1000000 })
        reply.WriteInt32(field);
    const Case cases[] = {
        { { 250 }, "Unhandled message 250 from" },
        { { 27, 0, 0, 0, 0, 0, 0, 0, 0 }, "Unhandled message 27 from" },
        { { 27, 0, 0, 0, 0, 0, 0, 0, 0, 251 }, "Unhandled message 251 from" },
        { std::vector<uint8_t>(reply.GetData(), reply.GetData() + reply.GetNumberOfBytesUsed()), "Unhandled message 129 from" },
        { { kClientInit, 0 }, "Unhandled message 131 from" },
    };
    uint16_t port = 1000;
    for (const Case& c : cases)
    {
        LogCapture log;
        Packet packet;
        packet.bytes = c.bytes;
        // Each from a peer of its own: a peer's faults of one kind stop being told after a few.
        packet.systemAddress.port = port++;
        manager.ProcessMessage(packet);
        EXPECT_TRUE(log.Contains(c.text)) << c.text;
    }
    EXPECT_TRUE(manager.GetConnections().empty());
    EXPECT_EQ(0, manager.GetPlayerID());
}

TEST_F(NetworkManagerTest, PunchThroughReachesAServerByIdentityAndAnUnknownIdentityFails)
{
    NetworkKit::FacilitatorService facilitator;
    const uint16_t port = facilitator.Start();
    ASSERT_NE(0, port);
    NetworkKit::SystemAddress address;
    NetworkKit::SystemAddress::FromDotted("127.0.0.1", port, address);
    const auto pump = [&](const std::function<bool()>& done) {
        return PumpUntil([&] {
            facilitator.Update();
            return done();
        });
    };
    LogCapture log;
    NetworkManager& server = Make();
    server.SetFacilitatorAddress(address);
    ASSERT_EQ(0, server.InitializeServer(4, 0, true));
    EXPECT_TRUE(server.GetUseNat());
    ASSERT_TRUE(pump([&] { return log.Contains("Connected to facilitator at 127.0.0.1"); }));

    NetworkManager& stranger = Make();
    stranger.SetFacilitatorAddress(address);
    ASSERT_EQ(0, stranger.ConnectToIdentity("12345", ""));
    EXPECT_TRUE(pump([&] { return log.Contains("NAT target 12345 not connected to NAT facilitator 127.0.0.1"); }));
    EXPECT_FALSE(stranger.IsClient());

    NetworkManager& client = Make();
    client.SetFacilitatorAddress(address);
    ASSERT_EQ(0, client.ConnectToIdentity(server.GetLocalIdentity(), ""));
    ASSERT_TRUE(pump([&] { return client.IsClient(); }));
    EXPECT_TRUE(log.Contains("Doing NAT punch through to " + server.GetLocalIdentity()));
    EXPECT_TRUE(log.Contains("Successfully performed NAT punchthrough to 127.0.0.1"));
    EXPECT_TRUE(log.Contains("Successfully accepted NAT punchthrough connection from 127.0.0.1"));
    EXPECT_EQ(1u, server.GetConnections().size()); // the facilitator is no player

    // A route that names this peer's target but comes from elsewhere is not followed.
    log.clear();
    Packet forged;
    forged.bytes = { NetworkKit::kIDPunchthroughTargetNotConnected, 0, 0, 0, 0, 0, 0, 0, 1 };
    NetworkKit::SystemAddress::FromDotted("127.0.0.1", 9, forged.systemAddress);
    stranger.ProcessMessage(forged);
    EXPECT_TRUE(log.Contains("Unhandled message 69 from 127.0.0.1|9"));
}

namespace
{
    // A connection tester that answers every NAT type request with the type it is given.
    struct ScriptedTester
    {
        NetworkKit::Peer* peer = NetworkKit::Peer::Create();
        uint8_t natType = 0;

        ~ScriptedTester() { NetworkKit::Peer::Destroy(peer); }
        uint16_t Start()
        {
            peer->Startup(4, 1, 0);
            peer->SetMaximumIncomingConnections(4);
            return peer->GetBoundPort();
        }
        void Update()
        {
            while (std::unique_ptr<Packet> packet = peer->Receive())
                if (packet->bytes[0] == NetworkKit::kIDNatTypeDetectionRequest)
                {
                    BitStream answer;
                    answer.WriteUInt8(NetworkKit::kIDNatTypeDetected);
                    answer.WriteUInt8(natType);
                    peer->Send(answer, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, packet->systemAddress, false);
                }
        }
    };
}

TEST_F(NetworkManagerTest, TheConnectionTesterMapsKitNatTypesAndWaitsAMinuteAfterAnError)
{
    ScriptedTester tester;
    const uint16_t port = tester.Start();
    ASSERT_NE(0, port);
    NetworkKit::SystemAddress address;
    NetworkKit::SystemAddress::FromDotted("127.0.0.1", port, address);
    NetworkManager& manager = Make();
    manager.SetConnectionTesterAddress(address);
    const auto finish = [&] {
        PumpUntil([&] {
            tester.Update();
            return manager.GetConnectionTester()->GetTestKind() == 0;
        });
        return manager.TestConnection(true, false);
    };
    LogCapture log;
    struct Case { uint8_t natType; int result; };
    const Case cases[] = { { 0, 2 }, { 1, 7 }, { 2, 8 }, { 3, 5 }, { 4, 6 }, { 7, -2 } };
    for (const Case& c : cases)
    {
        s_Clock += 61; // past the retry wait of an earlier error
        tester.natType = c.natType;
        EXPECT_EQ(-1, manager.TestConnection(true, true)) << int(c.natType);
        EXPECT_EQ(c.result, finish()) << int(c.natType);
    }
    EXPECT_TRUE(log.Contains("Connection Tester returned invalid NAT type."));
    // Within a minute of the error another test answers -2 at once; the cached answer stays.
    s_Clock += 30;
    EXPECT_EQ(-2, manager.TestConnection(true, true));
    EXPECT_EQ(-2, manager.TestConnection(false, false));

    // A test without answer times out after a minute.
    s_Clock += 31;
    tester.natType = 0;
    EXPECT_EQ(-1, manager.TestConnection(true, true));
    s_Clock += 61;
    manager.NetworkUpdate();
    EXPECT_TRUE(log.Contains("Timeout during connection test"));
    EXPECT_EQ(-2, manager.TestConnection(true, false));
}

TEST_F(NetworkManagerTest, TheLoopbackTesterFindsNoTranslationOnLoopback)
{
    NetworkKit::ConnectionTesterService tester;
    const uint16_t port = tester.Start();
    ASSERT_NE(0, port);
    NetworkKit::SystemAddress address;
    NetworkKit::SystemAddress::FromDotted("127.0.0.1", port, address);
    NetworkManager& manager = Make();
    manager.SetConnectionTesterAddress(address);
    EXPECT_EQ(-1, manager.TestConnection(true, true));
    ASSERT_TRUE(PumpUntil([&] {
        tester.Update();
        return manager.GetConnectionTester()->GetTestKind() == 0;
    }));
    EXPECT_EQ(2, manager.TestConnection(true, false)); // kit NAT type 0: a public address
}

namespace
{
    // A proxy with a password, at the least password-hash cost like the test managers.
    struct ProxiedServer
    {
        NetworkKit::ProxyService proxy;
        NetworkKit::SystemAddress address;

        uint16_t Start()
        {
            proxy.SetPasswordHashCost(NetworkKit::PasswordHashCost::Minimum());
            const uint16_t port = proxy.Start("ProxyGate-19");
            NetworkKit::SystemAddress::FromDotted("127.0.0.1", port, address);
            return port;
        }
        void UseFor(NetworkManager& manager) const
        {
            manager.SetUseProxy(true);
            manager.SetProxyAddress(address);
            manager.SetProxyPassword("ProxyGate-19");
        }
    };
}

TEST_F(NetworkManagerTest, AProxiedServerGetsARelayPortAndItsClientsComeThroughTheProxy)
{
    ProxiedServer relay;
    const uint16_t port = relay.Start();
    ASSERT_NE(0, port);
    const NetworkKit::SystemAddress address = relay.address;
    const auto pump = [&](const std::function<bool()>& done) {
        return PumpUntil([&] {
            relay.proxy.Update();
            return done();
        });
    };
    LogCapture log;
    NetworkManager& server = Make();
    relay.UseFor(server);
    ASSERT_EQ(0, server.InitializeServer(4, 0, false));
    ASSERT_TRUE(pump([&] { return server.GetRelayPort() != 0; }));
    EXPECT_TRUE(log.Contains("Successfully initialized relay service from proxy server. Using port 30000."));

    NetworkManager& client = Make();
    relay.UseFor(client);
    ASSERT_EQ(0, client.Connect("127.0.0.1", server.GetLocalPort(), 0, ""));
    ASSERT_TRUE(pump([&] { return client.IsClient(); }));
    ASSERT_EQ(1u, server.GetConnections().size());
    const ConnectedPlayer* player = server.GetPlayer(client.GetPlayerID());
    ASSERT_TRUE(player != nullptr);
    EXPECT_TRUE(player->relayed);
    EXPECT_EQ(client.GetLocalPort(), player->address.port); // its source address, not the proxy's
    EXPECT_TRUE(log.Contains("Registering new proxied client 127.0.0.1"));
    // The client's record of the server is the proxy.
    EXPECT_EQ(address, client.GetPlayer(0)->address);

    // A relayed message from anyone but the proxy, and one cut inside its header, are refused.
    log.clear();
    Packet stranger;
    stranger.bytes = { kRelayedByProxy, 0x80, 0xFF, 0xFF, 0xFE, 0x10, 0x00, NetworkKit::kIDDisconnectionNotification };
    NetworkKit::SystemAddress::FromDotted("127.0.0.1", 9, stranger.systemAddress);
    server.ProcessMessage(stranger);
    Packet cut = stranger;
    cut.systemAddress = address;
    cut.bytes.resize(5);
    server.ProcessMessage(cut);
    EXPECT_EQ(1, log.Count("Unhandled message 135 from 127.0.0.1|9"));
    EXPECT_TRUE(log.Contains("Unhandled message 135 from 127.0.0.1|" + std::to_string(port)));
    EXPECT_EQ(1u, server.GetConnections().size());

    // A client that sends the proxy a disconnection notice itself stays on the server's list.
    log.clear();
    for (uint8_t number : { NetworkKit::kIDDisconnectionNotification, NetworkKit::kIDConnectionLost })
    {
        NetworkKit::BitStream forged;
        forged.WriteUInt8(number);
        client.GetPeer()->Send(forged, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, address, false);
    }
    client.GetPeer()->Flush();
    const uint64_t settled = NetworkKit::GetTimeMs() + 400;
    pump([&] { return NetworkKit::GetTimeMs() >= settled; });
    EXPECT_EQ(1u, server.GetConnections().size());
    EXPECT_FALSE(log.Contains("A proxied client has disconnected from this server"));
    EXPECT_TRUE(client.IsClient());

    // The client leaving through the proxy leaves the server's list.
    client.Disconnect(100, true);
    EXPECT_TRUE(pump([&] { return server.GetConnections().empty(); }));

    // A wrong proxy password ends with the proxy's text.
    NetworkManager& refused = Make();
    refused.SetUseProxy(true);
    refused.SetProxyAddress(address);
    refused.SetProxyPassword("wrong");
    ASSERT_EQ(0, refused.Connect("127.0.0.1", server.GetLocalPort(), 0, ""));
    EXPECT_TRUE(pump([&] { return log.Contains("The proxy server is using a password and has refused our connection because we did not set it correctly."); }));
}

TEST_F(NetworkManagerTest, AProxiedClientPassesTheServersPasswordCheckBeforeItIsRegistered)
{
    ProxiedServer relay;
    ASSERT_NE(0, relay.Start());
    const auto pump = [&](const std::function<bool()>& done) {
        return PumpUntil([&] {
            relay.proxy.Update();
            return done();
        });
    };
    NetworkManager& server = Make();
    relay.UseFor(server);
    server.SetIncomingPassword("Sesame");
    ASSERT_EQ(0, server.InitializeServer(4, 0, false));
    ASSERT_TRUE(pump([&] { return server.GetRelayPort() != 0; }));

    struct Case { const char* password; bool joins; };
    const Case cases[] = { { "sesame", false }, { "", false }, { "Sesame", true } };
    for (const Case& c : cases)
    {
        LogCapture log;
        NetworkManager& client = Make();
        relay.UseFor(client);
        ASSERT_EQ(0, client.Connect("127.0.0.1", server.GetLocalPort(), 0, c.password)) << c.password;
        if (c.joins)
        {
            ASSERT_TRUE(pump([&] { return client.IsClient() && server.GetConnections().size() == 1; })) << c.password;
            EXPECT_TRUE(server.GetPlayer(client.GetPlayerID())->relayed);
            continue;
        }
        EXPECT_TRUE(pump([&] {
            return log.Contains("The remote system is using a password and has refused our connection because we did not set the correct password.");
        })) << c.password;
        EXPECT_TRUE(log.Contains("Refused proxied client 127.0.0.1|" + std::to_string(client.GetLocalPort()))) << c.password;
        EXPECT_FALSE(client.IsClient()) << c.password;
        EXPECT_TRUE(server.GetConnections().empty()) << c.password;
        EXPECT_EQ(0u, relay.proxy.GetClientCount()) << c.password; // the proxy forgot the refused client
    }
}

TEST_F(NetworkManagerTest, TheServerPasswordGoesToNoProxyWhoseLinkIsNotSealedAndAuthenticated)
{
    const std::string password = "CedarVault-42";
    struct Case { bool secured; const char* what; };
    for (const Case& c : { Case{ false, "a plain link" }, Case{ true, "a sealed link to a proxy that proved nothing" } })
    {
        // A proxy that offers no password to prove itself with, and keeps all it receives.
        NetworkKit::Peer* fake = NetworkKit::Peer::Create();
        ASSERT_TRUE((!c.secured || fake->InitializeSecurity()) && fake->Startup(4, 1, 0)) << c.what;
        fake->SetMaximumIncomingConnections(4);
        std::vector<std::vector<uint8_t> > wire;
        fake->SetWireObserver([&](const uint8_t* data, size_t length) { wire.emplace_back(data, data + length); });
        std::vector<std::unique_ptr<Packet> > received;
        NetworkKit::SystemAddress address;
        NetworkKit::SystemAddress::FromDotted("127.0.0.1", fake->GetBoundPort(), address);

        LogCapture log;
        NetworkManager& client = Make();
        client.SetUseProxy(true);
        client.SetProxyAddress(address);
        ASSERT_EQ(0, client.Connect("127.0.0.1", 9, 0, password)) << c.what;
        EXPECT_TRUE(PumpUntil([&] {
            while (std::unique_ptr<Packet> packet = fake->Receive())
                received.push_back(std::move(packet));
            return log.Contains("The server password was not sent to the proxy at 127.0.0.1|" + std::to_string(fake->GetBoundPort()));
        })) << c.what;
        for (const auto& packet : received)
            EXPECT_NE(kClientInitThroughProxy, packet->bytes[0]) << c.what;
        for (const std::vector<uint8_t>& datagram : wire)
            EXPECT_EQ(datagram.end(), std::search(datagram.begin(), datagram.end(), password.begin(), password.end())) << c.what;
        EXPECT_FALSE(client.IsClient()) << c.what;
        NetworkKit::Peer::Destroy(fake);
    }
}
