/*
 * Tests the manager against a real kit scene: settings, layer flags, sleeping, depth lists,
 * interpolation, cloth scenes and the scene swap after a level unload. Most tests build a floor
 * and a falling box, advance some fixed steps and compare transform and body. The two fixtures at
 * the end instead build chains of nested bodies and fold the bits of all their poses and flags
 * into one hash, so that a change to the pose passes shows even in the last bit. Those hashes
 * depend on the build order, the step counts and the exact arithmetic.
 */
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Platform/PhysicsKit/Actor.h"

namespace
{
    class PhysicsManagerTest : public PhysicsTest
    {
    };
}

TEST_F(PhysicsManagerTest, FreshManagerHasTheDefaultSettings)
{
    EXPECT_EQ(Vector3f(0, -9.81f, 0), m_Manager->GetGravity());
    EXPECT_EQ(6, m_Manager->GetSolverIterationCount());
    EXPECT_TRUE(m_Manager->GetRaycastsHitTriggers());
    for (int layer = 0; layer < PhysicsManager::kLayerCount; ++layer)
        EXPECT_EQ(0xffffffffu, m_Manager->GetLayerCollisionMask(layer));
    EXPECT_EQ(m_Manager, GetPhysicsManagerPtr());
}

TEST_F(PhysicsManagerTest, SettingsAreClampedOrKeptInTheKit)
{
    // Values below 1 rise to 1, values above 100 drop to 100, and 7 passes unchanged.
    const struct { int in, out; } solver[] = { { 0, 1 }, { -5, 1 }, { 500, 100 }, { 7, 7 } };
    for (const auto& c : solver)
    {
        m_Manager->SetSolverIterationCount(c.in);
        EXPECT_EQ(c.out, m_Manager->GetSolverIterationCount()) << c.in;
    }
    m_Manager->SetBounceThreshold(2);
    EXPECT_FLOAT_EQ(2, m_Manager->GetBounceThreshold());
    // Reads the kit's parameter directly, as a getter and setter that both forgot the sign would
    // still agree with each other.
    EXPECT_FLOAT_EQ(-2, GetPhysicsSDK()->getParameter(PhysicsKit::kParamBounceThreshold));
    m_Manager->SetSleepVelocity(0.15f);
    EXPECT_FLOAT_EQ(0.15f, m_Manager->GetSleepVelocity());
    // 0.15 squared: the kit compares squared speeds.
    EXPECT_FLOAT_EQ(0.0225f, GetPhysicsSDK()->getParameter(PhysicsKit::kParamDefaultSleepLinVelSquared));
    m_Manager->SetMaxAngularVelocity(9);
    EXPECT_FLOAT_EQ(9, m_Manager->GetMaxAngularVelocity());
}

TEST_F(PhysicsManagerTest, LayerCollisionsAreSymmetricAndBadLayersChangeNothing)
{
    m_Manager->IgnoreLayerCollision(3, 7, true);
    // One call has to change both rows: 0xffffff7f for layer 3 and 0xfffffff7 for layer 7. The
    // query then uses the swapped order to show that the scene's flag is symmetric too.
    EXPECT_EQ(~(1u << 7), m_Manager->GetLayerCollisionMask(3));
    EXPECT_EQ(~(1u << 3), m_Manager->GetLayerCollisionMask(7));
    EXPECT_TRUE(m_Manager->GetIgnoreLayerCollision(7, 3));
    m_Manager->IgnoreLayerCollision(3, 7, false);
    EXPECT_FALSE(m_Manager->GetIgnoreLayerCollision(3, 7));

    LogCapture log;
    m_Manager->IgnoreLayerCollision(32, 0, true);
    m_Manager->IgnoreLayerCollision(-1, 0, true);
    EXPECT_FALSE(m_Manager->GetIgnoreLayerCollision(0, 32));
    // One error for each of the three bad calls, the query included. Layer 0 was the valid partner
    // in all of them, and its row must still be full.
    EXPECT_EQ(3, log.Count("layer numbers must be between 0 and 32"));
    EXPECT_EQ(0xffffffffu, m_Manager->GetLayerCollisionMask(0));
}

