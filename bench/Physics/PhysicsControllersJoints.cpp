// 100 capsule controllers walking over a floor for 300 frames against 100 capsule sweeps of the
// same motion through the scene; then a chain of 13 boxes joined by 12 limited six-degree-of-
// freedom joints stepped 300 times against the same boxes without joints. Prints both ratios.
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Controller.h"
#include "Platform/PhysicsKit/Joint.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    using namespace PhysicsKit;
    typedef std::chrono::steady_clock Clock;
    const int kControllers = 100;
    const int kFrames = 300;
    const int kBones = 13;
    // RunChains builds this many separate chains, 20 x 13 = 260 boxes in all, with 20 x 12 = 240
    // joints when joined.
    const int kRagdolls = 20;
    const float kDt = 1.0f / 50.0f;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    struct MallocAllocator : UserAllocator
    {
        void* mallocDebug(size_t size, const char*, int) override { return malloc(size); }
        void* malloc(size_t size) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
        void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
        void free(void* memory) override { std::free(memory); }
    };

    struct QuietStream : UserOutputStream
    {
        void reportError(ErrorCode, const char* message, const char*, int) override { std::fprintf(stderr, "%s\n", message); }
        AssertResponse reportAssertViolation(const char*, const char*, int) override { return kAssertContinue; }
        void print(const char*) override {}
    };

    // The SDK, a scene and a static floor, built anew for each run so that nothing left by one
    // measurement reaches the next. The allocator and the stream are declared as members because
    // the SDK keeps being used for as long as the World lives.
    struct World
    {
        MallocAllocator allocator;
        QuietStream stream;
        PhysicsSDK* sdk = nullptr;
        Scene* scene = nullptr;
        World()
        {
            sdk = CreatePhysicsSDK(kSDKVersion, &allocator, &stream);
            SceneDesc desc;
            desc.gravity = Vec3(0, -9.81f, 0);
            scene = sdk->createScene(desc);
            scene->setTiming(1, 8, 1);
            BoxShapeDesc plane;
            plane.dimensions = Vec3(100, 0.5f, 100);
            ActorDesc ground;
            ground.globalPose.t = Vec3(0, -0.5f, 0);
            // No body is set on the descriptor, which makes the ground a static actor.
            ground.addShape(plane);
            scene->createActor(ground);
        }
        // The destructor's body runs before the members are destroyed, so the allocator is still
        // there for whatever the SDK frees.
        ~World() { sdk->release(); }
    };

    // A 10 x 10 grid, 3 apart: i = 37 gives x = 7 * 3 - 15 = 6 and z = 3 * 3 - 15 = -6. The height
    // puts the capsule's lower end at 1.08 - 0.7 - 0.3 = 0.08 above y = 0, which is the
    // controllers' skin width.
    Vec3 Start(int i) { return Vec3(float(i % 10) * 3 - 15, 1.08f, float(i / 10) * 3 - 15); }
    // x goes 50 * 0.04 = 2 forward and then 2 back every 100 frames, while z advances by 300 *
    // 0.02 = 6 at most, so the last row ends near 18, well within the floor. The constant downward
    // part presses the capsules onto the floor, as no gravity is applied to them here.
    Vec3 Motion(int frame) { return Vec3(0.04f * (frame % 100 < 50 ? 1 : -1), -0.04f, 0.02f); }

    // Only the move calls are timed; building the world and the controllers comes before the clock
    // starts. The scene is not stepped.
    double RunControllers()
    {
        World world;
        MallocAllocator memory;
        ControllerManager* manager = CreateControllerManager(&memory);
        std::vector<Controller*> controllers;
        for (int i = 0; i < kControllers; ++i)
        {
            CapsuleControllerDesc desc;
            const Vec3 p = Start(i);
            desc.position = ExtendedVec3(p.x, p.y, p.z);
            desc.radius = 0.3f;
            // The same capsule as in RunSweeps, whose segment runs from p.y - 0.7 to p.y + 0.7. A
            // change to the radius or height belongs in both, and in the start height.
            desc.height = 1.4f;
            desc.skinWidth = 0.08f;
            desc.stepOffset = 0.3f;
            desc.climbingMode = kClimbingConstrained;
            controllers.push_back(manager->createController(world.scene, desc));
        }
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            for (Controller* controller : controllers)
            {
                uint32_t flags = 0;
                controller->move(Motion(frame), 0xffffffffu, 0, flags);
            }
        const double seconds = Seconds(start);
        // The manager goes before the return, while its allocator and the scene its controllers
        // were created in still exist. The time has been read already, so the release is not in
        // it.
        ReleaseControllerManager(*manager);
        return seconds;
    }

    // The counterpart of RunControllers: the same starts and motions, with one sweep per capsule
    // and frame, and positions kept in a plain vector instead of in controllers.
    double RunSweeps()
    {
        World world;
        std::vector<Vec3> positions;
        for (int i = 0; i < kControllers; ++i)
            positions.push_back(Start(i));
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            for (Vec3& p : positions)
            {
                Capsule capsule;
                capsule.radius = 0.3f;
                capsule.segment.p0 = Vec3(p.x, p.y - 0.7f, p.z);
                capsule.segment.p1 = Vec3(p.x, p.y + 0.7f, p.z);
                SweepQueryHit hit;
                const Vec3 m = Motion(frame);
                // With no hit the capsule takes the whole motion. With a hit it stays where it was
                // for that frame, and room for a single hit is enough since only the count is
                // looked at.
                if (world.scene->linearCapsuleSweep(capsule, m, kSweepStatics | kSweepDynamics, nullptr, 1, &hit, nullptr) == 0)
                    p = Vec3(p.x + m.x, p.y + m.y, p.z + m.z);
            }
        // The return value is computed before world is destroyed, so the teardown is not timed.
        return Seconds(start);
    }

    // Builds the same boxes either way and adds the joints only when joined is true, so the two
    // times differ by the joints and by how the boxes move because of them.
    double RunChains(bool joined)
    {
        World world;
        BoxShapeDesc box;
        box.dimensions = Vec3(0.2f, 0.1f, 0.1f);
        BodyDesc body;
        body.mass = 1;
        for (int r = 0; r < kRagdolls; ++r)
        {
            Actor* previous = nullptr;
            for (int i = 0; i < kBones; ++i)
            {
                ActorDesc actor;
                // All actors point at the one body descriptor, which has to outlive the
                // createActor calls.
                actor.body = &body;
                // A chain lies along x from -3 to 3 in steps of 0.5, and each further chain is 0.5
                // higher and 2 further along z, which keeps the chains apart.
                actor.globalPose.t = Vec3(0.5f * i - 3, 2 + r * 0.5f, float(r) * 2);
                actor.addShape(box);
                Actor* bone = world.scene->createActor(actor);
                // The first box has no predecessor, hence 12 joints for 13 boxes.
                if (joined && previous != nullptr)
                {
                    D6JointDesc joint;
                    joint.actor[0] = bone;
                    joint.actor[1] = previous;
                    joint.localAxis[0] = joint.localAxis[1] = Vec3(1, 0, 0);
                    joint.localNormal[0] = joint.localNormal[1] = Vec3(0, 1, 0);
                    // The two anchors meet halfway between the boxes, so a joint starts without
                    // any stretch to correct. For i = 1 the bone is at x = -2.5 and the previous
                    // one at -3: -2.5 - 0.25 and -3 + 0.25 are both -2.75. A new box spacing needs
                    // new anchors.
                    joint.localAnchor[0] = Vec3(-0.25f, 0, 0);
                    joint.localAnchor[1] = Vec3(0.25f, 0, 0);
                    // Locked linear motion holds the anchors together, while the three rotations
                    // stay free within the limits below. The boxes start with equal orientations,
                    // so every angle begins at 0, inside its range.
                    joint.xMotion = joint.yMotion = joint.zMotion = kD6Locked;
                    joint.swing1Motion = joint.swing2Motion = joint.twistMotion = kD6Limited;
                    joint.swing1Limit.value = 0.7f;
                    joint.swing2Limit.value = 0.3f;
                    joint.twistLimit.low.value = -0.3f;
                    joint.twistLimit.high.value = 1.2f;
                    world.scene->createJoint(joint);
                }
                previous = bone;
            }
        }
        const Clock::time_point start = Clock::now();
        for (int step = 0; step < kFrames; ++step)
        {
            world.scene->simulate(kDt);
            // Passing true waits for the step to finish, so the whole step is timed and the next
            // simulate finds the scene idle.
            world.scene->fetchResults(true);
        }
        return Seconds(start);
    }
}

int main()
{
    const double controllers = RunControllers();
    const double sweeps = RunSweeps();
    const double joined = RunChains(true);
    const double loose = RunChains(false);
    // The times are totals for the whole run, here 100 * 300 = 30,000 moves or sweeps, not per
    // call.
    std::printf("%d controllers moving %d frames: %.3f ms, the same capsule sweeps: %.3f ms, ratio %.2f\n", kControllers, kFrames,
        controllers * 1e3, sweeps * 1e3, controllers / sweeps);
    std::printf("%d chains of %d jointed boxes, %d steps: %.3f ms, the same boxes without joints: %.3f ms, ratio %.2f\n", kRagdolls,
        kBones, kFrames, joined * 1e3, loose * 1e3, joined / loose);
    return 0;
}
