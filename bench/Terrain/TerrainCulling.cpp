// The managed terrain component's culling, Terrain.CullAllTerrains over 4 terrains seen by 2
// cameras, against the same renderer steps (the three terrain steps, details and trees) called
// from C++ on renderers made once per terrain and camera. The scene maps the built-in
// terrain, detail and tree shaders. Prints the times and the ratio component / native (above 1:
// the managed drive costs more). Optional argument: the frame count.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/Rendering/CameraBindings.h"
#include "Runtime/ExportGenerated/Rendering/LightBindings.h"
#include "Runtime/ExportGenerated/Terrain/TerrainDataBindings.h"
#include "Runtime/ExportGenerated/Terrain/TerrainRendererBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "bench/EngineBench.h"

// Runs the same four terrains past the same two cameras down two paths and times both: the C# Cull
// entered through Mono, and direct calls on renderers kept in a NativeSet list. Bindings and class
// implementations go in first, then the managed class, the graphics device and the mapped shaders,
// and after them the terrains, cameras and renderers. Both paths share the TerrainData objects and
// the cameras, and both make a camera current before culling and empty its queue afterwards, so
// neither inherits draws from the other.
static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchTerrains {\n"
    "  public static void Make(TerrainData data, float x, float z) { Terrain.CreateTerrainObject(data).transform.position = new Vector3(x, 0, z); }\n"
    // As a camera's culling calls it: the camera is already the current one.
    "  public static void Cull() { Terrain.CullAllTerrains(-1); }\n"
    "}\n";

namespace
{
    // The terrains form a grid two wide, placed by i % 2 and i / 2. Make and the native renderers
    // work out the same positions separately, so a change of layout has to be made in both places.
    const int kTerrains = 4;
    // The cameras array in main lists its two entries by hand. A larger count here would leave
    // null pointers at its end, which both loops dereference.
    const int kCameras = 2;

    // The built-in terrain shaders and "Diffuse" under the names the renderers look up.
    bool MapTerrainShaders()
    {
        // The mapper has to be installed as the manager before any terrain renderer is made,
        // because the renderers find their shaders by the names added to it below.
        Object* mapper = Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
        mapper->Reset();
        SetManagerByIndex(kScriptMapper, mapper);
        const struct { const char* file; const char* name; } shaders[] = {
            { "Normal-Diffuse.shader", "Diffuse" },
            { "TerrainSplat-FirstPass.shader", "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" },
            { "TerrainSplat-AddPass.shader", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass" },
            { "TerrainDetail-BillboardWaving.shader", "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" },
            { "TerrainDetail-VertexLit.shader", "Hidden/TerrainEngine/Details/Vertexlit" },
            { "TerrainDetail-Waving.shader", "Hidden/TerrainEngine/Details/WavingDoublePass" },
            { "TerrainTree-Billboard.shader", "Hidden/TerrainEngine/BillboardTree" },
        };
        for (const auto& entry : shaders)
        {
            std::ifstream file(std::string(KESTO_SOURCE_DIR "/tools/data-builder/Shaders/") + entry.file);
            // One missing file ends the whole mapping and main then exits with 1, so no times are
            // printed for a scene that lacks part of its shaders.
            if (!file)
            {
                fprintf(stderr, "no tools/data-builder/Shaders/%s\n", entry.file);
                return false;
            }
            std::stringstream text;
            text << file.rdbuf();
            Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
            shader->Reset();
            // The shader gets its source before it is added to the mapper, so a lookup by name
            // cannot meet one that is still empty.
            shader->SetScriptText(EngineString(text.str().c_str()));
            static_cast<ScriptMapper*>(mapper)->AddShader(shader, EngineString(entry.name));
        }
        return true;
    }

    // Makes a terrain of 129 samples a side (2^7 + 1) without writing any heights. The 200 unit
    // width equals the 200.0f grid step in main, so neighbouring terrains meet edge to edge;
    // change the two together.
    TerrainData* NewTerrain()
    {
        TerrainData* terrain = static_cast<TerrainData*>(Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
        terrain->Reset();
        Heightmap& heightmap = terrain->GetHeightmap();
        heightmap.SetResolution(129);
        heightmap.SetSize(Vector3f(200, 30, 200));
        return terrain;
    }

    // The component list ends with a null pointer, which closes the variable arguments. The
    // returned reference points into the game object, and main keeps its address for the whole
    // run, so the object must not be destroyed before then.
    Camera& NewCamera(const Vector3f& position)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Bench Camera", "Transform", "Camera", nullptr);
        Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
        Transform& transform = *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
        transform.SetPosition(position);
        camera.SetFar(2000);
        return camera;
    }

    // Culling appends renderers to the camera's queue and nothing is rendered here to use them up.
    // Without this call the queue would grow with every frame and later frames would cost more.
    void ClearQueued(Camera& camera)
    {
        ClearIntermediateRenderers(camera.GetIntermediateRenderers(), 0);
    }

    // The renderers that one camera uses for one terrain. The sets lie in one flat list, camera by
    // camera, so camera c and terrain i are at c * kTerrains + i; camera 1 with terrain 2 is entry
    // 6.
    struct NativeSet
    {
        TerrainRenderer* terrain;
        DetailRenderer* details;
        TreeRenderer* trees;
    };
}

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 1, so the divisions by kFrames at the
    // end never divide by zero.
    const int kFrames = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    // Managed code can reach the engine only through registered native functions, so the
    // registrations come before the class is loaded and invoked.
    AddTerrainDataBindingsRegistration();
    AddTerrainRendererBindingsRegistration();
    AddCameraBindingsRegistration();
    AddLightBindingsRegistration();
    InstallCameraClassImplementation();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallPhysicsClassImplementations();
    InstallTerrainClassImplementations();
    ShaderLang::InstallShaderLangServices();
    MonoClass* klass = LoadEngineBenchClass("terrain-culling", kSource, "BenchTerrains");
    if (klass == nullptr)
        return 1;
    InstallComponentRequirementHooks();
    // The device is a local whose address is handed out, so it has to live as long as anything may
    // draw; here that is until main returns.
    RecordingGfxDevice device(640, 960);
    SetGfxDevice(&device);
    if (!MapTerrainShaders())
        return 1;
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 960));

    // The last argument is the parameter count and takes part in the lookup. Names and counts must
    // follow kSource when its methods change.
    MonoMethod* make = mono_class_get_method_from_name(klass, "Make", 3);
    MonoMethod* cull = mono_class_get_method_from_name(klass, "Cull", 0);
    std::vector<TerrainData*> terrains;
    for (int i = 0; i < kTerrains; ++i)
    {
        terrains.push_back(NewTerrain());
        float x = 200.0f * float(i % 2), z = 200.0f * float(i / 2);
        // Mono takes a reference argument as the object pointer itself and a value type by its
        // address, hence the & on the two floats only.
        void* arguments[3] = { ScriptingObjectOfObject(terrains.back()), &x, &z };
        MonoObject* exception = nullptr;
        mono_runtime_invoke(make, nullptr, arguments, &exception);
        if (exception != nullptr)
        {
            fprintf(stderr, "making a terrain raised\n");
            return 1;
        }
    }
    // The grid covers 0 to 400 on x and z. The first camera stands 50 units before its near edge
    // and the second 50 units beyond its far edge, so the two give the culling different views.
    Camera* cameras[kCameras] = { &NewCamera(Vector3f(100, 40, -50)), &NewCamera(Vector3f(300, 60, 450)) };

    // Gives false at the first managed exception and leaves the remaining frames undone.
    auto managedFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame)
            for (Camera* camera : cameras)
            {
                // Cull takes no camera argument, so the camera reaches the managed code only
                // through the render manager.
                GetRenderManager().SetCurrentCamera(camera);
                MonoObject* exception = nullptr;
                mono_runtime_invoke(cull, nullptr, nullptr, &exception);
                if (exception != nullptr)
                    return false;
                ClearQueued(*camera);
            }
        return true;
    };

    std::vector<NativeSet> sets;
    // Cameras are the outer loop and terrains the inner one; the index c * kTerrains + i in
    // nativeFrames depends on that order.
    for (int c = 0; c < kCameras; ++c)
        for (int i = 0; i < kTerrains; ++i)
        {
            const Vector3f position(200.0f * float(i % 2), 0, 200.0f * float(i / 2));
            sets.push_back({ KESTO_NEW(TerrainRenderer, kMemTerrain)(PPtr<TerrainData>(terrains[i]), position, -1),
                KESTO_NEW(DetailRenderer, kMemTerrain)(PPtr<TerrainData>(terrains[i]), position, -1),
                KESTO_NEW(TreeRenderer, kMemTerrain)(terrains[i]->GetTreeDatabase(), position, -1) });
        }
    const dynamic_array<Light*> lights(kMemTempAlloc);
    TreeRenderArguments args;
    args.billboardStartDistance = 50;
    args.treeDistance = 5000;
    args.crossFadeLength = 5;
    args.maxMeshTrees = 50;
    args.layer = 0;
    // Each step is finished for all four terrains before the next one starts, so a terrain's
    // second step runs when its neighbours have already been through the first.
    auto nativeFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame)
            for (int c = 0; c < kCameras; ++c)
            {
                Camera& camera = *cameras[c];
                GetRenderManager().SetCurrentCamera(&camera);
                for (int i = 0; i < kTerrains; ++i)
                {
                    terrains[i]->GetSplatDatabase().RecalculateBasemapIfDirty();
                    sets[c * kTerrains + i].terrain->RenderStep1(camera, 0, 5, 1000);
                }
                // Four null neighbours tell each renderer that it stands alone, so this path does
                // no matching of edges between adjoining terrains.
                for (int i = 0; i < kTerrains; ++i)
                    sets[c * kTerrains + i].terrain->SetNeighbors(nullptr, nullptr, nullptr, nullptr);
                for (int i = 0; i < kTerrains; ++i)
                    sets[c * kTerrains + i].terrain->RenderStep2();
                for (int i = 0; i < kTerrains; ++i)
                {
                    NativeSet& set = sets[c * kTerrains + i];
                    set.terrain->RenderStep3(camera, 0, true, nullptr);
                    // NewTerrain adds no detail layers and no trees, so these two calls weigh the
                    // fixed cost of asking, not the drawing of vegetation.
                    set.details->Render(camera, 80, 0, 1);
                    set.trees->Render(camera, lights, args);
                }
                ClearQueued(camera);
            }
    };

    // A few frames first, so that neither side times its first calls (the managed side's
    // compilation, the renderers' first builds); then the best of three rounds each.
    if (!managedFrames(10))
    {
        fprintf(stderr, "the managed culling raised\n");
        return 1;
    }
    nativeFrames(10);
    // Starting values far above any real time, so the first round always replaces them. The two
    // sides take turns within a round, which spreads a slow spell of the machine over both.
    double managed = 1e9, native = 1e9;
    for (int round = 0; round < 3; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        managedFrames(kFrames);
        managed = std::min(managed, Seconds(start));
        start = std::chrono::steady_clock::now();
        nativeFrames(kFrames);
        native = std::min(native, Seconds(start));
    }

    // Times are per camera visit, each covering all four terrains. With 300 frames and 2 cameras
    // there are 600 visits, so 0.03 s would print as 50 us.
    printf("CullAllTerrains, %d terrains x %d cameras: component %.3f us a camera, renderer steps from C++ %.3f us, ratio %.2f\n",
        kTerrains, kCameras, managed * 1e6 / (kFrames * kCameras), native * 1e6 / (kFrames * kCameras), managed / native);
    return 0;
}
