/*
 * Checks the terrain patch quadtree end to end: which patches a camera gets, how coarse neighbours
 * are split, what is queued for drawing and when meshes are kept or rebuilt. The fixture makes
 * bumpy or flat terrains and cameras, and Draw runs the three render steps for a single terrain.
 * Tests then read node modes, meshes and stitch masks from the renderer and the queued entries
 * from the camera. Queued entries pile up on a camera until cleared, so tests that draw twice
 * clear them in between.
 */
#include <cmath>
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    // Cameras are held by plain pointer and belong to the base fixture; this class only remembers
    // them to empty their queues.
    class TerrainRendererTest : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            // The base goes first because it creates the script mapper that the shaders are added
            // to.
            TerrainTest::SetUp();
            RegisterTerrainShaders();
        }
        void TearDown() override
        {
            // The queues must be emptied while the cameras still exist, so this comes before the
            // base teardown.
            for (Camera* camera : m_Cameras)
                ClearIntermediateRenderers(camera->GetIntermediateRenderers());
            m_Cameras.clear();
            TerrainTest::TearDown();
        }
        // 65 x 65 bumpy samples over 64 x 20 x 64: every coarse patch has an error.
        TerrainData& NewBumpyTerrain()
        {
            TerrainData& terrain = NewTerrainData(65, Vector3f(64, 20, 64));
            // The product of sine and cosine lies in -1..1, so the heights stay in the normalized
            // range 0..1.
            FillHeights(terrain, [](int x, int z) { return 0.5f + 0.5f * std::sin(x * 0.7f) * std::cos(z * 0.9f); });
            return terrain;
        }
        Camera& Watch(const Vector3f& position, const Vector3f& lookAt)
        {
            Camera& camera = NewCamera(position, lookAt);
            // The far plane must lie beyond the longest view used here, about 50000 units, or the
            // distant terrain could drop out of the view.
            camera.SetFar(100000);
            m_Cameras.push_back(&camera);
            return camera;
        }
        static int Count(const TerrainRenderer& renderer, int mode)
        {
            int n = 0;
            for (const TerrainRenderer::QuadTreeNode& node : renderer.GetNodes())
                n += node.mode == mode ? 1 : 0;
            return n;
        }
        // Running the steps back to back is valid for one terrain only; with linked neighbours
        // each step has to finish on all of them first. The tolerance is fixed at 5, which the
        // expected error factor relies on.
        static void Draw(TerrainRenderer& renderer, Camera& camera, float baseMapDistance = 1000, int maximumLevel = 0)
        {
            renderer.RenderStep1(camera, maximumLevel, 5, baseMapDistance);
            renderer.RenderStep2();
            renderer.RenderStep3(camera, 0, true, nullptr);
        }
        // No drawn patch borders a region drawn two or more levels coarser.
        static void ExpectAtMostOneLevelBetweenNeighbours(TerrainRenderer& renderer)
        {
            // Directions are left, right, y + 1 and y - 1. Left, right and y - 1 match stitch mask
            // bits 0, 1 and 3 as tested below.
            const int dx[4] = { -1, 1, 0, 0 }, dy[4] = { 0, 0, 1, -1 };
            for (const TerrainRenderer::QuadTreeNode& node : renderer.GetNodes())
            {
                if (node.mode != TerrainRenderer::kDrawn)
                    continue;
                for (int d = 0; d < 4; ++d)
                {
                    TerrainRenderer* owner = nullptr;
                    TerrainRenderer::QuadTreeNode* neighbor = renderer.GetNode(node.x + dx[d], node.y + dy[d], node.level, &owner);
                    // A drawn neighbour has the same level, and a split one is finer, so that pair
                    // is checked from the finer side. Only an undrawn neighbour can lie inside a
                    // coarser patch. A root has no parent to look up.
                    if (neighbor == nullptr || neighbor->mode != TerrainRenderer::kNotDrawn || neighbor->level == owner->GetLevels())
                        continue;
                    // The neighbour may belong to another terrain, so its parent is sought in the
                    // owner with the neighbour's own coordinates. From patch (3, 0, 0), stepping
                    // right over a border gives (0, 0, 0) there, whose parent is (0, 0, 1). That
                    // parent being drawn means exactly one level of difference.
                    const TerrainRenderer::QuadTreeNode* parent = owner->GetNode(neighbor->x / 2, neighbor->y / 2, neighbor->level + 1);
                    EXPECT_EQ(TerrainRenderer::kDrawn, parent->mode) << "patch (" << node.x << ", " << node.y << ", " << node.level
                                                                      << ") direction " << d;
                }
            }
        }
        std::vector<Camera*> m_Cameras;
    };
}

