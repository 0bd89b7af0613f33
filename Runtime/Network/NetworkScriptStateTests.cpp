#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationClasses.h"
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

using namespace ScriptingTests;
using NetworkKit::BitStream;

namespace
{
    const bool s_Registered = (AddBitStreamBindingsRegistration(), true);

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
        void TearDown() override
        {
            Configure(7, false);
            ScriptComponentFixture::TearDown();
            SetManagerByIndex(kNetworkManager, nullptr);
            DestroyObjectImmediate(m_Manager);
        }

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
    EXPECT_TRUE(writer.PackState(initial, &sent, nullptr, 0, kStateUpdateInitial));
    EXPECT_EQ("wrote Writer 7 2.5 (1.0, 2.0, 3.0) hello True;", TakeLog());
    SkipHeader(initial);
    reader.ReceiveState(initial, info, kStateUpdateInitial);
    EXPECT_EQ("read Reader 7 2.5 (1.0, 2.0, 3.0) hello True;", TakeLog());

    // The same state again is no change; a new count is.
    BitStream same;
    std::vector<uint8_t> unchanged;
    EXPECT_FALSE(writer.PackState(same, &unchanged, sent.data(), sent.size(), kStateUpdate));
    Configure(8, false);
    BitStream update;
    std::vector<uint8_t> changed;
    EXPECT_TRUE(writer.PackState(update, &changed, sent.data(), sent.size(), kStateUpdate));
    TakeLog();
    SkipHeader(update);
    reader.ReceiveState(update, info, kStateUpdate);
    EXPECT_EQ("read Reader 8 2.5 (1.0, 2.0, 3.0) hello True;", TakeLog());
    EXPECT_TRUE(KeptStreamIsDetached()) << "a stream is only usable during its callback";
}

TEST_F(NetworkScriptState, AnExceptionInTheCallbackIsLoggedAndTheStreamIsDetachedAfterwards)
{
    NetworkView& writer = NewViewed("Writer");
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
    writer.GetGameObject().Deactivate();
    BitStream stream;
    std::vector<uint8_t> state;
    EXPECT_FALSE(writer.PackState(stream, &state, nullptr, 0, kStateUpdate));
    EXPECT_EQ("", TakeLog());
    EXPECT_TRUE(state.empty());
}

TEST_F(NetworkScriptState, ACallbackThatTakesOnlyTheStreamPacksAndReadsToo)
{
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
