/*
 * Checks how terrain trees are split by distance into meshes, single billboards and cached leaf
 * meshes, and how those draws reach the camera. The fixture builds a 1000 by 1000 terrain with one
 * tree prototype; a test adds instances to its database, creates the renderer, renders through a
 * camera, then reads the renderer's lists and the intermediate renderers queued on that camera.
 * Draws stay queued until cleared, so a test that reads the queue after a second render empties it
 * in between. The renderer keeps its distances squared, which is why a limit of 40 shows up as
 * 1600.
 */
#include <cmath>
#include <vector>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Runtime/Terrain/TreeImposterTexture.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
    // The name must match the BillboardShader dependency in the tree shader below, which refers to
    // this shader by that string.
    const char kBillboard[] = "Shader \"Hidden/TestTreeBillboard\" { SubShader { Pass { } } }";
    const char kTreeShader[] =
        "Shader \"TestTree\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) _Cutoff (\"Cutoff\", Float) = 0.25 }"
        " SubShader { Pass { } } Dependency \"BillboardShader\" = \"Hidden/TestTreeBillboard\" }";

    // Owns the renderer under test and holds the prefab and terrain it draws. A tree's position is
    // a fraction of the terrain size, and the renderer sits at the origin, so 0.51 in z means
    // world z 510.
    class TreeRendererTest : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            TerrainTest::SetUp();
            // The capabilities are forced on so that the imposter atlas counts as supported
            // whatever device the tests run with; the atlas test asserts exactly that.
            GetGraphicsCaps().hasRenderToTexture = true;
            GetGraphicsCaps().hasVertexPrograms = true;
            GetGraphicsCaps().renderTextureFormatSupported[0] = true;
            GetGraphicsCaps().maxRenderTextureSize = 4096;
            RegisterTerrainShaders();
            RegisterVegetationShaders();
            // Registered before the tree shader that names it as a dependency.
            NewShader(kBillboard, "Hidden/TestTreeBillboard");
            Kesto::Material& material = NewMaterial(NewShader(kTreeShader, nullptr));
            // A tree 10 high and 4 wide standing on its pivot.
            Mesh& mesh = NewBoxMesh(AABB(Vector3f(0, 5, 0), Vector3f(2, 5, 2)));
            m_Prefab = &NewPrefab("Tree", &mesh, { &material });
            m_Terrain = &NewTerrainData(33, Vector3f(1000, 10, 1000));
            // One prototype, so the atlas gets a single slot. PlantAt leaves the instance's
            // prototype index at its default.
            dynamic_array<TreePrototype> prototypes(1, TreePrototype(), kMemTempAlloc);
            prototypes[0].prefab = PPtr<Kesto::GameObject>(m_Prefab);
            Trees().SetTreePrototypes(prototypes);
        }
        // The renderer holds a plain pointer to the terrain's tree database, so it has to go
        // before the base class tears down the objects behind it. Tests that made no renderer
        // delete a null pointer, which does nothing.
        void TearDown() override
        {
            delete m_Renderer;
            m_Renderer = nullptr;
            TerrainTest::TearDown();
        }
        TreeDatabase& Trees() { return m_Terrain->GetTreeDatabase(); }
        // A tree at the distance along +z from (500, 0, 500).
        void PlantAt(float distance, const ColorRGBA32& color = ColorRGBA32(255, 255, 255, 255))
        {
            TreeInstance tree;
            // Converts metres to the terrain's 0 to 1 range: a distance of 10 gives 510 / 1000 =
            // 0.51. A negative distance puts the tree behind the viewer, as -8 gives z 492.
            tree.position = Vector3f(0.5f, 0, (500 + distance) / 1000);
            tree.color = color;
            // Goes straight into the instance list without telling a renderer, so plant before
            // NewRenderer, or call ReloadTrees afterwards.
            Trees().GetInstances().push_back(tree);
        }
        // Call this at most once per test: the fixture keeps one pointer, and TearDown deletes
        // just the renderer it refers to.
        TreeRenderer& NewRenderer(int lightmapIndex = -1)
        {
            m_Renderer = new TreeRenderer(Trees(), Vector3f(0, 0, 0), lightmapIndex);
            return *m_Renderer;
        }
        Camera& Viewer()
        {
            // Stands at the point PlantAt measures from and looks along +z, so trees at positive
            // distances are in view.
            Camera& camera = NewCamera(Vector3f(500, 1, 500), Vector3f(500, 1, 600));
            // Beyond the default tree distance of 5000, so the tree distance does the culling and
            // not the camera's far plane.
            camera.SetFar(10000);
            return camera;
        }
        // Returns null both when the renderer has no property block and when the block lacks the
        // name; tests use the second case to tell mesh trees from billboards. Read the values
        // before the renderers are cleared, since the pointer comes from the renderer's own block.
        static const float* Property(const IntermediateRenderer& renderer, const char* name)
        {
            const MaterialPropertyBlock* block = renderer.GetCustomProperties();
            if (block == nullptr)
                return nullptr;
            for (const MaterialPropertyBlock::Property& p : block->GetProperties())
                if (p.nameIndex == ShaderPropertyID(name).index)
                    return block->GetValues(p);
            return nullptr;
        }
        // Copies the pointers in queue order, not the renderers themselves, so take a new list
        // after clearing the queue.
        static std::vector<IntermediateRenderer*> Queued(Camera& camera)
        {
            IntermediateRenderers& list = camera.GetIntermediateRenderers();
            return std::vector<IntermediateRenderer*>(list.begin(), list.end());
        }

        Kesto::GameObject* m_Prefab = nullptr;
        TerrainData* m_Terrain = nullptr;
        // Owned here and null until NewRenderer; TearDown deletes it, while the prefab and terrain
        // are left to the base class.
        TreeRenderer* m_Renderer = nullptr;
    };
}

