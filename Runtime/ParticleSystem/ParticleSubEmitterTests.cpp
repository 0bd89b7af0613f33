#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include <cmath>
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
    class ParticleSubEmitterTest : public ParticleSystemTest
    {
    protected:
        // A parent that bursts n particles of the lifetime at its cycle's start, moving along +x
        // at speed 2 in world space.
        ParticleSystem& Parent(int n, float lifetime)
        {
            ParticleSystem& parent = NewSystem(Vector3f(1, 2, 3));
            parent.GetReadOnlyState().moveWithTransform = false;
            parent.GetReadOnlyState().looping = false;
            QueryTransform(parent.GetGameObject())->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f * 0.5f));
            parent.GetInitialModule().GetLifeTimeCurve().SetScalar(lifetime);
            parent.GetInitialModule().GetSpeedCurve().SetScalar(2.0f);
            parent.GetEmissionModule().GetRate().SetScalar(0.0f);
            parent.GetEmissionModule().SetBurst(0, 0.0f, n);
            parent.GetEmissionModule().SetBurstsInUse(1);
            return parent;
        }

        // A sub-emitter whose own emission is a burst of the count at time 0, or a rate.
        ParticleSystem& Sub(int burst, float rate)
        {
            ParticleSystem& sub = NewSystem(Vector3f(0, 0, 0));
            sub.GetReadOnlyState().moveWithTransform = false;
            sub.GetInitialModule().GetLifeTimeCurve().SetScalar(5.0f);
            sub.GetInitialModule().GetSpeedCurve().SetScalar(0.0f);
            sub.GetEmissionModule().GetRate().SetScalar(rate);
            sub.GetEmissionModule().SetBurst(0, 0.0f, burst);
            sub.GetEmissionModule().SetBurstsInUse(burst > 0 ? 1 : 0);
            sub.Stop();
            sub.Clear();
            return sub;
        }

        static void Attach(ParticleSystem& parent, ParticleSystem& sub, int slot)
        {
            parent.GetSubModule().SetEnabled(true);
            parent.GetSubModule().GetSlot(slot) = PPtr<ParticleSystem>(&sub);
        }

        static void Start(ParticleSystem& system)
        {
            system.Stop();
            system.Clear();
            system.Play();
        }
    };
}

TEST_F(ParticleSubEmitterTest, DeathBurstsEmitAtTheLastPositionAndRatesGiveNothing)
{
    ParticleSystem& parent = Parent(4, 0.1f);
    ParticleSystem& burst = Sub(5, 0.0f);
    ParticleSystem& rate = Sub(0, 100.0f);
    Attach(parent, burst, 2 * SubModule::kDeath);
    Attach(parent, rate, 2 * SubModule::kDeath + 1);
    Start(parent);
    Frame(0.02f);
    ASSERT_EQ(4, parent.GetParticleCount());
    // A sub-emitter is told it is one, no longer emits itself and refuses Play.
    EXPECT_TRUE(burst.GetState().isSubEmitter);
    burst.Play();
    EXPECT_FALSE(burst.IsPlaying());
    Vector3f last;
    for (int frame = 0; frame < 10 && parent.GetParticleCount() > 0; ++frame)
    {
        last = parent.GetParticles().position[0];
        Frame(0.02f);
    }
    EXPECT_EQ(0, parent.GetParticleCount());
    ASSERT_EQ(20, burst.GetParticleCount());
    EXPECT_EQ(0, rate.GetParticleCount());
    EXPECT_TRUE(burst.IsPlaying());
    // Born where the parent's particles died: a dying particle does not move in its last step.
    const ParticleSystemParticles& ps = burst.GetParticles();
    EXPECT_NEAR(last.x, ps.position[0].x, 1e-4f);
    EXPECT_NEAR(2.0f, ps.position[0].y, 1e-4f);
}

