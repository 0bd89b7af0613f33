// The managed terrain component culled for a real camera: its records, the draws it queues and
// the values it hands the native renderers.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/Rendering/CameraBindings.h"
#include "Runtime/ExportGenerated/Rendering/LightBindings.h"
#include "Runtime/ExportGenerated/Terrain/TerrainDataBindings.h"
#include "Runtime/ExportGenerated/Terrain/TerrainRendererBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    // Runs the four registrations during static initialisation, ahead of the first set-up. The
    // flag only gives SetUp something to check.
    const bool s_Registered = (AddTerrainDataBindingsRegistration(), AddTerrainRendererBindingsRegistration(),
        AddCameraBindingsRegistration(), AddLightBindingsRegistration(), true);

    const char kBillboard[] = "Shader \"Hidden/TestTreeBillboard\" { SubShader { Pass { } } }";
    // The dependency refers to the billboard shader by name, which is why the test creates that
    // shader before this one.
    const char kTreeShader[] = "Shader \"TestTree\" { SubShader { Pass { } } Dependency \"BillboardShader\" = \"Hidden/TestTreeBillboard\" }";

    // Calls a static managed method, hence the null instance. A missing method or a managed
    // exception is recorded as a failure under the method's name, and a missing method answers
    // null, so callers must be ready for a null result.
    MonoObject* Invoke(MonoClass* klass, const char* name, int count, void** arguments)
    {
        MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, count) : nullptr;
        EXPECT_NE(nullptr, method) << name;
        if (method == nullptr)
            return nullptr;
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
        EXPECT_EQ(nullptr, exception) << name;
        return result;
    }

    class TerrainComponent : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(s_Registered);
            // Every class registered once a suite with the script classes' own implementations,
            // as the player does, before the terrain fixture would register them without: a
            // script component (Terrain is one) needs a real script object and the common
            // scripting classes.
            if (Object::FindClassInfo(TerrainData::GetClassIDStatic()) == nullptr)
            {
                // The order matters: the implementations come first, then the scripting classes
                // that use them, and the fixture's own set-up last.
                InstallClassImplementations();
                ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
                InstallComponentRequirementHooks();
            }
            TerrainTest::SetUp();
            ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
        }

        static MonoClass* Scenario()
        {
            return mono_class_from_name(ScriptingTests::GetManagedTestImage(), "KestoEngineTests", "TerrainComponentScenario");
        }

        // The engine's own call, as a camera's culling makes it.
        static void CullAllTerrains(Camera& camera, int mask)
        {
            // The managed method is given only the mask, so the camera has to reach it through the
            // render manager and must be current before the call.
            GetRenderManager().SetCurrentCamera(&camera);
            // The camera's wrapper class lives in the engine assembly, so its image is the one to
            // search for the terrain class.
            MonoClass* terrain = mono_class_from_name(mono_class_get_image(mono_object_get_class(ScriptingObjectOfObject(&camera))), "KestoEngine", "Terrain");
            // The runtime takes value arguments by address and object arguments as the reference
            // itself; here the mask's address is passed.
            void* arguments[1] = { &mask };
            Invoke(terrain, "CullAllTerrains", 1, arguments);
        }

        static MonoObject* MakeTerrain(TerrainData& data)
        {
            void* arguments[1] = { ScriptingObjectOfObject(&data) };
            return Invoke(Scenario(), "Make", 1, arguments);
        }

        static TerrainRenderer* NativeRenderer(MonoObject* terrain)
        {
            void* arguments[1] = { terrain };
            // The scenario returns the native pointer as a boxed value. Unboxing gives the address
            // of the stored pointer, so it is dereferenced once more to reach the renderer.
            MonoObject* boxed = Invoke(Scenario(), "NativeTerrainRenderer", 1, arguments);
            return boxed != nullptr ? *static_cast<TerrainRenderer**>(mono_object_unbox(boxed)) : nullptr;
        }
    };
}

