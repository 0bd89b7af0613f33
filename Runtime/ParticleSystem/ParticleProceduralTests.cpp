#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
    class ParticleProceduralTest : public ParticleSystemTest
    {
    protected:
        void TearDown() override
        {
            if (m_Time != nullptr)
            {
                SetManagerByIndex(kTimeManager, m_PreviousTime);
                DestroyObjectImmediate(m_Time);
                m_Time = nullptr;
            }
            ParticleSystemTest::TearDown();
        }

        // A time manager advanced in half seconds to the game time, with fixed steps of 0.02 s.
        TimeManager& Time(double now)
        {
            if (m_Time == nullptr)
            {
                m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
                m_PreviousTime = GetManagerByIndex(kTimeManager);
                SetManagerByIndex(kTimeManager, m_Time);
                m_Time->SetFixedDeltaTime(0.02f);
            }
            m_Time->SetCaptureFramerate(2);
            while (m_Time->GetCurTime() < now - 1e-9)
                m_Time->Update();
            return *m_Time;
        }

        // A looping local system of the cycle length and lifetime, 20 particles a second.
        ParticleSystem& Looping(float length, float lifetime)
        {
            ParticleSystem& system = NewSystem();
            system.GetReadOnlyState().lengthInSec = length;
            system.GetInitialModule().GetLifeTimeCurve().SetScalar(lifetime);
            system.GetEmissionModule().GetRate().SetScalar(20.0f);
            system.GetState().supportsProcedural = system.CheckSupportsProcedural();
            return system;
        }

        TimeManager* m_Time = nullptr;
        Object* m_PreviousTime = nullptr;
    };

    std::vector<Vector3f> SortedPositions(const ParticleSystem& system)
    {
        const ParticleSystemParticles& ps = system.GetParticles();
        std::vector<Vector3f> out(ps.position.begin(), ps.position.end());
        std::sort(out.begin(), out.end(), [](const Vector3f& a, const Vector3f& b) { return a.z < b.z; });
        return out;
    }
}

TEST_F(ParticleProceduralTest, SimulateRestartsOrContinuesAndLeavesTheSystemPaused)
{
    // Everything would be dead: refused, stopped, empty and unlisted.
    ParticleSystem& once = Looping(1.0f, 1.0f);
    once.GetReadOnlyState().looping = false;
    once.Simulate(3.0f, true);
    EXPECT_TRUE(once.IsStopped());
    EXPECT_EQ(0, once.GetParticleCount());
    EXPECT_FALSE(once.IsInUpdateList());

    // A looping cycle of 1 s, lifetime 2: two seconds plus fmod(3, 0.02) are simulated from
    // fmod(start, 1), ending paused with a full population.
    ParticleSystem& looping = Looping(1.0f, 2.0f);
    float duration = 0.0f;
    ASSERT_TRUE(looping.ComputeSimulationStart(3.0f, duration));
    EXPECT_NEAR(2.0f + std::fmod(3.0f, 0.02f), duration, 1e-5f);
    EXPECT_NEAR(std::fmod(3.0f - 2.0f - std::fmod(3.0f, 0.02f), 1.0f), looping.GetState().t, 1e-5f);
    looping.Simulate(3.0f, true);
    EXPECT_TRUE(looping.IsPaused());
    EXPECT_FALSE(looping.IsInUpdateList());
    EXPECT_NEAR(40, looping.GetParticleCount(), 1);

    // Without restart: 0.5 s more in fixed steps, still paused.
    const float t = looping.GetState().t;
    looping.Simulate(0.5f, false);
    EXPECT_TRUE(looping.IsPaused());
    // Within one step: the whole steps follow single-precision subtraction.
    EXPECT_NEAR(std::fmod(t + 0.5f, 1.0f), looping.GetState().t, 0.021f);
}

TEST_F(ParticleProceduralTest, PrewarmStartsLoopingSystemsFullAndOneShotsCold)
{
    ParticleSystem& warm = Looping(1.0f, 0.8f);
    warm.GetReadOnlyState().prewarm = true;
    warm.Stop();
    warm.Clear();
    warm.Play();
    EXPECT_TRUE(warm.IsPlaying());
    EXPECT_EQ(0.0f, warm.GetState().t);
    ASSERT_NEAR(16, warm.GetParticleCount(), 1);
    float youngest = 1.0f, oldest = 0.0f;
    for (int i = 0; i < warm.GetParticleCount(); ++i)
    {
        const float age = warm.GetParticles().startLifetime[i] - warm.GetParticles().lifetime[i];
        youngest = std::min(youngest, age);
        oldest = std::max(oldest, age);
    }
    EXPECT_LT(youngest, 0.06f);
    EXPECT_GT(oldest, 0.7f);

    // Not looping: no prewarm, and the start delay is not waited either.
    ParticleSystem& cold = Looping(1.0f, 0.8f);
    cold.GetReadOnlyState().prewarm = true;
    cold.GetReadOnlyState().looping = false;
    cold.GetReadOnlyState().startDelay = 2.0f;
    cold.Stop();
    cold.Clear();
    cold.Play();
    EXPECT_EQ(0, cold.GetParticleCount());
    EXPECT_EQ(0.0f, cold.GetState().delayT);
}

