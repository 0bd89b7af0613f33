/*
 * Exercises the joint components against a live physics kit scene. A test builds objects through
 * the fixture, changes settings through the component's setters, then looks at the result in one
 * of two ways: it reads the kit joint's description or actors back, or it steps the scene and
 * measures where the bodies went. A setter can replace the kit joint and deactivation releases it,
 * so descriptions and actors are fetched again after a change. Limits are set in degrees and
 * compared in radians.
 */
#include <cmath>
#include <limits>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SpringJoint.h"

using namespace Kesto;

namespace
{
    // Same float value as in JointDegreesToRadians, so expected radians differ from converted ones
    // by rounding at most.
    const float kPi = 3.1415927f;

    class JointTest : public PhysicsTest
    {
    protected:
        // A body at a position carrying a joint of the given class.
        template<class T>
        T& NewJoint(const char* name, const Vector3f& position, const char* joint)
        {
            Kesto::GameObject& go = NewObject(name, position, "Rigidbody", joint);
            return Get<T>(go);
        }
        Rigidbody& NewBody(const char* name, const Vector3f& position)
        {
            return Get<Rigidbody>(NewObject(name, position, "Rigidbody"));
        }
        static Vector3f V(const PhysicsKit::Vec3& v) { return FromKit(v); }
        static void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f)
        {
            EXPECT_NEAR(expected.x, actual.x, tolerance);
            EXPECT_NEAR(expected.y, actual.y, tolerance);
            EXPECT_NEAR(expected.z, actual.z, tolerance);
        }
        static PhysicsKit::D6JointDesc D6Of(Kesto::Joint& joint)
        {
            // The description is a copy taken at this moment, so it must be taken anew after a
            // setter. The joint must have a live D6 kit joint at this point.
            PhysicsKit::D6JointDesc desc;
            joint.GetKitJoint()->isD6Joint()->saveToDesc(desc);
            return desc;
        }
    };
}

TEST_F(JointTest, WorldFramesFollowTheAxisTheAnchorAndTheBodies)
{
    HingeJoint& hinge = NewJoint<HingeJoint>("Hinge", Vector3f(1, 2, 3), "HingeJoint");
    // Anchor on the axis: some normal perpendicular to it; a tiny axis acts as x.
    const struct { Vector3f axis, anchor, worldAxis; } cases[] = {
        { Vector3f(0, 0, 2), Vector3f(0, 0, 0), Vector3f(0, 0, 1) },
        { Vector3f(0.001f, 0.001f, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0) },
        { Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) },
    };
    for (const auto& c : cases)
    {
        hinge.SetAxis(c.axis);
        hinge.SetAnchor(c.anchor);
        Vector3f anchor, axis, normal;
        hinge.CalculateWorldFrame(anchor, axis, normal);
        // The object has no rotation, so the anchor only shifts by the position: (1, 2, 3) + (0,
        // 1, 0) = (1, 3, 3). The axis must come back with unit length, (0, 0, 2) as (0, 0, 1).
        ExpectNear(Vector3f(1, 2, 3) + c.anchor, anchor);
        ExpectNear(c.worldAxis, axis);
        EXPECT_NEAR(0.0f, Dot(axis, normal), 1e-5f);
        EXPECT_NEAR(1.0f, Magnitude(normal), 1e-5f);
    }

    // To the world the second frame is in world coordinates; to a body in the body's frame.
    hinge.SetAxis(Vector3f(1, 0, 0));
    hinge.SetAnchor(Vector3f(0, 1, 0));
    PhysicsKit::RevoluteJointDesc desc;
    hinge.SetupFrames(desc, 3);
    ExpectNear(Vector3f(0, 1, 0), V(desc.localAnchor[0]));
    ExpectNear(Vector3f(1, 3, 3), V(desc.localAnchor[1]));
    Rigidbody& other = NewBody("Other", Vector3f(1, 5, 3));
    hinge.SetConnectedBody(&other);
    // The world anchor (1, 3, 3) seen from the unrotated body at (1, 5, 3) is (0, -2, 0).
    hinge.SetupFrames(desc, 2);
    ExpectNear(Vector3f(0, -2, 0), V(desc.localAnchor[1]));
}

