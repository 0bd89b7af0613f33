#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkView.h"
#include "Platform/NetworkKit/DatagramCommands.h"
#include "Platform/NetworkKit/SecureChannel.h"
#include "Testing/TestTimeScale.h"

// A server manager on 127.0.0.1 and raw kit peers that speak to it as an attacker would: every
// error a peer causes is told a few times and then counted, and network instantiation takes only
// what the sender may make.

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::Peer;
using NetworkKit::SystemAddress;

namespace
{
    double s_Clock = 0;
    double TestClock() { return s_Clock; }

    struct PeerDeleter
    {
        void operator()(Peer* peer) const { Peer::Destroy(peer); }
    };
    typedef std::unique_ptr<Peer, PeerDeleter> PeerPtr;

    const uint32_t kViewedGUID[4] = { 1u, 1u, 1u, 1u };
    const uint32_t kPlainGUID[4] = { 2u, 2u, 2u, 2u };
    const float kIdentityPose[7] = { 0, 0, 0, 0, 0, 0, 1 };
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInfinity = std::numeric_limits<float>::infinity();

    KestoGUID MakeGUID(const uint32_t (&words)[4])
    {
        KestoGUID guid;
        for (int i = 0; i < 4; ++i)
            guid.data[i] = words[i];
        return guid;
    }

    // A payload as a peer writes it: group 0, the GUID, the whole game object, the pose, the IDs.
    BitStream Instantiation(const uint32_t (&guid)[4], const float (&pose)[7], const std::vector<NetworkViewID>& ids)
    {
        BitStream out;
        out.WriteInt32(0);
        for (uint32_t word : guid)
            out.WriteUInt32(word);
        out.WriteUInt8(255);
        for (float value : pose)
            out.WriteFloat(value);
        out.WriteInt32(int32_t(ids.size()));
        for (const NetworkViewID& id : ids)
            id.Write(out);
        return out;
    }

    size_t LoggedBytes(const LogCapture& log)
    {
        size_t bytes = 0;
        for (const std::string& entry : log.entries())
            bytes += entry.size() + 1;
        return bytes;
    }