TEST(TreeRendererMathTest, HorizontalDistanceAndTheBend)
{
    // Centre and half extents: the box covers x from -1 to 1 and z from -2 to 2.
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 100, 2));
    // Inside that footprint the distance is 0, even 400 above the top of the box.
    EXPECT_EQ(0.0f, SqrHorizontalDistance(box, Vector3f(0.5f, 500, -1.5f)));
    // x = -3 lies 2 outside -1 and z = 5 lies 3 outside 2, giving 2 x 2 + 3 x 3 = 13 with no
    // square root taken.
    EXPECT_FLOAT_EQ(4 + 9, SqrHorizontalDistance(box, Vector3f(-3, 0, 5)));
    EXPECT_FLOAT_EQ(16, SqrHorizontalDistance(box, Vector3f(5, -50, 0)));

    // Wind zones are global, so one left behind would add wind here. With the list empty, even a
    // bend of 1 and a nonzero time must give no rotation.
    GetWindZones().clear();
    TreeWind wind;
    const Matrix4x4f none = ComputeTreeBend(AABB(Vector3f(3, 0, 4), Vector3f(1, 1, 1)), 1, 12.5f, wind);
    EXPECT_EQ(TreeWind(0, 0, 0, 0), wind);
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(identity.m_Data[i], none.m_Data[i], 1e-6f);
}

TEST_F(TreeRendererTest, WindBendsSevenDegreesPerUnit)
{
    Kesto::GameObject& go = NewObject("Wind", Vector3f(0, 0, 0), "WindZone");
    WindZone& zone = Get<WindZone>(go);
    // Without pulses and turbulence just the steady main wind of 2 is left, so the expected angle
    // does not depend on time or noise.
    zone.SetWindPulseMagnitude(0);
    zone.SetWindTurbulence(0);
    zone.SetWindMain(2);
    TreeWind wind;
    const Matrix4x4f bend = ComputeTreeBend(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0.5f, 0, wind);
    // The first three components are wind direction times strength: an unrotated zone blows along
    // +z with strength 2.
    EXPECT_EQ(TreeWind(0, 0, 2, 0), wind);
    // Wind along +z tips the top towards +z by 0.5 x 7 x 2 = 7 degrees about +x.
    const Vector3f top = bend.MultiplyVector3(Vector3f(0, 1, 0));
    EXPECT_NEAR(std::sin(7 * 0.017453292f), top.z, 1e-5f);
    EXPECT_NEAR(std::cos(7 * 0.017453292f), top.y, 1e-5f);
}

