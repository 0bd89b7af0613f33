/*
 * Tests the height grid through small terrains whose results can be worked out by hand.
 * FillHeights or SetHeights puts a ramp, a spike or a few chosen values into the samples, and the
 * tests then read back raw samples, interpolated values, quadtree errors and bounds, meshes and
 * the physics descriptor. Most grids have 33 or 65 samples a side, which gives one or two levels
 * above the finest patches.
 */
#include <cmath>
#include <limits>
#include "Platform/PhysicsKit/Descriptors.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    class HeightmapTest : public TerrainTest
    {
    };
    const float kInfinity = std::numeric_limits<float>::infinity();
}

// The requests lie on both sides of each step. The size doubles when requested / 17 first passes a
// power of two: 50 / 17 = 2 still gives 33 samples, 51 / 17 = 3 gives 65.
TEST_F(HeightmapTest, RequestsMapToSupportedResolutionsAndResetTheGrid)
{
    struct Case { int requested, size; };
    const Case cases[] = { { -5, 33 }, { 0, 33 }, { 50, 33 }, { 51, 65 }, { 84, 65 }, { 85, 129 }, { 152, 129 }, { 153, 257 },
        { 288, 257 }, { 289, 513 }, { 512, 513 }, { 513, 513 }, { 560, 513 }, { 561, 1025 }, { 1104, 1025 }, { 1105, 2049 },
        { 2192, 2049 }, { 2193, 4097 }, { 4368, 4097 }, { 4369, 8193 } };
    for (const Case& c : cases)
        EXPECT_EQ(c.size, Heightmap::GetAdjustedSize(c.requested)) << c.requested;

    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    Heightmap& heightmap = terrain.GetHeightmap();
    EXPECT_EQ(33, heightmap.GetWidth());
    EXPECT_EQ(1, heightmap.GetLevels());
    // A ramp, so that the later zero reading proves that the heights were discarded.
    FillHeights(terrain, [](int x, int) { return x / 32.0f; });
    heightmap.SetResolution(100);
    EXPECT_EQ(129, heightmap.GetWidth());
    EXPECT_EQ(129, heightmap.GetHeight());
    EXPECT_EQ(3, heightmap.GetLevels());
    EXPECT_EQ(size_t(129 * 129), heightmap.GetHeights().size());
    // 64 + 16 + 4 + 1 patches for 3 levels.
    EXPECT_EQ(size_t(85), heightmap.GetPrecomputedErrors().size());
    for (float error : heightmap.GetPrecomputedErrors())
        EXPECT_EQ(0.0f, error);
    // The old ramp would give about 3.7 here.
    EXPECT_EQ(0.0f, heightmap.GetInterpolatedHeight(0.37f, 0.81f));
}

// Raw samples are addressed as z + x * 33, so the expectations also fix the storage order, not
// just the encoding.
TEST_F(HeightmapTest, BlockWritesEncodeClampAndRefuseBlocksOutsideTheGrid)
{
    LogCapture log;
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 100, 32));
    Heightmap& heightmap = terrain.GetHeightmap();
    const float values[4] = { 1.0f, -0.3f, 1.2f, 0.5f };
    // Two wide (x) and two high (z): values[j * 2 + i] lands at sample (1 + i, 2 + j).
    ASSERT_TRUE(heightmap.SetHeights(1, 2, 2, 2, values, false));
    EXPECT_EQ(32766, heightmap.GetRawHeight(2 + 1 * 33));
    // -0.3 is clamped to 0, as 1.2 below is clamped to the largest sample.
    EXPECT_EQ(0, heightmap.GetRawHeight(2 + 2 * 33));
    EXPECT_EQ(32766, heightmap.GetRawHeight(3 + 1 * 33));
    // 0.5 * 32766 + 0.5 = 16383.5, which is cut to 16383.
    EXPECT_EQ(16383, heightmap.GetRawHeight(3 + 2 * 33));
    float read[4] = {};
    ASSERT_TRUE(heightmap.GetHeights(1, 2, 2, 2, read));
    EXPECT_NEAR(1.0f, read[0], 1e-6f);
    EXPECT_EQ(0.0f, read[1]);
    EXPECT_NEAR(16383 * 3.0519440e-05f, read[3], 1e-6f);
    EXPECT_EQ(0, log.Count("lies outside"));

    // Outside the grid: an error each, nothing read or written.
    const float big[9] = { 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    // Columns 31..33 on a grid that ends at 32: only partly outside, yet refused as a whole.
    EXPECT_FALSE(heightmap.SetHeights(31, 0, 3, 3, big, false));
    EXPECT_FALSE(heightmap.SetHeights(-1, 0, 1, 1, big, false));
    EXPECT_FALSE(heightmap.GetHeights(0, 32, 1, 2, read));
    EXPECT_EQ(3, log.Count("lies outside"));
    // Sample (31, 0) lies inside the refused block and must still be 0.
    EXPECT_EQ(0, heightmap.GetRawHeight(0 + 31 * 33));
    EXPECT_EQ(0.0f, heightmap.GetHeight(32, 32));
}