TEST_F(TerrainComponent, EachCameraDrawsGrassAndTreesWithTheComponentDefaults)
{
    // Written into the shared capabilities before shaders and vegetation are set up, so that the
    // result does not hang on what the current device reports.
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().hasVertexPrograms = true;
    GetGraphicsCaps().renderTextureFormatSupported[0] = true;
    GetGraphicsCaps().maxRenderTextureSize = 4096;
    RegisterTerrainShaders();
    RegisterVegetationShaders();
    // Has to exist before the tree shader below, whose dependency names it.
    NewShader(kBillboard, "Hidden/TestTreeBillboard");
    Kesto::Material& material = NewMaterial(NewShader(kTreeShader, nullptr));
    Kesto::GameObject& prefab = NewPrefab("Tree", &NewBoxMesh(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1))), { &material });

    TerrainData& terrain = NewTerrainData(33, Vector3f(2000, 10, 2000));
    DetailDatabase& details = terrain.GetDetailDatabase();
    // 64 cells a side at 8 per patch make 8 patches a side, each 2000 / 8 = 250 units wide.
    details.SetDetailResolution(64, 8);
    dynamic_array<DetailPrototype> grass(1, DetailPrototype(), kMemTempAlloc);
    grass[0].prototypeTexture = PPtr<Texture2D>(&NewTexture(16, ColorRGBA32(0, 255, 0, 255)));
    details.SetDetailPrototypes(grass);
    // One density value for each of the 64 * 64 = 4096 cells, so grass grows wherever the camera
    // stands.
    std::vector<int> ones(64 * 64, 1);
    details.SetLayers(0, 0, 64, 64, 0, ones.data());
    dynamic_array<TreePrototype> prototypes(1, TreePrototype(), kMemTempAlloc);
    prototypes[0].prefab = PPtr<Kesto::GameObject>(&prefab);
    terrain.GetTreeDatabase().SetTreePrototypes(prototypes);
    // A tree 20 units ahead (a mesh), one 100 units ahead (a billboard), one 1500 away (a billboard
    // too: within the tree distance of 5000).
    const float distances[3] = { 20, 100, 1500 };
    for (float d : distances)
    {
        TreeInstance tree;
        // Tree positions are fractions of the terrain size. 0.25 * 2000 puts x at 500, in line
        // with the camera, and a distance of 20 gives (500 + 20) / 2000 = 0.26, which is z = 520.
        tree.position = Vector3f(0.25f, 0, (500 + d) / 2000);
        terrain.GetTreeDatabase().AddTree(tree);
    }
    MonoObject* component = MakeTerrain(terrain);
    ASSERT_NE(nullptr, component);
    Camera& camera = NewCamera(Vector3f(500, 2, 500), Vector3f(500, 2, 600));
    // Far enough that the tree 1500 units away is not cut off by the far plane.
    camera.SetFar(20000);
    // A mask of -1 has every bit set, so no layer is left out.
    CullAllTerrains(camera, -1);

    int grassDraws = 0, treeDraws = 0, billboardDraws = 0;
    for (IntermediateRenderer* renderer : camera.GetIntermediateRenderers())
    {
        Kesto::Material* used = renderer->GetMaterial(0);
        // A renderer without a material or shader gets an empty name and counts towards none of
        // the three totals.
        const std::string shader = used != nullptr && used->GetShader() != nullptr ? used->GetShader()->GetName() : "";
        grassDraws += shader == "Hidden/TerrainEngine/Details/WavingDoublePass" ? 1 : 0;
        treeDraws += shader == "TestTree" ? 1 : 0;
        billboardDraws += shader == "Hidden/TerrainEngine/BillboardTree" ? 1 : 0;
    }
    // Grass within 80 units: patches of 250 units, the camera's patch and those in view.
    EXPECT_GE(grassDraws, 1);
    // Just the tree 20 units ahead is near enough for its mesh. The other two may share a
    // billboard draw, so for billboards only a lower bound is checked.
    EXPECT_EQ(1, treeDraws);
    EXPECT_GE(billboardDraws, 1);
    TerrainRenderer* renderer = NativeRenderer(component);
    ASSERT_NE(nullptr, renderer);
    // The renderer keeps the distance squared, so the component's 1000 units read back as
    // 1,000,000.
    EXPECT_EQ(1000.0f * 1000.0f, renderer->GetBaseMapDistanceSquared());
    void* arguments[1] = { component };
    Invoke(Scenario(), "Reset", 1, arguments);
}

// The heightmap alone draws the splat layers at every distance; with more it hands on the
// component's base-map distance.
TEST_F(TerrainComponent, DrawFlagsOfExactlyOnePassAnInfiniteBaseMapDistance)
{
    RegisterTerrainShaders();
    TerrainData& terrain = NewTerrainData(33, Vector3f(64, 10, 64));
    MonoObject* component = MakeTerrain(terrain);
    ASSERT_NE(nullptr, component);
    Camera& camera = NewCamera(Vector3f(32, 20, -10), Vector3f(32, 0, 32));
    // Flags 1 has a single bit set, while 3 and 7 add further passes to it. The comparison is
    // exact, which also works for infinity.
    const struct { int flags; float distanceSquared; } cases[] = { { 1, INFINITY }, { 3, 1000.0f * 1000.0f }, { 7, 1000.0f * 1000.0f } };
    for (const auto& c : cases)
    {
        // A writable copy, since the case is const and the runtime wants a plain void pointer to
        // the value.
        int flags = c.flags;
        void* arguments[2] = { component, &flags };
        Invoke(Scenario(), "SetDrawFlags", 2, arguments);
        CullAllTerrains(camera, -1);
        // Fetched again after each cull instead of being kept, so the check does not depend on the
        // same native renderer being reused.
        TerrainRenderer* renderer = NativeRenderer(component);
        ASSERT_NE(nullptr, renderer);
        EXPECT_EQ(c.distanceSquared, renderer->GetBaseMapDistanceSquared()) << "flags " << c.flags;
    }
    void* arguments[1] = { component };
    Invoke(Scenario(), "Reset", 1, arguments);
}

TEST_F(TerrainComponent, ManagedTerrainTests)
{
    // Runs the managed checks of the component inside this fixture, with its bindings and script
    // classes already in place.
    ScriptingTests::RunManagedTestClass("TerrainTests");
}
