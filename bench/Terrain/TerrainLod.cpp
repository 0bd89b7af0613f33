// The terrain renderer's three steps for one camera moving along a path over a 1025-sample
// terrain, against one visit of every quadtree node (the least any selection could touch), and
// block writes of heights with the error update delayed then finished at once, against the same
// writes made immediately. Prints the times and the two ratios.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
    // Times two separate things on one large terrain: choosing patches for a moving camera, and
    // updating patch errors after small height edits. The start-up calls come first because
    // objects can be created only once their classes are registered. The heights are in place
    // before the renderer is built, and the edits come last, so they cannot disturb the camera
    // timings.
    typedef std::chrono::steady_clock Clock;
    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    const int kFrames = 400;
    const int kBlocks = 100;

    // The result stays between 0.2 and 0.8 (0.5 with swings of 0.25 and 0.05), inside the 0 to 1
    // range of a normalised height. The fast small wave keeps the ground rough even between close
    // samples.
    float Height(int x, int z)
    {
        return 0.5f + 0.25f * std::sin(x * 0.05f) * std::cos(z * 0.07f) + 0.05f * std::sin(x * 0.9f + z * 0.4f);
    }

    TerrainData* NewTerrain()
    {
        TerrainData* terrain = static_cast<TerrainData*>(Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
        terrain->Reset();
        Heightmap& heightmap = terrain->GetHeightmap();
        heightmap.SetResolution(1025);
        heightmap.SetSize(Vector3f(2000, 300, 2000));
        // Rows run along x, one for each z, so sample (x, z) is at z * 1025 + x, the layout
        // SetHeights is given.
        std::vector<float> heights(size_t(1025) * 1025);
        for (int z = 0; z < 1025; ++z)
            for (int x = 0; x < 1025; ++x)
                heights[size_t(z) * 1025 + size_t(x)] = Height(x, z);
        // The final false asks for the errors at once, so no delayed update is left over to fall
        // into the timings in main.
        heightmap.SetHeights(0, 0, 1025, 1025, heights.data(), false);
        return terrain;
    }
}

int main()
{
    InstallCameraClassImplementation();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallPhysicsClassImplementations();
    InstallTerrainClassImplementations();
    ShaderLang::InstallShaderLangServices();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    InitializeMessageHandler();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    BuildMessageHandlerTables();
    RecordingGfxDevice device(640, 960);
    SetGfxDevice(&device);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 960));

    TerrainData* terrain = NewTerrain();
    TerrainRenderer renderer((PPtr<TerrainData>(terrain)), Vector3f(0, 0, 0), -1);
    Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
    Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    Transform& transform = *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
    camera.SetFar(5000);

    // The camera flies a circle over the terrain; each frame's queue is emptied as a render would.
    long drawn = 0;
    Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const float angle = float(frame) * 0.02f;
        // The circle has radius 700 about (1000, 1000), so the camera stays between 300 and 1700
        // on a terrain 2000 wide. The ground reaches at most 0.8 x 300 = 240, just under the
        // camera's 250. At 0.02 radians a frame, 400 frames turn 8 radians, a little over one full
        // circle.
        transform.SetPosition(Vector3f(1000 + 700 * std::cos(angle), 250, 1000 + 700 * std::sin(angle)));
        renderer.RenderStep1(camera, 0, 5, 1000);
        renderer.RenderStep2();
        renderer.RenderStep3(camera, 0, true, nullptr);
        // The queue has to be counted before the next line empties it.
        drawn += long(camera.GetIntermediateRenderers().size());
        ClearIntermediateRenderers(camera.GetIntermediateRenderers());
    }
    // The figure includes moving the camera and emptying its queue as well as the three steps.
    const double steps = Seconds(start) / kFrames;
    // One visit of every node: the least a selection could read.
    volatile float sink = 0;
    // The sums go through a volatile, which stops the compiler from removing a loop whose result
    // is not otherwise used.
    start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
        for (const TerrainRenderer::QuadTreeNode& node : renderer.GetNodes())
            sink = sink + node.error + node.bounds.GetCenter().y;
    const double visit = Seconds(start) / kFrames;
    printf("render steps along the path: %.1f us a frame (%.1f patches drawn); one visit of the %zu nodes: %.2f us\n",
        steps * 1e6, double(drawn) / kFrames, renderer.GetNodes().size(), visit * 1e6);
    printf("ratio steps / visit: %.1f\n", steps / visit);

    // Small blocks painted over the terrain, as a brush would.
    Heightmap& heightmap = terrain->GetHeightmap();
    std::vector<float> block(16 * 16, 0.6f);
    start = Clock::now();
    // Corners stay below 1000, so a block ends at 1015 at the latest and fits in the 1025 samples.
    // Block 30 starts at x = 1110 % 1000 = 110.
    for (int i = 0; i < kBlocks; ++i)
        heightmap.SetHeights((i * 37) % 1000, (i * 61) % 1000, 16, 16, block.data(), false);
    const double immediate = Seconds(start);
    start = Clock::now();
    for (int i = 0; i < kBlocks; ++i)
        heightmap.SetHeights((i * 37) % 1000, (i * 61) % 1000, 16, 16, block.data(), true);
    // The postponed work is finished inside the timed span; read before this call, the clock would
    // show only the cheap half of the delayed path.
    const size_t computed = heightmap.ComputeDelayedLod().size();
    const double delayed = Seconds(start);
    printf("%d block writes: immediate %.1f ms; delayed plus ComputeDelayedLod (%zu patches) %.1f ms\n", kBlocks,
        immediate * 1e3, computed, delayed * 1e3);
    // Below 1, putting the error update off until the end was the faster way.
    printf("ratio delayed / immediate: %.2f\n", delayed / immediate);
    return 0;
}