// A vertical size of 32766 makes one raw step one unit of height, so the sample values can be
// compared directly.
TEST_F(HeightmapTest, InterpolationSplitsCellsAlongTheirDiagonalAndClampsAtTheEdges)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 32766, 32));
    Heightmap& heightmap = terrain.GetHeightmap();
    // h00 = 0, h10 = 1000, h01 = 2000, h11 = 4000 in the first cell, a corner sample apart.
    FillHeights(terrain, [](int x, int z) {
        if (x == 32 && z == 32)
            return 7000 / 32766.0f;
        return (x == 1 && z == 0 ? 1000 : x == 0 && z == 1 ? 2000 : x == 1 && z == 1 ? 4000 : 0) / 32766.0f;
    });
    // tx and tz are positions within the first cell; dividing them by 32 turns them into fractions
    // of the terrain.
    struct Case { float tx, tz, height; };
    const Case cases[] = {
        { 0.75f, 0.25f, 750 + 0.25f * 3000 },   // tx > tz: h00 + tx (h10 - h00) + tz (h11 - h10)
        { 0.25f, 0.75f, 1500 + 0.25f * 2000 },  // tx < tz: h00 + tz (h01 - h00) + tx (h11 - h01)
        { 0.5f, 0.5f, 2000 },                   // on the diagonal: h00 + t (h11 - h00)
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.height, heightmap.GetInterpolatedHeight(c.tx / 32, c.tz / 32), 0.5f) << c.tx << ", " << c.tz;
    // At the far corner, sample 33 is asked for and clamps to 32, so all four corners of the cell
    // are the same sample.
    EXPECT_NEAR(7000.0f, heightmap.GetInterpolatedHeight(1, 1), 0.01f);
    // Far outside, the cell fractions are large (tx = 48 - 33 = 15) but multiply differences of 0.
    EXPECT_NEAR(7000.0f, heightmap.GetInterpolatedHeight(1.5f, 3), 0.01f);
}

// Flat ground gives the exact up vector, since both gradients are 0; the ramp then checks the
// filter's weights and the conversion to degrees.
TEST_F(HeightmapTest, NormalsAndSteepnessFollowTheSlope)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    Heightmap& heightmap = terrain.GetHeightmap();
    const Vector3f flat = heightmap.CalculateNormalSobel(5, 5);
    EXPECT_EQ(Vector3f(0, 1, 0), flat);
    EXPECT_EQ(0.0f, heightmap.GetSteepness(0.3f, 0.3f));
    // A ramp rising 10 over 32 units along x: 0.3125 per unit, gx = 4 x 0.3125 x scale 1.
    FillHeights(terrain, [](int x, int) { return x / 32.0f; });
    const Vector3f n = heightmap.CalculateNormalSobel(10, 10);
    // The weights add up to 4 and the compared columns are 2 samples apart, so the gradient is 8 *
    // 0.3125 = 2.5 against the fixed 5 upward, about 26.6 degrees.
    const Vector3f expected = NormalizeSafe(Vector3f(-4 * 0.3125f * 2, 5, 0));
    EXPECT_NEAR(expected.x, n.x, 1e-4f);
    EXPECT_NEAR(expected.y, n.y, 1e-4f);
    EXPECT_NEAR(0.0f, n.z, 1e-5f);
    EXPECT_NEAR(std::acos(expected.y) * 180 / 3.14159265f, heightmap.GetSteepness(10 / 32.0f, 10 / 32.0f), 1e-2f);
}

