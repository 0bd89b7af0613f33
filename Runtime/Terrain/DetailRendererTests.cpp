/*
 * Runs DetailRenderer against a small grass terrain and checks its materials, cache contents,
 * queued draws, wave phase and reloads. The fixture builds the terrain and holds at most one
 * renderer at a time; each test registers the detail shaders, renders through a test camera and
 * reads the results back from the caches and the camera's renderer list. Expected values are
 * worked out from the grid of 4 x 4 patches of 16 units. Tests call Dispose themselves, since the
 * teardown only deletes the renderer.
 */
#include <cmath>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    class DetailRendererTest : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            TerrainTest::SetUp();
            RegisterTerrainShaders();
            // Both x and z span 64 units, which the resolution set below divides into 32 cells, so
            // a cell is 2 units wide.
            m_Terrain = &NewTerrainData(33, Vector3f(64, 10, 64));
            Texture2D& texture = NewTexture(16, ColorRGBA32(0, 200, 0, 255));
            DetailDatabase& db = m_Terrain->GetDetailDatabase();
            // 4 x 4 patches of 16 x 16 units; grass in every cell.
            db.SetDetailResolution(32, 8);
            dynamic_array<DetailPrototype> prototypes(2, DetailPrototype(), kMemTempAlloc);
            prototypes[0].prototypeTexture = PPtr<Texture2D>(&texture);
            prototypes[0].renderMode = kDetailMeshGrass;
            prototypes[1].prototypeTexture = PPtr<Texture2D>(&texture);
            prototypes[1].renderMode = kDetailBillboard;
            db.SetDetailPrototypes(prototypes);
            // Density 1 goes to layer 0 alone, so the grass prototype has instances and the
            // billboard prototype has none.
            std::vector<int> ones(32 * 32, 1);
            db.SetLayers(0, 0, 32, 32, 0, ones.data());
        }
        void TearDown() override
        {
            // The renderer goes before the base teardown, while the terrain it refers to is still
            // set up. Deleting null is harmless for tests that already deleted theirs.
            delete m_Renderer;
            m_Renderer = nullptr;
            TerrainTest::TearDown();
        }
        // Overwrites the stored pointer without deleting the old renderer, so a test that wants a
        // second one deletes the first. The lightmap index 3 is what the draw checks expect.
        DetailRenderer& NewRenderer(const Vector3f& position = Vector3f(0, 0, 0))
        {
            m_Renderer = new DetailRenderer(PPtr<TerrainData>(m_Terrain), position, 3);
            return *m_Renderer;
        }
        static std::vector<IntermediateRenderer*> Queued(Camera& camera)
        {
            IntermediateRenderers& list = camera.GetIntermediateRenderers();
            return std::vector<IntermediateRenderer*>(list.begin(), list.end());
        }
        // Returns the values stored in the renderer's own block, or null when there is no block or
        // the name was not set in it.
        static const float* Property(const IntermediateRenderer& renderer, const char* name)
        {
            const MaterialPropertyBlock* block = renderer.GetCustomProperties();
            if (block == nullptr)
                return nullptr;
            const int id = ShaderPropertyID(name).index;
            for (const MaterialPropertyBlock::Property& p : block->GetProperties())
                if (p.nameIndex == id)
                    return block->GetValues(p);
            return nullptr;
        }
        // The map is ordered by x + z * patch count, so the pairs come out row by row with x
        // running fastest.
        static std::vector<std::pair<int, int>> Keys(const DetailRenderer::Cache& cache)
        {
            std::vector<std::pair<int, int>> keys;
            for (const auto& entry : cache)
                keys.push_back({ entry.second.x, entry.second.z });
            return keys;
        }

        TerrainData* m_Terrain = nullptr;
        DetailRenderer* m_Renderer = nullptr;
    };
}

TEST_F(DetailRendererTest, MaterialsComeFromTheDetailShadersOrDiffuseWithOneError)
{
    RegisterVegetationShaders();
    {
        LogCapture log;
        DetailRenderer& renderer = NewRenderer();
        EXPECT_TRUE(log.entries().empty());
        const char* names[] = { "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
            "Hidden/TerrainEngine/Details/WavingDoublePass" };
        // The loop index doubles as the render mode, so this also pins the order of the shader
        // names.
        for (int mode = 0; mode < 3; ++mode)
        {
            Kesto::Material* material = renderer.GetMaterial(mode);
            ASSERT_NE(nullptr, material);
            EXPECT_STREQ(names[mode], material->GetShader()->GetName());
            EXPECT_FLOAT_EQ(0.375f, material->GetFloat(ShaderPropertyID("_Cutoff")));
            EXPECT_EQ(13, int(material->GetHideFlags()));
        }
        // The first renderer is disposed and deleted here because the second half needs a new one:
        // shaders are looked up only in the constructor.
        renderer.Dispose();
        delete m_Renderer;
        m_Renderer = nullptr;
    }
    // Registering just the terrain shaders again leaves the detail shaders missing and Diffuse
    // present. Three modes fall back, yet one error is expected.
    RemoveTerrainShaders();
    RegisterTerrainShaders();
    LogCapture log;
    DetailRenderer& renderer = NewRenderer();
    EXPECT_EQ(1, log.Count("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings."));
    EXPECT_STREQ("Diffuse", renderer.GetMaterial(1)->GetShader()->GetName());
    renderer.Dispose();
}