TEST_F(TreeRendererTest, WithoutMaterialsTheRendererStaysInactive)
{
    dynamic_array<TreePrototype> none(1, TreePrototype(), kMemTempAlloc);
    LogCapture log;
    // Replaces the fixture's prototype with one that has no prefab, and so no material to draw
    // with.
    Trees().SetTreePrototypes(none);
    // With a tree planted, the empty queue at the end comes from the inactive renderer and not
    // from an empty terrain.
    PlantAt(10);
    TreeRenderer& renderer = NewRenderer();
    EXPECT_FALSE(renderer.IsActive());
    Camera& camera = Viewer();
    // An inactive renderer has a null database, so each of these calls has to return without
    // touching it.
    renderer.Render(camera, dynamic_array<Light*>(kMemTempAlloc), TreeRenderArguments());
    renderer.InvalidateImposters();
    renderer.ReloadTrees();
    EXPECT_TRUE(Queued(camera).empty());
}

TEST_F(TreeRendererTest, DistancesFadeAndSquash)
{
    PlantAt(10);
    PlantAt(50);
    PlantAt(70);
    PlantAt(150);
    TreeRenderer& renderer = NewRenderer(3);
    Camera& camera = Viewer();
    TreeRenderArguments args;
    // The bands are meshes up to 40, a fade from 40 to 40 + 20 = 60, billboards from there to 100,
    // and nothing beyond.
    args.billboardStartDistance = 40;
    args.treeDistance = 100;
    args.crossFadeLength = 20;
    args.layer = 5;
    renderer.Render(camera, dynamic_array<Light*>(kMemTempAlloc), args);
    EXPECT_FLOAT_EQ(10000, renderer.GetTreeDistanceSqr());
    EXPECT_FLOAT_EQ(1600, renderer.GetMeshDistanceSqr());
    EXPECT_FLOAT_EQ(20, renderer.GetCrossFade());
    EXPECT_FLOAT_EQ(3600, renderer.GetFadeEndSqr());
    // 10 and 50 are meshes, farthest first; 70 a single billboard; 150 beyond the tree distance.
    ASSERT_EQ(2u, renderer.GetMeshTrees().size());
    // 0.55 is the tree at 50, ahead of the one at 10 because the list runs from far to near.
    EXPECT_FLOAT_EQ(0.55f, renderer.GetMeshTrees()[0].position.z);
    ASSERT_EQ(1u, renderer.GetBillboards().size());
    EXPECT_FLOAT_EQ(0.57f, renderer.GetBillboards()[0].position.z);

    std::vector<IntermediateRenderer*> queued = Queued(camera);
    // The single-billboard mesh, then the two mesh trees.
    ASSERT_EQ(3u, queued.size());
    // The shared billboard material identifies this draw; mesh trees use the material of their
    // prototype.
    EXPECT_EQ(renderer.GetBillboardMaterial(), static_cast<Kesto::Material*>(queued[0]->GetMaterial(0)));
    const float* distances = Property(*queued[0], "_TreeBillboardDistances");
    ASSERT_NE(nullptr, distances);
    // The first component carries the squared tree distance, 100 x 100.
    EXPECT_FLOAT_EQ(10000, distances[0]);
    // At 50: s = 0.5, fade 0.5, squash 0.52, no shadows.
    IntermediateRenderer& half = *queued[1];
    EXPECT_FLOAT_EQ(0.52f, Property(half, "_SquashAmount")[0]);
    EXPECT_FALSE(half.GetCastShadows());
    EXPECT_FALSE(half.GetReceiveShadows());
    EXPECT_FLOAT_EQ(0.5f, Property(half, "_Cutoff")[0] * 2);
    // Tree meshes do not take the terrain's own index: the renderer was created with 3, yet the
    // draw carries 254.
    EXPECT_EQ(254, half.GetLightmapIndex());
    EXPECT_EQ(5, half.GetLayer());
    IntermediateRenderer& near = *queued[2];
    EXPECT_FLOAT_EQ(1, Property(near, "_SquashAmount")[0]);
    EXPECT_TRUE(near.GetCastShadows());
    EXPECT_EQ(Vector3f(500, 0, 510), near.GetTransformInfo().worldMatrix.GetPosition());
    const float* scale = Property(near, "_Scale");
    EXPECT_EQ(Vector4f(1, 1, 1, 1), Vector4f(scale[0], scale[1], scale[2], scale[3]));
    const float* squash = Property(near, "_SquashPlaneNormal");
    // The normal's z is 1 because the tree stands straight ahead of a camera that looks along +z.
    EXPECT_NEAR(1, squash[2], 1e-5f);

    // No cross-fade: every mesh tree at full fade with shadows.
    args.crossFadeLength = -1;
    // Drops the draws of the first render, so that the loop below sees those of the second alone.
    ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    renderer.Render(camera, dynamic_array<Light*>(kMemTempAlloc), args);
    // A negative length is treated as 0. The band then ends at 40, which leaves the tree at 50
    // past it.
    EXPECT_EQ(0.0f, renderer.GetCrossFade());
    for (IntermediateRenderer* r : Queued(camera))
    {
        // Billboard draws have no squash amount, so this picks out the mesh trees.
        if (Property(*r, "_SquashAmount") != nullptr)
        {
            EXPECT_TRUE(r->GetCastShadows());
        }
    }

    // The billboard start beyond the tree distance: no cross-fade band, leaves past 50 culled.
    args.billboardStartDistance = 80;
    args.treeDistance = 50;
    args.crossFadeLength = 10;
    renderer.Render(camera, dynamic_array<Light*>(kMemTempAlloc), args);
    // The mesh range is cut to the tree distance: the smaller of 80 and 50, squared. That leaves
    // no room for a fade of 10, nor for billboards behind it.
    EXPECT_FLOAT_EQ(2500, renderer.GetMeshDistanceSqr());
    EXPECT_EQ(0.0f, renderer.GetCrossFade());
    EXPECT_TRUE(renderer.GetBillboards().empty());
}

