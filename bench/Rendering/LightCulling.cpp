// Culls 256 point lights for one camera, synchronously and as a job on the engine's scheduler.
// Prints the main thread's time for the synchronous culling over its time to start the job (what
// the pre-pass path saves while it renders the normals), and the job's whole time against the
// synchronous one.
#include <chrono>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
    const int kLights = 256;
    const int kRounds = 400;

    double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
    {
        return std::chrono::duration<double>(b - a).count();
    }
}

int main()
{
    Light::RegisterClassStatic();
    Object::InitializeAllClasses();
    // The scheduler comes before the light manager, because the threaded culling below runs as a
    // job on it.
    CreateJobScheduler();
    CreateLightManager();
    LightManager& manager = GetLightManager();
    std::vector<Light*> lights;
    for (int i = 0; i < kLights; ++i)
    {
        Light* light = static_cast<Light*>(Object::CreateByClassID(Light::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        light->Reset();
        // Ranges cycle through 1 to 9 units, so the lights are not all the same size: light 8 gets
        // 9, and light 9 starts again at 1.
        light->SetRange(1.0f + float(i % 9));
        manager.AddLight(light);
        lights.push_back(light);
    }
    LightCullingParameters params;
    // No view matrix is involved: the planes and worldToClip both come from the projection alone,
    // so world space doubles as camera space, looking down -z.
    params.viewDirection = Vector3f(0, 0, -1);
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    ExtractProjectionPlanes(projection, params.planes);
    memcpy(params.worldToClip, projection.GetPtr(), sizeof(params.worldToClip));

    double bestSync = 1e30, bestStart = 1e30, bestThreaded = 1e30;
    size_t checksum = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        auto t0 = std::chrono::steady_clock::now();
        // With false the whole culling happens inside this call, so t0 to t1 is its full cost. The
        // EndLightCulling that follows falls between t1 and t2 and is counted in no figure.
        manager.BeginLightCulling(params, false);
        auto t1 = std::chrono::steady_clock::now();
        checksum += manager.GetActiveLights().size();
        manager.EndLightCulling();
        auto t2 = std::chrono::steady_clock::now();
        manager.BeginLightCulling(params, true);
        auto t3 = std::chrono::steady_clock::now();
        // The wait has to precede GetActiveLights, since the job may still be filling the list.
        // Start time is t2 to t3, and start to result is t2 to t4, which includes the start.
        manager.WaitForLightCulling();
        auto t4 = std::chrono::steady_clock::now();
        checksum += manager.GetActiveLights().size();
        manager.EndLightCulling();
        bestSync = std::min(bestSync, Seconds(t0, t1));
        bestStart = std::min(bestStart, Seconds(t2, t3));
        bestThreaded = std::min(bestThreaded, Seconds(t2, t4));
    }
    printf("CullLights, %d point lights: synchronous %.2f us, threaded start %.2f us, threaded start to result %.2f us\n",
        kLights, bestSync * 1e6, bestStart * 1e6, bestThreaded * 1e6);
    // Above 1 means that starting the job holds the main thread for less time than culling does:
    // 50 us against 5 us prints 10.
    printf("main-thread ratio (synchronous / threaded start): %.2f\n", bestSync / bestStart);
    printf("whole ratio (synchronous / threaded start to result): %.2f (checksum %zu)\n", bestSync / bestThreaded, checksum);
    // Teardown runs backwards: the lights leave the manager while it still exists, then the
    // manager goes, and the scheduler last.
    for (Light* light : lights)
        manager.RemoveLight(light);
    DestroyLightManager();
    DestroyJobScheduler();
    return 0;
}
