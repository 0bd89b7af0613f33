/*
 * Checks the terrain collider from outside, mostly by casting rays straight down and comparing the
 * height they hit with the heights put into the terrain data. The tests cover the shape's scales
 * and position, changed heights, a moved object, destroyed data, a height field made on demand,
 * tree capsules and texture coordinates. Their terrains have 33 samples a side, so a size of 64 by
 * 32 means 2 units between samples on x and 1 on z.
 */
#include "Platform/PhysicsKit/HeightField.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    class TerrainColliderTest : public TerrainTest
    {
    protected:
        // The ray starts at y = 1000 and is 2000 long, so it ends at -1000. That value is returned
        // for a miss and lies far below any height used in these tests.
        float HeightUnder(float x, float z)
        {
            RaycastHit hit;
            if (!m_Manager->Raycast(Ray(Vector3f(x, 1000, z), Vector3f(0, -1, 0)), 2000, hit, 0xffffffffu))
                return -1000;
            return hit.point.y;
        }
    };
}

TEST_F(TerrainColliderTest, TheShapeFollowsTheHeightsAtTheObjectsPosition)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(64, 600, 32));
    // A ramp along x from 0 to half the full height. Sample 16 gets 16 / 32 * 0.5 = 0.25, which is
    // 150 of the 600 units.
    FillHeights(terrain, [](int x, int) { return x / 32.0f * 0.5f; });
    TerrainCollider& collider = NewTerrainObject(terrain, Vector3f(10, 5, -20));
    PhysicsKit::Shape* shape = collider.GetShape();
    ASSERT_NE(nullptr, shape);
    PhysicsKit::HeightFieldShape* field = shape->isHeightField();
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(2.0f, field->getRowScale());
    EXPECT_EQ(1.0f, field->getColumnScale());
    EXPECT_FLOAT_EQ(600.0f / 32766, field->getHeightScale());
    EXPECT_EQ(terrain.GetHeightmap().GetPhysicsHeightField(), &field->getHeightField());
    EXPECT_EQ(1u, terrain.GetHeightmap().GetColliderCount());
    EXPECT_NEAR(1.0f / 64, collider.GetCachedInvSize().x, 1e-7f);

    // x = 10 + 32 is sample 16: half of 0.5 x 600 above the object.
    EXPECT_NEAR(5 + 150.0f, HeightUnder(42, -10), 0.05f);
    // The fractions 0.3 and 0.6 fall between samples on x and z, at 9.6 and 19.2, so this compares
    // the physics surface with the heightmap's own interpolation.
    EXPECT_NEAR(5 + terrain.GetHeightmap().GetInterpolatedHeight(0.3f, 0.6f), HeightUnder(10 + 0.3f * 64, -20 + 0.6f * 32), 0.05f);

    // New heights reach the shape through the heightmap's list of colliders.
    FillHeights(terrain, [](int, int) { return 0.1f; });
    EXPECT_NEAR(5 + 60.0f, HeightUnder(42, -10), 0.05f);
    // Moving the object moves the field, without its rotation.
    Transform& transform = TransformOf(collider.GetGameObject());
    transform.SetPosition(Vector3f(100, 0, 0));
    transform.SetRotation(Quaternionf(0, 0.7071068f, 0, 0.7071068f));
    // A field that followed the quarter turn would cover just 32 units along x and miss x = 150.
    // The hit at 0.1 * 600 = 60 shows that the rotation is ignored and that the object's new y of
    // 0 is used.
    EXPECT_NEAR(60.0f, HeightUnder(150, 20), 0.05f);
    EXPECT_EQ(-1000, HeightUnder(42, -10));
}

TEST_F(TerrainColliderTest, TheDataBeingDestroyedDropsTheShape)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    TerrainCollider& collider = NewTerrainObject(terrain, Vector3f(0, 0, 0));
    // The destruction message goes to registered users only, and the collider does not register
    // its object itself.
    terrain.AddUser(&collider.GetGameObject());
    ASSERT_NE(nullptr, collider.GetShape());
    DestroyObjectImmediate(&terrain);
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_EQ(-1000, HeightUnder(16, 16));
    // Setting no data keeps it without a shape; the same data twice does nothing.
    collider.SetTerrainData(PPtr<TerrainData>());
    EXPECT_EQ(nullptr, collider.GetShape());
}

TEST_F(TerrainColliderTest, ALoadedTerrainMakesItsHeightFieldAndReachesItsColliders)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    // Takes the field away first, so that creating the collider has to make a new one.
    terrain.GetHeightmap().ReleasePhysicsHeightField();
    TerrainCollider& collider = NewTerrainObject(terrain, Vector3f(0, 0, 0));
    // The collider asked for a field when it had none.
    ASSERT_NE(nullptr, terrain.GetHeightmap().GetPhysicsHeightField());
    ASSERT_NE(nullptr, collider.GetShape());
    // Mode 1 lacks the bit for a threaded load. Loading updates the height field and re-creates
    // the colliders, after which the shape must still be there.
    terrain.AwakeAfterLoad(1);
    EXPECT_NE(nullptr, collider.GetShape());
    EXPECT_NEAR(0.0f, HeightUnder(8, 8), 0.01f);
}