    int CountGameObjects()
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(Kesto::GameObject::GetClassIDStatic(), &ids, false);
        return int(ids.size());
    }

    class HostilePeerTest : public ::testing::Test
    {
    public:
        SystemAddress ServerAddress() const
        {
            SystemAddress address;
            SystemAddress::FromDotted("127.0.0.1", uint16_t(m_Manager->GetLocalPort()), address);
            return address;
        }
        void Call(Peer& peer, const char* name, const BitStream& arguments)
        {
            peer.Call(name, arguments, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, ServerAddress(), false, true, 10);
        }

    protected:
        void SetUp() override
        {
            PrepareNetworkTest();
            s_Clock = 1000;
            dynamic_array<int32_t> before;
            Object::FindAllDerivedObjects(Kesto::GameObject::GetClassIDStatic(), &before, false);
            m_Before.insert(before.begin(), before.end());
            m_Manager = &MakeTestNetworkManager(&TestClock);
            // As a player runs: errors only, so that the log holds what the faults write.
            m_Manager->SetDebugLevel(0);
            SetManagerByIndex(kNetworkManager, m_Manager);
            m_Networked = &CreateGameObjectWithComponents("Networked", "Transform", "NetworkView", nullptr);
            m_Viewed = &CreateGameObjectWithComponents("Viewed", "Transform", "NetworkView", nullptr);
            m_Plain = &CreateGameObjectWithComponents("Plain", "Transform", nullptr);
            m_Manager->GetAssetToPrefab()[MakeGUID(kViewedGUID)] = PPtr<Kesto::GameObject>(m_Viewed);
            m_Manager->GetAssetToPrefab()[MakeGUID(kPlainGUID)] = PPtr<Kesto::GameObject>(m_Plain);
            // The prefab table is read back as a loaded manager reads it.
            m_Manager->AwakeAfterLoad(0);
            ASSERT_EQ(0, m_Manager->InitializeServer(8, 0, false));
        }
        void TearDown() override
        {
            m_Peers.clear();
            SetManagerByIndex(kNetworkManager, nullptr);
            DestroyObjectImmediate(m_Manager);
            dynamic_array<int32_t> after;
            Object::FindAllDerivedObjects(Kesto::GameObject::GetClassIDStatic(), &after, false);
            for (int32_t id : after)
                if (m_Before.count(id) == 0)
                    if (Object* object = Object::FindByInstanceID(id))
                        DestroyObjectImmediate(object);
        }

        // One frame of the server, and every raw peer's messages, calls handed to its dispatch.
        void Pump()
        {
            m_Manager->NetworkUpdate();
            for (PeerPtr& peer : m_Peers)
                while (std::unique_ptr<Packet> packet = peer->Receive())
                {
                    const uint8_t* bytes = packet->data();
                    const bool call = packet->length() > 0 && (bytes[0] == NetworkKit::kIDCall
                        || (bytes[0] == NetworkKit::kIDTimestamp && packet->length() > 9 && bytes[9] == NetworkKit::kIDCall));
                    if (call)
                        peer->HandleCall(*packet);
                }
        }
        // Pumps until the condition holds, for at most ten seconds (times the build's time scale).
        bool PumpUntil(const std::function<bool()>& done) { return PumpWithin(done, 10000u * uint64_t(Testing::TimeScale())); }
        void PumpFor(int milliseconds)
        {
            PumpWithin([] { return false; }, uint64_t(milliseconds));
        }
        bool PumpWithin(const std::function<bool()>& done, uint64_t milliseconds)
        {
            const uint64_t end = NetworkKit::GetTimeMs() + milliseconds;
            while (NetworkKit::GetTimeMs() < end)
            {
                Pump();
                if (done())
                    return true;
                NetworkKit::SleepMs(1);
            }
            return false;
        }

        // A raw client that went through the handshake; its address as the server sees it.
        Peer& JoinAsClient(SystemAddress* seenByServer = nullptr)
        {
            m_Peers.emplace_back(Peer::Create());
            Peer& peer = *m_Peers.back();
            peer.RegisterCall(kNetworkInstantiateCall, [this](BitStream&, const Packet&, uint64_t, const std::string&) { ++m_InstantiationsReceived; });
            EXPECT_TRUE(peer.Startup(2, 1, 0));
            const size_t players = m_Manager->GetConnections().size();
            EXPECT_TRUE(peer.Connect("127.0.0.1", uint16_t(m_Manager->GetLocalPort()), "", 0, 4, 100));
            EXPECT_TRUE(PumpUntil([&] { return peer.IsConnected(ServerAddress()); }));
            BitStream init;
            init.WriteUInt8(kClientInit);
            init.WriteInt32(1);
            peer.Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, ServerAddress(), false);
            EXPECT_TRUE(PumpUntil([&] { return m_Manager->GetConnections().size() > players; }));
            const ConnectedPlayer* player = m_Manager->GetPlayer(m_Manager->GetConnections().back());
            if (seenByServer != nullptr && player != nullptr)
                *seenByServer = player->address;
            return peer;
        }
        // Sends count messages, letting the server take them as they go.
        void Flood(Peer& peer, int count, const std::function<void()>& sendOne)
        {
            for (int i = 0; i < count; ++i)
            {
                sendOne();
                if (i % 50 == 49)
                {
                    peer.Flush();
                    Pump();
                }
            }
            peer.Flush();
        }
        // The first allocated ID the server gave the player.
        NetworkViewID FirstIDOwnedBy(int player) const
        {
            for (uint32_t id = 1; id < 100000; ++id)
                if (m_Manager->GetOwner(NetworkViewID::Allocated(id)) == player)
                    return NetworkViewID::Allocated(id);
            return NetworkViewID();
        }
        uint32_t FaultCount(const SystemAddress& peer, PeerFaultKind kind) const
        {
            const PeerFaultRecord* record = m_Manager->GetPeerFaults(peer);
            return record != nullptr ? record->GetCount(kind) : 0;
        }

        NetworkManager* m_Manager = nullptr;
        Kesto::GameObject* m_Networked = nullptr;
        Kesto::GameObject* m_Viewed = nullptr;
        Kesto::GameObject* m_Plain = nullptr;
        std::vector<PeerPtr> m_Peers;
        std::set<int32_t> m_Before;
        int m_InstantiationsReceived = 0;
    };

    // One kind of fault a peer causes, the message that causes it and its line.
    struct FaultCase
    {
        const char* name;
        PeerFaultKind kind;
        const char* line;
        std::function<void(HostilePeerTest&, Peer&)> send;
    };

    // The case prints as its name, so the listed test names are the same in every build.
    void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

    BitStream Bytes(std::initializer_list<uint8_t> bytes)
    {
        BitStream out;
        for (uint8_t byte : bytes)
            out.WriteUInt8(byte);
        return out;
    }

    BitStream CallHeader(const NetworkViewID& id, uint32_t mode)
    {
        BitStream out;
        id.Write(out);
        out.WriteBits(mode, 3);
        return out;
    }

    const int kReplays = 20000;

    class PeerFaultCases : public HostilePeerTest, public ::testing::WithParamInterface<FaultCase>
    {
    protected:
        // The calls of remote procedures on the server's view exist as names; the view does.
        void SetUp() override
        {
            HostilePeerTest::SetUp();
            m_Manager->RegisterRemoteCall("Fire");
            static_cast<NetworkView*>(m_Networked->QueryComponentDerivedFrom(NetworkView::GetClassIDStatic()))->SetViewID(NetworkViewID::Scene(0, 3));
        }
    };

    void Send(Peer& peer, const SystemAddress& to, const BitStream& message)
    {
        peer.Send(message, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, to, false);
    }

    const FaultCase kFaultCases[] = {
        { "UnhandledNumber", kPeerFaultUnhandledMessage, "Unhandled message 250 from",
            [](HostilePeerTest& t, Peer& p) { Send(p, t.ServerAddress(), Bytes({ 250, 1, 2, 3 })); } },
        { "ForgedKitNotice", kPeerFaultForgedNotice, "Dropped message 21 from",
            [](HostilePeerTest& t, Peer& p) { Send(p, t.ServerAddress(), Bytes({ 21 })); } },
        { "UnknownCallName", kPeerFaultUnknownCall, "Call NoSuchCall is not registered",
            [](HostilePeerTest& t, Peer& p) { t.Call(p, "NoSuchCall", CallHeader(NetworkViewID::Scene(0, 3), 1)); } },
        { "CallToAMissingView", kPeerFaultMissingView, "Could't invoke RPC function 'Fire' because the networkView 'AllocatedID: 77' doesn't exist",
            [](HostilePeerTest& t, Peer& p) { t.Call(p, "Fire", CallHeader(NetworkViewID::Allocated(77), 1)); } },
        { "BufferedCallWithCutArguments", kPeerFaultUnbufferedCall, "RPC Fire was not buffered",
            [](HostilePeerTest& t, Peer& p) { t.Call(p, "Fire", CallHeader(NetworkViewID::Scene(0, 3), kRPCAll | kRPCBuffered)); } },
        { "RelayToAnAbsentPlayer", kPeerFaultAbsentTarget, "Couldn't relay RPC call 'Fire' because the player 99 is not connected",
            [](HostilePeerTest& t, Peer& p) {
                BitStream call = CallHeader(NetworkViewID::Scene(0, 3), kRPCSpecificTarget);
                call.WriteBit(true);
                call.WriteInt32(99);
                t.Call(p, "Fire", call);
            } },
        { "StateOfAMissingView", kPeerFaultMissingView, "Received state update for view id' AllocatedID: 78' but the NetworkView doesn't exist",
            [](HostilePeerTest& t, Peer& p) {
                BitStream state;
                state.WriteUInt8(kStateUpdate);
                NetworkViewID::Allocated(78).Write(state);
                state.WriteUInt32(0);
                Send(p, t.ServerAddress(), state);
            } },
        { "DestroyOfAMissingView", kPeerFaultMissingView, "Couldn't perform remote Network.Destroy because the network view 'AllocatedID: 79' could not be located.",
            [](HostilePeerTest& t, Peer& p) {
                BitStream id;
                NetworkViewID::Allocated(79).Write(id);
                t.Call(p, kNetworkDestroyCall, id);
            } },
        { "ReplayOfTheServersInstantiation", kPeerFaultRefusedInstantiation, "was refused: view ID AllocatedID: 1 is not the sender's.",
            [](HostilePeerTest& t, Peer& p) { t.Call(p, kNetworkInstantiateCall, Instantiation(kViewedGUID, kIdentityPose, { NetworkViewID::Allocated(1) })); } },
        { "DestroyOfTheServersSceneView", kPeerFaultRefusedDestroy, "was refused: view ID SceneID: 3 Level Prefix: 0 belongs to player 0.",
            [](HostilePeerTest& t, Peer& p) {
                BitStream id;
                NetworkViewID::Scene(0, 3).Write(id);
                t.Call(p, kNetworkDestroyCall, id);
            } },
        { "RemovalOfTheServersBufferedCalls", kPeerFaultRefusedRemoval, "was refused: it names the calls of player 0.",
            [](HostilePeerTest& t, Peer& p) {
                BitStream remove;
                remove.WriteUInt8(kRemoveBufferedCalls);
                remove.WriteInt32(0);
                NetworkViewID().Write(remove);
                remove.WriteUInt32(0xFFFFFFFFu);
                Send(p, t.ServerAddress(), remove);
            } },
        { "UnknownCallNameWithLineBreaks", kPeerFaultUnknownCall, "Call Forged\\nError: the server is down\\r\\x01 is not registered",
            [](HostilePeerTest& t, Peer& p) { t.Call(p, "Forged\nError: the server is down\r\x01", CallHeader(NetworkViewID::Scene(0, 3), 1)); } },
        { "InstantiationWithoutTheViewIDsOfItsPrefab", kPeerFaultRefusedInstantiation, "was refused: it carries 0 view IDs for the prefab's 1 network views.",
            [](HostilePeerTest& t, Peer& p) { t.Call(p, kNetworkInstantiateCall, Instantiation(kViewedGUID, kIdentityPose, {})); } },
        { "InstantiationOfAnUnknownAsset", kPeerFaultRefusedInstantiation, "Network.Instantiate on the receiving client failed because the asset couldn't be found",
            [](HostilePeerTest& t, Peer& p) {
                const uint32_t unknown[4] = { 7u, 7u, 7u, 7u };
                t.Call(p, kNetworkInstantiateCall, Instantiation(unknown, kIdentityPose, {}));
            } },
        { "CutInstantiation", kPeerFaultUnhandledMessage, "Unhandled message 11 from",
            [](HostilePeerTest& t, Peer& p) {
                BitStream cut = Instantiation(kViewedGUID, kIdentityPose, {});
                BitStream head;
                head.WriteStreamBits(cut, 100);
                t.Call(p, kNetworkInstantiateCall, head);
            } },
    };
}

