/*
 * Tests how a controller asset is stored, checked and linked to its clips and users. The fixture
 * rebuilds the message tables for each test with a callback on Animation components, so a test
 * hooks a component to a controller through Listener and then reads Heard to see who was notified
 * and in what order. TwoLayer supplies a filled controller, which the tests using it wake with
 * AwakeAfterLoad before checking it. The recorded IDs and the watched controller are file-wide
 * state, so SetUp resets them.
 */
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/base/NameId.h"

using namespace AnimationTests;

namespace
{
    // Animation components stand in for the animators that listen to a controller.
    std::vector<int>& Heard()
    {
        static std::vector<int> heard;
        return heard;
    }
    bool s_ConstantAliveWhenHeard = false;
    AnimatorController* s_Watched = nullptr;

    // Records receivers in delivery order. While a controller is watched, each call also
    // overwrites the flag, so after several receivers it holds what the last one saw.
    void OnDidModifyAnimatorController(Object* receiver, int, MessageData&)
    {
        Heard().push_back(receiver->GetInstanceID());
        if (s_Watched != nullptr)
            s_ConstantAliveWhenHeard = s_Watched->GetControllerConstant() != nullptr;
    }

    class AnimatorControllers : public AnimationFixture
    {
    protected:
        void SetUp() override
        {
            AnimationFixture::SetUp();
            // The tables are consumed when built: every class registers again, with the listener.
            CleanupMessageHandler();
            // The callback has to be registered between this call and BuildMessageHandlerTables,
            // because the tables are built from what is registered by then.
            InitializeMessageHandler();
            Object::CallInitializeClasses();
            RegisterMessageCallback(Animation::GetClassIDStatic(), kOnDidModifyAnimatorController, &OnDidModifyAnimatorController, 0);
            BuildMessageHandlerTables();
            Heard().clear();
            s_Watched = nullptr;
        }

        AnimatorController& NewController(const char* name)
        {
            AnimatorController* controller = static_cast<AnimatorController*>(
                Object::CreateByClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
            // The ID is recorded for the fixture; a test that destroys its controller itself takes
            // the ID out of m_Made first.
            m_Made.push_back(controller->GetInstanceID());
            controller->SetName(name);
            return *controller;
        }

        // A controller over the two-layer constant, its layer names and the clips of its leaves.
        AnimatorController& TwoLayer(const char* name)
        {
            AnimatorController& controller = NewController(name);
            tarvel::TestAllocator built;
            tarvel::ControllerConstant* constant = tarvel::MakeTwoLayerController(built);
            EXPECT_TRUE(constant != nullptr && controller.SetControllerConstant(*constant));
            // The table is keyed by name ID, the same kind of value a layer keeps in m_Binding, so
            // StringFromID can turn a layer's binding back into its name.
            controller.GetTOS()[tarvel::ComputeNameId("Base")] = "Base";
            controller.GetTOS()[tarvel::ComputeNameId("Upper")] = "Upper";
            // The order matters to the tests, which pick clips by position: index 1 is Walk and
            // index 2 is Jog.
            for (const char* clip : { "Idle", "Walk", "Jog", "Run" })
                controller.GetAnimationClipsForEditing().push_back(PPtr<AnimationClip>(&MovingClip(clip, "", 0, 0, 1, 1)));
            return controller;
        }

        // A component whose node is in the controller's dependents.
        ObjectDependentNode& Listener(AnimatorController& controller)
        {
            Kesto::GameObject& go = Animated();
            // Each node is allocated on its own, so its address, and the reference returned here,
            // stays valid when the vector grows with later listeners.
            m_Nodes.emplace_back(new ObjectDependentNode(&AnimationOf(go)));
            controller.GetDependents().AddNode(*m_Nodes.back());
            return *m_Nodes.back();
        }

        void TearDown() override
        {
            // The nodes go before the base fixture is torn down, so none is left holding a
            // component past that point.
            m_Nodes.clear();
            AnimationFixture::TearDown();
        }

        std::vector<std::unique_ptr<ObjectDependentNode>> m_Nodes;
    };
}

TEST_F(AnimatorControllers, ATwoLayerControllerRoundTripsThroughItsTransfers)
{
    AnimatorController& controller = TwoLayer("Walker");
    controller.AwakeAfterLoad(0);
    ASSERT_NE(nullptr, controller.GetControllerConstant());
    const dynamic_array<uint8_t> stored = Write(controller);

    AnimatorController& back = NewController("");
    {
        TransferLogCapture log;
        Read(back, stored);
        back.AwakeAfterLoad(0);
        EXPECT_EQ("", log.Text());
    }
    EXPECT_STREQ("Walker", back.GetName());
    EXPECT_EQ(controller.GetControllerSize(), back.GetControllerSize());
    const tarvel::ControllerConstant* constant = back.GetControllerConstant();
    ASSERT_NE(nullptr, constant);
    ASSERT_EQ(2u, constant->m_LayerCount);
    EXPECT_EQ("Upper", std::string(back.StringFromID(constant->GetLayer(1).m_Binding).c_str()));
    EXPECT_EQ("", std::string(back.StringFromID(12345).c_str()));
    ASSERT_EQ(4u, back.GetAnimationClips().size());
    // Clip references are compared by instance ID, which shows that the reference read back names
    // the same object and not merely a clip in the same position.
    EXPECT_EQ(controller.GetAnimationClips()[2].GetInstanceID(), back.GetAnimationClips()[2].GetInstanceID());
    EXPECT_EQ(4u, back.GetClipDependencies().size());
    const dynamic_array<uint8_t> again = Write(back);
    // Writing the loaded controller again and comparing bytes catches a field that the accessors
    // above don't cover. The sizes must match first, since memcmp reads stored.size() bytes from
    // both buffers.
    ASSERT_EQ(stored.size(), again.size());
    EXPECT_EQ(0, memcmp(stored.data(), again.data(), stored.size()));
}

TEST_F(AnimatorControllers, TheTypeTreeHasVersionTwoAndTheFieldsInStorageOrder)
{
    AnimatorController& controller = NewController("Tree");
    TypeTree tree;
    GenerateTypeTree(controller, tree, 0);
    EXPECT_EQ("AnimatorController", std::string(tree.m_Type.c_str()));
    EXPECT_EQ(2, tree.m_Version);
    std::vector<std::string> names, types;
    // Both vectors grow in the same step, so one index means the same field in each: types[2]
    // below is the type of m_Controller.
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str()), types.push_back(child.m_Type.c_str());
    EXPECT_EQ((std::vector<std::string>{ "m_Name", "m_ControllerSize", "m_Controller", "m_TOS", "m_AnimationClips" }), names);
    ASSERT_EQ(5u, types.size());
    EXPECT_EQ("ControllerConstant", types[2]);
}

