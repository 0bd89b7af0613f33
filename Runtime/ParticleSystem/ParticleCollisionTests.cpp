/*
 * Checks how the collision module bounces, damps and kills particles against planes taken from
 * transforms and against a scripted physics scene. Most tests place particles by hand with
 * WithParticles, run the module alone through Step and compare the outcome with numbers worked out
 * beforehand; one plays whole frames and another delivers the recorded collision messages. The
 * raycast interface is global, so the fixture saves it before each test and puts it back
 * afterwards.
 */
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include <cmath>
#include "Runtime/Filters/IRaycast.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"

namespace
{
    // A scripted physics scene: the floor y = floorHeight, hit from above by any segment that
    // crosses it, reported as collider 77 of body 78. Counts the segments it was asked about.
    class ScriptedFloor : public IRaycast
    {
    public:
        float floorHeight = 0.0f;
        int colliderID = 77;
        int bodyID = 78;
        int segmentsCast = 0;
        int batches = 0;
        // Tells the two kinds of query apart: the cached path asks for static colliders only, the
        // direct path for all of them.
        bool lastStaticOnly = false;

        size_t Intersect(const dynamic_array<Segment>& segments, dynamic_array<SegmentHit>& hits, uint32_t layerMask, bool staticOnly) override
        {
            ++batches;
            lastStaticOnly = staticOnly;
            segmentsCast += int(segments.size());
            size_t written = 0;
            // The size of hits is the room available, and the walk ends when it is full. The
            // returned count says how many entries are valid.
            for (size_t s = 0; s < segments.size() && written < hits.size(); ++s)
            {
                const Segment& segment = segments[s];
                const float a = segment.start.y - floorHeight, b = segment.end.y - floorHeight;
                // A start exactly on the floor counts as above it, while the end must be strictly
                // below. That makes a - b positive, so the division that follows never meets zero.
                if (layerMask == 0 || !(a >= 0.0f && b < 0.0f))
                    continue;
                // From 0.05 above to 0.05 below, f = 0.05 / 0.1 = 0.5, the middle of the segment.
                const float f = a / (a - b);
                SegmentHit& hit = hits[written++];
                // Segments that miss write nothing, so a hit's place in the array does not tell
                // which segment it belongs to.
                hit.segmentIndex = int(s);
                hit.point = segment.start + (segment.end - segment.start) * f;
                hit.normal = Vector3f(0, 1, 0);
                hit.colliderInstanceID = colliderID;
                hit.rigidbodyOrColliderInstanceID = bodyID;
            }
            return written;
        }
    };

    class ParticleCollisionTest : public ParticleSystemTest
    {
    protected:
        void SetUp() override
        {
            ParticleSystemTest::SetUp();
            m_SavedRaycast = GetRaycastInterface();
        }
        void TearDown() override
        {
            // A test's ScriptedFloor is a local that no longer exists here, so the saved interface
            // goes back before any further teardown code could cast through it.
            SetRaycastInterface(m_SavedRaycast);
            ParticleSystemTest::TearDown();
        }

        // A system in world space with collision on and the given particles (lifetime 1 of 1).
        ParticleSystem& WithParticles(const std::vector<std::pair<Vector3f, Vector3f>>& particles)
        {
            ParticleSystem& system = NewSystem(Vector3f::zero, false);
            system.GetReadOnlyState().moveWithTransform = false;
            system.GetCollisionModule().SetEnabled(true);
            ParticleSystemParticles& ps = system.GetParticles();
            // The particles are written straight into the arrays without any emission, so a test
            // knows each index and value exactly.
            ps.Resize(int(particles.size()));
            for (size_t i = 0; i < particles.size(); ++i)
            {
                ps.position[i] = particles[i].first;
                ps.velocity[i] = particles[i].second;
                ps.animatedVelocity[i] = Vector3f::zero;
                ps.lifetime[i] = ps.startLifetime[i] = 1.0f;
                ps.size[i] = 0.1f;
            }
            return system;
        }

        // A transform-only game object giving a collision plane.
        Transform& PlaneAt(const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity())
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents("Plane", "Transform", nullptr);
            m_Made.push_back(go.GetInstanceID());
            Transform& transform = *QueryTransform(go);
            transform.SetPosition(position);
            transform.SetRotation(rotation);
            return transform;
        }

