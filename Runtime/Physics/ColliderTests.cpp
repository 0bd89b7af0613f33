/*
 * Checks the colliders against a live physics scene: scaled sizes, actor ownership, the choice of
 * body, bounds and raycasts, refused values and actor groups. The tests build objects through the
 * fixture's helpers, change them through the public setters, then read the result back from the
 * kit shape or its actor. Several disable a collider on purpose, because without a shape the
 * setters just store values and the queries take their fallback paths.
 */
#include <cmath>
#include <limits>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

namespace
{
    class ColliderTest : public PhysicsTest
    {
    };
}

TEST_F(ColliderTest, ScaledSizesFollowTheLossyScale)
{
    Kesto::GameObject& boxObject = NewObject("Box", Vector3f(0, 0, 0), "BoxCollider");
    TransformOf(boxObject).SetLocalScale(Vector3f(2, -1, 1));
    BoxCollider& box = Get<BoxCollider>(boxObject);
    box.SetSize(Vector3f(1, 2, 3));
    // Half extents use the absolute scale: (0.5 * 2, 1 * 1, 1.5 * 1) gives (1, 1, 1.5) although
    // the y scale is -1.
    EXPECT_EQ(Vector3f(1, 1, 1.5f), box.GetScaledHalfExtents());
    const PhysicsKit::Vec3 dims = box.GetShape()->isBox()->getDimensions();
    EXPECT_FLOAT_EQ(1.5f, dims.z);

    // The largest axis sets the radius: 1.5 is 0.5 times 3. A zero scale must give 1e-5, not a
    // radius of zero.
    const struct { Vector3f scale; float radius; } spheres[] = { { Vector3f(1, 3, 2), 1.5f }, { Vector3f(0, 0, 0), 1e-5f } };
    for (const auto& c : spheres)
    {
        Kesto::GameObject& go = NewObject("Sphere", Vector3f(5, 0, 0), "SphereCollider");
        TransformOf(go).SetLocalScale(c.scale);
        EXPECT_FLOAT_EQ(c.radius, Get<SphereCollider>(go).GetScaledRadius());
    }

    // The kit height is the straight part between the caps, the scaled height less two radii.
    // Height 1 with radius 0.5 leaves 0 and is raised to 1e-5, while height 3 leaves 2. In the
    // last row the y scale stretches the height even though the direction is 0: 1 * 4 - 1 = 3.
    const struct { float height; int direction; Vector3f scale; float kitRadius, kitHeight; } capsules[] = {
        { 1, 1, Vector3f(1, 1, 1), 0.5f, 1e-5f },
        { 3, 1, Vector3f(1, 1, 1), 0.5f, 2 },
        { 1, 0, Vector3f(1, 4, 1), 0.5f, 3 },
    };
    for (const auto& c : capsules)
    {
        Kesto::GameObject& go = NewObject("Capsule", Vector3f(-5, 0, 0), "CapsuleCollider");
        TransformOf(go).SetLocalScale(c.scale);
        CapsuleCollider& capsule = Get<CapsuleCollider>(go);
        capsule.SetHeight(c.height);
        capsule.SetDirection(c.direction);
        float radius, height;
        capsule.GetScaledRadiusAndHeight(radius, height);
        EXPECT_FLOAT_EQ(c.kitRadius, radius);
        EXPECT_FLOAT_EQ(c.kitHeight, height);
    }
}

TEST_F(ColliderTest, StaticColliderOwnsAnActorThatDisablingReleases)
{
    PhysicsKit::Scene& scene = *GetDynamicsScene();
    const uint32_t actors = scene.getNbActors();
    BoxCollider& floor = NewFloor();
    EXPECT_EQ(actors + 1, scene.getNbActors());
    EXPECT_EQ(nullptr, floor.GetAttachedRigidbody());
    EXPECT_EQ(&floor, floor.GetShape()->userData);
    // Setting the state it already has must not add a second actor.
    floor.SetEnabled(true);
    EXPECT_EQ(actors + 1, scene.getNbActors());
    floor.SetEnabled(false);
    EXPECT_EQ(nullptr, floor.GetShape());
    EXPECT_EQ(actors, scene.getNbActors());
    // With the collider disabled the new size is stored, and no actor may come back because of it.
    floor.SetSize(Vector3f(3, 3, 3));
    EXPECT_EQ(actors, scene.getNbActors());
}

