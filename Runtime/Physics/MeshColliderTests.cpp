/*
 * Checks a mesh collider through the shape it holds and the number of cooked meshes in the physics
 * SDK. The fixture builds small meshes and colliders, fetches the cooked mesh behind a shape and
 * counts the SDK's cooked meshes, so a test can tell shared data from a private copy. The cases
 * run from sharing and scale through stored settings, empty meshes and released mesh data to
 * simulation and texture coordinates. Rays and moving bodies confirm that a shape really stands
 * where the transform puts it.
 */
#include <vector>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

namespace
{
    // A 4 x 4 square at y = 0 (two triangles facing up) and a unit cube's corners.
    const Vector3f kSquare[4] = { Vector3f(-2, 0, -2), Vector3f(2, 0, -2), Vector3f(2, 0, 2), Vector3f(-2, 0, 2) };
    // The winding makes both triangles face up. For 0, 2, 1 the edges from corner 0 are (4, 0, 4)
    // and (4, 0, 0), and their cross product is (0, 16, 0). The mirrored-scale test relies on this
    // when it expects a hit normal of +1 in y.
    const int32_t kSquareTriangles[6] = { 0, 2, 1, 0, 3, 2 };
    const Vector3f kCube[8] = { Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, -0.5f),
        Vector3f(-0.5f, 0.5f, -0.5f), Vector3f(-0.5f, -0.5f, 0.5f), Vector3f(0.5f, -0.5f, 0.5f), Vector3f(0.5f, 0.5f, 0.5f),
        Vector3f(-0.5f, 0.5f, 0.5f) };
    // Two triangles for each side, 12 in all, wound to face outward: 0, 2, 1 on the z = -0.5 side
    // has the cross product (0, 0, -1).
    const int32_t kCubeTriangles[36] = { 0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3,
        1, 2, 6, 1, 6, 5 };

    class MeshColliderTest : public PhysicsTest
    {
    protected:
        // A null pointer with a count of zero is passed for points or indices to get a mesh with
        // nothing to cook.
        Mesh& NewMesh(const Vector3f* points, uint32_t count, const int32_t* indices, uint32_t indexCount)
        {
            Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            m_Made.push_back(mesh->GetInstanceID());
            mesh->SetVertices(points, count);
            mesh->SetIndices(indices, indexCount, 0, 0);
            return *mesh;
        }
        Mesh& NewSquare() { return NewMesh(kSquare, 4, kSquareTriangles, 6); }

        // The component is added before it has a mesh, so the shape comes from the SetSharedMesh
        // call. A test that needs a scale, a body or the convex flag in place first must build the
        // object itself.
        MeshCollider& NewMeshCollider(const char* name, Mesh& mesh, const Vector3f& position = Vector3f(0, 0, 0))
        {
            Kesto::GameObject& go = NewObject(name, position, "MeshCollider");
            MeshCollider& collider = Get<MeshCollider>(go);
            collider.SetSharedMesh(PPtr<Mesh>(&mesh));
            return collider;
        }

        // Gives both kinds of cooked mesh as the same base type, so pointers can be compared
        // whichever kind the shape uses. A shape that is not a triangle mesh is taken to be
        // convex, the only other kind a mesh collider builds.
        static PhysicsKit::CookedMesh* KitMeshOf(const MeshCollider& collider)
        {
            PhysicsKit::Shape* shape = collider.GetShape();
            if (shape == nullptr)
                return nullptr;
            if (PhysicsKit::TriangleMeshShape* triangles = shape->isTriangleMesh())
                return &triangles->getTriangleMesh();
            return &shape->isConvexMesh()->getConvexMesh();
        }

        // The total covers the whole SDK, not one collider or mesh, so tests compare it with an
        // earlier reading instead of a fixed number.
        static uint32_t KitMeshCount()
        {
            return GetPhysicsSDK()->getNbTriangleMeshes() + GetPhysicsSDK()->getNbConvexMeshes();
        }
    };
}

