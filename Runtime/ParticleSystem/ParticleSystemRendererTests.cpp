/*
 * Checks how the particle renderer stores its settings, caches meshes, sorts particles, builds
 * quads and batches its drawing. The fixture fills stopped systems with known particles, and quads
 * are read back through a plain vertex buffer, so corners compare as numbers. The batching tests
 * look at the recorded device calls instead, with the log emptied just before drawing. Settings
 * and particle data carry over between the steps of one test, so the order of those steps counts.
 */
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cmath>
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"

namespace
{
    // Quads hands an array of these to RenderInternal as raw bytes, so the order and size of the
    // fields must match the vertex the renderer writes: 12 + 12 + 4 + 8 + 16 = 52 bytes.
    struct QuadVertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
        float uv[2];
        float tangent[4];
    };

    class ParticleRendererTest : public ParticleSystemTest
    {
    protected:
        // A system of count particles of one size on the x axis, stopped.
        ParticleSystem& SystemWith(int count, float size = 1.0f)
        {
            // Stopped and cleared first, so that the system holds exactly the particles set below.
            ParticleSystem& system = NewSystem();
            system.Stop();
            system.Clear();
            std::vector<Particle> records(size_t(count), Particle {});
            for (int i = 0; i < count; ++i)
            {
                // The x position repeats every 50 particles, so large counts stay within 0 to 49
                // instead of spreading without bound.
                records[i].position = Vector3f(float(i % 50), 0.0f, 5.0f);
                records[i].size = size;
                records[i].color = ColorRGBA32(255, 255, 255, 255);
                // Lifetime left equals start lifetime, so each particle has age 0.
                records[i].startLifetime = records[i].lifetime = 1.0f;
                records[i].randomSeed = uint32_t(i * 7919);
            }
            system.SetParticles(records.data(), count);
            return system;
        }

        // Every submesh gets the same index list. The mesh's id goes into m_Made, so TearDown
        // destroys it and a test must not rely on it afterwards.
        Mesh* NewMesh(int vertices, std::vector<uint16_t> indices, int subMeshes = 1)
        {
            Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            m_Made.push_back(mesh->GetInstanceID());
            mesh->ResizeVerticesWithDefaultLayouts(uint32_t(vertices), 1u << kShaderChannelVertex);
            mesh->SetSubMeshCount(uint32_t(subMeshes));
            for (int s = 0; s < subMeshes; ++s)
                mesh->SetTriangles(indices.data(), uint32_t(indices.size()), uint32_t(s), kPrimitiveTriangles, kIndicesAre16Bit);
            return mesh;
        }

        std::vector<QuadVertex> Quads(ParticleSystem& system)
        {
            // Four vertices per particle, the size RenderInternal expects of a given chunk; with a
            // buffer passed in, it fills that and draws nothing.
            std::vector<QuadVertex> vertices(size_t(4 * system.GetParticleCount()));
            ChannelAssigns channels;
            RendererOf(system)->RenderInternal(system, channels, reinterpret_cast<uint8_t*>(vertices.data()), system.GetParticleCount());
            return vertices;
        }
    };

    float Distance(const Vector3f& a, const Vector3f& b) { return Magnitude(a - b); }
}

TEST_F(ParticleRendererTest, SortModeIsStoredAfterTheSevenFloats)
{
    ParticleSystem& system = NewSystem();
    TypeTree tree;
    GenerateTypeTree(*RendererOf(system), tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    const std::vector<std::string> own = { "m_RenderMode", "m_MaxParticleSize", "m_CameraVelocityScale", "m_VelocityScale", "m_LengthScale",
        "m_SortingFudge", "m_NormalDirection", "m_SortMode", "m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3" };
    // Must stop the test when it fails: with fewer names than expected, names.end() - own.size()
    // would point before the start.
    ASSERT_GE(names.size(), own.size());
    // Only the tail is compared, because the base class writes its fields first and their number
    // doesn't matter here.
    EXPECT_EQ(own, std::vector<std::string>(names.end() - own.size(), names.end()));
}

TEST_F(ParticleRendererTest, CachedMeshesPackToTheFrontAndBadOnesAreLeftOut)
{
    ParticleSystem& system = NewSystem();
    ParticleSystemRenderer& renderer = *RendererOf(system);
    Mesh* good = NewMesh(3, { 0, 1, 2 });
    Mesh* twoSubMeshes = NewMesh(3, { 0, 1, 2 }, 2);
    renderer.SetMesh(0, PPtr<Mesh>());
    renderer.SetMesh(1, PPtr<Mesh>(twoSubMeshes));
    renderer.SetMesh(2, PPtr<Mesh>(good));
    renderer.UpdateCachedMesh();
    // Slot 0 is empty and slot 1 has two submeshes, so the mesh of slot 2 moves up to cached index
    // 0.
    EXPECT_EQ(good, renderer.GetCachedMesh(0));
    EXPECT_EQ(3u, renderer.GetCachedMeshIndices(0).size());
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(1));
    // An index at or past the vertex count makes the mesh unusable.
    Mesh* bad = NewMesh(3, { 0, 1, 2 });
    // Written straight into the index buffer, after SetTriangles has run. With 3 vertices the
    // valid indices are 0 to 2, so 3 is the first one out of range.
    reinterpret_cast<uint16_t*>(bad->GetIndexBuffer().data())[2] = 3;
    renderer.SetMesh(2, PPtr<Mesh>(bad));
    renderer.UpdateCachedMesh();
    // The good mesh cached by the earlier call must be gone too, not left behind in the entry.
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(0));
}

