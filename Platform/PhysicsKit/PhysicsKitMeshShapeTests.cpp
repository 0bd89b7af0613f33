/*
 * Cooks small meshes in memory and checks how the kit collides with them, casts rays at them,
 * keeps them while in use and refuses damaged ones. A description points at the constant arrays,
 * is cooked into a byte stream, and the sdk reads that stream back into a mesh which a shape
 * description then refers to. The cooking helpers return null when cooking fails, so the tests
 * assert on the mesh before using it. Expected heights, weights and masses are worked out by hand
 * from the constants, so a changed constant means new expected values.
 */
#include "Platform/PhysicsKit/Cooking.h"
#include "Platform/PhysicsKit/KitInternal.h"
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"
#include "Platform/PhysicsKit/ByteStreamTestSupport.h"
#include "Platform/PhysicsKit/Stream.h"

#include <cstring>
#include <vector>

namespace PhysicsKitTests
{
    namespace
    {
        // A 10 x 10 square at y = 0 in two triangles facing up, and a slope rising 1 in 2 along x.
        const float kFloor[4][3] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
        // The height is -0.5 * x: 2.5 at x = -5 and -2.5 at x = 5, so a ball let go on it moves
        // towards positive x.
        const float kSlope[4][3] = {{-5, 2.5f, -5}, {5, -2.5f, -5}, {5, -2.5f, 5}, {-5, 2.5f, 5}};
        // The order of the corners sets the side each triangle faces. For 0, 2, 1 the edges (10,
        // 0, 10) and (10, 0, 0) have the cross product (0, 100, 0), which points up; swapping two
        // corners would turn it down.
        const uint32_t kSquare[6] = {0, 2, 1, 0, 3, 2};
        // Sides of length 1 give a volume of 1, which the mass test relies on. There are only
        // corners here, no faces, so cooking has to be asked to compute the hull.
        const float kCube[8][3] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
            {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}};

        class MeshShapeFixture : public KitFixture
        {
        protected:
            // Takes four corners in the order kSquare expects. The stream is a local that dies on
            // return, so the mesh cannot go on reading from it.
            TriangleMesh* CookSquare(const float (*points)[3])
            {
                TriangleMeshDesc desc;
                desc.numVertices = 4;
                desc.numTriangles = 2;
                desc.points = points;
                desc.triangles = kSquare;
                ByteVectorStream stream;
                if (!CookTriangleMesh(desc, stream))
                    return nullptr;
                return sdk->createTriangleMesh(stream);
            }

            ConvexMesh* CookCube()
            {
                ConvexMeshDesc desc;
                desc.numVertices = 8;
                desc.points = kCube;
                desc.flags = kConvexComputeHull;
                ByteVectorStream stream;
                if (!CookConvexMesh(desc, stream))
                    return nullptr;
                return sdk->createConvexMesh(stream);
            }