// Follows one delayed write from the infinite marks through ComputeDelayedLod to finite errors,
// and checks that only the touched patches take part.
TEST_F(HeightmapTest, DelayedWritesLeaveTheTouchedPatchesInfiniteUntilComputed)
{
    TerrainData& terrain = NewTerrainData(65, Vector3f(64, 8, 64));
    Heightmap& heightmap = terrain.GetHeightmap();
    ASSERT_EQ(2, heightmap.GetLevels());
    const float values[4] = { 0.5f, 0.25f, 0.75f, 1.0f };
    // Samples 40..41 along x, 5..6 along z: patch (2, 0) at level 0 (its span 32..49 along x
    // meets 40..42), (1, 0) at level 1 and the root.
    ASSERT_TRUE(heightmap.SetHeights(40, 5, 2, 2, values, true));
    dynamic_array<int> delayed(kMemTempAlloc);
    // Going through the array in order collects the marked patches by ascending index, the order
    // ComputeDelayedLod returns as well.
    for (int index = 0; index < heightmap.GetPatchCount(); ++index)
        if (heightmap.GetPrecomputedErrors()[size_t(index)] == kInfinity)
            delayed.push_back(index);
    // Indices 2, 17 and 20: level 0 fills 0..15, level 1 fills 16..19 and the root comes last.
    const int expected[] = { heightmap.GetPatchIndex(2, 0, 0), heightmap.GetPatchIndex(1, 0, 1), heightmap.GetPatchIndex(0, 0, 2) };
    ASSERT_EQ(3u, delayed.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(expected[i], delayed[size_t(i)]);
    // The height range is already up to date.
    const AABB bounds = heightmap.GetPatchBounds(2, 0, 0);
    // Center plus half size is the top of the box: the written 1.0 times the terrain height of 8.
    EXPECT_NEAR(8.0f, bounds.GetCenter().y + bounds.GetExtent().y, 1e-4f);

    const dynamic_array<int> computed = heightmap.ComputeDelayedLod();
    ASSERT_EQ(3u, computed.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(expected[i], computed[size_t(i)]);
    // The finest level draws each sample, so its error is 0 by definition.
    EXPECT_EQ(0.0f, heightmap.GetPatchError(2, 0, 0));
    // Level 1 uses only even samples, so the values written at column 41 and row 5 deviate from
    // its surface.
    EXPECT_GT(heightmap.GetPatchError(1, 0, 1), 0.0f);
    EXPECT_TRUE(std::isfinite(heightmap.GetPatchError(0, 0, 2)));
    // The infinite marks are gone, so a second call finds nothing to do.
    EXPECT_TRUE(heightmap.ComputeDelayedLod().empty());
}

// Different scales along x, y and z (2, 64 and 1) reveal axes that are mixed up in bounds or
// vertices.
TEST_F(HeightmapTest, PatchErrorsBoundsAndMeshes)
{
    TerrainData& terrain = NewTerrainData(65, Vector3f(128, 64, 64));
    Heightmap& heightmap = terrain.GetHeightmap();
    // A single spike at sample (33, 33): odd, so level 1 and 2 patches skip it.
    FillHeights(terrain, [](int x, int z) { return x == 33 && z == 33 ? 0.5f : 0.0f; });
    EXPECT_EQ(0.0f, heightmap.GetPatchError(2, 2, 0));
    // The coarse surface is 0 around the spike, so the error is its full height, 0.5 * 64 = 32.
    EXPECT_NEAR(32.0f, heightmap.GetPatchError(1, 1, 1), 1e-3f);
    EXPECT_NEAR(32.0f, heightmap.GetPatchError(0, 0, 2), 1e-3f);
    const AABB bounds = heightmap.GetPatchBounds(1, 1, 1);
    // Level-1 patch (1, 1): samples 32..64; x scale 2, z scale 1; its grid misses the spike.
    EXPECT_NEAR(96.0f, bounds.GetCenter().x, 1e-4f);
    EXPECT_NEAR(48.0f, bounds.GetCenter().z, 1e-4f);
    EXPECT_NEAR(32.0f, bounds.GetExtent().x, 1e-4f);
    EXPECT_NEAR(0.0f, bounds.GetExtent().y, 1e-4f);
    const AABB spiked = heightmap.GetPatchBounds(2, 2, 0);
    // The finest patch has the spike as a vertex: its range is 0..32 and the center lies at 16.
    EXPECT_NEAR(16.0f, spiked.GetCenter().y, 1e-3f);

    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
    Track(*mesh);
    heightmap.UpdatePatchMesh(*mesh, 2, 2, 0, nullptr);
    // Comes after UpdatePatchMesh, since the submesh is to cover the 289 vertices made there.
    heightmap.UpdatePatchIndices(*mesh, 2, 2, 0, 15);
    ASSERT_EQ(289u, mesh->GetVertexCount());
    StrideIterator<Vector3f> p = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector2f> uv = mesh->GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    // Vertex i x 17 + j is sample (32 + i, 32 + j); the spike is vertex 1 x 17 + 1.
    EXPECT_EQ(Vector3f(66, 32, 33), p[18]);
    EXPECT_NEAR(33 / 64.0f, uv[18].x, 1e-6f);
    // The first vertex is sample (32, 32): positions count from the terrain's origin, and x is
    // doubled by its spacing.
    EXPECT_EQ(Vector3f(64, 0, 32), p[0]);
    ASSERT_EQ(1u, mesh->GetSubMeshCount());
    EXPECT_EQ(int(kPrimitiveTriangleStrip), mesh->GetSubMeshes()[0].topology);
    EXPECT_EQ(289u, mesh->GetSubMeshes()[0].vertexCount);
}

TEST_F(HeightmapTest, PhysicsSamplesCarryTheMaterialBits)
{
    TerrainData& terrain = NewTerrainData(0, Vector3f(32, 10, 32));
    // Neighboring values differ by about 16 raw steps, so each sample is distinct and swapped axes
    // would show. The largest, 1088 / 2000, stays below 1 and is not clamped.
    FillHeights(terrain, [](int x, int z) { return (x * 33 + z) / 2000.0f; });
    PhysicsKit::HeightFieldDesc desc;
    dynamic_array<uint32_t> samples(kMemTempAlloc);
    terrain.GetHeightmap().BuildHeightFieldDesc(desc, samples);
    EXPECT_EQ(33u, desc.nbRows);
    EXPECT_EQ(33u, desc.nbColumns);
    EXPECT_EQ(1, desc.format);
    EXPECT_EQ(4u, desc.sampleStride);
    EXPECT_EQ(4.0f, desc.convexEdgeThreshold);
    // samples must outlive the checks on desc, whose sample pointer refers to it.
    ASSERT_EQ(size_t(33 * 33), samples.size());
    // Sample (x = 3, z = 4) at 4 + 3 x 33: its height in the low half, material 0 with the
    // tessellation bit above.
    const uint32_t sample = samples[4 + 3 * 33];
    // The stored heights are not negative, so the raw value and the low 16 bits compare without
    // sign extension.
    EXPECT_EQ(uint32_t(terrain.GetHeightmap().GetRawHeight(4 + 3 * 33)), sample & 0xffff);
    EXPECT_EQ(0x80u, (sample >> 16) & 0xff);
    // The second material byte has no flag bit, so material 0 leaves it entirely 0.
    EXPECT_EQ(0u, sample >> 24);
    EXPECT_TRUE(desc.isValid());
}