TEST_F(ParticleRendererTest, SortsByKeyTimesFortyThousandAndFarKeysStayInRange)
{
    ParticleSystem& system = SystemWith(4);
    ParticleSystemParticles& ps = system.GetParticles();
    // Times forty thousand, 1e7 becomes 4e11, far beyond the 2.1e9 or so that a 32-bit int holds;
    // such keys must still land at the right end of the order.
    const float z[4] = { 1.0f, 1e7f, -1e7f, 0.00001f };
    for (int i = 0; i < 4; ++i)
        ps.position[i] = Vector3f(0.0f, 0.0f, z[i]);
    // Marks this particle so it can be recognised after sorting. It also shows that the key runs
    // along z: by true distance, 3 would put it behind the particle at z = 1, yet it is expected
    // before it.
    ps.position[3].x = 3.0f;
    ParticleSystemRenderer::SortParticles(Matrix4x4f(), ps, ParticleSystemRenderer::kSortDistance, nullptr);
    EXPECT_EQ(-1e7f, ps.position[0].z);
    EXPECT_EQ(3.0f, ps.position[1].x);
    EXPECT_EQ(1.0f, ps.position[2].z);
    EXPECT_EQ(1e7f, ps.position[3].z);
    // Youngest in front draws the oldest first.
    const float ages[4] = { 0.2f, 0.9f, 0.5f, 0.1f };
    // With a start lifetime of 1, ages 0.2, 0.9, 0.5 and 0.1 leave lifetimes 0.8, 0.1, 0.5 and
    // 0.9.
    for (int i = 0; i < 4; ++i)
        ps.lifetime[i] = 1.0f - ages[i];
    ParticleSystemRenderer::SortParticles(Matrix4x4f(), ps, ParticleSystemRenderer::kSortYoungestInFront, nullptr);
    EXPECT_FLOAT_EQ(0.1f, ps.lifetime[0]);
    EXPECT_FLOAT_EQ(0.9f, ps.lifetime[3]);
    // Starts from the opposite order left by the call above, so the array has to be turned round.
    ParticleSystemRenderer::SortParticles(Matrix4x4f(), ps, ParticleSystemRenderer::kSortOldestInFront, nullptr);
    EXPECT_FLOAT_EQ(0.9f, ps.lifetime[0]);
}

TEST_F(ParticleRendererTest, QuadModesGiveTheirSidesFramesAndFlatTails)
{
    ParticleSystem& system = SystemWith(1, 1.0f);
    ParticleSystemRenderer& renderer = *RendererOf(system);
    std::vector<QuadVertex> q = Quads(system);
    EXPECT_NEAR(1.0f, Distance(q[0].position, q[1].position), 1e-5f);
    EXPECT_NEAR(1.0f, Distance(q[1].position, q[2].position), 1e-5f);
    // The particle sits at x = 0, y = 0 with size 1, so corner 0 is half a size to the left and
    // half a size up.
    EXPECT_NEAR(-0.5f, q[0].position.x, 1e-5f);
    EXPECT_NEAR(0.5f, q[0].position.y, 1e-5f);
    EXPECT_EQ(0.0f, q[0].uv[0]);
    EXPECT_EQ(1.0f, q[0].uv[1]);
    // "m_NormalDirection" 1: every normal is the facing vector.
    EXPECT_NEAR(1.0f, q[2].normal.z, 1e-5f);

    renderer.SetRenderMode(ParticleSystemRenderer::kHorizontalBillboard);
    q = Quads(system);
    // The side is size / sqrt(2), which makes the diagonal of a horizontal quad 1 for size 1.
    EXPECT_NEAR(0.70710677f, Distance(q[0].position, q[1].position), 1e-5f);

    renderer.SetRenderMode(ParticleSystemRenderer::kStretch);
    q = Quads(system);
    // Without velocity there is no tail: corners 0 and 1 fall together, as do 2 and 3, and only
    // the width of 1 remains.
    EXPECT_EQ(q[0].position, q[1].position);
    EXPECT_EQ(q[2].position, q[3].position);
    EXPECT_NEAR(1.0f, Distance(q[0].position, q[3].position), 1e-5f);
    // Moving along x: a tail of length |v| * 0 + 2 * size behind the particle.
    system.GetParticles().velocity[0] = Vector3f(3.0f, 0.0f, 0.0f);
    q = Quads(system);
    EXPECT_NEAR(2.0f, Distance(q[0].position, q[1].position), 1e-5f);

    // A 2 x 2 sheet: frame 0 in the upper left tile, the next frame beside it.
    renderer.SetRenderMode(ParticleSystemRenderer::kBillboard);
    system.GetUVModule().SetEnabled(true);
    system.GetUVModule().SetNumTiles(2, 2);
    q = Quads(system);
    EXPECT_FLOAT_EQ(0.0f, q[0].uv[0]);
    EXPECT_FLOAT_EQ(1.0f, q[0].uv[1]);
    // A tile is 0.5 wide and high, so corner 2, opposite corner 0 at (0, 1), lies at (0.5, 0.5).
    EXPECT_FLOAT_EQ(0.5f, q[2].uv[0]);
    EXPECT_FLOAT_EQ(0.5f, q[2].uv[1]);
    // The tangent carries the next frame's u for this corner: 0 + 0.5, one tile to the right.
    EXPECT_FLOAT_EQ(0.5f, q[0].tangent[0]);
    EXPECT_FLOAT_EQ(0.0f, q[0].tangent[2]);
}

