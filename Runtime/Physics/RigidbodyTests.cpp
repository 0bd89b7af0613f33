/*
 * Checks rigid bodies against the physics step itself rather than against a mock. Each test builds
 * boxes, and a floor where one is needed, through the shared fixture, changes them through the
 * component's setters, and reads the result back at once or after a number of steps. Tables of
 * cases carry the expected numbers, and the streamed value after a check names the case that
 * failed. Tests that wait for a body to rest assert its sleep first, because the later checks mean
 * nothing for a body still moving. Some release the actor midway to pin down what the component
 * answers without one.
 */
#include <limits>
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/BaseClasses/AnimatorMoveData.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
    // Adds nothing to the shared fixture; it gives these tests a suite name of their own.
    class RigidbodyTest : public PhysicsTest
    {
    };
}

TEST_F(RigidbodyTest, ConstraintsKeepOnlyTheFrozenAxesAndFreezeRotationKeepsPositions)
{
    // Bits 2 to 64 survive, which add up to 126: 0xff loses 1 and 128, while 4 | 32 passes
    // unchanged.
    Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
    const struct { int in, out; } cases[] = { { 0xff, 126 }, { 1, 0 }, { 4 | 32, 4 | 32 }, { 128, 0 } };
    for (const auto& c : cases)
    {
        body.SetConstraints(c.in);
        EXPECT_EQ(c.out, body.GetConstraints()) << c.in;
    }
    // One position bit and one rotation bit are set beforehand. Freezing the rotation fills in 16,
    // 32 and 64 (112) beside the 2. Unfreezing clears all three, including the 16 that was set by
    // hand, so 2 is left and not 18.
    body.SetConstraints(2 | 16);
    body.SetFreezeRotation(true);
    EXPECT_EQ(2 | 112, body.GetConstraints());
    EXPECT_TRUE(body.GetFreezeRotation());
    body.SetFreezeRotation(false);
    EXPECT_EQ(2, body.GetConstraints());
}

