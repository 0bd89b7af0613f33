// links: KestoPlatformPhysicsKit
// 1,000 boxes settling on a plane, stepped through the physics kit with its contact reports on
// and through bare Bullet in the same run; then 10,000 ray casts with a group mask both ways. Prints
// the kit's time over Bullet's for each. A second baseline runs Bullet with the kit's default
// settings (sleep thresholds, solver iterations, two friction directions), so that both simulate
// the same number of awake bodies.
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"

#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kBoxes = 1000;
    // At kDt of 1/50 s, 300 steps simulate 6 s of falling and settling.
    const int kSteps = 300;
    const int kRays = 10000;
    const float kDt = 1.0f / 50.0f;

    // The index is split into a 10 by 10 by 10 grid: the last digit picks the x column, the tens
    // digit the z row, the hundreds digit the layer. Box 237 starts at (3.0, 3.0, -3.0). With half
    // extents of 0.5, neighbours start 0.5 apart sideways and 0.2 apart vertically, and the lowest
    // layer 0.1 above the ground, so no pair overlaps at the start.
    float BoxX(int i) { return float(i % 10) * 1.5f - 7.5f; }
    float BoxY(int i) { return 0.6f + float(i / 100) * 1.2f; }
    float BoxZ(int i) { return float((i / 10) % 10) * 1.5f - 7.5f; }
    // 10,000 rays fill a 100 by 100 grid from -8.0 to 7.84 on both axes, which spans the starting
    // footprint of the boxes (-8.0 to 6.5).
    float RayX(int i) { return float(i % 100) * 0.16f - 8.0f; }
    float RayZ(int i) { return float(i / 100) * 0.16f - 8.0f; }

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    struct MallocAllocator : PhysicsKit::UserAllocator
    {
        // Inside the struct the plain name malloc finds the member below, not the C function, so
        // these blocks are aligned to 16 bytes too.
        void* mallocDebug(size_t size, const char*, int) override { return malloc(size); }
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 20 becomes 32, while 32 stays 32.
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

    struct CountingReport : PhysicsKit::UserContactReport
    {
        // One is added per callback on top of its shape pairs, so a pair of single-shape actors
        // counts 2. This runs within the timed steps and is part of the kit's measured cost.
        void onContactNotify(PhysicsKit::ContactPair& pair, uint32_t) override { pairs += pair.shapePairCount + 1; }
        unsigned long pairs = 0;
    };

    void RunKit(double& stepSeconds, double& raySeconds, unsigned long& reported, int& awake)
    {
        using namespace PhysicsKit;
        MallocAllocator allocator;
        QuietStream stream;
        // The SDK is given pointers to these two locals, so it has to be released before the
        // function returns.
        PhysicsSDK* sdk = CreatePhysicsSDK(kSDKVersion, &allocator, &stream);
        SceneDesc desc;
        desc.gravity = Vec3(0, -9.81f, 0);
        Scene* scene = sdk->createScene(desc);
        scene->setTiming(1, 8, 1);
        CountingReport report;
        scene->setUserContactReport(&report);
        // Actor groups select what is reported: the boxes are put in group 1 below, so the second
        // call covers box against box and this one covers group 0 against the boxes.
        scene->setActorGroupPairFlags(0, 1, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
        scene->setActorGroupPairFlags(1, 1, kNotifyOnStartTouch | kNotifyOnEndTouch | kNotifyOnTouch);
        BoxShapeDesc plane;
        plane.dimensions = Vec3(50, 0.5f, 50);
        ActorDesc ground;
        ground.globalPose.t = Vec3(0, -0.5f, 0);
        ground.addShape(plane);
        scene->createActor(ground);
        BoxShapeDesc box;
        box.dimensions = Vec3(0.5f, 0.5f, 0.5f);
        BodyDesc body;
        body.mass = 1;
        for (int i = 0; i < kBoxes; ++i)
        {
            // This is the shape's group, which the ray mask tests; it is separate from the actor
            // group that selects contact reports. Boxes alternate between 0 and 1.
            box.group = uint16_t(i % 2);
            ActorDesc actor;
            actor.globalPose.t = Vec3(BoxX(i), BoxY(i), BoxZ(i));
            actor.body = &body;
            actor.group = 1;
            actor.addShape(box);
            scene->createActor(actor);
        }
        Clock::time_point start = Clock::now();
        for (int s = 0; s < kSteps; ++s)
        {
            scene->simulate(kDt);
            scene->fetchResults(true);
        }
        stepSeconds = Seconds(start);
        reported = report.pairs;
        awake = 0;
        // The ground has no body, so the isDynamic test keeps it out of the count.
        for (uint32_t i = 0; i < scene->getNbActors(); ++i)
            awake += scene->getActors()[i]->isDynamic() && !scene->getActors()[i]->isSleeping();
        start = Clock::now();
        unsigned hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            RaycastHit hit;
            // Rays start at y = 20, above the top layer's upper face at 11.9, and reach down 100
            // to y = -80, the same segment RunBullet casts. The mask 1u << 1 selects shape group
            // 1, the odd boxes. Counting the hits also shows that the casts did find something.
            hits += scene->raycastClosestShape(Ray{Vec3(RayX(i), 20, RayZ(i)), Vec3(0, -1, 0)}, kAllShapes, hit, 1u << 1, 100) != nullptr;
        }
        raySeconds = Seconds(start);
        if (hits == 0)
            std::fprintf(stderr, "no kit ray hit anything\n");
        sdk->release();
    }

    // matched: the kit's defaults (sleep below 0.15 m/s and 0.14 rad/s, 4 solver iterations,
    // two cached friction directions) instead of Bullet's.
    void RunBullet(double& stepSeconds, double& raySeconds, bool matched = false, int* awake = nullptr)
    {
        btSoftBodyRigidBodyCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        // The world keeps pointers to the four objects above; declared last, it is destroyed
        // before them.
        btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.81f, 0));
        if (matched)
        {
            world.getSolverInfo().m_numIterations = 4;
            // The flags are added with |= so that Bullet's default solver mode bits stay set.
            world.getSolverInfo().m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING | SOLVER_USE_2_FRICTION_DIRECTIONS;
        }
        btBoxShape plane(btVector3(50, 0.5f, 50));
        // Mass 0 makes the body static. The half height of 0.5 and the centre at y = -0.5 put its
        // top at y = 0.
        btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &plane));
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(&ground);
        btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
        btVector3 inertia;
        // Computed once because the boxes are identical. Without it the inertia would default to
        // zero, which Bullet treats as a body that cannot rotate.
        box.calculateLocalInertia(1, inertia);
        std::vector<btRigidBody*> bodies;
        for (int i = 0; i < kBoxes; ++i)
        {
            btRigidBody* body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &box, inertia));
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(BoxX(i), BoxY(i), BoxZ(i))));
            if (matched)
                body->setSleepingThresholds(0.15f, 0.14f);
            // Group masks as collision filter groups: odd boxes are group 1.
            world.addRigidBody(body, short(1 << (i % 2)) | btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            bodies.push_back(body);
        }
        Clock::time_point start = Clock::now();
        unsigned long touching = 0;
        for (int s = 0; s < kSteps; ++s)
        {
            // Zero substeps makes Bullet take one step of exactly kDt; otherwise it would cut the
            // time into its own fixed 1/60 s steps and the two sides would do different work.
            world.stepSimulation(kDt, 0);
            // What the kit's reports walk: every manifold with contacts.
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
                touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
        }
        stepSeconds = Seconds(start);
        if (awake != nullptr)
        {
            *awake = 0;
            for (btRigidBody* body : bodies)
                *awake += body->isActive();
        }
        start = Clock::now();
        unsigned hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            btVector3 from(RayX(i), 20, RayZ(i)), to(RayX(i), -80, RayZ(i));
            // The callback holds the closest hit so far, so each ray needs a fresh one.
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            // Odd boxes carry filter bits 3 and match mask 2; even boxes carry 1 and are skipped.
            result.m_collisionFilterMask = 2;
            world.rayTest(from, to, result);
            hits += result.hasHit();
        }
        raySeconds = Seconds(start);
        if (hits == 0 || touching == 0)
            std::fprintf(stderr, "bare Bullet found nothing\n");
        // The world holds raw pointers, so each body is taken out before it is deleted.
        for (btRigidBody* body : bodies)
        {
            world.removeRigidBody(body);
            delete body;
        }
        // The ground is declared after the world and so destroyed before it; it must leave the
        // world first.
        world.removeRigidBody(&ground);
    }
}