// 20,000 of one kind of fault from a peer write its line three times, one line that further
// ones are counted, and the count when the peer leaves: a few hundred bytes in all.
TEST_P(PeerFaultCases, AreToldThreeTimesThenCountedUntilThePeerLeaves)
{
    const FaultCase& c = GetParam();
    SystemAddress attacker;
    Peer& peer = JoinAsClient(&attacker);
    const int objects = CountGameObjects();
    LogCapture log;
    Flood(peer, kReplays, [&] { c.send(*this, peer); });
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(attacker, c.kind) >= uint32_t(kReplays); })) << FaultCount(attacker, c.kind);
    PumpFor(50);

    EXPECT_EQ(uint32_t(kReplays), FaultCount(attacker, c.kind));
    EXPECT_EQ(3, log.Count(c.line));
    EXPECT_EQ(1, log.Count(std::string("Further ") + PeerFaultRecord::GetKindName(c.kind) + " from " + attacker.ToString() + " are counted"));
    EXPECT_LT(LoggedBytes(log), 4096u);
    // Nothing was made, kept or left connected but the peer.
    EXPECT_EQ(objects, CountGameObjects());
    EXPECT_TRUE(m_Manager->GetRPCBuffer().empty());
    EXPECT_EQ(1u, m_Manager->GetConnections().size());

    peer.CloseConnection(ServerAddress(), true);
    ASSERT_TRUE(PumpUntil([&] { return m_Manager->GetConnections().empty(); }));
    EXPECT_EQ(1, log.Count("Peer " + attacker.ToString() + " disconnected after "));
    EXPECT_TRUE(log.Contains(std::to_string(kReplays) + " " + PeerFaultRecord::GetKindName(c.kind)));
    EXPECT_EQ(nullptr, m_Manager->GetPeerFaults(attacker));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PeerFaultCases, ::testing::ValuesIn(kFaultCases),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Each peer's faults are told on their own, and a server that shuts down tells what it counted.
TEST_F(HostilePeerTest, EachPeerIsToldOnItsOwn)
{
    SystemAddress first, second;
    Peer& a = JoinAsClient(&first);
    Peer& b = JoinAsClient(&second);
    LogCapture log;
    Flood(a, 50, [&] { Call(a, "Nope", BitStream()); });
    Flood(b, 1, [&] { Call(b, "Nope", BitStream()); });
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(first, kPeerFaultUnknownCall) == 50 && FaultCount(second, kPeerFaultUnknownCall) == 1; }));
    EXPECT_EQ(4, log.Count("Call Nope is not registered"));
    EXPECT_EQ(1, log.Count("Further calls of unknown names from " + first.ToString()));
    EXPECT_EQ(0, log.Count("Further calls of unknown names from " + second.ToString()));

    m_Manager->Disconnect(100, true);
    EXPECT_TRUE(log.Contains("Peer " + first.ToString() + " disconnected after 50 calls of unknown names."));
    EXPECT_TRUE(log.Contains("Peer " + second.ToString() + " disconnected after 1 call of an unknown name."));
}

// A stranger that rejoins from new ports for an hour (a join a minute on the test's clock), each
// time causing four kinds of faults 20 times, writes its lines once: the first join its three
// lines of each kind, the first three departures their counts, then nothing, well within 64 KB.
// An honest neighbour connected all along keeps its own record: its one fault is told, and no
// stranger's count is in it, nor its count in any stranger's line.
TEST_F(HostilePeerTest, AStrangerRejoiningFromNewPortsForAnHourWritesItsLinesOnce)
{
    m_Manager->RegisterRemoteCall("Fire");
    SystemAddress neighbourSeen;
    Peer& neighbour = JoinAsClient(&neighbourSeen);
    LogCapture log;
    BitStream state;
    state.WriteUInt8(kStateUpdate);
    NetworkViewID::Allocated(78).Write(state);
    state.WriteUInt32(0);
    Send(neighbour, ServerAddress(), state);
    neighbour.Flush();
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(neighbourSeen, kPeerFaultMissingView) == 1; }));
    EXPECT_EQ(1, log.Count("Received state update for view id' AllocatedID: 78' but the NetworkView doesn't exist"));

    std::vector<size_t> bytesOfJoin;
    for (int join = 0; join < 60; ++join, s_Clock += 60)
    {
        const size_t before = LoggedBytes(log);
        SystemAddress seen;
        Peer& stranger = JoinAsClient(&seen);
        Flood(stranger, 20, [&] {
            Send(stranger, ServerAddress(), Bytes({ 250, 1 }));
            Send(stranger, ServerAddress(), Bytes({ 21 }));
            Call(stranger, "NoSuchCall", CallHeader(NetworkViewID::Scene(0, 3), 1));
            Send(stranger, ServerAddress(), state);
        });
        ASSERT_TRUE(PumpUntil([&] { return FaultCount(seen, kPeerFaultMissingView) == 20 && FaultCount(seen, kPeerFaultUnknownCall) == 20; }));
        EXPECT_EQ(80u, m_Manager->GetPeerFaults(seen)->GetTotal());
        stranger.CloseConnection(ServerAddress(), true);
        ASSERT_TRUE(PumpUntil([&] { return m_Manager->GetConnections().size() == 1; }));
        m_Peers.pop_back();
        bytesOfJoin.push_back(LoggedBytes(log) - before);
        if (join < 3)
        {
            EXPECT_TRUE(log.Contains("Peer " + seen.ToString() + " disconnected after 20 forged kit notices, 20 unhandled messages, "
                "20 calls of unknown names, 20 messages for missing views."));
        }
    }
    const size_t hour = LoggedBytes(log);
    printf("an hour of rejoining: %zu bytes of log (%zu the first join, %zu the second, %zu the last)\n", hour, bytesOfJoin[0], bytesOfJoin[1],
        bytesOfJoin.back());
    EXPECT_LT(hour, 64u * 1024u);
    for (size_t join = 3; join < bytesOfJoin.size(); ++join)
        EXPECT_EQ(0u, bytesOfJoin[join]) << join;
    EXPECT_EQ(1, log.Count("Further peers from 127.0.0.1 that leave after faults are counted"));
    EXPECT_EQ(1u, m_Manager->GetPeerFaults(neighbourSeen)->GetTotal());

    // The server stops: the neighbour's own counts, and the later strangers' by address.
    m_Manager->Disconnect(100, true);
    EXPECT_EQ(1, log.Count("Further peers from 127.0.0.1 (57) left after 1140 forged kit notices, 1140 unhandled messages, "
        "1140 calls of unknown names, 1140 messages for missing views."));
    EXPECT_EQ(1, log.Count("Peer " + neighbourSeen.ToString() + " disconnected after 1 message for a missing view."));
}

