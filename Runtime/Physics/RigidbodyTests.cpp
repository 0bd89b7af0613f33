#include <limits>
#include "Platform/PhysicsKit/Actor.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
    class RigidbodyTest : public PhysicsTest
    {
    };
}

TEST_F(RigidbodyTest, ConstraintsKeepOnlyTheFrozenAxesAndFreezeRotationKeepsPositions)
{
    Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
    const struct { int in, out; } cases[] = { { 0xff, 126 }, { 1, 0 }, { 4 | 32, 4 | 32 }, { 128, 0 } };
    for (const auto& c : cases)
    {
        body.SetConstraints(c.in);
        EXPECT_EQ(c.out, body.GetConstraints()) << c.in;
    }
    body.SetConstraints(2 | 16);
    body.SetFreezeRotation(true);
    EXPECT_EQ(2 | 112, body.GetConstraints());
    EXPECT_TRUE(body.GetFreezeRotation());
    body.SetFreezeRotation(false);
    EXPECT_EQ(2, body.GetConstraints());
}

TEST_F(RigidbodyTest, ForcesSkipKinematicBodiesAndWakeSleepingOnes)
{
    NewFloor();
    Rigidbody& body = NewFallingBox(Vector3f(0, 0.5f, 0));
    Step(200);
    ASSERT_TRUE(body.IsSleeping());
    body.SetIsKinematic(true);
    body.AddForce(Vector3f(0, 100, 0), PhysicsKit::kImpulse);
    body.AddTorque(Vector3f(0, 100, 0), PhysicsKit::kImpulse);
    EXPECT_EQ(Vector3f(0, 0, 0), body.GetAngularVelocity());
    EXPECT_EQ(Vector3f(0, 0, 0), body.GetVelocity());
    body.SetIsKinematic(false);
    body.Sleep();
    body.AddForce(Vector3f(0, 10, 0), PhysicsKit::kVelocityChange);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(10.0f, body.GetVelocity().y, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionFalloffAndDirection)
{
    const struct { float radius; Vector3f at; float upwards; float speed; Vector3f direction; } cases[] = {
        { 0, Vector3f(100, 0, 0), 0, 10, Vector3f(-1, 0, 0) },     // no range limit: full force
        { 10, Vector3f(5.5f, 0, 0), 0, 5, Vector3f(-1, 0, 0) },    // bounds 5 away: half
        { 10, Vector3f(0, 0, 0), 0, 10, Vector3f(0, 1, 0) },       // inside: straight up
    };
    for (const auto& c : cases)
    {
        Rigidbody& body = NewFallingBox(Vector3f(0, 0, 0));
        body.SetUseGravity(false);
        body.SetMass(1);
        body.AddExplosionForce(10, c.at, c.radius, c.upwards, PhysicsKit::kVelocityChange);
        const Vector3f v = body.GetVelocity();
        EXPECT_NEAR(c.speed, Magnitude(v), 0.05f) << c.radius;
        if (Magnitude(v) > 0)
            EXPECT_NEAR(1.0f, Dot(v / Magnitude(v), c.direction), 0.01f) << c.radius;
        body.GetGameObject().Deactivate();
    }
}

TEST_F(RigidbodyTest, InertiaMustBePositiveAndMassIsKeptByTheKit)
{
    Rigidbody& light = NewFallingBox(Vector3f(10, 5, 0));
    for (float mass : { 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        light.ReleaseActor(false);
        light.SetMass(mass);
        light.CheckConsistency();
        EXPECT_FLOAT_EQ(1e-07f, light.GetMass()) << mass;
    }

    Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
    body.SetMass(3);
    EXPECT_FLOAT_EQ(3, body.GetMass());
    body.SetInertiaTensor(Vector3f(2, 2, 2));
    const Vector3f kept = body.GetInertiaTensor();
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
    ASSERT_TRUE(body.SweepTest(Vector3f(0, -1, 0), hit, std::numeric_limits<float>::infinity()));
    EXPECT_NEAR(4.5f, hit.distance, 0.05f);
    EXPECT_EQ(1u, body.SweepTestAll(Vector3f(0, -1, 0), 100).size());
    body.ReleaseActor(false);
    EXPECT_FALSE(body.SweepTest(Vector3f(0, -1, 0), hit, 100));
    EXPECT_EQ(0u, body.SweepTestAll(Vector3f(0, -1, 0), 100).size());
    EXPECT_TRUE(body.GetDetectCollisions());
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndAreNotWrittenBack)
{
    Rigidbody& body = NewFallingBox(Vector3f(0, 5, 0));
    body.SetIsKinematic(true);
    TransformOf(body.GetGameObject()).SetPosition(Vector3f(1, 2, 3));
    EXPECT_TRUE(body.IsDrivenByTransform());
    Step(3);
    EXPECT_NEAR(2.0f, body.GetPosition().y, 1e-4f);
    EXPECT_EQ(Vector3f(1, 2, 3), TransformOf(body.GetGameObject()).GetPosition());
}