TEST_F(ParticleSubEmitterTest, CommandsTurnTheShapeAlongTheVelocityAndCatchUpInWholeFixedSteps)
{
    ParticleSystem& sub = Sub(3, 0.0f);
    sub.GetShapeModule().SetEnabled(false);
    sub.GetInitialModule().GetSpeedCurve().SetScalar(1.0f);
    SubEmitterCommand command = {};
    command.position = Vector3f(4, 5, 6);
    command.velocity = Vector3f(3, 0, 0);
    command.count = 3;
    command.step = 1e-4f;
    command.age = 0.05f;
    sub.EmitFromSubEmitterCommand(command, false);
    const ParticleSystemParticles& ps = sub.GetParticles();
    ASSERT_EQ(3, ps.GetParticleCount());
    // The emitter's forward axis lies along the parent's +x; two fixed steps of 0.02 s pass, the
    // remaining 0.01 s does not.
    EXPECT_NEAR(1.0f, ps.velocity[0].x, 1e-5f);
    EXPECT_NEAR(0.0f, ps.velocity[0].z, 1e-5f);
    EXPECT_NEAR(4.04f, ps.position[0].x, 1e-5f);
    EXPECT_NEAR(5.0f - 0.04f, ps.lifetime[0], 1e-5f);
    EXPECT_TRUE(sub.IsPlaying());

    // A parent particle at rest: no turn, the forward axis stays +z.
    command.velocity = Vector3f::zero;
    command.age = 0.0f;
    sub.EmitFromSubEmitterCommand(command, false);
    EXPECT_NEAR(1.0f, ps.velocity[3].z, 1e-5f);
    EXPECT_EQ(Vector3f(4, 5, 6), ps.position[3]);
}

TEST_F(ParticleSubEmitterTest, ListsSkipEmptyAndDeletedReferencesAndBirthsFeedTheirWindow)
{
    ParticleSystem& parent = Parent(1, 5.0f);
    ParticleSystem& birth = Sub(0, 50.0f);
    ParticleSystem& gone = Sub(1, 0.0f);
    SubModule& module = parent.GetSubModule();
    Attach(parent, birth, 1);
    Attach(parent, gone, 4);
    ParticleSystem* systems[SubModule::kSlotCount];
    EXPECT_EQ(1, module.GetBirthSubEmitters(systems));
    EXPECT_EQ(&birth, systems[0]);
    EXPECT_EQ(2, module.GetAllSubEmitters(systems));
    EXPECT_EQ(&birth, systems[0]);
    EXPECT_EQ(1, module.CountSubEmitters(SubModule::kDeath));
    EXPECT_EQ(0, module.CountSubEmitters(7));
    DestroyObjectImmediate(&gone.GetGameObject());
    EXPECT_EQ(0, module.CountSubEmitters(SubModule::kDeath));
    EXPECT_EQ(1, module.GetAllSubEmitters(systems));

    // A one-shot birth sub-emitter of length 1 s delayed by 0.2 s: fed only while the particle's
    // age lies in [0.2, 1.2), 50 a second.
    birth.GetReadOnlyState().looping = false;
    birth.GetReadOnlyState().lengthInSec = 1.0f;
    birth.GetReadOnlyState().startDelay = 0.2f;
    Start(parent);
    for (int frame = 0; frame < 10; ++frame)
        Frame(0.02f);
    EXPECT_EQ(0, birth.GetParticleCount());
    for (int frame = 0; frame < 40; ++frame)
        Frame(0.02f);
    // About one a step; the rate's float steps may leave one or two behind.
    EXPECT_NEAR(39, birth.GetParticleCount(), 3);
    for (int frame = 0; frame < 20; ++frame)
        Frame(0.02f);
    const int closed = birth.GetParticleCount();
    EXPECT_NEAR(50, closed, 3);
    for (int frame = 0; frame < 10; ++frame)
        Frame(0.02f);
    EXPECT_EQ(closed, birth.GetParticleCount());
    // Switched off, the module feeds nothing though its references stay.
    const int before = birth.GetParticleCount();
    module.SetEnabled(false);
    Frame(0.02f);
    EXPECT_EQ(before, birth.GetParticleCount());
}