TEST_F(ParticleProceduralTest, ProceduralAndIncrementalSimulationsAgree)
{
    // The same settings simulated twice: once rebuilt from the emitted batches, once stepped
    // (a stretched renderer forbids the procedural update). Deterministic curves only, so that
    // the particles match one for one. The steps integrate semi-implicitly: over a life of 1.5 s
    // in 0.02 s steps a position is off by up to 0.5 x 0.02 x 1.5 x the acceleration (gravity 4.9
    // and the force's 1 on y): tolerance 0.08 units.
    auto make = [this](bool stretched) -> ParticleSystem& {
        ParticleSystem& system = Looping(1.0f, 1.5f);
        system.GetInitialModule().GetSpeedCurve().SetScalar(2.0f);
        system.GetInitialModule().SetGravityModifier(0.5f);
        system.GetEmissionModule().SetBurst(0, 0.25f, 5);
        system.GetEmissionModule().SetBurstsInUse(1);
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.SetEnabled(true);
        AnimationCurve::Keyframe keys[2] = { AnimationCurve::Keyframe(0.0f, 0.0f), AnimationCurve::Keyframe(1.0f, 3.0f) };
        keys[0].outSlope = keys[1].inSlope = 3.0f;
        velocity.GetX().GetMaxCurve().SetKeys(keys, 2);
        velocity.GetX().SetMode(kMinMaxCurve);
        velocity.GetX().Optimize();
        velocity.GetY().SetScalar(0.0f);
        velocity.GetZ().SetScalar(0.0f);
        ForceModule& force = system.GetForceModule();
        force.SetEnabled(true);
        force.GetX().SetScalar(0.0f);
        force.GetY().SetScalar(1.0f);
        force.GetZ().SetScalar(-0.5f);
        system.GetState().supportsProcedural = system.CheckSupportsProcedural();
        if (stretched)
            RendererOf(system)->SetRenderMode(ParticleSystemRenderer::kStretch);
        return system;
    };
    ParticleSystem& procedural = make(false);
    ParticleSystem& incremental = make(true);
    ASSERT_TRUE(procedural.UseProceduralUpdate());
    ASSERT_FALSE(incremental.UseProceduralUpdate());
    procedural.Simulate(2.6f, true);
    incremental.Simulate(2.6f, true);
    EXPECT_FALSE(procedural.GetState().emissionCommands.empty());
    EXPECT_TRUE(incremental.GetState().emissionCommands.empty());
    ASSERT_GT(incremental.GetParticleCount(), 20);
    ASSERT_EQ(incremental.GetParticleCount(), procedural.GetParticleCount());
    const std::vector<Vector3f> a = SortedPositions(procedural), b = SortedPositions(incremental);
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(b[i][k], a[i][k], 0.08f) << i << " axis " << k;
    // The procedural system's bounds come from its settings and hold every particle.
    const MinMaxAABB& box = procedural.GetState().minMaxAABB;
    for (const Vector3f& p : a)
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_LE(box.m_Min[k], p[k]);
            EXPECT_GE(box.m_Max[k], p[k]);
        }

    // A batch whose particles all outlived their lifetime is dropped.
    procedural.GetState().emissionCommands.clear();
    procedural.AddEmissionCommand(0.5f, 0.02f, 0, 3);
    procedural.GetState().emissionCommands[0].age = 10.0f;
    procedural.UpdateProcedural();
    EXPECT_TRUE(procedural.GetState().emissionCommands.empty());
    EXPECT_EQ(0, procedural.GetParticleCount());
}

TEST_F(ParticleProceduralTest, UnseenSystemsAreCulledAndResimulatedWhenSeenAgain)
{
    // A lifetime of 10 s keeps everything the re-simulation emits: its particle count shows
    // how far it ran.
    Time(10.0);
    ParticleSystem& system = Looping(1.0f, 10.0f);
    system.Stop();
    system.Clear();
    system.Play();
    Frame(0.02f);
    RendererOf(system)->RendererBecameInvisible();
    EXPECT_TRUE(system.GetState().culled);
    EXPECT_EQ(0, system.GetParticleCount());
    EXPECT_FALSE(system.IsInUpdateList());
    EXPECT_TRUE(system.IsPlaying());
    // Play while culled culls again.
    system.Play();
    EXPECT_FALSE(system.IsInUpdateList());
    system.GetState().t = 0.4f;
    system.GetState().numLoops = 3;

    // Seen at 12.5: 0.4 + 3 loops + 2.5 s = 5.9 s re-simulated, playing on from there.
    Time(12.5);
    RendererOf(system)->RendererBecameVisible();
    EXPECT_FALSE(system.GetState().culled);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsInUpdateList());
    EXPECT_EQ(5, system.GetState().numLoops);
    EXPECT_NEAR(std::fmod(5.9f, 1.0f), system.GetState().t, 0.021f);
    EXPECT_NEAR(118, system.GetParticleCount(), 1);

    // A paused system is culled too, and stays paused and empty when seen again.
    system.Pause();
    RendererOf(system)->RendererBecameInvisible();
    EXPECT_TRUE(system.GetState().culled);
    RendererOf(system)->RendererBecameVisible();
    EXPECT_FALSE(system.GetState().culled);
    EXPECT_TRUE(system.IsPaused());
    EXPECT_EQ(0, system.GetParticleCount());

    // A stretched system never uses the procedural update and is never culled.
    ParticleSystem& stretched = Looping(1.0f, 1.0f);
    RendererOf(stretched)->SetRenderMode(ParticleSystemRenderer::kStretch);
    EXPECT_FALSE(stretched.UseProceduralUpdate());
    RendererOf(stretched)->RendererBecameInvisible();
    EXPECT_FALSE(stretched.GetState().culled);
}