TEST_F(TreeRendererTest, MeshTreeLimitLightsAndTheImposterAtlas)
{
    for (int i = 0; i < 5; ++i)
        PlantAt(10 + float(i));
    TreeRenderer& renderer = NewRenderer();
    Camera& camera = Viewer();
    dynamic_array<Light*> lights(kMemTempAlloc);
    for (int i = 0; i < 2; ++i)
    {
        Kesto::GameObject& go = NewObject("Light", Vector3f(0, 0, 0), "Light");
        Light& light = Get<Light>(go);
        light.SetColor(ColorRGBA(1, 0.5f, 0.25f, 1));
        light.SetIntensity(2);
        lights.push_back(&light);
    }
    ShaderLang::PropertySheet& globals = *ShaderLang::GetGlobalProperties();
    // Stale values in a slot that two lights do not fill. The zeros expected after the render show
    // that unused slots are overwritten instead of keeping an earlier camera's lights.
    globals.SetVector(ShaderPropertyID("_TerrainTreeLightColors3"), Vector4f(9, 9, 9, 9));
    TreeRenderArguments args;
    // All five trees stand within the mesh distance of 50, so it is this limit alone that turns
    // them into billboards.
    args.maxMeshTrees = 0;
    renderer.Render(camera, lights, args);
    // All five within the fade band become single billboards.
    EXPECT_TRUE(renderer.GetMeshTrees().empty());
    EXPECT_EQ(5u, renderer.GetBillboards().size());
    const Vector4f* color0 = globals.FindVector(ShaderPropertyID("_TerrainTreeLightColors0"));
    ASSERT_NE(nullptr, color0);
    // Colour times intensity, alpha included: (1, 0.5, 0.25, 1) x 2.
    EXPECT_EQ(Vector4f(2, 1, 0.5f, 2), *color0);
    EXPECT_EQ(Vector4f(0, 0, 0, 0), *globals.FindVector(ShaderPropertyID("_TerrainTreeLightColors3")));
    // An unrotated light shines along +z: the direction towards it is -z.
    EXPECT_EQ(Vector4f(0, 0, -1, 0), *globals.FindVector(ShaderPropertyID("_TerrainTreeLightDirections1")));

    // The atlas: one slot for the one prototype, rendered once, again only after a turn.
    TreeImposterTexture* imposters = renderer.GetImposters();
    ASSERT_NE(nullptr, imposters);
    ASSERT_TRUE(imposters->IsSupported());
    ASSERT_NE(nullptr, imposters->GetTexture());
    EXPECT_STREQ("Tree Imposter Texture", imposters->GetTexture()->GetName());
    EXPECT_STREQ("Imposter Camera", imposters->GetCamera()->GetGameObject().GetName());
    EXPECT_EQ(1u, imposters->GetAreas().size());
    // Counted after the first render, so the checks below measure just what the later renders add.
    const int renders = imposters->GetRenderCount();
    EXPECT_GE(renders, 1);
    renderer.Render(camera, lights, args);
    Transform& turn = TransformOf(camera.GetGameObject());
    // A turn this small reuses the atlas, while 0.3 degrees redraws it, so the tolerance lies
    // between the two.
    turn.SetLocalEulerAngles(Vector3f(0, 0.05f, 0));
    renderer.Render(camera, lights, args);
    // The texture still exists, so the unchanged count means that its old content was reused.
    ASSERT_TRUE(imposters->GetTexture()->IsCreated());
    EXPECT_EQ(renders, imposters->GetRenderCount());
    turn.SetLocalEulerAngles(Vector3f(0, 0.3f, 0));
    renderer.Render(camera, lights, args);
    EXPECT_EQ(renders + 1, imposters->GetRenderCount());
    renderer.InvalidateImposters();
    // A stored angle that is not finite equals no camera angle, so the atlas cannot pass for up to
    // date.
    EXPECT_FALSE(std::isfinite(imposters->GetAngleX()));
}