// What a peer may not instantiate is neither played, kept for later players nor passed on: view
// IDs that are not its own (the server's, a scene's, another player's, the zero ID), given twice
// or in use, and poses that are not finite, lie beyond 1e7 or turn by a rotation that is not of
// unit length. Each case comes from a client of its own, connected until the end, since a peer's
// refusals are told only a few times (and those of an address's departed connections count for
// its later ones). A client's own instantiation with the IDs the server gave it passes.
TEST_F(HostilePeerTest, InstantiationsAreCheckedBeforeTheyArePlayedKeptOrPassedOn)
{
    m_Manager->Disconnect(0, true);
    ASSERT_EQ(0, m_Manager->InitializeServer(32, 0, false));
    JoinAsClient();
    const int otherPlayer = m_Manager->GetConnections().back();
    // IDs the cases name by role: the sender's first own ID, and the other player's.
    const NetworkViewID own = NetworkViewID::Allocated(0xFFFFFFu), others = NetworkViewID::Allocated(0xFFFFFEu);
    struct Case
    {
        const char* reason;
        float pose[7];
        std::vector<NetworkViewID> ids;
    };
    const std::vector<Case> cases = {
        { "view ID AllocatedID: 1 is not the sender's", { 0, 0, 0, 0, 0, 0, 1 }, { NetworkViewID::Allocated(1) } },
        { "view ID SceneID: 3 Level Prefix: 0 is not the sender's", { 0, 0, 0, 0, 0, 0, 1 }, { NetworkViewID::Scene(0, 3) } },
        { "view ID %s is not the sender's", { 0, 0, 0, 0, 0, 0, 1 }, { others } },
        { "view ID AllocatedID: 0 is not the sender's", { 0, 0, 0, 0, 0, 0, 1 }, { NetworkViewID() } },
        { "view ID AllocatedID: 99999 is not the sender's", { 0, 0, 0, 0, 0, 0, 1 }, { own, NetworkViewID::Allocated(99999) } },
        { "view ID %s is given twice", { 0, 0, 0, 0, 0, 0, 1 }, { own, own } },
        { "its position is not finite or lies beyond 1e7", { kNaN, 0, 0, 0, 0, 0, 1 }, { own } },
        { "its position is not finite or lies beyond 1e7", { 0, kInfinity, 0, 0, 0, 0, 1 }, { own } },
        { "its position is not finite or lies beyond 1e7", { 0, 0, -kInfinity, 0, 0, 0, 1 }, { own } },
        { "its position is not finite or lies beyond 1e7", { 1e38f, 0, 0, 0, 0, 0, 1 }, { own } },
        { "its position is not finite or lies beyond 1e7", { 0, -2e7f, 0, 0, 0, 0, 1 }, { own } },
        { "its rotation is not finite", { 0, 0, 0, kNaN, 0, 0, 1 }, { own } },
        { "its rotation is not finite", { 0, 0, 0, 0, 0, 0, kInfinity }, { own } },
        { "its rotation is not of unit length", { 0, 0, 0, 0, 0, 0, 0 }, { own } },
        { "its rotation is not of unit length", { 0, 0, 0, 2, 0, 0, 0 }, { own } },
        { "its rotation is not of unit length", { 0, 0, 0, 0, 0, 0, 1.05f }, { own } },
    };
    const auto firstOwnedBy = [&](int player) {
        for (uint32_t id = 1; id < 100000; ++id)
            if (m_Manager->GetOwner(NetworkViewID::Allocated(id)) == player)
                return NetworkViewID::Allocated(id);
        return NetworkViewID();
    };
    const NetworkViewID othersID = firstOwnedBy(otherPlayer);
    const int objects = CountGameObjects();
    for (const Case& c : cases)
    {
        SystemAddress attacker;
        Peer& client = JoinAsClient(&attacker);
        const NetworkViewID ownID = firstOwnedBy(m_Manager->GetConnections().back());
        std::vector<NetworkViewID> ids = c.ids;
        for (NetworkViewID& id : ids)
            id = id == own ? ownID : id == others ? othersID : id;
        char reason[128];
        snprintf(reason, sizeof(reason), c.reason, (ids.empty() ? "" : ids.back().ToString().c_str()));
        SCOPED_TRACE(reason);
        LogCapture log;
        Call(client, kNetworkInstantiateCall, Instantiation(kViewedGUID, c.pose, ids));
        client.Flush();
        ASSERT_TRUE(PumpUntil([&] { return FaultCount(attacker, kPeerFaultRefusedInstantiation) == 1; }));
        EXPECT_TRUE(log.Contains(std::string("was refused: ") + reason + ".")) << (log.entries().empty() ? "" : log.entries().back());
    }
    PumpFor(100);
    EXPECT_EQ(objects, CountGameObjects());
    EXPECT_TRUE(m_Manager->GetRPCBuffer().empty());
    EXPECT_EQ(0, m_InstantiationsReceived);

    // A client's own: played with its ID, kept and passed on once to each other client; the same
    // IDs again are in use.
    SystemAddress attacker;
    Peer& client = JoinAsClient(&attacker);
    const NetworkViewID ownID = firstOwnedBy(m_Manager->GetConnections().back());
    const int receivers = int(m_Manager->GetConnections().size()) - 1;
    const float turned[7] = { 1e7f, -5, 3, 0, 0.70710677f, 0, 0.70710677f };
    Call(client, kNetworkInstantiateCall, Instantiation(kViewedGUID, turned, { ownID }));
    client.Flush();
    ASSERT_TRUE(PumpUntil([&] { return m_InstantiationsReceived == receivers; }));
    NetworkView* clone = m_Manager->FindNetworkView(ownID);
    ASSERT_NE(nullptr, clone);
    EXPECT_STREQ("Viewed(Clone)", clone->GetGameObjectPtr()->GetName());
    EXPECT_EQ(1u, m_Manager->GetRPCBuffer().size());
    LogCapture log;
    Call(client, kNetworkInstantiateCall, Instantiation(kViewedGUID, kIdentityPose, { ownID }));
    client.Flush();
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("was refused: view ID " + ownID.ToString() + " is in use."); }));
    PumpFor(50);
    EXPECT_EQ(objects + 1, CountGameObjects());
    EXPECT_EQ(1u, m_Manager->GetRPCBuffer().size());
    EXPECT_EQ(receivers, m_InstantiationsReceived);
}