        // Runs only the collision part of an update. Nothing is moved or aged here: the positions
        // a test sets are those at the end of the step, and the module looks back along velocity
        // times dt for the crossing.
        static void Step(ParticleSystem& system, float dt, int budget)
        {
            CollisionModule& module = system.GetCollisionModule();
            // Update spends the budget, so it is set anew for each step. The plane tests pass 0
            // because planes need no rays.
            system.GetState().rayBudget = budget;
            module.PreparePlanes(system.GetReadOnlyState(), system.GetState());
            module.Update(system, system.GetReadOnlyState(), system.GetState(), system.GetParticles(), 0, dt);
            // The prepared planes last for one step, so the next one sees any plane or transform
            // changed in between.
            CollisionModule::ReleasePlanes(system.GetState());
        }

        IRaycast* m_SavedRaycast = nullptr;
    };

    void ExpectNear(const Vector3f& want, const Vector3f& got, const char* what)
    {
        EXPECT_NEAR(want.x, got.x, 1e-5f) << what;
        EXPECT_NEAR(want.y, got.y, 1e-5f) << what;
        EXPECT_NEAR(want.z, got.z, 1e-5f) << what;
    }
}

TEST_F(ParticleCollisionTest, PlanesComeFromTheirTransformsNormalizedAndInSimulationSpace)
{
    ParticleSystem& system = NewSystem(Vector3f(0, 5, 0), false);
    CollisionModule& module = system.GetCollisionModule();
    // A plane through (0, 1, 0) tilted 90 degrees about z: its normal is -x. A dangling reference
    // and an empty slot are left out.
    module.GetPlane(0) = PPtr<Transform>(&PlaneAt(Vector3f(3, 1, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.14159265f * 0.5f)));
    module.GetPlane(2).SetInstanceID(987654);
    module.GetPlane(4) = PPtr<Transform>(&PlaneAt(Vector3f(0, 1, 0)));
    // No frame runs in this test, so the state's matrices are set by hand. The two must stay
    // inverses of each other.
    system.GetReadOnlyState().moveWithTransform = true;
    system.GetState().localToWorld.SetTranslate(Vector3f(0, 5, 0));
    system.GetState().worldToLocal.SetTranslate(Vector3f(0, -5, 0));
    module.PreparePlanes(system.GetReadOnlyState(), system.GetState());
    // Three slots were filled but only two lead to a transform. The usable planes are packed
    // together, so slot 4 ends up at index 1.
    ASSERT_EQ(2, system.GetState().numCollisionPlanes);
    const Plane& tilted = system.GetState().collisionPlanes[0];
    // The plane's normal is its transform's up axis: (0, 1, 0) turned 90 degrees about z is (-1,
    // 0, 0).
    ExpectNear(Vector3f(-1, 0, 0), tilted.normal, "tilted normal");
    // The distance is minus the dot product of the normal and a point on the plane: -(-1 * 3) = 3.
    // The system's height does not matter for a normal along x.
    EXPECT_NEAR(3.0f, tilted.distance, 1e-5f);
    // The floor at world height 1 is at -4 in the space of a system at height 5.
    const Plane& floor = system.GetState().collisionPlanes[1];
    ExpectNear(Vector3f(0, 1, 0), floor.normal, "floor normal");
    // With the point at local y -4 and the normal pointing up, the distance is -(-4) = 4.
    EXPECT_NEAR(4.0f, floor.distance, 1e-5f);
    CollisionModule::ReleasePlanes(system.GetState());
    EXPECT_EQ(0, system.GetState().numCollisionPlanes);
}