TEST_F(DetailRendererTest, PatchesWithinReachAreBuiltDrawnAndEvicted)
{
    RegisterVegetationShaders();
    // The terrain is moved 100 units along x, so the camera at world x = 104 is at 4 in terrain
    // space. Mixing up the two spaces would change the patches and the properties checked below.
    DetailRenderer& renderer = NewRenderer(Vector3f(100, 0, 0));
    // Over the terrain's first patch, looking along +z across it.
    Camera& camera = NewCamera(Vector3f(104, 5, 4), Vector3f(104, 0, 40));
    renderer.Render(camera, 10, 4, 1);
    // Camera patch (0, 0) (4 x 4 / 64 + 0.5 truncated), reach ceil(4 x 10 / 64) + 1 = 2: x and z 0..2.
    const std::vector<std::pair<int, int>> expected = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } };
    EXPECT_EQ(expected, Keys(renderer.GetCache(kDetailMeshGrass)));
    EXPECT_EQ(expected, Keys(renderer.GetCache(kDetailBillboard)));
    // The billboard prototype has no densities: its entries are empty.
    for (const auto& entry : renderer.GetCache(kDetailBillboard))
        EXPECT_TRUE(entry.second.empty);
    // Within 10 units of (4, 5, 4) and in view: patch (0, 0) only; (1, 0) starts at x = 16.
    std::vector<IntermediateRenderer*> queued = Queued(camera);
    ASSERT_EQ(1u, queued.size());
    // The first map entry has key 0, which is patch (0, 0).
    EXPECT_EQ(renderer.GetCache(kDetailMeshGrass).begin()->second.mesh.Get(), queued[0]->GetMesh());
    EXPECT_EQ(4, queued[0]->GetLayer());
    EXPECT_FALSE(queued[0]->GetCastShadows());
    EXPECT_TRUE(queued[0]->GetReceiveShadows());
    EXPECT_EQ(3, queued[0]->GetLightmapIndex());
    EXPECT_EQ(renderer.GetMaterial(kDetailMeshGrass), static_cast<Kesto::Material*>(queued[0]->GetMaterial(0)));
    // The draw matrix carries the terrain position, because the patch meshes are built in terrain
    // space.
    EXPECT_EQ(Vector3f(100, 0, 0), queued[0]->GetTransformInfo().worldMatrix.GetPosition());

    const float* distance = Property(*queued[0], "_maxDistanceSqr");
    ASSERT_NE(nullptr, distance);
    // The squared view distance, 10 * 10; the camera position carries its inverse, 0.01, in the
    // fourth component.
    EXPECT_FLOAT_EQ(100, distance[0]);
    const float* position = Property(*queued[0], "_CameraPosition");
    EXPECT_FLOAT_EQ(4, position[0]);
    EXPECT_FLOAT_EQ(5, position[1]);
    EXPECT_FLOAT_EQ(0.01f, position[3]);
    const float* wave = Property(*queued[0], "_WaveAndDistance");
    // Speed 0.5 * 0.4 = 0.2, and amount 0.5 * 6 = 3 for the grass mode.
    EXPECT_FLOAT_EQ(0.2f, wave[1]);
    EXPECT_FLOAT_EQ(3, wave[2]);
    EXPECT_FLOAT_EQ(100, wave[3]);
    const float* tint = Property(*queued[0], "_WavingTint");
    EXPECT_FLOAT_EQ(0.7f, tint[0]);
    const float* right = Property(*queued[0], "_CameraRight");
    const float* up = Property(*queued[0], "_CameraUp");
    // Right of a camera looking along +z is +x; up is its own up axis, tilted by the downward look.
    EXPECT_NEAR(1, right[0], 1e-5f);
    // The look direction is (0, -5, 36), whose squared length is 25 + 1296 = 1321. The up axis at
    // right angles to it is (0, 36, 5) over the same length, so y is about 0.99.
    EXPECT_NEAR(36 / std::sqrt(1321.0f), up[1], 1e-5f);
    EXPECT_EQ(0.0f, up[3]);
    // The terrain's detail atlas is the materials' texture.
    EXPECT_EQ(m_Terrain->GetDetailDatabase().GetAtlasTexture(),
        renderer.GetMaterial(kDetailMeshGrass)->GetTexture(ShaderPropertyID("_MainTex")));

    // Far beyond the terrain: the border patch is looked at, the rest evicted, and nothing drawn,
    // not even the entries that were visible to the last render.
    ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    // In terrain space x is 900, giving 900 * 4 / 64 + 0.5 = 56.75, which is limited to 10. A view
    // distance of 0 still leaves a reach of 1, so the range 9..11 clamps to column 3; z ends up in
    // row 3 the same way.
    TransformOf(camera.GetGameObject()).SetPosition(Vector3f(1000, 5, 1000));
    renderer.Render(camera, 0, 4, 1);
    EXPECT_EQ((std::vector<std::pair<int, int>> { { 3, 3 } }), Keys(renderer.GetCache(kDetailMeshGrass)));
    EXPECT_TRUE(Queued(camera).empty());
    EXPECT_EQ(2, renderer.GetRenderCount());
    renderer.Dispose();
}