TEST_F(RigidbodyTest, ForcesSkipKinematicBodiesAndWakeSleepingOnes)
{
    // The box rests with its centre at 0.5, and 200 steps give it time to fall asleep.
    NewFloor();
    Rigidbody& body = NewFallingBox(Vector3f(0, 0.5f, 0));
    Step(200);
    ASSERT_TRUE(body.IsSleeping());
    // An impulse applied while kinematic must be dropped, not stored: the velocities are read
    // before the body turns dynamic again.
    body.SetIsKinematic(true);
    body.AddForce(Vector3f(0, 100, 0), PhysicsKit::kImpulse);
    body.AddTorque(Vector3f(0, 100, 0), PhysicsKit::kImpulse);
    EXPECT_EQ(Vector3f(0, 0, 0), body.GetAngularVelocity());
    EXPECT_EQ(Vector3f(0, 0, 0), body.GetVelocity());
    body.SetIsKinematic(false);
    // Sleep is called explicitly so that the wake-up below can be put down to AddForce and not to
    // the change of the kinematic flag.
    body.Sleep();
    // A velocity change disregards mass, so 10 in gives a speed of 10 without knowing the mass of
    // the box.
    body.AddForce(Vector3f(0, 10, 0), PhysicsKit::kVelocityChange);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(10.0f, body.GetVelocity().y, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionFalloffAndDirection)
{
    // The falloff is measured to the bounds, not to the centre. In the second case the blast at x
    // = 5.5 is 5 away from the face at x = 0.5, so the factor is 1 - 5 / 10 and the speed 10 * 0.5
    // = 5. Measured to the centre it would be 4.5, outside the tolerance.
    const struct { float radius; Vector3f at; float upwards; float speed; Vector3f direction; } cases[] = {
        { 0, Vector3f(100, 0, 0), 0, 10, Vector3f(-1, 0, 0) },     // no range limit: full force
        { 10, Vector3f(5.5f, 0, 0), 0, 5, Vector3f(-1, 0, 0) },    // bounds 5 away: half
        { 10, Vector3f(0, 0, 0), 0, 10, Vector3f(0, 1, 0) },       // inside: straight up
    };
    for (const auto& c : cases)
    {
        Rigidbody& body = NewFallingBox(Vector3f(0, 0, 0));
        // Without gravity, and with no step taken, the velocity read below comes from the
        // explosion alone.
        body.SetUseGravity(false);
        body.SetMass(1);
        body.AddExplosionForce(10, c.at, c.radius, c.upwards, PhysicsKit::kVelocityChange);
        const Vector3f v = body.GetVelocity();
        EXPECT_NEAR(c.speed, Magnitude(v), 0.05f) << c.radius;
        // Guards the division: a zero velocity has no direction, and the speed check above has
        // already reported it.
        if (Magnitude(v) > 0)
            EXPECT_NEAR(1.0f, Dot(v / Magnitude(v), c.direction), 0.01f) << c.radius;
        // Each case puts its box at the origin, so the previous one has to leave the scene first.
        body.GetGameObject().Deactivate();
    }
}

TEST_F(RigidbodyTest, InertiaMustBePositiveAndMassIsKeptByTheKit)
{
    Rigidbody& light = NewFallingBox(Vector3f(10, 5, 0));
    // NaN is in the list because it compares false with everything: a check written as mass <=
    // 1e-07 would let it through, while one that asks for mass > 1e-07 and negates the answer
    // catches it.
    for (float mass : { 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        // The clamp is tested on the component without a kit body behind it.
        light.ReleaseActor(false);
        light.SetMass(mass);
        light.CheckConsistency();
        EXPECT_FLOAT_EQ(1e-07f, light.GetMass()) << mass;
    }

    Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
    body.SetMass(3);
    EXPECT_FLOAT_EQ(3, body.GetMass());
    body.SetInertiaTensor(Vector3f(2, 2, 2));
    // The tensor is read back instead of assumed to be 2, so the exact comparison at the end is
    // not upset by rounding inside the kit.
    const Vector3f kept = body.GetInertiaTensor();
    // Capturing starts after the valid call, so the count of 1 belongs to the rejected tensor,
    // whose y is zero.
    LogCapture log;
    body.SetInertiaTensor(Vector3f(1, 0, 1));
    EXPECT_EQ(1, log.Count("Inertia tensor must be larger then zero in all coordinates."));
    EXPECT_EQ(kept, body.GetInertiaTensor());
}

TEST_F(RigidbodyTest, SweepsReportDistancesAndClearTheirListWithoutAnActor)
{
    NewFloor();
    Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
    RaycastHit hit;
    // An infinite distance is a legal sweep length. The lower face of the box starts at 5 - 0.5,
    // which gives the 4.5 to the floor.
    ASSERT_TRUE(body.SweepTest(Vector3f(0, -1, 0), hit, std::numeric_limits<float>::infinity()));
    EXPECT_NEAR(4.5f, hit.distance, 0.05f);
    EXPECT_EQ(1u, body.SweepTestAll(Vector3f(0, -1, 0), 100).size());
    // The list comes back by reference and held one hit a moment ago. Without an actor it must
    // still be emptied, or the caller would read the old hit as a new one.
    body.ReleaseActor(false);
    EXPECT_FALSE(body.SweepTest(Vector3f(0, -1, 0), hit, 100));
    EXPECT_EQ(0u, body.SweepTestAll(Vector3f(0, -1, 0), 100).size());
    EXPECT_TRUE(body.GetDetectCollisions());
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndAreNotWrittenBack)
{
    Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
    body.SetIsKinematic(true);
    // Moving the transform of a kinematic body marks it as driven by the transform, and the steps
    // then bring the actor to that pose.
    TransformOf(body.GetGameObject()).SetPosition(Vector3f(1, 2, 3));
    EXPECT_TRUE(body.IsDrivenByTransform());
    Step(3);
    EXPECT_NEAR(2.0f, body.GetPosition().y, 1e-4f);
    // The transform is compared exactly: a write-back from the actor could bring in rounding,
    // which the tolerance on the body's own position would hide.
    EXPECT_EQ(Vector3f(1, 2, 3), TransformOf(body.GetGameObject()).GetPosition());
}

TEST_F(RigidbodyTest, RootMotionMovesTheBodyOnceAndWeighsGravity)
{
    // A fixed rate makes the frame time known, 1 / 50 s, so that a displacement per frame turns
    // into a velocity by multiplying by 50. The assertion below stops the test if the rate has not
    // taken hold.
    GetTimeManager().SetCaptureFramerate(50);
    GetTimeManager().Update();
    GetTimeManager().Update();
    ASSERT_FLOAT_EQ(50.0f, GetTimeManager().GetInvDeltaTime());
    const Quaternionf turn = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f);
    // The motion travels by pointer inside the message, so the receiver can set the handled flag
    // in the caller's own record.
    auto send = [](Rigidbody& body, AnimatorMoveData& motion) {
        MessageData data;
        data.SetPointer(&motion, MessageIdentifier::kAnimatorMoveParameter);
        body.GetGameObject().SendMessage(kOnAnimatorMoveBuiltin, data);
    };

    // A kinematic body is placed: position plus delta, the new rotation.
    Rigidbody& kinematic = NewFallingBox(Vector3f(0, 5, 0));
    kinematic.SetIsKinematic(true);
    AnimatorMoveData motion;
    motion.deltaPosition = Vector3f(1, 0, 0);
    motion.rotation = turn;
    send(kinematic, motion);
    EXPECT_TRUE(motion.handled);
    EXPECT_NEAR(1.0f, kinematic.GetPosition().x, 1e-5f);
    EXPECT_TRUE(CompareApproximately(turn, kinematic.GetRotation(), 1e-5f));
    // A record already handled changes nothing.
    send(kinematic, motion);
    // Had the second message been applied, the delta would have been added again and x would be 2.
    EXPECT_NEAR(1.0f, kinematic.GetPosition().x, 1e-5f);

    // A dynamic body gets the motion as its velocity in its own frame: weight 1 keeps its own
    // vertical speed, weight 0 takes the animation's and cancels gravity.
    const struct { float weight, expectedVy; } cases[] = { { 1.0f, -3.0f }, { 0.0f, 0.5f * 50.0f } };
    for (const auto& c : cases)
    {
        Rigidbody& body = NewFallingBox(Vector3f(10, 5, 0));
        body.SetRotation(turn);
        body.SetVelocity(Vector3f(0, -3, 0));
        AnimatorMoveData move;
        // At 50 frames per second the delta becomes 0.1 * 50 = 5 along x and 0.5 * 50 = 25
        // upwards. The 25 shows up with weight 0, while weight 1 keeps the -3 set above.
        move.deltaPosition = Vector3f(0.1f, 0.5f, 0);
        move.gravityWeight = c.weight;
        move.rotation = turn;
        send(body, move);
        ASSERT_TRUE(move.handled);
        EXPECT_NEAR(5.0f, body.GetVelocity().x, 1e-4f) << c.weight;
        EXPECT_NEAR(c.expectedVy, body.GetVelocity().y, 1e-4f) << c.weight;
        // Read before the step, so that the comparison after it shows what gravity did in that one
        // step.
        const float before = body.GetVelocity().y;
        Step(1);
        // Gravity weight 0 cancels gravity for the step: the vertical speed holds.
        if (c.weight == 0.0f)
        {
            EXPECT_NEAR(before, body.GetVelocity().y, 1e-3f);
        }
        else
        {
            EXPECT_LT(body.GetVelocity().y, before - 0.1f);
        }
    }
}

TEST_F(RigidbodyTest, TheMassFrameRotationReadsBackAndOutlastsAMassChange)
{
    Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
    EXPECT_TRUE(CompareApproximately(Quaternionf::identity(), body.GetInertiaTensorRotation(), 1e-6f));
    const Quaternionf cases[] = {
        AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f),
        AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), 0.7f),
        Quaternionf::identity(),
    };
    // The cases run on one body and end with the identity, so the last one also proves that an
    // earlier rotation is replaced, not added to.
    for (const Quaternionf& rotation : cases)
    {
        body.SetInertiaTensorRotation(rotation);
        const Quaternionf read = body.GetInertiaTensorRotation();
        // q and -q are one rotation.
        EXPECT_NEAR(1.0f, std::fabs(Dot(rotation, read)), 1e-5f) << rotation.x << " " << rotation.y << " " << rotation.z;
    }
    // Set by hand, the mass frame is no longer recomputed from the colliders.
    const Quaternionf turned = AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f);
    body.SetInertiaTensorRotation(turned);
    // A mass change is a point where the distribution could be worked out anew, which would lose
    // the rotation set by hand.
    body.SetMass(4);
    EXPECT_FLOAT_EQ(4, body.GetMass());
    EXPECT_NEAR(1.0f, std::fabs(Dot(turned, body.GetInertiaTensorRotation())), 1e-5f);
}

