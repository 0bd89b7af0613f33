/*
 * Checks how mesh data becomes physics kit meshes: extraction of welded positions and 16-bit
 * indices, cooking on request, cooking to streams on a loading thread, and the marking of held
 * meshes as stale. The fixture creates an SDK for each test and offers it to the mesh code through
 * a plain function that reads s_SDK, so a test can take the SDK away by registering null. TearDown
 * counts the kit meshes still alive, so every test has to destroy its meshes and release its
 * private copies before it ends.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <thread>
#include <vector>
#include "Platform/PhysicsKit/CookedMesh.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/MemoryStream.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"

namespace
{
    // aligned_alloc is given a size that is a multiple of the alignment, so malloc rounds up: 20
    // bytes become (20 + 15) & ~15 = 32. mallocDebug calls the member malloc, not the library's,
    // and so hands out the same aligned blocks.
    class PlainAllocator : public PhysicsKit::UserAllocator
    {
    public:
        void* mallocDebug(size_t size, const char*, int) override { return malloc(size); }
        void* malloc(size_t size) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
        void* realloc(void*, size_t) override { return nullptr; }
        void free(void* memory) override { std::free(memory); }
    };

    class QuietOutput : public PhysicsKit::UserOutputStream
    {
    public:
        void reportError(PhysicsKit::ErrorCode, const char* message, const char*, int) override { errors.push_back(message); }
        PhysicsKit::AssertResponse reportAssertViolation(const char*, const char*, int) override { return PhysicsKit::kAssertContinue; }
        void print(const char*) override {}
        std::vector<std::string> errors;
    };

    PhysicsKit::PhysicsSDK* s_SDK = nullptr;
    PhysicsKit::PhysicsSDK* CurrentSDK() { return s_SDK; }

    // Meshes with a physics SDK for their cooking.
    class CollisionMeshTest : public MeshTest
    {
    protected:
        void SetUp() override
        {
            MeshTest::SetUp();
            // The SDK is given the addresses of two fixture members; TearDown releases it while
            // they still exist.
            s_SDK = PhysicsKit::CreatePhysicsSDK(PhysicsKit::kSDKVersion, &m_Allocator, &m_Output);
            ASSERT_NE(nullptr, s_SDK);
            SetCollisionMeshSDKGetter(&CurrentSDK);
        }
        void TearDown() override
        {
            EXPECT_EQ(0u, s_SDK->getNbTriangleMeshes()) << "every kit mesh goes with its mesh";
            EXPECT_EQ(0u, s_SDK->getNbConvexMeshes());
            // The streamed text is evaluated only when the check fails, so front() isn't called on
            // an empty list.
            EXPECT_TRUE(m_Output.errors.empty()) << m_Output.errors.front();
            s_SDK->release();
            s_SDK = nullptr;
            SetCollisionMeshSDKGetter(nullptr);
            MeshTest::TearDown();
        }

        // n points from the list with the indices as one sub-mesh of the topology.
        Mesh* MakeMesh(const std::vector<Vector3f>& points, const std::vector<int32_t>& indices, int topology = 0)
        {
            Mesh* mesh = NewMesh();
            mesh->SetVertices(points.data(), uint32_t(points.size()));
            mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, topology);
            return mesh;
        }

        PlainAllocator m_Allocator;
        QuietOutput m_Output;
    };

    // Vertex i lies at (i & 1, i >> 1, 0); the triangles (0, 2, 1) and (1, 2, 3) share the
    // diagonal from 1 to 2.
    const std::vector<Vector3f> kQuad = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0) };
}

TEST_F(CollisionMeshTest, ExtractionWeldsPositionsAndTakesEveryTriangleSubMesh)
{
    // Two quads sharing an edge written twice (the same positions with their own normals).
    const std::vector<Vector3f> points = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0),
        Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(2, 0, 0), Vector3f(2, 1, 0) };
    Mesh* mesh = MakeMesh(points, { 0, 2, 1, 1, 2, 3 });
    const std::vector<Vector3f> normals = { Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1),
        Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0) };
    // Vertices 4 and 5 get other normals than 1 and 3, so the weld expected below goes by position
    // alone.
    mesh->SetNormals(normals.data(), 8);
    mesh->SetSubMeshCount(2);
    const int32_t strip[4] = { 4, 5, 6, 7 };
    mesh->SetIndices(strip, 4, 1, kPrimitiveTriangleStrip);
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices;
    ASSERT_TRUE(CollisionMeshData::ExtractCollisionData(*mesh, positions, indices));
    ASSERT_EQ(6u, positions.size()) << "vertices 4 and 5 are 1 and 3 again";
    // The list as it is, then the strip's triangles (4, 5, 6), (6, 5, 7) renumbered.
    const std::vector<uint16_t> expected = { 0, 2, 1, 1, 2, 3, 1, 3, 4, 4, 3, 5 };
    // Welding maps 4 to 1, 5 to 3, 6 to 4 and 7 to 5, so (4, 5, 6) becomes (1, 3, 4) and (6, 5, 7)
    // becomes (4, 3, 5). The second strip triangle has its first two corners swapped, which keeps
    // the winding of the first.
    EXPECT_EQ(expected, std::vector<uint16_t>(indices.begin(), indices.end()));
    EXPECT_EQ(Vector3f(2, 1, 0), positions[5]);

    LogCapture log;
    // One line sub-mesh is enough to fail the whole extraction, though the two before it hold
    // triangles.
    mesh->SetSubMeshCount(3);
    const int32_t line[2] = { 0, 1 };
    mesh->SetIndices(line, 2, 2, kPrimitiveLines);
    EXPECT_FALSE(CollisionMeshData::ExtractCollisionData(*mesh, positions, indices));
    EXPECT_EQ(std::vector<std::string>({ "Failed to extract collision data: non-triangle mesh." }), log.entries());
    // Asked only after the log was compared, because the getter logs the same failure again.
    EXPECT_EQ(nullptr, mesh->GetCookedTriangleMesh());

    log.clear();
    // The line sub-mesh is still there, yet the missing vertex data is the one thing reported: it
    // is tested first.
    mesh->GetVertexData().Deallocate();
    EXPECT_FALSE(CollisionMeshData::ExtractCollisionData(*mesh, positions, indices));
    EXPECT_EQ(std::vector<std::string>({ "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible" }),
        log.entries());

    log.clear();
    Mesh* empty = NewMesh();
    EXPECT_FALSE(CollisionMeshData::ExtractCollisionData(*empty, positions, indices));
    EXPECT_TRUE(log.entries().empty()) << "no vertices fails quietly";
    Destroy(empty);
    Destroy(mesh);
}

TEST_F(CollisionMeshTest, CookingFillsTheDescriptionsAndTheSharedMeshesAreKept)
{
    // A single triangle reaches the kit as two.
    Mesh* triangle = MakeMesh(kQuad, { 0, 2, 1 });
    PhysicsKit::TriangleMesh* shared = triangle->GetCookedTriangleMesh();
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(4u, shared->getNbVertices()) << "every position, used or not";
    EXPECT_EQ(2u, shared->getNbTriangles());
    EXPECT_EQ(shared, triangle->GetCookedTriangleMesh()) << "held and shared";
    EXPECT_EQ(1u, s_SDK->getNbTriangleMeshes());

    // A private scaled, mirrored copy: points transformed, triangles flipped.
    Mesh* quad = MakeMesh(kQuad, { 0, 2, 1, 1, 2, 3 });
    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(-2, 1, 1));
    // The caller owns this mesh. The mirror turns vertex 1 from (1, 0, 0) into (-2, 0, 0) and
    // would reverse the winding of the triangles, so (0, 2, 1) is expected as (0, 1, 2).
    PhysicsKit::CookedMesh* copy = CollisionMeshData::CreateMesh(*quad, false, mirror, 2 | 4);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(PhysicsKit::Vec3(-2, 0, 0), copy->getVertices()[1]);
    EXPECT_EQ(0u, copy->getTriangles()[0]);
    EXPECT_EQ(1u, copy->getTriangles()[1]);
    EXPECT_EQ(2u, copy->getTriangles()[2]);
    // CreateMesh returns the common base; false asked for a triangle mesh, so the cast down is
    // right. Without this release the count in TearDown would not be 0.
    s_SDK->releaseTriangleMesh(*static_cast<PhysicsKit::TriangleMesh*>(copy));
    // Flags 0 leave the points alone whatever the matrix.
    copy = CollisionMeshData::CreateMesh(*quad, false, mirror, 0);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(PhysicsKit::Vec3(1, 0, 0), copy->getVertices()[1]);
    s_SDK->releaseTriangleMesh(*static_cast<PhysicsKit::TriangleMesh*>(copy));

    // The convex mesh is the hull of the points.
    std::vector<Vector3f> box;
    // The bits of i are the coordinates: i = 5 gives (1, 0, 1).
    for (int i = 0; i < 8; ++i)
        box.push_back(Vector3f(float(i & 1), float((i >> 1) & 1), float(i >> 2)));
    // The centre lies inside the box and adds no corner to the hull, hence 8 vertices from 9
    // points.
    box.push_back(Vector3f(0.5f, 0.5f, 0.5f));
    Mesh* cloud = MakeMesh(box, { 0, 1, 2, 3, 4, 5, 6, 7, 8 });
    PhysicsKit::ConvexMesh* hull = cloud->GetCookedConvexMesh();
    ASSERT_NE(nullptr, hull);
    EXPECT_EQ(8u, hull->getNbVertices());
    EXPECT_EQ(1u, s_SDK->getNbConvexMeshes());

    // A mesh that cannot be cooked gives null each time it is asked.
    Mesh* lines = MakeMesh(kQuad, { 0, 1 }, kPrimitiveLines);
    LogCapture log;
    EXPECT_EQ(nullptr, lines->GetCookedTriangleMesh());
    EXPECT_EQ(nullptr, lines->GetCookedTriangleMesh());
    // Two messages for two requests: a failure isn't remembered, each request extracts again.
    EXPECT_EQ(2, log.Count("non-triangle mesh"));

    // Releasing the device resources releases the kit meshes; asking again cooks anew.
    triangle->ReleaseDeviceResources();
    // GetTriangleMesh only reads what is held, where GetCookedTriangleMesh cooks when nothing is.
    // The count falls to 0 because the private copies were already released.
    EXPECT_EQ(nullptr, triangle->GetCollisionMeshData().GetTriangleMesh());
    EXPECT_EQ(0u, s_SDK->getNbTriangleMeshes());
    EXPECT_NE(nullptr, triangle->GetCookedTriangleMesh());
    for (Mesh* mesh : { triangle, quad, cloud, lines })
        Destroy(mesh);
}

TEST_F(CollisionMeshTest, LoadingThreadStreamsBecomeKitMeshesAtTheAwake)
{
    Mesh* mesh = MakeMesh(kQuad, { 0, 2, 1, 1, 2, 3 });
    // 6 is 2 | 4: both kinds of mesh are cooked, as the checks after the awake show.
    mesh->SetMeshUsageFlags(6);
    std::thread loader([mesh] { mesh->AwakeOnLoadingThread(); });
    // The join ends the loader's writes before this thread reads the result.
    loader.join();
    CollisionMeshData& data = mesh->GetCollisionMeshData();
    EXPECT_TRUE(data.HoldsCookedStreams());
    EXPECT_EQ(nullptr, data.GetTriangleMesh());
    EXPECT_EQ(0u, s_SDK->getNbTriangleMeshes()) << "nothing is made in the kit off the main thread";
    mesh->AwakeAfterLoad(3);
    EXPECT_FALSE(data.HoldsCookedStreams());
    ASSERT_NE(nullptr, data.GetTriangleMesh());
    ASSERT_NE(nullptr, data.GetConvexMesh());
    EXPECT_EQ(4u, data.GetTriangleMesh()->getNbVertices());
    EXPECT_EQ(2u, data.GetTriangleMesh()->getNbTriangles());
    EXPECT_FALSE(data.IsStale());

    // Usage flag 4 alone cooks the triangles only; a read on the main thread (mode 1) keeps
    // what it has.
    Mesh* triangles = MakeMesh(kQuad, { 0, 2, 1 });
    triangles->SetMeshUsageFlags(4);
    triangles->AwakeOnLoadingThread();
    triangles->AwakeAfterLoad(1);
    EXPECT_TRUE(triangles->GetCollisionMeshData().HoldsCookedStreams());
    triangles->AwakeAfterLoad(3);
    EXPECT_NE(nullptr, triangles->GetCollisionMeshData().GetTriangleMesh());
    EXPECT_EQ(nullptr, triangles->GetCollisionMeshData().GetConvexMesh());
    Destroy(triangles);

    // A stream is dropped when there is no SDK at the awake; the shared getter cooks later.
    Mesh* late = MakeMesh(kQuad, { 0, 2, 1 });
    late->SetMeshUsageFlags(4);
    late->AwakeOnLoadingThread();
    // The SDK itself lives on; only the way to it is taken away, and it is given back before the
    // last cooking.
    SetCollisionMeshSDKGetter(nullptr);
    late->AwakeAfterLoad(3);
    EXPECT_FALSE(late->GetCollisionMeshData().HoldsCookedStreams());
    EXPECT_EQ(nullptr, late->GetCollisionMeshData().GetTriangleMesh());
    SetCollisionMeshSDKGetter(&CurrentSDK);
    EXPECT_NE(nullptr, late->GetCookedTriangleMesh());
    Destroy(late);
    Destroy(mesh);
}

TEST_F(CollisionMeshTest, ChangesMarkHeldMeshesStale)
{
    Mesh* mesh = MakeMesh(kQuad, { 0, 2, 1, 1, 2, 3 });
    CollisionMeshData& data = mesh->GetCollisionMeshData();
    const std::vector<Vector3f> moved = { Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(0, 1, 1), Vector3f(1, 1, 1) };
    mesh->SetVertices(moved.data(), 4);
    EXPECT_FALSE(data.IsStale()) << "nothing held, nothing stale";
    // Cooked from the moved points at z = 1, which is how the check on the held vertices tells old
    // data from new.
    PhysicsKit::TriangleMesh* held = mesh->GetCookedTriangleMesh();
    ASSERT_NE(nullptr, held);
    const std::vector<Vector2f> uv(4, Vector2f(0, 0));
    mesh->SetUv(0, uv.data(), 4);
    EXPECT_FALSE(data.IsStale()) << "uv changes nothing physical";
    mesh->SetVertices(kQuad.data(), 4);
    EXPECT_TRUE(data.IsStale());
    EXPECT_EQ(held, mesh->GetCookedTriangleMesh()) << "the held mesh stays as it was";
    EXPECT_EQ(PhysicsKit::Vec3(1, 0, 1), held->getVertices()[1]);

    Mesh* other = MakeMesh(kQuad, { 0, 2, 1 });
    other->GetCookedTriangleMesh();
    other->AwakeAfterLoad(4);
    EXPECT_TRUE(other->GetCollisionMeshData().IsStale()) << "a copy's awake is not a read";
    Mesh* indices = MakeMesh(kQuad, { 0, 2, 1 });
    indices->GetCookedTriangleMesh();
    const int32_t triangle[3] = { 1, 2, 3 };
    // Same vertices and same index count; the new index values alone make the held mesh stale.
    indices->SetIndices(triangle, 3, 0, 0);
    EXPECT_TRUE(indices->GetCollisionMeshData().IsStale());
    for (Mesh* m : { mesh, other, indices })
        Destroy(m);
}