TEST_F(TerrainColliderTest, TreesWithCapsulePrefabsGetUprightStaticCapsules)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(64, 600, 32));
    // The prefab stands at (7, 7, 7) so that a capsule placed with the prefab's own position would
    // fail the pose checks below.
    Kesto::GameObject& tree = NewObject("Tree Prefab", Vector3f(7, 7, 7), "CapsuleCollider");
    tree.SetLayer(4);
    CapsuleCollider& capsule = Get<CapsuleCollider>(tree);
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2);
    capsule.SetCenter(Vector3f(0.25f, 1, 0));
    Kesto::GameObject& bush = NewObject("Bush Prefab", Vector3f(0, 0, 0));
    dynamic_array<TreePrototype>& prototypes = terrain.GetTreeDatabase().GetTreePrototypes();
    // Three cases in one terrain: instance 0 uses the prefab with a capsule, instance 1 a prefab
    // without one, and instance 2 an index beyond the two prototypes. Just the last is logged, and
    // just the first gets a shape.
    prototypes.resize_initialized(2);
    prototypes[0].prefab = PPtr<Kesto::GameObject>(&tree);
    prototypes[1].prefab = PPtr<Kesto::GameObject>(&bush);
    dynamic_array<TreeInstance>& instances = terrain.GetTreeDatabase().GetInstances();
    instances.resize_initialized(3);
    instances[0].position = Vector3f(0.5f, 0, 0.5f);
    instances[0].widthScale = 2;
    instances[0].heightScale = 1;
    instances[1].index = 1;
    instances[2].index = 5;

    LogCapture log;
    TerrainCollider& collider = NewTerrainObject(terrain, Vector3f(10, 5, -20));
    EXPECT_EQ(1, log.Count("Prototype for tree missing."));
    ASSERT_EQ(1u, collider.GetTreeShapes().size());
    PhysicsKit::Shape* shape = collider.GetTreeShapes()[0];
    ASSERT_NE(nullptr, shape->isCapsule());
    EXPECT_FLOAT_EQ(1.0f, shape->isCapsule()->getRadius());
    // Width scale 2 makes the radius 1, and the two caps then use up the whole height of 2,
    // leaving the minimum length.
    EXPECT_FLOAT_EQ(1e-5f, shape->isCapsule()->getHeight());
    EXPECT_EQ(4, shape->getGroup());
    EXPECT_EQ(&collider, shape->userData);
    const Heightmap& heightmap = terrain.GetHeightmap();
    const float width = heightmap.GetScale().x * float(heightmap.GetWidth() - 1);
    const float depth = heightmap.GetScale().z * float(heightmap.GetHeight() - 1);
    const PhysicsKit::Mat34 pose = shape->getGlobalPose();
    // With the sizes put in, x is 10 + 32 + 0.5 = 42.5: the width scale of 2 also doubles the
    // centre's offset of 0.25. On y the height scale of 1 leaves the centre at 5 + 1 = 6.
    EXPECT_NEAR(10 + width * 0.5f + 2 * 0.25f, pose.t.x, 1e-4f);
    EXPECT_NEAR(5 + 1.0f, pose.t.y, 1e-4f);
    EXPECT_NEAR(-20 + depth * 0.5f, pose.t.z, 1e-4f);
    // Moving the terrain leaves its trees where they were made.
    TransformOf(collider.GetGameObject()).SetPosition(Vector3f(0, 0, 0));
    EXPECT_NEAR(5 + 1.0f, collider.GetTreeShapes()[0]->getGlobalPose().t.y, 1e-4f);

    collider.Cleanup();
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    collider.SetCreateTreeColliders(false);
    // Cleanup keeps the terrain data, so Create can build the surface again, this time without
    // trees.
    collider.Create(nullptr);
    EXPECT_NE(nullptr, collider.GetShape());
    EXPECT_TRUE(collider.GetTreeShapes().empty());
}

TEST_F(TerrainColliderTest, TerrainHitsGiveTheirPlaceAsTextureCoordinates)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(64, 600, 32));
    TerrainCollider& collider = NewTerrainObject(terrain, Vector3f(10, 5, -20));
    RaycastHit hit;
    // The hit lies 16 of 64 units along x and 24 of 32 along z from the object's corner, hence
    // 0.25 and 0.75.
    ASSERT_TRUE(m_Manager->Raycast(Ray(Vector3f(10 + 16, 1000, -20 + 24), Vector3f(0, -1, 0)), 2000, hit, 0xffffffffu));
    EXPECT_EQ(&collider, hit.collider);
    const Vector2f uv = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 0);
    EXPECT_NEAR(0.25f, uv.x, 1e-4f);
    EXPECT_NEAR(0.75f, uv.y, 1e-4f);
}
