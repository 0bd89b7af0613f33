// One frame's target finding of the mouse events with 8 cameras (each with a GUI layer) over
// 1,000 box colliders, against one physics ray cast through the same point alone. Prints the
// time of each and their ratio, best and median of five interleaved rounds.
// Goal: the frame's target finding at most 500 us, and one ray cast at most 20 us
#include <chrono>
#include <cstdio>
#include <vector>
#include "Classes/MouseEventTargets.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "bench/BenchGoal.h"

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kCameras = 8;
    const int kColliders = 1000;
    const int kFrames = 2000;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
}

int main()
{
    // Without the message handler, transforms have no listeners and every collider would stay
    // where it was made, all of them on the ray.
    InitializeMessageHandler();
    InstallPhysicsClassImplementations();
    InstallOverlayClassImplementations();
    InstallCameraClassImplementation();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    BuildMessageHandlerTables();
    PhysicsManager* manager = static_cast<PhysicsManager*>(Object::CreateByClassID(PhysicsManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kPhysicsManager, manager);
    manager->Reset();
    manager->AwakeAfterLoad(0);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 960));

    for (int i = 0; i < kColliders; ++i)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Box", "Transform", "BoxCollider", nullptr);
        QueryTransform(go)->SetPosition(Vector3f(float(i % 40) - 20.0f, float(i / 40) - 12.0f, 20.0f));
    }
    for (int i = 0; i < kCameras; ++i)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", "GUILayer", nullptr);
        QueryTransform(go)->SetPosition(Vector3f(0, 0, -10));
        static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()))->SetDepth(float(i));
    }
    const float x = 330.0f, y = 470.0f;
    Object* found[4];
    int hits = 0;
    Camera* camera = GetRenderManager().GetOnscreenCameras()[0].Get();
    const Ray ray = camera->ScreenPointToRay(Vector2f(x, y));
    RaycastHit hit;
    std::vector<double> finds, rays, ratios;
    for (int round = 0; round < 5; ++round)
    {
        Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            FindMouseTargets(x, y, true, found);
            hits += found[2] != nullptr;
        }
        const double findTime = Seconds(start) / kFrames;
        start = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            hits += manager->Raycast(ray, camera->GetFar(), hit, MouseRaycastMask(*camera));
        const double rayTime = Seconds(start) / kFrames;
        finds.push_back(findTime * 1e6);
        rays.push_back(rayTime * 1e6);
        ratios.push_back(findTime / rayTime);
    }
    const BenchRoundFigures r = FiguresOfRounds(ratios, BenchGoalKind::kAtMost);
    printf("mouse targets, %d cameras over %d colliders / one ray cast: ratio %.1f best, %.1f median (%d hits)\n", kCameras, kColliders, r.best,
        r.median, hits);
    PrintBenchGoal("mouse targets of a frame", finds, AtMost(500.0, " us"));
    PrintBenchGoal("one ray cast", rays, AtMost(20.0, " us"));
    return 0;
}