TEST_F(PhysicsManagerTest, GravityChangesWakeDynamicBodiesAndEqualValuesDoNot)
{
    NewFloor();
    Rigidbody& body = NewFallingBox(Vector3f(0, 0.5f, 0));
    // The box starts at its resting height, so 200 steps are enough for it to fall asleep.
    Step(200);
    ASSERT_TRUE(body.IsSleeping());
    // The same value returns early in SetGravity; a changed one has to wake the body, or it would
    // stay asleep under the new gravity.
    m_Manager->SetGravity(m_Manager->GetGravity());
    EXPECT_TRUE(body.IsSleeping());
    m_Manager->SetGravity(Vector3f(0, -5, 0));
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(PhysicsManagerTest, FallingBoxRestsOnTheFloorAndItsTransformFollows)
{
    NewFloor();
    Rigidbody& body = NewFallingBox(Vector3f(0, 2.0f, 0));
    // Falling 1.5 units takes about 0.55 s, some 28 steps of 20 ms, and the rest of the 100 lets
    // the box settle. The transform is read, not the body, so the write-back is covered as well.
    Step(100);
    const Vector3f position = TransformOf(body.GetGameObject()).GetPosition();
    EXPECT_NEAR(0.5f, position.y, 0.01f);
    EXPECT_NEAR(0.0f, position.x, 0.01f);
}

TEST_F(PhysicsManagerTest, TooDeepHierarchiesGoToTheLastListWithTheError)
{
    NewFloor();
    Rigidbody& body = NewFallingBox(Vector3f(0, 2, 0));
    // The last list, 63, is the one for depth 63 and deeper: reaching it is already too deep.
    const struct { int depth; int errors; } cases[] = { { 62, 0 }, { 63, 1 }, { 64, 1 }, { 70, 1 } };
    for (const auto& c : cases)
    {
        LogCapture log;
        // Clamping puts 63, 64 and 70 into the same list; the error tells them from 62, which
        // still has a list to itself.
        m_Manager->AddRigidbodyToDepthList(c.depth, body.GetOrderingEntry());
        EXPECT_EQ(c.errors, log.Count("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"))
            << "depth " << c.depth;
    }
    // A body handed in with too great a depth must still be written back: its transform has to
    // leave the starting height.
    Step(1);
    EXPECT_LT(TransformOf(body.GetGameObject()).GetPosition().y, 2.0f);
}

TEST_F(PhysicsManagerTest, WriteBackSwitchesColliderTransformMessagesOffAndOn)
{
    const int message = kOnTransformChanged.messageID;
    EXPECT_TRUE(GetMessageHandler().HasMessageCallback(BoxCollider::GetClassIDStatic(), message));
    m_Manager->SetColliderTransformMessagesEnabled(false);
    EXPECT_FALSE(GetMessageHandler().HasMessageCallback(BoxCollider::GetClassIDStatic(), message));
    EXPECT_FALSE(GetMessageHandler().HasMessageCallback(SphereCollider::GetClassIDStatic(), message));
    // The switch covers collider classes alone. Rigidbodies keep hearing transform changes, which
    // the write-back relies on for bodies that follow a moved parent.
    EXPECT_TRUE(GetMessageHandler().HasMessageCallback(Rigidbody::GetClassIDStatic(), message));
    m_Manager->SetColliderTransformMessagesEnabled(true);
    EXPECT_TRUE(GetMessageHandler().HasMessageCallback(BoxCollider::GetClassIDStatic(), message));
}

TEST_F(PhysicsManagerTest, InterpolationNeverOvershootsTheSimulatedPose)
{
    Rigidbody& body = NewFallingBox(Vector3f(0, 10, 0));
    body.SetInterpolation(1);
    Step(5);
    // Blends between the poses before and after the last step, so the shown height lies between
    // the start and the simulated one. The small tolerance allows for rounding in the blend.
    m_Manager->PhysicsAfterFixedSteps();
    const float y = TransformOf(body.GetGameObject()).GetPosition().y;
    EXPECT_LE(y, 10.0f);
    EXPECT_GE(y, body.GetPosition().y - 1e-4f);
}

// The step reads each body's pose once; a pose set after the write-back (as a script does in a
// collision message, or between frames) is still what the next reads see.
TEST_F(PhysicsManagerTest, APoseSetAfterTheWriteBackIsWhatTheNextStepReads)
{
    Rigidbody& body = NewFallingBox(Vector3f(0, 10, 0));
    body.SetInterpolation(1);
    // The step has written the body's pose to the transform, and reading the body again must give
    // the same pose.
    Step(2);
    Vector3f position;
    Quaternionf rotation;
    body.GetPose(position, rotation);
    EXPECT_TRUE(CompareApproximately(TransformOf(body.GetGameObject()).GetPosition(), position)) << "the write-back wrote the pose read";

    // Moved without the skip flag: the record's previous pose must be the moved one.
    body.MovePosition(Vector3f(5, 3, 0));
    // The body answers with the new position at once, before a step has run.
    EXPECT_EQ(Vector3f(5, 3, 0), body.GetPosition());
    // Takes the moved pose over to the transform, as it does for awake interpolated bodies before
    // the steps of a frame.
    m_Manager->PhysicsBeforeFixedSteps();
    EXPECT_TRUE(CompareApproximately(Vector3f(5, 3, 0), TransformOf(body.GetGameObject()).GetPosition()));
    m_Manager->PhysicsFixedStep();
    ASSERT_NE(nullptr, body.GetInterpolationRecord());
    // The record is saved before the simulation, so it holds exactly the moved pose. An older pose
    // here would make the body slide in from its former place when blended.
    EXPECT_EQ(Vector3f(5, 3, 0), body.GetInterpolationRecord()->position);
    EXPECT_LT(body.GetPosition().y, 3.0f) << "the step moved it from there";
    EXPECT_TRUE(CompareApproximately(TransformOf(body.GetGameObject()).GetPosition(), body.GetPosition()));

    // Turned through the transform after the step: the rigidbody answers the new rotation.
    const Quaternionf turned = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.0f);
    // Goes through the transform-changed message, which the write-back must have left enabled for
    // rigidbodies.
    TransformOf(body.GetGameObject()).SetRotation(turned);
    EXPECT_TRUE(CompareApproximately(turned, body.GetRotation()));
}