TEST_F(TreeRendererTest, TheListsKeptBetweenFramesStayOffTheTemporaryStack)
{
    // Trees from 10 to 29.5, all within mesh range, so the limit of 3 below pushes the rest into
    // the billboard list.
    for (int i = 0; i < 40; ++i)
        PlantAt(10 + float(i) * 0.5f);
    TreeRenderer& renderer = NewRenderer();
    Camera& camera = Viewer();
    dynamic_array<Light*> lights(kMemTempAlloc);
    TreeRenderArguments args;
    // A limit below the visible count makes the renderer rebuild its mesh list each frame.
    args.maxMeshTrees = 3;
    // May be null. The size checks are then skipped, and the label checks at the end still apply.
    StackAllocator* stack = GetMemoryManager().GetCurrentThreadTempAllocator();
    // Measured after the renderer, camera and light list exist, so whatever they took from the
    // stack is part of the baseline.
    const size_t before = stack != nullptr ? stack->GetAllocatedMemorySize() : 0;
    for (int frame = 0; frame < 20; ++frame)
    {
        renderer.Render(camera, lights, args);
        // Temporary memory is a stack: a list that outlived the frame on it would show up as a
        // larger size here.
        if (stack != nullptr)
            EXPECT_EQ(before, stack->GetAllocatedMemorySize()) << "frame " << frame;
    }
    EXPECT_EQ(3u, renderer.GetMeshTrees().size());
    EXPECT_FALSE(renderer.GetBillboards().empty());
    EXPECT_NE(kMemTempAlloc, renderer.GetMeshTrees().get_label());
    EXPECT_NE(kMemTempAlloc, renderer.GetVisibleLeaves().get_label());
}