int main()
{
    double bulletStep, bulletRays, kitStep, kitRays, matchedStep, matchedRays;
    unsigned long reported = 0;
    int kitAwake = 0, bulletAwake = 0, matchedAwake = 0;
    // Bullet's sleep delay is a process-wide global that RunBullet does not set, so a run placed
    // after RunKit uses whatever value is in force by then. Keep the run with Bullet's own
    // defaults ahead of the kit's.
    RunBullet(bulletStep, bulletRays, false, &bulletAwake);
    RunKit(kitStep, kitRays, reported, kitAwake);
    RunBullet(matchedStep, matchedRays, true, &matchedAwake);
    // A ratio above 1 means the kit is slower; each figure comes from a single run.
    std::printf("%d boxes, %d steps: kit %.3f s (reports on, %lu pair records), bare Bullet %.3f s, ratio %.2f\n", kBoxes, kSteps,
        kitStep, reported, bulletStep, kitStep / bulletStep);
    std::printf("  awake after the steps: kit %d, bare Bullet %d; bare Bullet with the kit's defaults %.3f s (%d awake), ratio %.2f\n",
        kitAwake, bulletAwake, matchedStep, matchedAwake, kitStep / matchedStep);
    // The Bullet ray time is the one from the first run, with Bullet's own settings.
    std::printf("%d masked ray casts: kit %.4f s, bare Bullet %.4f s, ratio %.2f\n", kRays, kitRays, bulletRays, kitRays / bulletRays);
    return 0;
}