TEST_F(JointTest, BindingRulesKeepReuseOrReplaceTheKitJoint)
{
    FixedJoint& joint = NewJoint<FixedJoint>("Held", Vector3f(0, 2, 0), "FixedJoint");
    PhysicsKit::Joint* first = joint.GetKitJoint();
    ASSERT_NE(nullptr, first);
    PhysicsKit::Actor* actors[2] = {};
    first->getActors(&actors[0], &actors[1]);
    EXPECT_EQ(Get<Rigidbody>(joint.GetGameObject()).GetActor(), actors[0]);
    EXPECT_EQ(nullptr, actors[1]);

    // The same value again keeps the kit joint; a new body replaces it.
    joint.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_EQ(first, joint.GetKitJoint());
    Rigidbody& other = NewBody("Other", Vector3f(0, 4, 0));
    joint.SetConnectedBody(&other);
    // The kit may reuse a freed address, so the second actor, not the pointer value, shows that
    // the joint was rebound.
    ASSERT_NE(nullptr, joint.GetKitJoint());
    joint.GetKitJoint()->getActors(&actors[0], &actors[1]);
    EXPECT_EQ(other.GetActor(), actors[1]);

    // A body on an inactive object counts as none: bound to the world.
    other.GetGameObject().Deactivate();
    // The reference equals the one already set, but the body's object has gone inactive since, so
    // after this call the old binding must not survive.
    joint.SetConnectedBody(&other);
    ASSERT_NE(nullptr, joint.GetKitJoint());
    joint.GetKitJoint()->getActors(&actors[0], &actors[1]);
    EXPECT_EQ(nullptr, actors[1]);

    // Deactivation releases the kit joint; a break limit of infinity reads back as infinity.
    joint.SetBreakForce(std::numeric_limits<float>::infinity());
    float force = 0, torque = 0;
    joint.GetKitJoint()->getBreakable(force, torque);
    EXPECT_EQ(3.4028235e38f, force);
    EXPECT_EQ(std::numeric_limits<float>::infinity(), joint.GetBreakForce());
    // Read while the kit joint exists, so the count is at least 1 and before - 1 cannot wrap.
    const uint32_t before = GetDynamicsScene()->getNbJoints();
    joint.GetGameObject().Deactivate();
    EXPECT_EQ(nullptr, joint.GetKitJoint());
    EXPECT_EQ(before - 1, GetDynamicsScene()->getNbJoints());

    // The joint's own body is no connected body.
    joint.SetConnectedBody(&Get<Rigidbody>(joint.GetGameObject()));
    joint.CheckConsistency();
    EXPECT_TRUE(joint.GetConnectedBody().IsNull());
}

TEST_F(JointTest, HingeLimitsAreClampedConvertedAndExchanged)
{
    // Row one clamps -400 to -360 with one error. Row two is in range but reversed, so the ends
    // trade places and the low end takes the 0.2 bounce. Row three does both: 500 and -500 become
    // 360 and -360 with two errors, then trade places.
    const struct { float min, max, low, high, lowBounce; int errors; } cases[] = {
        { -400, 30, -360, 30, 0.1f, 1 },
        { 30, -10, -10, 30, 0.2f, 0 },
        { 500, -500, -360, 360, 0.2f, 2 },
    };
    for (const auto& c : cases)
    {
        LogCapture capture;
        JointLimits limits;
        limits.min = c.min;
        limits.max = c.max;
        limits.minBounce = 0.1f;
        limits.maxBounce = 0.2f;
        const PhysicsKit::JointLimitPairDesc pair = HingeJoint::ConvertLimits(limits);
        EXPECT_FLOAT_EQ(c.low / 360.0f * 2 * kPi, pair.low.value) << c.min;
        EXPECT_FLOAT_EQ(c.high / 360.0f * 2 * kPi, pair.high.value) << c.min;
        EXPECT_FLOAT_EQ(c.lowBounce, pair.low.restitution) << c.min;
        EXPECT_EQ(c.errors, capture.Count("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees."));
    }
    EXPECT_FLOAT_EQ(90.0f, JointRadiansToDegrees(JointDegreesToRadians(90.0f)));
}

TEST_F(JointTest, AHingeSwingsWithinItsLimitsAndReadsZeroWithoutAKitJoint)
{
    HingeJoint& hinge = NewJoint<HingeJoint>("Door", Vector3f(0, 0, 0), "HingeJoint");
    hinge.SetAnchor(Vector3f(0, 1, 0));
    hinge.SetAxis(Vector3f(0, 0, 1));
    JointLimits limits;
    limits.min = -30;
    limits.max = 30;
    hinge.SetLimits(limits);
    hinge.SetUseLimits(true);
    Rigidbody& body = Get<Rigidbody>(hinge.GetGameObject());
    body.SetVelocity(Vector3f(3, 0, 0));
    float lowest = 0, highest = 0;
    for (int i = 0; i < 100; ++i)
    {
        Step(1);
        lowest = std::min(lowest, hinge.GetAngle());
        highest = std::max(highest, hinge.GetAngle());
    }
    // Four degrees of overshoot beyond the limits are tolerated. The third check is needed because
    // a door that never moved, with both extremes at 0, would pass the first two.
    EXPECT_LT(highest, 34.0f);
    EXPECT_GT(lowest, -34.0f);
    EXPECT_GT(highest - lowest, 30.0f);
    // The body hangs from the anchor.
    EXPECT_NEAR(1.0f, Magnitude(body.GetPosition() - Vector3f(0, 1, 0)), 0.05f);

    hinge.GetGameObject().Deactivate();
    EXPECT_EQ(0.0f, hinge.GetAngle());
    EXPECT_EQ(0.0f, hinge.GetVelocity());
}

