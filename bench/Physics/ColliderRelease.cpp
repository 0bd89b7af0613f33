// links: KestoPlatformPhysicsKit
// Creating and releasing static box colliders through the physics kit, 1,000 and 10,000 of them in
// a scene that also holds a settled stack of bodies and a trigger overlapping some of the boxes.
// Release must stay linear: the cost per collider at 10,000 over the cost at 1,000 (goal <= 1.5),
// and a collider's creation within 20 us. A second line does the same with contact and trigger
// reports on (as the engine runs the kit) and 500 bodies resting on the colliders.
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
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    MallocAllocator allocator;
    QuietStream stream;
    PhysicsSDK* sdk = CreatePhysicsSDK(kSDKVersion, &allocator, &stream);
    if (sdk == nullptr)
        return 1;
    Figures small, large;
    for (int round = 0; round < rounds; ++round)
    {
        Run(*sdk, 1000, small);
        Run(*sdk, 10000, large);
    }
    printf("create a static collider (10,000)   %8.2f us (goal <= 20)\n", large.create * 1e6);
    printf("release per collider  1,000 %8.2f us  10,000 %8.2f us  ratio %6.2f (goal <= 1.5)\n", small.release * 1e6,
        large.release * 1e6, large.release / small.release);
    // 500 bodies over the first 1,000 colliders: each collider of the small scene has a body near.
    Figures reportedSmall, reportedLarge;
    for (int round = 0; round < rounds; ++round)
    {
        Run(*sdk, 1000, reportedSmall, 500);
        Run(*sdk, 10000, reportedLarge, 500);
    }
    printf("reports on, 500 bodies resting on them: release per collider  1,000 %8.2f us  10,000 %8.2f us  ratio %6.2f (goal <= 1.5)\n",
        reportedSmall.release * 1e6, reportedLarge.release * 1e6, reportedLarge.release / reportedSmall.release);
    sdk->release();
    return 0;
}