TEST_F(AnimatorControllers, ADamagedConstantLogsOneErrorNamingTheAssetAndIsNotOffered)
{
    AnimatorController& source = NewController("Broken");
    tarvel::TestAllocator built;
    tarvel::ControllerConstant* constant = tarvel::MakeTwoLayerController(built);
    // GetLayer gives read-only access, so the cast is what lets the test damage a constant that
    // was built valid. Layer 1 then names state machine 7, which lies outside this controller.
    const_cast<tarvel::HumanLayerConstant&>(constant->GetLayer(1)).m_StateMachineIndex = 7;
    // The setter still succeeds with the damaged constant; the damage shows only in
    // GetControllerConstant returning null. That lets the test write the bad data out and load it
    // again.
    ASSERT_TRUE(source.SetControllerConstant(*constant));
    EXPECT_EQ(nullptr, source.GetControllerConstant());
    const dynamic_array<uint8_t> stored = Write(source);

    AnimatorController& back = NewController("");
    // The listener is added before the read and the wake, so a notification sent by either one is
    // counted.
    Listener(back);
    TransferLogCapture log;
    Read(back, stored);
    back.AwakeAfterLoad(0);
    EXPECT_EQ(1, log.Count("The animator controller 'Broken' holds a damaged constant and is not used"));
    EXPECT_EQ(1, log.Count("a layer's state machine lies outside the controller"));
    EXPECT_EQ(nullptr, back.GetControllerConstant());
    // Its users still hear that it changed.
    EXPECT_EQ(1u, Heard().size());
}

TEST_F(AnimatorControllers, ClipChangesReachTheUsersAndDestructionTellsThemFirst)
{
    AnimatorController& controller = TwoLayer("Listened");
    // A clip that no longer exists is skipped when the dependencies are built.
    AnimationClip& gone = NewClip("Gone");
    controller.GetAnimationClipsForEditing().push_back(PPtr<AnimationClip>(&gone));
    DestroySingleObject(&gone);
    controller.AwakeAfterLoad(0);
    // The list holds five entries, four live clips and the destroyed one, and only the live four
    // become dependencies.
    EXPECT_EQ(4u, controller.GetClipDependencies().size());

    ObjectDependentNode& a = Listener(controller);
    ObjectDependentNode& b = Listener(controller);
    // Starts from an empty record, so what follows can only come from the curve edit.
    Heard().clear();
    AnimationClip* walk = controller.GetAnimationClips()[1];
    ASSERT_NE(nullptr, walk);
    const AnimationCurve curve = Line(0, 1, 2, 3);
    walk->SetCurve(EngineString(""), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.y"), &curve);
    // Editing one clip reaches the users of the controller that depends on it. The node added last
    // is heard first, so b comes before a.
    EXPECT_EQ((std::vector<int>{ b.GetOwner()->GetInstanceID(), a.GetOwner()->GetInstanceID() }), Heard());

    Heard().clear();
    // From here the callback asks the controller for its constant in the middle of its
    // destruction.
    s_Watched = &controller;
    m_Made.erase(std::remove(m_Made.begin(), m_Made.end(), controller.GetInstanceID()), m_Made.end());
    DestroySingleObject(&controller);
    // The pointer is dangling once the controller is destroyed, and the later curve edit must not
    // lead the callback through it.
    s_Watched = nullptr;
    EXPECT_EQ(2u, Heard().size());
    EXPECT_TRUE(s_ConstantAliveWhenHeard);
    // The nodes outlive the controller, so its destruction has to unhook them from its dependents
    // list.
    EXPECT_EQ(nullptr, a.GetList());
    // The clips no longer point at the destroyed controller.
    walk->SetCurve(EngineString(""), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.z"), &curve);
    // The record was not cleared after the destruction, so a count that is still 2 means this
    // second edit notified nobody.
    EXPECT_EQ(2u, Heard().size());
}