TEST_F(JointTest, ASpringJointTakesItsRangeFromBothEndsAndKeepsIt)
{
    Rigidbody& top = NewBody("Top", Vector3f(0, 5, 0));
    top.SetIsKinematic(true);
    SpringJoint& spring = NewJoint<SpringJoint>("Weight", Vector3f(0, 3.5f, 0), "SpringJoint");
    spring.SetAnchor(Vector3f(0, 0, 0));
    spring.SetSpring(200);
    spring.SetDamper(10);
    // The ends are given in reverse, 1.5 as minimum and 1.0 as maximum; the kit must receive 1.0
    // to 1.5.
    spring.SetMinDistance(1.5f);
    spring.SetMaxDistance(1.0f);
    spring.SetConnectedBody(&top);
    PhysicsKit::DistanceJointDesc desc;
    ASSERT_NE(nullptr, spring.GetKitJoint());
    spring.GetKitJoint()->isDistanceJoint()->saveToDesc(desc);
    EXPECT_EQ(1.0f, desc.minDistance);
    EXPECT_EQ(1.5f, desc.maxDistance);
    EXPECT_EQ(200.0f, desc.spring.spring);
    EXPECT_EQ(7u, desc.flags & 7u);
    // The weight starts at distance 0, below the minimum of 1, so the steps give the spring time
    // to push it into the range; the bounds below leave a margin for its give.
    Step(200);
    // Both anchors start at the weight: the range is kept from the point the top body carries.
    const float distance = Magnitude(Get<Rigidbody>(spring.GetGameObject()).GetPosition() - Vector3f(0, 3.5f, 0));
    EXPECT_GT(distance, 0.95f);
    EXPECT_LT(distance, 1.6f);
}

TEST_F(JointTest, CharacterJointResetValuesAndTheirKitLimits)
{
    CharacterJoint& joint = NewJoint<CharacterJoint>("Arm", Vector3f(0, 2, 0), "CharacterJoint");
    joint.Reset();
    // Create builds the kit joint from the reset values; without it the description could still
    // show the earlier ones.
    joint.Create();
    const PhysicsKit::D6JointDesc desc = D6Of(joint);
    EXPECT_FLOAT_EQ(-20.0f / 360 * 2 * kPi, desc.twistLimit.low.value);
    EXPECT_FLOAT_EQ(70.0f / 360 * 2 * kPi, desc.twistLimit.high.value);
    EXPECT_FLOAT_EQ(40.0f / 360 * 2 * kPi, desc.swing1Limit.value);
    EXPECT_EQ(0.0f, desc.swing2Limit.value);
    EXPECT_EQ(PhysicsKit::kD6Locked, desc.xMotion);
    EXPECT_EQ(PhysicsKit::kD6Limited, desc.twistMotion);
    EXPECT_EQ(50.0f, desc.slerpDrive.spring);
    EXPECT_EQ(5.0f, desc.slerpDrive.damping);
    EXPECT_EQ(20.0f, desc.slerpDrive.forceLimit);
    EXPECT_EQ(0u, desc.slerpDrive.driveType);
    EXPECT_EQ(uint32_t(PhysicsKit::kD6SlerpDrive), desc.flags);

    // The drive orientation o * conj(t) * conj(o) keeps w = |o|^2 t.w.
    const Quaternionf o = AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.7f);
    const Quaternionf t = AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.4f);
    // Conjugating a rotation by another changes its axis but not its angle. With |o| = 1, w stays
    // cos(0.4 / 2), about 0.980.
    EXPECT_NEAR(t.w, CharacterJoint::DriveOrientation(o, t).w, 1e-6f);

    // Consistency clamps the twist to +-180 and the swings to 0..180.
    SoftJointLimit wide;
    wide.limit = -300;
    joint.SetLowTwistLimit(wide);
    joint.SetSwing1Limit(wide);
    joint.CheckConsistency();
    EXPECT_EQ(-180.0f, joint.GetLowTwistLimit().limit);
    EXPECT_EQ(0.0f, joint.GetSwing1Limit().limit);
}