TEST_F(DetailRendererTest, TheWavePhaseAdvancesOnEveryCall)
{
    RegisterVegetationShaders();
    TimeManager& time = GetTimeManager();
    // A fixed capture rate gives both renders the same step; the expected phase uses the delta
    // read back from the manager.
    time.SetCaptureFramerate(25);
    time.Update();
    time.Update();
    DetailRenderer& renderer = NewRenderer();
    Camera& camera = NewCamera(Vector3f(4, 5, 4), Vector3f(4, 0, 40));
    const float dt = time.GetDeltaTime();
    renderer.Render(camera, 10, 0, 1);
    // No time update runs between the two renders, yet the phase moves by a full step each time.
    renderer.Render(camera, 10, 0, 1);
    EXPECT_FLOAT_EQ(2 * 0.5f * dt * 0.05f, renderer.GetWaveTime());
    // A terrain without patches still advances the wave.
    m_Terrain->GetDetailDatabase().SetDetailResolution(0, 8);
    // With no patches Render returns early, but only after adding the wave step, so a third step
    // is expected.
    renderer.Render(camera, 10, 0, 1);
    EXPECT_FLOAT_EQ(3 * 0.5f * dt * 0.05f, renderer.GetWaveTime());
    // The time manager is shared, so the capture rate is put back to 0 for whatever runs next.
    time.SetCaptureFramerate(0);
    renderer.Dispose();
}

TEST_F(DetailRendererTest, DensityIsClampedAndReloadsStayInsideTheGrid)
{
    RegisterVegetationShaders();
    DetailRenderer& renderer = NewRenderer();
    Camera& camera = NewCamera(Vector3f(40, 5, 40), Vector3f(40, 0, 80));
    // The reach would be ceil(4 * 200 / 64) + 1 = 14 and is limited to 10, which still covers the
    // whole grid: 16 entries. The density of 2 is clamped to 1.
    renderer.Render(camera, 200, 0, 2);
    // A reference to the live cache, so the later checks see the effect of each reload.
    const DetailRenderer::Cache& cache = renderer.GetCache(kDetailMeshGrass);
    ASSERT_EQ(16u, cache.size());
    // A patch has 8 * 8 = 64 cells with one grass instance each, at four vertices per instance.
    EXPECT_EQ(64u * 4u, cache.begin()->second.mesh->GetVertexCount());

    // Only the dirty patch's entries go.
    DetailDatabase& db = m_Terrain->GetDetailDatabase();
    const int two[1] = { 2 };
    // Patch x = 1, z = 2 in a grid 4 wide, so key 9.
    db.GetPatches()[1 + 2 * 4].dirty = true;
    renderer.ReloadDirtyDetails();
    EXPECT_EQ(15u, cache.size());
    EXPECT_EQ(0u, cache.count(1 + 2 * 4));
    // ReloadDirtyDetails leaves the flags set, so they are reset here before checking that a clean
    // grid loses nothing.
    db.ResetDirtyDetails();
    renderer.ReloadDirtyDetails();
    EXPECT_EQ(15u, cache.size());
    db.SetLayers(0, 0, 1, 1, 0, two);

    // A smaller grid: entries naming patches outside it, or under another patch's key, go.
    db.SetDetailResolution(16, 8);
    // The grid is now 2 x 2. Patch (0, 1) was stored under key 4 and would now be key 2, so it
    // goes although it lies inside; only the first two patches of row 0 keep both their place and
    // their key.
    renderer.ReloadDirtyDetails();
    EXPECT_EQ((std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 0 } }), Keys(cache));
    // Negative density counts as 0: nothing is built.
    std::vector<int> ones(16 * 16, 1);
    // The new grid needs densities again: Render skips empty patches before making entries, and
    // the loop below would then have nothing to check.
    db.SetLayers(0, 0, 16, 16, 0, ones.data());
    // Density takes effect only when a mesh is built, so the cached meshes must go before the
    // negative value can show.
    renderer.ReloadAllDetails();
    renderer.Render(camera, 200, 0, -1);
    for (const auto& entry : cache)
        EXPECT_TRUE(entry.second.empty);
    renderer.Dispose();
}
