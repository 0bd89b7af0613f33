/*
 * Cooks a small cube into memory streams and reads it back through the SDK, as a triangle mesh and
 * as a convex hull. CubeDesc supplies a valid description that tests copy and then alter in one
 * respect. Cooking writes a ByteVectorStream, the SDK's create calls read the same stream, and the
 * mesh counts and recorded errors show what was kept or refused. Bad descriptions fail at the
 * cooking step, while damaged bytes fail only when a mesh is created from them.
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
        // A unit cube's corners and its twelve triangles (16-bit), plus a point inside.
        const float kCorners[9][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
            {0.5f, 0.5f, 0.5f}};
        const uint16_t kCubeTriangles[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
            3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};

        // Uses the first eight corners and leaves out the inner ninth. A point is three floats, 12
        // bytes, and a triangle three 16-bit indices, 6 bytes. The description only points at the
        // constant tables above, so any buffer put in their place must live until cooking is done.
        TriangleMeshDesc CubeDesc()
        {
            TriangleMeshDesc desc;
            desc.numVertices = 8;
            desc.numTriangles = 12;
            desc.pointStrideBytes = 12;
            desc.triangleStrideBytes = 6;
            desc.points = kCorners;
            desc.triangles = kCubeTriangles;
            desc.flags = kMesh16BitIndices;
            return desc;
        }
    }

    TEST_F(KitFixture, CookedTriangleMeshesReadBackWithTheirTree)
    {
        ByteVectorStream stream;
        ASSERT_TRUE(CookTriangleMesh(CubeDesc(), stream));
        TriangleMesh* mesh = sdk->createTriangleMesh(stream);
        ASSERT_NE(nullptr, mesh);
        EXPECT_FALSE(mesh->isConvex());
        EXPECT_EQ(8u, mesh->getNbVertices());
        EXPECT_EQ(12u, mesh->getNbTriangles());
        EXPECT_EQ(Vec3(1, 1, 0), mesh->getVertices()[2]);
        EXPECT_EQ(2u, mesh->getTriangles()[1]);
        EXPECT_EQ(Vec3(0, 0, 0), mesh->getBounds().min);
        EXPECT_EQ(Vec3(1, 1, 1), mesh->getBounds().max);
        ASSERT_NE(nullptr, mesh->impl()->triangleShape);
        btVector3 min, max;
        mesh->impl()->triangleShape->getAabb(btTransform::getIdentity(), min, max);
        // The tolerance is wide because Bullet can enlarge a shape's box by its collision margin.
        EXPECT_NEAR(1.0f, max.x(), 0.1f);
        EXPECT_EQ(1u, sdk->getNbTriangleMeshes());
        EXPECT_EQ(0u, sdk->getNbConvexMeshes());

        // Flipping reverses every triangle; 32-bit indices read the same.
        TriangleMeshDesc flipped = CubeDesc();
        flipped.flags |= kMeshFlipNormals;
        ByteVectorStream second;
        ASSERT_TRUE(CookTriangleMesh(flipped, second));
        TriangleMesh* other = sdk->createTriangleMesh(second);
        ASSERT_NE(nullptr, other);
        // The first triangle was 0, 2, 1 and now reads 0, 1, 2: the last two indices have changed
        // places, which reverses the winding.
        EXPECT_EQ(0u, other->getTriangles()[0]);
        EXPECT_EQ(1u, other->getTriangles()[1]);
        EXPECT_EQ(2u, other->getTriangles()[2]);
        std::vector<uint32_t> wide(kCubeTriangles, kCubeTriangles + 36);
        TriangleMeshDesc wideDesc = CubeDesc();
        // Without the 16-bit flag the indices are taken as 32-bit, so the triangle stride doubles
        // to 3 x 4 = 12 bytes.
        wideDesc.flags = 0;
        wideDesc.triangles = wide.data();
        wideDesc.triangleStrideBytes = 12;
        ByteVectorStream third;
        ASSERT_TRUE(CookTriangleMesh(wideDesc, third));
        // Equal bytes show that the width of the source indices leaves no trace in the cooked
        // data.
        EXPECT_EQ(stream.bytes, third.bytes);

        sdk->releaseTriangleMesh(*mesh);
        sdk->releaseTriangleMesh(*other);
        EXPECT_EQ(0u, sdk->getNbTriangleMeshes());
        EXPECT_EQ(0u, ErrorCount());
    }

    TEST_F(KitFixture, ConvexCookingComputesTheHull)
    {
        ConvexMeshDesc desc;
        desc.numVertices = 9;
        desc.pointStrideBytes = 12;
        desc.points = kCorners;
        // No triangles are given: the flag has the cooker build them from the points. The cube's
        // six faces then give 12 triangles over 8 corners.
        desc.flags = kConvexComputeHull;
        ByteVectorStream stream;
        ASSERT_TRUE(CookConvexMesh(desc, stream));
        ConvexMesh* hull = sdk->createConvexMesh(stream);
        ASSERT_NE(nullptr, hull);
        EXPECT_TRUE(hull->isConvex());
        EXPECT_EQ(8u, hull->getNbVertices()) << "the inner point is not on the hull";
        EXPECT_EQ(12u, hull->getNbTriangles());
        ASSERT_NE(nullptr, hull->impl()->hullShape);
        EXPECT_EQ(8, hull->impl()->hullShape->getNumPoints());
        EXPECT_EQ(1u, sdk->getNbConvexMeshes());

        // A convex stream is not a triangle mesh, and a convex mesh is not released as one.
        stream.at = 0;
        EXPECT_EQ(nullptr, sdk->createTriangleMesh(stream));
        ASSERT_EQ(1u, ErrorCount());
        EXPECT_EQ("createTriangleMesh: the stream is not a cooked triangle mesh", output.errors[0].message);
        // The cast passes the hull off as the wrong kind on purpose. The call must report an error
        // and leave the hull alone, so the convex count stays at 1.
        sdk->releaseTriangleMesh(*reinterpret_cast<TriangleMesh*>(hull));
        ASSERT_EQ(2u, ErrorCount());
        EXPECT_EQ("releaseTriangleMesh: not a triangle mesh of this SDK", output.errors[1].message);
        EXPECT_EQ(1u, sdk->getNbConvexMeshes());
        // The SDK frees what is still held when it goes.
    }

    TEST_F(KitFixture, CookingRefusesBadDescriptionsAndReadingRefusesBadStreams)
    {
        ByteVectorStream sink;
        TriangleMeshDesc outside = CubeDesc();
        // With eight vertices the highest valid index is 7, so 8 is the first one out of range.
        const uint16_t bad[3] = {0, 1, 8};
        outside.triangles = bad;
        outside.numTriangles = 1;
        EXPECT_FALSE(CookTriangleMesh(outside, sink));
        TriangleMeshDesc none = CubeDesc();
        none.numTriangles = 0;
        EXPECT_FALSE(CookTriangleMesh(none, sink));
        TriangleMeshDesc height = CubeDesc();
        height.heightFieldVerticalAxis = 1;
        EXPECT_FALSE(CookTriangleMesh(height, sink));
        TriangleMeshDesc narrow = CubeDesc();
        // A point needs 12 bytes, so a stride of 8 would make neighbouring points overlap.
        narrow.pointStrideBytes = 8;
        EXPECT_FALSE(CookTriangleMesh(narrow, sink));
        const float notFinite[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, INFINITY, 0}};
        TriangleMeshDesc infinite = CubeDesc();
        infinite.points = notFinite;
        // The counts shrink to match the small arrays, which leaves the infinite coordinate as the
        // only reason to refuse.
        infinite.numVertices = 3;
        infinite.numTriangles = 1;
        const uint16_t one[3] = {0, 1, 2};
        infinite.triangles = one;
        EXPECT_FALSE(CookTriangleMesh(infinite, sink));
        ConvexMeshDesc two;
        two.numVertices = 2;
        two.pointStrideBytes = 12;
        two.points = kCorners;
        two.flags = kConvexComputeHull;
        EXPECT_FALSE(CookConvexMesh(two, sink));

        ByteVectorStream good;
        ASSERT_TRUE(CookTriangleMesh(CubeDesc(), good));
        std::vector<std::vector<uint8_t>> damaged;
        // Each damaged stream is a separate copy, so good stays intact for the next one. The first
        // two are cut short, by four bytes and by half.
        damaged.push_back(std::vector<uint8_t>(good.bytes.begin(), good.bytes.end() - 4));
        damaged.push_back(std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + good.bytes.size() / 2));
        damaged.push_back(good.bytes);
        // One flipped bit leaves the length unchanged, so a length check alone would not notice
        // it.
        damaged.back()[40] ^= 0x10; // a point's bits
        damaged.push_back(good.bytes);
        damaged.back()[11] = 0xFF; // a vertex count past the limit
        damaged.push_back(good.bytes);
        damaged.back()[0] = 'X'; // not the magic
        for (size_t i = 0; i < damaged.size(); ++i)
        {
            ByteVectorStream stream;
            stream.bytes = damaged[i];
            EXPECT_EQ(nullptr, sdk->createTriangleMesh(stream)) << i;
        }
        // One error per damaged stream and no more, which also shows that the refused cooking
        // calls above reported nothing here.
        EXPECT_EQ(damaged.size(), ErrorCount());
        EXPECT_EQ(0u, sdk->getNbTriangleMeshes());
    }
}