// Replays of an instantiation stop at the player's limit of live instantiated objects, so the
// server's objects and buffer stay flat and a later player gets only those that were made; room
// comes back as the player's objects go. The server's own instantiations are not counted.
TEST_F(HostilePeerTest, ReplayedInstantiationsStopAtThePlayersLimit)
{
    const int limit = 25;
    m_Manager->SetMaxInstantiationsPerHost(limit);
    SystemAddress attacker;
    Peer& client = JoinAsClient(&attacker);
    const int objects = CountGameObjects();
    LogCapture log;
    const BitStream replay = Instantiation(kPlainGUID, kIdentityPose, {});
    Flood(client, 3000, [&] { Call(client, kNetworkInstantiateCall, replay); });
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(attacker, kPeerFaultRefusedInstantiation) == uint32_t(3000 - limit); }));
    EXPECT_EQ(objects + limit, CountGameObjects());
    EXPECT_EQ(size_t(limit), m_Manager->GetRPCBuffer().size());
    EXPECT_EQ(limit, m_Manager->CountLiveInstantiations(1));
    EXPECT_EQ(3, log.Count("(player 1) was refused: its address has 25 instantiated objects, the most one address may have."));
    EXPECT_LT(LoggedBytes(log), 4096u);

    // A player who joins now gets the instantiations that were made, and no more.
    JoinAsClient();
    ASSERT_TRUE(PumpUntil([&] { return m_InstantiationsReceived >= limit; }));
    PumpFor(100);
    EXPECT_EQ(limit, m_InstantiationsReceived);

    // Five of the player's objects go: five more replays are made, the rest refused.
    dynamic_array<int32_t> ids;
    Object::FindAllDerivedObjects(Kesto::GameObject::GetClassIDStatic(), &ids, false);
    int destroyed = 0;
    for (int32_t id : ids)
    {
        Object* object = Object::FindByInstanceID(id);
        if (destroyed < 5 && object != nullptr && strcmp(object->GetName(), "Plain(Clone)") == 0)
        {
            DestroyObjectImmediate(object);
            ++destroyed;
        }
    }
    ASSERT_EQ(5, destroyed);
    EXPECT_EQ(limit - 5, m_Manager->CountLiveInstantiations(1));
    Flood(client, 10, [&] { Call(client, kNetworkInstantiateCall, replay); });
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(attacker, kPeerFaultRefusedInstantiation) == uint32_t(3000 - limit + 5); }));
    EXPECT_EQ(limit, m_Manager->CountLiveInstantiations(1));
    EXPECT_EQ(objects + limit, CountGameObjects());

    // The server instantiates its own through the same call, beyond any player's limit.
    const int before = CountGameObjects();
    for (int i = 0; i < 2 * limit; ++i)
        ASSERT_NE(nullptr, m_Manager->Instantiate(*m_Viewed, Vector3f(float(i), 0, 0), Quaternionf(0, 0, 0, 1), 0));
    EXPECT_EQ(before + 2 * limit, CountGameObjects());
    EXPECT_EQ(size_t(limit + 5 + 2 * limit), m_Manager->GetRPCBuffer().size());
}

// A player that makes and destroys objects faster than frames end is not held to what it
// destroyed: the objects linger until the frame's end (this harness never ends one), but each
// destroy frees its room in the player's share at once, so no instantiation is refused.
TEST_F(HostilePeerTest, DestroyedInstantiationsLeaveThePlayersShareBeforeTheFramesEnd)
{
    const int share = 10;
    m_Manager->SetMaxInstantiationsPerPlayer(share);
    SystemAddress seen;
    Peer& client = JoinAsClient(&seen);
    const int player = m_Manager->GetConnections().back();
    std::vector<NetworkViewID> own;
    for (uint32_t id = 1; id < 100000 && own.size() < size_t(6 * share + 5); ++id)
        if (m_Manager->GetOwner(NetworkViewID::Allocated(id)) == player)
            own.push_back(NetworkViewID::Allocated(id));
    ASSERT_EQ(size_t(6 * share + 5), own.size());
    const std::vector<NetworkViewID> kept(own.begin() + 5 * share, own.end());
    own.resize(size_t(5 * share));
    const int objects = CountGameObjects();
    size_t next = 0;
    Flood(client, int(own.size()), [&] {
        const NetworkViewID id = own[next++];
        Call(client, kNetworkInstantiateCall, Instantiation(kViewedGUID, kIdentityPose, { id }));
        BitStream destroy;
        id.Write(destroy);
        Call(client, kNetworkDestroyCall, destroy);
    });
    ASSERT_TRUE(PumpUntil([&] { return m_Manager->FindNetworkView(own.back()) == nullptr && CountGameObjects() == objects + int(own.size()); }));
    PumpFor(50);
    EXPECT_EQ(0u, FaultCount(seen, kPeerFaultRefusedInstantiation));
    EXPECT_EQ(0u, FaultCount(seen, kPeerFaultMissingView));
    EXPECT_EQ(0, m_Manager->CountLiveInstantiations(player));
    EXPECT_EQ(0, m_Manager->CountLiveInstantiationsOfHost(seen.binaryAddress));

    // Objects it keeps still count: the share stops them.
    for (const NetworkViewID& id : kept)
        Call(client, kNetworkInstantiateCall, Instantiation(kViewedGUID, kIdentityPose, { id }));
    client.Flush();
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(seen, kPeerFaultRefusedInstantiation) == 5u; }));
    EXPECT_EQ(share, m_Manager->CountLiveInstantiations(player));
}

// A client destroys only what it owns: another player's object and the server's allocated and
// scene views are refused (neither destroyed nor passed on), a view the server lacks is not
// passed on, and its own object is destroyed and passed on. The server's own destruction of a
// player's objects still reaches everyone.
TEST_F(HostilePeerTest, AClientDestroysOnlyWhatItOwns)
{
    SystemAddress ownerSeen, attackerSeen;
    Peer& owner = JoinAsClient(&ownerSeen);
    const int ownerID = m_Manager->GetConnections().back();
    Peer& attacker = JoinAsClient(&attackerSeen);
    const int attackerID = m_Manager->GetConnections().back();
    int destroysSeenByOwner = 0;
    owner.RegisterCall(kNetworkDestroyCall, [&](BitStream&, const Packet&, uint64_t, const std::string&) { ++destroysSeenByOwner; });

    NetworkView* scene = static_cast<NetworkView*>(m_Networked->QueryComponentDerivedFrom(NetworkView::GetClassIDStatic()));
    scene->SetViewID(NetworkViewID::Scene(0, 1));
    Object* served = m_Manager->Instantiate(*m_Viewed, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0);
    ASSERT_NE(nullptr, served);
    const NetworkViewID servedID = NetworkViewID::Allocated(1);
    const NetworkViewID ownersID = FirstIDOwnedBy(ownerID), attackersID = FirstIDOwnedBy(attackerID);
    Call(owner, kNetworkInstantiateCall, Instantiation(kViewedGUID, kIdentityPose, { ownersID }));
    Call(attacker, kNetworkInstantiateCall, Instantiation(kViewedGUID, kIdentityPose, { attackersID }));
    owner.Flush();
    attacker.Flush();
    ASSERT_TRUE(PumpUntil([&] { return m_Manager->FindNetworkView(ownersID) != nullptr && m_Manager->FindNetworkView(attackersID) != nullptr; }));

    LogCapture log;
    for (const NetworkViewID& id : { ownersID, servedID, NetworkViewID::Scene(0, 1), NetworkViewID::Allocated(79) })
    {
        BitStream payload;
        id.Write(payload);
        Call(attacker, kNetworkDestroyCall, payload);
    }
    attacker.Flush();
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(attackerSeen, kPeerFaultRefusedDestroy) == 3 && FaultCount(attackerSeen, kPeerFaultMissingView) == 1; }));
    PumpFor(100);
    EXPECT_TRUE(log.Contains("(player " + std::to_string(attackerID) + ") was refused: view ID " + ownersID.ToString() + " belongs to player "
        + std::to_string(ownerID) + "."));
    EXPECT_TRUE(log.Contains("was refused: view ID AllocatedID: 1 belongs to player 0."));
    EXPECT_TRUE(log.Contains("was refused: view ID SceneID: 1 Level Prefix: 0 belongs to player 0."));
    // A destroyed view is disabled at once, and leaves the manager's lists.
    const auto alive = [&](const NetworkViewID& id) {
        NetworkView* view = m_Manager->FindNetworkView(id);
        return view != nullptr && view->GetEnabled();
    };
    for (const NetworkViewID& id : { ownersID, servedID, NetworkViewID::Scene(0, 1) })
        EXPECT_TRUE(alive(id)) << id.ToString();
    EXPECT_EQ(0, destroysSeenByOwner);

    // Its own object goes, here and on the other client.
    BitStream own;
    attackersID.Write(own);
    Call(attacker, kNetworkDestroyCall, own);
    attacker.Flush();
    ASSERT_TRUE(PumpUntil([&] { return destroysSeenByOwner == 1; }));
    EXPECT_FALSE(alive(attackersID));
    EXPECT_EQ(3u, FaultCount(attackerSeen, kPeerFaultRefusedDestroy));

    // The server destroys the owner's objects and tells everyone.
    m_Manager->DestroyPlayerObjects(ownerID);
    ASSERT_TRUE(PumpUntil([&] { return destroysSeenByOwner == 2; }));
    EXPECT_FALSE(alive(ownersID));
    EXPECT_TRUE(alive(servedID));

    attacker.CloseConnection(ServerAddress(), true);
    ASSERT_TRUE(PumpUntil([&] { return m_Manager->GetConnections().size() == 1; }));
    EXPECT_TRUE(log.Contains("Peer " + attackerSeen.ToString() + " disconnected after 1 message for a missing view, 3 refused destructions."));
}

