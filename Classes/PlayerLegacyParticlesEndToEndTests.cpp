/*
 * Runs the sample player twice, each time in a death test's child process, and puts an observer in
 * the player's legacy particle hook. A step at frame 2 checks the loaded components and installs
 * the observer. From then on the observer performs the real particle update each frame and gathers
 * what it sees in a file-level struct. The check at exit judges that struct, so its figures mean
 * something only if the step succeeded.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Physics/BoxCollider.h"
#include "tools/sample-data/SampleLegacyParticles.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// The sample scene's legacy emitter in the player's real start-up: the loop's legacy particle
// phase is the emitters' frame, the emitter, its animator and its sorted renderer loaded with
// their settings, and after the frames the emitter holds the particles its rate and lifetime
// give. The falling legacy rain out of view lands on its floor collider and bounces off it.

namespace
{
    const int kFrames = 100;

    // Written by UpdateAndObserve and judged at exit. The count is overwritten each frame and ends
    // as the last frame's value, while aliveAndColoured is and-ed together, so a single bad
    // particle in one frame keeps it false to the end.
    struct Observed
    {
        int frames = 0;
        int count = 0;
        // A negative time marks that no frame has been seen yet, so the first observed time is
        // stored just once.
        double firstTime = -1.0;
        double lastTime = 0.0;
        bool aliveAndColoured = true;
        bool sorted = true;
    } s_Seen;

    EllipsoidParticleEmitter* TheEmitter() { return FindLoadedObject<EllipsoidParticleEmitter>("Sample Legacy Particles"); }

    // The real phase, then a look at what it left.
    void UpdateAndObserve()
    {
        // The observer has taken the real phase's place in the hook, so without this call the
        // emitters would not advance.
        ParticleEmitter::UpdateAllParticleSystems();
        EllipsoidParticleEmitter* emitter = TheEmitter();
        if (emitter == nullptr)
            return;
        const double now = GetTimeManager().GetTimeSinceLevelLoad();
        if (s_Seen.firstTime < 0.0)
            s_Seen.firstTime = now;
        s_Seen.lastTime = now;
        ++s_Seen.frames;
        s_Seen.count = emitter->GetParticleCount();
        for (const LegacyParticle& p : emitter->GetParticles())
            s_Seen.aliveAndColoured &= p.energy > 0.0f && p.color.a == 255;
    }

    // Returns the first mismatch as text, or an empty string for success, as the other steps and
    // exit checks here do. The hook is replaced last, so a failed inspection leaves the real phase
    // in place.
    std::string InspectTheWiring()
    {
        PlayerHooks& hooks = GetPlayerHooks();
        // This has to be compared before the swap at the end, after which the hook holds the
        // observer.
        if (hooks.updateLegacyParticleEmitters != &ParticleEmitter::UpdateAllParticleSystems)
            return "the player loop's legacy particle phase is not the emitters' frame";
        EllipsoidParticleEmitter* emitter = TheEmitter();
        if (emitter == nullptr || !emitter->IsInActiveList())
            return "the sample legacy emitter is missing or not active";
        if (emitter->GetMaxEmission() != 12.0f || emitter->GetMaxEnergy() != 1.0f || !emitter->GetUseWorldSpace())
            return "the sample legacy emitter's settings did not load";
        Kesto::GameObject& go = emitter->GetGameObject();
        ParticleAnimator* animator = static_cast<ParticleAnimator*>(go.QueryComponentDerivedFrom(ParticleAnimator::GetClassIDStatic()));
        ParticleRenderer* renderer = static_cast<ParticleRenderer*>(go.QueryComponentDerivedFrom(ParticleRenderer::GetClassIDStatic()));
        if (animator == nullptr || animator->GetColorKey(0) != ColorRGBA32(255, 64, 64, 255))
            return "the sample legacy emitter's animator did not load";
        if (renderer == nullptr || renderer->GetRenderMode() != ParticleRenderer::kSortedBillboard || renderer->GetUVFrameCount() != 4)
            return "the sample legacy emitter's renderer is not a sorted billboard renderer over a 2 x 2 sheet";
        hooks.updateLegacyParticleEmitters = &UpdateAndObserve;
        return "";
    }

    std::string CheckWhatTheFramesLeft()
    {
        fprintf(stderr, "e2e: the sample legacy emitter holds %d particles after %d frames\n", s_Seen.count, s_Seen.frames);
        // The observer is installed by a step at frame 2 and so misses the start of the run; five
        // frames are allowed for that, which asks for at least 95 of the 100.
        if (s_Seen.frames < kFrames - 5)
            return "the observer saw " + std::to_string(s_Seen.frames) + " frames";
        // Settings: 12 a second of 1 s life (born with a frame and 0.001 s more, aged in the
        // same frame). Once a lifetime has passed, the particles of the last second live:
        // 12 x 1 = 12, one more or less by where the frames fall.
        if (!(s_Seen.lastTime - s_Seen.firstTime > 1.1))
            return "the frames covered only " + std::to_string(s_Seen.lastTime - s_Seen.firstTime) + " s";
        const int expected = int(std::lround(12.0 * 1.0));
        // With 12 expected, a count of 11, 12 or 13 passes.
        if (std::abs(s_Seen.count - expected) > 1)
            return "the emitter holds " + std::to_string(s_Seen.count) + " particles, expected " + std::to_string(expected);
        if (!s_Seen.aliveAndColoured)
            return "a particle outlived its energy or lost the animator's opaque colour";
        return "";
    }
}

TEST(PlayerLegacyParticlesEndToEnd, TheSampleEmitterHoldsTheParticlesOfItsRateAndLifetime)
{
    // The threadsafe style runs the test binary again for the child instead of only forking, so
    // the player starts in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must exit with code 0 and print the pass line on stderr. A plain return from the
    // player run would fail the test, since EXPECT_EXIT demands that the statement ends the
    // process.
    EXPECT_EXIT(RunCheckedSamplePlayer({ .name = "e2e-legacy-particles", .frames = kFrames,
                    .extraArgs = SampleSteppedClockArguments(), .steps = { { 2, &InspectTheWiring } },
                    .atExit = &CheckWhatTheFramesLeft, .passLine = "e2e: the sample legacy emitter follows its settings" }),
        ::testing::ExitedWithCode(0), "e2e: the sample legacy emitter follows its settings");
}

namespace
{
    // Particles are counted once per frame in which they are seen, so one drop watched for ten
    // frames adds ten. The floor's top must be known before the observer runs, because heights are
    // measured from it.
    struct RainSeen
    {
        int frames = 0;
        int particles = 0;
        float floorTop = 0.0f;
        // Starts far above the scene so that the first particle seen replaces it.
        float lowest = 1e30f;
        int rising = 0;
        int risenClear = 0;
        std::string fault;
    } s_Rain;

    MeshParticleEmitter* TheRain() { return FindLoadedObject<MeshParticleEmitter>(kSampleLegacyRainName); }

    // The real phase, then every rain particle against the floor.
    void UpdateAndWatchTheRain()
    {
        ParticleEmitter::UpdateAllParticleSystems();
        MeshParticleEmitter* rain = TheRain();
        // After a fault the real update still runs but nothing more is gathered, so the report
        // keeps describing the first odd particle.
        if (rain == nullptr || !s_Rain.fault.empty())
            return;
        ++s_Rain.frames;
        const float fall = kSampleLegacyRainSpeed;
        // The speed is expected to stay constant in flight and to be scaled by the bounce factor
        // at the hit: falling at 10 with a factor of 0.5 gives a rise at 5.
        const float rise = kSampleLegacyRainBounce * fall;
        const float restHeight = 0.51f * kSampleLegacyRainSize;
        for (const LegacyParticle& p : rain->GetParticles())
        {
            ++s_Rain.particles;
            const float height = p.position.y - s_Rain.floorTop;
            s_Rain.lowest = std::min(s_Rain.lowest, height);
            const Vector3f& v = p.velocity;
            // Emitted falling straight down; the only way up is off the floor, at half the speed
            // (the hit normal is up within the physics' rounding).
            const bool falling = std::fabs(v.x) < 1e-4f && std::fabs(v.z) < 1e-4f && std::fabs(v.y + fall) < 1e-3f;
            // The reflected velocity depends on the computed hit normal, so the sideways limit
            // here is a hundred times wider than for a falling drop. A velocity that fits neither
            // test, such as one changed by gravity, counts as a fault.
            const bool bounced = std::fabs(v.x) < 1e-2f && std::fabs(v.z) < 1e-2f && std::fabs(v.y - rise) < 1e-2f;
            if (!falling && !bounced)
            {
                s_Rain.fault = "a rain particle moves at (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
                    std::to_string(v.z) + ")";
                return;
            }
            if (bounced)
            {
                // Counted in each frame the drop is seen rising. For a size of 0.1 the rest height
                // is 0.051, so the drop counts as clear of the floor above 0.101.
                ++s_Rain.rising;
                // Left the floor 0.51 x size above the hit, and climbed since.
                if (height > restHeight + 0.05f)
                    ++s_Rain.risenClear;
            }
        }
    }

    std::string InspectTheRain()
    {
        MeshParticleEmitter* rain = TheRain();
        if (rain == nullptr || !rain->IsInActiveList())
            return "the sample legacy rain is missing or not active";
        Kesto::GameObject& go = rain->GetGameObject();
        WorldParticleCollider* collider =
            static_cast<WorldParticleCollider*>(go.QueryComponentDerivedFrom(WorldParticleCollider::GetClassIDStatic()));
        if (collider == nullptr || collider->GetBounceFactor() != kSampleLegacyRainBounce)
            return "the sample legacy rain's world particle collider did not load";
        // The rain is followed through its emitter's particle list and not in the picture, so it
        // is expected to have no renderer.
        if (go.QueryComponentDerivedFrom(ParticleRenderer::GetClassIDStatic()) != nullptr)
            return "the sample legacy rain has a renderer";
        if (rain->GetMesh().IsNull())
            return "the sample legacy rain lost its mesh";
        BoxCollider* floor = FindLoadedObject<BoxCollider>(kSampleLegacyFloorName);
        Transform* floorTransform = floor != nullptr ? QueryTransform(floor->GetGameObject()) : nullptr;
        if (floorTransform == nullptr)
            return "the sample legacy floor is missing";
        // Adds half the box's height to its centre in world space, which holds for an unrotated
        // floor of unit scale. A floor at y = -2 with centre 0 and height 1 has its top at -1.5.
        s_Rain.floorTop = floorTransform->GetPosition().y + floor->GetCenter().y + 0.5f * floor->GetSize().y;
        if (std::fabs(s_Rain.floorTop - kSampleLegacyFloorTop) > 1e-5f)
            return "the sample legacy floor's top is at " + std::to_string(s_Rain.floorTop);
        // Installed only now that floorTop is set, as the observer subtracts it from every
        // particle's height.
        GetPlayerHooks().updateLegacyParticleEmitters = &UpdateAndWatchTheRain;
        return "";
    }

    std::string CheckTheRainStayedAboveTheFloor()
    {
        fprintf(stderr, "e2e: over %d frames %d rain particles, the lowest %.4f above the floor, %d rising off it (%d clear of it)\n",
            s_Rain.frames, s_Rain.particles, s_Rain.lowest, s_Rain.rising, s_Rain.risenClear);
        // A fault stops the frame counting, so it is reported first; otherwise a low frame count
        // could hide the real cause.
        if (!s_Rain.fault.empty())
            return s_Rain.fault;
        if (s_Rain.frames < kFrames - 5 || s_Rain.particles == 0)
            return "the rain was seen over " + std::to_string(s_Rain.frames) + " frames with " + std::to_string(s_Rain.particles) + " particles";
        // Nothing goes through the floor; a particle rests 0.51 x size above a hit.
        if (s_Rain.lowest < -0.01f)
            return "a rain particle lay " + std::to_string(-s_Rain.lowest) + " below the floor's top";
        // Catches a run whose drops did not get down to the floor, where the test above would pass
        // without proving anything. For a size of 0.1 the lowest drop must come within 0.151 of
        // the top.
        if (s_Rain.lowest > 0.51f * kSampleLegacyRainSize + 0.1f)
            return "no rain particle came near the floor (the lowest " + std::to_string(s_Rain.lowest) + " above it)";
        // Rising drops show that the velocity was turned round; the clear ones show that they also
        // moved away from the floor.
        if (s_Rain.rising == 0 || s_Rain.risenClear == 0)
            return "no rain particle bounced off the floor and rose";
        // The floor's script heard the first hit, naming the rain.
        const int heard = CountInTextFile(SamplePlayerLogPath("e2e-legacy-rain"), "OnParticleCollision Sample Legacy Floor Sample Legacy Rain");
        // Many drops may land, yet exactly one line is accepted: zero means the collision did not
        // reach the script, and more means it logged beyond its first hit.
        if (heard != 1)
            return "the floor's script logged " + std::to_string(heard) + " particle collisions, expected the first one";
        return "";
    }
}

TEST(PlayerLegacyParticlesEndToEnd, TheSampleRainBouncesOffItsFloorCollider)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The name also picks the log file that the exit check searches for the collision line, so the
    // two must change together.
    EXPECT_EXIT(RunCheckedSamplePlayer({ .name = "e2e-legacy-rain", .frames = kFrames,
                    .extraArgs = SampleSteppedClockArguments(), .steps = { { 2, &InspectTheRain } },
                    .atExit = &CheckTheRainStayedAboveTheFloor, .passLine = "e2e: the sample legacy rain bounces off its floor" }),
        ::testing::ExitedWithCode(0), "e2e: the sample legacy rain bounces off its floor");
}
