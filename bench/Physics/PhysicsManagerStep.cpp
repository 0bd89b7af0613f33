// A fixed step of 500 awake bodies nested six deep (write-back parents first, interpolation on)
// through the physics manager against the kit's step alone: first without gravity (a spin keeps
// every body awake, so the kit does little and the ratio is near the manager's floor), then with
// gravity and a floor under them (the bodies fall and land: the common case). Then 1,000
// segments through IRaycast::Intersect against 1,000 PhysicsManager::Raycast calls. Prints the
// ratios, each with the best and the median of five runs.
// Goal: without gravity, the manager's step at most 1.6 times the kit's step alone
// Goal: with gravity and a floor, at most 1.3 times
#include <chrono>
#include <cstdio>
#include <vector>
#include "Platform/PhysicsKit/Scene.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/IRaycast.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kChains = 84;
    const int kDepth = 6;
    const int kRuns = 5;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    Transform& TransformOf(Kesto::GameObject& go)
    {
        return *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
    }

    // Manager step / kit step over the steps, the two timed in alternating blocks of ten steps so
    // that both see the same load of the machine; both step the same scene.
    double StepRatio(PhysicsManager& manager, int steps)
    {
        PhysicsKit::Scene& scene = *GetDynamicsScene();
        double managerTime = 0, kitTime = 0;
        for (int block = 0; block < steps / 10; ++block)
        {
            Clock::time_point start = Clock::now();
            for (int i = 0; i < 10; ++i)
            {
                manager.PhysicsFixedStep();
                manager.PhysicsAfterFixedSteps();
            }
            managerTime += Seconds(start);
            start = Clock::now();
            for (int i = 0; i < 10; ++i)
            {
                scene.simulate(0.02f);
                scene.fetchResults(true);
            }
            kitTime += Seconds(start);
        }
        return managerTime / kitTime;
    }
}

int main()
{
    // Without the message handler, transforms have no listeners: every body would stay where it
    // was made, all of them overlapping at the origin.
    InitializeMessageHandler();
    InstallPhysicsClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    BuildMessageHandlerTables();
    Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    time->Reset();
    SetManagerByIndex(kTimeManager, time);
    GetTimeManager().SetFixedDeltaTime(0.02f);
    PhysicsManager* manager = static_cast<PhysicsManager*>(Object::CreateByClassID(PhysicsManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kPhysicsManager, manager);
    manager->Reset();
    manager->AwakeAfterLoad(0);
    // No gravity and a spin keep every body awake.
    manager->SetGravity(Vector3f(0, 0, 0));
    std::vector<Rigidbody*> bodies;
    for (int chain = 0; chain < kChains; ++chain)
    {
        Transform* parent = nullptr;
        for (int depth = 0; depth < kDepth && int(bodies.size()) < 500; ++depth)
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents("Body", "Transform", "Rigidbody", "BoxCollider", nullptr);
            TransformOf(go).SetPosition(Vector3f(float(chain % 12) * 3.0f, float(depth) * 1.5f, float(chain / 12) * 3.0f));
            if (parent != nullptr)
                TransformOf(go).SetParent(parent);
            parent = &TransformOf(go);
            Rigidbody* body = static_cast<Rigidbody*>(go.QueryComponentExactClass(Rigidbody::GetClassIDStatic()));
            body->SetInterpolation(1);
            body->SetAngularVelocity(Vector3f(0, 1, 0));
            bodies.push_back(body);
        }
    }
    const int steps = BenchCount(200, 10);
    const int runs = BenchCount(kRuns, 1);
    // One step before the timing: the scene's start-up (the broad phase's first pairs, the first
    // touch of every body) is left out for both sides.
    manager->PhysicsFixedStep();
    manager->PhysicsAfterFixedSteps();
    std::vector<double> floating;
    for (int run = 0; run < runs; ++run)
        floating.push_back(StepRatio(*manager, steps));
    printf("fixed step of %zu bodies, %d deep, no gravity, write-back and interpolation / kit step alone:\n", bodies.size(), kDepth);
    PrintBenchGoal("  without gravity", floating, AtMost(1.6));

    // The same bodies fall onto a floor; each run starts them from where they were made.
    Kesto::GameObject& floor = CreateGameObjectWithComponents("Floor", "Transform", "BoxCollider", nullptr);
    TransformOf(floor).SetPosition(Vector3f(16.5f, -1.0f, 9.0f));
    static_cast<BoxCollider*>(floor.QueryComponentExactClass(BoxCollider::GetClassIDStatic()))->SetSize(Vector3f(60, 1, 60));
    manager->SetGravity(Vector3f(0, -9.81f, 0));
    std::vector<double> falling;
    for (int run = 0; run < runs; ++run)
    {
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            const int chain = int(i) / kDepth, depth = int(i) % kDepth;
            bodies[i]->SetPosition(Vector3f(float(chain % 12) * 3.0f, float(depth) * 1.5f, float(chain / 12) * 3.0f));
            bodies[i]->SetRotation(Quaternionf::identity());
            bodies[i]->SetVelocity(Vector3f(0, 0, 0));
            bodies[i]->SetAngularVelocity(Vector3f(0, 1, 0));
        }
        manager->PhysicsFixedStep();
        manager->PhysicsAfterFixedSteps();
        falling.push_back(StepRatio(*manager, steps));
    }
    printf("fixed step of %zu bodies, %d deep, gravity and a floor, write-back and interpolation / kit step alone:\n", bodies.size(), kDepth);
    PrintBenchGoal("  with gravity and a floor", falling, AtMost(1.3));

    dynamic_array<IRaycast::Segment> segments(kMemTempAlloc);
    const int rays = BenchCount(1000, 50);
    for (int i = 0; i < rays; ++i)
        segments.push_back({ i, Vector3f(float(i % 36), 20, float(i / 36) * 0.8f), Vector3f(float(i % 36), -5, float(i / 36) * 0.8f) });
    dynamic_array<IRaycast::SegmentHit> hits(kMemTempAlloc);
    hits.resize_uninitialized(segments.size());
    Clock::time_point start = Clock::now();
    size_t batched = 0;
    for (int round = 0; round < 10; ++round)
        batched += GetRaycastInterface()->Intersect(segments, hits, 0xffffffffu, false);
    const double intersectTime = Seconds(start);
    start = Clock::now();
    size_t single = 0;
    for (int round = 0; round < 10; ++round)
        for (const IRaycast::Segment& segment : segments)
        {
            RaycastHit hit;
            single += manager->Raycast(Ray(segment.start, Vector3f(0, -1, 0)), 25, hit, 0xffffffffu) ? 1 : 0;
        }
    const double raycastTime = Seconds(start);
    printf("IRaycast::Intersect of %d segments (%zu hits) / %d PhysicsManager::Raycast calls (%zu hits): %.2f\n", rays,
        batched / 10, rays, single / 10, intersectTime / raycastTime);
    return 0;
}
