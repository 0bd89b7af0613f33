/*
 * Exercises script state and remote calls over the network through the NetworkScriptState fixture.
 * The first tests pack a view's state into a stream and feed it straight to a second view,
 * comparing the text the scripts log. The later ones start a server on the manager and join raw
 * peers over loopback, with Await pumping both sides until a message arrives or time runs out.
 * Managed static settings are shared by all instances of the state script, so Configure affects
 * writers and readers alike.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ExportGenerated/Network/BitStreamBindings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/PeerFaultRecord.h"
#include "Runtime/Network/StatePacker.h"
#include "Testing/TestTimeScale.h"

using namespace ScriptingTests;
using NetworkKit::BitStream;

namespace
{
    // The comma expression runs the registration during static initialization, before any test
    // starts; the constant itself is just a carrier for that call.
    const bool s_Registered = (AddBitStreamBindingsRegistration(), true);

    // Nothing here advances this clock, so the manager's time source stays at 0 throughout.
    double s_Clock = 0;
    double TestClock() { return s_Clock; }

    // Network views observing NetworkStateScript, packing and receiving its state directly.
    class NetworkScriptState : public ScriptComponentFixture
    {
    protected:
        void SetUp() override
        {
            InstallNetworkManagerClassImplementation();
            InstallNetworkViewClassImplementation();
            InstallMasterServerInterfaceClassImplementation();
            InstallAnimationClassImplementations();
            ScriptComponentFixture::SetUp();
            PrepareNetworkTest();
            m_Manager = &MakeTestNetworkManager(&TestClock);
            SetManagerByIndex(kNetworkManager, m_Manager);
            m_Script = MakeScript("NetworkStateScript");
            Configure(7, false);
        }
        // The script's settings are static and outlive a test, so they go back to the starting
        // values. The manager slot is cleared before the manager is destroyed, so that it does not
        // point at a dead object.
        void TearDown() override
        {
            Configure(7, false);
            ScriptComponentFixture::TearDown();
            SetManagerByIndex(kNetworkManager, nullptr);
            DestroyObjectImmediate(m_Manager);
        }

        // Calls a static managed method, hence the null instance. mono_runtime_invoke takes value
        // arguments by address, and the flag goes through a MonoBoolean to have the managed width.
        // A failed ASSERT leaves only this helper, not the calling test.
        static void Configure(int count, bool raise)
        {
            MonoMethod* method = GetTestMethod("KestoScripts", "NetworkStateScript", "Configure", 2);
            ASSERT_NE(nullptr, method);
            MonoBoolean raised = raise;
            void* arguments[] = { &count, &raised };
            MonoObject* exception = nullptr;
            mono_runtime_invoke(method, nullptr, arguments, &exception);
            ASSERT_EQ(nullptr, exception);
        }
        // Any failure on the way, be it a missing method, an exception or a null result, answers
        // false, so the test fails instead of crashing on the unboxing.
        static bool KeptStreamIsDetached()
        {
            MonoMethod* method = GetTestMethod("KestoScripts", "NetworkStateScript", "KeptStreamIsDetached", 0);
            MonoObject* exception = nullptr;
            MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, nullptr, &exception) : nullptr;
            return result != nullptr && exception == nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(result)) != 0;
        }

        // A game object with a network view observing the script.
        NetworkView& NewViewed(const char* name, MonoScript* observed = nullptr)
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", "NetworkView", nullptr);
            m_Made.push_back(go.GetInstanceID());
            MonoBehaviour* script = AddScript(go, observed != nullptr ? observed : m_Script);
            EXPECT_NE(nullptr, script);
            NetworkView& view = *static_cast<NetworkView*>(go.QueryComponentDerivedFrom(NetworkView::GetClassIDStatic()));
            view.SetObserved(script);
            return view;
        }
        // Passes the state message's header (time stamp, message number, view ID).
        static void SkipHeader(BitStream& stream)
        {
            uint8_t id = 0, number = 0;
            uint64_t time = 0;
            NetworkViewID view;
            ASSERT_TRUE(stream.ReadUInt8(id) && stream.ReadUInt64(time) && stream.ReadUInt8(number) && view.Read(stream));
        }

        NetworkManager* m_Manager = nullptr;
        MonoScript* m_Script = nullptr;
    };
}

TEST_F(NetworkScriptState, AScriptWritesItsStateAndAnotherReadsItBackAsDeltas)
{
    NetworkView& writer = NewViewed("Writer");
    NetworkView& reader = NewViewed("Reader");
    NetworkMessageInfo info;

    BitStream initial;
    std::vector<uint8_t> sent;
    // sent receives the packed state and serves as the baseline for both updates below.
    EXPECT_TRUE(writer.PackState(initial, &sent, nullptr, 0, kStateUpdateInitial));
    EXPECT_EQ("wrote Writer 7 2.5 (1.0, 2.0, 3.0) hello True;", TakeLog());
    SkipHeader(initial);
    reader.ReceiveState(initial, info, kStateUpdateInitial);
    EXPECT_EQ("read Reader 7 2.5 (1.0, 2.0, 3.0) hello True;", TakeLog());

    // The same state again is no change; a new count is.
    BitStream same;
    std::vector<uint8_t> unchanged;
    // With the baseline equal to the current state there is nothing to send, which PackState
    // reports as false.
    EXPECT_FALSE(writer.PackState(same, &unchanged, sent.data(), sent.size(), kStateUpdate));
    Configure(8, false);
    BitStream update;
    std::vector<uint8_t> changed;
    EXPECT_TRUE(writer.PackState(update, &changed, sent.data(), sent.size(), kStateUpdate));
    // Drops the writer's own entry, so that the next comparison sees the reader's text alone.
    TakeLog();
    SkipHeader(update);
    reader.ReceiveState(update, info, kStateUpdate);
    // Only the count changed, yet the other values must come out as before.
    EXPECT_EQ("read Reader 8 2.5 (1.0, 2.0, 3.0) hello True;", TakeLog());
    EXPECT_TRUE(KeptStreamIsDetached()) << "a stream is only usable during its callback";
}

TEST_F(NetworkScriptState, AnExceptionInTheCallbackIsLoggedAndTheStreamIsDetachedAfterwards)
{
    NetworkView& writer = NewViewed("Writer");
    // From here on the callback throws, after it has already written to the stream.
    Configure(7, true);
    ScriptingLogCapture capture;
    BitStream stream;
    EXPECT_TRUE(writer.PackState(stream, nullptr, nullptr, 0, kStateUpdate)) << "what was written before the exception counts";
    EXPECT_EQ(1, capture.Count("InvalidOperationException: state failed"));
    EXPECT_TRUE(KeptStreamIsDetached());
}

TEST_F(NetworkScriptState, AnInactiveScriptPacksNothing)
{
    NetworkView& writer = NewViewed("Writer");
    // SerializeNetworkScript returns before it invokes the callback, so both the log and the
    // packed state stay empty.
    writer.GetGameObject().Deactivate();
    BitStream stream;
    std::vector<uint8_t> state;
    EXPECT_FALSE(writer.PackState(stream, &state, nullptr, 0, kStateUpdate));
    EXPECT_EQ("", TakeLog());
    EXPECT_TRUE(state.empty());
}

TEST_F(NetworkScriptState, ACallbackThatTakesOnlyTheStreamPacksAndReadsToo)
{
    // This callback declares no message info parameter, so it depends on AdjustArgumentCount
    // fitting the argument list to the method.
    MonoScript* streamOnly = MakeScript("NetworkStreamOnlyScript");
    NetworkView& writer = NewViewed("Writer", streamOnly);
    NetworkView& reader = NewViewed("Reader", streamOnly);
    // Plain (unreliable) views: every state stands alone.
    writer.SetStateSynchronization(kNetworkSyncUnreliable);
    reader.SetStateSynchronization(kNetworkSyncUnreliable);
    BitStream stream;
    EXPECT_TRUE(writer.PackState(stream, nullptr, nullptr, 0, kStateUpdate));
    EXPECT_EQ("wrote 7;", TakeLog());
    SkipHeader(stream);
    reader.ReceiveState(stream, NetworkMessageInfo(), kStateUpdate);
    EXPECT_EQ("read 7;", TakeLog());
}

namespace
{
    // Pumps the manager until the raw peer takes a message of that number (after the time stamp).
    // The sender's peer is serviced as well when given: a large message leaves it in fragments.
    std::unique_ptr<NetworkKit::Packet> Await(NetworkManager& manager, NetworkKit::Peer& peer, int number, int milliseconds = 3000,
        NetworkKit::Peer* sender = nullptr)
    {
        // The limit is stretched by the test time scale, so slow runs get proportionally longer.
        const uint64_t end = NetworkKit::GetTimeMs() + uint64_t(milliseconds) * uint64_t(Testing::TimeScale());
        while (NetworkKit::GetTimeMs() < end)
        {
            // Servicing the sender is what moves its remaining fragments along; packets it
            // receives meanwhile are dropped.
            if (sender != nullptr)
                sender->Receive();
            manager.NetworkUpdate();
            while (std::unique_ptr<NetworkKit::Packet> p = peer.Receive())
            {
                // A stamped packet has the stamp marker in byte 0, eight bytes of time and the
                // message number in byte 9, so it needs at least 10 bytes. Otherwise byte 0 is the
                // number, and an empty packet gives -1. Awaiting -2 therefore matches nothing and
                // simply pumps until the time is up.
                const int first = p->length() > 9 && p->data()[0] == NetworkKit::kIDTimestamp ? p->data()[9] : p->length() > 0 ? p->data()[0] : -1;
                // Packets with other numbers are discarded, so messages must be awaited in the
                // order they arrive.
                if (first == number)
                    return p;
            }
            NetworkKit::SleepMs(1);
        }
        return nullptr;
    }

    struct PeerDeleter
    {
        void operator()(NetworkKit::Peer* peer) const { NetworkKit::Peer::Destroy(peer); }
    };

    // A raw client on 127.0.0.1 through the connect and the client init; answers the server's
    // address as the client sees it.
    std::unique_ptr<NetworkKit::Peer, PeerDeleter> Join(NetworkManager& manager, NetworkKit::SystemAddress& server)
    {
        std::unique_ptr<NetworkKit::Peer, PeerDeleter> peer(NetworkKit::Peer::Create());
        EXPECT_TRUE(peer->Startup(2, 1, 0, true));
        EXPECT_TRUE(peer->Connect("127.0.0.1", uint16_t(manager.GetLocalPort()), "", 0, 4, 100));
        std::unique_ptr<NetworkKit::Packet> accepted = Await(manager, *peer, NetworkKit::kIDConnectionRequestAccepted);
        EXPECT_TRUE(accepted != nullptr);
        // EXPECT does not end the function, so a failed connect returns here, leaving server
        // unset.
        if (accepted == nullptr)
            return peer;
        server = accepted->systemAddress;
        BitStream init;
        init.WriteUInt8(kClientInit);
        init.WriteInt32(1);
        peer->Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false);
        // Waiting for the reply makes sure that the server has handled the init before the test
        // goes on.
        EXPECT_TRUE(Await(manager, *peer, kServerInitReply) != nullptr);
        return peer;
    }

    // A buffered call's stream: the view ID, the mode, then the text and number of Greet.
    BitStream GreetCall(const NetworkViewID& id, bool withNumber)
    {
        BitStream out;
        id.Write(out);
        // The mode takes 3 bits, so what follows is not byte-aligned, and sizes are compared in
        // bits further down.
        out.WriteBits(kRPCAll | kRPCBuffered, 3);
        StatePacker packer(out, nullptr, 0, nullptr, false);
        std::string text = "hi";
        packer.SerializeString(text);
        // Leaving the number out gives a stream that ends before the second parameter of Greet,
        // which the server must refuse.
        if (withNumber)
        {
            int32_t number = 42;
            packer.SerializeInt(number);
        }
        return out;
    }
}

// A client's buffered call with megabytes behind its declared arguments runs once and is kept,
// passed on and later sent with those arguments alone; one whose arguments its function cannot
// read is not kept.
TEST_F(NetworkScriptState, ABufferedCallKeepsOnlyItsDeclaredArguments)
{
    LogCapture log;
    NetworkView& view = NewViewed("Caller", MakeScript("NetworkCallScript"));
    view.SetViewID(NetworkViewID::Scene(0, 3));
    m_Manager->RegisterRemoteCall("Greet");
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    NetworkKit::SystemAddress server;
    auto caller = Join(*m_Manager, server);
    auto watcher = Join(*m_Manager, server);
    TakeLog();

    const BitStream declared = GreetCall(NetworkViewID::Scene(0, 3), true);
    BitStream padded = declared;
    // 2 << 20 is 2,097,152 bytes, far more than one packet carries, so the call travels in
    // fragments.
    const std::vector<uint8_t> tail(2 << 20, 0xEE);
    padded.WriteBytes(tail.data(), tail.size());
    caller->Call("Greet", padded, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false, true, 10);
    // The caller is passed along so that its fragments keep flowing, and the wait is longer
    // because of the size.
    std::unique_ptr<NetworkKit::Packet> passed = Await(*m_Manager, *watcher, NetworkKit::kIDCall, 10000, caller.get());
    ASSERT_TRUE(passed != nullptr);
    // A packet this small cannot contain the padding, so the server passed on a trimmed call.
    EXPECT_LT(passed->length(), 100u);
    EXPECT_EQ("Greet hi 42;", TakeLog());
    ASSERT_EQ(1u, m_Manager->GetRPCBuffer().size());
    // Equal bit counts show that the measured end is exact, not rounded up to a whole byte.
    EXPECT_EQ(declared.GetNumberOfBitsUsed(), m_Manager->GetRPCBuffer().front().arguments.GetNumberOfBitsUsed());

    // A later player gets the call with the declared arguments only.
    auto later = Join(*m_Manager, server);
    std::unique_ptr<NetworkKit::Packet> buffered = Await(*m_Manager, *later, NetworkKit::kIDCall);
    ASSERT_TRUE(buffered != nullptr);
    EXPECT_LT(buffered->length(), 100u);
    size_t bits = 0;
    // The handler runs inside HandleCall on the next line and just records how many argument bits
    // arrived.
    later->RegisterCall("Greet", [&](BitStream& arguments, const NetworkKit::Packet&, uint64_t, const std::string&) { bits = arguments.GetNumberOfBitsUsed(); });
    EXPECT_EQ("", later->HandleCall(*buffered));
    EXPECT_EQ(declared.GetNumberOfBitsUsed(), bits);

    // Without its number the call cannot run: it is not kept.
    caller->Call("Greet", GreetCall(NetworkViewID::Scene(0, 3), false), NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false,
        true, 10);
    caller->Flush();
    // Pumps in steps of 20 ms, up to 100 times, and leaves as soon as the message shows up.
    for (int i = 0; i < 100 && !log.Contains("RPC Greet was not buffered"); ++i)
        Await(*m_Manager, *caller, -2, 20);
    EXPECT_TRUE(log.Contains("RPC Greet was not buffered: no script of 'Caller' has a remote call of that name that reads its arguments."));
    EXPECT_TRUE(log.Contains("Failed to invoke arriving RPC method because the parameters didn't match the function declaration. 'Greet'"));
    // Still 1: the earlier call stays buffered and the refused one was not added.
    EXPECT_EQ(1u, m_Manager->GetRPCBuffer().size());
    m_Manager->Disconnect(0, true);
}

// A script that throws on a peer's call or state is that peer's fault: its first exceptions are
// logged whole, with their stack, the rest counted until the peer leaves. The exceptions of the
// server's own reading are logged every time.
TEST_F(NetworkScriptState, ExceptionsOnAPeersCallsAndStatesAreToldAFewTimesThenCounted)
{
    NetworkView& view = NewViewed("Caller", MakeScript("NetworkCallScript"));
    view.SetViewID(NetworkViewID::Scene(0, 3));
    m_Manager->RegisterRemoteCall("Fail");
    m_Manager->SetDebugLevel(0);
    ASSERT_EQ(0, m_Manager->InitializeServer(4, 0, false));
    NetworkKit::SystemAddress server;
    auto caller = Join(*m_Manager, server);
    // The server's view of the client's address, under which faults are recorded. It differs from
    // server, which is the address the client sends to.
    const NetworkKit::SystemAddress seen = m_Manager->GetPlayer(1)->address;
    ScriptingLogCapture capture;
    const int calls = 2000;
    for (int i = 0; i < calls; ++i)
    {
        BitStream call;
        NetworkViewID::Scene(0, 3).Write(call);
        call.WriteBits(kRPCServer, 3);
        // The loop number ends up in the exception text, which lets the checks below tell which
        // calls were logged.
        call.WriteInt32(i);
        caller->Call("Fail", call, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false, true, 10);
        // Pumps after every hundredth call, so the server works through them while sending goes
        // on.
        if (i % 100 == 99)
            Await(*m_Manager, *caller, -2, 5);
    }
    caller->Flush();
    // No record may exist before the first fault, which counts as 0.
    const auto faults = [&] {
        const PeerFaultRecord* record = m_Manager->GetPeerFaults(seen);
        return record != nullptr ? record->GetCount(kPeerFaultScriptException) : 0u;
    };
    for (int i = 0; i < 1000 && faults() < uint32_t(calls); ++i)
        Await(*m_Manager, *caller, -2, 5);
    ASSERT_EQ(uint32_t(calls), faults());
    // Calls 0, 1 and 2 are logged; the other 1997 are only counted.
    EXPECT_EQ(3, capture.Count("InvalidOperationException: call failed"));
    EXPECT_EQ(1, capture.Count("call failed 0"));
    // The text would also match calls 20 or 200, so a count of 1 shows that those were not logged
    // either.
    EXPECT_EQ(1, capture.Count("call failed 2"));
    EXPECT_EQ(0, capture.Count("call failed 3"));
    for (const ScriptingLogCapture::Entry& entry : capture.Entries())
    {
        if (entry.message.find("call failed 0") != std::string::npos)
        {
            EXPECT_NE(std::string::npos, entry.strippedStackTrace.find("Fail")) << entry.strippedStackTrace;
        }
    }
    EXPECT_EQ(1, capture.Count("Further script exceptions from " + seen.ToString() + " are counted"));

    // A state from the peer that its reader throws on counts with them; the server's own does not.
    NetworkView& reader = NewViewed("Reader");
    // The flag is static, so the writer and the reader both throw from now on.
    Configure(7, true);
    NetworkView& writer = NewViewed("Writer");
    for (int i = 0; i < 5; ++i)
    {
        BitStream state;
        ASSERT_TRUE(writer.PackState(state, nullptr, nullptr, 0, kStateUpdateInitial));
        SkipHeader(state);
        // Passing the address charges the reader's exception to that peer. Its log allowance is
        // already used up, so each pass adds one fault and no log entry, giving 2005 faults in
        // all.
        reader.ReceiveState(state, NetworkMessageInfo(), kStateUpdateInitial, &seen);
    }
    EXPECT_EQ(uint32_t(calls + 5), faults());
    // The writer's five are the server's own.
    EXPECT_EQ(5, capture.Count("InvalidOperationException: state failed"));
    for (int i = 0; i < 4; ++i)
    {
        BitStream state;
        ASSERT_TRUE(writer.PackState(state, nullptr, nullptr, 0, kStateUpdateInitial));
        SkipHeader(state);
        reader.ReceiveState(state, NetworkMessageInfo(), kStateUpdateInitial);
    }
    // Without a peer address the reader's exceptions are logged as well: the five from before plus
    // two in each of four passes make 13.
    EXPECT_EQ(13, capture.Count("InvalidOperationException: state failed"));

    caller->CloseConnection(server, true);
    // The closing report is written when the server notices the departure, so the test pumps until
    // the connection is gone.
    for (int i = 0; i < 200 && !m_Manager->GetConnections().empty(); ++i)
        Await(*m_Manager, *caller, -2, 10);
    EXPECT_EQ(1, capture.Count("Peer " + seen.ToString() + " disconnected after " + std::to_string(calls + 5) + " script exceptions."));
    m_Manager->Disconnect(0, true);
}