TEST_F(TerrainRendererTest, AFarCameraDrawsTheRootWithTheBaseMap)
{
    TerrainData& terrain = NewBumpyTerrain();
    TerrainRenderer renderer(PPtr<TerrainData>(&terrain), Vector3f(100, 0, 0), 7);
    // The 64 cells per side make 4 x 4 finest patches, then 2 x 2, then the root: 16 + 4 + 1 = 21
    // nodes, with the root last.
    ASSERT_EQ(size_t(21), renderer.GetNodes().size());
    Camera& camera = Watch(Vector3f(132, 10, -20000), Vector3f(132, 10, 0));
    // The camera is about 20000 units away, far beyond the base-map distance of 50, so the base
    // map material is expected.
    Draw(renderer, camera, 50);
    // The error factor: (near / (near tan 30)) / ((5 x 2) / 960).
    EXPECT_NEAR(1.7320508f * 96.0f, renderer.GetErrorFactor(), 1e-2f);
    EXPECT_EQ(1, Count(renderer, TerrainRenderer::kDrawn));
    EXPECT_EQ(TerrainRenderer::kDrawn, renderer.GetNodes().back().mode);
    IntermediateRenderers& queued = camera.GetIntermediateRenderers();
    ASSERT_EQ(1u, queued.size());
    Kesto::Material* basemap = renderer.GetSplatMaterials().GetBasemapMaterial(nullptr);
    EXPECT_EQ(basemap->GetInstanceID(), queued[0]->GetMaterial(0).GetInstanceID());
    EXPECT_EQ(7, queued[0]->GetLightmapIndex());
    // The root's mesh spans the terrain at the renderer's position.
    Mesh* mesh = static_cast<IntermediateRenderer*>(queued[0])->GetMesh();
    ASSERT_NE(nullptr, mesh);
    // A patch has 17 x 17 vertices whatever its level, hence 289 for the root as well.
    EXPECT_EQ(289u, mesh->GetVertexCount());
    // The terrain starts at x = 100 and is 64 wide, so its centre is at 100 + 32 = 132.
    EXPECT_NEAR(132.0f, queued[0]->GetWorldAABB().GetCenter().x, 1e-3f);

    // The same distance inside the base-map distance: the splat pass instead.
    ClearIntermediateRenderers(queued);
    Draw(renderer, camera, 30000);
    ASSERT_EQ(1u, queued.size());
    int passes = 0;
    Kesto::Material** splats = renderer.GetSplatMaterials().GetSplatMaterials(nullptr, passes);
    EXPECT_EQ(splats[0]->GetInstanceID(), queued[0]->GetMaterial(0).GetInstanceID());
}

TEST_F(TerrainRendererTest, TheMaximumLevelStopsTheSplitAndNearPatchesAreFinest)
{
    TerrainData& terrain = NewBumpyTerrain();
    TerrainRenderer renderer(PPtr<TerrainData>(&terrain), Vector3f(0, 0, 0), -1);
    // The target is one unit off in z so that the view is not exactly vertical, where the up
    // vector could not fix the rotation.
    Camera& camera = Watch(Vector3f(8, 30, 8), Vector3f(8, 0, 9));
    // Level 2 is the root of this three-level tree, so even a close camera may not split it.
    Draw(renderer, camera, 1000, 2);
    EXPECT_EQ(1, Count(renderer, TerrainRenderer::kDrawn));
    EXPECT_EQ(TerrainRenderer::kDrawn, renderer.GetNodes().back().mode);

    ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    Draw(renderer, camera);
    EXPECT_GT(Count(renderer, TerrainRenderer::kDrawn), 1);
    const TerrainRenderer::QuadTreeNode* under = renderer.GetNode(0, 0, 0);
    EXPECT_EQ(TerrainRenderer::kDrawn, under->mode);
    // Each drawn patch queues one entry here, since the terrain needs a single splat pass.
    EXPECT_EQ(size_t(Count(renderer, TerrainRenderer::kDrawn)), camera.GetIntermediateRenderers().size());
    ExpectAtMostOneLevelBetweenNeighbours(renderer);
    // A patch at the terrain's border has a regular side there: bit 0 (x = 0) and bit 3 (y = 0).
    EXPECT_EQ(9, renderer.GetStitchMask(*under) & 9);
}