TEST_F(TreeRendererTest, PrototypesWithoutASlotAreDrawnAsMeshes)
{
    PlantAt(70);
    TreeRenderer& renderer = NewRenderer();
    // A second prototype appears after the renderer laid out its atlas.
    dynamic_array<TreePrototype> prototypes(Trees().GetTreePrototypes());
    prototypes.push_back(prototypes[0]);
    Trees().GetTreePrototypes() = prototypes;
    Trees().RefreshPrototypes();
    // Moves the tree to the new prototype, for which the atlas has no slot. ReloadTrees below
    // picks up the changed instance but gives the prototype no slot.
    Trees().GetInstances()[0].index = 1;
    renderer.ReloadTrees();
    Camera& camera = Viewer();
    TreeRenderArguments args;
    args.billboardStartDistance = 40;
    args.treeDistance = 100;
    // Without a fade band the tree at 70 is well past the mesh distance of 40 and would normally
    // be a billboard. Having no imposter to show, it has to stay a mesh or it would vanish.
    args.crossFadeLength = 0;
    renderer.Render(camera, dynamic_array<Light*>(kMemTempAlloc), args);
    EXPECT_TRUE(renderer.GetBillboards().empty());
    ASSERT_EQ(1u, renderer.GetMeshTrees().size());
}

TEST_F(TreeRendererTest, DistantLeavesAreCachedBillboardMeshesSortedBySector)
{
    for (int i = 0; i < 20; ++i)
    {
        TreeInstance tree;
        // A grid of 5 columns and 4 rows spaced 1 unit apart, from (500, 800) to (504, 803). At
        // 300 from the camera it lies far past the fade end of 50 + 5, so the whole leaf is drawn
        // from its cached mesh.
        tree.position = Vector3f(0.5f + 0.001f * float(i % 5), 0, 0.8f + 0.001f * float(i / 5));
        Trees().GetInstances().push_back(tree);
    }
    TreeRenderer& renderer = NewRenderer();
    Camera& camera = Viewer();
    renderer.Render(camera, dynamic_array<Light*>(kMemTempAlloc), TreeRenderArguments());
    ASSERT_EQ(1u, renderer.GetVisibleLeaves().size());
    TreePartitionNode& leaf = *renderer.GetVisibleLeaves()[0];
    ASSERT_EQ(1u, leaf.billboardMeshes.size());
    Mesh* mesh = leaf.billboardMeshes[0].Get();
    ASSERT_NE(nullptr, mesh);
    // Four vertices for each of the 20 trees.
    EXPECT_EQ(80u, mesh->GetVertexCount());
    EXPECT_EQ(32u, mesh->GetVertexData().GetStreams()[0].stride);
    EXPECT_EQ(7, leaf.sortedSector);
    // Seen from the south (sector 7, direction -z): the northernmost row first.
    const uint16_t* indices = mesh->GetSubMeshIndexPointer(0);
    // Quads are drawn back to front. The farthest row holds trees 15 to 19, so the first index is
    // 4 x 15 = 60.
    EXPECT_EQ(4 * 15, indices[0]);
    // The tree's quad: M = 10, uv0.y = -5, uv1 = (-2, -B = 0).
    Vector2f uv0[4], uv1[4];
    StrideIterator<Vector2f> u0 = mesh->GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    StrideIterator<Vector2f> u1 = mesh->GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
    for (int v = 0; v < 4; ++v)
    {
        uv0[v] = u0[v];
        uv1[v] = u1[v];
    }
    // Vertex 0 is a bottom corner and vertex 3 a top one: 5 below and 5 above the middle of a tree
    // 10 high.
    EXPECT_FLOAT_EQ(-5, uv0[0].y);
    EXPECT_FLOAT_EQ(5, uv0[3].y);
    // The factor 2 on both sides cancels out: the corner's x offset is -1.9, just inside the
    // tree's half width of 2.
    EXPECT_FLOAT_EQ(-1.9f * 2, uv1[0].x * 2);
    // Heights here count from the pivot, so the quad runs from 0 at the foot to 10 at the top.
    EXPECT_FLOAT_EQ(0, uv1[0].y);
    EXPECT_FLOAT_EQ(10, uv1[3].y);
    EXPECT_FLOAT_EQ(renderer.GetImposters()->GetAreas()[0].x, uv0[0].x);

    // The same sector keeps the mesh and its order; out of range the mesh goes.
    const int id = mesh->GetInstanceID();
    renderer.Render(camera, dynamic_array<Light*>(kMemTempAlloc), TreeRenderArguments());
    // An equal ID shows that the mesh was kept and not rebuilt.
    EXPECT_EQ(id, leaf.billboardMeshes[0]->GetInstanceID());
    TreeRenderArguments near;
    // The leaf is about 300 away, so a tree distance of 100 culls it and releases its mesh.
    near.treeDistance = 100;
    renderer.Render(camera, dynamic_array<Light*>(kMemTempAlloc), near);
    EXPECT_TRUE(renderer.GetVisibleLeaves().empty());
    // Looked up by ID because the mesh pointer must not be used once the mesh is destroyed.
    EXPECT_EQ(nullptr, Object::FindByInstanceID(id));
}