TEST_F(RigidbodyTest, PointVelocitiesAddTheSpinAboutTheCentreOfMass)
{
    // v + w x (p - centre of mass), the point given in world space or in the body's space.
    const struct { Vector3f velocity, spin, point; bool local; Quaternionf rotation; Vector3f expected; } cases[] = {
        { Vector3f(0, 0, 0), Vector3f(0, 2, 0), Vector3f(0.5f, 5, 0), false, Quaternionf::identity(), Vector3f(0, 0, -1) },
        { Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(7, 7, 7), false, Quaternionf::identity(), Vector3f(1, 0, 0) },
        { Vector3f(0, 1, 0), Vector3f(0, 0, 3), Vector3f(0, 6, 0), false, Quaternionf::identity(), Vector3f(-3, 1, 0) },
        // The body turned 90 degrees about y: its local +x is world -z.
        { Vector3f(0, 0, 0), Vector3f(0, 2, 0), Vector3f(0.5f, 0, 0), true, AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f),
          Vector3f(-1, 0, 0) },
        { Vector3f(0, 0, 0), Vector3f(0, 2, 0), Vector3f(0.5f, 0, 0), true, Quaternionf::identity(), Vector3f(0, 0, -1) },
    };
    // No step runs between setting the velocities and reading them, so gravity has no part in the
    // result and the centre of mass is still at y = 5. Third case: the point is 1 above it, the
    // spin of 3 about z adds (-3, 0, 0), and with the velocity (0, 1, 0) the sum is (-3, 1, 0).
    for (const auto& c : cases)
    {
        Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
        // The rotation matters for the local points: turned by 90 degrees, (0.5, 0, 0) lies at (0,
        // 0, -0.5) from the centre, and a spin of 2 about y gives it (-1, 0, 0).
        body.SetRotation(c.rotation);
        body.SetVelocity(c.velocity);
        body.SetAngularVelocity(c.spin);
        const Vector3f v = c.local ? body.GetRelativePointVelocity(c.point) : body.GetPointVelocity(c.point);
        EXPECT_NEAR(c.expected.x, v.x, 1e-4f) << c.point.x << " local " << c.local;
        EXPECT_NEAR(c.expected.y, v.y, 1e-4f) << c.point.x << " local " << c.local;
        EXPECT_NEAR(c.expected.z, v.z, 1e-4f) << c.point.x << " local " << c.local;
        body.GetGameObject().Deactivate();
    }
}