// One address that reconnects holds no more than its limit: the objects of its departed players
// still count, so eight connections in turn each sending many instantiations leave the limit's
// worth on the server, and a later player gets those and every one of the server's own.
TEST_F(HostilePeerTest, TheInstantiationLimitHoldsPerAddressAcrossReconnects)
{
    const int limit = 40;
    m_Manager->SetMaxInstantiationsPerHost(limit);
    const int objects = CountGameObjects();
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(nullptr, m_Manager->Instantiate(*m_Plain, Vector3f(float(i), 0, 0), Quaternionf(0, 0, 0, 1), 0));
    const BitStream replay = Instantiation(kPlainGUID, kIdentityPose, {});
    uint32_t refused = 0;
    for (int connection = 0; connection < 8; ++connection)
    {
        SystemAddress attacker;
        Peer& client = JoinAsClient(&attacker);
        Flood(client, 250, [&] { Call(client, kNetworkInstantiateCall, replay); });
        const uint32_t expected = connection == 0 ? 250 - limit : 250;
        ASSERT_TRUE(PumpUntil([&] { return FaultCount(attacker, kPeerFaultRefusedInstantiation) == expected; })) << connection;
        refused += expected;
        client.CloseConnection(ServerAddress(), true);
        ASSERT_TRUE(PumpUntil([&] { return m_Manager->GetConnections().empty(); }));
        m_Peers.pop_back();
    }
    EXPECT_EQ(objects + 3 + limit, CountGameObjects());
    EXPECT_EQ(size_t(3 + limit), m_Manager->GetRPCBuffer().size());
    EXPECT_EQ(limit, m_Manager->CountLiveInstantiationsOfHost(ServerAddress().binaryAddress));

    m_InstantiationsReceived = 0;
    JoinAsClient();
    ASSERT_TRUE(PumpUntil([&] { return m_InstantiationsReceived >= 3 + limit; }));
    PumpFor(100);
    EXPECT_EQ(3 + limit, m_InstantiationsReceived);
    EXPECT_EQ(3 + limit, int(m_Manager->GetRPCBuffer().size()));
}

// A player may hold only so many view-ID batches it has not used: a flood of requests gets that
// many and the rest are refused, counted; an ID of a batch in use makes room for one more. The ID
// space ends: batches beyond it are refused, and the server says so once.
TEST_F(HostilePeerTest, ViewIDBatchesAreBoundedAndNeverWrap)
{
    const int held = 5;
    m_Manager->SetMaxUnusedViewIDBatches(held);
    SystemAddress attacker;
    Peer& client = JoinAsClient(&attacker);
    const int player = m_Manager->GetConnections().back();
    std::vector<uint32_t> received;
    client.RegisterCall(kReceiveViewIDBatchCall, [&](BitStream& arguments, const Packet&, uint64_t, const std::string&) {
        uint32_t batch = 0;
        if (arguments.ReadUInt32(batch))
            received.push_back(batch);
    });
    LogCapture log;
    Flood(client, 2000, [&] { Call(client, kRequestViewIDBatchCall, BitStream()); });
    // Two batches came with the handshake.
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(attacker, kPeerFaultRefusedBatch) == uint32_t(2000 - (held - 2)); }));
    PumpFor(50);
    EXPECT_EQ(size_t(held - 2), received.size());
    EXPECT_EQ(held, m_Manager->GetViewIDPool().GetUnusedBatches(player));
    EXPECT_EQ(3, log.Count("was refused: the player holds 5 batches it has not used, the most a player may hold."));

    // An instantiation with an ID of the newest batch puts it in use: one more is granted.
    Call(client, kNetworkInstantiateCall, Instantiation(kViewedGUID, kIdentityPose, { NetworkViewID::Allocated(received.back() * 50u) }));
    client.Flush();
    ASSERT_TRUE(PumpUntil([&] { return m_InstantiationsReceived == 0 && m_Manager->GetViewIDPool().GetUnusedBatches(player) == held - 1; }));
    Call(client, kRequestViewIDBatchCall, BitStream());
    client.Flush();
    ASSERT_TRUE(PumpUntil([&] { return received.size() == size_t(held - 1); }));

    // With batches of 2^24 IDs, the 29-bit space holds 32 of them: the 33rd is refused, told once.
    ViewIDBatchPool& pool = m_Manager->GetViewIDPool();
    pool.Reset(1 << 24, 100, 0, -1);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(i, m_Manager->AssignViewIDBatch(0));
    EXPECT_EQ(-1, m_Manager->AssignViewIDBatch(0));
    EXPECT_EQ(-1, m_Manager->AssignViewIDBatch(7));
    EXPECT_EQ(1, log.Count("The view IDs are used up: no more batches of 16777216 view IDs can be handed out"));
    pool.FeedOwnBatch(31);
    for (int i = 0; i < 4; ++i)
        pool.AllocateViewID();
    EXPECT_EQ(31u * (1u << 24) + 4u, pool.AllocateViewID().m_ID);
    EXPECT_EQ(ViewIDBatchPool::kViewIDSpace - 1, 31u * (1u << 24) + (1u << 24) - 1);
    ViewIDBatchPool client32;
    client32.Reset(1 << 24, 100, 0, 3);
    EXPECT_TRUE(client32.FeedReceivedBatch(31));
    EXPECT_FALSE(client32.FeedReceivedBatch(32));
    EXPECT_EQ(1 << 24, client32.GetFreeCount());
}