TEST_F(MeshColliderTest, UnscaledCollidersShareTheMeshsCookedData)
{
    Mesh& mesh = NewSquare();
    MeshCollider& first = NewMeshCollider("First", mesh);
    MeshCollider& second = NewMeshCollider("Second", mesh, Vector3f(10, 0, 0));
    ASSERT_NE(nullptr, first.GetShape());
    ASSERT_NE(nullptr, first.GetShape()->isTriangleMesh());
    EXPECT_TRUE(first.GetUsesSharedCookedMesh());
    // Equal pointers prove the sharing; two separately cooked copies would behave alike under a
    // ray but have different addresses.
    EXPECT_EQ(KitMeshOf(first), KitMeshOf(second));
    EXPECT_EQ(KitMeshOf(first), mesh.GetCollisionMeshData().GetTriangleMesh());
    EXPECT_EQ(mesh.GetInstanceID(), first.GetBuiltMesh());
    EXPECT_TRUE(first.IsInMeshUserList());
    const uint32_t before = KitMeshCount();
    first.Cleanup();
    EXPECT_EQ(nullptr, first.GetShape());
    EXPECT_FALSE(first.IsInMeshUserList());
    // The count stays the same because the cooked data belongs to the mesh and the second collider
    // still uses it.
    EXPECT_EQ(before, KitMeshCount());
    ASSERT_NE(nullptr, second.GetShape());
    // The second still stands where it is: a ray from above hits it.
    RaycastHit hit;
    EXPECT_TRUE(second.Raycast(Ray(Vector3f(10, 5, 0), Vector3f(0, -1, 0)), 10, hit));
    EXPECT_NEAR(0.0f, hit.point.y, 1e-4f);
}

TEST_F(MeshColliderTest, ScaledCollidersCookTheirOwnCopyAndReleaseIt)
{
    Mesh& mesh = NewSquare();
    Kesto::GameObject& go = NewObject("Scaled", Vector3f(0, 0, 0));
    // The scale is set while the object has no collider, so the first shape is already built from
    // scaled points.
    TransformOf(go).SetLocalScale(Vector3f(2, 2, 2));
    AddComponentsByName(go, "MeshCollider", nullptr);
    MeshCollider& collider = Get<MeshCollider>(go);
    // Read before the mesh is assigned, so the difference of one below is the collider's private
    // copy.
    const uint32_t before = KitMeshCount();
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_FALSE(collider.GetUsesSharedCookedMesh());
    EXPECT_EQ(before + 1, KitMeshCount());
    // The mesh has no cooked data of its own yet, since no unscaled collider has asked for it.
    EXPECT_EQ(nullptr, mesh.GetCollisionMeshData().GetTriangleMesh());
    // The scale is in the cooked points: the square reaches 4 m out.
    RaycastHit hit;
    EXPECT_TRUE(collider.Raycast(Ray(Vector3f(3.5f, 5, 3.5f), Vector3f(0, -1, 0)), 10, hit));

    TransformOf(go).SetLocalScale(Vector3f(1, 1, 1));
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_TRUE(collider.GetUsesSharedCookedMesh());
    // At scale 1 the square ends at 2, so the ray at 3.5 that hit the doubled square now misses.
    EXPECT_FALSE(collider.Raycast(Ray(Vector3f(3.5f, 5, 3.5f), Vector3f(0, -1, 0)), 10, hit));
    // This baseline includes the mesh's shared data, which stays when the collider goes back to a
    // private copy. That is why the mirrored scale adds one and the cleanup takes just that one
    // away.
    const uint32_t shared = KitMeshCount();
    // A negative scale counts as scaled although its size is 1. Mirroring one axis turns the
    // winding round, which is what the normal check below is for.
    TransformOf(go).SetLocalScale(Vector3f(-1, 1, 1));
    EXPECT_FALSE(collider.GetUsesSharedCookedMesh());
    EXPECT_EQ(shared + 1, KitMeshCount());
    // The mirrored copy's winding is flipped back, so its triangles still face up.
    EXPECT_TRUE(collider.Raycast(Ray(Vector3f(1, 5, 1), Vector3f(0, -1, 0)), 10, hit));
    EXPECT_NEAR(1.0f, hit.normal.y, 1e-4f);
    collider.Cleanup();
    EXPECT_EQ(shared, KitMeshCount());
}