TEST_F(TreeRendererTest, AMissingBillboardShaderFallsBackToDiffuse)
{
    // After this pair of calls the billboard shader can no longer be found, while Diffuse still
    // can.
    RemoveTerrainShaders();
    RegisterTerrainShaders();
    PlantAt(10);
    // Has to be in place before the renderer is made, because the constructor is what looks up the
    // shader and logs.
    LogCapture log;
    TreeRenderer& renderer = NewRenderer();
    EXPECT_EQ(1, log.Count("Unable to find shaders used for the terrain engine."));
    EXPECT_STREQ("Diffuse", renderer.GetBillboardMaterial()->GetShader()->GetName());
}

TEST_F(TreeRendererTest, BillboardListsBeyondSixteenBitIndexesSplitIntoMeshes)
{
    PlantAt(10);
    TreeRenderer& renderer = NewRenderer();
    // One tree more than a mesh holds. 16384 trees x 4 vertices = 65536, exactly what 16-bit
    // indices 0 to 65535 can address.
    dynamic_array<TreeInstance> many(16385, Trees().GetInstances()[0], kMemTempAlloc);
    dynamic_array<OwnedObject<Mesh> > meshes(kMemTempAlloc);
    renderer.UpdateBillboardMeshes(meshes, many, true, true);
    ASSERT_EQ(2u, meshes.size());
    EXPECT_EQ(4u * 16384u, meshes[0]->GetVertexCount());
    EXPECT_EQ(4u, meshes[1]->GetVertexCount());
    Mesh::TemporaryIndexContainer indices;
    meshes[1]->GetSubMeshTriangles(indices, 0);
    // Indices start again at 0 in each mesh, and the two triangles of a quad share the edge from 1
    // to 2.
    EXPECT_EQ((std::vector<uint32_t> { 0, 1, 2, 2, 1, 3 }), std::vector<uint32_t>(indices.begin(), indices.end()));
    // Fewer trees later: the spare mesh goes.
    const int spare = meshes[1]->GetInstanceID();
    many.resize_uninitialized(3);
    renderer.UpdateBillboardMeshes(meshes, many, true, true);
    EXPECT_EQ(1u, meshes.size());
    EXPECT_EQ(nullptr, Object::FindByInstanceID(spare));
    // This list belongs to the test and not to the renderer, so the test destroys the mesh that is
    // left.
    for (OwnedObject<Mesh>& mesh : meshes)
        mesh.Destroy();
}