TEST_F(ParticleSubEmitterTest, PlaybackGivesTheSameParticlesOnZeroOneAndThreeWorkers)
{
    auto run = [this](int workers) {
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        ParticleSystem& parent = Parent(30, 0.07f);
        parent.GetReadOnlyState().randomSeed = 77;
        parent.GetReadOnlyState().looping = true;
        parent.GetReadOnlyState().lengthInSec = 0.2f;
        parent.GetInitialModule().Reseed(parent.GetReadOnlyState());
        parent.GetInitialModule().GetLifeTimeCurve().SetMode(kMinMaxTwoScalars);
        parent.GetInitialModule().GetLifeTimeCurve().GetMinCurve().GetKeyForEditing(0).value = 0.5f;
        parent.GetEmissionModule().GetRate().SetScalar(150.0f);
        ParticleSystem& death = Sub(2, 0.0f);
        ParticleSystem& birth = Sub(0, 40.0f);
        for (ParticleSystem* sub : { &death, &birth })
        {
            sub->GetReadOnlyState().randomSeed = 5;
            sub->GetInitialModule().Reseed(sub->GetReadOnlyState());
            sub->GetInitialModule().GetSpeedCurve().SetScalar(1.5f);
            sub->GetInitialModule().GetLifeTimeCurve().SetScalar(0.3f);
        }
        Attach(parent, death, 2 * SubModule::kDeath);
        Attach(parent, birth, 2 * SubModule::kBirth);
        Start(parent);
        for (int frame = 0; frame < 30; ++frame)
            Frame(frame % 4 == 0 ? 0.06f : 0.02f);
        std::vector<float> all;
        for (ParticleSystem* system : { &parent, &death, &birth })
        {
            const ParticleSystemParticles& ps = system->GetParticles();
            all.push_back(float(ps.GetParticleCount()));
            for (int i = 0; i < ps.GetParticleCount(); ++i)
                all.insert(all.end(), { ps.position[i].x, ps.position[i].y, ps.position[i].z, ps.lifetime[i], float(ps.randomSeed[i]) });
        }
        for (ParticleSystem* system : { &parent, &death, &birth })
        {
            system->GetSubModule().SetEnabled(false);
            system->Stop();
            system->Clear();
        }
        DestroyJobScheduler();
        return all;
    };
    const std::vector<float> inline0 = run(0);
    ASSERT_GT(inline0.size(), 200u);
    EXPECT_EQ(inline0, run(1));
    EXPECT_EQ(inline0, run(3));
}

TEST_F(ParticleSubEmitterTest, TriggersPastTheCapacityAreDroppedAndCyclesEndTheLifetimeChain)
{
    // 2,000 parent particles die in one frame: at most 1,024 triggers are recorded.
    ParticleSystem& parent = Parent(2000, 0.01f);
    parent.GetInitialModule().SetMaxNumParticles(5000);
    ParticleSystem& sub = Sub(1, 0.0f);
    sub.GetInitialModule().SetMaxNumParticles(100000);
    Attach(parent, sub, 2 * SubModule::kDeath);
    Start(parent);
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_EQ(0, parent.GetParticleCount());
    EXPECT_LE(sub.GetParticleCount(), int(ParticleSystem::kMaxSubEmitterCommands));
    EXPECT_GT(sub.GetParticleCount(), 0);

    // A system that is its own sub-emitter, and two that name each other: the chain counts each
    // system once.
    ParticleSystem& a = Sub(0, 0.0f);
    ParticleSystem& b = Sub(0, 0.0f);
    a.GetInitialModule().GetLifeTimeCurve().SetScalar(2.0f);
    b.GetInitialModule().GetLifeTimeCurve().SetScalar(3.0f);
    Attach(a, a, 0);
    Attach(a, b, 4);
    Attach(b, a, 2);
    EXPECT_FLOAT_EQ(3.0f + 1.0f, a.GetMaxSubEmitterLifetime(1.0f));
    EXPECT_FLOAT_EQ(2.0f + 1.0f, b.GetMaxSubEmitterLifetime(1.0f));
    // Simulating it (which walks the chain) ends.
    a.GetReadOnlyState().prewarm = true;
    a.Simulate(0.5f, true);
    EXPECT_TRUE(a.IsPaused());
}