TEST_F(ParticleCollisionTest, PlaneResponsesReflectDampAndKill)
{
    struct Case
    {
        const char* name;
        float bounce, dampen, energyLoss, minKillSpeed;
        Vector3f velocity;
        // The expected state after the step; the case that dies leaves both empty.
        Vector3f position, newVelocity;
        bool survives;
    };
    // A particle 0.005 above the floor y = 0 (radius 0.01) moving (1, -2, 0): its contact point is
    // (-0.0025, 0.01, 0), 0.0025 s back along its path.
    const Case cases[] = {
        { "mirror", 1, 0, 0, 0, Vector3f(1, -2, 0), Vector3f(0, 0.015f, 0), Vector3f(1, 2, 0), true },
        { "no bounce keeps the tangential part", 0, 0, 0, 0, Vector3f(1, -2, 0), Vector3f(0, 0.01f, 0), Vector3f(1, 0, 0), true },
        { "full dampen stops", 1, 1, 0, 0, Vector3f(1, -2, 0), Vector3f(-0.0025f, 0.01f, 0), Vector3f(0, 0, 0), true },
        { "stopped below the kill speed dies", 1, 1, 0, 0.1f, Vector3f(1, -2, 0), Vector3f(), Vector3f(), false },
        { "parallel motion is ignored", 1, 0, 0, 0, Vector3f(1, 0, 0), Vector3f(0, 0.005f, 0), Vector3f(1, 0, 0), true },
        { "half the energy", 1, 0, 0.5f, 0, Vector3f(1, -2, 0), Vector3f(0, 0.015f, 0), Vector3f(1, 2, 0), true },
    };
    // After the contact 0.0025 s of the step remain. The mirrored velocity (1, 2, 0) carries the
    // particle from (-0.0025, 0.01, 0) to (0, 0.015, 0). Without bounce only x moves on and y
    // stays at 0.01, and with full dampen the particle stays at the contact point.
    for (const Case& c : cases)
    {
        // Each case gets a new system, so no setting or particle carries over from the one before.
        ParticleSystem& system = WithParticles({ { Vector3f(0, 0.005f, 0), c.velocity } });
        CollisionModule& module = system.GetCollisionModule();
        module.GetPlane(0) = PPtr<Transform>(&PlaneAt(Vector3f::zero));
        module.SetBounce(c.bounce);
        module.SetDampen(c.dampen);
        module.SetEnergyLossOnCollision(c.energyLoss);
        module.SetMinKillSpeed(c.minKillSpeed);
        // Switched on so that the empty event list checked below says something about planes and
        // not about the setting.
        module.SetCollisionMessages(true);
        Step(system, 0.1f, 0);
        const ParticleSystemParticles& ps = system.GetParticles();
        // An assertion, not an expectation, because the lines below read particle 0.
        ASSERT_EQ(c.survives ? 1 : 0, ps.GetParticleCount()) << c.name;
        // Plane collisions never record events.
        EXPECT_EQ(0u, ps.collisionEvents.GetCurrent().size()) << c.name;
        // The killed particle was stopped to speed 0, below its kill speed of 0.1, and has no
        // state left to compare.
        if (!c.survives)
            continue;
        ExpectNear(c.position, ps.position[0], c.name);
        ExpectNear(c.newVelocity, ps.velocity[0], c.name);
        // The loss is a share of the start lifetime taken off the remaining one: 1 - 0.5 = 0.5.
        // The velocity is not touched by it.
        EXPECT_FLOAT_EQ(1.0f - c.energyLoss, ps.lifetime[0]) << c.name;
    }
}

TEST_F(ParticleCollisionTest, AParticleKilledInTheMiddleHandsItsSlotToTheLastWhichIsProcessedToo)
{
    // Three particles below the floor; the first and the last lose all their energy (lifetime
    // 0.5 of 1 minus 1), the middle one does not collide.
    ParticleSystem& system = WithParticles({ { Vector3f(0, -0.1f, 0), Vector3f(0, -1, 0) }, { Vector3f(5, 1, 0), Vector3f(0, -1, 0) },
        { Vector3f(9, -0.1f, 0), Vector3f(0, -1, 0) } });
    ParticleSystemParticles& ps = system.GetParticles();
    ps.lifetime[0] = ps.lifetime[2] = 0.5f;
    CollisionModule& module = system.GetCollisionModule();
    module.GetPlane(0) = PPtr<Transform>(&PlaneAt(Vector3f::zero));
    module.SetEnergyLossOnCollision(1.0f);
    Step(system, 0.1f, 0);
    // Killing slot 0 moves the particle at x = 9 into it. Were the loop to go on to slot 1, that
    // particle would survive and the count would be 2. Handled in its new slot it dies too, and
    // the one at x = 5 is left in slot 0.
    ASSERT_EQ(1, ps.GetParticleCount());
    EXPECT_FLOAT_EQ(5.0f, ps.position[0].x);
}

