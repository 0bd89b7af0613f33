#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    // A height-mesh tile of two flat cells at y = 0 over x 0..2, z 0..1, and two terrains
    // listed with it, through the terrain manager.
    class TerrainNavigationHeightTest : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            TerrainTest::SetUp();
            NavMeshTileWriter tile = GridTile(0, 0, 2, 1, 1.0f, 0.0f, 0.0f, "##");
            tile.SetHeightMesh(true);
            ASSERT_EQ(NAV_SUCCESS, LoadTiles(m_Mesh, { &tile }));
            m_Query = dtMeshQuery::Create(&m_Mesh, 64);
            m_Heights.query = m_Query;
            m_Heights.heightmaps = &m_Terrains;
            m_Heights.verticalTolerance = 0.5f * 1.05f;
        }
        void TearDown() override
        {
            dtMeshQuery::Destroy(m_Query);
            TerrainTest::TearDown();
        }
        void AddTerrain(float y, float height)
        {
            TerrainData& terrain = NewTerrainData(0, Vector3f(4, 1, 4));
            FillHeights(terrain, [&](int, int) { return height; });
            HeightmapData entry;
            entry.position = Vector3f(-1, y, -1);
            entry.terrainData = PPtr<Object>(&terrain);
            m_Terrains.push_back(entry);
        }
        float Height(float x, float y, float z, dtResult& result)
        {
            const float position[3] = { x, y, z };
            float height = -99;
            result = m_Heights.GetHeight(PolyAt(m_Mesh, 0, 0), position, &height);
            return height;
        }

        dtTiledMesh m_Mesh;
        dtMeshQuery* m_Query = nullptr;
        HeightMeshQuery m_Heights;
        dynamic_array<HeightmapData> m_Terrains { kMemTempAlloc };
    };
}

TEST_F(TerrainNavigationHeightTest, TheHighestTerrainBelowTheProbeAndTiesGoToTheTerrain)
{
    dtResult result = 0;
    // Without terrains the detail triangles answer.
    EXPECT_NEAR(0.0f, Height(0.5f, 0.2f, 0.5f, result), 1e-5f);
    EXPECT_EQ(NAV_SUCCESS, result);

    // Terrains at 0.3 and 0.45 below the probe (0.2 + 0.525), one at 0.9 above it.
    AddTerrain(0.0f, 0.3f);
    AddTerrain(0.4f, 0.05f);
    AddTerrain(0.5f, 0.4f);
    EXPECT_NEAR(0.45f, Height(0.5f, 0.2f, 0.5f, result), 1e-4f);
    EXPECT_EQ(NAV_SUCCESS, result);
    // A terrain up to the tolerance above the point is still found (0.45 over a point at 0).
    EXPECT_NEAR(0.45f, Height(0.5f, 0.0f, 0.5f, result), 1e-4f);

    // Equally far from a probe at -0.5: the detail height 0 and a terrain at -1.
    m_Terrains.clear();
    AddTerrain(-1.0f, 0.0f);
    m_Heights.verticalTolerance = 0.5f;
    EXPECT_EQ(-1.0f, Height(0.5f, -1.0f, 0.5f, result));
    EXPECT_EQ(NAV_SUCCESS, result);
    // Only the terrain, no polygon: its height.
    const float onTerrain[3] = { 2.5f, 0.0f, 2.5f };
    float only = 0;
    EXPECT_EQ(NAV_SUCCESS, m_Heights.GetHeight(0, onTerrain, &only));
    EXPECT_EQ(-1.0f, only);

    // Beside every terrain and without a polygon: the caller's height and a failure.
    const float outside[3] = { 9, 0.7f, 9 };
    float height = 0;
    EXPECT_EQ(NAV_FAILURE, m_Heights.GetHeight(0, outside, &height));
    EXPECT_EQ(0.7f, height);
}