            // Gives the actor a shape and a pose but no body description, which is what makes it
            // static. The shape refers to the caller's mesh, so the mesh has to outlive the actor.
            Actor* AddStaticMesh(TriangleMesh& mesh, const Vec3& position)
            {
                TriangleMeshShapeDesc shape;
                shape.meshData = &mesh;
                shape.meshFlags = kMeshSmoothSphereCollisions;
                ActorDesc actor;
                actor.globalPose = At(position);
                actor.addShape(shape);
                return scene->createActor(actor);
            }
        };
    }

    TEST_F(MeshShapeFixture, ASphereComesToRestOnATriangleMesh)
    {
        TriangleMesh* mesh = CookSquare(kFloor);
        ASSERT_NE(nullptr, mesh);
        // The mesh is raised to y = 1, so the result also depends on the actor's pose being
        // applied: a ball of radius 0.5 rests at 1 + 0.5 = 1.5, not at 0.5.
        Actor* floor = AddStaticMesh(*mesh, Vec3(0, 1, 0));
        ASSERT_NE(nullptr, floor);
        TriangleMeshShape* shape = floor->getShapes()[0]->isTriangleMesh();
        ASSERT_NE(nullptr, shape);
        EXPECT_EQ(&shape->getTriangleMesh(), mesh);
        EXPECT_EQ(uint32_t(kMeshSmoothSphereCollisions), shape->getMeshFlags());
        Actor* ball = AddDynamicSphere(Vec3(0, 3, 0), 0.5f);
        Step(150);
        EXPECT_NEAR(1.5f, ball->getGlobalPosition().y, 0.05f);
        EXPECT_EQ(0u, ErrorCount());
    }

    TEST_F(MeshShapeFixture, ASphereRollsDownASlopedMesh)
    {
        TriangleMesh* mesh = CookSquare(kSlope);
        ASSERT_NE(nullptr, mesh);
        ASSERT_NE(nullptr, AddStaticMesh(*mesh, Vec3(0, 0, 0)));
        // The surface is at y = 1 under x = -2, and a resting centre would be at about 1 + 0.559,
        // so the ball starts with a short drop of about 0.64.
        Actor* ball = AddDynamicSphere(Vec3(-2, 2.2f, 0), 0.5f);
        Step(10);
        const Vec3 early = ball->getGlobalPosition();
        Step(40);
        const Vec3 late = ball->getGlobalPosition();
        // The two bounds belong together: 0.5 further along x on this slope is 0.25 lower.
        EXPECT_GT(late.x, early.x + 0.5f);
        EXPECT_LT(late.y, early.y - 0.25f);
        // Still on the surface: the slope's height under it plus the radius over the normal.
        EXPECT_NEAR(-0.5f * late.x + 0.5f * 1.118f, late.y, 0.1f);
    }

    TEST_F(MeshShapeFixture, RaysOnTriangleMeshesGiveTheTriangleAndItsWeights)
    {
        TriangleMesh* mesh = CookSquare(kFloor);
        ASSERT_NE(nullptr, mesh);
        Actor* floor = AddStaticMesh(*mesh, Vec3(0, 0, 0));
        ASSERT_NE(nullptr, floor);
        Ray ray;
        ray.orig = Vec3(2, 5, -1);
        ray.dir = Vec3(0, -1, 0);
        RaycastHit hit;
        // Asks the one shape directly, with a limit of 10 that leaves room for the 5 units down to
        // the floor.
        ASSERT_TRUE(floor->getShapes()[0]->raycast(ray, 10, 0xffffffffu, hit, false));
        EXPECT_NEAR(5.0f, hit.distance, 1e-4f);
        EXPECT_NEAR(1.0f, hit.worldNormal.y, 1e-4f);
        // (2, -1) lies in the first triangle (corners 0, 2, 1): p = a + u (c2 - c0) + v (c1 - c0).
        EXPECT_EQ(0u, hit.faceID);
        // With z = -1 the second equation gives u = 0.4, and x = 2 then gives v = 0.3. So u weighs
        // the triangle's second listed corner and v its third, and exchanging them would fail the
        // x check.
        const float u = hit.u, v = hit.v;
        EXPECT_NEAR(2.0f, -5 + 10 * u + 10 * v, 1e-3f);
        EXPECT_NEAR(-1.0f, -5 + 10 * u, 1e-3f);
        // The diagonal from corner 0 to corner 2 is the line x = z. The point (-2, 1) has z above
        // x, which puts it in the second triangle, and this time the ray goes through the scene.
        ray.orig = Vec3(-2, 5, 1);
        ASSERT_TRUE(scene->raycastClosestShape(ray, kAllShapes, hit, 0xffffffffu, 10) != nullptr);
        EXPECT_EQ(1u, hit.faceID);
    }

    TEST_F(MeshShapeFixture, AConvexMeshBodyFallsOntoTheFloorWithItsVolumeForMass)
    {
        ConvexMesh* hull = CookCube();
        ASSERT_NE(nullptr, hull);
        EXPECT_NEAR(1.0f, hull->impl()->volume, 1e-4f);
        // The top of this box is at y = 0, so the unit cube should settle with its centre at 0.5.
        AddStaticBox(Vec3(0, -0.5f, 0), Vec3(5, 0.5f, 5));
        ConvexShapeDesc shape;
        shape.meshData = hull;
        Actor* body = AddBody(shape, Vec3(0, 2, 0), 1, 0);
        ASSERT_NE(nullptr, body);
        // The volume is 1, so a density of 3 gives a mass of 3.
        ASSERT_TRUE(body->updateMassFromShapes(3, 0));
        EXPECT_NEAR(3.0f, body->getMass(), 1e-3f);
        Step(150);
        EXPECT_NEAR(0.5f, body->getGlobalPosition().y, 0.05f);
    }

    TEST_F(MeshShapeFixture, MeshesInUseAreKeptAndTriangleMeshesStayOffDynamicBodies)
    {
        TriangleMesh* mesh = CookSquare(kFloor);
        ASSERT_NE(nullptr, mesh);
        TriangleMeshShapeDesc shape;
        shape.meshData = mesh;
        // A triangle mesh on a dynamic body is refused with a null actor and a reported error,
        // which is why later checks compare against a saved count instead of zero.
        EXPECT_EQ(nullptr, AddBody(shape, Vec3(0, 0, 0), 1, 0));
        EXPECT_GT(ErrorCount(), 0u);
        TriangleMeshShapeDesc missing;
        EXPECT_FALSE(missing.isValid());

        Actor* floor = AddStaticMesh(*mesh, Vec3(0, 0, 0));
        ASSERT_NE(nullptr, floor);
        const size_t before = ErrorCount();
        // Releasing a mesh that a shape still uses reports one error and leaves the mesh in place,
        // so the count of meshes stays at 1.
        sdk->releaseTriangleMesh(*mesh);
        EXPECT_EQ(before + 1, ErrorCount());
        EXPECT_EQ(1u, sdk->getNbTriangleMeshes());
        // The shape still reads its mesh; once it goes the mesh can go.
        Step(2);
        // The actor has to go first, since its shape is what holds the mesh. The release after it
        // works without a new error, which also shows that the refused body above left no hold on
        // the mesh.
        scene->releaseActor(*floor);
        sdk->releaseTriangleMesh(*mesh);
        EXPECT_EQ(0u, sdk->getNbTriangleMeshes());
        EXPECT_EQ(before + 1, ErrorCount());
    }

    TEST_F(MeshShapeFixture, StreamsTooShortForTheirCountsAreRefused)
    {
        TriangleMeshDesc desc;
        desc.numVertices = 4;
        desc.numTriangles = 2;
        desc.points = kFloor;
        desc.triangles = kSquare;
        ByteVectorStream whole;
        ASSERT_TRUE(CookTriangleMesh(desc, whole));
        // The header of a mesh of the most points and triangles, and nothing after it.
        ByteVectorStream huge;
        // Keeps the first 20 bytes of a good stream, so what comes before the counts is still
        // valid and only the counts can be at odds with the data.
        huge.bytes.assign(whole.bytes.begin(), whole.bytes.begin() + 20);
        const uint32_t counts[2] = {kMaxCookedVertices, kMaxCookedTriangles};
        // The vertex count is at byte 8 and the triangle count at byte 12, both written in the
        // machine's own byte order. A change of the cooked header's layout has to be followed
        // here.
        memcpy(huge.bytes.data() + 8, counts, sizeof(counts));
        const size_t allocations = allocator.allocations;
        EXPECT_EQ(nullptr, sdk->createTriangleMesh(huge));
        EXPECT_LE(allocator.allocations, allocations + 1) << "nothing is allocated for the counts";
        ByteVectorStream cut;
        // One missing byte at the very end must be enough for a refusal.
        cut.bytes.assign(whole.bytes.begin(), whole.bytes.end() - 1);
        EXPECT_EQ(nullptr, sdk->createTriangleMesh(cut));
        // Puts the stream back to its start before it is read. That the complete bytes load shows
        // the refusals above came from the missing data.
        whole.at = 0;
        EXPECT_NE(nullptr, sdk->createTriangleMesh(whole));
    }
}
