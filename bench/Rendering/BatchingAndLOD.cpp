// MeshRenderer::RenderMultiple over 500 small cubes drawn as dynamic batches against the same
// cubes drawn one by one (dynamic batching off), on the recording device; and the LOD selection
// of 10,000 groups (LODGroupManager::CalculateLODMasks) against a plain loop of squared
// distances over the same points. Prints the time of each and their ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CullingClasses.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshBatching.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
// Times two engine paths, each against a simpler baseline, and prints the best round of each with
// their ratio. Main sets up the classes and a recording device, then builds one entry list that
// both ways of drawing share, and later a set of LOD groups with a parallel list of their
// positions for the plain loop. Both sides of a comparison run back to back within each round, so
// they meet similar machine conditions. The minimum over the rounds is kept, which drops rounds
// slowed by other work.
const int kCubes = 500;
const int kGroups = 10000;
const int kRounds = 20;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

Mesh* MakeCube()
{
    // Each of the six faces has four vertices of its own, which gives 24 vertices, and two
    // triangles, which gives 36 indices.
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    mesh->ResizeVerticesWithDefaultLayouts(24, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
    uint16_t indices[36];
    for (int face = 0; face < 6; ++face)
    {
        // The first vertex of the face. Face 2 has b = 8, so its triangles are 8, 9, 10 and 8, 10,
        // 11, copied to indices 12 to 17.
        const uint16_t b = uint16_t(face * 4);
        const uint16_t quad[6] = { b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3) };
        std::copy(quad, quad + 6, indices + face * 6);
    }
    mesh->SetTriangles(indices, 36, 0, kPrimitiveTriangles, kIndicesAre16Bit);
    return mesh;
}
} // namespace

int main()
{
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallCullingClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    CleanupMessageHandler();
    InitializeMessageHandler();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();
    CreateScene();
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallMeshBatching();
    // The rounds switch batching on and off through this pointer, so the object has to be the
    // registered build settings manager before the first RenderMultiple.
    BuildSettings* build = static_cast<BuildSettings*>(Object::CreateByClassID(BuildSettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kBuildSettings, build);

    // 500 cubes of one mesh, in runs of the forward loop.
    Mesh* cube = MakeCube();
    std::vector<BatchRendererEntry> entries;
    for (int i = 0; i < kCubes; ++i)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic()))->SetSharedMesh(cube);
        BatchRendererEntry entry;
        // Places the cubes on a grid 25 wide and 20 high: cube 26 lands at (1, 1, 0). The matrix
        // goes straight into the entry; the Transform of the game object is not moved.
        entry.worldMatrix.SetTranslate(Vector3f(float(i % 25), float(i / 25), 0.0f));
        entry.renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
        entry.subsetIndex = 0;
        entry.transformType = 0;
        entries.push_back(entry);
    }
    // Binds the same two channels the cube mesh is laid out with, position and normal.
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    // Starts far above any real time, so the first round always replaces it.
    double bestBatched = 1e30, bestSingle = 1e30;
    int batches = 0, draws = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        // Clears the recorded calls once per round; otherwise the draw count read at the end of
        // the round would grow with every round.
        device.ClearCalls();
        device.ResetFrameStats();
        build->enableDynamicBatching = true;
        auto a = std::chrono::steady_clock::now();
        MeshRenderer::RenderMultiple(entries.data(), entries.size(), channels);
        auto b = std::chrono::steady_clock::now();
        // Read before the statistics are reset for the second pass, which would wipe the batch
        // count. It stays outside the timed span, as does the change of setting below.
        batches = device.GetFrameStats().counters.dynamicBatches;
        device.ResetFrameStats();
        build->enableDynamicBatching = false;
        auto c = std::chrono::steady_clock::now();
        MeshRenderer::RenderMultiple(entries.data(), entries.size(), channels);
        auto d = std::chrono::steady_clock::now();
        draws = device.CountCalls("VBO::DrawRange");
        bestBatched = std::min(bestBatched, Seconds(a, b));
        bestSingle = std::min(bestSingle, Seconds(c, d));
    }
    printf("RenderMultiple of %d cubes as %d dynamic batches: %.3f ms; one by one (%d draws): %.3f ms; ratio %.2f\n", kCubes, batches,
        bestBatched * 1e3, draws, bestSingle * 1e3, bestBatched / bestSingle);

    // 10,000 groups of three levels on a grid in front of the camera.
    std::vector<Vector3f> points;
    for (int i = 0; i < kGroups; ++i)
    {
        // A grid of 100 by 100 points, x from -50 to 49 and z from 0 down to -99: group 250 stands
        // at (0, 0, -2).
        const Vector3f position(float(i % 100) - 50.0f, 0.0f, -float(i / 100));
        Kesto::GameObject& go = CreateGameObjectWithComponents("Group", "Transform", "LODGroup", nullptr);
        static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()))->SetPosition(position);
        LODGroup& group = *static_cast<LODGroup*>(go.QueryComponentExactClass(LODGroup::GetClassIDStatic()));
        group.ResetFromContext();
        group.Refresh();
        // Keeps the position given to the group, so the plain loop measures the same points.
        points.push_back(position);
    }
    SceneCullingParameters params;
    params.fieldOfView = 60.0f;
    LODGroupManager& manager = GetLODGroupManager();
    double bestSelect = 1e30, bestPlain = 1e30;
    int shown = 0;
    float sum = 0.0f;
    for (int round = 0; round < kRounds; ++round)
    {
        auto a = std::chrono::steady_clock::now();
        const uint8_t* masks = manager.CalculateLODMasks(params);
        auto b = std::chrono::steady_clock::now();
        // Compares squares to avoid a square root: 400 is 20 squared, so a point counts when it is
        // nearer than 20 units, and one at exactly 20 does not. The sum is printed later, so the
        // compiler cannot drop the loop as unused work.
        for (const Vector3f& p : points)
            sum += SqrMagnitude(p - params.lodPosition) < 400.0f ? 1.0f : 0.0f;
        auto c = std::chrono::steady_clock::now();
        // Counted after the clock has stopped and restarted from zero each round, so it holds the
        // last round's result, while sum runs on over all rounds and is divided by kRounds when
        // printed.
        shown = 0;
        // Counting begins at index 1, so entry 0 of the masks is left out. A group counts as shown
        // when its mask has at least one bit set.
        for (int i = 1; i < manager.GetLODGroupCount(); ++i)
            shown += masks[i] != 0 ? 1 : 0;
        bestSelect = std::min(bestSelect, Seconds(a, b));
        bestPlain = std::min(bestPlain, Seconds(b, c));
    }
    printf("LOD selection of %d groups: %.3f ms; plain squared-distance loop: %.3f ms; ratio %.2f (%d shown, %.0f near)\n", kGroups,
        bestSelect * 1e3, bestPlain * 1e3, bestSelect / bestPlain, shown, sum / kRounds);
    // The device is a local of main, so the global pointer to it is cleared before it is
    // destroyed.
    SetGfxDevice(nullptr);
    return 0;
}