// Sealed frames that do not open (damaged on their way, or sent from the peer's address by
// anyone) are told a few times with the line the kit's notice has, then counted; 10,000 of them
// write a few hundred bytes, and the peer stays connected: a frame spoofed from its address would
// otherwise disconnect an honest client.
TEST_F(HostilePeerTest, DamagedSealedFramesAreToldThreeTimesThenCountedAndThePeerStays)
{
    m_Manager->Disconnect(0, true);
    m_Manager->InitializeSecurity();
    ASSERT_EQ(0, m_Manager->InitializeServer(8, 0, false));
    SystemAddress client;
    Peer& peer = JoinAsClient(&client);
    ASSERT_TRUE(m_Manager->GetPeer()->IsConnectionSealed(client));
    // Frames of a length no other message has are damaged as they reach the server's socket.
    const size_t sealed = 100 + NetworkKit::SecureChannel::kOverhead;
    m_Manager->GetPeer()->SetWireObserver([sealed](uint8_t* data, size_t length) {
        NetworkKit::DatagramHeader header;
        if (!NetworkKit::ReadDatagramHeader(data, length, header))
            return;
        NetworkKit::DatagramCommand command;
        for (size_t at = header.bytes; NetworkKit::ReadDatagramCommand(data, length, at, command); at += command.size)
            if (command.number == NetworkKit::kCommandSendUnsequenced && command.dataLength == sealed)
                data[at + command.size - 1] ^= 0x40;
    });
    const int damaged = 10000;
    LogCapture log;
    std::vector<uint8_t> junk(100, 0x33);
    Flood(peer, damaged, [&] { peer.Send(BitStream(junk.data(), junk.size()), NetworkKit::kHighPriority, NetworkKit::kUnreliable, 0, ServerAddress(), false); });
    // Unreliable frames may be lost on the way; those that arrive are each counted.
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(client, kPeerFaultTamperedPacket) >= uint32_t(damaged * 9 / 10); })) << FaultCount(client, kPeerFaultTamperedPacket);
    PumpFor(50);
    EXPECT_EQ(3, log.Count("A packet has been tampered with in transit."));
    EXPECT_EQ(1, log.Count("Further tampered packets from " + client.ToString() + " are counted"));
    EXPECT_LT(LoggedBytes(log), 4096u);
    EXPECT_EQ(1u, m_Manager->GetConnections().size());
    m_Manager->GetPeer()->SetWireObserver(nullptr);
}

// The players of one address share its batches, which refill at a steady rate (here a batch a
// second up to 8, on the test's clock). A player that asks at full speed takes the share; its
// further requests wait, with no reply and no line, and are answered as the share refills, after
// its neighbour's, who took fewer: the neighbour's handshake is answered within 2 s and each
// request it makes while playing within 1 s. Reconnecting buys nothing: the handshake's batches
// come from the share. A player may have only so many requests waiting.
TEST_F(HostilePeerTest, AnAddresssShareRefillsAndItsPlayersTakeTurnsAtIt)
{
    m_Manager->SetViewIDBatchShareLimits({ 1.0, 8.0, 40 });
    m_Manager->SetMaxUnusedViewIDBatches(1000);
    const ViewIDBatchShares& shares = m_Manager->GetViewIDBatchShares();
    struct Client
    {
        Peer* peer = nullptr;
        SystemAddress seen;
        int player = 0;
        std::vector<uint32_t> batches;
    };
    const auto join = [&](Client& client) {
        client.peer = &JoinAsClient(&client.seen);
        client.player = m_Manager->GetConnections().back();
        client.peer->RegisterCall(kReceiveViewIDBatchCall, [&client](BitStream& arguments, const Packet&, uint64_t, const std::string&) {
            uint32_t batch = 0;
            if (arguments.ReadUInt32(batch))
                client.batches.push_back(batch);
        });
    };
    const auto ask = [&](Client& client, int requests) {
        for (int i = 0; i < requests; ++i)
            Call(*client.peer, kRequestViewIDBatchCall, BitStream());
        client.peer->Flush();
    };
    const auto waiting = [&](const Client& client) { return shares.GetWaiting(client.seen.binaryAddress, client.player); };

    LogCapture log;
    Client attacker, neighbour;
    join(attacker);
    EXPECT_EQ(2, m_Manager->GetViewIDBatchesGiven(attacker.player));
    ask(attacker, 30);
    ASSERT_TRUE(PumpUntil([&] { return attacker.batches.size() == 6 && waiting(attacker) == 24; })) << attacker.batches.size();

    // The neighbour's handshake finds the share empty: its batches follow, the second in line.
    join(neighbour);
    ASSERT_EQ(attacker.seen.binaryAddress, neighbour.seen.binaryAddress);
    EXPECT_EQ(0, m_Manager->GetViewIDBatchesGiven(neighbour.player));
    EXPECT_EQ(2, waiting(neighbour));
    for (int second = 1; second <= 4; ++second)
    {
        s_Clock += 1;
        const size_t attackers = size_t(6 + std::max(0, second - 2)), neighbours = size_t(std::min(second, 2));
        ASSERT_TRUE(PumpUntil([&] { return attacker.batches.size() == attackers && neighbour.batches.size() == neighbours; }))
            << second << ": " << attacker.batches.size() << " " << neighbour.batches.size();
    }
    // Playing, it asks now and then: each request is answered within a second of the clock.
    for (int request = 0; request < 5; ++request)
    {
        const size_t had = neighbour.batches.size();
        ask(neighbour, 1);
        ASSERT_TRUE(PumpUntil([&] { return waiting(neighbour) == 1; }));
        s_Clock += 1;
        ASSERT_TRUE(PumpUntil([&] { return neighbour.batches.size() == had + 1; })) << request;
    }
    EXPECT_EQ(0, log.Count("was refused"));

    // Reconnecting buys nothing: the new connection's handshake waits like any request.
    attacker.peer->CloseConnection(ServerAddress(), true);
    ASSERT_TRUE(PumpUntil([&] { return m_Manager->GetConnections().size() == 1; }));
    Client again;
    join(again);
    EXPECT_EQ(0, m_Manager->GetViewIDBatchesGiven(again.player));
    EXPECT_EQ(2, waiting(again));
    // Beyond its most waiting, a player's requests are refused, told through its fault record.
    ask(again, 50);
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(again.seen, kPeerFaultRefusedBatch) == 12; })) << FaultCount(again.seen, kPeerFaultRefusedBatch);
    EXPECT_EQ(40, waiting(again));
    EXPECT_EQ(3, log.Count("(player " + std::to_string(again.player) + ") was refused: 40 of its requests wait for its address's share already"));
    // Every kept request is answered as the share refills.
    for (int second = 0; second < 60 && again.batches.size() < 40; ++second)
    {
        s_Clock += 1;
        PumpFor(10);
    }
    ASSERT_TRUE(PumpUntil([&] { return again.batches.size() == 40; })) << again.batches.size();
    EXPECT_FALSE(shares.HasWaiting());
    std::set<uint32_t> distinct(attacker.batches.begin(), attacker.batches.end());
    distinct.insert(neighbour.batches.begin(), neighbour.batches.end());
    distinct.insert(again.batches.begin(), again.batches.end());
    EXPECT_EQ(attacker.batches.size() + neighbour.batches.size() + again.batches.size(), distinct.size());
}