TEST_F(ParticleCollisionTest, CollisionSubEmittersFireAtEachCollision)
{
    ParticleSystem& system = WithParticles({ { Vector3f(0, 0.005f, 0), Vector3f(0, -2, 0) }, { Vector3f(3, 0.005f, 0), Vector3f(0, -2, 0) } });
    system.GetCollisionModule().GetPlane(0) = PPtr<Transform>(&PlaneAt(Vector3f::zero));
    ParticleSystem& sub = NewSystem(Vector3f::zero, false);
    sub.GetReadOnlyState().moveWithTransform = false;
    // Long enough that no sub-particle can expire before they are counted.
    sub.GetInitialModule().GetLifeTimeCurve().SetScalar(5.0f);
    // With no continuous rate, only the burst of 3 at time 0 emits, so the total depends on the
    // number of collisions alone.
    sub.GetEmissionModule().GetRate().SetScalar(0.0f);
    sub.GetEmissionModule().SetBurst(0, 0.0f, 3);
    sub.GetEmissionModule().SetBurstsInUse(1);
    // Leaves the sub-emitter without particles of its own, which would otherwise spoil the count.
    sub.Stop();
    sub.Clear();
    system.GetSubModule().SetEnabled(true);
    system.GetSubModule().GetSlot(2 * SubModule::kCollision) = PPtr<ParticleSystem>(&sub);
    // Has to follow the slot's assignment and precede the step; the matching release comes after
    // the step.
    system.SetupSubEmitters();
    Step(system, 0.1f, 0);
    system.ReleaseSubEmitterData();
    // Outside a job the triggers emit at once into the sub-emitter's staging particles.
    EXPECT_EQ(6, sub.GetParticleCount() + sub.GetStagingParticles().GetParticleCount());
}

TEST_F(ParticleCollisionTest, WorldHitsThroughTheRaycastInterfaceRecordEventsInWorldSpace)
{
    ScriptedFloor floor;
    SetRaycastInterface(&floor);
    // A system at height 10 moving with its transform: particles at local y -10.05 and -9.8
    // (world -0.05 and 0.2) that fell 0.1 in the step; the first crossed the floor half-way.
    ParticleSystem& system = WithParticles({ { Vector3f(0, -10.05f, 0), Vector3f(0, -1, 0) }, { Vector3f(1, -9.8f, 0), Vector3f(0, -1, 0) } });
    // Puts the simulation in local space 10 units above the world origin, so that mixing up the
    // two spaces would show as an error of 10.
    system.GetReadOnlyState().moveWithTransform = true;
    system.GetState().localToWorld.SetTranslate(Vector3f(0, 10, 0));
    system.GetState().worldToLocal.SetTranslate(Vector3f(0, -10, 0));
    CollisionModule& module = system.GetCollisionModule();
    module.SetCollisionType(CollisionModule::kWorld);
    module.SetCollisionMessages(true);
    // A budget of 2 is one ray for each particle, enough to cast them all directly.
    Step(system, 0.1f, 2);
    EXPECT_EQ(2, floor.segmentsCast);
    EXPECT_FALSE(floor.lastStaticOnly);
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_EQ(2, ps.GetParticleCount());
    // The first crossed the floor at world y 0 (local -10) half-way and is mirrored to 0.05 above.
    EXPECT_NEAR(-9.95f, ps.position[0].y, 1e-4f);
    // The fall from world 0.05 to -0.05 meets the floor after 0.05 s, and the remaining 0.05 s go
    // upwards at speed 1.
    ExpectNear(Vector3f(0, 1, 0), ps.velocity[0], "reflected");
    // This one fell from world 0.3 to 0.2 and never reached the floor, so it must come through
    // unchanged.
    ExpectNear(Vector3f(1, -9.8f, 0), ps.position[1], "not hit");
    ASSERT_EQ(1u, ps.collisionEvents.GetCurrent().size());
    const ParticleCollisionEvent& event = ps.collisionEvents.GetCurrent()[0];
    // In world space the contact is at 0; in local space it would read -10.
    EXPECT_NEAR(0.0f, event.intersection.y, 1e-4f);
    ExpectNear(Vector3f(0, 1, 0), event.normal, "event normal");
    ExpectNear(Vector3f(0, -1, 0), event.velocity, "event velocity before the bounce");
    // Collider and body have different ids, so swapping the two fields would be noticed.
    EXPECT_EQ(77, event.colliderInstanceID);
    EXPECT_EQ(78, event.componentInstanceID);

    // A layer mask of nothing hits nothing; without a raycast interface nothing is cast.
    ParticleSystem& other = WithParticles({ { Vector3f(0, -0.05f, 0), Vector3f(0, -1, 0) } });
    other.GetCollisionModule().SetCollisionType(CollisionModule::kWorld);
    other.GetCollisionModule().SetCollidesWith(BitField(0));
    // The particle did cross the floor in this step: a hit would have mirrored it to 0.05.
    Step(other, 0.1f, 1);
    ExpectNear(Vector3f(0, -0.05f, 0), other.GetParticles().position[0], "masked");
    SetRaycastInterface(nullptr);
    // The full mask is put back, so only the absent interface can explain that nothing is hit.
    other.GetCollisionModule().SetCollidesWith(BitField(0xFFFFFFFFu));
    Step(other, 0.1f, 1);
    ExpectNear(Vector3f(0, -0.05f, 0), other.GetParticles().position[0], "no physics");
}