// Shadows of trees out of view for a directional light shining forward and down from behind the
// camera, with the quality level's shadows on out to 50: the trees behind the camera cast, the
// tree in view does not (its own mesh draw casts).
TEST_F(TreeRendererTest, TreesOutOfViewCastShadowsIntoIt)
{
    // The manager is global; it is kept here and put back at the end so that later tests do not
    // run with this quality level.
    Object* previousQuality = GetManagerByIndex(kQualitySettings);
    QualitySettings* quality = static_cast<QualitySettings*>(Object::CreateByClassID(QualitySettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    Track(*quality);
    quality->GetLevelsForEditing().assign(1, QualitySettings::MakeDefaultLevel(5));
    quality->GetLevelsForEditing()[0].shadows = 2;
    quality->GetLevelsForEditing()[0].shadowDistance = 50.0f;
    quality->SetCurrentLevel(0, false);
    SetManagerByIndex(kQualitySettings, quality);

    // World z 492, 520 and 350: just behind the camera, in view, and far behind.
    PlantAt(-8);
    PlantAt(20);
    PlantAt(-150);
    TreeRenderer& renderer = NewRenderer(-1);
    Camera& camera = Viewer();
    Kesto::GameObject& lightObject = NewObject("Sun", Vector3f(500, 20, 480), "Light");
    Light& light = Get<Light>(lightObject);
    light.SetType(kLightDirectional);
    TransformOf(lightObject).SetRotation(Quaternionf(0.38268343f, 0, 0, 0.92387953f)); // 45 degrees down

    // Before any render the tree distance is 0: nothing casts.
    renderer.RenderShadowCasters(light, camera, 50, 10, 6);
    // The tree distance comes from the last Render call, so a shadow pass without one before it
    // finds no trees in range.
    EXPECT_TRUE(Queued(camera).empty());

    TreeRenderArguments args;
    // Takes in the tree 150 behind the camera, which casts although the shadow distance passed
    // below is just 50.
    args.treeDistance = 1000;
    renderer.Render(camera, dynamic_array<Light*>(kMemTempAlloc), args);
    // The render queued its own tree draws; with those removed, what follows comes from the shadow
    // pass alone.
    ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    renderer.RenderShadowCasters(light, camera, 50, 10, 6);
    EXPECT_FLOAT_EQ(2500, renderer.GetMeshDistanceSqr());
    std::vector<IntermediateRenderer*> queued = Queued(camera);
    // Both trees behind the camera, farthest first; the one in view is not among them.
    ASSERT_EQ(2u, queued.size());
    EXPECT_EQ(Vector3f(500, 0, 350), queued[0]->GetTransformInfo().worldMatrix.GetPosition());
    IntermediateRenderer& caster = *queued[1];
    EXPECT_EQ(Vector3f(500, 0, 492), caster.GetTransformInfo().worldMatrix.GetPosition());
    EXPECT_TRUE(caster.GetCastShadows());
    EXPECT_EQ(6, caster.GetLayer());
    EXPECT_FLOAT_EQ(0.525f, Property(caster, "_Cutoff")[0]);
    // Casters keep their full shape: a squash amount of 1 and, unlike the visible mesh trees, a
    // zero plane normal.
    EXPECT_FLOAT_EQ(1, Property(caster, "_SquashAmount")[0]);
    const float* squash = Property(caster, "_SquashPlaneNormal");
    EXPECT_EQ(Vector4f(0, 0, 0, 0), Vector4f(squash[0], squash[1], squash[2], squash[3]));
    EXPECT_EQ(nullptr, Property(caster, "_Color"));

    // One caster allowed: the nearest; none allowed: nothing.
    ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    // The limit drops casters from the far end, although the queue itself runs from far to near.
    renderer.RenderShadowCasters(light, camera, 50, 1, 6);
    queued = Queued(camera);
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(Vector3f(500, 0, 492), queued[0]->GetTransformInfo().worldMatrix.GetPosition());
    ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    renderer.RenderShadowCasters(light, camera, 50, 0, 6);
    EXPECT_TRUE(Queued(camera).empty());
    SetManagerByIndex(kQualitySettings, previousQuality);
}
