/*
 * Runs the network manager and its views against real peers over the loopback address and checks
 * what they send, play, relay, buffer or refuse. The fixture puts a manager in its global slot
 * together with one object whose view observes its transform. Raw peers act as the far end,
 * writing each message field by field into a BitStream. The manager advances when a test pumps it,
 * mostly through Next, so a test sends first, pumps next, and then reads the transform, the call
 * buffer or the captured log. Most server tests call InitializeServer, then JoinAsClient, and then
 * send to the address which that join recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/StatePacker.h"
#include "Testing/TestTimeScale.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::Peer;

namespace
{
    // SetUp puts this at 1000 and no test moves it, so whatever the manager times by this clock
    // sees no time pass. The waiting loops measure real time with the kit's GetTimeMs instead.
    double s_Clock = 0;
    double TestClock() { return s_Clock; }

    // Peers come from Peer::Create and have to go back through Peer::Destroy, so a plain delete by
    // the unique_ptr would not do.
    struct PeerDeleter
    {
        void operator()(Peer* peer) const { Peer::Destroy(peer); }
    };
    typedef std::unique_ptr<Peer, PeerDeleter> PeerPtr;

    // The manager in its slot, one game object with a view observing its transform, and raw kit
    // peers that speak the wire protocol by hand on 127.0.0.1.
    class NetworkViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PrepareNetworkTest();
            s_Clock = 1000;
            m_Manager = &MakeTestNetworkManager(&TestClock);
            SetManagerByIndex(kNetworkManager, m_Manager);
            m_Object = &CreateGameObjectWithComponents("Networked", "Transform", "NetworkView", nullptr);
            m_View = static_cast<NetworkView*>(m_Object->QueryComponentDerivedFrom(NetworkView::GetClassIDStatic()));
            m_Transform = static_cast<Transform*>(m_Object->QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
            // Played states end up in this transform, so the tests read m_Transform to see whether
            // a message was accepted or refused.
            m_View->SetObserved(m_Transform);
        }
        void TearDown() override
        {
            // The order counts: the peers close while the manager still exists, and the object
            // with its view goes while the manager is still in its slot. The slot is emptied
            // before the manager is destroyed so that it does not keep a dangling pointer.
            m_Peers.clear();
            DestroyObjectImmediate(m_Object);
            SetManagerByIndex(kNetworkManager, nullptr);
            DestroyObjectImmediate(m_Manager);
        }

        // Takes the next message of the peer (the manager runs meanwhile, and the sender's peer
        // when a large message leaves it) that passes the filter.
        std::unique_ptr<Packet> Next(Peer& peer, const std::function<bool(const Packet&)>& wanted, int milliseconds = 3000, Peer* sender = nullptr)
        {
            // The deadline is in real time. Packets that fail the filter are taken from the peer
            // and dropped, so a later call can't find them. A filter that refuses everything turns
            // this into a plain pump for the whole duration, which tests use to let the manager
            // work or to show that nothing arrives.
            const uint64_t end = NetworkKit::GetTimeMs() + uint64_t(milliseconds);
            while (NetworkKit::GetTimeMs() < end)
            {
                // This runs for its side effect of servicing the sending peer; a packet it returns
                // is discarded.
                if (sender != nullptr)
                    sender->Receive();
                m_Manager->NetworkUpdate();
                // Drains what has arrived before sleeping. A match returns at once and leaves
                // later packets queued for the next call.
                while (std::unique_ptr<Packet> packet = peer.Receive())
                    if (wanted(*packet))
                        return packet;
                NetworkKit::SleepMs(1);
            }
            // Null means that the time ran out, which is the expected result where a test asserts
            // silence.
            return nullptr;
        }
        static std::function<bool(const Packet&)> Number(int number)
        {
            return [number](const Packet& p) { return StateNumber(p) == number; };
        }
        // The message number is byte 0, or byte 9 when byte 0 is the time-stamp marker, because
        // the marker takes one byte and the stamp eight. So marker, eight stamp bytes, 19 yields
        // 19. An empty packet yields -1, which no byte can equal, and a marker packet of nine
        // bytes or fewer yields the marker itself.
        static int StateNumber(const Packet& p)
        {
            if (p.length() == 0)
                return -1;
            return p.data()[0] == NetworkKit::kIDTimestamp && p.length() > 9 ? p.data()[9] : p.data()[0];
        }

        // A raw client that went through the handshake with the manager as server.
        Peer& JoinAsClient()
        {
            // The vector holds pointers, so a peer stays at its address when the vector grows.
            // References from earlier joins remain valid when a second client joins.
            m_Peers.emplace_back(Peer::Create());
            Peer& peer = *m_Peers.back();
            // A function that returns a value can't use the ASSERT macros, so a failed step is
            // recorded and the join goes on. That is why the accepted packet is tested for null
            // again before its address is read.
            EXPECT_TRUE(peer.Startup(2, 1, 0));
            EXPECT_TRUE(peer.Connect("127.0.0.1", uint16_t(m_Manager->GetLocalPort()), "", 0, 4, 100));
            std::unique_ptr<Packet> accepted = Next(peer, Number(NetworkKit::kIDConnectionRequestAccepted));
            EXPECT_TRUE(accepted != nullptr);
            if (accepted != nullptr)
                m_ServerSeen = accepted->systemAddress;
            // Being connected is just the first half of the join. The manager answers this init
            // with kServerInitReply, and waiting for that reply ensures the init has been handled
            // before the test relies on the player being there.
            BitStream init;
            init.WriteUInt8(kClientInit);
            init.WriteInt32(1);
            peer.Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false);
            EXPECT_TRUE(Next(peer, Number(kServerInitReply)) != nullptr);
            return peer;
        }

        // A state message for the view ID with a transform's values; delta mode when asked.
        static BitStream TransformState(int number, const NetworkViewID& id, float x, bool delta)
        {
            // Callers of this form vary x alone and recognise the state by it. The rotation is the
            // identity, so nothing but the position moves a default transform.
            const float position[3] = { x, 2, 3 }, rotation[4] = { 0, 0, 0, 1 }, scale[3] = { 1, 1, 1 };
            return TransformState(number, id, position, rotation, scale, delta);
        }
        static BitStream TransformState(int number, const NetworkViewID& id, const float (&positionIn)[3], const float (&rotationIn)[4],
            const float (&scaleIn)[3], bool delta)
        {
            // The header is the marker, an eight-byte stamp and the message number, ten bytes in
            // all, followed by the view ID. StateNumber relies on this layout when it looks at
            // byte 9.
            BitStream out;
            out.WriteUInt8(NetworkKit::kIDTimestamp);
            out.WriteUInt64(5000);
            out.WriteUInt8(uint8_t(number));
            id.Write(out);
            std::vector<uint8_t> state;
            // There is no previous state to compare with, hence the null pointer and zero length.
            // In delta mode the packer is also given a vector for the new state; it is dropped on
            // return because a single message is all that is wanted.
            StatePacker packer(out, nullptr, 0, delta ? &state : nullptr, false);
            // The packer gets working copies, so the caller's const arrays stay out of its reach.
            float position[3], rotation[4], scale[3];
            std::copy(positionIn, positionIn + 3, position);
            std::copy(rotationIn, rotationIn + 4, rotation);
            std::copy(scaleIn, scaleIn + 3, scale);
            // Position, rotation, scale is the order in which the receiving side reads them back.
            // Changing it here would put values into the wrong fields.
            packer.SerializeVector3(position, 0.00001f);
            packer.SerializeQuaternion(rotation, 0.0001f);
            packer.SerializeVector3(scale, 0.00001f);
            return out;
        }

        // A network instantiation's payload: group 0, the GUID words, the whole game object at
        // the origin, then the view IDs (a count only beyond one).
        static BitStream InstantiationPayload(const uint32_t (&guid)[4], int32_t count)
        {
            BitStream out;
            out.WriteInt32(0);
            for (uint32_t word : guid)
                out.WriteUInt32(word);
            out.WriteUInt8(255);
            // Three zeros for the position, then the quaternion 0, 0, 0, 1, which is no rotation.
            for (float value : { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f })
                out.WriteFloat(value);
            // The count is written as given, but an ID follows just for a count of 1. With
            // 0x7FFFFFFF the message therefore promises far more IDs than it has bits for, which
            // is what the bounds test needs. ID 60 lies in the range handed to the first client
            // that joins.
            out.WriteInt32(count);
            if (count == 1)
                NetworkViewID::Allocated(60).Write(out);
            return out;
        }

        NetworkManager* m_Manager = nullptr;
        Kesto::GameObject* m_Object = nullptr;
        NetworkView* m_View = nullptr;
        Transform* m_Transform = nullptr;
        // Owns the peers that tests join as clients. TearDown clears it before the manager goes.
        std::vector<PeerPtr> m_Peers;
        // The server's address as the joined clients know it, and the target of their sends. It
        // holds nothing useful until JoinAsClient has run.
        NetworkKit::SystemAddress m_ServerSeen;
    };
}

TEST_F(NetworkViewTest, AJoiningPlayerGetsTheFullStateThenOnlyChanges)
{
    // Port 0 leaves the choice of a free port to the system; JoinAsClient asks the manager for the
    // one it got.
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    m_View->SetViewID(NetworkViewID::Scene(0, 1));
    EXPECT_EQ(m_Manager->GetBoundAddress(), m_View->GetOwnerAddress());
    Peer& client = JoinAsClient();

    m_Manager->SendStates();
    EXPECT_TRUE(Next(client, Number(kStateUpdateInitial)) != nullptr);
    // Unchanged values send nothing; a move below the delta neither.
    m_Manager->SendStates();
    // One millionth is a tenth of the 0.00001 step that TransformState uses for positions, so it
    // counts as no change, while the later move to 4 is far above it.
    m_Transform->SetLocalPosition(Vector3f(0.000001f, 0, 0));
    m_Manager->SendStates();
    // This waits out its 200 ms before the larger move is made. Were the move made first, an
    // update caused by the tiny change could not be told from the real one.
    EXPECT_TRUE(Next(client, Number(kStateUpdate), 200) == nullptr);
    m_Transform->SetLocalPosition(Vector3f(4, 0, 0));
    m_Manager->SendStates();
    std::unique_ptr<Packet> update = Next(client, Number(kStateUpdate));
    ASSERT_TRUE(update != nullptr);
    BitStream in(update->data(), update->length());
    // Skips the marker, the stamp and the message number, 80 bits, to reach the view ID.
    in.IgnoreBits(8 + 64 + 8);
    NetworkViewID id;
    ASSERT_TRUE(id.Read(in));
    EXPECT_EQ(NetworkViewID::Scene(0, 1), id);
}

// An observed animation sends each state's enabled flag, weight and time; the receiving view sets
// them on its own animation's states, built from its clips on first use.
TEST_F(NetworkViewTest, AnAnimationSendsItsStatesAndAReceiverTakesThem)
{
    // Both animations use the same two clips, so the clips are destroyed at the end, after the
    // objects that refer to them.
    AnimationClip* walk = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    AnimationClip* run = static_cast<AnimationClip*>(Object::CreateByClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
    walk->SetName("walk");
    run->SetName("run");
    auto animated = [&](const char* name) -> Animation& {
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", "Animation", "NetworkView", nullptr);
        Animation& animation = *static_cast<Animation*>(go.QueryComponentDerivedFrom(Animation::GetClassIDStatic()));
        animation.AddClip(*walk);
        animation.AddClip(*run);
        static_cast<NetworkView*>(go.QueryComponentDerivedFrom(NetworkView::GetClassIDStatic()))->SetObserved(&animation);
        return animation;
    };
    Animation& sender = animated("Sender");
    Animation& receiver = animated("Receiver");
    NetworkView& sendingView = *static_cast<NetworkView*>(sender.GetGameObject().QueryComponentDerivedFrom(NetworkView::GetClassIDStatic()));
    NetworkView& receivingView = *static_cast<NetworkView*>(receiver.GetGameObject().QueryComponentDerivedFrom(NetworkView::GetClassIDStatic()));
    // The receiving view gets no ID. Its ReceiveState is called directly, so no lookup by ID takes
    // place.
    sendingView.SetViewID(NetworkViewID::Scene(0, 7));
    // One state for each clip added. The values given to the second state, 0.75 and 1.5, are exact
    // in binary, so the receiver's copies can be compared for equality.
    ASSERT_EQ(2, sender.GetStateCount());
    sender.GetStateAtIndex(1)->SetEnabled(true);
    sender.GetStateAtIndex(1)->SetWeight(0.75f);
    sender.GetStateAtIndex(1)->SetTime(1.5);

    // Carries one state across without a connection: the sender packs it, the bytes are wrapped in
    // a new stream, the header and view ID are read off, and the rest goes to the receiver.
    // PackState compares with the previous bytes and leaves the new ones in newState, which
    // becomes the base for the next delta.
    auto deliver = [&](int number, std::vector<uint8_t>* newState, const std::vector<uint8_t>& previous) {
        BitStream out;
        sendingView.PackState(out, newState, previous.data(), previous.size(), number);
        BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
        in.IgnoreBits(8 + 64 + 8);
        NetworkViewID id;
        EXPECT_TRUE(id.Read(in));
        NetworkMessageInfo info;
        info.viewID = id;
        receivingView.ReceiveState(in, info, number);
    };
    std::vector<uint8_t> sent;
    // The first state has nothing before it, so the base is empty and each value goes out.
    deliver(kStateUpdateInitial, &sent, {});
    ASSERT_EQ(2, receiver.GetStateCount());
    EXPECT_FALSE(receiver.GetStateAtIndex(0)->GetEnabled());
    EXPECT_TRUE(receiver.GetStateAtIndex(1)->GetEnabled());
    EXPECT_EQ(0.75f, receiver.GetStateAtIndex(1)->GetWeight());
    EXPECT_EQ(1.5f, receiver.GetStateAtIndex(1)->GetTime());

    // Below the delta of 0.01 nothing changes; above it the change goes through.
    sender.GetStateAtIndex(1)->SetTime(1.505);
    std::vector<uint8_t> next;
    {
        // A scratch stream that is thrown away; the false result is what counts. The time moved
        // from 1.5 to 1.505, and 0.005 is below the delta.
        BitStream out;
        EXPECT_FALSE(sendingView.PackState(out, &next, sent.data(), sent.size(), kStateUpdate));
    }
    sender.GetStateAtIndex(0)->SetWeight(0.5f);
    // The base is still the first state sent, so the weight going from 0 to 0.5 makes this a
    // message, while the time of the other state is still just 0.005 away. The receiver therefore
    // keeps 1.5 although the sender holds 1.505.
    deliver(kStateUpdate, &next, sent);
    EXPECT_EQ(0.5f, receiver.GetStateAtIndex(0)->GetWeight());
    EXPECT_EQ(1.5f, receiver.GetStateAtIndex(1)->GetTime());

    DestroyObjectImmediate(&sender.GetGameObject());
    DestroyObjectImmediate(&receiver.GetGameObject());
    DestroyObjectImmediate(walk);
    DestroyObjectImmediate(run);
}

TEST_F(NetworkViewTest, AServerRefusesStatesFromPlayersThatDoNotOwnTheView)
{
    LogCapture log;
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    // A scene view on the server belongs to the server, so the joined client is not its owner.
    m_View->SetViewID(NetworkViewID::Scene(0, 1));
    Peer& client = JoinAsClient();
    // An x of 9 differs from the transform's 0, so a state that was played by mistake would show
    // in the last check.
    const BitStream state = TransformState(kStateUpdateInitial, NetworkViewID::Scene(0, 1), 9, true);
    client.Send(state, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false);
    // The filter accepts nothing, so this pumps the manager for 300 ms, and the result carries no
    // information.
    Next(client, [](const Packet&) { return false; }, 300);
    EXPECT_TRUE(log.Contains("State update was received from someone else than the owner of the view. Packet was ignored."));
    EXPECT_EQ(0.0f, m_Transform->GetLocalPosition().x);
}

// A player's states for its own view are checked as its instantiations' poses are: values that are
// not finite, a position or scale far out, a rotation far from unit length are refused through
// the fault record, and neither played nor kept as the view's delta base; a state within the
// bounds is played.
TEST_F(NetworkViewTest, APlayersStatesBeyondTheBoundsOfItsInstantiationsAreRefused)
{
    LogCapture log;
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    Peer& client = JoinAsClient();
    const ConnectedPlayer* player = m_Manager->GetPlayer(m_Manager->GetConnections().back());
    ASSERT_NE(nullptr, player);
    // Looks for the first allocated ID that the manager assigns to this player. A zero m_ID means
    // not found yet and also ends the search once it is set. With the first client's range
    // starting at 50, the loop passes 1 to 49 and stops with 50.
    NetworkViewID own;
    for (uint32_t id = 1; id < 1000 && own.m_ID == 0; ++id)
        if (m_Manager->GetOwner(NetworkViewID::Allocated(id)) == player->playerIndex)
            own = NetworkViewID::Allocated(id);
    m_View->SetViewID(own);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float position[3];
        float rotation[4];
        float scale[3];
        const char* reason;
    };
    // Each row breaks one field and leaves the other two valid, so the refusal can come from that
    // field alone. NaN needs rows of its own because comparisons with it are false and a plain
    // range test would let it through. The negative rows show that the magnitude is checked, and
    // the rotations of length 0 and 2 miss unit length from both sides.
    const Case cases[] = {
        { { nan, 0, 0 }, { 0, 0, 0, 1 }, { 1, 1, 1 }, "its position is not finite or lies beyond 1e7" },
        { { 0, 1e38f, 0 }, { 0, 0, 0, 1 }, { 1, 1, 1 }, "its position is not finite or lies beyond 1e7" },
        { { 0, 0, -2e7f }, { 0, 0, 0, 1 }, { 1, 1, 1 }, "its position is not finite or lies beyond 1e7" },
        { { 0, 0, 0 }, { 0, inf, 0, 1 }, { 1, 1, 1 }, "its rotation is not finite" },
        { { 0, 0, 0 }, { 0, 0, 0, 0 }, { 1, 1, 1 }, "its rotation is not of unit length" },
        { { 0, 0, 0 }, { 0, 0, 2, 0 }, { 1, 1, 1 }, "its rotation is not of unit length" },
        { { 0, 0, 0 }, { 0, 0, 0, 1 }, { 1, nan, 1 }, "its scale is not finite or lies beyond 1e5" },
        { { 0, 0, 0 }, { 0, 0, 0, 1 }, { 1e38f, 1, 1 }, "its scale is not finite or lies beyond 1e5" },
        { { 0, 0, 0 }, { 0, 0, 0, 1 }, { 1, 1, -2e5f }, "its scale is not finite or lies beyond 1e5" },
    };
    // All states go out reliable and ordered on one channel, so the nine bad ones are handled
    // before the good one that follows. Once its values show up, the fault count is final.
    for (const Case& c : cases)
        client.Send(TransformState(kStateUpdateInitial, own, c.position, c.rotation, c.scale, true), NetworkKit::kHighPriority,
            NetworkKit::kReliableOrdered, 0, m_ServerSeen, false);
    // These values lie exactly on the bounds, so 1e7 and 1e5 still have to be accepted. The
    // rotation has unit length, as 0.7071 squared twice is 1, and the negative and zero scales are
    // within the bounds.
    const float good[3] = { 1e7f, -4, 5 }, turned[4] = { 0, 0.70710677f, 0, 0.70710677f }, scaled[3] = { 1e5f, -2, 0 };
    client.Send(TransformState(kStateUpdateInitial, own, good, turned, scaled, true), NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0,
        m_ServerSeen, false);
    const uint64_t end = NetworkKit::GetTimeMs() + 5000u * uint64_t(Testing::TimeScale());
    // The float 1e7 is exact and so can be compared directly. The client's peer is serviced as
    // well, so that its queued messages keep moving.
    while (m_Transform->GetLocalPosition().x != 1e7f && NetworkKit::GetTimeMs() < end)
    {
        m_Manager->NetworkUpdate();
        client.Receive();
        NetworkKit::SleepMs(1);
    }
    const PeerFaultRecord* faults = m_Manager->GetPeerFaults(player->address);
    ASSERT_NE(nullptr, faults);
    // One fault for each of the nine rows and none for the good state.
    EXPECT_EQ(uint32_t(sizeof(cases) / sizeof(cases[0])), faults->GetCount(kPeerFaultRefusedState));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(log.Contains(std::string("(player ") + std::to_string(player->playerIndex) + ") was refused: " + cases[i].reason + "."))
            << cases[i].reason;
    EXPECT_EQ(Vector3f(1e7f, -4, 5), m_Transform->GetLocalPosition());
    EXPECT_EQ(Vector3f(1e5f, -2, 0), m_Transform->GetLocalScale());
}

TEST_F(NetworkViewTest, AClientTakesStatesOnlyFromItsServerForViewsItDoesNotOwn)
{
    LogCapture log;
    // A raw server that answers the client's init by hand: the client gets batches 1 and 2.
    PeerPtr server(Peer::Create());
    ASSERT_TRUE(server->Startup(4, 1, 0));
    server->SetMaximumIncomingConnections(4);
    // A result of 0 says that the attempt was started. The manager becomes a client later, after
    // the init reply, which the loop below waits for.
    ASSERT_EQ(0, m_Manager->Connect("127.0.0.1", server->GetBoundPort(), 0, ""));
    std::unique_ptr<Packet> init = Next(*server, Number(kClientInit));
    ASSERT_TRUE(init != nullptr);
    BitStream reply;
    reply.WriteUInt8(kServerInitReply);
    for (int32_t value : { 1, 0, 1, 50, 2, 1, 2 })
        reply.WriteInt32(value);
    server->Send(reply, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, init->systemAddress, false);
    const uint64_t end = NetworkKit::GetTimeMs() + 3000u * uint64_t(Testing::TimeScale());
    // Both ends have to be pumped by hand here: the manager to read the reply and the raw server
    // to keep its side going.
    while (!m_Manager->IsClient() && NetworkKit::GetTimeMs() < end)
    {
        m_Manager->NetworkUpdate();
        server->Receive();
        NetworkKit::SleepMs(1);
    }
    ASSERT_TRUE(m_Manager->IsClient());

    // A second view, owned by this client (allocated ID 60 lies in batch 1).
    Kesto::GameObject& own = CreateGameObjectWithComponents("Own", "Transform", "NetworkView", nullptr);
    NetworkView* ownView = static_cast<NetworkView*>(own.QueryComponentDerivedFrom(NetworkView::GetClassIDStatic()));
    ownView->SetObserved(own.QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
    ownView->SetViewID(NetworkViewID::Allocated(60));
    m_View->SetViewID(NetworkViewID::Scene(0, 1));

    // A null error marks the state that is expected to be played. expectedX is the x of the
    // fixture's transform after the row, whichever view the row addresses.
    struct Case { int number; NetworkViewID id; float x; const char* error; float expectedX; };
    // The order matters. The plain update comes first, while the scene view has had no initial
    // state, and so is ignored. The second row addresses the client's own view and is refused. The
    // third is an initial state from the server for a view the client does not own, and x becomes
    // 7. Were it first, the plain update would have an initial state to build on.
    const Case cases[] = {
        { kStateUpdate, NetworkViewID::Scene(0, 1), 5, "but no initial state has ever been sent. Ignoring message.", 0 },
        { kStateUpdateInitial, NetworkViewID::Allocated(60), 6, "State update for an object this players owns has been received. Packet was ignored.", 0 },
        { kStateUpdateInitial, NetworkViewID::Scene(0, 1), 7, nullptr, 7 },
    };
    for (const Case& c : cases)
    {
        // Without this, a line from an earlier row could satisfy the check of a later one.
        log.clear();
        server->Send(TransformState(c.number, c.id, c.x, true), NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, init->systemAddress, false);
        Next(*server, [](const Packet&) { return false; }, 200);
        if (c.error != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.error)) << c.error;
        }
        EXPECT_EQ(c.expectedX, m_Transform->GetLocalPosition().x) << c.x;
        // The client's own object has to stay at 0 through each row, including the one that sends
        // 6 to its view.
        EXPECT_EQ(0.0f, static_cast<Transform*>(own.QueryComponentDerivedFrom(Transform::GetClassIDStatic()))->GetLocalPosition().x);
    }
    DestroyObjectImmediate(&own);
}

TEST_F(NetworkViewTest, GroupsAndScopesKeepTheirBounds)
{
    LogCapture log;
    // A group is also a bit position in the 32-bit masks that RemoveRPCs takes, so 31 is the last
    // usable one. A refused value leaves the former group, here 0, in place.
    m_View->SetGroup(32);
    EXPECT_TRUE(log.Contains("Groups must be between 0 and 31."));
    EXPECT_EQ(0, m_View->GetGroup());
    m_View->SetGroup(31);
    EXPECT_EQ(31, m_View->GetGroup());
    // No server was started, so there is no player 7 whose scope could be set.
    EXPECT_FALSE(m_View->SetScope(7, false));
    EXPECT_TRUE(log.Contains("Player index 7 not found when setting scope in network view"));
    // Asking beyond the set puts that index in scope; the ones between stay out.
    EXPECT_TRUE(m_View->IsInScope(5));
    // This has to come after the question about 5. That one made the set reach to 5, so 3 now lies
    // inside it and is out; asked first, 3 itself would have been beyond the set.
    EXPECT_FALSE(m_View->IsInScope(3));
}

TEST_F(NetworkViewTest, TheServerRelaysATargetedCallWithoutRunningIt)
{
    LogCapture log;
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    m_Manager->RegisterRemoteCall("Poke");
    // Join order decides the player index: the first client is player 1 and the second player 2,
    // which is the target written into the call.
    Peer& a = JoinAsClient();
    Peer& b = JoinAsClient();
    std::vector<uint32_t> received;
    // Starts as true so that the false expected at the end must have come from the relayed
    // message.
    bool relayFlag = true;
    // Reads the ID, three mode bits, the relay flag and then the value straight away. No target
    // index is read, because the server takes it out before passing the call on.
    b.RegisterCall("Poke", [&](BitStream& arguments, const Packet&, uint64_t, const std::string&) {
        NetworkViewID id;
        uint32_t mode = 0;
        int32_t value = 0;
        ASSERT_TRUE(id.Read(arguments) && arguments.ReadBits(mode, 3) && arguments.ReadBit(relayFlag) && arguments.ReadInt32(value));
        received = { id.m_ID, mode, uint32_t(value) };
    });
    // The sender's layout has one field more than the receiver's: after the set relay flag comes
    // the index of the target player, and then the call's own argument, 99.
    BitStream call;
    NetworkViewID::Allocated(77).Write(call);
    call.WriteBits(kRPCSpecificTarget, 3);
    call.WriteBit(true);
    call.WriteInt32(2); // the second client
    call.WriteInt32(99);
    a.Call("Poke", call, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false, true, 10);
    a.Flush();
    std::unique_ptr<Packet> relayed = Next(b, Number(NetworkKit::kIDCall));
    ASSERT_TRUE(relayed != nullptr);
    EXPECT_EQ("", b.HandleCall(*relayed));
    // ID 77, the mode as its three-bit value 3, and the argument. Had the target index been left
    // in, the last number would be 2 instead of 99.
    EXPECT_EQ(std::vector<uint32_t>({ 77, 3, 99 }), received);
    EXPECT_FALSE(relayFlag);
    EXPECT_FALSE(log.Contains("Could't invoke RPC function"));

    // A target that is not connected is named; a call cut after its mode is dropped.
    BitStream missing;
    NetworkViewID::Allocated(77).Write(missing);
    missing.WriteBits(kRPCSpecificTarget, 3);
    missing.WriteBit(true);
    // Two clients have joined, so index 9 belongs to nobody.
    missing.WriteInt32(9);
    a.Call("Poke", missing, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false, true, 10);
    // This stream holds the view ID and nothing else, so reading the call's mode runs out of bits.
    BitStream cut;
    NetworkViewID::Allocated(77).Write(cut);
    a.Call("Poke", cut, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false, true, 10);
    Next(a, [](const Packet&) { return false; }, 300);
    EXPECT_TRUE(log.Contains("Couldn't relay RPC call 'Poke' because the player 9 is not connected"));
    EXPECT_TRUE(log.Contains("Unhandled message 11 from"));
}

TEST_F(NetworkViewTest, BufferedCallsAreRemovedByPlayerViewAndGroup)
{
    LogCapture log;
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    const BitStream none;
    // A player of -1, a default view ID and a mask with all bits set each stand for no
    // restriction. left is how many of the four calls added below should remain.
    struct Case { int player; NetworkViewID view; uint32_t mask; size_t left; };
    // A is player 1, view 5, group 0; B is player 2, view 5, group 3; C is player 2, view 6, group
    // 0; D is player 0, no view, group 1. The rows remove all four, then A, then A and B, then B,
    // and B again. In the last row a call has to meet all three conditions, so A and C stay.
    const Case cases[] = {
        { -1, NetworkViewID(), 0xFFFFFFFFu, 0 },
        { 1, NetworkViewID(), 0xFFFFFFFFu, 3 },
        { -1, NetworkViewID::Allocated(5), 0xFFFFFFFFu, 2 },
        { -1, NetworkViewID(), 1u << 3, 3 },
        { 2, NetworkViewID::Allocated(5), 1u << 3, 3 },
    };
    for (const Case& c : cases)
    {
        // Empties the buffer so that each row starts from the same four calls.
        m_Manager->RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
        m_Manager->AddRPC("A", 1, NetworkViewID::Allocated(5), 0, none);
        m_Manager->AddRPC("B", 2, NetworkViewID::Allocated(5), 3, none);
        m_Manager->AddRPC("C", 2, NetworkViewID::Allocated(6), 0, none);
        m_Manager->AddRPC("D", 0, NetworkViewID(), 1, none);
        m_Manager->RemoveRPCs(c.player, c.view, c.mask);
        EXPECT_EQ(c.left, m_Manager->GetRPCBuffer().size()) << c.player << " " << c.mask;
    }
    EXPECT_TRUE(log.Contains("RPC B with AllocatedID: 5, player ID 2 and group 3, removed from RPC buffer."));

    // A client's 130 asks the server to remove its own calls: "any player" is the sender, another
    // player (the server's 0 among them) is refused, and so is a cut one.
    Peer& client = JoinAsClient();
    // Index 1 makes the client the player of call A, so one buffered call is its own to remove.
    ASSERT_EQ(1, m_Manager->GetConnections().back());
    const auto removal = [&](int32_t player) {
        // The layout is the message number, the player, the view ID and the group mask. The
        // default ID and full mask leave the player as the sole restriction.
        BitStream remove;
        remove.WriteUInt8(kRemoveBufferedCalls);
        remove.WriteInt32(player);
        NetworkViewID().Write(remove);
        remove.WriteUInt32(0xFFFFFFFFu);
        client.Send(remove, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false);
    };
    removal(2);
    removal(0);
    removal(-1);
    // Ends after the player, so the view ID and the mask cannot be read.
    BitStream cut;
    cut.WriteUInt8(kRemoveBufferedCalls);
    cut.WriteInt32(-1);
    client.Send(cut, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false);
    Next(client, [](const Packet&) { return false; }, 300);
    // The last row left A, C and D. The request with -1 is taken as the sender's own and removes
    // A. C and D belong to players 2 and 0 and remain, since both requests naming those players
    // were refused.
    ASSERT_EQ(2u, m_Manager->GetRPCBuffer().size());
    for (const BufferedRPC& call : m_Manager->GetRPCBuffer())
        EXPECT_NE(1, call.playerID) << call.name;
    EXPECT_TRUE(log.Contains("(player 1) was refused: it names the calls of player 2."));
    EXPECT_TRUE(log.Contains("(player 1) was refused: it names the calls of player 0."));
    EXPECT_TRUE(log.Contains("Unhandled message 130 from"));
}

// The kit's own notices reach the manager only from the kit: a client that sends their numbers,
// plain or behind the time-stamp marker, is neither removed nor reconnected, and the server's
// scripts hear nothing of it; its own messages pass, and its real disconnection still counts.
TEST_F(NetworkViewTest, AClientsForgedKitNoticesAreDroppedAndItsOwnMessagesPass)
{
    LogCapture log;
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    Peer& a = JoinAsClient();
    Peer& b = JoinAsClient();
    ASSERT_EQ(2u, m_Manager->GetConnections().size());
    // The first client's batches start at ID 50: this view is its own.
    m_View->SetViewID(NetworkViewID::Allocated(60));
    // Joining logs lines of its own, such as those about new connections, which the checks below
    // expect to be absent.
    log.clear();
    // Marker, eight stamp bytes, then the number at index 9, the same place where StateNumber
    // looks for it.
    const auto stamped = [](uint8_t number) {
        std::vector<uint8_t> bytes = { NetworkKit::kIDTimestamp, 0, 0, 0, 0, 0, 0, 0, 5, number };
        return bytes;
    };
    const std::vector<std::vector<uint8_t> > forged = { { 14 }, { 15 }, { 16 }, { 17 }, { 18 }, { 19 }, { 20 }, { 21 }, { 22 }, { 23 },
        { 26 }, { 28, 0, 0, 0, 0, 0, 0, 0, 1 }, stamped(19), stamped(20), stamped(15), stamped(17) };
    // Twelve plain and four stamped messages make 16, and three rounds make 48. That is enough to
    // pass the limit of lines logged for one client.
    for (int round = 0; round < 3; ++round)
        for (const std::vector<uint8_t>& bytes : forged)
        {
            BitStream message;
            message.WriteBytes(bytes.data(), bytes.size());
            a.Send(message, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false);
        }
    // A single forged notice from the second client shows that counting and log limiting are kept
    // apart for each address.
    BitStream one;
    one.WriteUInt8(NetworkKit::kIDDisconnectionNotification);
    b.Send(one, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false);
    // Then the client's own messages: a second client init (which sends it no buffered call
    // again: it never left), its view's state, time-stamped, and a remove request.
    m_Manager->AddRPC("Kept", 1, NetworkViewID::Allocated(60), 0, BitStream());
    BitStream init;
    init.WriteUInt8(kClientInit);
    init.WriteInt32(1);
    a.Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false);
    a.Send(TransformState(kStateUpdateInitial, NetworkViewID::Allocated(60), 9, true), NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0,
        m_ServerSeen, false);
    // Names player 1, the sender itself, so the request is allowed and takes the call Kept out of
    // the buffer.
    BitStream remove;
    remove.WriteUInt8(kRemoveBufferedCalls);
    remove.WriteInt32(1);
    NetworkViewID().Write(remove);
    remove.WriteUInt32(0xFFFFFFFFu);
    a.Send(remove, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false);
    a.Flush();
    b.Flush();
    // Counts calls and init replies reaching the first client. Its repeated init should bring
    // neither, so this has to remain 0. The filter returns false so that Next goes on looking for
    // its full time.
    int resent = 0;
    const auto countCalls = [&](const Packet& p) {
        resent += StateNumber(p) == NetworkKit::kIDCall || StateNumber(p) == kServerInitReply ? 1 : 0;
        return false;
    };
    Next(a, countCalls, 300);
    // A slow machine may need longer than the first 300 ms. This adds up to 200 rounds of 20 ms
    // and stops once all 49 notices are counted.
    for (int i = 0; i < 200 && m_Manager->GetDroppedNoticeCount() < int(3 * forged.size() + 1); ++i)
        Next(a, countCalls, 20);

    EXPECT_EQ(int(3 * forged.size() + 1), m_Manager->GetDroppedNoticeCount());
    // With an address the count covers that client alone: 48, without the second client's one.
    EXPECT_EQ(int(3 * forged.size()), m_Manager->GetDroppedNoticeCount(m_Manager->GetPlayer(1)->address));
    // Three lines of the first client's 48, then one that the rest are counted; the other's one.
    EXPECT_EQ(4, log.Count("only the network kit raises it"));
    EXPECT_EQ(1, log.Count("Further forged kit notices from"));
    EXPECT_TRUE(log.Contains("Dropped message 14 from 127.0.0.1"));
    EXPECT_TRUE(log.Contains("Dropped message 19 from 127.0.0.1"));
    EXPECT_EQ(2u, m_Manager->GetConnections().size());
    // Lines that would be logged if a forged notice had been acted on, or if one of the client's
    // messages had not been recognised.
    for (const char* text : { "A client has disconnected from this server", "The connection request to", "already connected",
             "New connection established", "not accepting new connections", "RSA public key", "We are banned", "password",
             "tampered", "Received pong", "Unhandled message" })
        EXPECT_FALSE(log.Contains(text)) << text;
    // The state was sent behind the forged notices on the same ordered channel, so x being 9 shows
    // that dropping them did not hold up what followed.
    EXPECT_EQ(9.0f, m_Transform->GetLocalPosition().x);
    EXPECT_TRUE(m_Manager->GetRPCBuffer().empty());
    EXPECT_EQ(0, resent);

    // The kit's own notice of a real disconnection still removes the player.
    a.CloseConnection(m_ServerSeen, true);
    // The first client has closed its connection, so the waiting is done through the second one
    // until it alone is left.
    for (int i = 0; i < 200 && m_Manager->GetConnections().size() != 1; ++i)
        Next(b, [](const Packet&) { return false; }, 20);
    EXPECT_EQ(1u, m_Manager->GetConnections().size());
    EXPECT_TRUE(log.Contains("A client has disconnected from this server. Player ID 1"));
}

// The buffer is bounded per share (here players not connected, each a share of its own), for the
// players in all, and in all; the players' calls leave the server's reserve alone; a refused
// call is told once, and removing calls makes room again.
TEST_F(NetworkViewTest, TheCallBufferRefusesCallsBeyondItsLimitsOnce)
{
    LogCapture log;
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    const BitStream none;
    // Fills player 1's share to its last place; each of these calls still has to be accepted.
    for (size_t i = 0; i < kMaxBufferedCallsPerHost; ++i)
        ASSERT_TRUE(m_Manager->AddRPC("A", 1, NetworkViewID::Allocated(5), 0, none));
    // Refused twice but logged once, so a client that keeps calling does not flood the log.
    EXPECT_FALSE(m_Manager->AddRPC("A", 1, NetworkViewID::Allocated(5), 0, none));
    EXPECT_FALSE(m_Manager->AddRPC("A", 1, NetworkViewID::Allocated(5), 0, none));
    EXPECT_EQ(1, log.Count("RPC A of player 1 was not buffered: the buffered calls of the player's address reached their limit"));
    // Another player still has room; one call above a share's bytes has none.
    BitStream big;
    // The arguments alone are as large as a whole share. The call is refused although player 2 has
    // nothing buffered yet, and it must leave no trace, since that player's full number of calls
    // has to fit afterwards.
    const std::vector<uint8_t> bytes(kMaxBufferedBytesPerHost, 7);
    big.WriteBytes(bytes.data(), bytes.size());
    EXPECT_FALSE(m_Manager->AddRPC("Big", 2, NetworkViewID::Allocated(5), 0, big));
    EXPECT_EQ(1, log.Count("RPC Big of player 2 was not buffered"));
    // Together with player 1 this makes three full shares. The check that follows ties the
    // constants together: three times the limit per host has to equal the total less the server's
    // reserve.
    for (int player = 2; player <= 3; ++player)
        for (size_t i = 0; i < kMaxBufferedCallsPerHost; ++i)
            ASSERT_TRUE(m_Manager->AddRPC("A", player, NetworkViewID::Allocated(5), 0, none));
    // The players' share is full: a fourth player's calls are refused, the server's are kept.
    ASSERT_EQ(kMaxBufferedCalls - kReservedBufferedCalls, m_Manager->GetRPCBuffer().size());
    EXPECT_FALSE(m_Manager->AddRPC("C", 4, NetworkViewID::Allocated(5), 0, none));
    // A different player from the call before, yet still one log line: this limit is shared, so it
    // is reported once and not once per player.
    EXPECT_FALSE(m_Manager->AddRPC("C", 5, NetworkViewID::Allocated(5), 0, none));
    EXPECT_EQ(1, log.Count("the players' share of the RPC buffer reached its limit"));
    // Player 0 is the server. Its calls go into the reserve that the players could not touch, and
    // they fill the buffer to its total.
    for (size_t i = 0; i < kReservedBufferedCalls; ++i)
        ASSERT_TRUE(m_Manager->AddRPC("S", 0, NetworkViewID::Allocated(5), 0, none));
    EXPECT_EQ(kMaxBufferedCalls, m_Manager->GetRPCBuffer().size());
    EXPECT_FALSE(m_Manager->AddRPC("S", 0, NetworkViewID::Allocated(5), 0, none));
    EXPECT_FALSE(m_Manager->AddRPC("S", 0, NetworkViewID::Allocated(5), 0, none));
    EXPECT_EQ(1, log.Count("was not buffered: the RPC buffer reached its limit"));
    // Removing a player's calls frees its share and the buffer's.
    m_Manager->RemoveRPCs(1, NetworkViewID(), 0xFFFFFFFFu);
    // Removing player 1's calls made room under the players' share and under the total at once, so
    // a player refused before, player 1 itself and the server can each add a call again.
    EXPECT_TRUE(m_Manager->AddRPC("C", 5, NetworkViewID::Allocated(5), 0, none));
    EXPECT_TRUE(m_Manager->AddRPC("A", 1, NetworkViewID::Allocated(5), 0, none));
    EXPECT_TRUE(m_Manager->AddRPC("S", 0, NetworkViewID::Allocated(5), 0, none));
    m_Manager->RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    EXPECT_TRUE(m_Manager->GetRPCBuffer().empty());
}

// A call removed from the buffer does not reach a player who joins afterwards; the others do, in
// buffer order.
TEST_F(NetworkViewTest, ALaterPlayerGetsTheBufferedCallsThatWereNotRemoved)
{
    LogCapture log;
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    BitStream arguments;
    NetworkViewID::Allocated(5).Write(arguments);
    // The target and the buffered flag are combined into the three bits that a receiver reads as
    // the mode.
    arguments.WriteBits(kRPCAll | kRPCBuffered, 3);
    m_Manager->AddRPC("Keep", 0, NetworkViewID::Allocated(5), 0, arguments);
    // The same arguments, with ID 5 inside, are filed here under view 6. Removal goes by the ID
    // given to AddRPC and not by the one in the arguments.
    m_Manager->AddRPC("Drop", 0, NetworkViewID::Allocated(6), 0, arguments);
    m_Manager->AddRPC("DropToo", 1, NetworkViewID::Allocated(5), 2, arguments);
    m_Manager->AddRPC("KeepToo", 1, NetworkViewID::Allocated(5), 1, arguments);
    // Takes Drop, the one call filed under view 6. The next removal needs player 1 and group 2
    // together, so it takes DropToo and leaves KeepToo, which is in group 1.
    m_Manager->RemoveRPCs(-1, NetworkViewID::Allocated(6), 0xFFFFFFFFu);
    m_Manager->RemoveRPCs(1, NetworkViewID(), 1u << 2);
    ASSERT_EQ(2u, m_Manager->GetRPCBuffer().size());

    std::vector<std::string> received;
    // The join is done by hand because the handlers are to be registered before the peer connects,
    // and JoinAsClient offers no place for that.
    m_Peers.emplace_back(Peer::Create());
    Peer& later = *m_Peers.back();
    // The removed names are registered too, so a call that was sent in spite of its removal would
    // appear in the list.
    for (const char* name : { "Keep", "Drop", "DropToo", "KeepToo" })
        later.RegisterCall(name, [&](BitStream&, const Packet&, uint64_t, const std::string& call) { received.push_back(call); });
    ASSERT_TRUE(later.Startup(2, 1, 0));
    ASSERT_TRUE(later.Connect("127.0.0.1", uint16_t(m_Manager->GetLocalPort()), "", 0, 4, 100));
    std::unique_ptr<Packet> accepted = Next(later, Number(NetworkKit::kIDConnectionRequestAccepted));
    ASSERT_TRUE(accepted != nullptr);
    BitStream init;
    init.WriteUInt8(kClientInit);
    init.WriteInt32(1);
    later.Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, accepted->systemAddress, false);
    // This filter throws away whatever arrives ahead of the reply, so the test depends on the
    // server sending its reply before the buffered calls.
    ASSERT_TRUE(Next(later, Number(kServerInitReply)) != nullptr);
    // Waits up to 100 rounds of 20 ms and stops at the two expected calls.
    for (int i = 0; i < 100 && received.size() < 2; ++i)
        if (std::unique_ptr<Packet> call = Next(later, Number(NetworkKit::kIDCall), 20))
            EXPECT_EQ("", later.HandleCall(*call));
    // Listens for another 200 ms, so that a third call arriving late would still be recorded and
    // make the comparison fail.
    Next(later, [&](const Packet& p) {
        if (StateNumber(p) == NetworkKit::kIDCall)
            later.HandleCall(p);
        return false;
    }, 200);
    EXPECT_EQ(std::vector<std::string>({ "Keep", "KeepToo" }), received);
}

TEST_F(NetworkViewTest, InstantiationReachesOnlyListedPrefabsAndBoundsItsViewCount)
{
    LogCapture log;
    EXPECT_EQ(nullptr, m_Manager->Instantiate(*m_Object, Vector3f(), Quaternionf(), 0));
    EXPECT_TRUE(log.Contains("Failed Network.Instantiate because we are not connected."));
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    EXPECT_EQ(nullptr, m_Manager->Instantiate(*m_Object, Vector3f(), Quaternionf(), 0));
    EXPECT_TRUE(log.Contains("The object Networked must be a prefab in the project view."));
    // Player 5 has created nothing, so the request ends in a log line.
    m_Manager->DestroyPlayerObjects(5);
    EXPECT_TRUE(log.Contains("No objects for the given player ID were deleted 5"));

    // From a client: a prefab that is not listed, and a view count beyond the bits that follow.
    Peer& client = JoinAsClient();
    // This GUID was not entered in the manager's map of prefabs. With a count of 1 the payload is
    // otherwise complete, so the missing prefab is the reason for its failure.
    const auto payload = [](int32_t count) { return InstantiationPayload({ 1u, 2u, 3u, 4u }, count); };
    client.Call(kNetworkInstantiateCall, payload(1), NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false, true, 10);
    // The count has to be held against the bits left in the message before it is used, or it would
    // lead to some two billion reads.
    client.Call(kNetworkInstantiateCall, payload(0x7FFFFFFF), NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false, true, 10);
    client.Flush();
    Next(client, [](const Packet&) { return false; }, 300);
    EXPECT_TRUE(log.Contains("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project"));
    EXPECT_TRUE(log.Contains("Unhandled message 11 from 127.0.0.1"));
    // Neither is kept for later players.
    EXPECT_TRUE(m_Manager->GetRPCBuffer().empty());
}

// A client's instantiation of a listed prefab is played, passed on and kept with its payload
// alone: a megabyte of bytes behind it goes nowhere.
TEST_F(NetworkViewTest, AnInstantiationIsKeptWithItsPayloadOnly)
{
    LogCapture log;
    KestoGUID guid;
    const uint32_t words[4] = { 9u, 8u, 7u, 6u };
    for (int i = 0; i < 4; ++i)
        guid.data[i] = words[i];
    // Enters the fixture's object as a prefab under the GUID that the payload carries. This has to
    // happen before the call arrives, or the lookup would fail as in the test above.
    m_Manager->GetAssetToPrefab()[guid] = PPtr<Kesto::GameObject>(m_Object);
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    Peer& client = JoinAsClient();
    Peer& other = JoinAsClient();
    const BitStream payload = InstantiationPayload(words, 1);
    // The copy starts with the same bits as the plain payload and gets 1048576 more bytes behind
    // them. The plain one is kept to compare lengths with.
    BitStream padded = payload;
    const std::vector<uint8_t> tail(1 << 20, 0xEE);
    padded.WriteBytes(tail.data(), tail.size());
    client.Call(kNetworkInstantiateCall, padded, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, m_ServerSeen, false, true, 10);
    // A megabyte leaves in many pieces, so the sending client has to be serviced while the other
    // one waits, and the limit is raised to ten seconds.
    std::unique_ptr<Packet> passed = Next(other, Number(NetworkKit::kIDCall), 10000, &client);
    ASSERT_TRUE(passed != nullptr);
    // The fields ahead of the view ID take 53 bytes: 4 for the group, 16 for the GUID, 1 for the
    // single byte, 28 for the pose and 4 for the count. Under 200 leaves room for the ID and the
    // call's header but not for the tail.
    EXPECT_LT(passed->length(), 200u);
    ASSERT_EQ(1u, m_Manager->GetRPCBuffer().size());
    // Compared in bits, so even a few left over from the tail would be noticed.
    EXPECT_EQ(payload.GetNumberOfBitsUsed(), m_Manager->GetRPCBuffer().front().arguments.GetNumberOfBitsUsed());
    // The payload gave the new view ID 60, which is how it is found. It has to be another view
    // than the fixture's, as the listed object is cloned and not used itself.
    NetworkView* clone = m_Manager->ViewIDToNetworkView(NetworkViewID::Allocated(60));
    ASSERT_TRUE(clone != nullptr);
    EXPECT_NE(m_View, clone);
    // TearDown destroys just the fixture's own object, so the clone has to be removed here.
    DestroyObjectImmediate(clone->GetGameObjectPtr());
}