TEST_F(ParticleCollisionTest, TheCacheSpendsTheBudgetInAMovingWindowAndServesTheRestFromCachedPlanes)
{
    ScriptedFloor floor;
    SetRaycastInterface(&floor);
    // Four particles in one voxel column falling at 1 per 0.1 s; the lengthened segments (4 voxels
    // of 0.5) reach the floor from 0.3 above it.
    std::vector<std::pair<Vector3f, Vector3f>> particles;
    // The starts differ by 0.01 in x, far less than a voxel, so all four share one cache entry
    // while each stays recognisable.
    for (int i = 0; i < 4; ++i)
        particles.push_back({ Vector3f(0.1f + 0.01f * float(i), 0.3f, 0.1f), Vector3f(0, -1, 0) });
    ParticleSystem& system = WithParticles(particles);
    CollisionModule& module = system.GetCollisionModule();
    module.SetCollisionType(CollisionModule::kWorld);
    module.SetQuality(1);
    ParticleSystemState& state = system.GetState();
    state.rayWindowStart = 0;
    Step(system, 0.1f, 3);
    // Budget 3 allows the window [0, 3): three segments, static colliders only.
    EXPECT_EQ(3, floor.segmentsCast);
    EXPECT_TRUE(floor.lastStaticOnly);
    // The window moved on by the three particles served, so a following step would begin with the
    // fourth.
    EXPECT_EQ(3, state.rayWindowStart);
    EXPECT_EQ(0, state.rayBudget);
    // The cached plane comes from a segment longer than the step's own movement. It must not count
    // as a collision until a particle really crosses it.
    EXPECT_EQ(1u, module.GetVoxelCache().size());
    // Nobody moved: the cached planes are not crossed in this step.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(0.3f, system.GetParticles().position[i].y);

    // A particle that crosses the floor in this step outside the window uses the cached plane.
    system.GetParticles().position[3] = Vector3f(0.13f, -0.05f, 0.1f);
    // With the window back at 0 and a budget of 1, only particle 0 is cast, which brings the total
    // from 3 to 4. Particle 3 fell from 0.05 to -0.05 without a ray, so its bounce to 0.05 can
    // only come from the cache.
    state.rayWindowStart = 0;
    Step(system, 0.1f, 1);
    EXPECT_EQ(4, floor.segmentsCast);
    EXPECT_NEAR(0.05f, system.GetParticles().position[3].y, 1e-4f);
    ExpectNear(Vector3f(0, 1, 0), system.GetParticles().velocity[3], "bounced off the cached plane");
    // A window start past the count starts again at the first particle.
    state.rayWindowStart = 9;
    // The start 9 lies beyond the four particles and falls back to 0; a budget of 2 then moves it
    // to 2.
    Step(system, 0.1f, 2);
    EXPECT_EQ(2, state.rayWindowStart);
}

TEST_F(ParticleCollisionTest, ParticlesEmittedTowardsAPlaneNeverEndBelowIt)
{
    ParticleSystem& system = NewSystem(Vector3f(0, 1, 0), false);
    system.GetReadOnlyState().moveWithTransform = false;
    // A quarter turn about x points the emitter's forward axis straight down, from height 1
    // towards the floor.
    QueryTransform(system.GetGameObject())->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f * 0.5f));
    // At speed 4 the distance of 1 takes about 0.25 s, or five frames, so particles bounce well
    // within their 3 second life.
    system.GetInitialModule().GetSpeedCurve().SetScalar(4.0f);
    system.GetInitialModule().GetLifeTimeCurve().SetScalar(3.0f);
    system.GetEmissionModule().GetRate().SetScalar(50.0f);
    CollisionModule& module = system.GetCollisionModule();
    module.SetEnabled(true);
    module.SetBounce(0.5f);
    module.GetPlane(0) = PPtr<Transform>(&PlaneAt(Vector3f::zero));
    system.Play();
    // 40 frames of 0.05 s make 2 s, shorter than the lifetime, so particles also get checked long
    // after their first bounce.
    for (int frame = 0; frame < 40; ++frame)
    {
        Frame(0.05f);
        const ParticleSystemParticles& ps = system.GetParticles();
        for (int i = 0; i < ps.GetParticleCount(); ++i)
            ASSERT_GE(ps.position[i].y, 0.0f) << "frame " << frame << " particle " << i;
    }
    // Guards against the loop above passing because there were no particles to look at.
    EXPECT_GT(system.GetParticleCount(), 20);
    // Planes are held only while an update runs, so none may remain between frames.
    EXPECT_EQ(0, system.GetState().numCollisionPlanes);
}