TEST_F(ColliderTest, ShapesGoToTheNearestBodyUpTheHierarchy)
{
    Kesto::GameObject& parent = NewObject("Parent", Vector3f(0, 0, 0), "Rigidbody");
    Kesto::GameObject& child = NewObject("Child", Vector3f(0, 1, 0), "BoxCollider");
    // The child was made without a parent, so its shape began on a static actor; the parent change
    // has to move it to the body.
    TransformOf(child).SetParent(&TransformOf(parent));
    BoxCollider& collider = Get<BoxCollider>(child);
    Rigidbody& parentBody = Get<Rigidbody>(parent);
    EXPECT_EQ(&parentBody, collider.GetAttachedRigidbody());
    // With the sole body above ignored, the search finds nothing.
    EXPECT_EQ(nullptr, collider.FindNewAttachedRigidbody(&parentBody));
    AddComponentsByName(child, "Rigidbody", nullptr);
    // A body on the child itself now comes before the parent's.
    EXPECT_EQ(&Get<Rigidbody>(child), collider.FindNewAttachedRigidbody(nullptr));
}

TEST_F(ColliderTest, TriggersAndBoundsAndClosestPoint)
{
    BoxCollider& box = NewFloor(Vector3f(1, 2, 3), Vector3f(2, 2, 2));
    const AABB bounds = box.GetBounds();
    // Half of the size 2, with a tolerance because the kit's bounds need not be exact.
    EXPECT_NEAR(1.0f, bounds.GetExtent().x, 0.05f);
    Vector3f closest;
    float distance;
    // The point is the centre of the box, so it lies inside and comes back unchanged.
    box.ClosestPointOnBounds(Vector3f(1, 2, 3), closest, distance);
    EXPECT_EQ(Vector3f(1, 2, 3), closest);
    EXPECT_EQ(0, distance);
    box.SetIsTrigger(true);
    EXPECT_TRUE(box.GetShape()->getFlag(PhysicsKit::kShapeTriggerEnable));
    box.SetEnabled(false);
    // Without a shape the bounds shrink to the transform's position.
    const AABB empty = box.GetBounds();
    EXPECT_EQ(Vector3f(1, 2, 3), empty.GetCenter());
    EXPECT_EQ(Vector3f(0, 0, 0), empty.GetExtent());
    RaycastHit hit;
    // A marker value: a failed raycast must not write to the hit.
    hit.distance = 42;
    EXPECT_FALSE(box.Raycast(Ray(Vector3f(1, 10, 3), Vector3f(0, -1, 0)), 100, hit));
    EXPECT_EQ(42, hit.distance);
}

TEST_F(ColliderTest, IllegalSizesAndPosesAreRefusedWithTheirTexts)
{
    LogCapture log;
    Kesto::GameObject& go = NewObject("Bad", Vector3f(0, 0, 0), "SphereCollider");
    SphereCollider& sphere = Get<SphereCollider>(go);
    // Disabling first means the infinite radius is merely stored; enabling then sends it through
    // the description check in FinalizeCreate, which logs once.
    sphere.SetEnabled(false);
    sphere.SetRadius(std::numeric_limits<float>::infinity());
    sphere.SetEnabled(true);
    EXPECT_EQ(nullptr, sphere.GetShape());
    EXPECT_EQ(1, log.Count("This collider has some illegal parameters"));

    Kesto::GameObject& parent = NewObject("Body", Vector3f(0, 0, 0), "Rigidbody");
    Kesto::GameObject& child = NewObject("Far", Vector3f(0, 0, 0), "BoxCollider");
    TransformOf(child).SetParent(&TransformOf(parent));
    BoxCollider& box = Get<BoxCollider>(child);
    // Stops the test here if there is no shape, since the last check dereferences it.
    ASSERT_NE(nullptr, box.GetShape());
    // The NaN centre is stored, but the pose made from it is refused, so the existing shape
    // survives with its earlier finite local pose.
    box.SetCenter(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    EXPECT_EQ(1, log.Count("Invalid parameter because it was infinity or nan."));
    EXPECT_FALSE(std::isnan(box.GetShape()->getLocalPose().t.x));
}

TEST_F(ColliderTest, ActorGroupsFollowTheCollisionMessagesScriptsWant)
{
    BoxCollider& floor = NewFloor();
    // The last row sets both bits and expects 2, which fixes the precedence of stay over enter and
    // exit.
    const struct { int mask; uint16_t group; } cases[] = { { 0, 0 }, { kHasCollisionEnterExit, 1 },
        { kHasCollisionStay, 2 }, { kHasCollisionStay | kHasCollisionEnterExit, 2 } };
    for (const auto& c : cases)
    {
        // Calls the handler directly on a static collider; on a body's actor it would return
        // without setting a group.
        floor.SupportedMessagesDidChange(c.mask);
        EXPECT_EQ(c.group, floor.GetShape()->getActor().getGroup()) << c.mask;
    }
}