TEST_F(PhysicsManagerTest, ClothPoolSizeFollowsTheProcessorCount)
{
    // The expected sizes are four scenes per processor up to 32, so 2 gives 8, 3 gives 12 and 16
    // stops at 32; a single processor gets one scene.
    const struct { int processors, size; } cases[] = { { 1, 1 }, { 2, 8 }, { 3, 12 }, { 16, 32 } };
    for (const auto& c : cases)
        EXPECT_EQ(c.size, ClothScenePoolSize(c.processors)) << c.processors;
}

TEST_F(PhysicsManagerTest, ClothScenesAreMadeOnDemandAndReleasedByTheClothStepWhileEmpty)
{
    PhysicsKit::Scene* scene = m_Manager->GetClothScene();
    ASSERT_NE(nullptr, scene);
    EXPECT_NE(GetDynamicsScene(), scene);
    EXPECT_FLOAT_EQ(-9.81f, scene->getGravity().y);
    // The first scene is still empty, so a second request gets it again and no further scene is
    // made.
    EXPECT_EQ(scene, m_Manager->GetClothScene());
    EXPECT_EQ(scene, GetPhysicsModule().clothScenes[0]);
    // The cloth step drops a scene without cloth and clears its slot, so a scene obtained earlier
    // must not be used after it.
    m_Manager->PhysicsBeforeRender();
    EXPECT_EQ(nullptr, GetPhysicsModule().clothScenes[0]);
    // A level-unload reset releases them too.
    ASSERT_NE(nullptr, m_Manager->GetClothScene());
    m_Manager->PhysicsResetAfterLevelUnload();
    EXPECT_EQ(nullptr, GetPhysicsModule().clothScenes[0]);
}