TEST_F(MeshColliderTest, SettersOnlyStoreWithoutAShape)
{
    Mesh& mesh = NewSquare();
    Mesh& other = NewSquare();
    MeshCollider& collider = NewMeshCollider("Collider", mesh);
    PhysicsKit::Shape* shape = collider.GetShape();
    ASSERT_NE(nullptr, shape);
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    EXPECT_EQ(shape, collider.GetShape()) << "the built mesh again does nothing";

    Kesto::GameObject& inactive = NewObject("Inactive", Vector3f(0, 0, 0), "MeshCollider");
    // An inactive object keeps the new mesh reference but builds nothing from it.
    inactive.Deactivate(0);
    MeshCollider& stored = Get<MeshCollider>(inactive);
    stored.SetSharedMesh(PPtr<Mesh>(&other));
    EXPECT_EQ(other.GetInstanceID(), stored.GetSharedMesh().GetInstanceID());
    EXPECT_EQ(nullptr, stored.GetShape());

    Kesto::GameObject& disabledObject = NewObject("Disabled", Vector3f(0, 0, 0), "MeshFilter", "MeshCollider");
    Get<MeshFilter>(disabledObject).SetSharedMesh(PPtr<Mesh>(&mesh));
    MeshCollider& disabled = Get<MeshCollider>(disabledObject);
    disabled.SetEnabled(false);
    // The collider is already disabled, so taking the filter's mesh must not build a shape either.
    disabled.Reset();
    EXPECT_EQ(mesh.GetInstanceID(), disabled.GetSharedMesh().GetInstanceID()) << "reset takes the filter's mesh";
    // These three calls cover the paths that could build a shape by mistake: a new mesh, a
    // transform change and a convex change.
    disabled.SetSharedMesh(PPtr<Mesh>(&other));
    TransformOf(disabledObject).SetPosition(Vector3f(1, 2, 3));
    disabled.SetConvex(true);
    EXPECT_EQ(nullptr, disabled.GetShape());
    EXPECT_TRUE(disabled.GetConvex());
    disabled.SetEnabled(true);
    ASSERT_NE(nullptr, disabled.GetShape());
    // The shape is convex, so enabling built it from the flag stored while the collider was
    // disabled.
    EXPECT_NE(nullptr, disabled.GetShape()->isConvexMesh());
}

TEST_F(MeshColliderTest, MeshesWithoutPrimitivesGiveNoShape)
{
    // Points without indices form no triangle, so this mesh has vertices but still no surface.
    Mesh& pointsOnly = NewMesh(kSquare, 4, nullptr, 0);
    Mesh& empty = NewMesh(nullptr, 0, nullptr, 0);
    for (Mesh* mesh : { &pointsOnly, &empty })
    {
        MeshCollider& collider = NewMeshCollider("Empty", *mesh);
        EXPECT_EQ(nullptr, collider.GetShape());
        // The built mesh is recorded even when it yields no shape, so the ID alone does not prove
        // that one exists. The user list does follow the shape.
        EXPECT_EQ(mesh->GetInstanceID(), collider.GetBuiltMesh());
        EXPECT_FALSE(collider.IsInMeshUserList());
    }
    MeshCollider& none = Get<MeshCollider>(NewObject("None", Vector3f(0, 0, 0), "MeshCollider"));
    none.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(nullptr, none.GetShape());
    EXPECT_EQ(0, none.GetBuiltMesh());
}

TEST_F(MeshColliderTest, TheMeshsDeleteMessageDropsTheShapeUntilTheTransformMoves)
{
    Mesh& mesh = NewSquare();
    MeshCollider& collider = NewMeshCollider("Collider", mesh);
    ASSERT_NE(nullptr, collider.GetShape());
    // The mesh object lives on with its vertices; just its cooked data goes. The collider learns
    // of it through the mesh's user list and must let go of its shape, which points into that
    // data.
    mesh.ReleaseDeviceResources();
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_FALSE(collider.IsInMeshUserList());
    EXPECT_EQ(nullptr, mesh.GetCollisionMeshData().GetTriangleMesh());
    // Moving the transform is what brings the shape back, with the mesh cooked again. The ray then
    // hits at y = 1, the new height.
    TransformOf(collider.GetGameObject()).SetPosition(Vector3f(0, 1, 0));
    ASSERT_NE(nullptr, collider.GetShape());
    RaycastHit hit;
    EXPECT_TRUE(collider.Raycast(Ray(Vector3f(0, 5, 0), Vector3f(0, -1, 0)), 10, hit));
    EXPECT_NEAR(1.0f, hit.point.y, 1e-4f);
}

TEST_F(MeshColliderTest, ASphereRollsDownATiltedMeshCollider)
{
    Mesh& mesh = NewSquare();
    MeshCollider& ramp = NewMeshCollider("Ramp", mesh);
    // A turn of -0.35 radians about z lowers the +x side: the edge at x = 2 drops to about y =
    // -0.69. The ball starts at x = -1, on the high side, so it should gain x while it loses y.
    TransformOf(ramp.GetGameObject()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), -0.35f));
    Kesto::GameObject& ball = NewObject("Ball", Vector3f(-1, 1.5f, 0), "Rigidbody", "SphereCollider");
    Step(10);
    const Vector3f early = TransformOf(ball).GetPosition();
    Step(40);
    const Vector3f late = TransformOf(ball).GetPosition();
    EXPECT_GT(late.x, early.x + 0.3f);
    EXPECT_LT(late.y, early.y - 0.1f);
}

