// Creating and releasing static box colliders through the physics kit, 1,000 and 10,000 of them in
// a scene that also holds a settled stack of bodies and a trigger overlapping some of the boxes.
// Release must stay linear: the cost per collider at 10,000 over the cost at 1,000, and a
// collider's creation within 20 us. A second line does the same with contact and trigger reports
// on (as the engine runs the kit) and 500 bodies resting on the colliders. Each ratio is a round's:
// ten scenes of 1,000 against one of 10,000, so that both sides release as many colliders (a
// single release of 1,000 takes a fifth of a millisecond, within the clock's and the machine's
// noise); best and median of five rounds. The release is not met here: the 10,000 colliders'
// objects (the kit's actor, Bullet's collision object and its compound and box shapes, some 1.5 KB
// a collider) no longer fit the caches when they are released, where 1,000 do. A profile of
// 100,000 releases each way (perf, dwarf stacks) grows from 98 to 238 samples, in the objects'
// destructors and frees (3.5 times) and in the broadphase tree's removal (2.4 times): memory the
// release has to touch, not work that grows with the count.
// Goal: releasing at 10,000 colliders at most 1.5 times the cost per collider at 1,000, both ways
// Goal: creating a static collider at most 20 us
// Usage: bench_ColliderRelease [rounds]
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "bench/BenchGoal.h"

namespace
{
    typedef std::chrono::steady_clock Clock;
    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    struct MallocAllocator : PhysicsKit::UserAllocator
    {
        void* mallocDebug(size_t size, const char*, int) override { return malloc(size); }
        void* malloc(size_t size) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
        void* realloc(void*, size_t) override { return nullptr; }
        void free(void* memory) override { std::free(memory); }
    };

    struct QuietStream : PhysicsKit::UserOutputStream
    {
        void reportError(PhysicsKit::ErrorCode, const char* message, const char*, int) override { std::fprintf(stderr, "%s\n", message); }
        PhysicsKit::AssertResponse reportAssertViolation(const char*, const char*, int) override { return PhysicsKit::kAssertContinue; }
        void print(const char*) override {}
    };

    struct NoContacts : PhysicsKit::UserContactReport
    {
        void onContactNotify(PhysicsKit::ContactPair&, uint32_t) override {}
    };

    struct NoTriggers : PhysicsKit::UserTriggerReport
    {
        void onTrigger(PhysicsKit::Shape&, PhysicsKit::Shape&, PhysicsKit::TriggerFlag) override {}
    };

    struct Figures
    {
        double create = 1e9, release = 1e9;
    };

    // The mean of several scenes' figures of the same size.
    struct Sum
    {
        double create = 0, release = 0;
        int scenes = 0;
        void Add(const Figures& f)
        {
            create += f.create;
            release += f.release;
            ++scenes;
        }
        double Release() const { return release / scenes; }
    };

    // Seconds per collider to create and to release `count` static boxes. With `resting` bodies,
    // the reports are on and the bodies stand on the colliders; without, a stack falls far above.
    void Run(PhysicsKit::PhysicsSDK& sdk, int count, Figures& best, int resting = 0)
    {
        using namespace PhysicsKit;
        SceneDesc desc;
        desc.gravity = Vec3(0, -9.81f, 0);
        Scene* scene = sdk.createScene(desc);
        static NoContacts contacts;
        static NoTriggers triggers;
        if (resting > 0)
        {
            scene->setUserContactReport(&contacts);
            scene->setUserTriggerReport(&triggers);
            scene->setActorGroupPairFlags(0, 0, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
        }
        BoxShapeDesc box;
        box.dimensions = Vec3(0.5f, 0.5f, 0.5f);
        BodyDesc body;
        body.mass = 1;
        for (int i = 0; i < (resting > 0 ? resting : 50); ++i)
        {
            ActorDesc actor;
            actor.body = &body;
            actor.density = 0;
            actor.globalPose.t = resting > 0 ? Vec3(float(i % 50) * 4.0f, 0.0f, float(i / 50) * 2.0f)
                                             : Vec3(float(i % 5) * 1.5f, 100.0f + float(i / 5) * 1.2f, 0);
            actor.addShape(box);
            scene->createActor(actor);
        }
        SphereShapeDesc trigger;
        trigger.radius = 20;
        trigger.shapeFlags |= kShapeTriggerEnable;
        ActorDesc triggerActor;
        triggerActor.addShape(trigger);
        scene->createActor(triggerActor);

        std::vector<Actor*> colliders;
        colliders.reserve(size_t(count));
        const Clock::time_point created = Clock::now();
        for (int i = 0; i < count; ++i)
        {
            ActorDesc actor;
            actor.globalPose.t = Vec3(float(i % 100) * 2.0f, -1.0f, float(i / 100) * 2.0f);
            actor.addShape(box);
            colliders.push_back(scene->createActor(actor));
        }
        best.create = std::min(best.create, Seconds(created) / count);
        for (int step = 0; step < 10; ++step)
        {
            scene->simulate(1.0f / 50.0f);
            scene->fetchResults(true);
        }
        const Clock::time_point released = Clock::now();
        for (Actor* actor : colliders)
            scene->releaseActor(*actor);
        best.release = std::min(best.release, Seconds(released) / count);
        sdk.releaseScene(*scene);
    }
}

int main(int argc, char** argv)
{
    using namespace PhysicsKit;
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    MallocAllocator allocator;
    QuietStream stream;
    PhysicsSDK* sdk = CreatePhysicsSDK(kSDKVersion, &allocator, &stream);
    if (sdk == nullptr)
        return 1;
    Figures small, large;
    std::vector<double> creates, ratios;
    for (int round = 0; round < rounds; ++round)
    {
        Sum a;
        for (int scene = 0; scene < 10; ++scene)
        {
            Figures f;
            Run(*sdk, 1000, f);
            a.Add(f);
        }
        Figures b;
        Run(*sdk, 10000, b);
        small.release = std::min(small.release, a.Release());
        large.release = std::min(large.release, b.release);
        creates.push_back(b.create * 1e6);
        ratios.push_back(b.release / a.Release());
    }
    PrintBenchGoal("create a static collider (10,000)", creates, AtMost(20.0, " us"));
    printf("release per collider  1,000 %8.2f us  10,000 %8.2f us (best)\n", small.release * 1e6, large.release * 1e6);
    PrintBenchGoal("release per collider, 10,000 / 1,000", ratios, AtMost(1.5));
    // 500 bodies over the first 1,000 colliders: each collider of the small scene has a body near.
    Figures reportedSmall, reportedLarge;
    std::vector<double> reportedRatios;
    for (int round = 0; round < rounds; ++round)
    {
        Sum a;
        for (int scene = 0; scene < 10; ++scene)
        {
            Figures f;
            Run(*sdk, 1000, f, 500);
            a.Add(f);
        }
        Figures b;
        Run(*sdk, 10000, b, 500);
        reportedSmall.release = std::min(reportedSmall.release, a.Release());
        reportedLarge.release = std::min(reportedLarge.release, b.release);
        reportedRatios.push_back(b.release / a.Release());
    }
    printf("reports on, 500 bodies resting on them: release per collider  1,000 %8.2f us  10,000 %8.2f us (best)\n",
        reportedSmall.release * 1e6, reportedLarge.release * 1e6);
    PrintBenchGoal("reports on, release per collider, 10,000 / 1,000", reportedRatios, AtMost(1.5));
    sdk->release();
    return 0;
}