TEST_F(PhysicsManagerTest, EmptySceneIsReplacedAfterALevelUnloadAndKeptOtherwise)
{
    PhysicsKit::Scene* before = GetDynamicsScene();
    BoxCollider& floor = NewFloor();
    // The floor is a static shape in the scene, which is enough to keep the scene.
    m_Manager->PhysicsResetAfterLevelUnload();
    EXPECT_EQ(before, GetDynamicsScene());
    DestroyObjectImmediate(&floor.GetGameObject());
    // The floor object is already destroyed, so the fixture's list must not hold on to it.
    m_Made.clear();
    m_Manager->PhysicsResetAfterLevelUnload();
    // The new scene may get the address of the old one, so a comparison of the two pointers would
    // prove nothing.
    EXPECT_NE(nullptr, GetDynamicsScene());
    EXPECT_EQ(m_Manager, GetPhysicsReportsOwner());
    NewFloor();
    Rigidbody& body = NewFallingBox(Vector3f(0, 1, 0));
    // A box that falls and rests shows that gravity and collisions work in the new scene.
    Step(60);
    EXPECT_NEAR(0.5f, body.GetPosition().y, 0.01f);
}

namespace
{
    // FNV-1a over the bytes of poses and flags.
    struct PoseHash
    {
        uint64_t value = 14695981039346656037ull;

        // Works on raw bytes, so two floats that compare equal but differ in bits, such as 0 and
        // -0, give different hashes.
        void Add(const void* bytes, size_t size)
        {
            for (size_t i = 0; i < size; ++i)
                value = (value ^ static_cast<const uint8_t*>(bytes)[i]) * 1099511628211ull;
        }

        // Each transform's local pose, its changed flag and whether its cache is valid.
        void AddTransforms(const std::vector<Transform*>& transforms)
        {
            for (Transform* t : transforms)
            {
                Add(&t->GetLocalPosition(), sizeof(Vector3f));
                Add(&t->GetLocalRotation(), sizeof(Quaternionf));
                // Turned into single bytes, so that each flag adds exactly one byte to the hash.
                const uint8_t flags[2] = { uint8_t(t->GetHasChanged()), uint8_t(t->IsCacheValid()) };
                Add(flags, sizeof(flags));
            }
        }
    };

    // Chains of interpolated bodies, both modes, some under a scaled parent without a body, with
    // children without a body (one with a collider); steps with interpolation in between at a fraction of a step.
    class InterpolationPoseTest : public PhysicsTest
    {
    protected:
        void Build()
        {
            m_Manager->SetGravity(Vector3f(0, -3, 0));
            Kesto::GameObject& scaled = NewObject("Scaled", Vector3f(20, 1, 0));
            TransformOf(scaled).SetLocalScale(Vector3f(1.5f, 0.5f, 2.0f));
            m_Transforms.push_back(&TransformOf(scaled));
            for (int chain = 0; chain < 6; ++chain)
            {
                // Chains 2 and 5 hang under the scaled parent; the other four start at the root.
                Transform* parent = chain % 3 == 2 ? &TransformOf(scaled) : nullptr;
                for (int depth = 0; depth < 4; ++depth)
                {
                    Kesto::GameObject& go = NewObject("Body", Vector3f(chain * 3.0f, depth * 1.5f, 0), "Rigidbody", "BoxCollider");
                    Transform& transform = TransformOf(go);
                    if (parent != nullptr)
                        transform.SetParent(parent);
                    Rigidbody& body = Get<Rigidbody>(go);
                    // Depending on chain plus depth, 8 of the 24 bodies extrapolate and 16
                    // interpolate. In chain 0 those are depths 0 and 3, so both modes occur within
                    // one hierarchy.
                    body.SetInterpolation((chain + depth) % 3 == 0 ? 2 : 1);
                    body.SetAngularVelocity(Vector3f(0.3f * chain, 1, 0.2f * depth));
                    body.SetVelocity(Vector3f(0.5f, 0, -0.25f * depth));
                    m_Transforms.push_back(&transform);
                    // The next body becomes a child of this one, which makes each chain four
                    // levels deep.
                    parent = &transform;
                }
                // The tip has no body and moves with its parent alone. In chain 4 it has a
                // collider, which gives that hierarchy a listener for transform changes.
                Kesto::GameObject& tip = NewObject("Tip", Vector3f(chain * 3.0f, 7, 0.5f), chain == 4 ? "BoxCollider" : nullptr);
                TransformOf(tip).SetParent(parent);
                m_Transforms.push_back(&TransformOf(tip));
            }
        }

