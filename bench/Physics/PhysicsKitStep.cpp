// 1,000 boxes settling on a plane, stepped through the physics kit with its contact reports on
// and through bare Bullet in the same run; then 10,000 ray casts with a group mask both ways. Prints
// the kit's time over Bullet's for each. The comparison of the same simulation is bare Bullet with
// the kit's default settings (sleep thresholds and sleep delay, solver iterations, two friction
// directions): both keep about as many boxes awake. With Bullet's own defaults every box is asleep
// long before the end, so that line compares less work. Five rounds of the three runs, each from
// the same start: the kit's step over the matched Bullet run's, best and median of the rounds.
// Goal: the kit's step at most 1.3 times bare Bullet with the kit's defaults
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"

#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kBoxes = 1000;
    const int kSteps = BenchCount(300, 5);
    const int kRays = BenchCount(10000, 100);
    const float kDt = 1.0f / 50.0f;

    float BoxX(int i) { return float(i % 10) * 1.5f - 7.5f; }
    float BoxY(int i) { return 0.6f + float(i / 100) * 1.2f; }
    float BoxZ(int i) { return float((i / 10) % 10) * 1.5f - 7.5f; }
    float RayX(int i) { return float(i % 100) * 0.16f - 8.0f; }
    float RayZ(int i) { return float(i / 100) * 0.16f - 8.0f; }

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

    struct CountingReport : PhysicsKit::UserContactReport
    {
        void onContactNotify(PhysicsKit::ContactPair& pair, uint32_t) override { pairs += pair.shapePairCount + 1; }
        unsigned long pairs = 0;
    };

    void RunKit(double& stepSeconds, double& raySeconds, unsigned long& reported, int& awake)
    {
        using namespace PhysicsKit;
        MallocAllocator allocator;
        QuietStream stream;
        PhysicsSDK* sdk = CreatePhysicsSDK(kSDKVersion, &allocator, &stream);
        SceneDesc desc;
        desc.gravity = Vec3(0, -9.81f, 0);
        Scene* scene = sdk->createScene(desc);
        scene->setTiming(1, 8, 1);
        CountingReport report;
        scene->setUserContactReport(&report);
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
        for (uint32_t i = 0; i < scene->getNbActors(); ++i)
            awake += scene->getActors()[i]->isDynamic() && !scene->getActors()[i]->isSleeping();
        start = Clock::now();
        unsigned hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            RaycastHit hit;
            hits += scene->raycastClosestShape(Ray{Vec3(RayX(i), 20, RayZ(i)), Vec3(0, -1, 0)}, kAllShapes, hit, 1u << 1, 100) != nullptr;
        }
        raySeconds = Seconds(start);
        if (hits == 0)
            std::fprintf(stderr, "no kit ray hit anything\n");
        sdk->release();
    }

    // matched: the kit's defaults (sleep below 0.15 m/s and 0.14 rad/s after 0.4 s at rest, 4
    // solver iterations, two cached friction directions) instead of Bullet's (2 s at rest). The
    // sleep delay is Bullet's global, which the kit sets once for the process: it is set here for
    // each run and put back after it.
    void RunBullet(double& stepSeconds, double& raySeconds, bool matched = false, int* awake = nullptr)
    {
        const float deactivationTime = gDeactivationTime;
        gDeactivationTime = matched ? 0.4f : 2.0f;
        btSoftBodyRigidBodyCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.81f, 0));
        if (matched)
        {
            world.getSolverInfo().m_numIterations = 4;
            world.getSolverInfo().m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING | SOLVER_USE_2_FRICTION_DIRECTIONS;
        }
        btBoxShape plane(btVector3(50, 0.5f, 50));
        btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &plane));
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(&ground);
        btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
        btVector3 inertia;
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
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            result.m_collisionFilterMask = 2;
            world.rayTest(from, to, result);
            hits += result.hasHit();
        }
        raySeconds = Seconds(start);
        if (hits == 0 || touching == 0)
            std::fprintf(stderr, "bare Bullet found nothing\n");
        for (btRigidBody* body : bodies)
        {
            world.removeRigidBody(body);
            delete body;
        }
        world.removeRigidBody(&ground);
        gDeactivationTime = deactivationTime;
    }
}

int main()
{
    // Five rounds of the three runs, each from the same start; the fastest of each run is printed,
    // the rounds' ratios give the goal's best and median.
    const int kRounds = BenchCount(5, 1);
    std::vector<double> ratios;
    double bulletStep = 1e30, bulletRays = 1e30, kitStep = 1e30, kitRays = 1e30, matchedStep = 1e30, matchedRays = 1e30;
    unsigned long reported = 0;
    int kitAwake = 0, bulletAwake = 0, matchedAwake = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        double step, rays;
        RunBullet(step, rays, false, &bulletAwake);
        bulletStep = std::min(bulletStep, step);
        bulletRays = std::min(bulletRays, rays);
        RunKit(step, rays, reported, kitAwake);
        const double kitRound = step;
        kitStep = std::min(kitStep, step);
        kitRays = std::min(kitRays, rays);
        RunBullet(step, rays, true, &matchedAwake);
        matchedStep = std::min(matchedStep, step);
        matchedRays = std::min(matchedRays, rays);
        ratios.push_back(kitRound / step);
    }
    std::printf("%d boxes, %d steps, fastest of %d rounds: kit %.3f s (reports on, %lu pair records, %d awake at the end)\n", kBoxes, kSteps, kRounds, kitStep,
        reported, kitAwake);
    std::printf("  same simulation: bare Bullet with the kit's defaults %.3f s (%d awake)\n", matchedStep, matchedAwake);
    PrintBenchGoal("  kit / Bullet with the kit's defaults", ratios, AtMost(1.3));
    std::printf("  less work: bare Bullet with its own defaults %.3f s (%d awake), kit / Bullet %.2f\n", bulletStep, bulletAwake,
        kitStep / bulletStep);
    std::printf("%d masked ray casts: kit %.4f s, bare Bullet %.4f s, ratio %.2f\n", kRays, kitRays, bulletRays, kitRays / bulletRays);
    return 0;
}