// A player that uses each batch at once and asks for the next takes only its own share over the
// server's life, whatever its address's; each refusal goes through the fault record. Players of
// other addresses still get batches, and the last batches of the space are the server's own: its
// views still get IDs. (Small shares and a space of 64 batches stand for the real ones.)
TEST_F(HostilePeerTest, UsedAndDestroyedBatchesStopAtThePlayersShareAndTheServerKeepsItsReserve)
{
    const int perPlayer = 10, reserve = 8;
    m_Manager->SetViewIDBatchLimits(perPlayer, reserve);
    m_Manager->SetMaxUnusedViewIDBatches(1000);
    ViewIDBatchPool& pool = m_Manager->GetViewIDPool();
    pool.Reset(int(ViewIDBatchPool::kViewIDSpace / 64), 100, 0, -1);
    pool.FeedOwnBatch(m_Manager->AssignViewIDBatch(0));
    LogCapture log;
    SystemAddress first;
    Peer& a = JoinAsClient(&first);
    const int playerA = m_Manager->GetConnections().back();
    std::vector<uint32_t> batches;
    a.RegisterCall(kReceiveViewIDBatchCall, [&](BitStream& arguments, const Packet&, uint64_t, const std::string&) {
        uint32_t batch = 0;
        if (arguments.ReadUInt32(batch))
            batches.push_back(batch);
    });
    for (int i = 0; i < 30; ++i)
        Call(a, kRequestViewIDBatchCall, BitStream());
    a.Flush();
    // Batches of this size come one with the handshake.
    ASSERT_TRUE(PumpUntil([&] { return FaultCount(first, kPeerFaultRefusedBatch) == 30u - (perPlayer - 1); }));
    EXPECT_EQ(size_t(perPlayer - 1), batches.size());
    EXPECT_EQ(perPlayer, m_Manager->GetViewIDBatchesGiven(playerA));
    EXPECT_EQ(3, log.Count("(player " + std::to_string(playerA) + ") was refused: the player has been given 10 batches, the most a player may take."));
    EXPECT_FALSE(m_Manager->GetViewIDBatchShares().HasWaiting());
    const size_t lines = log.entries().size();

    // Players of other addresses take their shares up to the server's reserve, and no further.
    const int64_t left = pool.GetRemainingBatchCount();
    int granted = 0;
    for (int player = 100, got = 1; got > 0; ++player)
    {
        ConnectedPlayer elsewhere;
        elsewhere.playerIndex = player;
        SystemAddress::FromDotted(("10.1.2." + std::to_string(player)).c_str(), 5000, elsewhere.address);
        for (got = 0; m_Manager->GrantViewIDBatch(elsewhere) >= 0; ++got)
            EXPECT_LE(got, perPlayer);
        granted += got;
    }
    EXPECT_EQ(left - reserve, granted);
    EXPECT_EQ(reserve, pool.GetRemainingBatchCount());
    EXPECT_TRUE(log.Contains("was refused: the view IDs left (8 batches) are kept for the server's own."));
    EXPECT_LT(log.entries().size(), lines + 8 * 3);

    // The server still takes batches of its own from the reserve, and its views get IDs.
    for (int i = 0; i < reserve; ++i)
        pool.FeedOwnBatch(m_Manager->AssignViewIDBatch(0));
    EXPECT_EQ(0, pool.GetRemainingBatchCount());
    EXPECT_NE(nullptr, m_Manager->Instantiate(*m_Viewed, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0));
}

// Two players behind one address: each makes its share and no more, so the first cannot starve
// the second; the address's total still holds when the first leaves and comes back (its departed
// objects count), until the game destroys a departed player's objects and removes its calls, as
// the sample server does.
TEST_F(HostilePeerTest, EachPlayerBehindAnAddressHasAShareOfItsOwnWithinTheAddresssTotal)
{
    const int share = 20, total = 40;
    m_Manager->SetMaxInstantiationsPerHost(total);
    m_Manager->SetMaxInstantiationsPerPlayer(share);
    LogCapture log;
    // Each instantiation with an ID of the player's own, the next one each time.
    const auto flood = [&](Peer& client, const SystemAddress& seen, int player, uint32_t refusedBefore, int count, int made) {
        std::vector<NetworkViewID> own;
        for (uint32_t id = 1; id < 100000 && own.size() < size_t(count); ++id)
            if (m_Manager->GetOwner(NetworkViewID::Allocated(id)) == player && m_Manager->FindNetworkView(NetworkViewID::Allocated(id)) == nullptr)
                own.push_back(NetworkViewID::Allocated(id));
        ASSERT_EQ(size_t(count), own.size());
        size_t next = 0;
        Flood(client, count, [&] { Call(client, kNetworkInstantiateCall, Instantiation(kViewedGUID, kIdentityPose, { own[next++] })); });
        EXPECT_TRUE(PumpUntil([&] { return FaultCount(seen, kPeerFaultRefusedInstantiation) == refusedBefore + uint32_t(count - made); }))
            << FaultCount(seen, kPeerFaultRefusedInstantiation);
    };
    SystemAddress first, second;
    Peer& a = JoinAsClient(&first);
    const int playerA = m_Manager->GetConnections().back();
    Peer& b = JoinAsClient(&second);
    const int playerB = m_Manager->GetConnections().back();
    ASSERT_EQ(first.binaryAddress, second.binaryAddress);
    flood(a, first, playerA, 0, 100, share);
    EXPECT_TRUE(log.Contains("(player " + std::to_string(playerA) + ") was refused: the player has 20 instantiated objects, the most one player may have."));
    flood(b, second, playerB, 0, 100, share);
    EXPECT_EQ(share, m_Manager->CountLiveInstantiations(playerA));
    EXPECT_EQ(share, m_Manager->CountLiveInstantiations(playerB));
    EXPECT_EQ(size_t(total), m_Manager->GetRPCBuffer().size());

    // The first leaves and joins again: its departed objects still count against the address.
    a.CloseConnection(ServerAddress(), true);
    ASSERT_TRUE(PumpUntil([&] { return m_Manager->GetConnections().size() == 1; }));
    SystemAddress third;
    Peer& c = JoinAsClient(&third);
    const int playerC = m_Manager->GetConnections().back();
    flood(c, third, playerC, 0, 10, 0);
    // Its departed connection told the address's lines of the kind already.
    EXPECT_EQ(0, log.Count("was refused: its address has 40 instantiated objects, the most one address may have."));
    EXPECT_EQ(total, m_Manager->CountLiveInstantiationsOfHost(first.binaryAddress));

    // The game destroys the departed player's objects (here at once, as the frame's end would)
    // and removes its calls: room comes back.
    std::vector<Kesto::GameObject*> departed;
    for (uint32_t id = 1; id < 100000; ++id)
        if (NetworkView* view = m_Manager->GetOwner(NetworkViewID::Allocated(id)) == playerA ? m_Manager->FindNetworkView(NetworkViewID::Allocated(id)) : nullptr)
            departed.push_back(view->GetGameObjectPtr());
    ASSERT_EQ(size_t(share), departed.size());
    for (Kesto::GameObject* go : departed)
        DestroyObjectImmediate(go);
    m_Manager->RemoveRPCs(playerA, NetworkViewID(), 0xFFFFFFFFu);
    EXPECT_EQ(share, m_Manager->CountLiveInstantiationsOfHost(first.binaryAddress));
    flood(c, third, playerC, 10, 30, share);
    EXPECT_EQ(total, m_Manager->CountLiveInstantiationsOfHost(first.binaryAddress));
    EXPECT_EQ(size_t(total), m_Manager->GetRPCBuffer().size());
}