        uint64_t Hash() const
        {
            PoseHash hash;
            hash.AddTransforms(m_Transforms);
            return hash.value;
        }

        uint64_t Run()
        {
            uint64_t combined = 0;
            // Frames of 13 ms against steps of 20 ms: the fraction between two steps varies.
            static double now = 0;
            // The static keeps its value between calls, so a second run in the same process would
            // otherwise start late.
            now = 0;
            // The clock has to be a plain function; a lambda without captures converts to one and
            // can still read the static.
            TimeManager::SetRealTimeFunction([] { return now; });
            TimeManager& time = GetTimeManager();
            time.ResetTime();
            for (int frame = 0; frame < 60; ++frame)
            {
                now += 0.013;
                time.Update();
                // A frame runs no step or one, depending on the time gathered. With 6 ms of a 20
                // ms step left over, the blend factor is 0.3.
                while (time.StepFixedTime())
                    m_Manager->PhysicsFixedStep();
                // Fills the matrix caches and clears the changed flags, so that the flags hashed
                // after the pass are those the pass itself has set.
                for (Transform* t : m_Transforms)
                {
                    t->GetLocalToWorldMatrix();
                    t->SetHasChanged(false);
                }
                m_Manager->PhysicsAfterFixedSteps();
                // Multiplying before adding makes the order of frames count; the unsigned
                // arithmetic wraps by design.
                combined = combined * 31 + Hash();
            }
            // Takes the fake clock away, so that later tests do not run on it.
            TimeManager::SetRealTimeFunction(nullptr);
            return combined;
        }

        std::vector<Transform*> m_Transforms;
    };
}

// The hash was taken with the interpolation pass that sent every transform-changed message:
// the poses and the change flags of the pass that skips them when nobody listens are the same.
TEST_F(InterpolationPoseTest, InterpolatedPosesAndFlagsKeepTheirBits)
{
    Build();
    // Exact equality on purpose. Another object order, frame count or order of float operations
    // gives a different number.
    EXPECT_EQ(17241641455751597963ull, Run());
}


