/*
 * Checks the ray collider through the kit shape it produces: capsule height, radius and flags, the
 * pose with and without a body, and a simulated landing. NewRay supplies an object at a given
 * position, and the tests then change its transform or settings and read the shape back. The
 * expected heights and radii are written as numbers, so a changed constant in the collider shows
 * up as a failure.
 */
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
    class RaycastColliderTest : public PhysicsTest
    {
    protected:
        RaycastCollider& NewRay(const Vector3f& position)
        {
            return Get<RaycastCollider>(NewObject("Ray", position, "RaycastCollider"));
        }
    };
}

TEST_F(RaycastColliderTest, LengthFollowsTheYScaleOnlyAndSetsTheCapsuleHeight)
{
    // The second row shows that x and z scale are ignored and the sign dropped: 2 * |-3| = 6. The
    // third reaches the lower limit through a zero scale, the fourth gives a negative length.
    const struct { Vector3f scale; float length; float kitHeight; } cases[] = {
        { Vector3f(1, 1, 1), 2, 2 },
        { Vector3f(5, -3, 7), 2, 6 },
        { Vector3f(1, 0, 1), 2, 1e-5f },
        { Vector3f(1, 1, 1), -4, 4 },
    };
    for (const auto& c : cases)
    {
        RaycastCollider& ray = NewRay(Vector3f(0, 0, 0));
        TransformOf(ray.GetGameObject()).SetLocalScale(c.scale);
        ray.SetLength(c.length);
        EXPECT_FLOAT_EQ(c.kitHeight, ray.GetScaledLength()) << c.length;
        PhysicsKit::CapsuleShape* capsule = ray.GetShape()->isCapsule();
        ASSERT_NE(nullptr, capsule);
        EXPECT_FLOAT_EQ(c.kitHeight, capsule->getHeight());
        EXPECT_FLOAT_EQ(1e-5f, capsule->getRadius());
        EXPECT_EQ(uint32_t(PhysicsKit::kCapsuleSweptShape), capsule->getFlags());
    }

    RaycastCollider& idle = NewRay(Vector3f(0, 0, 0));
    // A disabled collider has no shape, so these calls must work on the fields alone. The length
    // of 3 makes the later return to 1 visible.
    idle.SetEnabled(false);
    idle.SetLength(3);
    EXPECT_EQ(nullptr, idle.GetShape());
    idle.ResetFromContext();
    EXPECT_EQ(1.0f, idle.GetLength());
    EXPECT_EQ(Vector3f(0, 0, 0), idle.GetCenter());
}

TEST_F(RaycastColliderTest, TriggerRadiusIsChosenAtCreation)
{
    RaycastCollider& ray = NewRay(Vector3f(0, 0, 0));
    // Switching the trigger setting leaves the existing capsule's radius alone in both directions;
    // only ReCreate picks 0.05.
    ray.SetIsTrigger(true);
    EXPECT_FLOAT_EQ(1e-5f, ray.GetShape()->isCapsule()->getRadius());
    ray.ReCreate();
    EXPECT_FLOAT_EQ(0.05f, ray.GetShape()->isCapsule()->getRadius());
    ray.SetIsTrigger(false);
    EXPECT_FLOAT_EQ(0.05f, ray.GetShape()->isCapsule()->getRadius());
}

TEST_F(RaycastColliderTest, TheRayHangsDownFromTheCentreWithAnUnscaledHalfLengthOffset)
{
    RaycastCollider& ray = NewRay(Vector3f(0, 5, 0));
    // The y scale of 2 doubles the local offset of -1, so the middle lies at 5 - 2 = 3. Had the
    // offset used the scaled length, it would be doubled twice.
    TransformOf(ray.GetGameObject()).SetLocalScale(Vector3f(1, 2, 1));
    ray.SetLength(2);
    ray.SetCenter(Vector3f(1, 0, 0));
    // Static: the shape's middle is the transformed point (1, -1, 0), its axis along -Y.
    const PhysicsKit::Mat34 pose = ray.GetShape()->getGlobalPose();
    EXPECT_NEAR(1.0f, pose.t.x, 1e-5f);
    EXPECT_NEAR(3.0f, pose.t.y, 1e-5f);
    EXPECT_NEAR(-1.0f, pose.M.m[1][1], 1e-5f);

    // On a body at the origin: the same pose, now relative to the body.
    Kesto::GameObject& bodyObject = NewObject("Body", Vector3f(0, 0, 0), "Rigidbody", "BoxCollider");
    Rigidbody& body = Get<Rigidbody>(bodyObject);
    // A new parent does not move the ray to another body; it goes there when re-created.
    TransformOf(ray.GetGameObject()).SetParent(&TransformOf(bodyObject));
    EXPECT_EQ(nullptr, ray.GetAttachedRigidbody());
    // The body sits unrotated at the origin, so the local pose must repeat the world numbers
    // checked above.
    ray.ReCreate();
    ASSERT_EQ(&body, ray.GetAttachedRigidbody());
    const PhysicsKit::Mat34 local = ray.GetShape()->getLocalPose();
    EXPECT_NEAR(3.0f, local.t.y, 1e-5f);
    EXPECT_NEAR(-1.0f, local.M.m[1][1], 1e-5f);
}

TEST_F(RaycastColliderTest, ABodyRestsOnTheTipOfItsRay)
{
    NewFloor();
    Kesto::GameObject& go = NewObject("Wheel", Vector3f(0, 2, 0), "Rigidbody", "RaycastCollider");
    // Rotation is frozen so that the body cannot topple off its thin ray.
    Get<Rigidbody>(go).SetFreezeRotation(true);
    Get<RaycastCollider>(go).SetLength(1);
    // 150 steps of 0.02 s are 3 s, enough to fall and settle. The ray reaches 1 below the centre
    // and the floor's top is at 0, hence a height of 1.
    Step(150);
    EXPECT_NEAR(1.0f, TransformOf(go).GetPosition().y, 0.05f);
}