TEST_F(TerrainRendererTest, NeighbouringTerrainsSplitTheirCoarsePatchesAcrossTheBorder)
{
    TerrainData& left = NewBumpyTerrain();
    // Flat: its own selection draws its root alone.
    TerrainData& right = NewTerrainData(65, Vector3f(64, 20, 64));
    TerrainRenderer a(PPtr<TerrainData>(&left), Vector3f(0, 0, 0), -1);
    TerrainRenderer b(PPtr<TerrainData>(&right), Vector3f(64, 0, 0), -1);
    // The link is set on both sides, as each renderer walks only through its own neighbour
    // pointers.
    a.SetNeighbors(nullptr, nullptr, &b, nullptr);
    b.SetNeighbors(&a, nullptr, nullptr, nullptr);
    // Close above the left terrain's right edge: the left side is fine there.
    Camera& camera = Watch(Vector3f(63, 12, 2), Vector3f(63, 0, 3));
    a.RenderStep1(camera, 0, 5, 1000);
    b.RenderStep1(camera, 0, 5, 1000);
    // Before step 2 the flat terrain knows nothing of the fine patches next door, so its root at
    // level 2 touches patches at level 0.
    EXPECT_EQ(1, Count(b, TerrainRenderer::kDrawn));
    // Finest patches are 16 units wide, so (3, 0, 0) covers x from 48 to 64, right under the
    // camera.
    EXPECT_EQ(TerrainRenderer::kDrawn, a.GetNode(3, 0, 0)->mode);
    a.RenderStep2();
    b.RenderStep2();
    // The root is split, one level coarser than the fine patches beside it.
    EXPECT_EQ(TerrainRenderer::kSplit, b.GetNodes().back().mode);
    EXPECT_EQ(TerrainRenderer::kDrawn, b.GetNode(0, 0, 1)->mode);
    ExpectAtMostOneLevelBetweenNeighbours(a);
    ExpectAtMostOneLevelBetweenNeighbours(b);
    a.RenderStep3(camera, 0, true, nullptr);
    b.RenderStep3(camera, 0, true, nullptr);

    // The fine patch at the left terrain's corner meets the right terrain's: a regular side when
    // that one is drawn at the same level, a stitched one when it lies in a coarser patch.
    const TerrainRenderer::QuadTreeNode* corner = a.GetNode(3, 0, 0);
    ASSERT_EQ(TerrainRenderer::kDrawn, corner->mode);
    const TerrainRenderer::QuadTreeNode* across = b.GetNode(0, 0, 0);
    // Bit 1 stands for the right side and is set when that side is regular.
    EXPECT_EQ(across->mode != TerrainRenderer::kNotDrawn, (a.GetStitchMask(*corner) & 2) != 0);
}

TEST_F(TerrainRendererTest, DrawnPatchesKeepTheirMeshesAndOnlyTheirStripChanges)
{
    TerrainData& terrain = NewBumpyTerrain();
    TerrainRenderer renderer(PPtr<TerrainData>(&terrain), Vector3f(0, 0, 0), -1);
    Camera& camera = Watch(Vector3f(8, 30, 8), Vector3f(8, 0, 9));
    Draw(renderer, camera);
    // Instance IDs are compared, with 0 for no mesh, so a mesh that was destroyed and rebuilt is
    // noticed.
    std::vector<int32_t> meshes;
    for (const TerrainRenderer::QuadTreeNode& node : renderer.GetNodes())
        meshes.push_back(node.mesh ? node.mesh.Get()->GetInstanceID() : 0);
    ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    Draw(renderer, camera);
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        const TerrainRenderer::QuadTreeNode& node = renderer.GetNodes()[i];
        EXPECT_EQ(meshes[i], node.mesh ? node.mesh.Get()->GetInstanceID() : 0) << i;
        // Holding a mesh and being drawn must coincide: undrawn and split nodes keep none.
        EXPECT_EQ(node.mode == TerrainRenderer::kDrawn, bool(node.mesh)) << i;
    }
    // Far away: everything but the root lets its mesh go.
    TransformOf(camera.GetGameObject()).SetPosition(Vector3f(32, 10, -50000));
    ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    Draw(renderer, camera);
    int withMesh = 0;
    for (const TerrainRenderer::QuadTreeNode& node : renderer.GetNodes())
        withMesh += node.mesh ? 1 : 0;
    EXPECT_EQ(1, withMesh);
    EXPECT_TRUE(bool(renderer.GetNodes().back().mesh));
}

TEST_F(TerrainRendererTest, NewDataIsDrawnOnlyAfterAFullReload)
{
    TerrainData& first = NewBumpyTerrain();
    TerrainData& second = NewTerrainData(129, Vector3f(64, 20, 64));
    TerrainRenderer renderer(PPtr<TerrainData>(&first), Vector3f(0, 0, 0), -1);
    renderer.SetTerrainData(PPtr<TerrainData>(&second));
    // The tree still has the shape built from the 65-sample data, although the new data is already
    // set.
    EXPECT_EQ(2, renderer.GetLevels());
    EXPECT_EQ(size_t(21), renderer.GetNodes().size());
    renderer.ReloadAll();
    EXPECT_EQ(3, renderer.GetLevels());
    // With 128 cells per side there are 8 x 8 finest patches: 64 + 16 + 4 + 1 = 85 nodes, and one
    // more level.
    EXPECT_EQ(size_t(85), renderer.GetNodes().size());
}