namespace
{
    // Chains of bodies written back parents first: some under a scaled parent without a body, one
    // with a plain transform between two bodies, a kinematic body in one chain (it hears its
    // parent move and follows in the kit), a body put to sleep in another (it follows its moved
    // parent in the kit too), children without a body (one with a collider).
    class WriteBackPoseTest : public PhysicsTest
    {
    protected:
        void Build()
        {
            m_Manager->SetGravity(Vector3f(0, -3, 0));
            Kesto::GameObject& scaled = NewObject("Scaled", Vector3f(20, 1, 0));
            TransformOf(scaled).SetLocalScale(Vector3f(1.5f, 0.5f, 2.0f));
            m_Transforms.push_back(&TransformOf(scaled));
            for (int chain = 0; chain < 6; ++chain)
            {
                Transform* parent = chain % 3 == 2 ? &TransformOf(scaled) : nullptr;
                for (int depth = 0; depth < 4; ++depth)
                {
                    // Puts an object without a body between the second and third body of chain 4,
                    // at y = 2.5. It is hashed with the transforms but has no entry in m_Bodies.
                    if (chain == 4 && depth == 2)
                    {
                        Kesto::GameObject& plain = NewObject("Plain", Vector3f(chain * 3.0f, depth * 1.5f - 0.5f, 0));
                        TransformOf(plain).SetParent(parent);
                        m_Transforms.push_back(&TransformOf(plain));
                        parent = &TransformOf(plain);
                    }
                    Kesto::GameObject& go = NewObject("Body", Vector3f(chain * 3.0f, depth * 1.5f, 0), "Rigidbody", "BoxCollider");
                    Transform& transform = TransformOf(go);
                    if (parent != nullptr)
                        transform.SetParent(parent);
                    Rigidbody& body = Get<Rigidbody>(go);
                    body.SetAngularVelocity(Vector3f(0.3f * chain, 1, 0.2f * depth));
                    body.SetVelocity(Vector3f(0.5f, 0, -0.25f * depth));
                    // This body takes its pose from its transform, so the write-back skips it and
                    // it has to follow its falling parent through the transform message.
                    if (chain == 1 && depth == 2)
                        body.SetIsKinematic(true);
                    // Filled chain by chain, so a body's index is chain * 4 + depth, which Run
                    // relies on. m_Transforms has extra entries and cannot be indexed that way.
                    m_Bodies.push_back(&body);
                    m_Transforms.push_back(&transform);
                    parent = &transform;
                }
                Kesto::GameObject& tip = NewObject("Tip", Vector3f(chain * 3.0f, 7, 0.5f), chain == 4 ? "BoxCollider" : nullptr);
                TransformOf(tip).SetParent(parent);
                m_Transforms.push_back(&TransformOf(tip));
            }
        }

        uint64_t Hash() const
        {
            PoseHash hash;
            hash.AddTransforms(m_Transforms);
            for (Rigidbody* body : m_Bodies)
            {
                // The body's own pose is hashed beside the transform's, so a body that no longer
                // follows its moved parent shows up even if the transforms are right.
                const Vector3f position = body->GetPosition();
                const Quaternionf rotation = body->GetRotation();
                hash.Add(&position, sizeof(position));
                hash.Add(&rotation, sizeof(rotation));
                const uint8_t flags[2] = { uint8_t(body->IsSleeping()), uint8_t(body->IsDrivenByTransform()) };
                hash.Add(flags, sizeof(flags));
            }
            return hash.value;
        }

        uint64_t Run()
        {
            uint64_t combined = 0;
            for (int step = 0; step < 40; ++step)
            {
                // The third body of chain 3 sleeps from step 10 on; the first of chain 5 at step 20.
                if (step >= 10)
                    m_Bodies[3 * 4 + 2]->Sleep();
                // Index 20 is the top body of chain 5, directly under the scaled parent. It is put
                // to sleep once and may wake again.
                if (step == 20)
                    m_Bodies[5 * 4]->Sleep();
                // Valid caches and cleared flags before the step let the hash show which
                // transforms the write-back touched.
                for (Transform* t : m_Transforms)
                {
                    t->GetLocalToWorldMatrix();
                    t->SetHasChanged(false);
                }
                m_Manager->PhysicsFixedStep();
                combined = combined * 31 + Hash();
            }
            return combined;
        }

        std::vector<Transform*> m_Transforms;
        std::vector<Rigidbody*> m_Bodies;
    };
}

// The hash was taken with the write-back that sent every transform-changed message.
TEST_F(WriteBackPoseTest, WrittenBackPosesFlagsAndKitPosesKeepTheirBits)
{
    Build();
    // Covers 40 steps with transform poses, flags and kit poses together, so a mismatch tells that
    // something changed but not where.
    EXPECT_EQ(11637635178433404855ull, Run());
}