TEST_F(JointTest, ARagdollOfCharacterJointsStaysTogether)
{
    NewFloor();
    // A chain of twelve boxes joined end to end, dropped onto the floor.
    std::vector<Rigidbody*> bodies;
    std::vector<CharacterJoint*> joints;
    // Thirteen bodies, i from 0 to 12, sit at x from -3 to 3 in steps of 0.5, and twelve joints
    // link them.
    for (int i = 0; i < 13; ++i)
    {
        Kesto::GameObject& go = NewObject("Bone", Vector3f(0.5f * i - 3.0f, 2, 0), "Rigidbody", "BoxCollider");
        Get<BoxCollider>(go).SetSize(Vector3f(0.4f, 0.2f, 0.2f));
        bodies.push_back(&Get<Rigidbody>(go));
        if (i == 0)
            continue;
        AddComponentsByName(go, "CharacterJoint", nullptr);
        CharacterJoint& joint = Get<CharacterJoint>(go);
        // Half the spacing of 0.5 back along x, the midpoint between this box and the previous
        // one.
        joint.SetAnchor(Vector3f(-0.25f, 0, 0));
        joint.SetConnectedBody(bodies[i - 1]);
        joints.push_back(&joint);
    }
    for (CharacterJoint* joint : joints)
        ASSERT_NE(nullptr, joint->GetKitJoint());
    Step(150);
    for (size_t i = 1; i < bodies.size(); ++i)
    {
        const float gap = Magnitude(bodies[i]->GetPosition() - bodies[i - 1]->GetPosition());
        // Centres stay exactly 0.5 apart only in a straight chain; a bend by an angle b shortens
        // the gap to 0.5 * cos(b / 2). The tolerance of 0.08 allows for a bend of about 65
        // degrees.
        EXPECT_NEAR(0.5f, gap, 0.08f) << i;
        EXPECT_GT(bodies[i]->GetPosition().y, 0.0f) << i;
    }
}

TEST_F(JointTest, ConfigurableJointSwapsBodiesKeepsWorldAxesAndExchangesLimits)
{
    ConfigurableJoint& joint = NewJoint<ConfigurableJoint>("Slider", Vector3f(0, 2, 0), "ConfigurableJoint");
    joint.Reset();
    Transform& transform = TransformOf(joint.GetGameObject());
    // A quarter turn about y takes the body's z to world x, so an axis read in body space would
    // show up as (1, 0, 0) instead.
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), kPi / 2));
    joint.SetAxis(Vector3f(0, 0, 1));
    joint.SetConfiguredInWorldSpace(true);
    PhysicsKit::D6JointDesc desc = D6Of(joint);
    // The world-space axis stays along world z: the world side's frame holds it unchanged.
    ExpectNear(Vector3f(0, 0, 1), V(desc.localAxis[1]));

    SoftJointLimit low, high;
    low.limit = 30;
    high.limit = -30;
    low.bounciness = 0.5f;
    joint.SetLowAngularXLimit(low);
    joint.SetHighAngularXLimit(high);
    desc = D6Of(joint);
    EXPECT_FLOAT_EQ(-30.0f / 360 * 2 * kPi, desc.twistLimit.low.value);
    EXPECT_FLOAT_EQ(0.5f, desc.twistLimit.high.restitution);
    joint.SetRotationDriveMode(2);
    EXPECT_EQ(uint32_t(PhysicsKit::kD6SlerpDrive), D6Of(joint).flags);

    // Swapped without a connected body: the world is the first actor, the frames follow.
    const Vector3f ownAnchor = V(D6Of(joint).localAnchor[0]);
    joint.SetSwapBodies(true);
    desc = D6Of(joint);
    EXPECT_EQ(nullptr, desc.actor[0]);
    EXPECT_EQ(Get<Rigidbody>(joint.GetGameObject()).GetActor(), desc.actor[1]);
    ExpectNear(ownAnchor, V(desc.localAnchor[1]));
    // A creation that keeps the kit joint keeps each body's frame.
    joint.SetConnectedBody(PPtr<Rigidbody>());
    ExpectNear(ownAnchor, V(D6Of(joint).localAnchor[1]));
}

TEST_F(JointTest, ABrokenJointIsReportedAndDestroyedAfterTheStep)
{
    FixedJoint& joint = NewJoint<FixedJoint>("Held", Vector3f(0, 3, 0), "FixedJoint");
    joint.SetBreakForce(1);
    // The joint is destroyed during the step, so its reference is dead afterwards. The id and the
    // body are taken beforehand, and the lookup by id returning null proves the destruction.
    const int id = joint.GetInstanceID();
    Rigidbody& body = Get<Rigidbody>(joint.GetGameObject());
    Step(1);
    EXPECT_EQ(nullptr, Object::FindByInstanceID(id));
    EXPECT_TRUE(m_Manager->GetJointBreakQueue().empty());
    Step(20);
    EXPECT_LT(body.GetPosition().y, 2.5f);
}