TEST_F(MeshColliderTest, AConvexColliderOnABodyFallsAndGetsNoSweptSkeleton)
{
    NewFloor();
    Mesh& cube = NewMesh(kCube, 8, kCubeTriangles, 36);
    Kesto::GameObject& go = NewObject("Crate", Vector3f(0, 2, 0), "Rigidbody");
    // This mode is set before the collider exists, so the missing skeleton checked below holds for
    // a shape built with the mode already on.
    Get<Rigidbody>(go).SetCollisionDetectionMode(1);
    AddComponentsByName(go, "MeshCollider", nullptr);
    MeshCollider& collider = Get<MeshCollider>(go);
    // Convex comes before the mesh; the other order would first try a triangle mesh on a dynamic
    // body, which gives no shape.
    collider.SetConvex(true);
    collider.SetSharedMesh(PPtr<Mesh>(&cube));
    ASSERT_NE(nullptr, collider.GetShape());
    ASSERT_NE(nullptr, collider.GetShape()->isConvexMesh());
    EXPECT_EQ(nullptr, collider.GetShape()->getCCDSkeleton());
    EXPECT_EQ(&Get<Rigidbody>(go), collider.GetAttachedRigidbody());
    Step(100);
    // The cube's half height is 0.5, so that is where its centre rests on the floor.
    EXPECT_NEAR(0.5f, TransformOf(go).GetPosition().y, 0.05f);

    // A triangle mesh cannot move with a dynamic body: no shape, and the kit says why.
    LogCapture log;
    collider.SetConvex(false);
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_TRUE(log.Contains("a triangle mesh cannot move with a dynamic body"));
}

TEST_F(MeshColliderTest, RayHitsGiveTheTrianglesTextureCoordinate)
{
    Mesh& mesh = NewSquare();
    MeshCollider& collider = NewMeshCollider("Textured", mesh);
    RaycastHit hit;
    // The square lies at y = 0, so the ray hits at (1, 0, -0.5). Setting texture coordinates later
    // does not move the triangles, which lets every lookup reuse this one hit.
    const Ray down(Vector3f(1, 5, -0.5f), Vector3f(0, -1, 0));
    ASSERT_TRUE(collider.Raycast(down, 10, hit));
    EXPECT_EQ(Vector2f(0, 0), RaycastHit::CalculateRaycastTexCoord(&collider, hit.barycentric, hit.point, hit.faceID, 0))
        << "no texture coordinates";
    // The first set maps x and z from -2..2 to 0..1; the second set is that mirrored.
    const Vector2f first[4] = { Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1) };
    const Vector2f second[4] = { Vector2f(1, 1), Vector2f(0, 1), Vector2f(0, 0), Vector2f(1, 0) };
    mesh.SetUv(0, first, 4);
    // Works out to (0.75, 0.375).
    const Vector2f expected((1 + 2) / 4.0f, (-0.5f + 2) / 4.0f);
    // Channel 1 has no data yet and is expected to fall back to the first set, hence the same
    // result for both.
    const struct { int channel; Vector2f uv; } cases[] = { { 0, expected }, { 1, expected } };
    for (const auto& c : cases)
    {
        const Vector2f uv = RaycastHit::CalculateRaycastTexCoord(&collider, hit.barycentric, hit.point, hit.faceID, c.channel);
        EXPECT_NEAR(c.uv.x, uv.x, 1e-4f) << c.channel;
        EXPECT_NEAR(c.uv.y, uv.y, 1e-4f) << c.channel;
    }
    mesh.SetUv(1, second, 4);
    const Vector2f uv = RaycastHit::CalculateRaycastTexCoord(&collider, hit.barycentric, hit.point, hit.faceID, 1);
    // With its own data channel 1 no longer falls back; the mirrored set gives (0.25, 0.625).
    EXPECT_NEAR(1 - expected.x, uv.x, 1e-4f);
    EXPECT_NEAR(1 - expected.y, uv.y, 1e-4f);
    // The square has faces 0 and 1, so face 7 must give zero and not read past the indices.
    EXPECT_EQ(Vector2f(0, 0), RaycastHit::CalculateRaycastTexCoord(&collider, hit.barycentric, hit.point, 7, 0)) << "no such face";
}