TEST_F(ParticleRendererTest, GroupsOfRenderersShareChunksUpToTheirLimit)
{
    struct Case { std::vector<int> counts; std::vector<std::string> chunks; };
    // A chunk takes 5333 particles. 3000 + 3000 is too many, so the first goes alone (12000
    // vertices) and the second shares with the 10 (3010 x 4 = 12040). A renderer of 6000 is split
    // into 5333 and 667 particles, and the 10 after it get a chunk of their own rather than
    // joining the remainder.
    const Case cases[] = {
        { { 3000, 3000, 10 }, { "DynamicVBO::AcquireChunk 47 12000 0 2", "DynamicVBO::AcquireChunk 47 12040 0 2" } },
        { { 6000, 10 }, { "DynamicVBO::AcquireChunk 47 21332 0 2", "DynamicVBO::AcquireChunk 47 2668 0 2",
                            "DynamicVBO::AcquireChunk 47 40 0 2" } },
    };
    for (const Case& c : cases)
    {
        std::vector<BatchRendererEntry> entries;
        std::vector<ParticleSystem*> systems;
        for (int n : c.counts)
        {
            ParticleSystem& system = SystemWith(n, 0.1f);
            systems.push_back(&system);
            entries.push_back({ Matrix4x4f(), RendererOf(system), 0, 0 });
        }
        // Drops the calls made while the systems were set up, so that only those of RenderMultiple
        // are compared.
        m_Device.ClearCalls();
        ChannelAssigns channels;
        ParticleSystemRenderer::RenderMultiple(entries.data(), int(entries.size()), channels);
        EXPECT_EQ(c.chunks, m_Device.CallsStartingWith("DynamicVBO::AcquireChunk"));
        for (ParticleSystem* system : systems)
            system->Clear();
    }
}

TEST_F(ParticleRendererTest, MeshParticlesBatchWithinSixteenBitIndices)
{
    ParticleSystem& system = SystemWith(3000, 0.5f);
    ParticleSystemRenderer& renderer = *RendererOf(system);
    std::vector<uint16_t> indices;
    // Indices 0, 2, ... 22 give 4 triangles and stay below the 30 vertices, so the mesh is usable.
    for (int i = 0; i < 12; ++i)
        indices.push_back(uint16_t(i * 2));
    renderer.SetMesh(0, PPtr<Mesh>(NewMesh(30, indices)));
    // SetMesh only stores the reference; without this call the new mesh would not be in the cache
    // that is drawn from.
    renderer.UpdateCachedMesh();
    renderer.SetRenderMode(ParticleSystemRenderer::kMesh);
    m_Device.ClearCalls();
    ChannelAssigns channels;
    renderer.Render(0, channels);
    // 2184 particles of 30 vertices (65520) fill the first batch, 816 the second.
    EXPECT_EQ((std::vector<std::string> { "DynamicVBO::AcquireChunk 13 65520 26208 0", "DynamicVBO::AcquireChunk 13 24480 9792 0" }),
        m_Device.CallsStartingWith("DynamicVBO::AcquireChunk"));
    // No line of this test sets the flag itself; it is expected to be on once the system has been
    // drawn as meshes.
    EXPECT_TRUE(system.GetParticles().GetUsesAxisOfRotation());
}
