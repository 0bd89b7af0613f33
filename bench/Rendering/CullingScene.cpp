// CullRenderers over 10,000 scene nodes against a plain IntersectAABBPlanes loop over the same
// boxes, and flushing 10,000 pending renderers against calling UpdateSceneEntry on each. Prints
// the time of each and their ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
// Compares two scene operations with the plain loops they stand for, over one set of mesh
// renderers placed on a grid. The first part marks the renderers pending and times one flush, then
// times a direct entry update of each. The second part takes the bounds from the scene as that
// left it and tests them against one frustum, through the scene and by hand. Each part keeps its
// best round, and the two ratios are printed at the end.
const int kCount = 10000;
const int kRounds = 20;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

bool Accept(void* userData, const SceneNode&, const AABB&)
{
    // Counts the nodes it is asked about and turns none away, so it adds almost nothing to the
    // cull. The count runs on over the rounds.
    ++*static_cast<int*>(userData);
    return true;
}
} // namespace

int main()
{
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    CleanupMessageHandler();
    InitializeMessageHandler();
    Renderer::InitializeClass();
    BuildMessageHandlerTables();
    CreateScene();

    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < kCount; ++i)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Bench", "Transform", "MeshRenderer", nullptr);
        // Spreads the renderers over a 100 by 100 grid at z = -30: number 150 stands at (0, -49,
        // -30). The class ids are literal here; 4 fetches the Transform and 23, below, the
        // MeshRenderer.
        static_cast<Transform*>(go.QueryComponentExactClass(4))->SetPosition(Vector3f(float(i % 100) - 50.0f, float(i / 100) - 50.0f, -30.0f));
        renderers.push_back(static_cast<MeshRenderer*>(go.QueryComponentExactClass(23)));
    }

    // Flushing the pending list against direct entry updates.
    double bestFlush = 1e30, bestDirect = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        // Marks them all again in every round, before the clock starts, so each flush has a full
        // list and the marking is not timed.
        for (MeshRenderer* renderer : renderers)
            renderer->SetSceneUpdatePending(true);
        auto a = std::chrono::steady_clock::now();
        Renderer::FlushPendingSceneUpdates();
        auto b = std::chrono::steady_clock::now();
        for (MeshRenderer* renderer : renderers)
            renderer->UpdateSceneEntry();
        auto c = std::chrono::steady_clock::now();
        bestFlush = std::min(bestFlush, Seconds(a, b));
        bestDirect = std::min(bestDirect, Seconds(b, c));
    }

    SceneCullingParameters params;
    Matrix4x4f projection;
    // The planes come from the projection alone, so the view is from the origin along -z. At depth
    // 30, a 60 degree field of view reaches 30 * tan(30) = about 17.3 units to each side, so the
    // middle of the grid is inside and the rest outside.
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    ExtractProjectionPlanes(projection, params.cullingPlanes);
    params.cullingPlaneCount = 6;
    CullingScene& scene = GetScene();
    // Copies the boxes out of the scene once, so both tests see the same bounds and the plain loop
    // reads a compact array.
    std::vector<AABB> boxes;
    for (int i = 0; i < scene.GetNodeCount(); ++i)
        boxes.push_back(scene.GetBounds(i));

    double bestCull = 1e30, bestPlain = 1e30;
    int accepted = 0, inside = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        auto a = std::chrono::steady_clock::now();
        scene.CullRenderers(params, &Accept, &accepted, nullptr);
        auto b = std::chrono::steady_clock::now();
        for (const AABB& box : boxes)
            inside += IntersectAABBPlanes(box, params.cullingPlanes, 6) ? 1 : 0;
        auto c = std::chrono::steady_clock::now();
        // Ends the frame's visibility after the last clock reading, so it counts for neither side.
        scene.EndFrameVisibility();
        bestCull = std::min(bestCull, Seconds(a, b));
        bestPlain = std::min(bestPlain, Seconds(b, c));
    }
    // Both counters hold the total of all the rounds and are divided to give the count of one
    // cull.
    printf("CullRenderers over %d nodes: %.3f ms; plain IntersectAABBPlanes loop: %.3f ms; ratio %.2f (%d, %d accepted)\n",
        scene.GetNodeCount(), bestCull * 1e3, bestPlain * 1e3, bestCull / bestPlain, accepted / kRounds, inside / kRounds);
    printf("Flushing %d pending renderers: %.3f ms; direct UpdateSceneEntry calls: %.3f ms; ratio %.2f\n", kCount,
        bestFlush * 1e3, bestDirect * 1e3, bestFlush / bestDirect);
    return 0;
}