namespace
{
    // Shared through statics because the message callback is a plain function with no access to
    // the fixture.
    int s_Received = 0;
    int s_DestroyOnMessage = 0;

    // Destroys the game object of the given instance id at the first message.
    void DestroyAtOnce(Object*, int, MessageData&)
    {
        ++s_Received;
        if (s_DestroyOnMessage != 0)
            if (Object* go = Object::FindByInstanceID(s_DestroyOnMessage))
            {
                // Cleared before the destruction, so a message arriving during or after it cannot
                // destroy anything again. The test also reads the 0 as proof that the object was
                // found.
                s_DestroyOnMessage = 0;
                DestroyObjectImmediate(go);
            }
    }
}

TEST_F(ParticleCollisionTest, ReceiversThatDestroySystemsDuringTheMessagesEndOnlyTheirWalk)
{
    Kesto::GameObject& floorObject = CreateGameObjectWithComponents("Floor", "Transform", nullptr);
    m_Made.push_back(floorObject.GetInstanceID());
    ScriptedFloor floor;
    // The hit must name an object that really exists, so that the message has something to refer
    // to.
    floor.colliderID = floor.bodyID = QueryTransform(floorObject)->GetInstanceID();
    SetRaycastInterface(&floor);
    RegisterMessageCallback(ParticleSystem::GetClassIDStatic(), kOnParticleCollision, &DestroyAtOnce, MessageIdentifier::kGameObjectParameter);
    BuildMessageHandlerTables();

    // Two playing systems whose particle crossed the floor in this step; the first one's
    // receiver destroys the second system, then (second round) its own.
    ParticleSystem* systems[2];
    // Looping by reference to the pointer fills the array itself.
    for (ParticleSystem*& system : systems)
    {
        system = &WithParticles({ { Vector3f(0, -0.05f, 0), Vector3f(0, -1, 0) } });
        // Neither rate nor bursts may add particles, which keeps each system at exactly one
        // collision.
        system->GetEmissionModule().GetRate().SetScalar(0.0f);
        system->GetEmissionModule().SetBurstsInUse(0);
        system->GetCollisionModule().SetCollisionType(CollisionModule::kWorld);
        system->GetCollisionModule().SetCollisionMessages(true);
    }
    for (ParticleSystem* system : systems)
    {
        // The particle is written after Play, so the step starts from these values whatever
        // starting the system did to its particles.
        system->Play();
        system->GetParticles().Resize(1);
        system->GetParticles().position[0] = Vector3f(0, -0.05f, 0);
        system->GetParticles().velocity[0] = Vector3f(0, -1, 0);
        system->GetParticles().lifetime[0] = system->GetParticles().startLifetime[0] = 1.0f;
        Step(*system, 0.1f, 1);
        ASSERT_EQ(1u, system->GetParticles().collisionEvents.GetCurrent().size());
    }
    // Taken now, because the pointer in systems[1] must not be used once the object is destroyed.
    const int second = systems[1]->GetGameObject().GetInstanceID();
    s_Received = 0;
    s_DestroyOnMessage = second;
    ParticleSystem::EndUpdateAll();
    // Both systems had an event waiting. The first message destroyed the second system, so its own
    // message was never delivered.
    EXPECT_EQ(1, s_Received);
    EXPECT_EQ(nullptr, Object::FindByInstanceID(second));
    // The surviving system still has its event to read after the walk.
    EXPECT_EQ(1, systems[0]->GetSafeCollisionEventSize());

    // A receiver destroying its own system: the walk stops there.
    systems[0]->GetParticles().position[0] = Vector3f(0, -0.05f, 0);
    systems[0]->GetParticles().velocity[0] = Vector3f(0, -1, 0);
    // Only the first system is stepped again, since the second is gone.
    Step(*systems[0], 0.1f, 1);
    s_Received = 0;
    s_DestroyOnMessage = systems[0]->GetGameObject().GetInstanceID();
    ParticleSystem::EndUpdateAll();
    // The message arrived once, and the walk ended without going back to the destroyed system.
    EXPECT_EQ(1, s_Received);
    EXPECT_EQ(0, s_DestroyOnMessage);
}