TEST_F(RigidbodyTest, TheBodysOwnSolverSleepSpinAndFrictionSettingsReadBack)
{
    // Set before the box is made, since an actor takes the manager's count when it is created.
    m_Manager->SetSolverIterationCount(9);
    Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
    EXPECT_EQ(9, body.GetSolverIterationCount()) << "a new body takes the manager's count";
    EXPECT_TRUE(body.GetUseConeFriction());

    body.SetSolverIterationCount(20);
    body.SetSleepVelocity(0.25f);
    body.SetSleepAngularVelocity(0.75f);
    body.SetMaxAngularVelocity(5);
    body.SetUseConeFriction(false);
    EXPECT_EQ(20, body.GetSolverIterationCount());
    EXPECT_FLOAT_EQ(0.25f, body.GetSleepVelocity());
    EXPECT_FLOAT_EQ(0.75f, body.GetSleepAngularVelocity());
    EXPECT_FLOAT_EQ(5, body.GetMaxAngularVelocity());
    EXPECT_FALSE(body.GetUseConeFriction());
    // The flag is the inverse of the property: it is raised when cone friction is turned off.
    EXPECT_TRUE(body.GetActor()->readActorFlag(PhysicsKit::kActorForceConeFriction));
    EXPECT_EQ(9, m_Manager->GetSolverIterationCount()) << "the manager keeps its own";
    // The spin limit holds in the step.
    body.SetUseGravity(false);
    // Ten times the limit of 5, so the step has to cut it down.
    body.SetAngularVelocity(Vector3f(0, 50, 0));
    Step(1);
    EXPECT_LE(Magnitude(body.GetAngularVelocity()), 5.0f + 1e-3f);
    body.SetUseConeFriction(true);
    EXPECT_TRUE(body.GetUseConeFriction());

    // Without an actor nothing is stored and the getters answer their neutral values.
    body.ReleaseActor(false);
    // The writes must be lost without a trace: the count reads 0, neither the 3 nor the earlier
    // 20, and cone friction reads true although false was just asked for.
    body.SetSolverIterationCount(3);
    body.SetUseConeFriction(false);
    EXPECT_TRUE(body.GetUseConeFriction());
    EXPECT_EQ(0, body.GetSolverIterationCount());
    EXPECT_EQ(Vector3f(0, 0, 0), body.GetPointVelocity(Vector3f(1, 1, 1)));
    EXPECT_TRUE(CompareApproximately(Quaternionf::identity(), body.GetInertiaTensorRotation(), 1e-6f));
}

TEST_F(RigidbodyTest, AScriptsMoveWakesARestingBodyAndSleepStillHolds)
{
    // The floor's top is at y = 0 and it reaches from x = -50 to 50, so it carries the whole row
    // of boxes, which starts at -40 with 10 between neighbours.
    NewFloor(Vector3f(0, -0.5f, 0), Vector3f(100, 1, 10));
    const Quaternionf turn = AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.7f);
    // The moves are plain function pointers, so the lambdas capture nothing and get the body, its
    // transform and the rotation as arguments.
    const struct { const char* name; bool lifts; void (*move)(Rigidbody&, Transform&, const Quaternionf&); } cases[] = {
        { "transform position", true, [](Rigidbody& b, Transform& t, const Quaternionf&) {
              // The velocities are cleared after the lift so that the box starts its fall from
              // rest.
              t.SetPosition(t.GetPosition() + Vector3f(0, 3, 0));
              b.SetVelocity(Vector3f(0, 0, 0));
              b.SetAngularVelocity(Vector3f(0, 0, 0));
          } },
        { "position", true, [](Rigidbody& b, Transform&, const Quaternionf&) { b.SetPosition(b.GetPosition() + Vector3f(0, 3, 0)); } },
        { "MovePosition", true, [](Rigidbody& b, Transform&, const Quaternionf&) { b.MovePosition(b.GetPosition() + Vector3f(0, 3, 0)); } },
        { "transform rotation", false, [](Rigidbody&, Transform& t, const Quaternionf& q) { t.SetRotation(q); } },
        { "rotation", false, [](Rigidbody& b, Transform&, const Quaternionf& q) { b.SetRotation(q); } },
        { "MoveRotation", false, [](Rigidbody& b, Transform&, const Quaternionf& q) { b.MoveRotation(q); } },
    };
    std::vector<Rigidbody*> bodies;
    float x = -40;
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i, x += 10)
        bodies.push_back(&NewFallingBox(Vector3f(x, 0.5f, 0)));
    Step(200);
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        Rigidbody& body = *bodies[i];
        ASSERT_TRUE(body.IsSleeping()) << cases[i].name;
        cases[i].move(body, TransformOf(body.GetGameObject()), turn);
        // Checked before any step, so it is the move that wakes the body and not a contact or the
        // simulation.
        EXPECT_FALSE(body.IsSleeping()) << cases[i].name;
    }
    Step(10);
    for (size_t i = 0; i < bodies.size(); ++i)
        if (cases[i].lifts)
        {
            // A lifted box starts at 0.5 + 3 = 3.5. One that was awake in name but not simulated
            // would still hang there after ten steps.
            EXPECT_LT(bodies[i]->GetPosition().y, 3.5f - 0.1f) << cases[i].name << " falls";
            EXPECT_GT(bodies[i]->GetPosition().y, 0.5f) << cases[i].name;
        }

    // Sleep puts a moved body to sleep all the same, and a kinematic body is not woken.
    Rigidbody& moved = *bodies[1];
    moved.Sleep();
    EXPECT_TRUE(moved.IsSleeping());
    moved.SetIsKinematic(true);
    moved.SetPosition(Vector3f(-30, 4, 0));
    // SetPosition moved the actor itself, so the body must not count as driven by its transform;
    // otherwise the steps could pull it back to the transform's pose.
    EXPECT_FALSE(moved.IsDrivenByTransform());
    Step(3);
    EXPECT_NEAR(4.0f, moved.GetPosition().y, 1e-4f) << "a kinematic body stays where it was put";
}

TEST_F(RigidbodyTest, ASleepingChildFollowsItsFallingParentAsleep)
{
    Rigidbody& parent = NewFallingBox(Vector3f(0, 10, 0));
    Rigidbody& child = NewFallingBox(Vector3f(0, 12, 0));
    TransformOf(child.GetGameObject()).SetParent(&TransformOf(parent.GetGameObject()));
    // Comes after the reparenting, so that nothing touches the child between falling asleep and
    // the steps.
    child.Sleep();
    ASSERT_TRUE(child.IsSleeping());
    Step(10);
    EXPECT_LT(parent.GetPosition().y, 9.9f) << "the parent falls";
    EXPECT_TRUE(child.IsSleeping()) << "the write-back's move leaves the child asleep";
    // The boxes start at 10 and 12, and the gap of 2 must hold. A child that slept on without
    // following would stay at 12 while its parent falls.
    EXPECT_NEAR(parent.GetPosition().y + 2.0f, child.GetPosition().y, 1e-3f) << "the child's body follows its parent";
}
